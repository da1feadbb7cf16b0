/*
 * Checks the Base64 encoder and decoder first against known pairs, then against malformed text,
 * then with random data. Decoding reports failure through its return value and an optional reason,
 * and leaves the output as it was. The random part covers both directions: bytes must survive a
 * round trip, and any text that decodes must have a consistent length and padding.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/data/Base64.h"

using namespace engine;

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00\x3e?", "//4APj8="},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    std::vector<uint8_t> bytes = Bytes(plain);
    // The literal holds a zero byte, where its conversion to std::string stops, so plain has just
    // two bytes. The full five are set here by hand.
    if (encoded == "//4APj8=") bytes = {0xff, 0xfe, 0x00, 0x3e, 0x3f};
    EXPECT_EQ(Base64::Encode(bytes), encoded);
    // Starts with stale content to show that a successful decode replaces it and does not append.
    std::vector<uint8_t> out = {9, 9};
    std::string error;
    ASSERT_TRUE(Base64::Decode(encoded, &out, &error)) << error;
    EXPECT_EQ(out, bytes);
  }
}

TEST(Base64, RejectsBadInputWithAReason) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // Texts in the alphabet and padding groups have a length divisible by four, so the length check
  // cannot reject them first. "Zg=" is padded short, yet counts as a length error.
  const Case cases[] = {
      {"Z", "length"},
      {"Zg=", "length"},
      {"Zm9vY", "length"},
      {"Zm9v!A==", "alphabet"},
      {"Zm9v\nA==", "alphabet"},
      {"Zm-_", "alphabet"},
      {std::string("Zm\0v", 4), "alphabet"},
      {"Zm\xc3\xa9", "alphabet"},
      {"Zg=a", "padding"},
      {"=Zg=", "padding"},
      {"Z===", "padding"},
      {"====", "padding"},
      {"Zg==Zg==", "padding"},
      {"Zm=v", "padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> out = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(Base64::Decode(c.text, &out, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));  // untouched
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(Base64::Decode("abc", &out));  // no error string wanted
}

TEST(Base64, RandomBytesRoundTripAndRandomTextNeverMisreads) {
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (int i = 0; i < 3000; ++i) {
    // Sizes from 0 to 69 include each remainder by three, and with it each amount of padding.
    std::vector<uint8_t> bytes(rng() % 70);
    for (uint8_t& b : bytes) b = uint8_t(rng());
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64::Decode(Base64::Encode(bytes), &back));
    ASSERT_EQ(back, bytes);
  }
  // Mostly-valid text with stray characters, padding and lengths of every kind.
  const std::string pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/====-_ \n\x80";
  for (int i = 0; i < 50000; ++i) {
    std::string text(rng() % 13, ' ');
    for (char& c : text) c = pool[rng() % pool.size()];
    std::vector<uint8_t> out;
    std::string error;
    if (Base64::Decode(text, &out, &error)) {
      ASSERT_EQ(text.size() % 4, 0u) << text;
      size_t pad = text.find('=') == std::string::npos ? 0 : text.size() - text.find('=');
      ASSERT_LE(pad, 2u) << text;
      // Four characters carry three bytes, less one for each padding sign: eight characters with
      // one sign give 5 bytes.
      ASSERT_EQ(out.size(), text.size() / 4 * 3 - pad) << text;
      // Leaves out the last character before the padding, because it can carry bits that belong to
      // no byte: the final letters of "Zg==" and "Zh==" differ only in such bits. For empty text
      // the length wraps to the largest size_t, and substr then takes the whole empty string.
      ASSERT_EQ(Base64::Encode(out).substr(0, text.size() - pad - 1), text.substr(0, text.size() - pad - 1));
    } else {
      ASSERT_FALSE(error.empty()) << text;
    }
  }
}
