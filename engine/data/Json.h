#pragma once
// JSON utility: reflected plain records to compact JSON (members in declaration order, no white
// space, floats in their shortest round-trip form) and back, on nlohmann's ordered JSON.
//
// Kinds: bool, int, float, double, string as themselves; Vector2/3/4 and Quaternion as
// {"x":..,"y":..[,"z"][,"w"]}; Color as {"r","g","b","a"}; enums as their int value (reading also
// takes the enumerator name); records as objects; lists as arrays; references as null.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

namespace JsonUtility {
// Value of a reflected type to JSON. Engine references are written as null (records hold none).
OrderedJson ToJsonValue(const TypeDesc& type, const void* value);
// JSON to a value; unknown members are ignored, missing ones keep their value. False with `error`
// set (naming the JSON path, "$.items[2].price: ...") when a member has the wrong kind; the value is
// then left untouched.
bool FromJsonValue(const TypeDesc& type, const OrderedJson& json, void* value, std::string* error = nullptr,
                   const std::string& path = "$");

// Compact dump with shortest round-trip floats (invalid UTF-8 in strings becomes U+FFFD).
std::string Dump(const OrderedJson& json);
std::string ToJsonText(const TypeDesc& type, const void* value);
// Parses and reads into `value`; on a parse or kind error returns false and leaves it untouched.
bool FromJsonText(const TypeDesc& type, const std::string& text, void* value, std::string* error = nullptr);

template <class T>
std::string ToJson(const T& value) {
  return ToJsonText(TypeOf<T>(), &value);
}
template <class T>
bool FromJson(const std::string& text, T& out, std::string* error = nullptr) {
  return FromJsonText(TypeOf<T>(), text, &out, error);
}
}  // namespace JsonUtility

}  // namespace engine
