// The key table's reads and writes (through the settings store) and its Markdown form for the docs.
#include "game/persistent/SettingsKeys.h"

#include "engine/data/SettingsStore.h"

namespace SettingsKeys {

namespace {
// The store's accessor of each value type.
int32_t Read(const std::string& key, int32_t defaultValue) { return engine::PlayerPrefs::GetInt(key, defaultValue); }
float Read(const std::string& key, float defaultValue) { return engine::PlayerPrefs::GetFloat(key, defaultValue); }
// Takes a C string because string keys hold their default as a literal; the result is a
// std::string, as Get needs.
std::string Read(const std::string& key, const char* defaultValue) {
  return engine::PlayerPrefs::GetString(key, defaultValue);
}
void Write(const std::string& key, int32_t value) { engine::PlayerPrefs::SetInt(key, value); }
void Write(const std::string& key, float value) { engine::PlayerPrefs::SetFloat(key, value); }
void Write(const std::string& key, const std::string& value) { engine::PlayerPrefs::SetString(key, value); }
}  // namespace

template <class T>
T PlainKey<T>::Get() const {
  // The type of defaultValue alone picks the Read overload, so a float key cannot reach the
  // integer accessor.
  return Read(key, defaultValue);
}
template <class T>
void PlainKey<T>::Set(const T& value) const {
  Write(key, value);
}
template <class T>
bool PlainKey<T>::Exists() const {
  // Tells an absent entry from one that holds the default; Get returns the same for both.
  return engine::PlayerPrefs::HasKey(key);
}

template <class T>
T ComposedKey<T>::Get(const Part& part) const {
  // The full key is built anew on each call: kLevelCompleted with part 3 reads "LevelCompleted3".
  return Read(Key(part), defaultValue);
}
template <class T>
void ComposedKey<T>::Set(const Part& part, const T& value) const {
  Write(Key(part), value);
}

// The member bodies above are visible in this source file only, so each value type in use is
// instantiated here. A new type also needs a ValueOf specialisation, Read and Write overloads and
// an extern declaration in the header.
template struct PlainKey<int32_t>;
template struct PlainKey<float>;
template struct PlainKey<std::string>;
template struct ComposedKey<int32_t>;
template struct ComposedKey<float>;
template struct ComposedKey<std::string>;

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

const std::vector<KeyRow>& Table() {
// Each row becomes a KeyRow with a trailing comma, so the expansions can follow one another in the
// initialiser list. The real default def is not used; the row carries docDefault. A plain row
// leaves part empty, which is what composed() tests.
#define ATELIER_SETTINGS_PLAIN_(constant, T, key, def, docDefault, owner, meaning) \
  KeyRow{#constant, ValueOf<T>::kType, key, "", "", docDefault, owner, meaning},
#define ATELIER_SETTINGS_COMPOSED_(constant, T, prefix, part, suffix, def, docDefault, owner, meaning) \
  KeyRow{#constant, ValueOf<T>::kType, prefix, part, suffix, docDefault, owner, meaning},
  // Built once, at the first call, in the order of the key table.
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
  // Quotes mark literal text, while the part stays bare as a placeholder. An empty prefix or
  // suffix is left out together with its plus sign.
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
    // The texts go in unescaped, so a table entry must not contain a vertical bar.
    out += "| " + KeyText(row) + " | " + TypeName(row.type) + " | " + row.defaultText + " | " + row.owner + " | " +
           row.meaning + " | `" + row.constant + "` |\n";
  }
  return out;
}

}  // namespace SettingsKeys
