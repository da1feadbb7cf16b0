// The shop screen in a level scene: opening (one set of cells however often, the counter, the
// remembered tab, the "new" markers across a restart), the grids (order, free items owned at once,
// the tab of an unknown category, prices in thousands), selecting, buying with coins or a video,
// the rewards of validated videos, scroll positions kept per tab, and the play guard of the menu.
#include <gtest/gtest.h>

#include "engine/platform/AdMediation.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Scrollbar.h"
#include "game/economy/ShopView.h"
#include "tests/game/economy/PreviewFixture.h"
#include "tests/game/economy/ShopFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::Utils::GameState;
using Strings = std::vector<std::string>;
namespace Prefs = engine::PlayerPrefs;

// Returns the recorded lines as raw JSON text, so the callers search them for fragments and do not
// parse them.
Strings Designs() {
  Strings out;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("design")) out.push_back(e.line);
  return out;
}
bool HasDesign(const std::string& path) {
  // The quotes on both sides make this a match of the whole path: a search for "Shop:Select:Cap"
  // does not accept "Shop:Select:Cape".
  const std::string wanted = R"("path":")" + path + R"(")";
  for (const std::string& line : Designs())
    if (line.find(wanted) != std::string::npos) return true;
  return false;
}

// Chosen around a purse of 1000 coins: StrawHat can be paid, Beret cannot, FreeCap costs nothing
// and Tote is had only for a video. There are six in all, three hats, one shoe and two bags, and
// the cell counts below depend on that.
const std::vector<ShopItemSpec> kBasicItems = {
    {"StrawHat", "Hats", 300}, {"Beret", "Hats", 5000},    {"FreeCap", "Hats", 0},
    {"Heels", "Shoes", 150},   {"Clutch", "Bags", 80},     {"Tote", "Bags", 0, "RV"},
};

// GoogleTest makes a new fixture object per test, so each one starts with its own world. The
// scenes are locals of the test bodies and are gone before the world they refer to.
class Shop : public ::testing::Test {
 protected:
  TestWorld world;
};

// ---------------------------------------------------------------- opening

TEST_F(Shop, OpeningTwiceShowsOneSetOfCellsAndCountsBothOpenings) {
  ShopScene s(world, kBasicItems);
  // Loading the scene alone must not open the shop.
  EXPECT_FALSE(s.shop->Opened());
  EXPECT_EQ(s.shop->_canvasGroup->alpha(), 0.0f);
  s.shop->Show();
  EXPECT_TRUE(s.shop->Opened());
  EXPECT_EQ(s.shop->_canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(s.shop->_canvasGroup->blocksRaycasts());
  // One cell per item over all three grids.
  EXPECT_EQ(s.CellCount(), 6);
  s.shop->Hide();
  s.shop->Show();
  // The second opening must not add a second set. The children in the grids and the shop's own
  // list are both checked, since old cells could linger in one and not in the other.
  EXPECT_EQ(s.CellCount(), 6);
  EXPECT_EQ(s.shop->cells().size(), 6u);
  EXPECT_EQ(Prefs::GetInt("shop_opened_count"), 2);
  // The amount comes from rvCoinAmount in the scene text.
  EXPECT_EQ(s.shop->_rvCoinText->text(), "+300");
  EXPECT_FALSE(s.Shown("FreeCoins"));  // no video to offer
}

// Two sorted groups follow each other, owned and then locked. Among the locked, HatFree and
// HatVideo tie at 0 and HatA and HatB tie at 150, so the label decides; HatD closes at 300.
TEST_F(Shop, GridsPutOwnedItemsFirstThenTheLockedOnesByPrice) {
  ShopScene s(world, {{"HatD", "Hats", 300}, {"HatB", "Hats", 150}, {"HatA", "Hats", 150}, {"HatOwnedDear", "Hats", 900},
                      {"HatOwnedCheap", "Hats", 100}, {"HatFree", "Hats", 0}, {"HatVideo", "Hats", 0, "RV"}});
  // Set after the scene has loaded and before Show(), which works because ownership is looked up
  // when the grids are filled.
  Prefs::SetInt("HatOwnedDear_unlocked", 1);
  Prefs::SetInt("HatOwnedCheap_unlocked", 1);
  s.shop->Show();
  // The free item is not owned yet when the grid is sorted: it comes first among the locked.
  EXPECT_EQ(s.GridLabels(0), (Strings{"HatOwnedCheap", "HatOwnedDear", "HatFree", "HatVideo", "HatA", "HatB", "HatD"}));
  EXPECT_EQ(Prefs::GetInt("HatFree_unlocked"), 1);
  EXPECT_EQ(Prefs::GetInt("HatVideo_unlocked"), 0);  // a video item is never free
  s.shop->Hide();
  s.shop->Show();
  // The first opening unlocked HatFree, so now it sorts with the owned items, where its price of 0
  // puts it before 100 and 900. HatVideo also costs 0 but stays locked and now leads the second
  // group.
  EXPECT_EQ(s.GridLabels(0), (Strings{"HatFree", "HatOwnedCheap", "HatOwnedDear", "HatVideo", "HatA", "HatB", "HatD"}));
}

TEST_F(Shop, ItemsGoToTheTabOfTheirCategoryOrToTabZero) {
  ShopScene s(world, {{"Heels", "Shoes", 10}, {"Mittens", "Gloves", 10}, {"Clutch", "Bags", 10}, {"Beret", "Hats", 10}});
  s.shop->Show();
  // Label order alone would put Beret first, so this also shows that the category is compared
  // before the label.
  EXPECT_EQ(s.GridLabels(0), (Strings{"Mittens", "Beret"}));  // same price: "Gloves" sorts before "Hats"
  EXPECT_EQ(s.GridLabels(1), (Strings{"Heels"}));
  EXPECT_EQ(s.GridLabels(2), (Strings{"Clutch"}));
}

// Needs no fixture: both comparisons are static and work on items made in code, without a shop or
// a scene.
TEST(ShopOrder, ColoursFirstPosesLastThenCategoryPriceAndLabel) {
  struct Side {
    const char* label;
    const char* category;
    int price;
  };
  struct Case {
    Side a, b;
    // The expected values are exact: the checks compare for -1, 0 or 1 and not just for the sign.
    int owned;   // CompareItems
    int locked;  // CompareLockedItems
  };
  // The two orders differ in what they look at first. The owned order goes by category, with
  // colours and poses at the ends, so a Bag at 900 comes before a Hat at 10. The locked order goes
  // by price, so the same pair comes out the other way round.
  const Case cases[] = {
      {{"Red", "Colors", 500}, {"Blue", "Colors", 10}, 0, 1},  // colours are equal among themselves
      {{"Wave", "Poses", 10}, {"Bow", "Poses", 500}, 0, -1},   // so are poses; locked: by price
      {{"Red", "Colors", 500}, {"Hat", "Hats", 10}, -1, 1},    // colours first
      {{"Wave", "Poses", 10}, {"Hat", "Hats", 500}, 1, -1},    // poses last
      {{"Bag", "Bags", 900}, {"Hat", "Hats", 10}, -1, 1},      // categories by name
      {{"B", "Hats", 100}, {"A", "Hats", 200}, -1, -1},        // then price
      {{"B", "Hats", 100}, {"A", "Hats", 100}, 1, 1},          // then label
      {{"A", "Hats", 100}, {"A", "Hats", 100}, 0, 0},
      {{"Red", "Colors", 100}, {"Wave", "Poses", 100}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a.label) + " / " + c.b.label);
    auto a = MakeItem(c.a.label, "", c.a.category, c.a.price);
    auto b = MakeItem(c.b.label, "", c.b.category, c.b.price);
    EXPECT_EQ(ShopView::CompareItems(*a, *b), c.owned);
    // Swapping the arguments must flip the sign, otherwise sorting with this comparison would have
    // no defined result.
    EXPECT_EQ(ShopView::CompareItems(*b, *a), -c.owned);
    EXPECT_EQ(ShopView::CompareLockedItems(*a, *b), c.locked);
  }
}

TEST(ShopPrices, ReadInThousandsFromTenThousand) {
  // The thousands are cut and not rounded, so 12999 reads 12K. 9999 and 10000 are the two sides of
  // the limit.
  const std::pair<int, const char*> cases[] = {{0, "0"}, {150, "150"}, {9999, "9999"}, {10000, "10K"}, {12500, "12K"}, {12999, "12K"}};
  for (const auto& [price, text] : cases) EXPECT_EQ(ShopCell::PriceText(price), text) << price;
}

TEST_F(Shop, CellsShowTheirPriceBadgeOrTheirOwnedLook) {
  // The purse is the default 1000, so neither Beret nor Heels can be paid. No video is on offer
  // yet, which is why both still show a price.
  ShopScene s(world, {{"Beret", "Hats", 12999}, {"FreeCap", "Hats", 0}, {"Tote", "Bags", 0, "RV"}, {"Heels", "Shoes", 9999}});
  s.shop->Show();
  ShopCell* beret = s.Cell("Beret");
  EXPECT_TRUE(beret->openHolder->activeSelf());
  EXPECT_FALSE(beret->completedHolder->activeSelf());
  EXPECT_TRUE(beret->lockSprite->activeSelf());
  EXPECT_TRUE(beret->priceGroup->activeSelf());
  EXPECT_EQ(beret->priceText->text(), "12K");
  EXPECT_FALSE(beret->rvGroup->activeSelf());
  EXPECT_FALSE(beret->openRay->activeSelf());
  EXPECT_EQ(s.Cell("Heels")->priceText->text(), "9999");
  ShopCell* cap = s.Cell("FreeCap");  // free: owned, no price
  EXPECT_TRUE(cap->completedHolder->activeSelf());
  EXPECT_FALSE(cap->openHolder->activeSelf());
  EXPECT_FALSE(cap->priceGroup->activeSelf());
  // The cell template places the picture at (0, 20), so the centre can only come from the owned
  // look.
  EXPECT_EQ(cap->itemSprites[0]->rectTransform()->anchoredPosition(), engine::Vector2(0, 0));
  ShopCell* tote = s.Cell("Tote");
  EXPECT_TRUE(tote->rvGroup->activeSelf());
  EXPECT_FALSE(tote->priceGroup->activeSelf());

  // With videos on offer, a coin item the player cannot pay shows the video badge instead.
  beret->SetupItem(s.Item("Beret"), false, false, 1000, true);
  EXPECT_TRUE(beret->priceRVGroup->activeSelf());
  EXPECT_FALSE(beret->priceGroup->activeSelf());
  // Only the coins change from the call above: 20000 covers the price of 12999 and 1000 did not,
  // so the price returns although a video is still on offer.
  beret->SetupItem(s.Item("Beret"), false, false, 20000, true);
  EXPECT_FALSE(beret->priceRVGroup->activeSelf());
  EXPECT_TRUE(beret->priceGroup->activeSelf());
}

// ---------------------------------------------------------------- buying

TEST_F(Shop, BuyingWithEnoughCoinsUnlocksSpendsReportsAndCounts) {
  ShopScene s(world, kBasicItems, 1000);
  s.shop->Show();
  // The click only selects. The item stays locked and the action area offers to buy it.
  s.Click("StrawHat");
  EXPECT_EQ(s.shop->clickedItem(), s.Item("StrawHat"));
  EXPECT_TRUE(s.Shown("Buy"));
  EXPECT_FALSE(s.Shown("VideoBuy"));
  EXPECT_FALSE(s.Shown("Owned"));
  EXPECT_TRUE(s.Cell("StrawHat")->lockSelected->activeSelf());

  // The Buy button in the scene names this same method as its click target.
  s.shop->BuyItem();
  EXPECT_EQ(Prefs::GetInt("StrawHat_unlocked"), 1);
  // 1000 coins less the price of 300.
  EXPECT_EQ(Prefs::GetInt("Currency"), 700);
  // The key is spelled like this in the store. A corrected spelling here would read a missing key,
  // which gives 0.
  EXPECT_EQ(Prefs::GetInt("shop_buying_currency_cout"), 1);
  EXPECT_EQ(engine::Analytics::EventsNamed("resource").size(), 1u);
  // The whole line is compared, so the order of the fields counts as much as their values.
  EXPECT_EQ(engine::Analytics::EventsNamed("resource")[0].line,
            R"({"service":"primary","event":"resource","flow":"sink","currency":"Currency","amount":300,"itemType":"Hat","itemId":"StrawHat"})");
  EXPECT_TRUE(HasDesign("Shop:BuyingCurrency:StrawHat"));
  EXPECT_TRUE(s.Shown("Owned"));
  EXPECT_FALSE(s.Shown("Buy"));
  ShopCell* cell = s.Cell("StrawHat");
  EXPECT_TRUE(cell->completedHolder->activeSelf());
  // Buying also puts the item on: no second click is needed.
  EXPECT_TRUE(cell->selected->activeSelf());
}

TEST_F(Shop, TooFewCoinsOffersTheVideoAndBuyingDoesNothing) {
  ShopScene s(world, kBasicItems, 1000);
  s.shop->Show();
  // Beret costs 5000 and the purse holds 1000.
  s.Click("Beret");
  EXPECT_FALSE(s.Shown("Buy"));
  EXPECT_TRUE(s.Shown("VideoBuy"));
  // Called although the button is hidden, so the method itself has to refuse and must not lean on
  // the button being out of reach.
  s.shop->BuyItem();
  EXPECT_EQ(Prefs::GetInt("Beret_unlocked"), 0);
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000);
  EXPECT_EQ(Prefs::GetInt("shop_buying_currency_cout"), 0);
}

// The reward arrives as a callback that carries no item, so the unlocked one is whatever was
// clicked last. The same call is made twice and only the alpha of the shop's canvas group differs.
TEST_F(Shop, TheFreeItemVideoUnlocksTheClickedItemOnlyWhileTheShopIsShown) {
  ShopScene s(world, kBasicItems, 1000);
  s.shop->Show();
  s.Click("Beret");
  s.shop->_canvasGroup->SetAlpha(0.5f);  // not fully shown: ignored
  s.shop->OnFreeAccessoryRewarded();
  EXPECT_EQ(Prefs::GetInt("Beret_unlocked"), 0);
  s.shop->_canvasGroup->SetAlpha(1);
  s.shop->OnFreeAccessoryRewarded();
  EXPECT_EQ(Prefs::GetInt("Beret_unlocked"), 1);
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000);  // no coins taken
  // The item was paid for with a video, so no coin sink may be reported.
  EXPECT_TRUE(engine::Analytics::EventsNamed("resource").empty());
  EXPECT_TRUE(HasDesign("Shop:BuyingRV:Beret"));
  EXPECT_TRUE(s.Shown("Owned"));
}

TEST_F(Shop, AVideoItemIsUnlockedWhenItsVideoSucceeds) {
  ShopScene s(world, kBasicItems, 1000);
  // A rewarded video takes some frames to become available. The loop gives up after 300, and the
  // assertion below ends the test there, since the rest means nothing without a video.
  for (int i = 0; i < 300 && !engine::AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
  ASSERT_TRUE(engine::AdMediation::IsRewardedVideoAvailable());
  s.shop->Show();
  s.shop->SelectTab(2);
  s.Click("Tote");
  EXPECT_TRUE(s.Shown("Buy"));  // its video starts from the buy button
  // First round: the video is started and then skipped, so it ends without a reward.
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Skip);
  s.shop->BuyItem();
  // Long enough for the video to run its course and report back.
  world.Seconds(8);
  EXPECT_EQ(Prefs::GetInt("Tote_unlocked"), 0);
  EXPECT_TRUE(world.log().Has("HandleItemRewardedVideoValidated : p_success False Tote"));
  // A success that arrives with no purchase running must not unlock the item of the earlier
  // attempt.
  s.shop->HandleItemRewardedVideoValidated(true);  // the remembered item was cleared
  EXPECT_EQ(Prefs::GetInt("Tote_unlocked"), 0);
  // The first video is used up, so the second purchase has to wait for another one.
  for (int i = 0; i < 300 && !engine::AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Complete);
  s.shop->BuyItem();
  world.Seconds(8);
  EXPECT_EQ(Prefs::GetInt("Tote_unlocked"), 1);
  // Counts unlocks, so the skipped attempt is missing here, while RV_Seen below counts both
  // requests.
  EXPECT_EQ(Prefs::GetInt("shop_buying_RV_cout"), 1);
  EXPECT_EQ(Prefs::GetInt("RV_Seen"), 2) << "each request counted by the framework ad manager";
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000);
  EXPECT_TRUE(s.Cell("Tote")->completedHolder->activeSelf());
  EXPECT_TRUE(s.Shown("Owned"));
}

TEST_F(Shop, AVideoItemWithoutAVideoToShowStaysLockedAndNothingIsPending) {
  ShopScene s(world, kBasicItems, 1000);
  // Set before the shop opens, so no video can be had at any point of the purchase.
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Unavailable);
  s.shop->Show();
  s.shop->SelectTab(2);
  s.Click("Tote");
  s.shop->BuyItem();
  world.Seconds(8);
  // Reports a success that no video stands behind. It would unlock Tote if BuyItem() had left it
  // remembered.
  s.shop->HandleItemRewardedVideoValidated(true);
  EXPECT_EQ(Prefs::GetInt("Tote_unlocked"), 0);
}

TEST_F(Shop, FreeCoinsBurstThenPayAndOfferTheBuyButton) {
  // 100 coins short of Beret's 5000, so the reward is what turns the offer from video to coins.
  ShopScene s(world, kBasicItems, 4900);
  s.shop->Show();
  s.Click("Beret");
  EXPECT_TRUE(s.Shown("VideoBuy"));
  s.shop->OnExtraMoneyRewarded();
  EXPECT_EQ(s.shop->_rewardAnim->rectTransforms.size(), 20u);
  // The payment waits for the burst: nothing has been added after 0.4 seconds, and the coins are
  // there by 0.6.
  world.Seconds(0.4f);
  EXPECT_EQ(Prefs::GetInt("Currency"), 4900);
  world.Seconds(0.2f);
  // 4900 plus 200 passes the price of 5000, and the action area changes by itself, without another
  // click on the item.
  EXPECT_EQ(Prefs::GetInt("Currency"), 5100);
  EXPECT_TRUE(s.Shown("Buy"));
  EXPECT_FALSE(s.Shown("VideoBuy"));
  // After closing, the callback is ignored, and a full second shows that no delayed payment
  // follows either.
  s.shop->Hide();
  s.shop->OnExtraMoneyRewarded();  // closed: ignored
  world.Seconds(1);
  EXPECT_EQ(Prefs::GetInt("Currency"), 5100);
}

// ---------------------------------------------------------------- selection

TEST_F(Shop, OwnedItemsAreSelectedOnePerCategory) {
  ShopScene s(world, {{"Beret", "Hats", 10}, {"Cap", "Hats", 20}, {"Heels", "Shoes", 30}});
  // Unlocks all three before the shop opens, so the clicks select at once and nothing has to be
  // bought.
  for (const char* label : {"Beret", "Cap", "Heels"}) Prefs::SetInt(std::string(label) + "_unlocked", 1);
  s.shop->Show();
  s.Click("Beret");
  EXPECT_TRUE(s.Shown("Owned"));
  EXPECT_FALSE(s.Shown("Buy"));
  EXPECT_TRUE(s.Cell("Beret")->selected->activeSelf());
  EXPECT_TRUE(HasDesign("Shop:Select:Beret"));
  // Same category as Beret, so it takes its place.
  s.Click("Cap");
  EXPECT_FALSE(s.Cell("Beret")->selected->activeSelf());
  EXPECT_TRUE(s.Cell("Cap")->selected->activeSelf());
  s.shop->SelectTab(1);
  s.Click("Heels");
  // One entry per category: Cap replaced Beret and was not added beside it. The hat stays selected
  // while another tab is open. This is an assertion because the next lines index into the list.
  ASSERT_EQ(s.shop->selectedItems().size(), 2u);
  EXPECT_EQ(s.shop->selectedItems()[0].item.get(), s.Item("Cap"));
  EXPECT_EQ(s.shop->selectedItems()[1].item.get(), s.Item("Heels"));
}

TEST_F(Shop, ADefaultItemLeadsItsGridAndIsWornWhenItsTabOpens) {
  ShopScene s(world, {{"Beret", "Hats", 10}, {"Heels", "Shoes", 0, "Currency", true}, {"Boots", "Shoes", 5}});
  s.shop->Show();
  // The default shoe belongs to tab 1 and the shop opens on tab 0, so nothing is shown as owned
  // yet.
  EXPECT_FALSE(s.Shown("Owned"));
  s.shop->SelectTab(1);
  EXPECT_EQ(s.GridLabels(1).front(), "Heels");
  EXPECT_TRUE(s.Shown("Owned"));
  EXPECT_TRUE(s.Cell("Heels")->selected->activeSelf());
  // Boots are still locked and are not bought here: a click on them is enough to take the mark off
  // Heels.
  s.Click("Boots");  // another shoe: the default one is let go
  EXPECT_FALSE(s.Cell("Heels")->selected->activeSelf());
}

// ---------------------------------------------------------------- tabs

TEST_F(Shop, TheSelectedTabIsRememberedAndLosesItsMarkerForGood) {
  {
    // The inner block ends this scene before the store is reopened, so the second scene stands
    // alone and can only know what was saved.
    ShopScene s(world, kBasicItems);
    s.shop->Show();
    EXPECT_EQ(s.shop->selectedTab(), 0);
    const auto markerShown = [&](int i) { return s.shop->_shopExclamation[static_cast<size_t>(i)]->activeSelf(); };
    // Opening the shop already counts as visiting tab 0, which is why Hats_explored is set further
    // down without a call to SelectTab(0).
    EXPECT_FALSE(markerShown(0));  // tab 0 never shows one
    EXPECT_TRUE(markerShown(1));
    EXPECT_TRUE(markerShown(2));
    s.shop->SelectTab(1);
    EXPECT_FALSE(markerShown(1));
    EXPECT_EQ(Prefs::GetInt("Shoes_explored"), 1);
    EXPECT_EQ(Prefs::GetInt("Hats_explored"), 1);
    EXPECT_TRUE(s.shop->_shopScrollViews[1]->gameObject()->activeSelf());
    EXPECT_FALSE(s.shop->_shopScrollViews[0]->gameObject()->activeSelf());
    EXPECT_EQ(s.shop->_contentHolder->color(), s.shop->_categoryColors[1]);
    // The animators are read after a frame has passed and not right after the tab was selected.
    world.Frame();
    EXPECT_TRUE(s.shop->_shopTabs[1]->GetComponent<engine::Animator>()->GetBool("selected"));
    EXPECT_FALSE(s.shop->_shopTabs[0]->GetComponent<engine::Animator>()->GetBool("selected"));
    s.shop->Hide();
    // Within one scene the tab survives closing and opening.
    s.shop->Show();
    EXPECT_EQ(s.shop->selectedTab(), 1);
  }
  // After a restart the store still knows the explored tabs.
  world.ReopenStore();
  ShopScene again(world, kBasicItems);
  again.shop->Show();
  // The open tab lives in the view and is not stored, so a new scene starts at 0 again. The
  // explored flags are stored: Shoes was visited and has no marker, Bags was not and keeps its
  // own.
  EXPECT_EQ(again.shop->selectedTab(), 0);
  EXPECT_FALSE(again.shop->_shopExclamation[1]->activeSelf());
  EXPECT_TRUE(again.shop->_shopExclamation[2]->activeSelf());
}

TEST_F(Shop, EachTabKeepsItsScrollPositionAcrossTabsAndOpenings) {
  std::vector<ShopItemSpec> many;
  // 20 hats make 10 columns in the two-row grid, 2180 units against a view of 1000. Three-digit
  // numbers keep the labels in the same order as the prices.
  for (int i = 0; i < 20; ++i) many.push_back({"Hat" + std::to_string(100 + i), "Hats", 100 + i});
  many.push_back({"Heels", "Shoes", 10});
  ShopScene s(world, many);
  s.shop->Show();
  // Gives the layout time to size the grid; the width is needed by the assertion below.
  world.Frames(2);
  engine::ScrollRect* hats = s.shop->_shopScrollViews[0].get();
  ASSERT_GT(hats->content()->rect().width, hats->viewRect()->rect().width) << "the grid does not scroll";
  // Moves the bar as a player would, and the scroll view has to follow.
  hats->horizontalScrollbar()->SetValue(1);
  world.Frame();
  EXPECT_NEAR(hats->horizontalNormalizedPosition(), 1, 1e-3f);
  // Leaving the tab is what saves its position, so the value is read after the switch.
  s.shop->SelectTab(1);
  EXPECT_NEAR(s.shop->scrollValues()[0], 1, 1e-3f);
  s.shop->SelectTab(0);
  // The view is kept invisible while its old position is put back, so the grid is not seen jumping
  // from the start to the end.
  EXPECT_EQ(hats->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);  // hidden until the end of the frame
  world.Frame();
  EXPECT_EQ(hats->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_NEAR(hats->horizontalNormalizedPosition(), 1, 1e-3f);

  // A value between the ends: a reset to 0 or the 1 kept earlier could not pass for it.
  hats->horizontalScrollbar()->SetValue(0.25f);
  world.Frame();
  s.shop->Hide();  // the open tab's position is kept too
  s.shop->Show();
  // Two frames, so that both the layout and the restored position are in place before the bar is
  // read.
  world.Frames(2);
  EXPECT_NEAR(s.shop->scrollValues()[0], 0.25f, 1e-3f);
  EXPECT_NEAR(hats->horizontalScrollbar()->value(), 0.25f, 1e-3f);
}

// ---------------------------------------------------------------- the main menu

TEST_F(Shop, TheMenuOpensTheShopAndPlayIsIgnoredUntilItCloses) {
  ShopScene s(world, kBasicItems);
  // Gives the menu time to appear; its canvas group starts at alpha 0 in the scene text.
  world.Seconds(0.5f);
  EXPECT_TRUE(s.menu->IsDisplayed());
  int closed = 0;
  auto watch = ShopView::OnShopClosed.Subscribe([&] { ++closed; });
  s.menu->ShowShop();
  EXPECT_TRUE(s.shop->Opened());
  EXPECT_FALSE(s.menu->IsDisplayed());
  // A press on play while the shop is open has to leave the game state alone.
  s.menu->OnPlayLevel();
  EXPECT_EQ(s.states->CurrentGameState, GameState::MAIN_MENU);

  s.shop->GoHome();
  // Exactly one notice per closing.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(s.shop->Opened());
  // The menu comes back by itself after the shop closes, again with time to appear.
  world.Seconds(0.5f);
  EXPECT_TRUE(s.menu->IsDisplayed());
  // A second opening, needed to tell the event sent once from the one sent each time.
  s.menu->ShowShop();
  s.shop->GoHome();
  EXPECT_EQ(Prefs::GetInt("ShopFirstOpened"), 0);
  int first = 0, opened = 0;
  for (const std::string& line : Designs()) {
    // Adds 1 for a line that holds the path and 0 otherwise. The opening quote and the full path
    // keep the two counts apart.
    first += line.find(R"("path":"Shop:FirstOpened")") != std::string::npos;
    opened += line.find(R"("path":"Shop:Opened")") != std::string::npos;
  }
  // The shop was opened twice: the first opening sends both events and the second only
  // "Shop:Opened".
  EXPECT_EQ(first, 1);
  EXPECT_EQ(opened, 2);
  // The same call that was ignored above now starts the level, so the guard ends with the shop.
  s.menu->OnPlayLevel();
  EXPECT_EQ(s.states->CurrentGameState, GameState::GAME);
}

}  // namespace
}  // namespace atelier::test
