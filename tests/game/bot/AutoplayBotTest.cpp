// The bot in the game's levels and in a level built in code: it plays every step through the finger
// alone, the accessory step on the item panel; with no level to play it gives up once nothing
// moves on.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/economy/ItemObject.h"
#include "game/gameplay/Character.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/screens/ItemSelection.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/game/bot/BotStage.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Frames until the bot is done, at most `seconds` of game time.
void PlayFor(TestWorld& world, AutoplayBot& bot, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !bot.done(); ++i) {
    world.Frame();
    bot.Tick();
  }
}

// Loads a level of the game's content on a phone-sized screen, the game not started.
bool LoadLevel(const std::string& scene) {
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  CustomGameManager::isGameOn = false;
  CustomGameManager::isGameEnding = false;
  return engine::SceneManager::LoadScene("scenes/" + scene + ".scene.json");
}

// The steps only: the run ends at the level's ending (the program tests play the end screens).
AutoplayBot::Options Quiet() {
  AutoplayBot::Options o;
  o.print = false;
  o.playEnd = false;
  return o;
}

// The record of `group` with this asset name.
const AccessoryScriptable* Named(const AccessoryGroupScriptable* group, const std::string& name) {
  if (!group) return nullptr;
  for (const auto& record : group->accessories)
    if (record && record->name() == name) return record.get();
  return nullptr;
}

// The report's pick of a tab with this item label (or, without an item, asset name).
bool Picked(const AutoplayStep& step, const std::string& group, const AccessoryScriptable& record) {
  const ItemObject* item = record.itemObject.get();
  const std::string label = item ? item->label : record.name();
  for (const AutoplayChoice& c : step.choices)
    if (c.group == group && c.item == label) return true;
  return false;
}

}  // namespace

// The level of the game's content with every kind of tab: the bot plays it to its ending, and the
// character wears what the bot picked in each tab (the panel remembers it): the accessory's holder
// under its group's node with its colours, the pattern's print on its garment, the swatch's tone.
TEST(AutoplayBot, PlaysTheAccessoryStepAndTheCharacterWearsThePicks) {
  TestWorld world;
  ASSERT_TRUE(LoadLevel("Game 1")) << world.log().Dump();
  AutoplayBot bot(Quiet());
  PlayFor(world, bot, 60.0f);
  ASSERT_TRUE(bot.done());
  bot.Finish();
  const AutoplayReport& r = bot.report();
  ASSERT_FALSE(bot.stuck()) << r.stuck;
  ASSERT_FALSE(r.steps.empty());
  const AutoplayStep& step = r.steps.back();
  ASSERT_EQ(step.action, "Accessory") << r.ToJson();
  auto* character = engine::FindObjectOfType<Character>();
  ItemSelection* panel = ItemSelection::Instance();
  ASSERT_NE(character, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(character->isPosing()) << "the step was validated";
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "and the panel closed";
  engine::Animator* animator = character->startAvatarAnimator();
  ASSERT_NE(animator, nullptr);

  int tabs = 0;
  for (const ItemSelectionData& tab : character->_items) {
    SCOPED_TRACE(tab.group);
    ++tabs;
    if (tab.palette) {
      const auto pattern = panel->accessoryChoices().find(tab.group + ItemSelection::kTexturesCategory);
      ASSERT_NE(pattern, panel->accessoryChoices().end());
      const AccessoryScriptable* record = Named(tab.textures.get(), pattern->second);
      ASSERT_NE(record, nullptr) << pattern->second;
      EXPECT_TRUE(Picked(step, tab.group, *record)) << r.ToJson();
      ASSERT_FALSE(record->accessoryMaterials.empty());
      const engine::Material* print = record->accessoryMaterials[0].materials.at(0).get();
      EXPECT_EQ(tab.relatedMesh->ResolveTexture(tab.materialIndex, "_MainTex"), print->mainTexture()) << record->name();
      const auto colour = panel->colorChoices().find(tab.group + ItemSelection::kColorsCategory);
      ASSERT_NE(colour, panel->colorChoices().end());
      EXPECT_EQ(tab.relatedMesh->ResolveColor(tab.materialIndex, "_Color"), colour->second);
      continue;
    }
    const AccessoryGroupScriptable* group = tab.accessoryGroup.get();
    ASSERT_NE(group, nullptr);
    const auto chosen = panel->accessoryChoices().find(tab.group + group->galleryCategory);
    ASSERT_NE(chosen, panel->accessoryChoices().end());
    const AccessoryScriptable* record = Named(group, chosen->second);
    ASSERT_NE(record, nullptr) << chosen->second;
    EXPECT_TRUE(Picked(step, tab.group, *record)) << r.ToJson();
    engine::Transform* node = animator->transform()->Find(group->groupName);
    ASSERT_NE(node, nullptr) << group->groupName;
    for (int i = 0; i < node->childCount(); ++i) {
      engine::GameObject* holder = node->GetChild(i)->gameObject();
      EXPECT_EQ(holder->activeSelf(), holder->name() == record->parentName) << holder->name();
    }
    engine::Transform* holder = node->Find(record->parentName);
    ASSERT_NE(holder, nullptr) << record->parentName;
    auto* mesh = holder->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    if (!mesh) mesh = holder->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(mesh, nullptr) << record->parentName;
    const auto& materials = record->accessoryMaterials.at(0).materials;
    for (size_t j = 0; j < materials.size(); ++j)
      EXPECT_EQ(mesh->ResolveColor(static_cast<int>(j), "_Color"), materials[j]->color()) << record->name() << " slot " << j;
  }
  EXPECT_EQ(tabs, 6) << "top and skirt patterns and colours, shoes, hats, bags, jewellery";
}

// Game 1 irons last before its accessory step: the step brings the camera from the ironing
// close-up to the accessory view, as the last adjusted garment does in the other levels.
TEST(AutoplayBot, TheAccessoryStepAfterIroningFramesTheWholeCharacter) {
  TestWorld world;
  ASSERT_TRUE(LoadLevel("Game 1")) << world.log().Dump();
  auto* character = engine::FindObjectOfType<Character>();
  auto* player = engine::FindObjectOfType<Player>();
  ASSERT_NE(character, nullptr);
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(character->_gameplays.size(), 4u);
  ASSERT_EQ(character->_gameplays[2].action, GameplayAction::Smooth);
  AutoplayBot bot(Quiet());
  for (int i = 0; i < 60 * 60 && character->gameplayIndex() < 3; ++i) {
    world.Frame();
    bot.Tick();
  }
  ASSERT_EQ(character->gameplayIndex(), 3) << bot.report().ToJson();
  engine::GameObject* camera = player->_gameCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_GT((camera->transform()->position() - player->accessoryCameraPosition()).magnitude(), 0.1f)
      << "still on the ironing close-up";
  world.Seconds(player->_cameraMoveDuration + 0.2f);
  EXPECT_LT((camera->transform()->position() - player->accessoryCameraPosition()).magnitude(), 1e-3f);
}

// The first level's scene from the game's content, menu included. Before the bot's first drag a
// player's earlier try left the first anchor halfway: the bot takes it on from there.
TEST(AutoplayBot, TapsPlayAndTakesAnAnchorLeftHalfwayOnToItsTarget) {
  TestWorld world;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  CustomGameManager::isGameOn = false;
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << world.log().Dump();
  AutoplayBot bot(Quiet());
  CharacterClothAdjustObjective* first = nullptr;
  for (int i = 0; i < 60 * 60 && !bot.done(); ++i) {
    world.Frame();
    bot.Tick();
    CharacterClothAdjust* cloth = engine::FindObjectOfType<CharacterClothAdjust>();
    if (first || !CustomGameManager::isGameOn || !cloth || !cloth->active() || cloth->objectives().empty()) continue;
    first = cloth->objectives().front().get();
    const engine::Vector3 s = first->startPoint(), e = first->endPoint();
    ASSERT_TRUE(cloth->StartModification(first, s, false));
    for (float k = 0.0f; k < 4.0f && first->currentBlend() < 50.0f; k += 0.002f) cloth->DoModification(s + (e - s) * k);
    ASSERT_FALSE(first->isPerfect());
    cloth->EndModification();
    ASSERT_GE(first->currentBlend(), 50.0f);
    ASSERT_TRUE(first->active()) << "left halfway: not done";
  }
  ASSERT_NE(first, nullptr) << "the level never started";
  bot.Finish();
  const AutoplayReport& r = bot.report();
  ASSERT_FALSE(bot.stuck()) << r.stuck;
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.scene, "Tutorial 1");
  EXPECT_EQ(r.state, "GAME");
  ASSERT_EQ(r.steps.size(), 2u) << r.ToJson();
  EXPECT_EQ(r.steps[0].action, "Adjust");
  EXPECT_FALSE(r.steps[0].ratings.empty());
  for (const std::string& rating : r.steps[0].ratings) EXPECT_EQ(rating, "Perfect") << r.ToJson();
  EXPECT_FALSE(first->active()) << "placed";
  EXPECT_EQ(r.steps[1].action, "Accessory");
}

TEST(AutoplayBot, HoldsEveryResizeToItsTargetAndIronsEveryGarmentSmooth) {
  ToolsScene t;
  // The second overlay sticks out of the iron's reach (|x| <= 1 for this camera): bring it in.
  for (engine::Transform* part : {t.smooth[1].overlay->transform(), t.smooth[1].garment->transform()})
    part->SetPosition(engine::Vector3(0.0f, 1.2f, 0.0f));
  AddBotPlayer(t.s.world, t.s.character, t.s.gameCamera);
  t.s.Play();
  AutoplayBot bot(Quiet());
  PlayFor(t.s.world, bot, 120.0f);
  bot.Finish();
  const AutoplayReport& r = bot.report();
  ASSERT_FALSE(bot.stuck()) << r.stuck;
  EXPECT_EQ(bot.exitCode(), 0);
  ASSERT_EQ(r.steps.size(), 3u) << r.ToJson();
  EXPECT_EQ(r.steps[0].action, "Resize");
  EXPECT_EQ(r.steps[0].ratings, (std::vector<std::string>{"Perfect", "Perfect"}));
  EXPECT_EQ(r.steps[1].action, "Smooth");
  EXPECT_EQ(r.steps[1].ratings, (std::vector<std::string>{"Perfect", "Perfect"}));
  EXPECT_EQ(r.steps[2].action, "Accessory");
  EXPECT_EQ(r.state, "GAME");
  for (const SmoothGarment& g : t.smooth) EXPECT_FALSE(g.cloth->active()) << "ironed smooth";
}

TEST(AutoplayBot, GivesUpWhenNothingMovesOnAndSaysWhatItWaitedFor) {
  TestWorld world;
  AutoplayBot bot(Quiet());
  PlayFor(world, bot, 70.0f);
  ASSERT_TRUE(bot.done());
  EXPECT_TRUE(bot.stuck());
  EXPECT_EQ(bot.exitCode(), AutoplayBot::kExitStuck);
  EXPECT_NEAR(world.engine().time().time, AutoplayBot::kStuckSeconds, 0.1) << "gave up after the limit, not before";
  bot.Finish();
  EXPECT_EQ(bot.report().stuck, "no progress for 60 s waiting for the level scene to be set up");
  EXPECT_EQ(bot.report().state, "NONE");
  EXPECT_EQ(bot.report().level, -1);
}

}  // namespace atelier::test
