// A framework currency's counter and its fly-to-counter icons, in a scene file as a designer lays
// them out: the shares the icons carry, the label that starts at the old amount and ends at the
// new one, the counter's other notifications, and the subscriptions given back on destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/CurrencyFeedback.h"
#include "game/economy/CurrencyWidget.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Quillon::Currency::CurrencyData;
using Quillon::Currency::CurrencyFeedback;
using Quillon::Currency::CurrencyWidget;

// The widget and the feedback refer to each other and name the same currency asset, so one change
// of the currency reaches both. The template is an ordinary child of the Flights object, used as
// the prefab of the flying icons. The tween's initial scale of 1.3 is what makes a pulse visible
// in the tests.
constexpr const char* kCounterScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Counter", "transform": {"type": "RectTransform", "anchoredPosition": [300, 800], "sizeDelta": [300, 100]},
     "components": [{"type": "ScaleTween", "id": "pulse", "initialScale": [1.3, 1.3, 1.3]},
                    {"type": "CurrencyWidget", "id": "widget", "currencyData": {"asset": "data/currencies/Bricks.asset.json"},
                     "currencyFeedback": {"ref": "feedback"}, "currencyIcon": {"ref": "icon"}, "tween": {"ref": "pulse"},
                     "currencyAmount": {"ref": "amount"}, "isMetaCurrency": false}],
     "children": [
       {"name": "Icon", "id": "icon", "transform": {"type": "RectTransform", "sizeDelta": [80, 80]}, "components": [{"type": "Image"}]},
       {"name": "Amount", "id": "amount", "transform": {"type": "RectTransform", "sizeDelta": [200, 80]}, "components": [{"type": "Text"}]}]},
    {"name": "Flights", "transform": {"type": "RectTransform"},
     "components": [{"type": "CurrencyFeedback", "id": "feedback", "currencyData": {"asset": "data/currencies/Bricks.asset.json"},
                     "widget": {"ref": "widget"}, "currencyIconPrefab": {"ref": "template"}, "fromTarget": {"ref": "from"},
                     "isMetaCurrency": false}],
     "children": [
       {"name": "From", "id": "from", "transform": {"type": "RectTransform", "anchoredPosition": [0, -400]}},
       {"name": "Template", "id": "template", "transform": {"type": "RectTransform", "sizeDelta": [60, 60]}, "components": [{"type": "Image"}]}]}
  ]}]})";

// Records what the feedback reports while the icons land, so that a test can check the whole
// flight after it has ended.
class CurrencyCounter : public ::testing::Test {
 protected:
  // The asset file has to exist before it is loaded and before the scene that names it. Loading
  // the same path as the scene gives the tests the currency that the counter listens to. With no
  // stored record it starts at its initial 300.
  CurrencyCounter() {
    content.Write("data/currencies/Bricks.asset.json",
                  R"({"type": "CurrencyData", "Id": "bricks", "initialCurrencyData": 300})");
    data = engine::AssetDatabase::Load<CurrencyData>("data/currencies/Bricks.asset.json");
    EXPECT_NE(engine::SceneManager::LoadSceneFromJson(kCounterScene), nullptr) << world.log().Dump();
    widget = engine::FindObjectOfType<CurrencyWidget>();
    feedback = engine::FindObjectOfType<CurrencyFeedback>();
    // The label is read inside the notification, when the counter has already taken in the share:
    // the first entry after earning 200 is 320 and not 300.
    feedback->OnCurrencyProgressEvent.Add(this, [this](int32_t share) {
      shares.push_back(share);
      labels.push_back(Label());
    });
    feedback->OnMovementFinishedEvent.Add(this, [this] { ++finished; });
  }
  std::string Label() const { return widget->currencyAmount->text(); }
  // The icons stay in the list between flights and are switched on and off, so the active ones are
  // those in the air.
  int Flying() const {
    int n = 0;
    for (const auto& icon : feedback->currencyIconObjects) n += icon->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  TestWorld world;
  scenetest::ContentFolder content{world};
  CurrencyData* data = nullptr;
  CurrencyWidget* widget = nullptr;
  CurrencyFeedback* feedback = nullptr;
  std::vector<int32_t> shares;
  std::vector<std::string> labels;  // the counter as each icon landed
  int finished = 0;
};

// The shares must add up to the total or the counter would end on a wrong amount: 10 over 3 icons
// is 3 each with 1 left, hence 4, 3, 3. No icons gives an empty list, without a division by zero.
TEST(CurrencyFeedbackShares, IconZeroCarriesTheRemainder) {
  struct Case {
    int icons;
    int32_t total;
    std::vector<int32_t> shares;
  };
  // 200 / 16 = 12 rest 8: 12 + 8 first. 5 over 5 icons (the quantity is capped by the amount).
  const Case cases[] = {{16, 200, {20, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
                        {5, 5, {1, 1, 1, 1, 1}},
                        {3, 10, {4, 3, 3}},
                        {0, 0, {}}};
  for (const Case& c : cases) EXPECT_EQ(CurrencyFeedback::Shares(c.icons, c.total), c.shares) << c.total << " over " << c.icons;
}

TEST_F(CurrencyCounter, EarningFliesSixteenSharesAndTheLabelCountsUpToTheAmount) {
  // All sixteen icons exist before anything is earned, and they are inactive.
  ASSERT_EQ(feedback->currencyIconObjects.size(), 16u);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Label(), "300");
  EXPECT_TRUE(world.log().Has("Setup => bricks"));
  data->Earn(200);
  // The currency itself already holds 500 here; the label lags behind it on purpose until the
  // shares arrive.
  EXPECT_EQ(Label(), "300");  // the old amount while the icons leave
  world.Frames(3);
  EXPECT_GT(Flying(), 0);
  world.Seconds(3);
  EXPECT_EQ(shares, (std::vector<int32_t>{20, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}));
  // Fatal on purpose, because front() and back() below are undefined on an empty vector.
  ASSERT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels.front(), "320");
  // 300 + 20 + 15 × 12 = 500, so the last icon brings the label exactly to the amount.
  EXPECT_EQ(labels.back(), "500");
  // The end is reported once for the whole flight, not once per icon.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Label(), "500");
  EXPECT_EQ(Flying(), 0);
}

TEST_F(CurrencyCounter, AFewCoinsFlyOneEachAndNothingFliesForZero) {
  data->Earn(5);
  world.Seconds(2);
  // Five coins cannot fill sixteen icons, so five icons fly with 1 each and no icon carries a
  // share of 0.
  EXPECT_EQ(shares, (std::vector<int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Label(), "305");

  shares.clear();
  data->Earn(0);
  world.Frame();
  EXPECT_TRUE(shares.empty());
  EXPECT_EQ(Flying(), 0);
  // Earning nothing still reports an end, within a frame, so whoever waits for it is not left
  // waiting.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(Label(), "305");
}

TEST_F(CurrencyCounter, SpendingAndForcedChangesRewriteTheLabelWithAPulse) {
  world.Seconds(1);  // any earlier pulse is over
  EXPECT_FLOAT_EQ(widget->transform()->localScale().x, 1.0f);
  data->Buy(120, true);
  // The label is right as soon as the call returns: 300 - 120 = 180, with no icons and no
  // counting.
  EXPECT_EQ(Label(), "180");
  data->ForceSet(42);
  EXPECT_EQ(Label(), "42");
  // The tween needs a frame before the scale can be read above 1, and it is over again within the
  // second that follows.
  world.Frame();
  EXPECT_GT(widget->transform()->localScale().x, 1.0f);  // pulsing from 1.3 back to 1
  world.Seconds(1);
  EXPECT_FLOAT_EQ(widget->transform()->localScale().x, 1.0f);
}

TEST_F(CurrencyCounter, DestroyedCountersAndFeedbacksLetGoOfTheCurrency) {
  // Compared with a count taken beforehand: the counter and the feedback each hold one earn
  // listener, hence two fewer afterwards.
  const size_t earnListeners = data->EarnEvent.count();
  // The counter goes first, so the feedback is torn down when the widget it refers to is already
  // gone. DestroyImmediate lets the counts be checked without a frame in between.
  engine::Object::DestroyImmediate(widget->gameObject());
  engine::Object::DestroyImmediate(feedback->gameObject());
  EXPECT_EQ(data->EarnEvent.count(), earnListeners - 2);
  EXPECT_TRUE(data->SpendEvent.empty());
  EXPECT_TRUE(data->UpdateUiEvent.empty());
  // The currency outlives its listeners; a subscription left behind would now call into a
  // destroyed object.
  data->Earn(10);
  data->ForceSet(3);
  world.Seconds(1);
  EXPECT_EQ(data->Amount(), 3);
}

}  // namespace
}  // namespace atelier::test
