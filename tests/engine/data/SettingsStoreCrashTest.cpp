// A real writer process is killed (SIGKILL) at different moments; every write it acknowledged
// must be in the file afterwards, and the file must pass SQLite's integrity check.
#include <fcntl.h>  // Required for: O_CLOEXEC
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "tests/support/TestWorld.h"

extern char** environ;

using atelier::test::TestWorld;

namespace {

class Writer {
 public:
  Writer(const std::string& path, int round, int saveEvery) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = {ATELIER_STORE_WRITER, path, "100000000", std::to_string(round),
                                      std::to_string(saveEvery)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, ATELIER_STORE_WRITER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Writer() {
    Kill();
    if (fd_ >= 0) close(fd_);
  }

  bool started() const { return pid_ > 0; }
  int lastAck() const { return lastAck_; }

  // Reads acknowledgements until `index` was acknowledged; false if the writer stopped or stalled.
  bool WaitFor(int index) {
    while (lastAck_ < index)
      if (!ReadSome(30000)) return false;
    return true;
  }

  // SIGKILL, then collect whatever it acknowledged before dying.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    while (ReadSome(0)) {
    }
  }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == '\n') {
        lastAck_ = std::stoi(line_);
        line_.clear();
      } else {
        line_ += buf[i];
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int lastAck_ = -1;
  std::string line_;
};

std::string IntegrityCheck(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  std::string out;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

// Checks with plain sqlite3 that keys 0..lastAck hold this round's values; the first miss, if any.
std::string CheckAcknowledged(const std::string& file, int round, int lastAck) {
  if (lastAck < 0 && access(file.c_str(), F_OK) != 0) return "";  // killed before the file was made
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string problem;
  std::string integrity = IntegrityCheck(db);
  if (integrity != "ok") problem = "integrity_check: " + integrity;
  sqlite3_stmt* st = nullptr;
  if (problem.empty() && lastAck >= 0 &&
      sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?", -1, &st, nullptr) != SQLITE_OK)
    problem = sqlite3_errmsg(db);
  for (int i = 0; problem.empty() && i <= lastAck; ++i) {
    std::string intKey = "int." + std::to_string(i);
    sqlite3_bind_text(st, 1, intKey.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_ROW || std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "int" ||
        sqlite3_column_int(st, 1) != round * 1000000 + i)
      problem = "missing or wrong " + intKey;
    sqlite3_reset(st);
    std::string strKey = "str." + std::to_string(i);
    sqlite3_bind_text(st, 1, strKey.c_str(), -1, SQLITE_TRANSIENT);
    std::string expected = "r" + std::to_string(round) + "-v" + std::to_string(i);
    if (problem.empty() && (sqlite3_step(st) != SQLITE_ROW ||
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) != expected))
      problem = "missing or wrong " + strKey;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return problem;
}

}  // namespace

TEST(SettingsStoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
  TestWorld world;
  const std::string file = world.Path("crash.db");
  struct Round {
    int killAfter;  // acknowledgements to wait for; -1 kills at once, possibly while opening
    int saveEvery;  // Save() every n writes (0: never), so kills also land inside checkpoints
  };
  const Round rounds[] = {{-1, 0}, {0, 0}, {1, 0}, {37, 5}, {400, 0}, {1500, 100}, {-1, 0}, {3000, 7}, {250, 1}};
  int round = 1;
  for (const Round& r : rounds) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer(file, round, r.saveEvery);
    ASSERT_TRUE(writer.started());
    if (r.killAfter >= 0) {
      ASSERT_TRUE(writer.WaitFor(r.killAfter)) << "the writer stopped early";
    }
    writer.Kill();
    EXPECT_GE(writer.lastAck(), r.killAfter);
    EXPECT_EQ(CheckAcknowledged(file, round, writer.lastAck()), "") << "acknowledged up to " << writer.lastAck();
    ++round;
  }
  // Our own store opens the file as it is: nothing moved aside, nothing reported.
  auto store = engine::SettingsStore::Open(file);
  EXPECT_TRUE(store->movedAsidePath().empty());
  EXPECT_FALSE(world.log().Has(engine::LogLevel::Error, "settings store"));
  EXPECT_EQ(store->GetInt("int.0"), (round - 1) * 1000000);
}
