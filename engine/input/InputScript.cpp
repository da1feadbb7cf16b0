/*
 * Reads a JSON array of input steps, checks each one and stores the list only when the whole
 * script is valid. LoadFile reads a file and hands its text to Parse, which builds the steps in a
 * local vector and collects problems instead of stopping at the first. A step's own members are
 * checked first, then its finger against the state left by earlier accepted steps, so array order
 * matters. After a failure the object holds the source name and no steps.
 */
#include "engine/input/InputScript.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>  // Required for: parsing the step array

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* PhaseName(InputScriptStep::Phase p) {
  switch (p) {
    case InputScriptStep::Phase::Down: return "down";
    case InputScriptStep::Phase::Move: return "move";
    case InputScriptStep::Phase::Up: return "up";
    case InputScriptStep::Phase::Tap: return "tap";
    case InputScriptStep::Phase::Text: return "text";
  }
  return "?";
}

}  // namespace

// The old steps are dropped first, so a failed parse cannot leave a previous script in place.
// `error` is written only on failure; a success leaves the caller's string as it was. An empty
// array is valid and gives a script without steps.
bool InputScript::Parse(const std::string& text, const std::string& source, std::string* error) {
  steps_.clear();
  source_ = source;
  std::vector<std::string> problems;
  auto fail = [&](const std::string& msg) { problems.push_back("input script \"" + source + "\": " + msg); };

  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    fail(std::string("not valid JSON (") + e.what() + ")");
  }
  if (problems.empty() && !json.is_array()) fail("must be a JSON array of steps");

  std::vector<InputScriptStep> steps;
  if (problems.empty()) {
    // Carried from step to step, like the time of the last accepted step. A rejected step changes
    // neither, so one bad "down" can also make the "up" after it fail as not down.
    bool down[2] = {false, false};
    double lastT = 0;
    for (size_t i = 0; i < json.size(); ++i) {
      const nlohmann::json& j = json[i];
      std::string at = "step " + std::to_string(i) + ": ";
      // Comparing with this count later tells whether the current step added a problem; one step
      // may report several before it is dropped.
      size_t before = problems.size();
      if (!j.is_object()) {
        fail(at + "must be an object {\"t\", \"phase\", \"x\", \"y\", \"finger\"}, {\"t\", \"tap\"} or {\"t\", \"text\"}");
        continue;
      }
      InputScriptStep s;
      auto t = j.find("t");
      // Steps may share a time: after 2.0, another 2.0 passes and 1.5 fails.
      if (t == j.end() || !t->is_number()) fail(at + "\"t\" (seconds) is missing or not a number");
      else if ((s.t = t->get<double>()) < 0) fail(at + "\"t\" must not be negative");
      else if (s.t < lastT) fail(at + "\"t\" goes back in time (" + std::to_string(s.t) + " after " + std::to_string(lastT) + ")");
      auto tap = j.find("tap");
      auto typed = j.find("text");
      // A text step is finished inside this branch, because it has no finger to check against the
      // press and release order.
      if (typed != j.end()) {
        s.phase = InputScriptStep::Phase::Text;
        if (!typed->is_string() || typed->get<std::string>().empty()) fail(at + "\"text\" must be the text to type");
        else s.target = typed->get<std::string>();
        for (const char* member : {"phase", "x", "y", "tap", "finger"})
          if (j.contains(member)) fail(at + "a text step types on the keyboard and takes no \"" + member + "\"");
        if (problems.size() != before) continue;
        lastT = s.t;
        steps.push_back(s);
        continue;
      }
      if (tap != j.end()) {
        s.phase = InputScriptStep::Phase::Tap;
        if (!tap->is_string() || tap->get<std::string>().empty())
          fail(at + "\"tap\" must name a UI object (its name, or its path from the canvas)");
        else s.target = tap->get<std::string>();
        // "finger" is not refused here: a tap may choose which finger it uses.
        for (const char* member : {"phase", "x", "y"})
          if (j.contains(member)) fail(at + "a tap step names its object instead of \"" + member + "\"");
      } else {
        auto phase = j.find("phase");
        std::string ph = phase != j.end() && phase->is_string() ? phase->get<std::string>() : "";
        if (ph == "down") s.phase = InputScriptStep::Phase::Down;
        else if (ph == "move") s.phase = InputScriptStep::Phase::Move;
        else if (ph == "up") s.phase = InputScriptStep::Phase::Up;
        else fail(at + "\"phase\" must be \"down\", \"move\" or \"up\" (or the step a \"tap\" on a UI object)");
        for (const char* axis : {"x", "y"}) {
          auto v = j.find(axis);
          if (v == j.end() || !v->is_number()) {
            fail(at + "\"" + axis + "\" is missing or not a number");
            continue;
          }
          double d = v->get<double>();
          if (d < 0 || d > 1) fail(at + "\"" + axis + "\" = " + std::to_string(d) + " is outside the viewport (0..1)");
          (axis[0] == 'x' ? s.x : s.y) = static_cast<float>(d);
        }
      }
      auto finger = j.find("finger");
      if (finger != j.end()) {
        // The type is tested before the value is read, since get<int> throws on a string. A number
        // written as 1.0 is refused too.
        if (!finger->is_number_integer() || (finger->get<int>() != 0 && finger->get<int>() != 1))
          fail(at + "\"finger\" must be 0 or 1");
        else s.finger = finger->get<int>();
      }
      // Must precede the finger checks: after a bad "finger", s.finger is still 0 and the wrong
      // finger would be judged.
      if (problems.size() != before) continue;
      bool& isDown = down[s.finger];
      const bool presses = s.phase == InputScriptStep::Phase::Down || s.phase == InputScriptStep::Phase::Tap;
      if (presses && isDown)
        fail(at + "finger " + std::to_string(s.finger) + " goes down while already down");
      else if (!presses && !isDown)
        fail(at + "\"" + PhaseName(s.phase) + "\" for finger " + std::to_string(s.finger) + " that is not down");
      if (problems.size() != before) continue;
      // A tap counts as a press above but leaves the finger up, as it includes its own release.
      // Two taps in a row pass; a tap while the finger is held fails.
      if (s.phase == InputScriptStep::Phase::Down) isDown = true;
      if (s.phase == InputScriptStep::Phase::Up) isDown = false;
      lastT = s.t;
      steps.push_back(s);
    }
  }

  if (!problems.empty()) {
    if (error) {
      error->clear();
      for (auto& p : problems) *error += p + "\n";
    }
    return false;
  }
  steps_ = std::move(steps);
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string problems;
  bool ok = false;
  if (!in) {
    problems = "input script \"" + path + "\": cannot be read\n";
    // Parse is not reached on this path, so its reset of steps and source is repeated here.
    steps_.clear();
    source_ = path;
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    ok = Parse(ss.str(), path, &problems);
  }
  if (!ok) {
    // Parse joins its problems with newlines; splitting them gives each its own log entry.
    std::istringstream lines(problems);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) Log::Error(line);
  }
  if (error) *error = problems;
  return ok;
}

}  // namespace engine
