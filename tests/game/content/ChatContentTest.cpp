// The chat of the game's own content: long lists of short names and comments, and in every level
// the chat wired to its emojis, a pool for every line, nothing of it taking a touch, and the face
// bubble's close-up framing the face.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/screens/Chat.h"
#include "game/screens/ChatTexts.h"
#include "game/screens/EmojiEmitter.h"
#include "game/screens/FaceBubble.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace chat_content {

// Checks the chat's content at two levels. The text lists are read through ChatTexts with no scene
// loaded, each against its own length limit and the moods against each other. The ChatInLevel
// tests then load a level scene for each parameter, let it run briefly and inspect the Chat, its
// emitters and the FaceBubble as they stand before play starts. Those tests depend on the content
// folder being set before the scene is loaded.
TEST(ChatContent, TheTextResourcesAreLongListsOfShortDistinctEntries) {
  TestWorld world;
  engine::ContentDir::SetCurrent(GameContentDir());
  struct Resource {
    const char* name;
    size_t longest;  // bytes: what fits one comment line beside a name
  };
  const Resource resources[] = {{Chat::kNameFile, 12}, {Chat::kPositiveFile, 26}, {Chat::kNeutralFile, 26}, {Chat::kNegativeFile, 26}};
  // Gathers the comments of all three moods, so it has to outlive the loop over the files.
  std::set<std::string> comments;
  for (const Resource& r : resources) {
    const std::vector<std::string> entries = ChatTexts::Read(r.name);
    EXPECT_GE(entries.size(), 30u) << r.name;
    // A set drops repeats, so it is smaller than the list as soon as one entry occurs twice.
    const std::set<std::string> distinct(entries.begin(), entries.end());
    EXPECT_EQ(distinct.size(), entries.size()) << r.name << ": an entry is there twice";
    for (const std::string& e : entries) {
      EXPECT_LE(e.size(), r.longest) << r.name << ": " << e;
      EXPECT_NE(e.front(), ' ') << r.name << ": " << e;
      EXPECT_NE(e.back(), ' ') << r.name << ": " << e;
    }
    // Names have their own length limit and stay out of the comparison between moods, so a name
    // may read the same as a comment.
    if (std::string(r.name) == Chat::kNameFile) continue;
    // insert() reports false in `second` when the text is already there, which is how a comment
    // shared with an earlier mood shows up.
    for (const std::string& e : entries) EXPECT_TRUE(comments.insert(e).second) << e << " is in two moods";
  }
  EXPECT_FALSE(world.log().Has(engine::LogLevel::Error, "")) << world.log().Dump();
}

class ChatInLevel : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on a loaded
    // scene.
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w.log().Dump();
    // Gives the scene's components time to start: the close-up camera, for one, is expected to
    // have left its parent by the time a test looks.
    w.Frames(2);
  }

  // Every graphic below `root`, inactive ones included.
  std::vector<engine::Graphic*> GraphicsUnder(engine::GameObject* root) {
    std::vector<engine::Graphic*> out;
    // Climbs from each graphic towards the top of the hierarchy and keeps it when `root` is met on
    // the way. The climb starts at the graphic itself, so one that sits on `root` is included.
    for (engine::Graphic* g : w.engine().FindObjectsOfType<engine::Graphic>(true))
      for (engine::Transform* t = g->transform(); t; t = t->parent())
        if (t == root->transform()) {
          out.push_back(g);
          break;
        }
    return out;
  }

  TestWorld w;
};

TEST_P(ChatInLevel, TheChatIsWiredToItsEmojisAndTakesNoTouch) {
  // Passing true includes inactive objects, which matters because the chat is expected to be
  // inactive at this point.
  std::vector<Chat*> chats = w.engine().FindObjectsOfType<Chat>(true);
  ASSERT_EQ(chats.size(), 1u);
  Chat* chat = chats.front();
  EXPECT_FALSE(chat->active());
  EXPECT_EQ(chat->alpha(), 0.0f);
  // The pool must hold at least as many lines as the chat's message limit, so that a full chat has
  // one for each message.
  EXPECT_GE(chat->pooled(), static_cast<size_t>(chat->_messageMaxCount));
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  for (EmojiEmitter* emitter : {chat->_emojiPositiveEmitter.get(), chat->_emojiNegativeEmitter.get()}) {
    ASSERT_NE(emitter, nullptr);
    // The emitter hangs two levels below the main camera, with one holder between them. Moving it
    // up or down a level in the scene breaks this check.
    EXPECT_EQ(emitter->transform()->parent()->parent(), main->transform()) << "the emojis float in the camera's view";
    EXPECT_GE(emitter->emitters().size(), 3u) << emitter->gameObject()->name();
    for (const engine::Ref<engine::ParticleSystem>& system : emitter->emitters()) {
      const engine::Renderer* renderer = system->GetComponent<engine::Renderer>();
      ASSERT_NE(renderer, nullptr) << system->gameObject()->name();
      ASSERT_NE(renderer->sharedMaterial(), nullptr) << system->gameObject()->name();
      EXPECT_NE(renderer->sharedMaterial()->mainTexture(), nullptr) << system->gameObject()->name() << ": a picture";
      EXPECT_FALSE(system->main().playOnAwake) << system->gameObject()->name() << ": the chat emits";
    }
  }
  // Without this, wiring both moods to one emitter would pass every check in the loop above.
  EXPECT_NE(chat->_emojiPositiveEmitter.get(), chat->_emojiNegativeEmitter.get());

  FaceBubble* bubble = w.engine().FindObjectOfType<FaceBubble>(true);
  ASSERT_NE(bubble, nullptr);
  // Neither the chat nor the bubble takes a finger off the garments.
  for (engine::GameObject* root : {chat->gameObject(), bubble->gameObject()}) {
    // Touches are ruled out twice: by the flag on every graphic, inactive ones included, and by
    // the canvas group on the root. A graphic added later needs its flag off even though the group
    // already lets touches through.
    for (engine::Graphic* g : GraphicsUnder(root)) EXPECT_FALSE(g->raycastTarget()) << g->gameObject()->name();
    const engine::CanvasGroup* group = root->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << root->name();
    EXPECT_FALSE(group->blocksRaycasts()) << root->name();
  }
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
}

// Compares one reference point with both cameras and then with the body. The order matters little,
// but the pointers have to be checked before they are used.
TEST_P(ChatInLevel, TheFaceBubbleFramesTheFaceThatTheMainCameraSees) {
  FaceBubble* bubble = w.engine().FindObjectOfType<FaceBubble>(true);
  ASSERT_NE(bubble, nullptr);
  engine::Camera* closeUp = bubble->_camera.get();
  ASSERT_NE(closeUp, nullptr);
  EXPECT_FALSE(closeUp->enabled()) << "the bubble is hidden in the menu";
  EXPECT_NE(closeUp->gameObject()->tag(), "MainCamera");
  EXPECT_EQ(closeUp->transform()->parent(), nullptr) << "it stands alone once started";
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_GT(closeUp->depth(), main->depth()) << "drawn over the stage";
  // The face lies in the middle of the close-up, and in the main camera's view on the menu.
  const engine::Vector3 inCloseUp = closeUp->WorldToViewportPoint(bubble->_referencePoint);
  // The middle of the view is (0.5, 0.5). The point may lie from 0.45 to 0.55 across and from 0.35
  // to 0.65 up, so there is more room vertically.
  EXPECT_NEAR(inCloseUp.x, 0.5f, 0.05f);
  EXPECT_NEAR(inCloseUp.y, 0.5f, 0.15f);
  EXPECT_GT(inCloseUp.z, 0.3f);
  EXPECT_FALSE(FaceBubble::IsOutOfView(main->WorldToViewportPoint(bubble->_referencePoint)));
  const engine::Vector3 head = bubble->_referencePoint;
  // Ties the reference point to the character. The camera checks alone would still pass if the
  // point and the close-up were both moved away from the face together.
  engine::GameObject* headBone = engine::GameObject::Find("Head");
  ASSERT_NE(headBone, nullptr);
  EXPECT_LT(engine::Vector3::Distance(headBone->transform()->position(), head), 0.2f) << "the reference point is the face";
}

// Runs both tests in three levels, six runs in all. The name generator is needed because gtest
// rejects spaces in parameter names, and all the scene names have one.
INSTANTIATE_TEST_SUITE_P(Levels, ChatInLevel, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"), WithoutSpaces);

}  // namespace chat_content
}  // namespace atelier::test
