/*
 * Turns the bot's record of a run into JSON and into printed lines. LevelJson builds one level's
 * object for both ToJson methods, so a level reads the same alone or inside a run, and Dump makes
 * the text. WriteFile puts the run's JSON on disk, while StepLine and SummaryLine build their text
 * straight from the same fields. None of these methods changes the report it reads.
 */
#include "game/bot/AutoplayReport.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>  // ordered JSON: members in the documented order

#include "engine/core/Log.h"

namespace {

nlohmann::ordered_json ChoiceJson(const AutoplayChoice& c) {
  return {{"group", c.group}, {"item", c.item}, {"paid", c.paid}, {"price", c.price}};
}

nlohmann::ordered_json LevelJson(const AutoplayReport& r) {
  nlohmann::ordered_json steps_json = nlohmann::ordered_json::array();
  for (const AutoplayStep& s : r.steps) {
    nlohmann::ordered_json step;
    step["action"] = s.action;
    step["ratings"] = s.ratings;
    // Keyed on the action's exact text: an accessory step without picks still gets an empty array,
    // while a step of another kind gets no such member.
    if (s.action == "Accessory") {
      nlohmann::ordered_json choices = nlohmann::ordered_json::array();
      for (const AutoplayChoice& c : s.choices) choices.push_back(ChoiceJson(c));
      step["choices"] = std::move(choices);
    }
    steps_json.push_back(std::move(step));
  }
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["scene"] = r.scene;
  j["state"] = r.state;
  j["steps"] = std::move(steps_json);
  // A recorded pose carries one of the payment words, so an empty `paid` means that none was
  // taken.
  if (!r.pose.paid.empty()) j["pose"] = ChoiceJson(r.pose);
  j["reward"] = r.reward;
  j["likes"] = r.likes;
  j["currency"] = r.currency;
  j["coinsSpent"] = r.coinsSpent;
  j["gameTime"] = r.gameTime;
  if (!r.stuck.empty()) j["stuck"] = r.stuck;
  return j;
}

// Replaces bad UTF-8 rather than throwing: a scene name is designer text.
std::string Dump(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string AutoplayReport::ToJson() const { return Dump(LevelJson(*this)); }

std::string AutoplayRunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["levels"] = nlohmann::ordered_json::array();
  for (const AutoplayReport& level : levels) j["levels"].push_back(LevelJson(level));
  j["currency"] = currency;
  j["gameTime"] = gameTime;
  return Dump(j);
}

bool AutoplayRunReport::WriteFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << ToJson() << '\n';
  // Flushed before the check, because a write error may show only when the buffered text is pushed
  // out. A file that could not be opened leaves the stream failed as well and ends in the same
  // branch.
  out.flush();
  if (!out) {
    engine::Log::Error("autoplay: cannot write the report to '" + path + "'");
    return false;
  }
  return true;
}

std::string AutoplayReport::StepLine(size_t index) const {
  std::string line = "autoplay: " + scene + " step " + std::to_string(index + 1);
  // An index past the end gives the prefix alone: index 2 with two steps yields "step 3" and no
  // action.
  if (index >= steps.size()) return line;
  const AutoplayStep& s = steps[index];
  line += " " + s.action + ": ";
  if (s.ratings.empty() && s.choices.empty()) return line + "no ratings";
  for (size_t i = 0; i < s.ratings.size(); ++i) line += (i ? ", " : "") + s.ratings[i];
  if (!s.ratings.empty() && !s.choices.empty()) line += "; ";
  for (size_t i = 0; i < s.choices.size(); ++i) {
    const AutoplayChoice& c = s.choices[i];
    line += (i ? ", " : "") + c.group + " " + c.item + " (" + c.paid;
    if (c.paid == "coins") line += " " + std::to_string(c.price);
    line += ")";
  }
  return line;
}

std::string AutoplayReport::SummaryLine() const {
  // A negative level is the default of a report that never got a level, so the line gives only the
  // state and the reason.
  if (level < 0) {
    std::string line = "autoplay: no level reached, ended in " + state;
    return stuck.empty() ? line : line + "; stuck: " + stuck;
  }
  std::string line = "autoplay: level " + std::to_string(level + 1) + " (index " + std::to_string(level) + ") \"" +
                     scene + "\":";
  if (steps.empty()) line += " no steps";
  for (size_t i = 0; i < steps.size(); ++i) {
    const AutoplayStep& s = steps[i];
    line += (i ? ", " : " ") + s.action;
    if (s.action == "Accessory") {
      line += " " + std::to_string(s.choices.size()) + (s.choices.size() == 1 ? " pick" : " picks");
      continue;
    }
    for (const std::string& rating : s.ratings) line += " " + rating;
  }
  char seconds[32];
  // std::to_string would print six decimals; this gives one, so 21.46 becomes 21.5.
  std::snprintf(seconds, sizeof seconds, "%.1f", gameTime);
  line += "; reward " + std::to_string(reward) + ", coins " + std::to_string(currency) + ", likes " +
          std::to_string(likes) + ", " + seconds + " s";
  if (state != "SUCCESS") line += "; ended in " + state;
  if (!stuck.empty()) line += "; stuck: " + stuck;
  return line;
}
