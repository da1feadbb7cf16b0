/*
 * Registers a few small records and an enum with the reflection system and sends them through the
 * JSON writer and reader. Expected texts are compared in full, so member order and number format
 * are fixed by these tests. Reading merges into an existing record: absent members keep their
 * values, and an error names the path and leaves the record as it was. Random floats and numbers
 * at the edge of their types test that values survive being written and read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeMacros.h"
#include "engine/data/Json.h"

using namespace engine;

namespace {

// The gap before 5 separates an enumerator's value from its position: Exact is written as 5, not
// as 2.
enum class Fit { Loose = 0, Tight = 1, Exact = 5 };
ATELIER_ENUM(Fit)
ATELIER_REFLECT_ENUM(Fit) { e.Value("Loose", Fit::Loose).Value("Tight", Fit::Tight).Value("Exact", Fit::Exact); }

// SampleLook fills this by position in braces, so a change to the member order must be carried
// over there.
struct Item {
  ATELIER_RECORD(Item)
  std::string name;
  float price = 0;
  Fit fit = Fit::Loose;
  bool owned = false;
};
ATELIER_REFLECT_RECORD(Item) {
  b.Field("name", &Item::name).Field("price", &Item::price).Field("fit", &Item::fit).Field("owned", &Item::owned);
}

// Has a field of each kind the tests need: plain numbers, vectors, a rotation, a colour, lists, a
// nested record and an object reference.
struct Look {
  ATELIER_RECORD(Look)
  int level = 0;
  double weight = 0;
  Vector2 uv;
  Vector3 offset;
  Vector4 extra;
  Quaternion rotation;
  Color tint;
  std::vector<Item> items;
  std::vector<int> tags;
  Item featured;
  Ref<GameObject> target;
};
// The order of these calls is the order of members in the written text, which the first test
// compares as a whole.
ATELIER_REFLECT_RECORD(Look) {
  b.Field("level", &Look::level)
      .Field("weight", &Look::weight)
      .Field("uv", &Look::uv)
      .Field("offset", &Look::offset)
      .Field("extra", &Look::extra)
      .Field("rotation", &Look::rotation)
      .Field("tint", &Look::tint)
      .Field("items", &Look::items)
      .Field("tags", &Look::tags)
      .Field("featured", &Look::featured)
      .Field("target", &Look::target);
}

// Wraps one float, so that the written text contains nothing but that number and its key.
struct Single {
  ATELIER_RECORD(Single)
  float value = 0;
};
ATELIER_REFLECT_RECORD(Single) { b.Field("value", &Single::value); }

// Leaves target unset, which is why the expected text ends with null.
Look SampleLook() {
  Look look;
  look.level = 12;
  look.weight = 0.1;
  look.uv = {0.5f, 0.25f};
  look.offset = {1, -2, 0.1f};
  look.extra = {1, 2, 3, 4};
  look.rotation = {0, 0.70710677f, 0, 0.70710677f};
  look.tint = {1, 0.5f, 0, 1};
  look.items = {{"Hat", 0.1f, Fit::Tight, true}, {"Bag", 19.99f, Fit::Exact, false}};
  look.tags = {3, 1, 2};
  look.featured = {"Shoes", 2.5f, Fit::Loose, true};
  return look;
}

}  // namespace

TEST(JsonUtility, WritesCompactMembersInDeclarationOrder) {
  // Floats keep a decimal part even when whole, as in 1.0, while ints have none. The float 0.1 is
  // written as "0.1" and not with the digits it would show when widened to a double.
  EXPECT_EQ(JsonUtility::ToJson(SampleLook()),
            "{\"level\":12,\"weight\":0.1,\"uv\":{\"x\":0.5,\"y\":0.25},\"offset\":{\"x\":1.0,\"y\":-2.0,\"z\":0.1},"
            "\"extra\":{\"x\":1.0,\"y\":2.0,\"z\":3.0,\"w\":4.0},"
            "\"rotation\":{\"x\":0.0,\"y\":0.70710677,\"z\":0.0,\"w\":0.70710677},"
            "\"tint\":{\"r\":1.0,\"g\":0.5,\"b\":0.0,\"a\":1.0},"
            "\"items\":[{\"name\":\"Hat\",\"price\":0.1,\"fit\":1,\"owned\":true},"
            "{\"name\":\"Bag\",\"price\":19.99,\"fit\":5,\"owned\":false}],"
            "\"tags\":[3,1,2],\"featured\":{\"name\":\"Shoes\",\"price\":2.5,\"fit\":0,\"owned\":true},"
            "\"target\":null}");
}

TEST(JsonUtility, RoundTripsARecord) {
  Look in = SampleLook();
  Look out;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(in), out, &error)) << error;
  // Comparing the two texts covers all the registered fields at once. The checks below then look
  // at single values that could lose precision.
  EXPECT_EQ(JsonUtility::ToJson(out), JsonUtility::ToJson(in));
  ASSERT_EQ(out.items.size(), 2u);
  EXPECT_EQ(out.items[1].price, 19.99f);
  EXPECT_EQ(out.items[1].fit, Fit::Exact);
  EXPECT_EQ(out.rotation.y, 0.70710677f);
  EXPECT_EQ(out.weight, 0.1);
}

TEST(JsonUtility, FloatsUseTheirShortestRoundTripText) {
  struct Case {
    float value;
    const char* text;
  };
  // Each text has just enough digits to identify one float: a third needs eight, "0.33333334",
  // while the smallest denormal needs only "1e-45".
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {-2.5f, "-2.5"},
      {100.0f, "100.0"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {1e-7f, "1e-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Single s{c.value};
    EXPECT_EQ(JsonUtility::ToJson(s), std::string("{\"value\":") + c.text + "}");
  }
  // Any finite float reads back bit for bit.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns reach the whole exponent range, including denormals, which random
    // decimal values would hardly do. Infinities and NaN are skipped because JSON has no number
    // for them.
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    Single in{f}, out;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(in), out));
    // Compares bits and not values, since 0.0 == -0.0 would hide a lost sign.
    uint32_t back;
    std::memcpy(&back, &out.value, sizeof back);
    ASSERT_EQ(back, bits) << JsonUtility::ToJson(in);
  }
}

TEST(JsonUtility, MissingMembersKeepTheirValueAndUnknownOnesAreIgnored) {
  // Starts from a filled record, so a member that was wrongly reset would show up as a changed
  // value.
  Look look = SampleLook();
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(
      "{\"level\":3,\"unknown\":{\"deep\":[1,2]},\"offset\":{\"y\":7},\"featured\":{\"fit\":\"Exact\"},"
      "\"tint\":{\"a\":0.5,\"q\":\"ignored\"}}",
      look, &error))
      << error;
  EXPECT_EQ(look.level, 3);
  EXPECT_EQ(look.offset.x, 1.0f);
  // Only y is given for this vector, so x and z keep 1 and 0.1: merging works inside nested values
  // too.
  EXPECT_EQ(look.offset.y, 7.0f);
  EXPECT_EQ(look.offset.z, 0.1f);
  EXPECT_EQ(look.featured.fit, Fit::Exact);  // enumerator name accepted
  EXPECT_EQ(look.featured.name, "Shoes");
  EXPECT_EQ(look.tint.a, 0.5f);
  EXPECT_EQ(look.tint.r, 1.0f);
  EXPECT_EQ(look.items.size(), 2u);
  // A present list replaces the old one.
  ASSERT_TRUE(JsonUtility::FromJson("{\"tags\":[],\"items\":[{\"name\":\"Cap\"}]}", look));
  EXPECT_TRUE(look.tags.empty());
  ASSERT_EQ(look.items.size(), 1u);
  EXPECT_EQ(look.items[0].name, "Cap");
  EXPECT_EQ(look.items[0].price, 0.1f);  // the surviving element keeps what it had
}

TEST(JsonUtility, WrongKindsNameTheirPathAndChangeNothing) {
  struct Case {
    const char* json;
    const char* path;
  };
  // The path must lead to the exact element, as in $.items[2].price. Kinds are strict: 1 is not a
  // bool, 2.5 is not an int, and 3000000000 does not fit one. Text that cannot be parsed has no
  // path and says so instead.
  const Case cases[] = {
      {"{\"items\":[{},{},{\"price\":\"cheap\"}]}", "$.items[2].price:"},
      {"{\"level\":\"12\"}", "$.level:"},
      {"{\"level\":2.5}", "$.level:"},
      {"{\"level\":3000000000}", "$.level:"},
      {"{\"weight\":true}", "$.weight:"},
      {"{\"items\":{}}", "$.items:"},
      {"{\"items\":[{\"owned\":1}]}", "$.items[0].owned:"},
      {"{\"featured\":{\"fit\":\"Baggy\"}}", "$.featured.fit:"},
      {"{\"featured\":{\"fit\":1.5}}", "$.featured.fit:"},
      {"{\"featured\":[]}", "$.featured:"},
      {"{\"offset\":{\"x\":1,\"y\":\"up\"}}", "$.offset.y:"},
      // Beyond a float: it would be written back as null, and the record could not be read again.
      {"{\"items\":[{\"price\":1e39}]}", "$.items[0].price: number 1e+39 is out of the range of a float"},
      {"{\"offset\":{\"y\":-4e38}}", "$.offset.y: number -4e+38 is out of the range of a float"},
      {"{\"uv\":[0,1]}", "$.uv:"},
      {"{\"tags\":[1,\"two\"]}", "$.tags[1]:"},
      {"{\"target\":5}", "$.target:"},
      {"[1,2]", "$:"},
      {"{\"level\":", "invalid JSON"},
      {"", "invalid JSON"},
      // Numbers beyond a double: reported, never thrown at the caller.
      {"{\"weight\":1e999}", "invalid JSON"},
      {"{\"weight\":-0.1e3081}", "invalid JSON"},
      {"{\"items\":[{\"price\":1e400}]}", "invalid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh sample for each case, so that partial changes can be detected. With
    // "tags":[1,"two"], the valid 1 comes before the error, yet the old list 3, 1, 2 must remain.
    Look look = SampleLook();
    const std::string before = JsonUtility::ToJson(look);
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJson(c.json, look, &error));
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the path.
    EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
    EXPECT_EQ(JsonUtility::ToJson(look), before);
  }
}

TEST(JsonUtility, AcceptsIntegralNumbersAndEnumValues) {
  Look look;
  // 4.0 is accepted for an int because it has no fraction, unlike the 2.5 rejected above. The enum
  // is given here by its number, and null is valid for an unset reference.
  ASSERT_TRUE(JsonUtility::FromJson("{\"level\":4.0,\"featured\":{\"fit\":5,\"price\":3},\"target\":null}", look));
  EXPECT_EQ(look.level, 4);
  EXPECT_EQ(look.featured.fit, Fit::Exact);
  EXPECT_EQ(look.featured.price, 3.0f);
}

TEST(JsonUtility, DumpIsCompactAndSurvivesBadText) {
  // Keeps members in the order they were added, so "b" stays ahead of "a" in the output.
  OrderedJson j = OrderedJson::object();
  j["b"] = 1;
  j["a"] = OrderedJson::array({true, nullptr, "x y"});
  EXPECT_EQ(JsonUtility::Dump(j), "{\"b\":1,\"a\":[true,null,\"x y\"]}");
  // The byte 0xFF cannot occur in UTF-8. It is written as the replacement character U+FFFD, the
  // three bytes EF BF BD, and the text around it is kept.
  Item item{std::string("bad \xff byte"), 1, Fit::Loose, false};
  EXPECT_NE(JsonUtility::ToJson(item).find("bad \xEF\xBF\xBD byte"), std::string::npos);
}
