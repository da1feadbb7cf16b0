// Kill soak: plays the game with the bot again and again on one data folder and kills it with
// SIGKILL at random moments (during the first start, mid-level, inside a write of the settings
// store), then checks what the next start would find:
//   - settings.db passes PRAGMA integrity_check;
//   - it holds exactly what the game reported as stored (the ReportStoreWrites developer option):
//     every committed write, and of the writes still pending at the kill all or none (one
//     transaction, or one write);
//   - analytics.jsonl is made of whole JSON lines, notifications.json is whole JSON;
//   - the photos folder, when there is one, holds whole JPEG files under their final names;
//   - after the last kill a run without a kill starts, plays and keeps every stored value.
//
//   soak [--runs N] [--data DIR] [--game PATH] [--levels L] [--seed S] [--quiet]
//
// Prints one line per run and a summary; exit 0 when every check held, 1 when one did not, 2 on
// bad arguments.
//
// Sections: [arguments] [running the game] [the reported writes] [checks] [main]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- [arguments]

struct Options {
  int runs = 100;
  std::string data;
  std::string game;
  int levels = 3;
  unsigned seed = 1;
  bool quiet = false;
};

std::string ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "soak: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (a == "--runs" && (v = value("--runs"))) o->runs = std::atoi(v);
    else if (a == "--data" && (v = value("--data"))) o->data = v;
    else if (a == "--game" && (v = value("--game"))) o->game = v;
    else if (a == "--levels" && (v = value("--levels"))) o->levels = std::atoi(v);
    else if (a == "--seed" && (v = value("--seed"))) o->seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    else if (a == "--quiet") o->quiet = true;
    else {
      if (!v) std::fprintf(stderr, "usage: soak [--runs N] [--data DIR] [--game PATH] [--levels L] [--seed S] [--quiet]\n");
      return false;
    }
  }
  if (o->runs < 1 || o->levels < 1) {
    std::fprintf(stderr, "soak: --runs and --levels take a whole number of at least 1\n");
    return false;
  }
  if (o->game.empty()) o->game = ProgramDir() + "/atelier";
  return true;
}

// ---------------------------------------------------------------- [running the game]

// When to kill a run: after `seconds`, or as the `write`-th write of the run is reported pending
// (the game is inside that write, or a moment past it, when the signal lands).
struct KillPlan {
  double seconds = 0;
  int write = 0;  // 0: by time only
  bool none = false;
  std::string Describe() const {
    if (none) return "no kill";
    if (write > 0) return "kill inside write " + std::to_string(write);
    char buf[48];
    std::snprintf(buf, sizeof buf, "kill at %.2f s", seconds);
    return buf;
  }
};

struct RunResult {
  std::vector<std::string> lines;  // everything the game printed
  bool killed = false;
  int exitCode = -1;
  double seconds = 0;
  std::string lastPendingKey;  // the key of the last write reported pending before the kill
};

constexpr const char* kPending = "settings store write pending: ";
constexpr const char* kCommitted = "settings store write committed: ";

RunResult RunGame(const Options& o, unsigned runSeed, const KillPlan& plan) {
  RunResult r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const std::string levels = std::to_string(o.levels), seed = std::to_string(runSeed);
  std::vector<std::string> args = {o.game, "--headless", "--autoplay", levels, "--data", o.data, "--seed", seed,
                                   "--dev-option", "ReportStoreWrites"};
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The GL driver's allocations at exit are no business of this check.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string partial;
  int pending = 0;
  bool open = true;
  while (open) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    int wait = 50;
    if (!plan.none && !r.killed && plan.write == 0) {
      if (elapsed >= plan.seconds) {
        kill(pid, SIGKILL);
        r.killed = true;
      } else {
        wait = std::max(1, static_cast<int>((plan.seconds - elapsed) * 1000));
        wait = std::min(wait, 50);
      }
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, wait) <= 0) continue;
    char buf[8192];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      open = false;
      break;
    }
    partial.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = partial.find('\n')) != std::string::npos) {
      std::string line = partial.substr(0, nl);
      partial.erase(0, nl + 1);
      if (auto at = line.find(kPending); at != std::string::npos && !r.killed) {
        ++pending;
        Json w = Json::parse(line.substr(at + std::strlen(kPending)), nullptr, false);
        if (w.is_object()) r.lastPendingKey = w.value("key", std::string("(all keys)"));
        // The write is about to be stepped: kill now, inside it.
        if (!plan.none && plan.write == pending) {
          kill(pid, SIGKILL);
          r.killed = true;
        }
      }
      r.lines.push_back(std::move(line));
    }
  }
  if (!partial.empty()) r.lines.push_back(partial);  // a line cut by the kill
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (r.killed && WIFEXITED(status)) r.killed = false;  // it had ended before the signal
  return r;
}

// ---------------------------------------------------------------- [the reported writes]

struct Value {
  std::string kind;
  Json value;
};
using Store = std::map<std::string, Value>;

// Applies one reported write ({"op":"set"|"delete"|"deleteAll", ...}) to a model of the store.
void Apply(Store& s, const Json& w) {
  const std::string op = w.value("op", "");
  if (op == "deleteAll") s.clear();
  else if (op == "delete") s.erase(w.value("key", ""));
  else if (op == "set") s[w.value("key", "")] = Value{w.value("kind", ""), w["value"]};
}

// The writes of one run in order: committed ones applied to `model`, the ones still pending at
// the end returned (a transaction cut by the kill, or one write).
std::vector<Json> ApplyReported(const std::vector<std::string>& lines, Store& model) {
  std::vector<Json> pending;
  for (const std::string& line : lines) {
    if (auto at = line.find(kPending); at != std::string::npos) {
      Json w = Json::parse(line.substr(at + std::strlen(kPending)), nullptr, false);
      if (!w.is_discarded()) pending.push_back(w);
    } else if (auto c = line.find(kCommitted); c != std::string::npos) {
      Json w = Json::parse(line.substr(c + std::strlen(kCommitted)), nullptr, false);
      if (w.is_discarded()) continue;
      Apply(model, w);
      for (auto it = pending.begin(); it != pending.end(); ++it)
        if (*it == w) {
          pending.erase(it);
          break;
        }
    }
  }
  return pending;
}

// ---------------------------------------------------------------- [checks]

struct Db {
  sqlite3* h = nullptr;
  ~Db() { sqlite3_close(h); }
};

// The store as the next start would read it (the journal recovered as SQLite does at open).
bool ReadStore(const std::string& file, Store* out, std::string* problem) {
  out->clear();
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;  // killed before the store was made
  Db db;
  if (sqlite3_open_v2(file.c_str(), &db.h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *problem = "settings.db does not open: " + std::string(sqlite3_errmsg(db.h));
    return false;
  }
  sqlite3_stmt* st = nullptr;
  std::string check;
  if (sqlite3_prepare_v2(db.h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) check += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  if (check != "ok") {
    *problem = "integrity_check says: " + check;
    return false;
  }
  if (sqlite3_prepare_v2(db.h, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    // A file made but not yet given its table is a fresh store.
    const bool empty = std::string(sqlite3_errmsg(db.h)).find("no such table") != std::string::npos;
    if (!empty) *problem = "prefs cannot be read: " + std::string(sqlite3_errmsg(db.h));
    return empty;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    Value v;
    const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    v.kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (v.kind == "int") v.value = sqlite3_column_int64(st, 2);
    else if (v.kind == "float") v.value = sqlite3_column_double(st, 2);
    else v.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
    (*out)[key] = v;
  }
  sqlite3_finalize(st);
  return true;
}

bool SameValue(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == "float")
    return a.value.is_number() && b.value.is_number() && static_cast<float>(a.value.get<double>()) == static_cast<float>(b.value.get<double>());
  if (a.kind == "int") return a.value.is_number() && b.value.is_number() && a.value.get<std::int64_t>() == b.value.get<std::int64_t>();
  return a.value == b.value;
}

// The first difference between what the store holds and what the game reported, empty when none.
std::string Difference(const Store& db, const Store& model) {
  for (const auto& [key, v] : model) {
    auto it = db.find(key);
    if (it == db.end()) return "\"" + key + "\" was reported stored but is missing";
    if (!SameValue(it->second, v))
      return "\"" + key + "\" was reported as " + v.value.dump() + " but holds " + it->second.value.dump();
  }
  for (const auto& [key, v] : db)
    if (!model.count(key)) return "\"" + key + "\" is stored but was never reported written";
  return {};
}

std::string CheckAnalytics(const std::string& file, int* lines) {
  *lines = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() != '\n') return "analytics.jsonl ends in a cut line";
  std::istringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    ++*lines;
    if (Json::parse(line, nullptr, false).is_discarded()) return "analytics.jsonl line " + std::to_string(*lines) + " is not JSON";
  }
  return {};
}

// A file written whole (under a temporary name, then renamed) is whole JSON whenever it is there.
std::string CheckWholeJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (Json::parse(text, nullptr, false).is_discarded()) return fs::path(file).filename().string() + " is not whole JSON";
  return {};
}

std::string CheckPhotos(const std::string& folder, int* photos) {
  *photos = 0;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {};
  engine::Engine engine;
  for (const auto& f : fs::directory_iterator(folder, ec)) {
    const std::string ext = f.path().extension().string();
    if (ext != ".jpg" && ext != ".jpeg") continue;
    ++*photos;
    std::ifstream in(f.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture t;
    std::string error;
    const bool whole = bytes.size() > 4 && bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
    if (!whole || !engine::ImageCodec::DecodeJpeg(bytes.data(), bytes.size(), &t, &error))
      return "photo " + f.path().filename().string() + " is not a whole JPEG " + error;
  }
  return {};
}

// ---------------------------------------------------------------- [main]

struct Tally {
  int runs = 0, kills = 0, insideWrites = 0, failures = 0;
  int analyticsLines = 0, photos = 0;
  std::map<std::string, int> keysAtKill;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) return 2;
  engine::Log::SetEcho(false);
  bool ownData = false;
  if (o.data.empty()) {
    std::string pattern = (fs::temp_directory_path() / "atelier-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    o.data = pattern;
    ownData = true;
  }
  fs::create_directories(o.data);
  std::mt19937 rng(o.seed);
  Tally tally;
  const std::string db = o.data + "/settings.db";
  // What the folder holds before the first run (a player's progress, or nothing).
  Store model;
  if (std::string problem; !ReadStore(db, &model, &problem)) {
    std::fprintf(stderr, "soak: %s: %s\n", db.c_str(), problem.c_str());
    return 1;
  }
  // The length of a whole run, for kills by time: measured by the first run that ends by itself.
  double runLength = 8.0;
  int writesPerRun = 12;
  auto check = [&](const RunResult& r, const std::string& what) {
    std::vector<Json> cut = ApplyReported(r.lines, model);
    Store store;
    std::string problem;
    bool ok = ReadStore(db, &store, &problem);
    if (ok) {
      // The writes pending at the kill: all of them or none.
      Store all = model;
      for (const Json& w : cut) Apply(all, w);
      const std::string none = Difference(store, model);
      if (!none.empty() && !Difference(store, all).empty()) {
        problem = none + " (" + std::to_string(cut.size()) + " writes were pending)";
        model = store;  // go on from what is there
      } else if (!none.empty()) {
        model = all;
      }
    }
    int lines = 0, photos = 0;
    if (problem.empty()) problem = CheckAnalytics(o.data + "/analytics.jsonl", &lines);
    if (problem.empty()) problem = CheckWholeJson(o.data + "/notifications.json");
    if (problem.empty()) problem = CheckPhotos(o.data + "/photos", &photos);
    if (problem.empty() && !r.killed && r.exitCode != 0) problem = "the run ended with exit code " + std::to_string(r.exitCode);
    tally.analyticsLines = lines;
    tally.photos = photos;
    if (!problem.empty()) ++tally.failures;
    if (!o.quiet || !problem.empty())
      std::printf("%s: %s after %.2f s%s; %zu keys, %d analytics lines, %d photos: %s\n", what.c_str(),
                  r.killed ? "killed" : "ended", r.seconds, r.killed ? (" (last write pending: \"" + r.lastPendingKey + "\")").c_str() : "",
                  store.size(), lines, photos, problem.empty() ? "ok" : problem.c_str());
    std::fflush(stdout);
  };

  for (int i = 0; i < o.runs; ++i) {
    KillPlan plan;
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (i == 0 || kind == 0) plan.seconds = std::uniform_real_distribution<double>(0.02, 0.6)(rng);  // the first start
    else if (kind <= 4) plan.write = std::uniform_int_distribution<int>(1, std::max(1, writesPerRun))(rng);
    else plan.seconds = std::uniform_real_distribution<double>(0.05, runLength)(rng);
    RunResult r = RunGame(o, o.seed + static_cast<unsigned>(i), plan);
    ++tally.runs;
    if (r.killed) {
      ++tally.kills;
      if (plan.write > 0) ++tally.insideWrites;
      ++tally.keysAtKill[r.lastPendingKey.empty() ? "(before any write)" : r.lastPendingKey];
    } else {
      int writes = 0;
      for (const std::string& l : r.lines) writes += l.find(kPending) != std::string::npos;
      if (r.exitCode == 0) {
        runLength = r.seconds;
        writesPerRun = std::max(1, writes);
      }
    }
    check(r, "run " + std::to_string(i + 1) + " (" + plan.Describe() + ")");
  }
  // The next start after the last kill: it plays to the end and keeps what was stored.
  KillPlan none;
  none.none = true;
  RunResult last = RunGame(o, o.seed + 100000u, none);
  bool played = false;
  for (const std::string& l : last.lines) played = played || l.rfind("autoplay: level ", 0) == 0;
  check(last, "final run");
  if (!played) {
    std::printf("final run: no level was played\n");
    ++tally.failures;
  }

  std::printf("soak: %d runs, %d killed (%d inside a write of the settings store), %d checks failed; final run %s\n",
              tally.runs, tally.kills, tally.insideWrites, tally.failures, last.exitCode == 0 && played ? "played" : "FAILED");
  std::printf("soak: kills by the last write pending:");
  for (const auto& [key, n] : tally.keysAtKill) std::printf(" %s %d;", key.c_str(), n);
  std::printf("\nsoak: data folder %s: %zu keys, %d analytics lines, %d photos\n", o.data.c_str(), model.size(),
              tally.analyticsLines, tally.photos);
  if (ownData && tally.failures == 0) fs::remove_all(o.data);
  return tally.failures == 0 ? 0 : 1;
}
