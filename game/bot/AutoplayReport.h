#pragma once
// AutoplayReport: what the autoplay bot did in a level, printed as it goes (one line per step) and
// written at the end as JSON (docs/command-line.md, "Autoplay report"):
//   {"level":0,"scene":"Tutorial 1","state":"GAME",
//    "steps":[{"action":"Adjust","ratings":["Perfect","Almost","Perfect"]},{"action":"Accessory","ratings":[]}],
//    "currency":200,"gameTime":21.5}
// plus "stuck" (why the run stopped) when the bot got no further.
#include <string>
#include <vector>

struct AutoplayStep {
  std::string action;                // "Adjust", "Resize", "Smooth", "Accessory" …
  std::vector<std::string> ratings;  // what the rating label showed, in order
};

struct AutoplayReport {
  int level = -1;          // 0-based, as stored ("LEVEL_ID")
  std::string scene;       // the level scene's name
  std::string state;       // the game state where the run ended ("GAME" …; "NONE" before a level)
  std::vector<AutoplayStep> steps;
  int currency = 0;
  double gameTime = 0;     // game seconds since the start of the run
  std::string stuck;       // empty unless the bot got stuck

  // Compact JSON, members in the order above ("stuck" only when set).
  std::string ToJson() const;
  // Writes ToJson() and a newline to `path`; false (with an error in the log) when it cannot.
  bool WriteFile(const std::string& path) const;

  // The printed line of one step (`index` 0-based, shown + 1):
  //   autoplay: Tutorial 1 step 1 Adjust: Perfect, Almost, Perfect
  //   autoplay: Tutorial 1 step 2 Accessory: no ratings
  std::string StepLine(size_t index) const;
  // The closing line of the level:
  //   autoplay: level 1 "Tutorial 1" ended in GAME after 2 steps, currency 200, 21.5 s
  // followed by "; stuck: …" when stuck.
  std::string SummaryLine() const;
};
