/*
 * Takes scripted touch, tap and text input from its JSON text through to what a game reads. Parse
 * turns a JSON array into a list of steps or fills an error string, and PlayScript or
 * PlayScriptFile feeds those steps into the input state as frames advance game time. The tests
 * that only parse create no TestWorld. Those that play a script create one first, since playback
 * is measured against its frames and clock, and then read the outcome through Input, the log and
 * the script's own status.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// One touch change as a game would see it. Frame and game time show when a step played; position
// is in pixels.
struct Seen {
  int frame;
  double time;
  TouchPhase phase;
  Vector2 position;
};

// Runs frames and notes each frame a touch began, moved or ended.
std::vector<Seen> Record(TestWorld& w, int frames, int finger = 0) {
  std::vector<Seen> out;
  for (int i = 0; i < frames; ++i) {
    // The frame has to run before the touches are read, so an entry carries the number and time of
    // the frame that produced it.
    w.Frame();
    for (int t = 0; t < Input::touchCount(); ++t) {
      Touch touch = Input::GetTouch(t);
      // Skipping Stationary keeps a held finger from adding an entry per frame, so the list length
      // equals the number of changes for that finger.
      if (touch.fingerId == finger && touch.phase != TouchPhase::Stationary)
        out.push_back({Time::frameCount(), Time::timeAsDouble(), touch.phase, touch.position});
    }
  }
  return out;
}

}  // namespace

TEST(InputScript, PlaysStepsAtTheirGameTime) {
  TestWorld w;
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse(R"([{"t": 0, "phase": "down", "x": 0.5, "y": 0.5},
                           {"t": 0.5, "phase": "move", "x": 0.6, "y": 0.25},
                           {"t": 1.0, "phase": "up", "x": 0.7, "y": 0.25}])",
                      "tap.json", &error))
      << error;
  // The duration is the time of the last step.
  EXPECT_DOUBLE_EQ(s.duration(), 1.0);
  InputEvents::PlayScript(s);
  EXPECT_TRUE(InputEvents::scriptPlaying());
  // 70 frames of 1/60 s are about 1.17 s, which passes the last step at 1.0 s and leaves some
  // frames in which nothing more may arrive.
  std::vector<Seen> seen = Record(w, 70);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].frame, 1);
  EXPECT_TRUE(seen[0].position == Vector2(270, 480));  // viewport to pixels, origin bottom-left
  EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
  // A step must not play before its time and must play in the first frame that reaches it, so the
  // window is one frame wide. The 1e-6 allows for rounding in the summed frame times.
  EXPECT_GE(seen[1].time, 0.5 - 1e-6);
  EXPECT_LT(seen[1].time, 0.5 + 1.0 / 60);
  // On the 540 x 960 screen this is 0.6 * 540 = 324 and 0.25 * 960 = 240.
  EXPECT_TRUE(seen[1].position == Vector2(324, 240));
  EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
  EXPECT_GE(seen[2].time, 1.0 - 1e-6);
  EXPECT_LT(seen[2].time, 1.0 + 1.0 / 60);
  EXPECT_TRUE(seen[2].position == Vector2(378, 240));
  // Playback ends by itself once the last step has played.
  EXPECT_FALSE(InputEvents::scriptPlaying());
}

TEST(InputScript, TimesCountFromTheStartOfPlaybackInGameTime) {
  TestWorld w;
  w.Frames(30);  // half a second in
  InputScript s;
  // Two steps may share a time; the parser refuses only a time smaller than the one before.
  ASSERT_TRUE(s.Parse(R"([{"t": 0.25, "phase": "down", "x": 0, "y": 1, "finger": 1},
                           {"t": 0.25, "phase": "up", "x": 0, "y": 1, "finger": 1}])",
                      "late.json"));
  InputEvents::PlayScript(s);
  Time::SetTimeScale(0.5f);  // game time runs at half speed: 0.25 s of it take 30 frames
  std::vector<Seen> seen = Record(w, 40, 1);
  ASSERT_EQ(seen.size(), 2u);
  // At half speed a frame adds 1/120 s of game time, so 0.25 s take 0.25 * 120 = 30 frames, on top
  // of the 30 that ran before playback started.
  EXPECT_EQ(seen[0].frame, 30 + 30);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  // The limits 0 and 1 are valid coordinates: y = 1 is the top edge, 960 pixels up.
  EXPECT_TRUE(seen[0].position == Vector2(0, 960));
  EXPECT_EQ(seen[1].frame, 30 + 31);  // a tap within one frame still spans two
  EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
}

// Faults in the document as a whole are reported with the script's name, faults in a step with its
// index counted from 0.
TEST(InputScript, BadScriptsNameTheStep) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Some rules depend on earlier steps, so their cases need two: times may not decrease, and a
  // finger may not go down while it is held. A tap counts as a press here, so tapping with a held
  // finger 0 fails like a second "down". Coordinates are reported with six decimals, which is why
  // 1.5 is expected as 1.500000.
  const Case cases[] = {
      {"[{\"t\": 0, ", "input script \"bad.json\": not valid JSON"},
      {R"({"t": 0})", "input script \"bad.json\": must be a JSON array of steps"},
      {R"([3])", "step 0: must be an object"},
      {R"([{"phase": "down", "x": 0, "y": 0}])", "step 0: \"t\" (seconds) is missing or not a number"},
      {R"([{"t": -1, "phase": "down", "x": 0, "y": 0}])", "step 0: \"t\" must not be negative"},
      {R"([{"t": 1, "phase": "down", "x": 0, "y": 0}, {"t": 0.5, "phase": "up", "x": 0, "y": 0}])", "step 1: \"t\" goes back in time"},
      {R"([{"t": 0, "phase": "tap", "x": 0, "y": 0}])", "step 0: \"phase\" must be \"down\", \"move\" or \"up\""},
      {R"([{"t": 0, "phase": "down", "x": 1.5, "y": 0}])", "step 0: \"x\" = 1.500000 is outside the viewport (0..1)"},
      {R"([{"t": 0, "phase": "down", "x": 0}])", "step 0: \"y\" is missing or not a number"},
      {R"([{"t": 0, "phase": "down", "x": 0, "y": 0, "finger": 2}])", "step 0: \"finger\" must be 0 or 1"},
      {R"([{"t": 0, "phase": "move", "x": 0, "y": 0}])", "step 0: \"move\" for finger 0 that is not down"},
      {R"([{"t": 0, "phase": "down", "x": 0, "y": 0}, {"t": 0, "phase": "down", "x": 0, "y": 0}])",
       "step 1: finger 0 goes down while already down"},
      {R"([{"t": 0, "tap": ""}])", "step 0: \"tap\" must name a UI object"},
      {R"([{"t": 0, "tap": 7}])", "step 0: \"tap\" must name a UI object"},
      {R"([{"t": 0, "tap": "Play", "x": 0.5}])", "step 0: a tap step names its object instead of \"x\""},
      {R"([{"t": 0, "tap": "Play", "phase": "down"}])", "step 0: a tap step names its object instead of \"phase\""},
      {R"([{"tap": "Play"}])", "step 0: \"t\" (seconds) is missing or not a number"},
      {R"([{"t": 0, "phase": "down", "x": 0, "y": 0}, {"t": 1, "tap": "Play"}])",
       "step 1: finger 0 goes down while already down"},
      {R"([{"t": 0, "tap": "Play", "finger": 3}])", "step 0: \"finger\" must be 0 or 1"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, "bad.json", &error)) << c.text;
    // A substring match lets most cases leave out the script name that comes first in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    // A failed parse leaves no steps behind, not even the good step 0 in the cases where step 1 is
    // at fault.
    EXPECT_TRUE(s.steps().empty());
  }
}

TEST(InputScript, FilesReportErrorsInTheLog) {
  TestWorld w;
  EXPECT_FALSE(InputEvents::PlayScriptFile(w.Path("missing.json")));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "input script \"" + w.Path("missing.json") + "\": cannot be read"));

  std::string path = w.Path("steps.json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(path) << R"([{"t": 0, "phase": "down", "x": 0.1, "y": 0.1}, {"t": 0.1, "phase": "up", "x": 2, "y": 0.1}])";
  EXPECT_FALSE(InputEvents::PlayScriptFile(path));
  // Step 0 is valid, yet the fault in step 1 rejects the whole file, so nothing starts playing.
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "input script \"" + path + "\": step 1: \"x\" = 2.000000 is outside the viewport"))
      << w.log().Dump();
  EXPECT_FALSE(InputEvents::scriptPlaying());

  // Opening the stream again truncates the file, so the bad script is replaced rather than
  // extended. A script may end with a finger still down.
  std::ofstream(path) << R"([{"t": 0, "phase": "down", "x": 0.1, "y": 0.1}])";
  EXPECT_TRUE(InputEvents::PlayScriptFile(path));
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputScript, TapStepsNameTheirObjectAndLeaveTheFingerUp) {
  InputScript s;
  std::string error;
  // Finger 0 taps and goes down at the same time, 0.5. That parses only because a tap counts as a
  // full press and release; a finger left down by the tap would make the next step an error.
  ASSERT_TRUE(s.Parse(R"([{"t": 0.5, "tap": "Canvas/Menu/Play"},
                           {"t": 0.5, "phase": "down", "x": 0.2, "y": 0.2},
                           {"t": 1, "tap": "Shop", "finger": 1},
                           {"t": 1, "phase": "up", "x": 0.2, "y": 0.2}])",
                      "taps.json", &error))
      << error;
  ASSERT_EQ(s.steps().size(), 4u);
  EXPECT_EQ(s.steps()[0].phase, InputScriptStep::Phase::Tap);
  EXPECT_EQ(s.steps()[0].target, "Canvas/Menu/Play");
  // The finger defaults to 0 when a step does not give one.
  EXPECT_EQ(s.steps()[0].finger, 0);
  EXPECT_EQ(s.steps()[2].target, "Shop");
  EXPECT_EQ(s.steps()[2].finger, 1);
}

TEST(InputScript, ATapWithNothingToFindItInStopsTheScript) {
  TestWorld w;  // no UI: nobody installed a tap resolver
  InputScript s;
  ASSERT_TRUE(s.Parse(R"([{"t": 0, "tap": "Play"}, {"t": 0.5, "phase": "down", "x": 0.5, "y": 0.5}])", "taps.json"));
  InputEvents::PlayScript(s);
  // One second of frames goes past the second step at 0.5 s, so its touch would show up if the
  // script were still running.
  w.Frames(60);
  EXPECT_FALSE(InputEvents::scriptPlaying());
  EXPECT_EQ(InputEvents::scriptError(), "input script \"taps.json\": step 0: tap \"Play\": no UI to find it in");
  EXPECT_TRUE(w.log().Has(LogLevel::Error, InputEvents::scriptError()));
  // A step that fails during playback also asks the engine to quit, so a scripted run ends instead
  // of idling on.
  EXPECT_TRUE(w.engine().quitRequested());
  EXPECT_EQ(Input::touchCount(), 0);  // the later steps do not play

  InputEvents::PlayScript(s);  // a new script starts without the old error
  // No frame has run since the call above, so PlayScript itself must have cleared the error.
  EXPECT_EQ(InputEvents::scriptError(), "");
}

TEST(InputScript, TextStepsTypeTheirTextInTheirFrame) {
  TestWorld w;
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse(R"([{"t": 0, "phase": "down", "x": 0.5, "y": 0.5},
                           {"t": 0.05, "text": "Mira\n"},
                           {"t": 0.1, "phase": "up", "x": 0.5, "y": 0.5}])",
                      "typing.json", &error))
      << error;
  ASSERT_EQ(s.steps().size(), 3u);
  EXPECT_EQ(s.steps()[1].phase, InputScriptStep::Phase::Text);
  // Text shares the target field with the object names of tap steps. The raw string holds a
  // backslash and an n, which the JSON parser turns into a real newline.
  EXPECT_EQ(s.steps()[1].target, "Mira\n");
  InputEvents::PlayScript(s);
  std::vector<std::string> typed;
  // Eight frames reach 0.13 s, past the release at 0.1 s. Reading after each frame gives one entry
  // per frame, so text that came twice or lingered would show.
  for (int i = 0; i < 8; ++i) {
    w.Frame();
    typed.push_back(Input::inputString());
  }
  // Step 1 is due at 0.05 s: the third frame of 1/60 s after the start of playback reaches it.
  EXPECT_EQ(typed, (std::vector<std::string>{"", "", "Mira\n", "", "", "", "", ""}));
}

// A step with "text" is judged as a text step even when it also has "tap", so the message speaks
// of the text step and names the extra field.
TEST(InputScript, BadTextStepsNameTheStep) {
  const struct {
    const char* script;
    const char* problem;
  } cases[] = {
      {R"([{"t": 0, "text": ""}])", "step 0: \"text\" must be the text to type"},
      {R"([{"t": 0, "text": 5}])", "step 0: \"text\" must be the text to type"},
      {R"([{"t": 0, "text": "a", "tap": "Name"}])", "step 0: a text step types on the keyboard and takes no \"tap\""},
      {R"([{"t": 0, "text": "a", "x": 0.5}])", "step 0: a text step types on the keyboard and takes no \"x\""},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.script, "typing.json", &error)) << c.script;
    // Here the expected part includes the script name, so the full start of the message is
    // checked.
    EXPECT_NE(error.find(std::string("input script \"typing.json\": ") + c.problem), std::string::npos)
        << c.script << "\n" << error;
  }
}
