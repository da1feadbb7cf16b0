#pragma once
// Analytics services the game reports to. Both are local implementations here: every event is
// appended as one compact JSON line to <data dir>/analytics.jsonl (only kept in memory when the run
// has no data directory) and kept in memory for the whole engine (tests read it). A vendor adapter
// would replace them behind the same calls. The publisher SDK's level notifications go to the same
// record (service "publisher").
//
// Line format: {"service":"primary"|"secondary"|"publisher","event":NAME, ...fields}
//   primary progression: {"service":"primary","event":"progression","status":"start"|"complete"|"fail","world":W,"level":L}
//   primary design:      {"service":"primary","event":"design","path":P,"value":V}
//   primary resource:    {"service":"primary","event":"resource","flow":"sink"|"source","currency":C,"amount":A,"itemType":T,"itemId":I}
//   primary dimension:   {"service":"primary","event":"dimension","index":1,"value":V}
//   secondary start:     {"service":"secondary","event":"start","key":"set:XXXXXXXX"|"missing","logging":true|false}
//   secondary named:     {"service":"secondary","event":NAME,"properties":{...}}
// Whole numbers are written without a decimal point ("value":1). The secondary application key is
// never written: "set:" + a short hash of it identifies which key was configured.
#include <concepts>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // Required for: nlohmann::ordered_json in AnalyticsEvent::Fields()

namespace engine {

struct AnalyticsEvent {
  std::string service;  // "primary", "secondary" or "publisher"
  std::string name;     // "progression", "design", "resource", "dimension", "start" or the named event
  std::string line;     // the whole line as written, without the newline
  // The line parsed (include <nlohmann/json.hpp> to use it).
  nlohmann::ordered_json Fields() const;
};

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Sink, Source };

class AnalyticsService {
 public:
  void Initialize();
  bool initialized() const { return initialized_; }
  void Progression(ProgressionStatus status, const std::string& world, const std::string& level);
  void Design(const std::string& path, float value = 1.0f);
  void Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                const std::string& itemId);
  void SetCustomDimension01(const std::string& value);
  const std::string& customDimension01() const { return dimension01_; }

 private:
  bool initialized_ = false;
  std::string dimension01_;
};

// A property value of the secondary service: text, a whole number, a number or a flag.
class AnalyticsValue {
 public:
  using Storage = std::variant<std::string, long long, double, bool>;
  AnalyticsValue(const char* text) : value_(std::string(text ? text : "")) {}
  AnalyticsValue(std::string text) : value_(std::move(text)) {}
  AnalyticsValue(bool flag) : value_(flag) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  AnalyticsValue(T number) : value_(static_cast<long long>(number)) {}
  template <std::floating_point T>
  AnalyticsValue(T number) : value_(static_cast<double>(number)) {}
  const Storage& value() const { return value_; }
  bool operator==(const AnalyticsValue&) const = default;

 private:
  Storage value_;
};

using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

class SecondaryAnalyticsService {
 public:
  // The key is not written anywhere in the clear (see the line format above).
  void Start(const std::string& applicationKey, bool logging);
  bool started() const { return started_; }
  // With logging on, each event is also written to the engine log.
  bool logging() const { return logging_; }
  void Event(const std::string& name, const AnalyticsProperties& properties = {});

 private:
  bool started_ = false;
  bool logging_ = false;
};

// The analytics of the current engine: both services and the event record.
class AnalyticsModule;
namespace Analytics {
AnalyticsService& Primary();
SecondaryAnalyticsService& Secondary();
// Every event of this engine, in order (the publisher's level notifications included).
const std::vector<AnalyticsEvent>& Events();
// Events with this name (progression, design … or a named secondary event).
std::vector<AnalyticsEvent> EventsNamed(const std::string& name);
// Forgets the in-memory record; the file keeps its lines.
void ClearEvents();
// Where the lines go: <data dir>/analytics.jsonl, or empty when the run has no data directory.
std::string FilePath();
}  // namespace Analytics

}  // namespace engine
