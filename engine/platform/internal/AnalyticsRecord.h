#pragma once
// Shared by the services of engine/platform that report to the analytics record (the publisher SDK's
// level notifications): one line appended to the file and kept in memory.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::platform_internal {

// `line` must start with "service" and "event" members matching the arguments.
void RecordAnalyticsLine(const std::string& service, const std::string& name, const nlohmann::ordered_json& line);

// A number as analytics lines write it: whole values without a decimal point, others in their
// shortest float form.
nlohmann::ordered_json AnalyticsNumber(double value, bool fromFloat);

}  // namespace engine::platform_internal
