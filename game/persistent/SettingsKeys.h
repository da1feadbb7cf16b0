/*
 * Turns one macro table into typed constants for reading and writing stored values. The same table
 * is expanded again in the source file into KeyRow entries, so a key added to it appears both as a
 * constant and in the documentation. A constant's value type fixes the type of its default through
 * ValueOf and, in the source file, the store accessor used. Get and Set go to the store on each
 * call and cache nothing. The constants hold only pointers to literals and a default, so they are
 * constexpr and do not depend on initialisation order.
 */
#pragma once
// Every key of the settings store that the game uses, declared once: name, type, default, owner and
// meaning. Game code reads and writes stored values through these constants only (never a literal
// key), and docs/settings-keys.md is the same table in prose (a test keeps the two equal).
//
// A plain key is one stored value; a composed key is a family, prefix + value + suffix, where the
// value is a decimal index or a label:
//   SettingsKeys::kCurrency.Get();                     // "Currency", default 0
//   SettingsKeys::kLevelCompleted.Set(3, 1);           // "LevelCompleted3" = 1
//   SettingsKeys::kBonusScenePlayed.Key(path);         // path + "_played"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SettingsKeys {

// A new kind needs a case in TypeName as well as a ValueOf specialisation and its Read and Write
// overloads.
enum class ValueType { Int, Float, String };

// The value between prefix and suffix of a composed key: a decimal integer or a label.
struct Part {
  // Implicit, so a composed key accepts a bare number, as in Get(3). The text is plain decimal
  // without padding: 3 gives "3" and -1 gives "-1".
  Part(int32_t n) : text(std::to_string(n)) {}
  // Copies the characters, so the view has to stay valid only during this call.
  Part(std::string_view s) : text(s) {}
  // Needed beside the string_view constructor: going from std::string to string_view and then to
  // Part would take two user-defined conversions, which C++ does not chain implicitly.
  Part(const std::string& s) : text(s) {}
  // Lets literals convert in one step, for the same reason. The pointer must not be null. A
  // literal 0 still selects the integer constructor, which is the exact match.
  Part(const char* s) : text(s) {}
  std::string text;
};

// What a key of value type T stores: its kind in the store and the type of its default (a string
// key's default is a literal, so the table stays constexpr).
template <class T>
struct ValueOf;
// The primary template is only declared, so a key of a type without a specialisation, such as
// PlainKey<bool>, does not compile. Flags are therefore declared as int32_t with 1 and 0.
template <>
struct ValueOf<int32_t> {
  static constexpr ValueType kType = ValueType::Int;
  using Default = int32_t;
};
template <>
struct ValueOf<float> {
  static constexpr ValueType kType = ValueType::Float;
  using Default = float;
};
// The default stays a pointer to a literal inside the constant and becomes a std::string only when
// Get runs.
template <>
struct ValueOf<std::string> {
  static constexpr ValueType kType = ValueType::String;
  using Default = const char*;
};

// One stored value of type T under a fixed key.
template <class T>
struct PlainKey {
  static constexpr ValueType kType = ValueOf<T>::kType;
  // Points to a literal of the table, which lives as long as the program. The table fills key and
  // defaultValue by position, so these two fields must keep their order.
  const char* key;
  // Handed to the store on each Get as the answer for an absent entry.
  typename ValueOf<T>::Default defaultValue;
  // Asks the store each time, so it sees a value that other code wrote under the same key, unlike
  // PersistentProperty, which caches its first read.
  T Get() const;
  // Const because only the store changes, not the key. It sets the entry without asking the store
  // to flush.
  void Set(const T& value) const;
  // For keys where absence has a meaning of its own, such as kDefaultAB: its default 0 could also
  // be a stored variant.
  bool Exists() const;
};

// A family of stored values of type T: prefix + part + suffix.
template <class T>
struct ComposedKey {
  static constexpr ValueType kType = ValueOf<T>::kType;
  // Empty for families that begin with the part: kItemUnlocked with the label "hat" gives
  // "hat_unlocked". It must not be null, since Key joins it to a std::string.
  const char* prefix;
  // Empty for families that end with the part, such as kLevelScore. The table's name for the part
  // ("n", "i") is not kept here; only KeyRow carries it.
  const char* suffix;
  // One default serves the whole family; a single member cannot have its own.
  typename ValueOf<T>::Default defaultValue;
  // Joins the three pieces without a separator, so an underscore or dash has to belong to the
  // prefix or suffix: kWinscreenObjectRatio with 2 gives "WinscreenObjectRatio_2",
  // kFrameworkCurrency with "bricks" gives "Currency-bricks". The part is not checked, so a new
  // family must be chosen so that it cannot form the key of another one.
  std::string Key(const Part& part) const { return prefix + part.text + suffix; }
  // A composed key has no Exists, so a member that was never written looks the same as one that
  // stores the default.
  T Get(const Part& part) const;
  // The part comes first and the value second. In an int32_t family both may be integers, so
  // swapped arguments still compile: Set(3, 1) stores 1 for index 3.
  void Set(const Part& part, const T& value) const;
};

// Defined for these three in SettingsKeys.cpp.
extern template struct PlainKey<int32_t>;
// The extern declarations stop including files from instantiating these classes themselves and
// leave that to the source file, so both lists have to name the same types.
extern template struct PlainKey<float>;
extern template struct PlainKey<std::string>;
// Key() is defined inside the class and may still be inlined by callers in spite of this
// declaration.
extern template struct ComposedKey<int32_t>;
extern template struct ComposedKey<float>;
extern template struct ComposedKey<std::string>;

// The table. PLAIN(constant, value type, key, default, documented default, owner, meaning);
// COMPOSED(constant, value type, prefix, value, suffix, default, documented default, owner, meaning).
// The owner is the folder and the class or screen that writes the value.
#define ATELIER_SETTINGS_KEYS(PLAIN, COMPOSED)                                                                        \
  PLAIN(kLevelId, int32_t, "LEVEL_ID", 0, "0", "leveling/LevelingManagerBase",                                        \
        "0-based index of the level to play next (progress)")                                                         \
  PLAIN(kCurrency, int32_t, "Currency", 0, "0", "state/GameManagerBase", "soft-currency amount")                      \
  PLAIN(kHighscore, int32_t, "Highscore", 0, "0", "state/GameManagerBase", "best Score ever set")                     \
  PLAIN(kFirstLaunch, int32_t, "firstLaunch", 0, "0", "state/GameManagerBase",                                        \
        "set to 1 at the first level set-up; not read otherwise")                                                     \
  PLAIN(kFirstLoad, int32_t, "FirstLoad", 0, "0", "state/CustomGameManager",                                          \
        "1 once the one-time welcome gift of 200 has been given")                                                     \
  COMPOSED(kLevelCompleted, int32_t, "LevelCompleted", "n", "", 0, "0", "state/GameManagerBase",                      \
           "1 = level n has been completed")                                                                          \
  COMPOSED(kLevelScore, int32_t, "LevelScore", "n", "", 0, "0", "state/GameManagerBase",                              \
           "score of level n, read by the gallery as stars; no writer in the game")                                   \
  PLAIN(kReplayedLevels, int32_t, "ReplayedLevels", 0, "0", "state/CustomGameManager",                                \
        "number of replays of older levels finished")                                                                 \
  PLAIN(kAvatarPopupAlertLastLevel, int32_t, "AvatarPopupAlertLastLevel", 0, "0", "state/CustomGameManager",          \
        "last level index at which the avatar alert was shown")                                                       \
  COMPOSED(kBonusScenePlayed, int32_t, "", "scene path", "_played", 0, "0", "boot/LevelPipelineScriptable",           \
           "1 = this bonus scene has been played")                                                                    \
  PLAIN(kAvatarIndex, int32_t, "AvatarIndex", 0, "0", "gameplay/Character, economy/AvatarManagerUI",                  \
        "index of the chosen avatar in the avatar list; one outside the list reads as 0")                             \
  PLAIN(kLastCamZoom, float, "last_cam_zoom", 0.0f, "0", "gameplay/player camera",                                    \
        "camera zoom progress kept between levels")                                                                   \
  PLAIN(kNickname, std::string, "Nickname", "Vestora",                                                                \
        "where shown: \"Vestora\"; in the avatar chooser: a random name of its list",                                 \
        "screens/CustomMainMenuView, capture, photo feed", "the player's nickname, typed in the avatar chooser")      \
  PLAIN(kFeedFirstOpened, int32_t, "FeedFirstOpened", 1, "1", "screens/CustomMainMenuView",                           \
        "1 until the photo feed has been opened once")                                                                \
  PLAIN(kShopFirstOpened, int32_t, "ShopFirstOpened", 1, "1", "views/MainMenuView",                                   \
        "1 until the shop has been opened once from the main menu")                                                   \
  PLAIN(kAvatarStartFirstOpened, int32_t, "AvatarStartFirstOpened", 1, "1", "screens/CustomMainMenuView",             \
        "1 until the avatar chooser has opened by itself on the very first level")                                    \
  PLAIN(kAvatarFirstOpened, int32_t, "AvatarFirstOpened", 1, "1", "screens/CustomMainMenuView",                       \
        "1 until the player has opened the avatar chooser once")                                                      \
  PLAIN(kInstagramPostAmount, int32_t, "InstagramPostAmount", 0, "0", "screens/Instagram",                            \
        "number of stored feed posts")                                                                                \
  COMPOSED(kInstagramPost, std::string, "InstagramPost", "i", "", "", "empty", "screens/Instagram",                   \
           "feed post i, 0-based, as the JSON of the feed's post record")                                             \
  COMPOSED(kBonusLevelUnlocked, int32_t, "BonusLevelUnlocked_", "n", "", 0, "0", "screens/gallery",                   \
           "1 = gallery bonus level n unlocked by a rewarded video")                                                  \
  PLAIN(kCurrentWinscreenObject, int32_t, "CurrentWinscreenObject", 0, "0", "screens/success screen",                 \
        "index of the first win-screen object not yet fully unlocked")                                                \
  COMPOSED(kWinscreenObjectRatio, float, "WinscreenObjectRatio_", "i", "", 0.0f, "0",                                 \
           "screens/success screen", "unlock progress of win-screen object i (1 = complete)")                         \
  PLAIN(kTastingSkin, int32_t, "tasting_skin", -1, "-1", "screens/success screen",                                    \
        "win-screen object being tried on; -1 = none")                                                                \
  PLAIN(kCannonMode, int32_t, "cannon_mode", 0, "0", "screens/success screen",                                        \
        "when greater than 0, \"tasting_skin\" is cleared; no writer in the game")                                    \
  PLAIN(kBonusOffset, int32_t, "bonus_offset", 0, "0", "screens/success screen",                                      \
        "level offset used to pick a bonus scene; no writer in the game")                                             \
  PLAIN(kSoundOn, int32_t, "sound_on", 1, "1", "services/Settings",                                                  \
        "1 = sound effects play (the settings panel's sound switch)")                                                 \
  COMPOSED(kFrameworkCurrency, std::string, "Currency-", "currency id", "", "",                                       \
           "the currency asset's initial amount", "economy/CurrencyData",                                             \
           "amount of one framework currency, as the JSON of CurrencyAmount")                                         \
  COMPOSED(kItemUnlocked, int32_t, "", "label", "_unlocked", 0, "0", "economy/InventoryManager",                      \
           "1 = item with this label is owned (shop items and avatars)")                                              \
  COMPOSED(kItemSelected, std::string, "", "item type", "_selected", "", "empty", "economy/inventory",                \
           "label of the selected item of this type")                                                                 \
  COMPOSED(kTabExplored, int32_t, "", "tab category", "_explored", 0, "0", "economy/ShopView",                        \
           "1 = this shop tab has been opened")                                                                       \
  PLAIN(kShopOpenedCount, int32_t, "shop_opened_count", 0, "0", "economy/ShopView", "number of shop openings")        \
  PLAIN(kShopBuyingCurrencyCount, int32_t, "shop_buying_currency_cout", 0, "0", "economy/ShopView",                   \
        "shop coin items unlocked (bought, or freed by the free-item video)")                                         \
  PLAIN(kShopBuyingRvCount, int32_t, "shop_buying_RV_cout", 0, "0", "economy/ShopView",                               \
        "shop items obtained with a video")                                                                 \
  PLAIN(kDailyReward, int32_t, "DailyReward", 0, "0", "economy/DailyBonus",                                           \
        "local calendar day (yyyymmdd) of the last daily-bonus offer; 0 = never started")                             \
  PLAIN(kMetaPersistenceData, std::string, "MetaPersistenceData", "", "the persistence asset's default record",       \
        "meta/persistence", "meta rooms progress, as the JSON of MetaPersistenceData")                                \
  PLAIN(kMetaPersistenceDataDamaged, std::string, "MetaPersistenceDataDamaged", "", "empty", "meta/persistence",      \
        "the last \"MetaPersistenceData\" that could not be read or had to be repaired, kept as it was")              \
  PLAIN(kMetaPassiveEarningsCollectableCurrency, int32_t, "META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY", 0, "0",       \
        "meta/passive earnings", "passive earnings waiting to be collected")                                          \
  PLAIN(kMetaPassiveEarningsLastTime, int32_t, "META_PASSIVE_EARNINGS_LAST_TIME", 0, "0", "meta/passive earnings",    \
        "time stamp of the last passive-earnings update")                                                             \
  PLAIN(kMetaTutorialCompleted, int32_t, "META_TUTORIAL_COMPLETED", 0, "0 (bool)", "meta/windows",                    \
        "the meta tutorial hand has been completed")                                                                  \
  PLAIN(kRvSeen, int32_t, "RV_Seen", 0, "0", "services/ads", "rewarded videos requested through the base ad manager") \
  PLAIN(kFsSeen, int32_t, "FS_Seen", 0, "0", "services/ads", "interstitials requested through the base ad manager")   \
  PLAIN(kHaptics, int32_t, "Haptics", 1, "1", "services/Settings", "1 = haptics on, 0 = off")                         \
  PLAIN(kDefaultAB, int32_t, "DefaultAB", 0, "absent", "remote/ABTests",                                              \
        "forced A/B variant, read only when present")                                                                 \
  PLAIN(kFetchedOnce, int32_t, "fetched_once", 0, "0", "remote/Remote",                                               \
        "1 = remote values were stored before; no writer in the game")                                                \
  PLAIN(kBannedLevel1, std::string, "banned_lvl1", "", "empty", "remote/Remote",                                      \
        "stored remote value, read when \"fetched_once\" = 1")                                                        \
  PLAIN(kBannedLevel2, std::string, "banned_lvl2", "", "empty", "remote/Remote",                                      \
        "stored remote value, read when \"fetched_once\" = 1")

// Takes only the name, type, key and default from a row and drops the documentation columns. The
// kSoundOn row becomes inline constexpr PlainKey<int32_t> kSoundOn{"sound_on", 1}; and inline
// makes it one object shared by the files that include this header.
#define ATELIER_SETTINGS_PLAIN_(constant, T, key, def, docDefault, owner, meaning) \
  inline constexpr PlainKey<T> constant{key, def};
// Also drops part, which only names the variable piece for readers. The kTabExplored row becomes
// ComposedKey<int32_t> kTabExplored{"", "_explored", 0}, in the field order prefix, suffix,
// default.
#define ATELIER_SETTINGS_COMPOSED_(constant, T, prefix, part, suffix, def, docDefault, owner, meaning) \
  inline constexpr ComposedKey<T> constant{prefix, suffix, def};
// Defines one constant per row. Two rows with the same constant name fail to compile, but two rows
// with the same key text do not, so a new key has to be compared with the existing ones. The
// helper macros are undefined afterwards because the source file defines them again with other
// bodies.
ATELIER_SETTINGS_KEYS(ATELIER_SETTINGS_PLAIN_, ATELIER_SETTINGS_COMPOSED_)
#undef ATELIER_SETTINGS_PLAIN_
#undef ATELIER_SETTINGS_COMPOSED_

// One row of the table, for the documentation and the developer inspector.
struct KeyRow {
  // The constant's identifier as text, made by the # operator in Table(). That function fills the
  // fields by position, so a change of their order has to be made in its macros too.
  const char* constant;
  // Derived from the same T as the constant, so the documented type cannot drift from the real
  // one.
  ValueType type;
  const char* prefix;  // the whole key of a plain key
  const char* part;    // what stands between prefix and suffix; empty for a plain key
  const char* suffix;
  // Prose written by hand beside the real default, and sometimes saying more: kNickname falls back
  // to "Vestora", while its text also describes the avatar chooser. A changed default therefore
  // needs both columns of the row edited.
  const char* defaultText;
  const char* owner;
  const char* meaning;
  // Tests part rather than prefix, because some composed keys have an empty prefix. Part must not
  // be null; plain rows pass an empty string.
  bool composed() const { return *part != '\0'; }
};

// The list is built at the first call and then shared, so the reference can be kept. Its rows
// follow the order of the macro table.
const std::vector<KeyRow>& Table();
// The table as a Markdown table (the body of docs/settings-keys.md).
std::string TableMarkdown();
// Returns a literal: "int", "float" or "string", and "?" for a value outside the enumeration.
const char* TypeName(ValueType type);

}  // namespace SettingsKeys
