// Framework currencies: the stored record under "Currency-" + id in its exact JSON form, the lazy
// read that writes nothing, earning, spending and forced changes with their notifications, and a
// stored record that does not parse.
#include "game/economy/CurrencyData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Quillon::Currency::CurrencyAmount;
using Quillon::Currency::CurrencyData;
namespace Prefs = engine::PlayerPrefs;

class FrameworkCurrency : public ::testing::Test {
 protected:
  FrameworkCurrency() {
    bricks.Id = "bricks";
    bricks.EarnEvent.Add(this, [this](int32_t v) { events.push_back("earn " + std::to_string(v) + " at " + std::to_string(bricks.Amount())); });
    bricks.SpendEvent.Add(this, [this](int32_t v) { events.push_back("spend " + std::to_string(v)); });
    bricks.UpdateUiEvent.Add(this, [this](int32_t v) { events.push_back("update " + std::to_string(v)); });
    bricks.OnInit.Add(this, [this] { events.push_back("init"); });
  }
  std::string Stored() const { return Prefs::GetString("Currency-bricks", "<none>"); }

  TestWorld world;
  CurrencyData bricks;
  std::vector<std::string> events;
};

TEST(CurrencyAmountRecord, IsWrittenCompactWithAmountThenId) {
  EXPECT_EQ(engine::JsonUtility::ToJson(CurrencyAmount("bricks", 250)), R"({"Amount":250,"Id":"bricks"})");
  CurrencyAmount read;
  ASSERT_TRUE(engine::JsonUtility::FromJson(R"({"Amount":-3,"Id":"coins"})", read));
  EXPECT_EQ(read.Amount, -3);
  EXPECT_EQ(read.Id, "coins");
  CurrencyAmount copy(read);
  EXPECT_EQ(copy.Amount, -3);
  EXPECT_EQ(copy.Id, "coins");
}

TEST_F(FrameworkCurrency, ANewPlayerHasTheInitialAmountAndNothingIsWritten) {
  EXPECT_EQ(bricks.CurrencyPath(), "Currency-bricks");
  EXPECT_EQ(bricks.Amount(), 100);
  EXPECT_TRUE(bricks.initialized());
  EXPECT_EQ(events, (std::vector<std::string>{"init"}));
  EXPECT_EQ(Stored(), "<none>");
  EXPECT_EQ(bricks.currencyAmount().Id, "bricks");
  bricks.Amount();  // read once
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(FrameworkCurrency, EarnNotifiesBeforeTheAmountChangesThenSaves) {
  bricks.Earn(40);
  EXPECT_EQ(events, (std::vector<std::string>{"init", "earn 40 at 100"}));
  EXPECT_EQ(bricks.Amount(), 140);
  EXPECT_EQ(Stored(), R"({"Amount":140,"Id":"bricks"})");
  bricks.Earn(0);
  EXPECT_EQ(events.back(), "earn 0 at 140");
}

TEST_F(FrameworkCurrency, BuyingTooMuchDoesNothingAndBuyingWithoutSaveKeepsItInMemory) {
  Prefs::SetString("Currency-bricks", R"({"Amount":60,"Id":"bricks"})");
  EXPECT_FALSE(bricks.CanBuy(61));
  bricks.Buy(61, true);
  EXPECT_EQ(bricks.Amount(), 60);
  EXPECT_EQ(events, (std::vector<std::string>{"init"}));
  bricks.Buy(25, false);
  EXPECT_EQ(bricks.Amount(), 35);
  EXPECT_EQ(events.back(), "spend 25");
  EXPECT_EQ(Stored(), R"({"Amount":60,"Id":"bricks"})");  // not yet
  bricks.Earn(5);  // the next save writes it
  EXPECT_EQ(Stored(), R"({"Amount":40,"Id":"bricks"})");
  bricks.Buy(40, true);
  EXPECT_EQ(Stored(), R"({"Amount":0,"Id":"bricks"})");
}

TEST_F(FrameworkCurrency, ForceSetSavesThenNotifies) {
  bricks.ForceSet(777);
  EXPECT_EQ(events, (std::vector<std::string>{"init", "update 777"}));
  EXPECT_EQ(Stored(), R"({"Amount":777,"Id":"bricks"})");
}

TEST_F(FrameworkCurrency, TheStoredValueIsReadOnceUntilTheInitIsCleared) {
  Prefs::SetString("Currency-bricks", R"({"Amount":12,"Id":"bricks"})");
  EXPECT_EQ(bricks.Amount(), 12);
  Prefs::SetString("Currency-bricks", R"({"Amount":90,"Id":"bricks"})");  // another writer
  EXPECT_EQ(bricks.Amount(), 12);
  bricks.ClearInit();
  EXPECT_EQ(bricks.Amount(), 90);
}

// A damaged record: logged with its key, the initial amount, the other currency and keys untouched,
// the damaged text kept until the next save.
TEST_F(FrameworkCurrency, ARecordThatDoesNotParseGivesTheInitialAmountAndLosesNothingElse) {
  CurrencyData passive;
  passive.Id = "passive";
  passive.initialCurrencyData = 0;
  Prefs::SetString("Currency-passive", R"({"Amount":35,"Id":"passive"})");
  Prefs::SetInt("Currency", 480);
  for (const char* damaged : {R"({"Amount":"lots","Id":"bricks"})", "{\"Amount\":12", "not json"}) {
    SCOPED_TRACE(damaged);
    Prefs::SetString("Currency-bricks", damaged);
    bricks.ClearInit();
    const int errors = world.log().Count(engine::LogLevel::Error, "\"Currency-bricks\"");
    EXPECT_EQ(bricks.Amount(), 100);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "\"Currency-bricks\""), errors + 1) << world.log().Dump();
    EXPECT_EQ(Stored(), damaged);
    passive.ClearInit();
    EXPECT_EQ(passive.Amount(), 35);
    EXPECT_EQ(Prefs::GetInt("Currency"), 480);
  }
  bricks.Earn(1);
  EXPECT_EQ(Stored(), R"({"Amount":101,"Id":"bricks"})");
}

// An amount at the ends of the 32-bit range (a record edited by hand) stays there: earning more
// keeps the maximum, spending from the minimum keeps the minimum, nothing wraps round.
TEST_F(FrameworkCurrency, AmountsAtTheLimitStayThereInsteadOfWrapping) {
  Prefs::SetString("Currency-bricks", R"({"Amount":2147483000,"Id":"bricks"})");
  bricks.Earn(1000);
  EXPECT_EQ(bricks.Amount(), INT32_MAX);
  bricks.Earn(1);
  EXPECT_EQ(Stored(), R"({"Amount":2147483647,"Id":"bricks"})");
  bricks.Buy(-5, true);  // a negative price pays out, up to the limit
  EXPECT_EQ(bricks.Amount(), INT32_MAX);
  bricks.ForceSet(INT32_MIN);
  bricks.Earn(-1);
  EXPECT_EQ(bricks.Amount(), INT32_MIN);
}

}  // namespace
}  // namespace atelier::test
