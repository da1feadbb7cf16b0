/*
 * Runs CommandLine::Parse on argument lists and checks either the fields it fills or the exact
 * error text it returns. Two tables carry most of the work: accepted lists come with a function
 * that inspects the result, rejected ones with the full message. The remaining tests cover the
 * defaults, the precedence of --help, the argc/argv form, the usage text and the policy names. A
 * new option needs a row in the tables and an entry in the usage list, since neither is derived
 * from the parser.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One accepted argument list. The check runs only once the parse has succeeded, so it can look at
// the fields straight away.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const CommandLine&)> check;
};

// One rejected argument list, given like the good ones without the program name.
struct BadCase {
  std::vector<std::string> args;
  std::string error;  // the whole message, which names the argument
};

// Makes the label that tells which table row failed. Arguments are not quoted, so one that
// contains a space, such as "/tmp/player one", looks like two.
std::string Join(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

}  // namespace

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  CommandLine c = CommandLine::Parse(std::vector<std::string>{});
  EXPECT_TRUE(c.ok());
  EXPECT_FALSE(c.headless);
  EXPECT_EQ(c.dataDir, "");
  EXPECT_EQ(c.contentDir, "");
  EXPECT_FALSE(c.frames);
  EXPECT_FALSE(c.autoplay);
  EXPECT_FALSE(c.seed);
  EXPECT_TRUE(c.remotes.empty());
  // An absent --ads leaves this empty instead of picking a policy, so a caller can tell "not
  // given" from each of the four choices. The size and the clock work the same way.
  EXPECT_FALSE(c.ads);
  EXPECT_EQ(c.screenshot, "");
  EXPECT_FALSE(c.size);
  EXPECT_EQ(c.logFile, "");
  EXPECT_FALSE(c.validate);
  EXPECT_EQ(c.script, "");
  EXPECT_EQ(c.report, "");
  EXPECT_TRUE(c.devOptions.empty());
  EXPECT_FALSE(c.clock);
  EXPECT_FALSE(c.help);
}

TEST(CommandLine, GoodArguments) {
  // Values may follow as the next argument or after an equals sign, and rows cover both forms. A
  // repeated single-value option keeps the last one, so --frames 10 --frames 20 gives 20, while
  // --remote and --dev-option collect every use. A seed may be negative: "-7" is taken as a value
  // despite its dash.
  const std::vector<GoodCase> cases = {
      {{"--headless"}, [](const CommandLine& c) { EXPECT_TRUE(c.headless); }},
      {{"--data", "/tmp/player one"}, [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "/tmp/player one"); }},
      {{"--data=/tmp/p"}, [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "/tmp/p"); }},
      {{"--content", "mods/content"}, [](const CommandLine& c) { EXPECT_EQ(c.contentDir, "mods/content"); }},
      {{"--frames", "0"}, [](const CommandLine& c) { EXPECT_EQ(c.frames, 0); }},
      {{"--frames", "600"}, [](const CommandLine& c) { EXPECT_EQ(c.frames, 600); }},
      {{"--autoplay", "3"}, [](const CommandLine& c) { EXPECT_EQ(c.autoplay, 3); }},
      {{"--seed", "42"}, [](const CommandLine& c) { EXPECT_EQ(c.seed, 42); }},
      {{"--seed", "-7"}, [](const CommandLine& c) { EXPECT_EQ(c.seed, -7); }},
      {{"--remote", "InterstitialsSetup=2", "--remote", "banned_lvl1=Game 16", "--remote=Empty="},
       [](const CommandLine& c) {
         // Overrides are kept in the order given. In "--remote=Empty=" the first equals sign ends
         // the option name and the second ends the key, which leaves an empty value; that is
         // allowed, while an empty key is not.
         std::vector<RemoteOverride> want = {
             {"InterstitialsSetup", "2"}, {"banned_lvl1", "Game 16"}, {"Empty", ""}};
         EXPECT_EQ(c.remotes, want);
       }},
      {{"--remote", "Formula=a=b"},
       [](const CommandLine& c) {
         // Guards the index below. Inside this lambda a failed ASSERT leaves only the lambda, and
         // the loop over the table goes on.
         ASSERT_EQ(c.remotes.size(), 1u);
         // The key ends at the first equals sign; later ones belong to the value.
         EXPECT_EQ(c.remotes[0], (RemoteOverride{"Formula", "a=b"}));
       }},
      {{"--ads", "complete"}, [](const CommandLine& c) { EXPECT_EQ(c.ads, AdsPolicy::Complete); }},
      {{"--ads", "skip"}, [](const CommandLine& c) { EXPECT_EQ(c.ads, AdsPolicy::Skip); }},
      {{"--ads", "unavailable"}, [](const CommandLine& c) { EXPECT_EQ(c.ads, AdsPolicy::Unavailable); }},
      {{"--ads=fail"}, [](const CommandLine& c) { EXPECT_EQ(c.ads, AdsPolicy::Fail); }},
      {{"--screenshot", "out/end.png"}, [](const CommandLine& c) { EXPECT_EQ(c.screenshot, "out/end.png"); }},
      {{"--size", "540x960"}, [](const CommandLine& c) { EXPECT_EQ(c.size, (WindowSize{540, 960})); }},
      {{"--size", "1080X1920"}, [](const CommandLine& c) { EXPECT_EQ(c.size, (WindowSize{1080, 1920})); }},
      {{"--log-file", "run.log"}, [](const CommandLine& c) { EXPECT_EQ(c.logFile, "run.log"); }},
      {{"--validate"}, [](const CommandLine& c) { EXPECT_TRUE(c.validate); }},
      {{"--script", "taps.json"}, [](const CommandLine& c) { EXPECT_EQ(c.script, "taps.json"); }},
      {{"--report", "report.json"}, [](const CommandLine& c) { EXPECT_EQ(c.report, "report.json"); }},
      {{"--dev-option", "NewSetupAfterFinish", "--dev-option", "ForceMeta"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.devOptions, (std::vector<std::string>{"NewSetupAfterFinish", "ForceMeta"}));
       }},
      {{"--clock", "2024-05-01T09:30:00+02:00"},
       // 07:30 UTC (1714548600 s since 1970) read at +02:00.
       [](const CommandLine& c) { EXPECT_EQ(c.clock, (ClockTime{1714548600000, 7200})); }},
      {{"--clock=2024-05-01T23:30:00-05:00"}, [](const CommandLine& c) { EXPECT_EQ(c.clock->utcOffsetSeconds, -18000); }},
      {{"--frames", "10", "--frames", "20"}, [](const CommandLine& c) { EXPECT_EQ(c.frames, 20); }},
      {{"--help"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"--headless", "--data", "d", "--autoplay", "2", "--seed", "1", "--ads", "skip", "--size", "64x128",
        "--screenshot", "s.png", "--log-file", "l.txt", "--frames", "5"},
       [](const CommandLine& c) {
         // Flags and options with values are mixed here to show that each option takes just its
         // own value: --headless does not swallow --data, and the frames at the very end are still
         // read.
         EXPECT_TRUE(c.headless);
         EXPECT_EQ(c.dataDir, "d");
         EXPECT_EQ(c.autoplay, 2);
         EXPECT_EQ(c.seed, 1);
         EXPECT_EQ(c.ads, AdsPolicy::Skip);
         EXPECT_EQ(c.size, (WindowSize{64, 128}));
         EXPECT_EQ(c.screenshot, "s.png");
         EXPECT_EQ(c.logFile, "l.txt");
         EXPECT_EQ(c.frames, 5);
       }},
  };
  for (const GoodCase& g : cases) {
    SCOPED_TRACE(Join(g.args));
    CommandLine c = CommandLine::Parse(g.args);
    // A rejected row ends the whole test here and prints the parser's message, because checking
    // the fields of a failed parse would say nothing useful.
    ASSERT_TRUE(c.ok()) << c.error;
    g.check(c);
  }
}

TEST(CommandLine, BadArgumentsNameTheArgument) {
  // Which message appears depends on how far a value gets. For --frames, "ten" and "+5" are not
  // numbers, "-1" is a number but negative, and 99999999999 is too large. For --size, "axb" breaks
  // the format, while "-4x100" fits it and fails on the limits. A following "--headless" counts as
  // a missing value for --data, but "-1" after --frames is taken as its value.
  const std::vector<BadCase> cases = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--frames=3x"}, "bad value '3x' for --frames: not a number"},
      {{"-h"}, "unknown option '-h'"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--data"}, "option '--data' needs a value (DIR)"},
      {{"--data", "--headless"}, "option '--data' needs a value (DIR)"},
      {{"--data="}, "option '--data' needs a value (DIR)"},
      {{"--frames"}, "option '--frames' needs a value (N)"},
      {{"--frames", "ten"}, "bad value 'ten' for --frames: not a number"},
      {{"--frames", "-1"}, "bad value '-1' for --frames: must not be negative"},
      {{"--frames", "99999999999"}, "bad value '99999999999' for --frames: out of range"},
      {{"--frames", "+5"}, "bad value '+5' for --frames: not a number"},
      {{"--autoplay", "0"}, "bad value '0' for --autoplay: must be at least 1"},
      {{"--autoplay", "two"}, "bad value 'two' for --autoplay: not a number"},
      {{"--seed", "1.5"}, "bad value '1.5' for --seed: not a number"},
      {{"--remote", "InterstitialsSetup"}, "bad value 'InterstitialsSetup' for --remote: expected KEY=VALUE"},
      {{"--remote", "=2"}, "bad value '=2' for --remote: expected KEY=VALUE"},
      {{"--remote"}, "option '--remote' needs a value (KEY=VALUE)"},
      {{"--ads", "sometimes"}, "bad value 'sometimes' for --ads: expected complete, skip, unavailable or fail"},
      {{"--ads", "Complete"}, "bad value 'Complete' for --ads: expected complete, skip, unavailable or fail"},
      {{"--size", "1080"}, "bad value '1080' for --size: expected WxH, for example 1080x1920"},
      {{"--size", "x1920"}, "bad value 'x1920' for --size: expected WxH, for example 1080x1920"},
      {{"--size", "axb"}, "bad value 'axb' for --size: expected WxH, for example 1080x1920"},
      {{"--size", "0x100"}, "bad value '0x100' for --size: width and height must be between 1 and 16384"},
      {{"--size", "-4x100"}, "bad value '-4x100' for --size: width and height must be between 1 and 16384"},
      {{"--size", "100000x100"}, "bad value '100000x100' for --size: width and height must be between 1 and 16384"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--dev-option"}, "option '--dev-option' needs a value (NAME)"},
      {{"--clock"}, "option '--clock' needs a value (ISO-8601-TIME)"},
      {{"--clock", "2024-05-01T09:30:00"},
       "bad value '2024-05-01T09:30:00' for --clock: expected an ISO 8601 time with its zone, for example "
       "2024-05-01T09:30:00+02:00 (the time needs its zone: Z or an offset such as +02:00)"},
      {{"--clock", "2024-02-30T09:30:00Z"},
       "bad value '2024-02-30T09:30:00Z' for --clock: expected an ISO 8601 time with its zone, for example "
       "2024-05-01T09:30:00+02:00 (day 30 does not exist in month 2 of 2024)"},
      {{"--headless", "--frames", "5", "--bogus", "--seed", "x"}, "unknown option '--bogus'"},  // the first fault
  };
  for (const BadCase& b : cases) {
    SCOPED_TRACE(Join(b.args));
    CommandLine c = CommandLine::Parse(b.args);
    EXPECT_FALSE(c.ok());
    // Compares the whole text, so any rewording in the parser has to be repeated in the table.
    EXPECT_EQ(c.error, b.error);
    // A failed parse must not look like a request for help, for which ok() is true.
    EXPECT_FALSE(c.help);
  }
}

TEST(CommandLine, HelpWinsOverErrors) {
  // The fault stands before --help in one list and after it in the other, so the parser can
  // neither give up at the first fault without looking for --help nor let a later fault undo it.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus", "--help"}, {"--help", "--frames", "-3"}}) {
    SCOPED_TRACE(Join(args));
    CommandLine c = CommandLine::Parse(args);
    EXPECT_TRUE(c.ok());
    EXPECT_TRUE(c.help);
  }
}

TEST(CommandLine, ArgvSkipsTheProgramName) {
  // The array has no null pointer at its end, so Parse must rely on the count of 4. The first
  // entry is skipped; read as an argument, "atelier" would be rejected as unexpected.
  const char* argv[] = {"atelier", "--headless", "--frames", "3"};
  CommandLine c = CommandLine::Parse(4, argv);
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frames, 3);
}

TEST(CommandLine, UsageListsEveryOptionAndTheExitCodes) {
  std::string usage = CommandLine::Usage("atelier");
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(usage.rfind("usage: atelier", 0), 0u) << usage;
  for (const char* option :
       {"--headless", "--data DIR", "--content DIR", "--frames N", "--autoplay LEVELS", "--seed N",
        "--remote KEY=VALUE", "--ads POLICY", "--screenshot FILE", "--size WxH", "--log-file FILE", "--validate",
        "--script FILE", "--report FILE", "--dev-option NAME", "--clock ISO-8601-TIME", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // The dots mark an option that may be repeated, which the plain search for "--remote KEY=VALUE"
  // above would not notice.
  EXPECT_NE(usage.find("[--remote KEY=VALUE]..."), std::string::npos);
  for (const char* code : {"0 success", "1 cannot run (data folder, content folder", "2 bad arguments", "3 invalid content",
                           "or a stuck bot"})
    EXPECT_NE(usage.find(code), std::string::npos) << code;
  // Walks the text line by line; end is set in the body before the loop step uses it. If the last
  // line has no newline, end becomes the text's size, start moves one past it and the loop stops.
  for (size_t start = 0, end; start < usage.size(); start = end + 1) {
    end = usage.find('\n', start);
    if (end == std::string::npos) end = usage.size();
    // The limit of 100 excludes the newline, and the failing line itself is printed.
    EXPECT_LE(end - start, 100u) << usage.substr(start, end - start);
  }
}

TEST(CommandLine, AdsPolicyNames) {
  // These are the same lower-case spellings that --ads accepts, so a printed name can be passed
  // back in; "Complete" with a capital is refused. STREQ compares the characters, where EXPECT_EQ
  // would compare the pointers.
  EXPECT_STREQ(AdsPolicyName(AdsPolicy::Complete), "complete");
  EXPECT_STREQ(AdsPolicyName(AdsPolicy::Skip), "skip");
  EXPECT_STREQ(AdsPolicyName(AdsPolicy::Unavailable), "unavailable");
  EXPECT_STREQ(AdsPolicyName(AdsPolicy::Fail), "fail");
}
