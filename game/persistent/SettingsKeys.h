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

enum class ValueType { Int, Float, String };

// The value between prefix and suffix of a composed key: a decimal integer or a label.
struct Part {
  Part(int32_t n) : text(std::to_string(n)) {}
  Part(std::string_view s) : text(s) {}
  Part(const std::string& s) : text(s) {}
  Part(const char* s) : text(s) {}
  std::string text;
};

struct IntKey {
  static constexpr ValueType kType = ValueType::Int;
  const char* key;
  int32_t defaultValue;
  int32_t Get() const;
  void Set(int32_t value) const;
  bool Exists() const;
};

struct FloatKey {
  static constexpr ValueType kType = ValueType::Float;
  const char* key;
  float defaultValue;
  float Get() const;
  void Set(float value) const;
};

struct StringKey {
  static constexpr ValueType kType = ValueType::String;
  const char* key;
  const char* defaultValue;
  std::string Get() const;
  void Set(const std::string& value) const;
};

struct ComposedIntKey {
  static constexpr ValueType kType = ValueType::Int;
  const char* prefix;
  const char* suffix;
  int32_t defaultValue;
  std::string Key(const Part& part) const { return prefix + part.text + suffix; }
  int32_t Get(const Part& part) const;
  void Set(const Part& part, int32_t value) const;
};

struct ComposedFloatKey {
  static constexpr ValueType kType = ValueType::Float;
  const char* prefix;
  const char* suffix;
  float defaultValue;
  std::string Key(const Part& part) const { return prefix + part.text + suffix; }
  float Get(const Part& part) const;
  void Set(const Part& part, float value) const;
};

struct ComposedStringKey {
  static constexpr ValueType kType = ValueType::String;
  const char* prefix;
  const char* suffix;
  const char* defaultValue;
  std::string Key(const Part& part) const { return prefix + part.text + suffix; }
  std::string Get(const Part& part) const;
  void Set(const Part& part, const std::string& value) const;
};

// The table. PLAIN(constant, kind, key, default, documented default, owner, meaning);
// COMPOSED(constant, kind, prefix, value, suffix, default, documented default, owner, meaning).
// The owner is the folder and the class or screen that writes the value.
#define ATELIER_SETTINGS_KEYS(PLAIN, COMPOSED)                                                                      \
  PLAIN(kLevelId, IntKey, "LEVEL_ID", 0, "0", "leveling/LevelingManagerBase",                                          \
        "0-based index of the level to play next (progress)")                                                      \
  PLAIN(kCurrency, IntKey, "Currency", 0, "0", "state/GameManagerBase", "soft-currency amount")                     \
  PLAIN(kHighscore, IntKey, "Highscore", 0, "0", "state/GameManagerBase", "best Score ever set")                    \
  PLAIN(kFirstLaunch, IntKey, "firstLaunch", 0, "0", "state/GameManagerBase",                                       \
        "set to 1 at the first level set-up; not read otherwise")                                                  \
  PLAIN(kFirstLoad, IntKey, "FirstLoad", 0, "0", "state/CustomGameManager",                                         \
        "1 once the one-time welcome gift of 200 has been given")                                                  \
  COMPOSED(kLevelCompleted, ComposedIntKey, "LevelCompleted", "n", "", 0, "0", "state/GameManagerBase",             \
           "1 = level n has been completed")                                                                       \
  COMPOSED(kLevelScore, ComposedIntKey, "LevelScore", "n", "", 0, "0", "state/GameManagerBase",                     \
           "score of level n, read by the gallery as stars; no writer in the game")                                \
  PLAIN(kReplayedLevels, IntKey, "ReplayedLevels", 0, "0", "state/CustomGameManager",                               \
        "number of replays of older levels finished")                                                              \
  PLAIN(kAvatarPopupAlertLastLevel, IntKey, "AvatarPopupAlertLastLevel", 0, "0", "state/CustomGameManager",         \
        "last level index at which the avatar alert was shown")                                                    \
  COMPOSED(kBonusScenePlayed, ComposedIntKey, "", "scene path", "_played", 0, "0", "boot/LevelPipelineScriptable", \
           "1 = this bonus scene has been played")                                                                 \
  PLAIN(kAvatarIndex, IntKey, "AvatarIndex", 0, "0", "gameplay/Character, economy/avatars",                        \
        "index of the chosen avatar")                                                                              \
  PLAIN(kLastCamZoom, FloatKey, "last_cam_zoom", 0.0f, "0", "gameplay/player camera",                              \
        "camera zoom progress kept between levels")                                                                \
  PLAIN(kNickname, StringKey, "Nickname", "Vestora",                                                               \
        "where shown: \"Vestora\"; in the avatar editor: a random name of its list",                               \
        "screens/main menu, capture, photo feed", "the player's nickname")                                         \
  PLAIN(kFeedFirstOpened, IntKey, "FeedFirstOpened", 1, "1", "screens/main menu",                                  \
        "1 until the photo feed has been opened once")                                                             \
  PLAIN(kShopFirstOpened, IntKey, "ShopFirstOpened", 1, "1", "screens/main menu",                                  \
        "1 until the shop has been opened once from the main menu")                                                \
  PLAIN(kAvatarStartFirstOpened, IntKey, "AvatarStartFirstOpened", 1, "1", "screens/main menu",                    \
        "1 until the avatar editor has been opened at the very first start")                                       \
  PLAIN(kAvatarFirstOpened, IntKey, "AvatarFirstOpened", 1, "1", "screens/main menu",                              \
        "1 until the avatar editor has been opened once")                                                          \
  PLAIN(kInstagramPostAmount, IntKey, "InstagramPostAmount", 0, "0", "screens/photo feed",                         \
        "number of stored feed posts")                                                                             \
  COMPOSED(kInstagramPost, ComposedStringKey, "InstagramPost", "i", "", "", "empty", "screens/photo feed",         \
           "feed post i, 0-based, as the JSON of the feed's post record")                                          \
  COMPOSED(kBonusLevelUnlocked, ComposedIntKey, "BonusLevelUnlocked_", "n", "", 0, "0", "screens/gallery",         \
           "1 = gallery bonus level n unlocked by a rewarded video")                                               \
  PLAIN(kCurrentWinscreenObject, IntKey, "CurrentWinscreenObject", 0, "0", "screens/success screen",               \
        "index of the first win-screen object not yet fully unlocked")                                             \
  COMPOSED(kWinscreenObjectRatio, ComposedFloatKey, "WinscreenObjectRatio_", "i", "", 0.0f, "0",                   \
           "screens/success screen", "unlock progress of win-screen object i (1 = complete)")                      \
  PLAIN(kTastingSkin, IntKey, "tasting_skin", -1, "-1", "screens/success screen",                                  \
        "win-screen object being tried on; -1 = none")                                                             \
  PLAIN(kCannonMode, IntKey, "cannon_mode", 0, "0", "screens/success screen",                                      \
        "when greater than 0, \"tasting_skin\" is cleared; no writer in the game")                                 \
  PLAIN(kBonusOffset, IntKey, "bonus_offset", 0, "0", "screens/success screen",                                    \
        "level offset used to pick a bonus scene; no writer in the game")                                          \
  PLAIN(kSoundOn, IntKey, "sound_on", 1, "1", "screens/success screen",                                            \
        "1 = the success screen's star sound plays; no writer in the game")                                        \
  COMPOSED(kFrameworkCurrency, ComposedStringKey, "Currency-", "currency id", "", "",                              \
           "the currency asset's initial amount", "economy/currencies",                                            \
           "amount of one framework currency, as the JSON of CurrencyAmount")                                      \
  COMPOSED(kItemUnlocked, ComposedIntKey, "", "label", "_unlocked", 0, "0", "economy/inventory",                   \
           "1 = item with this label is owned")                                                                    \
  COMPOSED(kItemSelected, ComposedStringKey, "", "item type", "_selected", "", "empty", "economy/inventory",       \
           "label of the selected item of this type")                                                              \
  COMPOSED(kTabExplored, ComposedIntKey, "", "tab name", "_explored", 0, "0", "economy/shop",                      \
           "1 = this shop tab has been opened")                                                                    \
  PLAIN(kShopOpenedCount, IntKey, "shop_opened_count", 0, "0", "economy/shop", "number of shop openings")          \
  PLAIN(kShopBuyingCurrencyCount, IntKey, "shop_buying_currency_cout", 0, "0", "economy/shop",                     \
        "shop items bought with currency")                                                                         \
  PLAIN(kShopBuyingRvCount, IntKey, "shop_buying_RV_cout", 0, "0", "economy/shop",                                 \
        "shop items obtained with a rewarded video")                                                               \
  PLAIN(kDailyReward, IntKey, "DailyReward", 0, "0", "economy/daily bonus",                                        \
        "seconds field (0 to 59) of the local clock at the last daily-bonus check")                                \
  PLAIN(kMetaPersistenceData, StringKey, "MetaPersistenceData", "", "the persistence asset's default record",       \
        "meta/persistence", "meta rooms progress, as the JSON of MetaPersistenceData")                             \
  PLAIN(kMetaPassiveEarningsCollectableCurrency, IntKey, "META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY", 0, "0",     \
        "meta/passive earnings", "passive earnings waiting to be collected")                                       \
  PLAIN(kMetaPassiveEarningsLastTime, IntKey, "META_PASSIVE_EARNINGS_LAST_TIME", 0, "0", "meta/passive earnings",  \
        "time stamp of the last passive-earnings update")                                                          \
  PLAIN(kMetaTutorialCompleted, IntKey, "META_TUTORIAL_COMPLETED", 0, "0 (bool)", "meta/windows",                  \
        "the meta tutorial hand has been completed")                                                               \
  PLAIN(kRvSeen, IntKey, "RV_Seen", 0, "0", "services/ads", "rewarded videos requested through the base ad manager") \
  PLAIN(kFsSeen, IntKey, "FS_Seen", 0, "0", "services/ads", "interstitials requested through the base ad manager") \
  PLAIN(kHaptics, IntKey, "Haptics", 1, "1", "services/haptics", "1 = haptics on, 0 = off")                        \
  PLAIN(kDefaultAB, IntKey, "DefaultAB", 0, "absent", "remote/ABTests",                                            \
        "forced A/B variant, read only when present")                                                              \
  PLAIN(kFetchedOnce, IntKey, "fetched_once", 0, "0", "remote/Remote",                                        \
        "1 = remote values were stored before; no writer in the game")                                             \
  PLAIN(kBannedLevel1, StringKey, "banned_lvl1", "", "empty", "remote/Remote",                                \
        "stored remote value, read when \"fetched_once\" = 1")                                                     \
  PLAIN(kBannedLevel2, StringKey, "banned_lvl2", "", "empty", "remote/Remote",                                \
        "stored remote value, read when \"fetched_once\" = 1")

#define ATELIER_SETTINGS_PLAIN_(constant, Kind, key, def, docDefault, owner, meaning) inline constexpr Kind constant{key, def};
#define ATELIER_SETTINGS_COMPOSED_(constant, Kind, prefix, part, suffix, def, docDefault, owner, meaning) \
  inline constexpr Kind constant{prefix, suffix, def};
ATELIER_SETTINGS_KEYS(ATELIER_SETTINGS_PLAIN_, ATELIER_SETTINGS_COMPOSED_)
#undef ATELIER_SETTINGS_PLAIN_
#undef ATELIER_SETTINGS_COMPOSED_

// One row of the table, for the documentation and the developer inspector.
struct KeyRow {
  const char* constant;
  ValueType type;
  const char* prefix;  // the whole key of a plain key
  const char* part;    // what stands between prefix and suffix; empty for a plain key
  const char* suffix;
  const char* defaultText;
  const char* owner;
  const char* meaning;
  bool composed() const { return *part != '\0'; }
};

const std::vector<KeyRow>& Table();
// The table as a Markdown table (the body of docs/settings-keys.md).
std::string TableMarkdown();
const char* TypeName(ValueType type);

}  // namespace SettingsKeys
