// The panel's cells and swatches: their badges, a tap on the selected one, buying with coins, the
// video offered when the coins are short (one pending purchase, accessories and swatches taking
// turns), the rewards they take and those they ignore, and a cancelled video.
#include "game/screens/Accessory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/InventoryManager.h"
#include "game/screens/AccessoryColor.h"
#include "tests/game/screens/ItemPanelFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using Names = std::vector<std::string>;
using RV = CustomAds::RVType;

// A hat tab (a free straw hat first, then `hats` sold at their prices) and a top tab whose swatches
// are a free white and `colors` sold at their prices.
struct Shelf {
  struct Priced {
    const char* name;
    int price;
    const char* kind = "Currency";
  };
  Shelf(TestWorld& w, std::vector<Priced> hats, std::vector<Priced> colors, int coins) : p(w) {
    Names hatNames{"Straw"}, colorNames{"White"};
    p.WriteAccessory("Straw");
    for (const Priced& h : hats) {
      p.WriteItem(h.name, h.price, "Hats", h.kind);
      p.WriteAccessory(h.name, h.name);
      hatNames.push_back(h.name);
    }
    p.WriteGroup("Hats", "Hats", hatNames);
    p.WriteColor("White", {1, 1, 1, 1});
    float shade = 0.1f;
    for (const Priced& c : colors) {
      p.WriteItem(c.name, c.price, "Colors", c.kind);
      p.WriteColor(c.name, {shade, 0.5f, 0.5f, 1}, c.name);
      shade += 0.1f;
      colorNames.push_back(c.name);
    }
    p.WritePalette("Tops", colorNames);
    p.WriteAccessory("Plain");
    p.WriteGroup("Patterns", "Textures", {"Plain"});
    p.Load(coins);
    p.Open({p.AccessoryTab("Hat", "Hats"), p.PatternTab("Top", "Patterns", "Tops")});
    p.TakeDesignEvents();
  }
  bool Owned(const std::string& label) const { return InventoryManager::ItemIsUnlocked(p.Item(label)); }
  ItemPanelScene p;
};

// The badges a cell shows: "price <text>", "video" or "none".
std::string Badges(const ItemCell& cell) {
  const bool price = cell._buyButton->activeSelf(), video = cell._buyRVButton->activeSelf();
  if (price && video) return "both";
  if (video) return "video";
  if (!price) return "none";
  return "price " + cell._buyButton->GetComponentInChildren<engine::TextLabel>(true)->text();
}

// Lets a requested video play out under the policy.
void WatchVideo(TestWorld& w) { w.Seconds(8.0f); }

void LoadVideo(TestWorld& w) {
  for (int i = 0; i < 180 && !AdMediation::IsRewardedVideoAvailable(); ++i) w.Frame();
  ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
}

}  // namespace

TEST(AccessoryCell, BadgesShowThePriceOrTheVideoOfferAfterTheItemTheCoinsAndTheAds) {
  struct Case {
    const char* kind;
    int price;
    bool owned, adsActive, videoAvailable;
    const char* badges;
  };
  // 100 coins each time.
  const Case cases[] = {
      {"Currency", 50, false, true, true, "price 50"},      // affordable: its price
      {"Currency", 500, false, false, true, "price 500"},   // short, no ads: still its price
      {"Currency", 500, false, true, false, "price 500"},   // short, no video loaded: its price
      {"Currency", 500, false, true, true, "video"},        // short, a video can be shown: the offer
      {"Currency", 0, false, true, true, "none"},           // free coin item: owned as soon as shown
      {"Currency", 500, true, true, true, "none"},          // owned
      {"RV", 0, false, false, false, "video"},              // a video item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.price << (c.owned ? " owned" : "") << " ads " << c.adsActive
                                      << " video " << c.videoAvailable);
    TestWorld w;
    CustomAds::AreAdsActive = c.adsActive;
    ItemPanelScene p(w);
    CustomAds::AreAdsActive = c.adsActive;  // the fixture starts from fresh process flags
    p.WriteAccessory("Straw");
    p.WriteItem("Hat", c.price, "Hats", c.kind);
    p.WriteAccessory("Hat", "Hat");
    p.WriteGroup("Hats", "Hats", {"Straw", "Hat"});
    p.WriteItem("Swatch", c.price, "Colors", c.kind);
    p.WriteColor("White", {1, 1, 1, 1});
    p.WriteColor("Swatch", {0.2f, 0.4f, 0.6f, 1}, "Swatch");
    p.WriteColor("Glass", {0.2f, 0.4f, 0.6f, 0.5f}, "Swatch");  // not opaque: never any badge
    p.WritePalette("Tops", {"White", "Swatch", "Glass"});
    p.WriteAccessory("Plain");
    p.WriteGroup("Patterns", "Textures", {"Plain"});
    p.Load(100);
    if (c.owned) {
      InventoryManager::UnlockItem(p.Item("Hat"));
      InventoryManager::UnlockItem(p.Item("Swatch"));
    }
    p.Open({p.AccessoryTab("Hat", "Hats"), p.PatternTab("Top", "Patterns", "Tops")});
    CustomAds::AreRewardedVideoAvailable = c.videoAvailable;
    p.Cell("Hat")->UpdateCell();
    EXPECT_EQ(Badges(*p.Cell("Hat")), c.badges);
    p.TapTab(1);
    CustomAds::AreRewardedVideoAvailable = c.videoAvailable;
    AccessoryColor* swatch = p.Swatch("Swatch");
    swatch->UpdateCell(false);
    EXPECT_EQ(Badges(*swatch), c.badges) << "swatch";
    EXPECT_EQ(Badges(*p.Swatch("Glass")), "none");
    if (std::string(c.badges) != "none") {
      EXPECT_EQ(swatch->_lockIcons[0]->color(), swatch->mainColor()) << "locks in its colour";
    }
    swatch->UpdateCell(true);
    EXPECT_EQ(Badges(*swatch), "none") << "the garment's own colour";
  }
}

TEST(AccessoryCell, TappingTheSelectedCellDoesNothing) {
  TestWorld w;
  Shelf s(w, {{"Rose", 100}}, {{"Lemon", 50}}, 1000);
  int accessories = 0, colors = 0;  // picks by a tap, not by the panel's preselection
  engine::Subscription a = Accessory::OnAccessorySelected.Subscribe(
      [&](const AccessoryScriptable*, const std::string&, bool preselection) { accessories += !preselection; });
  engine::Subscription c = AccessoryColor::OnAccessoryColorSelected.Subscribe(
      [&](const PaletteColorScriptable*, bool preselection) { colors += !preselection; });
  s.p.TapCell("Straw");  // preselected
  EXPECT_EQ(accessories, 0);
  s.p.TapCell("Rose");
  EXPECT_EQ(accessories, 1);
  s.p.TakeDesignEvents();
  s.p.TapCell("Rose");
  EXPECT_EQ(accessories, 1);
  EXPECT_TRUE(s.p.TakeDesignEvents().empty());
  s.p.TapTab(1);
  s.p.TapSwatch("White");
  EXPECT_EQ(colors, 0);
  s.p.TapSwatch("Lemon");
  EXPECT_EQ(colors, 1);
  s.p.TapSwatch("Lemon");
  EXPECT_EQ(colors, 1);
  EXPECT_EQ(s.p.game->Currency(), 1000 - 100 - 50) << "each bought once";
}

TEST(AccessoryCell, CoinsBuyOnTheSpotAndTheOtherCellsFollowTheNewCoins) {
  TestWorld w;
  CustomAds::AreAdsActive = true;
  Shelf s(w, {{"Rose", 200}, {"Noir", 400}}, {{"Lemon", 50}}, 500);
  CustomAds::AreAdsActive = true;
  CustomAds::AreRewardedVideoAvailable = true;
  s.p.Cell("Noir")->UpdateCell();
  EXPECT_EQ(Badges(*s.p.Cell("Noir")), "price 400");
  s.p.TapCell("Rose");
  EXPECT_TRUE(s.Owned("Rose"));
  EXPECT_EQ(s.p.game->Currency(), 300);
  const std::vector<engine::AnalyticsEvent> spent = engine::Analytics::EventsNamed("resource");
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_NE(spent[0].line.find(R"("flow":"sink","currency":"Currency","amount":200,"itemType":"Kind","itemId":"Rose")"),
            std::string::npos)
      << spent[0].line;
  EXPECT_EQ(s.p.Selected(), Names{"Rose"});
  EXPECT_EQ(Badges(*s.p.Cell("Rose")), "none");
  EXPECT_EQ(Badges(*s.p.Cell("Noir")), "video") << "300 coins no longer pay for it";
  EXPECT_EQ(s.p.TakeDesignEvents(), (Names{"Accessory:Select:Kind_Rose", "Accessory:BuyingCurrency:Kind_Rose"}));
  EXPECT_EQ(s.p.panel->accessoryChoices().at("HatHats"), "Rose");
  s.p.TapTab(1);
  s.p.TapSwatch("Lemon");
  EXPECT_TRUE(s.Owned("Lemon"));
  EXPECT_EQ(s.p.game->Currency(), 250);
  EXPECT_EQ(s.p.TakeDesignEvents(), (Names{"Accessory:Select:Lemon", "Accessory:BuyingCurrency:Lemon"}));
}

// Swatches are reused from tab to tab: the one the panel once preselected in a colour does not
// give away the locked colour it shows later.
TEST(AccessoryCell, AReusedSwatchIsFreeOnlyForTheColourItWasPreselectedWith) {
  TestWorld w;
  ItemPanelScene p(w);
  p.WriteColor("White", {1, 1, 1, 1});
  p.WriteColor("Sand", {0.9f, 0.8f, 0.6f, 1});
  p.WriteItem("Sky", 50, "Colors");
  p.WriteItem("Denim", 80, "Colors");
  p.WriteColor("Sky", {0.5f, 0.7f, 1, 1}, "Sky");
  p.WriteColor("Denim", {0.2f, 0.3f, 0.6f, 1}, "Denim");
  p.WritePalette("Tops", {"White", "Sand"});
  p.WritePalette("Skirts", {"Sky", "Denim"});
  p.WriteAccessory("Plain");
  p.WriteGroup("Patterns", "Textures", {"Plain"});
  p.Load(1000, "Denim");
  p.Open({p.PatternTab("Top", "Patterns", "Tops"), p.PatternTab("Skirt", "Patterns", "Skirts")});
  AccessoryColor* first = p.Swatch("White");
  ASSERT_TRUE(first->preselected());
  p.TapTab(1);
  // Sky is locked and comes first; the garment's own denim then moves in front of it.
  EXPECT_EQ(p.SwatchNames(), (Names{"Denim", "Sky"}));
  ASSERT_EQ(p.Swatch("Sky"), first) << "the swatch preselected in white now shows sky";
  EXPECT_FALSE(first->preselected());
  p.TapSwatch("Sky");
  EXPECT_EQ(p.game->Currency(), 950) << "bought, not given";
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(p.Item("Sky")));
}

TEST(AccessoryCell, ShortCoinsAskForTheVideoWhoseRewardUnlocksAndSelectsTheItem) {
  TestWorld w;
  AdMediation::SetPolicy(engine::AdsPolicy::Complete);
  CustomAds::AreAdsActive = true;
  Shelf s(w, {{"Noir", 1500}}, {}, 100);
  LoadVideo(w);
  s.p.TapCell("Noir");
  EXPECT_EQ(Accessory::selectedAccessoryScriptable(), s.p.Record("Noir"));
  EXPECT_FALSE(s.Owned("Noir"));
  w.Frame();
  ASSERT_TRUE(AdMediation::Showing());
  EXPECT_EQ(AdMediation::Showing()->placement, "ingame_shop_free_accessory");
  WatchVideo(w);
  EXPECT_TRUE(s.Owned("Noir"));
  EXPECT_EQ(s.p.Selected(), Names{"Noir"});
  EXPECT_EQ(s.p.game->Currency(), 100) << "a video costs nothing";
  const Names events = s.p.TakeDesignEvents();
  EXPECT_EQ(events.back(), "Accessory:BuyingRV:Kind_Noir");
  AdMediation::SetPolicy(std::nullopt);
}

// An item sold for videos only (a cell with its video badge) asks for the video at a tap, whatever
// the coins, and its reward unlocks and selects it; a cancelled one leaves it locked.
TEST(AccessoryCell, AVideoItemIsTakenForItsVideoNotForCoins) {
  for (const engine::AdsPolicy policy : {engine::AdsPolicy::Complete, engine::AdsPolicy::Skip}) {
    const bool watched = policy == engine::AdsPolicy::Complete;
    SCOPED_TRACE(watched ? "watched" : "skipped");
    TestWorld w;
    AdMediation::SetPolicy(policy);
    CustomAds::AreAdsActive = true;
    Shelf s(w, {{"Sun", 0, "RV"}}, {{"Sage", 0, "RV"}}, 1000);
    LoadVideo(w);
    s.p.TapCell("Sun");
    EXPECT_EQ(Accessory::selectedAccessoryScriptable(), s.p.Record("Sun"));
    WatchVideo(w);
    EXPECT_EQ(s.Owned("Sun"), watched);
    EXPECT_EQ(s.p.Selected(), Names{watched ? "Sun" : "Straw"});
    s.p.TapTab(1);
    LoadVideo(w);
    s.p.TapSwatch("Sage");
    WatchVideo(w);
    EXPECT_EQ(s.Owned("Sage"), watched);
    EXPECT_EQ(s.p.Selected(), (Names{"Plain", watched ? "Sage" : "White"}));
    EXPECT_EQ(s.p.game->Currency(), 1000) << "no coins for a video item";
    AdMediation::SetPolicy(std::nullopt);
  }
}

TEST(AccessoryCell, ACancelledVideoLeavesThePanelUsableAndTheItemLocked) {
  TestWorld w;
  AdMediation::SetPolicy(engine::AdsPolicy::Skip);
  CustomAds::AreAdsActive = true;
  Shelf s(w, {{"Rose", 50}, {"Noir", 1500}}, {}, 100);
  int cancelled = 0;
  engine::Subscription c = CustomAds::OnRewardCanceled.Subscribe([&](RV) { ++cancelled; });
  LoadVideo(w);
  s.p.TapCell("Noir");
  WatchVideo(w);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(s.Owned("Noir"));
  EXPECT_EQ(s.p.Selected(), Names{"Straw"});
  // Still usable: coins buy, and the locked item can be asked for again.
  s.p.TapCell("Rose");
  EXPECT_EQ(s.p.Selected(), Names{"Rose"});
  EXPECT_EQ(s.p.game->Currency(), 50);
  LoadVideo(w);
  s.p.TapCell("Noir");
  w.Frame();
  ASSERT_TRUE(AdMediation::Showing()) << "a second video is shown";
  AdMediation::SetPolicy(std::nullopt);
}

TEST(AccessoryCell, OneVideoPurchaseIsPendingAtATimeAndOnlyItsOwnRewardCounts) {
  TestWorld w;
  Shelf s(w, {{"Noir", 1500}, {"Rose", 20}}, {{"Ink", 900}}, 100);
  // An accessory's request clears a pending swatch, and the other way round.
  s.p.TapCell("Noir");
  EXPECT_EQ(Accessory::selectedAccessoryScriptable(), s.p.Record("Noir"));
  s.p.TapTab(1);
  s.p.TapSwatch("Ink");
  EXPECT_EQ(AccessoryColor::selectedColorAccessoryScriptable(), s.p.Swatch("Ink")->color());
  EXPECT_EQ(Accessory::selectedAccessoryScriptable(), nullptr);
  s.p.TapTab(0);
  s.p.TapCell("Noir");
  EXPECT_EQ(AccessoryColor::selectedColorAccessoryScriptable(), nullptr);
  // Buying with coins clears nothing.
  s.p.TapCell("Rose");
  EXPECT_EQ(Accessory::selectedAccessoryScriptable(), s.p.Record("Noir"));

  // Rewards of other kinds change nothing; the in-game accessory reward unlocks the pending item.
  for (RV other : {RV::SHOP_FREE_ACCESSORY, RV::INGAME_SHOP_EXTRA_MONEY, RV::SUCCESS, RV::INGAME_FREE_POSE})
    CustomAds::OnRewardValidated.Invoke(other);
  EXPECT_FALSE(s.Owned("Noir"));
  EXPECT_EQ(s.p.Selected(), Names{"Rose"});
  s.p.TakeDesignEvents();
  CustomAds::OnRewardValidated.Invoke(RV::INGAME_SHOP_FREE_ACCESSORY);
  EXPECT_TRUE(s.Owned("Noir"));
  EXPECT_EQ(s.p.Selected(), Names{"Noir"});
  EXPECT_FALSE(s.Owned("Ink")) << "the swatch was no longer pending";
  EXPECT_EQ(s.p.TakeDesignEvents(), (Names{"Accessory:Select:Kind_Noir", "Accessory:BuyingRV:Kind_Noir"}));

  // A reward arriving after the item was unlocked some other way does nothing.
  s.p.TapTab(1);
  s.p.TapSwatch("Ink");
  InventoryManager::UnlockItem(s.p.Item("Ink"));
  s.p.TakeDesignEvents();
  CustomAds::OnRewardValidated.Invoke(RV::INGAME_SHOP_FREE_ACCESSORY);
  EXPECT_EQ(s.p.Selected(), (Names{"Plain", "White"}));
  EXPECT_TRUE(s.p.TakeDesignEvents().empty());
}

}  // namespace atelier::test
