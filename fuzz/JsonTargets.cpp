// Fuzz targets of the data folder: the JSON utility on a record of every kind it reads, the stored
// records as the game reads them from the settings store (currency amounts, feed posts with their
// photos, the meta progress), and base64.
//
// Sections: [json] [stored records] [base64]
#include <climits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeMacros.h"
#include "engine/data/Base64.h"
#include "engine/data/Json.h"
#include "engine/data/SettingsStore.h"
#include "fuzz/internal/FuzzWorld.h"
#include "fuzz/internal/TargetList.h"
#include "game/economy/CurrencyAmount.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "fuzz/FuzzTargets.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/MetaData.h"
#include "game/meta/MetaPersistence.h"
#include "game/persistent/PersistentObject.h"
#include "game/screens/FeedStore.h"

namespace atelier::fuzz {

// ---------------------------------------------------------------- [json]

enum class FuzzFit { Loose = 0, Tight = 1, Exact = 5 };
ATELIER_ENUM(FuzzFit)
ATELIER_REFLECT_ENUM(FuzzFit) { e.Value("Loose", FuzzFit::Loose).Value("Tight", FuzzFit::Tight).Value("Exact", FuzzFit::Exact); }

struct FuzzItem {
  ATELIER_RECORD(FuzzItem)
  std::string name;
  float price = 0;
  FuzzFit fit = FuzzFit::Loose;
  bool owned = false;
};
ATELIER_REFLECT_RECORD(FuzzItem) {
  b.Field("name", &FuzzItem::name).Field("price", &FuzzItem::price).Field("fit", &FuzzItem::fit).Field("owned", &FuzzItem::owned);
}

// Every kind the JSON utility reads: numbers of three widths, text, maths types, enums, nested
// records, lists of records and of numbers, a reference.
struct FuzzLook {
  ATELIER_RECORD(FuzzLook)
  int level = 0;
  double weight = 0;
  engine::Vector2 uv;
  engine::Vector3 offset;
  engine::Vector4 extra;
  engine::Quaternion rotation;
  engine::Color tint;
  std::vector<FuzzItem> items;
  std::vector<int> tags;
  std::vector<float> weights;
  std::vector<std::string> names;
  FuzzItem featured;
  engine::Ref<engine::GameObject> target;
};
ATELIER_REFLECT_RECORD(FuzzLook) {
  b.Field("level", &FuzzLook::level)
      .Field("weight", &FuzzLook::weight)
      .Field("uv", &FuzzLook::uv)
      .Field("offset", &FuzzLook::offset)
      .Field("extra", &FuzzLook::extra)
      .Field("rotation", &FuzzLook::rotation)
      .Field("tint", &FuzzLook::tint)
      .Field("items", &FuzzLook::items)
      .Field("tags", &FuzzLook::tags)
      .Field("weights", &FuzzLook::weights)
      .Field("names", &FuzzLook::names)
      .Field("featured", &FuzzLook::featured)
      .Field("target", &FuzzLook::target);
}

namespace {
// A record read from JSON and written again must read back as itself: a value the game stored
// is never one it cannot read.
template <class T>
std::string RoundTrip(const T& value, const char* what) {
  const std::string written = engine::JsonUtility::ToJson(value);
  T again;
  std::string error;
  if (!engine::JsonUtility::FromJson(written, again, &error))
    return std::string(what) + " written as " + written + " does not read back: " + error;
  if (engine::JsonUtility::ToJson(again) != written)
    return std::string(what) + " written as " + written + " reads back as " + engine::JsonUtility::ToJson(again);
  return {};
}
}  // namespace

std::string ReadJsonRecord(const std::uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  FuzzLook look;
  std::string error;
  if (!engine::JsonUtility::FromJson(text, look, &error)) {
    if (error.empty()) return "a failed read gave no error";
    // A failed read leaves the value untouched.
    if (engine::JsonUtility::ToJson(look) != engine::JsonUtility::ToJson(FuzzLook{})) return "a failed read changed the record";
  } else if (std::string broken = RoundTrip(look, "the record"); !broken.empty()) {
    return broken;
  }
  // Any JSON value: the compact dump parses again to the same dump.
  const nlohmann::ordered_json any = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!any.is_discarded()) {
    const std::string dumped = engine::JsonUtility::Dump(any);
    const nlohmann::ordered_json again = nlohmann::ordered_json::parse(dumped, nullptr, false);
    if (again.is_discarded()) return "the dump " + dumped + " does not parse";
    if (engine::JsonUtility::Dump(again) != dumped) return "the dump " + dumped + " dumps again as " + engine::JsonUtility::Dump(again);
  }
  return {};
}

// ---------------------------------------------------------------- [stored records]

namespace {
// One settings store for the process: opening a file per input would measure SQLite, not the readers.
engine::SettingsStore& FuzzStore() {
  static std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(ScratchDir() + "/settings.db");
  return *store;
}

// A currency as the shop and the meta read it: the stored amount, then the operations the game
// runs on it (earn, buy, force).
std::string ReadCurrency(FuzzWorld& world) {
  using Quillon::Currency::CurrencyAmount;
  using Quillon::Currency::CurrencyData;
  const std::string key = "Currency-fuzz";
  const std::string stored = engine::PlayerPrefs::GetString(key);
  {
    Quillon::Core::PersistentObject<CurrencyAmount> pref(key, std::make_shared<CurrencyAmount>("fuzz", 100));
    std::shared_ptr<CurrencyAmount> read = pref.Value();
    if (!read) return "the record read as null";
    CurrencyAmount parsed;
    const bool parses = engine::JsonUtility::FromJson(stored, parsed);
    if (!stored.empty() && !parses && !world.ErrorNames("\"" + key + "\"")) return "an unreadable record gave no error naming its key";
    if (!stored.empty() && !parses && (read->Amount != 100 || read->Id != "fuzz")) return "an unreadable record did not give the default";
    if (parses) {
      if (std::string broken = RoundTrip(*read, "the currency amount"); !broken.empty()) return broken;
    }
  }
  auto currency = std::make_unique<CurrencyData>();
  currency->Id = "fuzz";
  currency->initialCurrencyData = 100;
  const std::int32_t before = currency->Amount();
  for (std::int32_t price : {1, 200, INT_MAX}) {
    const bool could = currency->CanBuy(price);
    const std::int32_t had = currency->Amount();
    currency->Buy(price, true);
    if (could && currency->Amount() > had) return "a purchase raised the amount";
    if (!could && currency->Amount() != had) return "a refused purchase changed the amount";
  }
  currency->Earn(1000);
  currency->ForceSet(before);
  currency->ClearInit();
  if (currency->Amount() != before) return "a forced amount did not read back";
  return {};
}
// A feed post as the feed reads it: the record, then its photo (base64, then JPEG) at full size
// and at a cell's size.
std::string ReadFeedPost(const std::string& text) {
  engine::PlayerPrefs::SetString("InstagramPost0", text);
  engine::PlayerPrefs::SetInt("InstagramPostAmount", 1);
  for (const FeedStore::StoredPost& stored : FeedStore::Load()) {
    if (!stored.post) {
      if (!text.empty() && stored.error.empty()) return "an unreadable post gave no reason";
      continue;
    }
    if (std::string broken = RoundTrip(*stored.post, "the feed post"); !broken.empty()) return broken;
    for (int minSide : {0, 64}) {
      engine::Texture photo;
      std::string error;
      if (!FeedStore::DecodePhoto(*stored.post, &photo, &error, minSide) && error.empty())
        return "an undecodable photo gave no reason";
    }
  }
  return {};
}

// The meta progress as the meta reads it against the game's own configuration: whatever the
// record, what it is repaired to reads back with nothing more to repair.
// The game's meta configuration, loaded once for the process into an engine kept for it: its rooms'
// pictures decoded for every input would measure the PNG decoder, not the record's reader. The
// meta reads nothing but the configuration's data, so each input's own engine stays current.
const Quillon::Meta::MetaData* MetaConfiguration() {
  [[maybe_unused]] static engine::Engine* kept = nullptr;  // never destroyed: its assets serve every input
  static const Quillon::Meta::MetaData* config = [] {
    engine::Engine::CurrentScope restore(engine::Engine::TryCurrent());
    kept = new engine::Engine(engine::Engine::Config{});
    engine::ContentDir::SetCurrent(ContentFolder());
    return engine::AssetDatabase::Load<Quillon::Meta::MetaData>("data/meta/City.asset.json");
  }();
  return config;
}

std::string ReadMetaProgress(FuzzWorld& world, const std::string& text) {
  const auto* config = MetaConfiguration();
  if (!config) return "the meta configuration of the content does not load";
  engine::PlayerPrefs::SetString("MetaPersistenceData", text);
  {
    Quillon::Meta::MetaPersistence meta(config);
    for (const Quillon::Meta::ItemMetaData* item : meta.GetAllLockedItemsInCurrentLayer())
      if (item) meta.BuyItem(item->Id, nullptr, nullptr, nullptr);
  }
  const int warnings = world.log().Count(engine::LogLevel::Warning, "MetaPersistenceData");
  Quillon::Meta::MetaPersistence again(config);
  if (world.log().Count(engine::LogLevel::Warning, "MetaPersistenceData") != warnings)
    return "the meta progress as saved needed repairs again: " + engine::PlayerPrefs::GetString("MetaPersistenceData");
  return {};
}
}  // namespace

std::string ReadStoredRecords(const std::uint8_t* data, size_t size) {
  FuzzWorld world;
  engine::SettingsStore& store = FuzzStore();
  engine::PlayerPrefs::SetStore(&store);
  const std::string text = Text(data, size);
  std::string broken;
  store.SetString("Currency-fuzz", text);
  if (store.GetString("Currency-fuzz") != text) broken = "the store did not give back the text it was given";
  if (broken.empty()) broken = ReadCurrency(world);
  if (broken.empty()) broken = ReadFeedPost(text);
  if (broken.empty()) broken = ReadMetaProgress(world, text);
  store.DeleteAll();
  engine::PlayerPrefs::SetStore(nullptr);
  return broken;
}

// ---------------------------------------------------------------- [base64]

std::string ReadBase64(const std::uint8_t* data, size_t size) {
  // The encoder's text of any bytes decodes to them.
  const std::vector<std::uint8_t> raw(data, data + size);
  std::vector<std::uint8_t> back;
  if (!engine::Base64::Decode(engine::Base64::Encode(raw), &back) || back != raw) return "the input's own encoding does not decode to it";
  // The bytes as text: an error, or bytes whose encoding has the same length and decodes to them.
  const std::string text = Text(data, size);
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!engine::Base64::Decode(text, &bytes, &error)) return error.empty() ? "a failed decode gave no error" : std::string();
  const std::string encoded = engine::Base64::Encode(bytes);
  if (encoded.size() != text.size()) return "decoded bytes encode to another length";
  std::vector<std::uint8_t> again;
  if (!engine::Base64::Decode(encoded, &again) || again != bytes) return "encoded bytes do not decode to themselves";
  return {};
}

}  // namespace atelier::fuzz
