/*
 * Turns each analytics call into an ordered JSON object and passes it to RecordAnalyticsLine,
 * which appends it to the data directory's file and to the engine's in-memory list. Both services,
 * that list and the write-failure flag live in one engine module, so an engine must exist before
 * anything is reported or read back. Numbers pass through AnalyticsNumber on the way, which
 * settles how whole, fractional and non-finite values look in the record.
 */
#include "engine/platform/Analytics.h"

#include <charconv>  // Required for: std::to_chars / std::from_chars (shortest float text)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataDir.h"
#include "engine/data/Json.h"
#include "engine/platform/internal/AnalyticsRecord.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// Per-engine state: the two services and the record of every line.
class AnalyticsModule : public EngineModule {
 public:
  AnalyticsService primary;
  SecondaryAnalyticsService secondary;
  std::vector<AnalyticsEvent> events;
  // The file could not be written: said once, then memory only.
  bool writeFailed = false;
};

namespace {

// Every service and record access comes through here. Without a current engine there is nowhere to
// keep the state, so the process logs the reason and aborts instead of returning.
AnalyticsModule& AnalyticsState() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    Log::Error("Analytics used without an engine: create the engine before reporting events");
    std::abort();
  }
  return engine->Module<AnalyticsModule>();
}

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the three enumerators, which is then reported as a start.
  return "start";
}

// Identifies the configured key without revealing it (FNV-1a, 32 bits).
std::string KeyFingerprint(const std::string& key) {
  if (key.empty()) return "missing";
  uint32_t h = 2166136261u;
  for (unsigned char c : key) {
    // FNV-1a mixes the byte in before multiplying; swapping the two steps would change every
    // fingerprint and break comparison with lines already written.
    h ^= c;
    h *= 16777619u;
  }
  char buf[16];
  // Padding to eight digits keeps leading zeros, so the fingerprint has a fixed width.
  std::snprintf(buf, sizeof buf, "%08x", h);
  return std::string("set:") + buf;
}

OrderedJson ToJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> OrderedJson {
        using T = std::decay_t<decltype(v)>;
        // Doubles need the number rules, so 2.0 is written as 2; text, integers and flags convert
        // directly.
        if constexpr (std::is_same_v<T, double>) return platform_internal::AnalyticsNumber(v, false);
        else return OrderedJson(v);
      },
      value.value());
}

// The ordered object keeps insertion order, so service and event come first and the caller's
// fields follow in the order they are added.
OrderedJson Line(const char* service, const std::string& event) {
  OrderedJson line = OrderedJson::object();
  line["service"] = service;
  line["event"] = event;
  return line;
}

}  // namespace

namespace platform_internal {

OrderedJson AnalyticsNumber(double value, bool fromFloat) {
  // JSON has no notation for NaN or infinity, so they become null.
  if (!std::isfinite(value)) return nullptr;
  // Below 9.0e15 a double holds whole numbers exactly and the cast fits a long long, so 1.0
  // becomes 1. Larger whole values stay doubles.
  if (std::trunc(value) == value && std::fabs(value) < 9.0e15) return static_cast<long long>(value);
  if (fromFloat) {
    // 0.1f should read 0.1, not the double nearest to the float.
    char buf[32];
    // The shortest text that identifies the float is parsed back as a double: 0.1f arrives as
    // about 0.100000001, prints as "0.1" and returns as 0.1.
    auto end = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value)).ptr;
    double shortest = value;
    std::from_chars(buf, end, shortest);
    return shortest;
  }
  return value;
}

void RecordAnalyticsLine(const std::string& service, const std::string& name, const OrderedJson& line) {
  AnalyticsModule& m = AnalyticsState();
  AnalyticsEvent event{service, name, JsonUtility::Dump(line)};
  std::string path = Analytics::FilePath();
  if (!path.empty() && !m.writeFailed) {
    // Opened and closed for each line, so no file handle is held between events. Binary mode keeps
    // the newline a single byte on every platform.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << event.line << '\n';
    // Also true when the open itself failed. The flag stays set for this engine, so later events
    // skip the file and the error is logged once.
    if (!out) {
      m.writeFailed = true;
      Log::Error("analytics file '" + path + "' cannot be written; events are kept in memory only");
    }
  }
  // Done last because the move empties the event, whose line the file write still needs. The event
  // is kept whether or not the write worked.
  m.events.push_back(std::move(event));
}

}  // namespace platform_internal

// Exceptions are turned off, so a line that is not valid JSON gives a discarded value instead of
// throwing.
OrderedJson AnalyticsEvent::Fields() const { return OrderedJson::parse(line, nullptr, false); }

// ---------------------------------------------------------------- primary

void AnalyticsService::Initialize() { initialized_ = true; }

void AnalyticsService::Progression(ProgressionStatus status, const std::string& world, const std::string& level) {
  OrderedJson line = Line("primary", "progression");
  line["status"] = StatusName(status);
  line["world"] = world;
  line["level"] = level;
  platform_internal::RecordAnalyticsLine("primary", "progression", line);
}

void AnalyticsService::Design(const std::string& path, float value) {
  OrderedJson line = Line("primary", "design");
  line["path"] = path;
  // The float was widened to double by the call; passing true brings back its short decimal form.
  line["value"] = platform_internal::AnalyticsNumber(value, true);
  platform_internal::RecordAnalyticsLine("primary", "design", line);
}

void AnalyticsService::Resource(ResourceFlow flow, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId) {
  OrderedJson line = Line("primary", "resource");
  line["flow"] = flow == ResourceFlow::Sink ? "sink" : "source";
  line["currency"] = currency;
  line["amount"] = platform_internal::AnalyticsNumber(amount, true);
  line["itemType"] = itemType;
  line["itemId"] = itemId;
  platform_internal::RecordAnalyticsLine("primary", "resource", line);
}

void AnalyticsService::SetCustomDimension01(const std::string& value) {
  // The value is kept for customDimension01() and recorded as its own line; the other events do
  // not repeat it.
  dimension01_ = value;
  OrderedJson line = Line("primary", "dimension");
  line["index"] = 1;
  line["value"] = value;
  platform_internal::RecordAnalyticsLine("primary", "dimension", line);
}

// ---------------------------------------------------------------- secondary

void SecondaryAnalyticsService::Start(const std::string& applicationKey, bool logging) {
  started_ = true;
  logging_ = logging;
  // Hashed up front so that both the record and the log message carry the fingerprint rather than
  // the key.
  std::string key = KeyFingerprint(applicationKey);
  OrderedJson line = Line("secondary", "start");
  line["key"] = key;
  line["logging"] = logging;
  platform_internal::RecordAnalyticsLine("secondary", "start", line);
  if (logging) Log::Info("Secondary analytics started (key " + key + ")");
}

void SecondaryAnalyticsService::Event(const std::string& name, const AnalyticsProperties& properties) {
  OrderedJson props = OrderedJson::object();
  // The properties come from a std::map, so they are written in key order, not in the order the
  // caller listed them.
  for (const auto& [key, value] : properties) props[key] = ToJson(value);
  OrderedJson line = Line("secondary", name);
  line["properties"] = props;
  platform_internal::RecordAnalyticsLine("secondary", name, line);
  if (logging_) Log::Info("Secondary analytics: " + name + " " + JsonUtility::Dump(props));
}

// ---------------------------------------------------------------- record

namespace Analytics {

AnalyticsService& Primary() { return AnalyticsState().primary; }
SecondaryAnalyticsService& Secondary() { return AnalyticsState().secondary; }
// This is the live list: later events can reallocate it and ClearEvents empties it, so do not hold
// references to its elements across reports.
const std::vector<AnalyticsEvent>& Events() { return AnalyticsState().events; }

// Matches on the name alone, across all services, and returns copies that stay valid after the
// record changes.
std::vector<AnalyticsEvent> EventsNamed(const std::string& name) {
  std::vector<AnalyticsEvent> out;
  for (const AnalyticsEvent& e : AnalyticsState().events)
    if (e.name == name) out.push_back(e);
  return out;
}

void ClearEvents() { AnalyticsState().events.clear(); }

std::string FilePath() {
  // The empty path is the signal RecordAnalyticsLine uses to keep events in memory only.
  if (DataDir::Current().empty()) return {};
  return DataDir::File("analytics.jsonl");
}

}  // namespace Analytics

}  // namespace engine
