/*
 * Converts bytes to padded Base64 text and back. Encode turns each three bytes into four
 * characters through kAlphabet and pads a shorter last group with '='. Decode runs the other way
 * in stages: it checks the length, sets the padding aside, decodes the full groups, then the
 * padded one. Sextet supplies the values for its look-up table, and each rejection goes through
 * Fail, which builds the message and yields the false that Decode returns.
 */
#include "engine/data/Base64.h"

#include <array>
#include <utility>

namespace engine::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character → 6-bit value; -1 outside the alphabet ('=' included, handled apart).
constexpr int8_t Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<int8_t>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<int8_t>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<int8_t>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = "base64: " + std::move(message);
  return false;
}

std::string Describe(unsigned char c) {
  // Printable ASCII is quoted as it is; other bytes appear as two hex digits, so a newline reads
  // "byte 0x0a" and cannot break up the message.
  if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
  static const char hex[] = "0123456789abcdef";
  return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

}  // namespace

std::string Encode(const uint8_t* data, size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t n = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = size - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. The single byte 'M' (77) gives sextets 19 and 16, so
    // the text is "TQ==".
    uint32_t n = uint32_t(data[i]) << 16;
    if (rest == 2) n |= uint32_t(data[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }

bool Decode(const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  // Character → 6-bit value, -1 outside the alphabet: one table look-up per character.
  static const std::array<int8_t, 256> kSextets = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = Sextet(static_cast<unsigned char>(c));
    return t;
  }();
  const size_t size = text.size();
  if (size % 4 != 0) return Fail(error, "length " + std::to_string(size) + " is not a multiple of 4");
  // Padding: at most two '=' and only at the very end.
  size_t pad = 0;
  // A third '=' is not counted here; it stays in the data part, where its -1 in the table makes it
  // fail as bad padding.
  if (size >= 1 && text[size - 1] == '=') pad = (size >= 2 && text[size - 2] == '=') ? 2 : 1;
  const size_t data = size - pad;
  // Decoding fills this local buffer, so a failure leaves *out as it was. For "TWE=", data is 3
  // and pad is 1, which makes 0 + 2 bytes.
  std::vector<uint8_t> bytes(data / 4 * 3 + (pad == 2 ? 1 : pad == 1 ? 2 : 0));
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  auto bad = [&](size_t i) {
    const unsigned char c = in[i];
    if (c == '=') return Fail(error, "bad padding at " + std::to_string(i));
    return Fail(error, Describe(c) + " at " + std::to_string(i) + " is not in the alphabet");
  };
  size_t o = 0, i = 0;
  for (; i + 4 <= data; i += 4) {
    const int a = kSextets[in[i]], b = kSextets[in[i + 1]], c = kSextets[in[i + 2]], d = kSextets[in[i + 3]];
    // The OR is negative exactly when at least one of the four is -1, so one test covers the
    // group.
    if ((a | b | c | d) < 0) {
      // Needs no upper bound, because one of these four characters is known to be outside the
      // alphabet.
      for (size_t k = i;; ++k)
        if (kSextets[in[k]] < 0) return bad(k);
    }
    const uint32_t n = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    bytes[o++] = uint8_t(n >> 16);
    bytes[o++] = uint8_t(n >> 8);
    bytes[o++] = uint8_t(n);
  }
  // The last, padded group: two sextets (one byte) or three (two bytes).
  uint32_t acc = 0;
  for (; i < data; ++i) {
    const int v = kSextets[in[i]];
    if (v < 0) return bad(i);
    acc = (acc << 6) | uint32_t(v);
  }
  if (pad == 2) {
    // Two sextets make 12 bits: the upper 8 are the byte and the low 4 carry no data.
    bytes[o++] = uint8_t(acc >> 4);
  } else if (pad == 1) {
    // Three sextets make 18 bits: two bytes, then 2 low bits that carry no data.
    bytes[o++] = uint8_t(acc >> 10);
    bytes[o++] = uint8_t(acc >> 2);
  }
  *out = std::move(bytes);
  return true;
}

}  // namespace engine::Base64
