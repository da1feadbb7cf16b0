#pragma once
// Analytics services the game reports to. Both are local implementations here: every event is
// appended as one JSON line to <data dir>/analytics.jsonl and kept in memory (tests read it).
// A vendor adapter would replace them behind the same calls.
//
// Line format: {"service":"primary"|"secondary","event":NAME, ...fields}
//   primary progression: {"service":"primary","event":"progression","status":"start"|"complete"|"fail","world":W,"level":L}
//   primary design:      {"service":"primary","event":"design","path":P,"value":V}
//   primary resource:    {"service":"primary","event":"resource","flow":"sink"|"source","currency":C,"amount":A,"itemType":T,"itemId":I}
//   primary dimension:   {"service":"primary","event":"dimension","index":1,"value":V}
//   secondary start:     {"service":"secondary","event":"start","key":K,"logging":true}
//   secondary named:     {"service":"secondary","event":NAME,"properties":{...}}
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AnalyticsEvent {
  std::string service;  // "primary" or "secondary"
  std::string name;     // "progression", "design", "resource", "dimension", "start" or the named event
  nlohmann::ordered_json fields;  // the whole line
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

// Property values of the secondary service: text or numbers.
using AnalyticsProperties = std::map<std::string, nlohmann::ordered_json>;

class SecondaryAnalyticsService {
 public:
  void Start(const std::string& applicationKey, bool logging);
  bool started() const { return started_; }
  void Event(const std::string& name, const AnalyticsProperties& properties = {});

 private:
  bool started_ = false;
};

// The analytics of the current engine: both services and the event record.
class AnalyticsModule;
namespace Analytics {
AnalyticsService& Primary();
SecondaryAnalyticsService& Secondary();
// Every event of this run, in order.
const std::vector<AnalyticsEvent>& Events();
// Events with this name (progression, design … or a named secondary event).
std::vector<AnalyticsEvent> EventsNamed(const std::string& name);
void ClearEvents();
}  // namespace Analytics

}  // namespace engine
