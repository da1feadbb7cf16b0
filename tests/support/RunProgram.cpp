/*
 * Lets tests look at the game from outside: start a program and collect its output and exit code,
 * read or seed the prefs table through SQLite, and pick results out of the autoplay log.
 * RunAtelier and RunScripted both end in RunProgram, which blocks until the child is done. The
 * database helpers open and close their own connection on each call, so they keep no state between
 * calls. Failures come back as plain values such as -1, false or an empty result, not as
 * exceptions.
 */
#include "tests/support/RunProgram.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestWorld.h"

namespace atelier::test {


ProgramResult RunAtelier(const std::vector<std::string>& args, const std::string& workingDir) {
  return RunProgram(ATELIER_BINARY, args, workingDir);
}

// The child sends stdout and stderr into one pipe, so the output holds both in the order they were
// written. If the pipe cannot be made, the result keeps its exit code of -1.
ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& workingDir) {
  ProgramResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    // Exit code 126 tells a bad working folder from 127, a program that could not be started.
    // _exit leaves without running the exit handlers and buffer flushes inherited from the test
    // program.
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string bin = binary;
    argv.push_back(bin.data());
    // execv wants mutable char pointers and a null at the end; the copies must live until the
    // call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few allocations in modules it unloads at exit, which no suppression can
    // name; the program's own memory is checked by the in-process tests.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
#endif
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never reach end of file.
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // block on writing and not exit.
  waitpid(pid, &status, 0);
  // A child killed by a signal reports 128 plus its number, as shells do: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

namespace {

// The stored value of `key` when it holds `kind`, read by `read`; nothing else is touched.
template <class T, class Read>
T StoredValue(const std::string& db, const std::string& key, const char* kind, T missing, Read read) {
  sqlite3* h = nullptr;
  T value = missing;
  // Opened read-only, so a missing database yields `missing` and is not created by looking.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // The kind is part of the match: a key stored as a string counts as absent when asked for as
    // an int.
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, kind, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = read(st);
    }
    sqlite3_finalize(st);
  }
  // SQLite can hand out a handle even when opening fails, so it is closed on both paths, after the
  // statement is finalized.
  sqlite3_close(h);
  return value;
}

}  // namespace

int StoredInt(const std::string& db, const std::string& key) {
  // A stored -1 looks the same as an absent key here; StoredString can tell the two cases apart.
  return StoredValue<int>(db, key, "int", -1, [](sqlite3_stmt* st) { return sqlite3_column_int(st, 0); });
}

std::optional<std::string> StoredString(const std::string& db, const std::string& key) {
  return StoredValue<std::optional<std::string>>(db, key, "string", std::nullopt, [](sqlite3_stmt* st) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    return std::optional<std::string>(text ? reinterpret_cast<const char*>(text) : "");
  });
}

namespace {

// Writes one value as an outside tool would, making the database and its table when they are not
// there yet; `bind` binds the value as parameter 2.
template <class Bind>
bool StoreValue(const std::string& db, const std::string& key, const char* kind, Bind bind) {
  sqlite3* h = nullptr;
  bool stored = false;
  if (sqlite3_open(db.c_str(), &h) == SQLITE_OK &&
      sqlite3_exec(h,
                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
                   "CHECK (kind IN ('int','float','string')), value NOT NULL)",
                   nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // The key is the primary key, so an existing row is replaced even if it was of another kind.
    // The kind is spliced into the SQL, so callers must pass one of the table's three fixed words;
    // key and value are bound.
    const std::string sql = std::string("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, '") + kind + "', ?2)";
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      bind(st);
      // An insert returns no rows, so SQLITE_DONE is its success code; a failed constraint gives
      // another one and false.
      stored = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return stored;
}

}  // namespace

bool StoreInt(const std::string& db, const std::string& key, int value) {
  return StoreValue(db, key, "int", [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 2, value); });
}

bool StoreString(const std::string& db, const std::string& key, const std::string& value) {
  return StoreValue(db, key, "string", [&value](sqlite3_stmt* st) { sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT); });
}

std::vector<std::string> StoredKeys(const std::string& db) {
  sqlite3* h = nullptr;
  std::vector<std::string> keys;
  // A database that cannot be opened, or has no prefs table, gives an empty list.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return keys;
}

std::string GameContentDir() { return (std::filesystem::path(ATELIER_BINARY).parent_path() / "content").string(); }

bool Has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

std::string AutoplayLevelLine(const std::string& output, int number) {
  // The closing bracket and space belong to the match, and so does the index: level 2 looks for
  // index 1.
  const std::string head = "autoplay: level " + std::to_string(number) + " (index " + std::to_string(number - 1) + ") ";
  for (size_t at = output.find(head); at != std::string::npos; at = output.find(head, at + 1)) {
    // Only a match at the start of a line counts; one inside other text is passed over.
    if (at != 0 && output[at - 1] != '\n') continue;
    const size_t end = output.find('\n', at);
    // The last line may lack its newline, in which case the rest of the output is taken.
    return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return {};
}

// Cuts the step list out from between the quoted scene name and the reward, then counts its
// separators: a, b, c has two, so three steps. No line for the level, or another scene's name in
// it, gives false.
bool AutoplayLevelSucceeded(const std::string& output, int number, const std::string& scene, int steps) {
  const std::string line = AutoplayLevelLine(output, number);
  const std::string named = "\"" + scene + "\": ";
  const size_t from = line.find(named);
  const size_t to = line.find("; reward ");
  if (from == std::string::npos || to == std::string::npos || to < from) return false;
  // The failure marks are looked for only from the reward onwards, so the step list cannot trigger
  // them.
  if (Has(line.substr(to), "; ended in ") || Has(line.substr(to), "; stuck: ")) return false;
  const std::string list = line.substr(from + named.size(), to - from - named.size());
  int count = 1;
  for (size_t i = list.find(", "); i != std::string::npos; i = list.find(", ", i + 2)) ++count;
  return count == steps;
}

ProgramResult RunScripted(const TempDir& dir, const std::string& script, int frames) {
  // A second run on the same folder overwrites the script but meets the data left by the first,
  // which lets a test check what persists.
  WriteFile(dir.path + "/script.json", script);
  return RunAtelier({"--headless", "--data", dir.path + "/data", "--frames", std::to_string(frames), "--script",
                     dir.path + "/script.json"});
}

TempDir::TempDir() : path(MakeTempDir("atelier-program")) {}
TempDir::~TempDir() { RemoveTree(path); }

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // Replaces what the file held; the folder must already exist, as it is not created here.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace atelier::test
