#include "engine/data/SettingsStore.h"

// Sections: [statements] [opening] [a file that can only be read] [moving a bad file aside]
//           [reads and writes] [store] [PlayerPrefs]

#include <fcntl.h>    // Required for: open() of the directory to sync it
#include <sqlite3.h>
#include <strings.h>  // Required for: strcasecmp()
#include <unistd.h>   // Required for: fsync(), close()

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>  // Required for: the write report's lines

#include "engine/core/Log.h"
#include "engine/data/internal/DataModule.h"

namespace engine {

namespace data_internal {
DataState& Fallback() {
  static DataState state;
  return state;
}
}  // namespace data_internal

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

// ---------------------------------------------------------------- [statements]

// A prepared statement, reset and cleared after every use so no binding outlives the call.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement when the call that bound it ends.
struct ResetGuard {
  sqlite3_stmt* stmt;
  ~ResetGuard() {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // The text lives until the statement is reset, within the same call.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Runs a statement that returns one text in its first row (PRAGMA answers).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    *out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out->clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// How an open attempt ended.
enum class OpenResult {
  Ok,
  Bad,       // the file is corrupt, not a database, of another schema or cannot be read
  ReadOnly,  // the file (or its folder) cannot be written; whether it is healthy is still to be seen
  Busy,      // another process holds it: leave it alone
  Failed,    // nothing to blame the file for (no directory, out of memory)
};

const char* KindOfColumn(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
  }
}

std::string Article(const char* kind) { return (std::strcmp(kind, "int") == 0 ? "an " : "a ") + std::string(kind); }

// Whether `text` is exactly a number: a whole one when `whole` (an outside tool may write 3 as '3').
bool TextIsNumber(const unsigned char* text, int bytes, bool whole) {
  if (!text || bytes <= 0) return false;
  const char* begin = reinterpret_cast<const char*>(text);
  const char* end = begin + bytes;
  if (whole) {
    std::int64_t n = 0;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    return ec == std::errc() && ptr == end;
  }
  double d = 0;
  auto [ptr, ec] = std::from_chars(begin, end, d);
  return ec == std::errc() && ptr == end && std::isfinite(d);
}

// Whether the value in column `col` of `s` is what a row of `kind` holds: for a number, a number or
// a text that spells one exactly.
bool ValueFitsKind(const char* kind, sqlite3_stmt* s, int col) {
  const int type = sqlite3_column_type(s, col);
  const bool isInt = std::strcmp(kind, "int") == 0, isFloat = std::strcmp(kind, "float") == 0;
  if (!isInt && !isFloat) return type == SQLITE_TEXT;
  if (type == SQLITE_INTEGER || (isFloat && type == SQLITE_FLOAT)) return true;
  return type == SQLITE_TEXT && TextIsNumber(sqlite3_column_text(s, col), sqlite3_column_bytes(s, col), isInt);
}

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  std::string movedAside;
  bool inMemory = false;
  bool readOnly = false;
  bool dirSynced = false;
  bool reportWrites = false;
  int transactionDepth = 0;
  bool transactionFailed = false;
  std::vector<std::string> transactionReports;  // committed lines to log once the transaction is
  std::set<std::string> reportedMismatch;       // keys whose wrong kind was logged already
  std::set<std::string> reportedWriteFailure;   // keys whose failed write was logged already
  Statement get, set, has, del, delAll, keys, checkpoint;

  ~Impl() { Close(); }

  void Close() {
    get.Finalize();
    set.Finalize();
    has.Finalize();
    del.Finalize();
    delAll.Finalize();
    keys.Finalize();
    checkpoint.Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string Where() const {
    if (readOnly) return "settings store '" + path + "' (read-only, in memory)";
    return inMemory ? "in-memory settings store" : "settings store '" + path + "'";
  }

  void ReportFailure(const char* what, const std::string& key) {
    // A full disk fails every write the same way: one line per key is enough.
    if (!reportedWriteFailure.insert(key).second) return;
    Log::Error(Where() + ": " + what + " '" + key + "' failed: " + sqlite3_errmsg(db));
  }

  // ---------------------------------------------------------------- [opening]

  static OpenResult Classify(int rc, bool fileExists) {
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return OpenResult::Busy;
      case SQLITE_NOMEM: return OpenResult::Failed;
      case SQLITE_READONLY: return OpenResult::ReadOnly;
      // A folder that cannot be written refuses the journal files: the file may be fine.
      case SQLITE_CANTOPEN: return fileExists ? OpenResult::ReadOnly : OpenResult::Failed;
      default: return OpenResult::Bad;
    }
  }

  // Runs the health checks on an open connection: quick_check and the schema.
  static OpenResult CheckHealth(sqlite3* conn, bool exists, std::string* reason) {
    std::string answer;
    int rc = QueryText(conn, "PRAGMA quick_check", &answer);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(conn);
      return Classify(rc, exists);
    }
    if (answer != "ok") {
      *reason = "integrity check: " + answer;
      return OpenResult::Bad;
    }
    return CheckSchema(conn, reason);
  }

  // Opens `file` (or memory), checks it and makes the table. `reason` says what was wrong.
  OpenResult OpenDatabase(const std::string& file, bool memory, std::string* reason) {
    Close();
    std::error_code ec;
    bool exists = !memory && fs::is_regular_file(file, ec);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(memory ? ":memory:" : file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      return Classify(rc, exists);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file is known to be good, closing must not fold a WAL into it (or delete the WAL):
    // a bad file is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!memory && sqlite3_db_readonly(db, "main") == 1) {
      *reason = "the file cannot be written";
      return OpenResult::ReadOnly;
    }

    OpenResult health = CheckHealth(db, exists, reason);
    if (health != OpenResult::Ok) return health;

    std::string answer;
    if (!memory) {
      rc = QueryText(db, "PRAGMA journal_mode=WAL", &answer);
      if (rc != SQLITE_OK) {
        *reason = sqlite3_errmsg(db);
        return Classify(rc, exists);
      }
      // A file system without shared memory refuses WAL; the file itself is fine, so keep it.
      if (answer != "wal")
        Log::Warning("settings store '" + file + "': WAL journal refused, using the '" + answer + "' journal");
    }
    // Each commit reaches the WAL file at once (a crash of the process loses nothing); the sync to
    // the disk waits for Save().
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db);
      return Classify(rc, exists);
    }
    if (!PrepareAll()) {
      *reason = sqlite3_errmsg(db);
      return OpenResult::Bad;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    inMemory = memory;
    return OpenResult::Ok;
  }

  // The file must be empty of tables or hold our prefs table; anything else is not ours.
  static OpenResult CheckSchema(sqlite3* conn, std::string* reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT name FROM sqlite_schema WHERE type='table'", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(conn);
      return Classify(rc, true);
    }
    bool any = false, prefs = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      any = true;
      const unsigned char* n = sqlite3_column_text(stmt, 0);
      if (n && std::strcmp(reinterpret_cast<const char*>(n), "prefs") == 0) prefs = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      *reason = sqlite3_errmsg(conn);
      return Classify(rc, true);
    }
    if (!any) return OpenResult::Ok;
    if (!prefs) {
      *reason = "no prefs table";
      return OpenResult::Bad;
    }

    struct Column {
      const char* name;
      const char* type;
      int notNull;
      int pk;
    };
    static const Column expected[] = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
    rc = sqlite3_prepare_v2(conn, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(conn);
      return Classify(rc, true);
    }
    size_t count = 0;
    bool match = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (count < std::size(expected)) {
        const Column& c = expected[count];
        auto text = [&](int i) {
          const unsigned char* t = sqlite3_column_text(stmt, i);
          return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (text(0) != c.name || strcasecmp(text(1).c_str(), c.type) != 0 || sqlite3_column_int(stmt, 2) != c.notNull ||
            sqlite3_column_int(stmt, 3) != c.pk)
          match = false;
      }
      ++count;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      *reason = sqlite3_errmsg(conn);
      return Classify(rc, true);
    }
    if (!match || count != std::size(expected)) {
      *reason = "the prefs table has another layout";
      return OpenResult::Bad;
    }
    return OpenResult::Ok;
  }

  bool PrepareAll() {
    return get.Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1") &&
           set.Prepare(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           has.Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1") &&
           del.Prepare(db, "DELETE FROM prefs WHERE key = ?1") && delAll.Prepare(db, "DELETE FROM prefs") &&
           keys.Prepare(db, "SELECT key FROM prefs ORDER BY key") &&
           checkpoint.Prepare(db, "PRAGMA wal_checkpoint(FULL)");
  }

  // ---------------------------------------------------------------- [a file that can only be read]

  // Opens the file read-only and checks its health. A folder that cannot be written has no room
  // for the journal's shared memory: then the file is opened as unchanging, which is only right
  // when no journal with writes lies beside it.
  static OpenResult OpenForReading(const std::string& file, sqlite3** out, std::string* reason) {
    *out = nullptr;
    OpenResult r = OpenResult::Failed;
    for (bool immutable : {false, true}) {
      if (immutable) {
        std::error_code ec;
        auto walSize = fs::file_size(file + "-wal", ec);
        if (!ec && walSize > 0) break;
      }
      sqlite3* conn = nullptr;
      std::string uri = "file:" + UriPath(file) + (immutable ? "?immutable=1" : "");
      int rc = sqlite3_open_v2(uri.c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc != SQLITE_OK) {
        *reason = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
        sqlite3_close_v2(conn);
        r = Classify(rc, true);
        continue;
      }
      r = CheckHealth(conn, true, reason);
      if (r == OpenResult::Ok) {
        *out = conn;
        return r;
      }
      sqlite3_close_v2(conn);
      if (r == OpenResult::Bad) return r;  // unhealthy: the other way of opening would not help
    }
    return r;
  }

  // A path as a file: URI path (%, ?, # and non-ASCII bytes escaped).
  static std::string UriPath(const std::string& file) {
    std::string out;
    for (unsigned char c : file) {
      if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }

  // Copies every row of a read-only connection into the (fresh, in-memory) store.
  bool CopyRowsFrom(sqlite3* source, std::string* reason) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) != SQLITE_OK) {
      // No table at all: an empty store.
      sqlite3_finalize(rows);
      return true;
    }
    int rc;
    sqlite3_stmt* s = set.get();
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      ResetGuard guard{s};
      for (int i = 0; i < 3; ++i) sqlite3_bind_value(s, i + 1, sqlite3_column_value(rows, i));
      if (sqlite3_step(s) != SQLITE_DONE) {
        *reason = sqlite3_errmsg(db);
        sqlite3_finalize(rows);
        return false;
      }
    }
    if (rc != SQLITE_DONE) *reason = sqlite3_errmsg(source);
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
  }

  // The healthy file is read into memory; false when it is not healthy or cannot be read.
  OpenResult OpenReadOnlyCopy(const std::string& file, std::string* reason) {
    sqlite3* source = nullptr;
    OpenResult r = OpenForReading(file, &source, reason);
    if (r != OpenResult::Ok) return r;
    std::string why;
    r = OpenDatabase("", true, &why);
    if (r == OpenResult::Ok && !CopyRowsFrom(source, &why)) r = OpenResult::Failed;
    sqlite3_close_v2(source);
    if (r != OpenResult::Ok) {
      *reason = "copying its values into memory failed: " + why;
      Close();
      return OpenResult::Failed;
    }
    readOnly = true;
    return OpenResult::Ok;
  }

  // ---------------------------------------------------------------- [moving a bad file aside]

  // Renames the file and its -wal/-shm companions to a name that does not exist yet (never
  // replacing an earlier moved-aside file). Returns the new name, empty when it could not be moved.
  static std::string MoveAside(const std::string& file, std::string* error) {
    std::string base = file + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
      *error = ec.message();
      return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code sec;
      if (fs::exists(file + suffix, sec)) fs::rename(file + suffix, target + suffix, sec);
      if (sec) Log::Error("settings store: could not move '" + file + suffix + "' aside: " + sec.message());
    }
    return target;
  }

  void Open(const std::string& file) {
    path = file;
    std::string reason;
    OpenResult r = OpenDatabase(file, false, &reason);
    if (r == OpenResult::ReadOnly || r == OpenResult::Bad) {
      Close();
      // Before the file is blamed, see whether it is healthy and only cannot be written.
      std::string readReason;
      OpenResult read = OpenReadOnlyCopy(file, &readReason);
      if (read == OpenResult::Ok) {
        Log::Error("settings store: '" + file + "' cannot be written (" + reason +
                   "); playing from its values, but progress will not be saved this run");
        return;
      }
      if (read == OpenResult::Bad) {
        r = OpenResult::Bad;
        reason = readReason;
      } else if (r == OpenResult::ReadOnly) {
        // Neither written nor read: leave it alone.
        r = OpenResult::Failed;
        reason += "; reading it: " + readReason;
      }
    }
    if (r == OpenResult::Bad) {
      Close();
      std::string error;
      movedAside = MoveAside(file, &error);
      if (movedAside.empty()) {
        Log::Error("settings store: '" + file + "' is corrupt or unreadable (" + reason +
                   ") and could not be moved aside (" + error + "); keeping the settings in memory this run");
        r = OpenResult::Failed;
      } else {
        Log::Error("settings store: '" + file + "' is corrupt or unreadable (" + reason + "); moved aside as '" +
                   movedAside + "', starting with an empty store");
        r = OpenDatabase(file, false, &reason);
        if (r != OpenResult::Ok)
          Log::Error("settings store: cannot create a fresh '" + file + "' (" + reason + ")");
      }
    } else if (r == OpenResult::Busy) {
      Log::Error("settings store: '" + file + "' is locked by another process (" + reason +
                 "); keeping the settings in memory this run");
    } else if (r == OpenResult::Failed) {
      Log::Error("settings store: cannot open '" + file + "' (" + reason + "); keeping the settings in memory this run");
    }
    if (r != OpenResult::Ok && OpenDatabase("", true, &reason) != OpenResult::Ok)
      Log::Error("settings store: cannot even open an in-memory store (" + reason + ")");
  }

  // ---------------------------------------------------------------- [reads and writes]

  // Steps the read statement for `key`; true with the row ready when the key holds `kind` with a
  // value of that kind. Another kind is logged once per key, naming it and the default given.
  bool Find(const std::string& key, const char* kind, const std::string& defaultText) {
    sqlite3_stmt* s = get.get();
    if (!s) return false;
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(s, 0);
      std::string stored = k ? reinterpret_cast<const char*>(k) : "";
      const int type = sqlite3_column_type(s, 1);
      if (stored == kind && ValueFitsKind(kind, s, 1)) return true;
      if (reportedMismatch.insert(key).second) {
        std::string what = stored == kind ? Article(kind) + " row whose value is " + KindOfColumn(type)
                                          : "a value of kind '" + stored + "'";
        Log::Error(Where() + ": key '" + key + "' holds " + what + ", not " + Article(kind) + "; using the default " +
                   defaultText);
      }
      return false;
    }
    if (rc != SQLITE_DONE) ReportFailure("reading", key);
    return false;
  }

  // The write report's description of a write.
  static std::string WriteJson(const char* op, const std::string& key, const char* kind, nlohmann::ordered_json value) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["op"] = op;
    if (std::strcmp(op, "deleteAll") != 0) j["key"] = key;
    if (kind) {
      j["kind"] = kind;
      j["value"] = std::move(value);
    }
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  // Steps a write: reports it (when asked) before and after its commit; inside a transaction the
  // commit is the transaction's.
  bool StepWrite(sqlite3_stmt* s, const std::string& what) {
    if (reportWrites) Log::Info("settings store write pending: " + what);
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    if (!ok) {
      if (transactionDepth > 0) transactionFailed = true;
      return false;
    }
    if (reportWrites) {
      if (transactionDepth > 0) transactionReports.push_back(what);
      else Log::Info("settings store write committed: " + what);
    }
    return true;
  }

  template <class Bind>
  void Write(const std::string& key, const char* kind, nlohmann::ordered_json reported, Bind bindValue) {
    sqlite3_stmt* s = set.get();
    if (!s) return;
    ResetGuard guard{s};
    BindText(s, 1, key);
    sqlite3_bind_text(s, 2, kind, -1, SQLITE_STATIC);
    bindValue(s);
    if (!StepWrite(s, reportWrites ? WriteJson("set", key, kind, std::move(reported)) : std::string()))
      ReportFailure("writing", key);
    else
      reportedMismatch.erase(key);
  }

  void RunKeyed(Statement& st, const std::string& key, const char* what) {
    sqlite3_stmt* s = st.get();
    if (!s) return;
    ResetGuard guard{s};
    BindText(s, 1, key);
    if (!StepWrite(s, reportWrites ? WriteJson("delete", key, nullptr, nullptr) : std::string())) ReportFailure(what, key);
  }

  void RunTransaction(const std::function<void()>& writes) {
    if (transactionDepth > 0 || !db) {
      writes();
      return;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      Log::Error(Where() + ": cannot start a transaction (" + sqlite3_errmsg(db) + "); writing one by one");
      writes();
      return;
    }
    transactionDepth = 1;
    transactionFailed = false;
    transactionReports.clear();
    writes();
    transactionDepth = 0;
    if (!transactionFailed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      for (const std::string& line : transactionReports) Log::Info("settings store write committed: " + line);
    } else {
      Log::Error(Where() + ": a transaction failed (" + sqlite3_errmsg(db) + "); none of its writes was kept");
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    transactionReports.clear();
  }

  // A new file's directory entry is only durable once the directory itself is synced.
  void SyncDirectory() {
    if (dirSynced || inMemory) return;
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) dirSynced = true;
    ::close(fd);
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->impl_->Open(path);
  return store;
}

// ---------------------------------------------------------------- [store]

bool SettingsStore::HasKey(const std::string& key) const {
  sqlite3_stmt* s = impl_->has.get();
  if (!s) return false;
  ResetGuard guard{s};
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->ReportFailure("looking up", key);
  return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) { impl_->RunKeyed(impl_->del, key, "deleting"); }

void SettingsStore::DeleteAll() {
  sqlite3_stmt* s = impl_->delAll.get();
  if (!s) return;
  ResetGuard guard{s};
  if (!impl_->StepWrite(s, impl_->reportWrites ? Impl::WriteJson("deleteAll", "", nullptr, nullptr) : std::string()))
    Log::Error(impl_->Where() + ": deleting every key failed: " + sqlite3_errmsg(impl_->db));
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  if (!impl_->Find(key, "int", std::to_string(defaultValue))) return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(impl_->get.get(), 1);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    if (impl_->reportedMismatch.insert(key).second)
      Log::Error(impl_->Where() + ": key '" + key + "' holds " + std::to_string(v) +
                 ", beyond a 32-bit integer; using the default " + std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<int32_t>(v);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(defaultValue));
  if (!impl_->Find(key, "float", text)) return defaultValue;
  return static_cast<float>(sqlite3_column_double(impl_->get.get(), 1));
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  if (!impl_->Find(key, "string", "\"" + defaultValue + "\"")) return defaultValue;
  sqlite3_stmt* s = impl_->get.get();
  const unsigned char* t = sqlite3_column_text(s, 1);
  int n = sqlite3_column_bytes(s, 1);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  impl_->Write(key, "int", value, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  impl_->Write(key, "float", static_cast<double>(value),
               [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Write(key, "string", value, [&value](sqlite3_stmt* s) { BindText(s, 3, value); });
}

void SettingsStore::Transaction(const std::function<void()>& writes) { impl_->RunTransaction(writes); }

void SettingsStore::Save() {
  if (impl_->inMemory) return;
  sqlite3_stmt* s = impl_->checkpoint.get();
  if (!s) return;
  ResetGuard guard{s};
  // A full checkpoint syncs the WAL, copies it into the database and syncs that too.
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error(impl_->Where() + ": saving failed: " + sqlite3_errmsg(impl_->db));
    return;
  }
  if (rc == SQLITE_ROW && sqlite3_column_int(s, 0) != 0)
    Log::Warning(impl_->Where() + ": saving could not finish, another process is using the file");
  impl_->SyncDirectory();
}

const std::string& SettingsStore::path() const { return impl_->path; }
const std::string& SettingsStore::movedAsidePath() const { return impl_->movedAside; }
bool SettingsStore::inMemory() const { return impl_->inMemory; }
bool SettingsStore::readOnly() const { return impl_->readOnly; }
void SettingsStore::SetWriteReport(bool on) { impl_->reportWrites = on; }

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> out;
  sqlite3_stmt* s = impl_->keys.get();
  if (!s) return out;
  ResetGuard guard{s};
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  }
  if (rc != SQLITE_DONE) Log::Error(impl_->Where() + ": listing the keys failed: " + sqlite3_errmsg(impl_->db));
  return out;
}

// ---------------------------------------------------------------- [PlayerPrefs]

namespace PlayerPrefs {

void SetStore(SettingsStore* store) {
  data_internal::DataState& s = data_internal::WritableState();
  s.store = store;
  s.storeSet = true;
}

SettingsStore* GetStore() {
  data_internal::DataState* s = data_internal::EngineState();
  if (s && s->storeSet) return s->store;
  return data_internal::Fallback().store;
}

namespace {
SettingsStore* StoreForWrite(const char* what, const std::string& key) {
  SettingsStore* store = GetStore();
  if (!store) Log::Error(std::string("PlayerPrefs: no settings store; ") + what + " '" + key + "' dropped");
  return store;
}
}  // namespace

bool HasKey(const std::string& key) {
  SettingsStore* s = GetStore();
  return s && s->HasKey(key);
}
void DeleteKey(const std::string& key) {
  if (SettingsStore* s = StoreForWrite("deleting", key)) s->DeleteKey(key);
}
void DeleteAll() {
  if (SettingsStore* s = StoreForWrite("deleting", "every key")) s->DeleteAll();
}
int32_t GetInt(const std::string& key, int32_t defaultValue) {
  SettingsStore* s = GetStore();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}
float GetFloat(const std::string& key, float defaultValue) {
  SettingsStore* s = GetStore();
  return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
std::string GetString(const std::string& key, const std::string& defaultValue) {
  SettingsStore* s = GetStore();
  return s ? s->GetString(key, defaultValue) : defaultValue;
}
void SetInt(const std::string& key, int32_t value) {
  if (SettingsStore* s = StoreForWrite("writing", key)) s->SetInt(key, value);
}
void SetFloat(const std::string& key, float value) {
  if (SettingsStore* s = StoreForWrite("writing", key)) s->SetFloat(key, value);
}
void SetString(const std::string& key, const std::string& value) {
  if (SettingsStore* s = StoreForWrite("writing", key)) s->SetString(key, value);
}
void Transaction(const std::function<void()>& writes) {
  if (SettingsStore* s = GetStore()) s->Transaction(writes);
  else writes();
}
void Save() {
  if (SettingsStore* s = GetStore()) s->Save();
}

}  // namespace PlayerPrefs

}  // namespace engine
