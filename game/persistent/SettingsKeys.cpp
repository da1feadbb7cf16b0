#include "game/persistent/SettingsKeys.h"

#include "engine/data/SettingsStore.h"

namespace SettingsKeys {

using engine::PlayerPrefs::GetFloat;
using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::GetString;

int32_t IntKey::Get() const { return GetInt(key, defaultValue); }
void IntKey::Set(int32_t value) const { engine::PlayerPrefs::SetInt(key, value); }
bool IntKey::Exists() const { return engine::PlayerPrefs::HasKey(key); }

float FloatKey::Get() const { return GetFloat(key, defaultValue); }
void FloatKey::Set(float value) const { engine::PlayerPrefs::SetFloat(key, value); }

std::string StringKey::Get() const { return GetString(key, defaultValue); }
void StringKey::Set(const std::string& value) const { engine::PlayerPrefs::SetString(key, value); }

int32_t ComposedIntKey::Get(const Part& part) const { return GetInt(Key(part), defaultValue); }
void ComposedIntKey::Set(const Part& part, int32_t value) const { engine::PlayerPrefs::SetInt(Key(part), value); }

float ComposedFloatKey::Get(const Part& part) const { return GetFloat(Key(part), defaultValue); }
void ComposedFloatKey::Set(const Part& part, float value) const { engine::PlayerPrefs::SetFloat(Key(part), value); }

std::string ComposedStringKey::Get(const Part& part) const { return GetString(Key(part), defaultValue); }
void ComposedStringKey::Set(const Part& part, const std::string& value) const {
  engine::PlayerPrefs::SetString(Key(part), value);
}

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "?";
}

const std::vector<KeyRow>& Table() {
#define ATELIER_SETTINGS_PLAIN_(constant, Kind, key, def, docDefault, owner, meaning) \
  KeyRow{#constant, Kind::kType, key, "", "", docDefault, owner, meaning},
#define ATELIER_SETTINGS_COMPOSED_(constant, Kind, prefix, part, suffix, def, docDefault, owner, meaning) \
  KeyRow{#constant, Kind::kType, prefix, part, suffix, docDefault, owner, meaning},
  static const std::vector<KeyRow> rows = {ATELIER_SETTINGS_KEYS(ATELIER_SETTINGS_PLAIN_, ATELIER_SETTINGS_COMPOSED_)};
#undef ATELIER_SETTINGS_PLAIN_
#undef ATELIER_SETTINGS_COMPOSED_
  return rows;
}

namespace {
// "LevelCompleted" + n, scene path + "_played", "LEVEL_ID".
std::string KeyText(const KeyRow& row) {
  std::string out;
  auto quoted = [](const char* s) { return std::string("\"") + s + "\""; };
  if (!row.composed()) return quoted(row.prefix);
  if (*row.prefix) out += quoted(row.prefix) + " + ";
  out += row.part;
  if (*row.suffix) out += " + " + quoted(row.suffix);
  return out;
}
}  // namespace

std::string TableMarkdown() {
  std::string out = "| Key | Type | Default | Owner | Meaning | Constant |\n|---|---|---|---|---|---|\n";
  for (const KeyRow& row : Table()) {
    out += "| " + KeyText(row) + " | " + TypeName(row.type) + " | " + row.defaultText + " | " + row.owner + " | " +
           row.meaning + " | `" + row.constant + "` |\n";
  }
  return out;
}

}  // namespace SettingsKeys
