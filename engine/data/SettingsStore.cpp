#include "engine/data/SettingsStore.h"

// Sections: [statements] [opening] [moving a bad file aside] [store] [PlayerPrefs]

#include <fcntl.h>    // Required for: open() of the directory to sync it
#include <sqlite3.h>
#include <strings.h>  // Required for: strcasecmp()
#include <unistd.h>   // Required for: fsync(), close()

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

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
  Bad,       // the file is corrupt, not a database, of another schema or cannot be read or written
  Busy,      // another process holds it: leave it alone
  Failed,    // nothing to blame the file for (no directory, out of memory)
};

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  std::string movedAside;
  bool inMemory = false;
  bool dirSynced = false;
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

  std::string Where() const { return inMemory ? "in-memory settings store" : "settings store '" + path + "'"; }

  void ReportFailure(const char* what, const std::string& key) const {
    Log::Error(Where() + ": " + what + " '" + key + "' failed: " + sqlite3_errmsg(db));
  }

  // ---------------------------------------------------------------- [opening]

  OpenResult Classify(int rc, bool fileExists) const {
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return OpenResult::Busy;
      case SQLITE_NOMEM: return OpenResult::Failed;
      case SQLITE_CANTOPEN: return fileExists ? OpenResult::Bad : OpenResult::Failed;
      default: return OpenResult::Bad;
    }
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
      return OpenResult::Bad;
    }

    std::string answer;
    rc = QueryText(db, "PRAGMA quick_check", &answer);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db);
      return Classify(rc, exists);
    }
    if (answer != "ok") {
      *reason = "integrity check: " + answer;
      return OpenResult::Bad;
    }
    OpenResult schema = CheckSchema(reason);
    if (schema != OpenResult::Ok) return schema;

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
  OpenResult CheckSchema(std::string* reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table'", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db);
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
      *reason = sqlite3_errmsg(db);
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
    rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db);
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
      *reason = sqlite3_errmsg(db);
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

  // ---------------------------------------------------------------- [store]

  // Steps the read statement for `key`; true with the row ready when the key holds `kind`.
  bool Find(const std::string& key, const char* kind) {
    sqlite3_stmt* s = get.get();
    if (!s) return false;
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(s, 0);
      return k && std::strcmp(reinterpret_cast<const char*>(k), kind) == 0;
    }
    if (rc != SQLITE_DONE) ReportFailure("reading", key);
    return false;
  }

  template <class Bind>
  void Write(const std::string& key, const char* kind, Bind bindValue) {
    sqlite3_stmt* s = set.get();
    if (!s) return;
    ResetGuard guard{s};
    BindText(s, 1, key);
    sqlite3_bind_text(s, 2, kind, -1, SQLITE_STATIC);
    bindValue(s);
    if (sqlite3_step(s) != SQLITE_DONE) ReportFailure("writing", key);
  }

  void RunKeyed(Statement& st, const std::string& key, const char* what) {
    sqlite3_stmt* s = st.get();
    if (!s) return;
    ResetGuard guard{s};
    BindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_DONE) ReportFailure(what, key);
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
  if (sqlite3_step(s) != SQLITE_DONE)
    Log::Error(impl_->Where() + ": deleting every key failed: " + sqlite3_errmsg(impl_->db));
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  if (!impl_->Find(key, "int")) return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(impl_->get.get(), 1);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return defaultValue;
  return static_cast<int32_t>(v);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  if (!impl_->Find(key, "float")) return defaultValue;
  return static_cast<float>(sqlite3_column_double(impl_->get.get(), 1));
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  ResetGuard guard{impl_->get.get()};
  if (!impl_->Find(key, "string")) return defaultValue;
  sqlite3_stmt* s = impl_->get.get();
  const unsigned char* t = sqlite3_column_text(s, 1);
  int n = sqlite3_column_bytes(s, 1);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  impl_->Write(key, "int", [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  impl_->Write(key, "float", [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Write(key, "string", [&value](sqlite3_stmt* s) { BindText(s, 3, value); });
}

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
void Save() {
  if (SettingsStore* s = GetStore()) s->Save();
}

}  // namespace PlayerPrefs

}  // namespace engine
