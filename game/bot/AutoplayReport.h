#pragma once
// AutoplayReport: what the autoplay bot did in a level, printed as it goes (one line per step) and
// written at the end as JSON (docs/command-line.md, "Autoplay report"):
//   {"level":0,"scene":"Tutorial 1","state":"SUCCESS",
//    "steps":[{"action":"Adjust","ratings":["Perfect","Almost","Perfect"]},
//             {"action":"Accessory","ratings":[],"choices":[{"group":"Top","item":"TopStripes","paid":"coins","price":60}]}],
//    "pose":{"group":"Pose","item":"Victory","paid":"coins","price":150},
//    "reward":120,"likes":153,"currency":140,"coinsSpent":60,"gameTime":21.5}
// plus "stuck" (why the run stopped) when the bot got no further. Only accessory steps list choices;
// "pose" only once a pose was taken. AutoplayRunReport holds the levels of a run.
#include <string>
#include <vector>

// One pick of the accessory step: the tab's group, the item's label (a free record's or colour's
// asset name), how it was obtained ("free", "coins" or "video") and the item's price in coins
// (0 without an item).
struct AutoplayChoice {
  std::string group;
  std::string item;
  std::string paid;
  int price = 0;

  bool operator==(const AutoplayChoice&) const = default;
};

struct AutoplayStep {
  std::string action;                // "Adjust", "Resize", "Smooth", "Accessory" …
  std::vector<std::string> ratings;  // what the rating label showed, in order
  std::vector<AutoplayChoice> choices;  // the accessory step's picks, in order
};

struct AutoplayReport {
  int level = -1;          // 0-based, as stored ("LEVEL_ID")
  std::string scene;       // the level scene's name
  std::string state;       // the game state where the run ended ("GAME" …; "NONE" before a level)
  std::vector<AutoplayStep> steps;
  AutoplayChoice pose;     // the pose taken at the end (empty `paid` until then)
  int reward = 0;          // coins paid by the success screen
  int likes = 0;           // the likes of the level's photo
  int currency = 0;
  int coinsSpent = 0;      // the prices of the picks paid with coins
  double gameTime = 0;     // game seconds since the start of the run
  std::string stuck;       // empty unless the bot got stuck

  // Compact JSON, members in the order above ("pose" and "stuck" only when set).
  std::string ToJson() const;

  // The printed line of one step (`index` 0-based, shown + 1): its ratings, then its picks:
  //   autoplay: Tutorial 1 step 1 Adjust: Perfect, Almost, Perfect
  //   autoplay: Tutorial 1 step 2 Accessory: Top TopStripes (coins 60), Shoes ShoesRed (free), Bags BagRed (video)
  //   autoplay: Tutorial 1 step 2 Accessory: no ratings
  std::string StepLine(size_t index) const;
  // The closing line of the level: number and index, scene, each step with its ratings (the
  // accessory step with its count of picks), reward, coins after, likes and game seconds:
  //   autoplay: level 1 (index 0) "Tutorial 1": Adjust Perfect Almost Perfect, Accessory 3 picks; reward 120, coins 200, likes 153, 21.5 s
  // followed by "; ended in <state>" unless the level ended in SUCCESS, and "; stuck: …" when stuck.
  std::string SummaryLine() const;
};

// The report of a whole run: {"levels":[one AutoplayReport per level reached],"currency":…,"gameTime":…}.
struct AutoplayRunReport {
  std::vector<AutoplayReport> levels;
  int currency = 0;
  double gameTime = 0;

  std::string ToJson() const;
  // Writes ToJson() and a newline to `path`; false (with an error in the log) when it cannot.
  bool WriteFile(const std::string& path) const;
};
