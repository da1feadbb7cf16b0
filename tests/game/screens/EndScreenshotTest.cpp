// The end-of-level pose panel in a level scene with its game manager and ads: one cell per pose
// made from the container's first cell (named after its pose), the badges of locked poses (price, or the video when the
// coins fall short and a video is there), the highlight after every choice, buying with coins, the
// video of a pose sold for one or of one the player cannot pay, and the back button.
#include "game/screens/EndScreenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/screens/EndScreenshotPose.h"
#include "game/services/CustomAds.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::GameObject;
using RVType = CustomAds::RVType;

// One cell as the panel's template: a picture, the two frames, the price badge with its label and
// the video badge.
GameObject* MakeCell(engine::Transform* container) {
  GameObject* cell = GameObject::Create("PoseCell", container);
  auto* pose = cell->AddComponent<EndScreenshotPose>();
  pose->_icon = GameObject::Create("Icon", cell->transform())->AddComponent<engine::Image>();
  pose->_border = GameObject::Create("Border", cell->transform());
  pose->_borderSelected = GameObject::Create("BorderSelected", cell->transform());
  GameObject* price = GameObject::Create("Price", cell->transform());
  // The badge test reads the price through GetComponentInChildren on the price badge, so the label
  // has to sit under it.
  GameObject::Create("Text", price->transform())->AddComponent<engine::Text>();
  pose->_buyButton = price;
  pose->_buyRVButton = GameObject::Create("Video", cell->transform());
  return cell;
}

// Every test gets a level scene of its own and an inactive panel holding a single template cell. A
// test builds its items and poses, calls Show to activate the panel, then acts on the cells
// directly; chosen records the poses announced by OnEndPoseSelected, in order. Tests that need a
// video call WaitForVideo before choosing a pose and EndVideo before checking the outcome.
class PosePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes.options.ads = true;
    scenes.Load(1);
    world.Frame();
    // The selected pose and the pending item are class-wide, so a choice made in one test would
    // otherwise carry over into the next.
    EndScreenshotPose::ResetClassState();
    root = GameObject::Create("EndScreenshot");
    // The panel stays inactive while it is put together: _posePanel and _poses must be in place
    // before Show activates it.
    root->SetActive(false);
    panel = root->AddComponent<EndScreenshot>();
    container = GameObject::Create("Poses", root->transform())->transform();
    panel->_posePanel = container;
    // One cell is enough: the panel makes the others from it when it is shown with more poses.
    MakeCell(container);
    selected = EndScreenshotPose::OnEndPoseSelected.Subscribe([this](const AvatarPose& p) { chosen.push_back(p.name); });
  }
  // The ad policy and the ads switch are static. Without this, the Skip policy set by one test
  // would still hold in the tests after it.
  void TearDown() override {
    AdMediation::SetPolicy(engine::AdsPolicy::Complete);
    CustomAds::AreAdsActive = false;
  }

  // Makes an item of type Pose, sold for coins unless told otherwise. The vector holds
  // unique_ptrs, so the returned pointer stays valid when later items make the vector grow.
  ItemObject* Item(const std::string& label, int price, BuyingType type = BuyingType::Currency) {
    items.push_back(std::make_unique<ItemObject>());
    ItemObject* item = items.back().get();
    item->label = label;
    item->itemType = "Pose";
    item->price = price;
    item->buyingType = type;
    return item;
  }
  // Each pose gets a sprite of its own, so comparing thumbnails can tell whether a cell shows the
  // right pose. A null item makes the pose free.
  AvatarPose Pose(const std::string& name, ItemObject* item = nullptr) {
    sprites.push_back(std::make_unique<engine::Sprite>());
    return AvatarPose{name, sprites.back().get(), item, 0};
  }
  // The poses go in before the activation, since the panel fills its cells when it is switched on.
  // To show a second list, switch the root off first, as the tests do; otherwise SetActive(true)
  // changes nothing.
  void Show(std::vector<AvatarPose> poses) {
    panel->_poses = std::move(poses);
    root->SetActive(true);
  }
  // at() throws for a cell that does not exist, so a missing cell fails the test instead of
  // reading past the end.
  EndScreenshotPose* Cell(size_t i) const { return panel->Cells().at(i); }
  // Looks at the part's own switch, not its parents', and counts an unset part as hidden.
  static bool Shown(const engine::Ref<GameObject>& part) { return part && part->activeSelf(); }
  // Gives one entry per visible cell, so its size also tells how many cells are in use. A cell
  // counts as highlighted only with the selected frame on and the plain one off; both on or both
  // off reads as false.
  std::vector<bool> Highlights() const {
    std::vector<bool> out;
    for (EndScreenshotPose* cell : panel->Cells())
      if (cell->gameObject()->activeSelf()) out.push_back(Shown(cell->_borderSelected) && !Shown(cell->_border));
    return out;
  }
  void WaitForVideo() {
    for (int i = 0; i < 300 && !AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
    ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
    CustomAds::AreAdsActive = true;
  }
  void EndVideo() {
    for (int i = 0; i < 600 && AdMediation::Showing(); ++i) world.Frame();
    world.Frames(2);
  }
  CustomGameManager* game() const { return scenes.game(); }
  // The search includes the closing quote, so a path that merely begins with the one asked for is
  // not counted. Each matching line adds 1, the value of a true comparison.
  static int Designs(const std::string& path) {
    int n = 0;
    for (const std::string& line : LevelScenes::Lines("design")) n += line.find("\"path\":\"" + path + "\"") != std::string::npos;
    return n;
  }

  TestWorld world;
  // Built from world, so it must stay declared after it.
  LevelScenes scenes{world};
  GameObject* root = nullptr;
  EndScreenshot* panel = nullptr;
  engine::Transform* container = nullptr;
  std::vector<std::unique_ptr<ItemObject>> items;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  std::vector<std::string> chosen;
  // Declared last and so destroyed first: the callback writes to chosen, which must outlive it.
  engine::Subscription selected;
};

}  // namespace

TEST_F(PosePanel, MakesOneCellPerPoseFromTheFirstAndHighlightsTheFirst) {
  Show({Pose("Wave"), Pose("Lean"), Pose("Shrug")});
  ASSERT_EQ(container->childCount(), 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Cell(i)->pose().name, panel->_poses[i].name);
    EXPECT_EQ(Cell(i)->_icon->sprite(), panel->_poses[i].thumbnail.get()) << i;
    EXPECT_EQ(Cell(i)->gameObject()->name(), "Pose" + panel->_poses[i].name) << "scripts find a cell by its pose";
  }
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(EndScreenshotPose::selectedPose(), Cell(0));

  // Shown again with fewer poses: the cells stay, those past the poses are hidden.
  root->SetActive(false);
  Show({Pose("Point")});
  EXPECT_EQ(container->childCount(), 3);
  EXPECT_EQ(Cell(0)->pose().name, "Point");
  EXPECT_FALSE(Cell(1)->gameObject()->activeSelf());
  EXPECT_FALSE(Cell(2)->gameObject()->activeSelf());
}

TEST_F(PosePanel, TheBadgesFollowThePoseItsPriceTheCoinsAndTheVideos) {
  WaitForVideo();
  struct Case {
    const char* name;
    int price;
    BuyingType type;
    int coins;
    bool videos;  // ads active and a video available
    bool owned;
    bool price_badge, video_badge;
  };
  // A coin pose shows its price, or the video when the player is short and a video is there; a
  // video pose shows the video; a free or owned pose shows neither.
  const Case cases[] = {
      {"enough coins", 150, BuyingType::Currency, 200, true, false, true, false},
      {"exactly enough", 150, BuyingType::Currency, 150, true, false, true, false},
      {"short, video", 150, BuyingType::Currency, 100, true, false, false, true},
      {"short, no video", 150, BuyingType::Currency, 100, false, false, true, false},
      {"sold for a video", 0, BuyingType::RV, 99999, true, false, false, true},
      {"owned", 150, BuyingType::Currency, 0, true, true, false, false},
      {"owned video pose", 0, BuyingType::RV, 0, true, true, false, false},
  };
  for (const Case& c : cases) {
    ItemObject* item = Item(std::string("Pose ") + c.name, c.price, c.type);
    if (c.owned) InventoryManager::UnlockItem(item);
    game()->SetCurrency(c.coins);
    // The video loaded at the start stays available throughout; the "no video" row differs only in
    // this switch. With 100 coins against a price of 150, it alone decides between the two badges.
    CustomAds::AreAdsActive = c.videos;
    // The cases share one panel, which has to go off and on again to work out its badges for the
    // new item and coins.
    root->SetActive(false);
    Show({Pose("Free"), Pose(c.name, item)});
    EndScreenshotPose* cell = Cell(1);
    EXPECT_EQ(Shown(cell->_buyButton), c.price_badge) << c.name;
    EXPECT_EQ(Shown(cell->_buyRVButton), c.video_badge) << c.name;
    if (c.price_badge) {
      EXPECT_EQ(cell->_buyButton->GetComponentInChildren<engine::Text>()->text(), "150") << c.name;
    }
    EXPECT_FALSE(Shown(Cell(0)->_buyButton) || Shown(Cell(0)->_buyRVButton)) << "a pose without item is free";
  }
}

TEST_F(PosePanel, APoseAtPriceZeroIsUnlockedAsSoonAsThePanelShowsIt) {
  ItemObject* item = Item("Glance", 0);
  // Nothing is tapped here: showing the panel is enough to unlock the pose.
  Show({Pose("Glance", item)});
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(item));
  EXPECT_FALSE(Shown(Cell(0)->_buyButton));
}

TEST_F(PosePanel, AChoiceTriesThePoseOnAndTheHighlightEndsOnTheChosenCell) {
  ItemObject* owned = Item("Shrug", 300);
  InventoryManager::UnlockItem(owned);
  Show({Pose("Wave"), Pose("Lean"), Pose("Shrug", owned)});
  // Goes back to an earlier cell and ends by choosing cell 1 twice: a repeated choice keeps the
  // highlight and is announced again, hence Lean twice in the list below.
  for (size_t pick : {2u, 0u, 1u, 1u}) {
    Cell(pick)->Select();
    std::vector<bool> want(3, false);
    want[pick] = true;
    EXPECT_EQ(Highlights(), want) << "after choosing cell " << pick;
    EXPECT_EQ(EndScreenshotPose::selectedPose(), Cell(pick));
  }
  // The list starts with Shrug, not Wave: highlighting the first cell when the panel opens does
  // not announce it as a choice.
  EXPECT_EQ(chosen, (std::vector<std::string>{"Shrug", "Wave", "Lean", "Lean"}));
  EXPECT_EQ(Designs("Pose:Select:Shrug"), 1) << "a pose without item sends no event";
  EXPECT_EQ(LevelScenes::Lines("design").size(), 1u);
}

TEST_F(PosePanel, ALockedPoseIsBoughtWithCoinsAndPutOn) {
  ItemObject* item = Item("Victory", 150);
  game()->SetCurrency(200);
  Show({Pose("Wave"), Pose("Victory", item)});
  // One tap both buys the pose and puts it on: 200 coins less 150 leaves 50.
  Cell(1)->Select();
  EXPECT_EQ(game()->Currency(), 50);
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(item));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Victory"}));
  EXPECT_FALSE(Shown(Cell(1)->_buyButton));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, true}));
  EXPECT_EQ(Designs("Pose:BuyingCurrency:Victory"), 1);
  ASSERT_EQ(LevelScenes::Lines("resource").size(), 1u);
  EXPECT_NE(LevelScenes::Lines("resource")[0].find("\"amount\":150"), std::string::npos);
  // Owned now: a second tap only puts it on.
  Cell(1)->Select();
  // The 50 coins left would not cover the price again, so the pose is put on because it is owned.
  EXPECT_EQ(game()->Currency(), 50);
}

TEST_F(PosePanel, APlayerShortOfCoinsGetsTheVideoAndAPaidVideoUnlocksThePose) {
  WaitForVideo();
  ItemObject* item = Item("Shrug", 300);
  game()->SetCurrency(100);
  Show({Pose("Wave"), Pose("Shrug", item)});
  // 100 coins against a price of 300, so the tap leaves the coins alone, makes the item pending
  // and asks for the video, which is showing a frame later.
  Cell(1)->Select();
  EXPECT_EQ(EndScreenshotPose::selectedItem(), item);
  world.Frame();
  ASSERT_TRUE(AdMediation::Showing());
  EXPECT_EQ(AdMediation::Showing()->placement, "ingame_shop_free_accessory");
  EXPECT_TRUE(chosen.empty()) << "nothing is put on before the video pays";
  EndVideo();
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(item));
  EXPECT_EQ(game()->Currency(), 100) << "the video pays the pose, not coins";
  EXPECT_EQ(chosen, (std::vector<std::string>{"Shrug"}));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, true}));
  EXPECT_EQ(Designs("Pose:BuyingRV:Shrug"), 1);
  EXPECT_EQ(EndScreenshotPose::selectedItem(), item) << "the pending pose is not cleared";
}

TEST_F(PosePanel, APoseSoldForAVideoGoesStraightToTheVideoWhateverTheCoins) {
  WaitForVideo();
  ItemObject* item = Item("Point", 0, BuyingType::RV);
  game()->SetCurrency(99999);
  Show({Pose("Point", item)});
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(item)) << "price 0 unlocks coin poses only";
  Cell(0)->Select();
  world.Frame();
  ASSERT_TRUE(AdMediation::Showing());
  EndVideo();
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(item));
  EXPECT_EQ(game()->Currency(), 99999);
}

TEST_F(PosePanel, AVideoThatDoesNotPayOrPaysForSomethingElseChangesNothing) {
  WaitForVideo();
  ItemObject* item = Item("Shrug", 300);
  game()->SetCurrency(100);
  Show({Pose("Shrug", item)});
  // Set before the tap, so that the video it starts ends without paying.
  AdMediation::SetPolicy(engine::AdsPolicy::Skip);
  Cell(0)->Select();
  world.Frame();
  EndVideo();
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(item));
  EXPECT_TRUE(chosen.empty());
  // Other rewards, and this type while another pose is pending, leave the cell alone.
  CustomAds::OnRewardValidated(RVType::INGAME_SHOP_FREE_ACCESSORY);
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(item));
  ItemObject* other = Item("Lean", 0, BuyingType::RV);
  root->SetActive(false);
  Show({Pose("Lean", other), Pose("Shrug", item)});
  Cell(0)->BuyWithRV();  // Lean is pending now
  // Both cells are on show when this reward comes, and only the one whose item is pending takes
  // it: Lean unlocks, Shrug stays locked.
  CustomAds::OnRewardValidated(RVType::INGAME_FREE_POSE);
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(other));
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(item));
}

TEST_F(PosePanel, BackTellsTheListenersAndClosesThePanel) {
  Show({Pose("Wave")});
  int heard = 0;
  // The subscription has to be kept in a variable to last until Back is called; declared after
  // heard, it also ends before the counter it refers to.
  engine::Subscription back = EndScreenshot::OnBackClicked.Subscribe([&] { ++heard; });
  panel->Back();
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace atelier::test
