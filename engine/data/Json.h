#pragma once
// JSON utility: reflected plain records to compact JSON (members in declaration order, no white
// space, floats in their shortest round-trip form) and back, on nlohmann's ordered JSON.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

namespace JsonUtility {
// Value of a reflected type to JSON. Engine references are written as null (records hold none).
OrderedJson ToJsonValue(const TypeDesc& type, const void* value);
// JSON to a value; unknown members are ignored, missing ones keep their value. False with `error`
// set (naming the JSON path) when a member has the wrong kind.
bool FromJsonValue(const TypeDesc& type, const OrderedJson& json, void* value, std::string* error = nullptr,
                   const std::string& path = "$");

template <class T>
std::string ToJson(const T& value) {
  return Dump(ToJsonValue(TypeOf<T>(), &value));
}
// Parses into a copy of `fallback`; on a parse error returns false and leaves `out` untouched.
template <class T>
bool FromJson(const std::string& text, T& out, std::string* error = nullptr) {
  return FromJsonText(TypeOf<T>(), text, &out, error);
}
bool FromJsonText(const TypeDesc& type, const std::string& text, void* value, std::string* error);
// Compact dump with shortest round-trip floats.
std::string Dump(const OrderedJson& json);
}  // namespace JsonUtility

}  // namespace engine
