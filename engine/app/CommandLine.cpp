/*
 * Turns the program's arguments into a CommandLine and builds the help text, both from the table
 * kOptions. Each row pairs an option's spelling with the function that stores its value. Parse
 * looks an argument up by name, takes its value from the same or the next argument and calls that
 * function; a non-empty answer becomes the error and ends the loop. A --help anywhere in the list
 * then clears the error.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>  // Required for: std::from_chars (numbers without locale or sign tricks)

namespace engine {

namespace {

constexpr int kMaxSize = 16384;  // larger than any window or capture we could allocate

// An option's value is applied by one of these; a non-empty result is the reason it was refused.
using Apply = std::string (*)(CommandLine&, const std::string& value);

// A row here is enough for both Parse and Usage to know an option; the row's function needs a
// field of CommandLine to write to.
struct Option {
  const char* name;
  const char* metavar;  // null for a flag
  const char* help;
  Apply apply;
};

enum class NumberError { None, NotANumber, OutOfRange };

// from_chars stops at the first character it cannot use, so ptr != end refuses trailing text:
// "12px" has already put 12 in out, yet gives NotANumber. Use out only after None.
NumberError ParseInt(const std::string& text, int& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  if (ec == std::errc::result_out_of_range) return NumberError::OutOfRange;
  if (ec != std::errc() || ptr != end || text.empty()) return NumberError::NotANumber;
  return NumberError::None;
}

// Reads a whole number of at least `min`; the error says what was expected.
std::string ParseCount(const std::string& value, int min, std::optional<int>& out) {
  int n = 0;
  switch (ParseInt(value, n)) {
    case NumberError::NotANumber: return "not a number";
    case NumberError::OutOfRange: return "out of range";
    case NumberError::None: break;
  }
  // Frames pass min 0 and autoplay passes 1, so "--frames 0" is accepted and "--autoplay 0" is
  // not. A refused number returns before out is set.
  if (n < min) return min == 0 ? "must not be negative" : "must be at least " + std::to_string(min);
  out = n;
  return {};
}

// "1080x1920" splits at index 4 into 1080 and 1920. With a second x, as in "10x20x30", the height
// text is "20x30", which ParseInt refuses.
std::string ParseSize(const std::string& value, std::optional<WindowSize>& out) {
  size_t x = value.find_first_of("xX");
  const char* expected = "expected WxH, for example 1080x1920";
  if (x == std::string::npos) return expected;
  int w = 0, h = 0;
  if (ParseInt(value.substr(0, x), w) != NumberError::None || ParseInt(value.substr(x + 1), h) != NumberError::None)
    return expected;
  if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize)
    return "width and height must be between 1 and " + std::to_string(kMaxSize);
  out = WindowSize{w, h};
  return {};
}

// Row order is the order of the help. The lambdas capture nothing, which lets them convert to the
// plain function pointer Apply, and those that return {} must spell out std::string because it
// cannot be deduced.
const Option kOptions[] = {
    {"--headless", nullptr, "run without a window (fixed 1/60 s frames)",
     [](CommandLine& c, const std::string&) -> std::string {
       c.headless = true;
       return {};
     }},
    {"--data", "DIR", "data directory (default $XDG_DATA_HOME/atelier or ~/.local/share/atelier)",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.dataDir = v;
       return {};
     }},
    {"--content", "DIR", "content folder to load instead of build/content, beside the program",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.contentDir = v;
       return {};
     }},
    {"--frames", "N", "stop after N frames",
     [](CommandLine& c, const std::string& v) { return ParseCount(v, 0, c.frames); }},
    {"--autoplay", "LEVELS", "let the built-in bot play LEVELS levels, one summary line each",
     [](CommandLine& c, const std::string& v) { return ParseCount(v, 1, c.autoplay); }},
    {"--seed", "N", "seed of the engine random generator",
     [](CommandLine& c, const std::string& v) -> std::string {
       // ParseCount is not used because a seed may be negative: "--seed -5" works, as Parse only
       // declines a next argument that begins with two dashes.
       int n = 0;
       switch (ParseInt(v, n)) {
         case NumberError::NotANumber: return "not a number";
         case NumberError::OutOfRange: return "out of range";
         case NumberError::None: break;
       }
       c.seed = n;
       return {};
     }},
    {"--remote", "KEY=VALUE", "remote configuration value; wins over remote.json (repeatable)",
     [](CommandLine& c, const std::string& v) -> std::string {
       // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c". "a=" stores an
       // empty value, while "=b" has no key and is refused.
       size_t eq = v.find('=');
       if (eq == std::string::npos || eq == 0) return "expected KEY=VALUE";
       c.remotes.push_back({v.substr(0, eq), v.substr(eq + 1)});
       return {};
     }},
    {"--ads", "POLICY", "how ads end: complete, skip, unavailable or fail (headless: complete)",
     [](CommandLine& c, const std::string& v) -> std::string {
       // The accepted spellings come from AdsPolicyName; a new policy must be added to this list
       // as well to be selectable.
       for (AdsPolicy p : {AdsPolicy::Complete, AdsPolicy::Skip, AdsPolicy::Unavailable, AdsPolicy::Fail})
         if (v == AdsPolicyName(p)) {
           c.ads = p;
           return {};
         }
       return "expected complete, skip, unavailable or fail";
     }},
    {"--screenshot", "FILE", "save a picture of the last frame to FILE",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.screenshot = v;
       return {};
     }},
    {"--size", "WxH", "window or render size in pixels",
     [](CommandLine& c, const std::string& v) { return ParseSize(v, c.size); }},
    {"--log-file", "FILE", "also append the log to FILE",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.logFile = v;
       return {};
     }},
    {"--validate", nullptr, "check all content, print every error, exit 0 or 3",
     [](CommandLine& c, const std::string&) -> std::string {
       c.validate = true;
       return {};
     }},
    {"--script", "FILE", "play the scripted input of FILE",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.script = v;
       return {};
     }},
    {"--report", "FILE", "write the autoplay report to FILE",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.report = v;
       return {};
     }},
    {"--dev-option", "NAME", "run the developer option NAME at start (repeatable; development builds)",
     [](CommandLine& c, const std::string& v) -> std::string {
       c.devOptions.push_back(v);
       return {};
     }},
    {"--clock", "ISO-8601-TIME", "start the wall clock at this time (with its zone); it moves with the frames",
     [](CommandLine& c, const std::string& v) -> std::string {
       std::string why;
       c.clock = Clock::Parse(v, &why);
       if (!c.clock) return "expected an ISO 8601 time with its zone, for example 2024-05-01T09:30:00+02:00 (" + why + ")";
       return {};
     }},
    {"--help", nullptr, "print this help and exit",
     [](CommandLine& c, const std::string&) -> std::string {
       c.help = true;
       return {};
     }},
};

// Matches the whole name, so a shortened "--head" is unknown. Null means no such option.
const Option* FindOption(const std::string& name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

const char* AdsPolicyName(AdsPolicy policy) {
  switch (policy) {
    case AdsPolicy::Complete: return "complete";
    case AdsPolicy::Skip: return "skip";
    case AdsPolicy::Unavailable: return "unavailable";
    case AdsPolicy::Fail: return "fail";
  }
  return "complete";
}

CommandLine CommandLine::Parse(int argc, const char* const argv[]) {
  std::vector<std::string> args;
  // A null entry becomes an empty string, which keeps the positions of the others and is later
  // refused as an argument or as a missing value.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine result;
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      // "-h" is reported as an unknown option, but a lone "-" or a plain word as an unexpected
      // argument.
      bool looksLikeOption = arg.size() > 1 && arg[0] == '-';
      result.error = (looksLikeOption ? "unknown option '" : "unexpected argument '") + arg + "'";
      break;
    }
    // Both "--data DIR" and "--data=DIR".
    std::string name = arg;
    std::optional<std::string> value;
    // Cutting at the first '=' leaves later ones in the value: "--remote=a=b" gives the name
    // "--remote" and the value "a=b".
    if (size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const Option* option = FindOption(name);
    if (!option) {
      result.error = "unknown option '" + name + "'";
      break;
    }
    if (!option->metavar) {
      // Tests whether a value was given, not whether it has text, so "--headless=" is refused too.
      if (value) {
        result.error = "option '" + name + "' takes no value";
        break;
      }
      // The result is dropped, so a flag's function has no way to report an error.
      option->apply(result, {});
      continue;
    }
    // Taking the next argument also advances i, so the loop does not read it again as an option. A
    // value that itself begins with "--" has to be written as "--data=--x".
    if (!value) {
      // The next argument, unless it is another option.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
    }
    // Catches a missing value, "--data=" and an empty next argument alike, so the functions of
    // options with a metavar never see an empty string.
    if (!value || value->empty()) {
      result.error = "option '" + name + "' needs a value (" + option->metavar + ")";
      break;
    }
    std::string why = option->apply(result, *value);
    if (!why.empty()) result.error = "bad value '" + *value + "' for " + name + ": " + why;
  }
  // --help anywhere wins: the caller prints the usage and exits 0.
  if (!result.help)
    result.help = std::find(args.begin(), args.end(), std::string("--help")) != args.end();
  // The search above covers the full list, including arguments after the one that stopped the
  // loop, so "--bogus --help" still gives help without an error.
  if (result.help) result.error.clear();
  return result;
}

std::string CommandLine::Usage(const std::string& program) {
  std::string line = "usage: " + program;
  std::string synopsis;
  for (const Option& o : kOptions) {
    std::string part = std::string(" [") + o.name + (o.metavar ? std::string(" ") + o.metavar : "") + "]";
    // Marks the two options whose functions append to a list; the others overwrite or set a single
    // field.
    if (std::string(o.name) == "--remote" || std::string(o.name) == "--dev-option") part += "...";
    // Wraps before a part that would take the line past 100 characters. The new line is indented
    // by the program name plus the 7 characters of "usage: ", 14 for "atelier", so options line
    // up.
    if (line.size() + part.size() > 100) {
      synopsis += line + "\n";
      line = std::string(program.size() + 7, ' ');
    }
    line += part;
  }
  synopsis += line + "\n\noptions:\n";
  // Widest option with its metavar, the 1 being the space between: "--clock ISO-8601-TIME" gives 7
  // + 1 + 13 = 21.
  size_t width = 0;
  for (const Option& o : kOptions)
    width = std::max(width, std::string(o.name).size() + (o.metavar ? std::string(o.metavar).size() + 1 : 0));
  for (const Option& o : kOptions) {
    // Must be built the way width was measured: width - head.size() is unsigned and would wrap if
    // a head were longer. "--help" gets 21 - 6 + 2 = 17 spaces.
    std::string head = std::string(o.name) + (o.metavar ? std::string(" ") + o.metavar : "");
    synopsis += "  " + head + std::string(width - head.size() + 2, ' ') + o.help + "\n";
  }
  // These numbers are written out by hand, so a change to ExitCode needs one here too.
  synopsis +=
      "\nexit status: 0 success; 1 cannot run (data folder, content folder, report, log or screenshot file);\n"
      "  2 bad arguments (with this usage); 3 invalid content (with every error), a script tap whose\n"
      "  object is missing or not unique, or a stuck bot\n"
      "see docs/command-line.md\n";
  return synopsis;
}

}  // namespace engine
