// The settings store against a plain sqlite3 loop on the same schema and pragmas: what our layer
// (statement cache, kind checks, error reporting) costs on top of SQLite itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

namespace {

// Both the number of keys filled per kind and the modulus of the timed loops, so an index never
// runs past the key lists.
constexpr int kKeys = 1000;

// Built on the first call, which happens while a store is being filled, so the timed loops only
// pay for the lookup of a finished list.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("WinscreenObjectRatio_" + std::to_string(i));
    return k;
  }();
  return keys;
}

const std::string kValue = "{\"Amount\":1250,\"Id\":\"gems\",\"x\":0.25}";

// A temporary directory removed when the benchmark ends.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the trailing X characters in place, so it needs this writable string and
    // not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "atelier-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
  }
  ~TempDir() {
    // With an error_code, a failed removal is reported there and does not throw a filesystem error
    // out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Fills 1000 int and 1000 string entries before timing, so the reads find a value and the writes
// replace one. The "s" suffix keeps the kinds on separate keys: index 7 gives
// WinscreenObjectRatio_7 and WinscreenObjectRatio_7s.
std::unique_ptr<engine::SettingsStore> OpenOurs(const TempDir& dir) {
  auto store = engine::SettingsStore::Open(dir.path + "/settings.db");
  for (int i = 0; i < kKeys; ++i) {
    store->SetInt(Keys()[i], i);
    store->SetString(Keys()[i] + "s", kValue);
  }
  return store;
}

// The plain loop: the same table and pragmas, hand-written statements.
struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsertInt = nullptr;
  sqlite3_stmt* upsertString = nullptr;
  sqlite3_stmt* select = nullptr;
  explicit Plain(const TempDir& dir) {
    sqlite3_open((dir.path + "/plain.db").c_str(), &db);
    // This must run before the statements are prepared, because SQLite compiles them against an
    // existing prefs table.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                 "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)",
                 nullptr, nullptr, nullptr);
    const char* upsert =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    // The same SQL is prepared twice, giving each kind its own statement. On an existing key the
    // conflict clause updates the row in place, which is the path the timed writes take after the
    // fill.
    sqlite3_prepare_v2(db, upsert, -1, &upsertInt, nullptr);
    sqlite3_prepare_v2(db, upsert, -1, &upsertString, nullptr);
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    for (int i = 0; i < kKeys; ++i) {
      SetInt(Keys()[i], i);
      SetString(Keys()[i] + "s", kValue);
    }
  }
  ~Plain() {
    // Statements go before the connection: sqlite3_close refuses to close while any of them is
    // still unfinalized.
    sqlite3_finalize(upsertInt);
    sqlite3_finalize(upsertString);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
  void SetInt(const std::string& key, int v) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them. They must stay alive
    // until the step is done, which holds because key outlives this call.
    sqlite3_bind_text(upsertInt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsertInt, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(upsertInt, 3, v);
    sqlite3_step(upsertInt);
    // A stepped statement must be reset before it can be bound again, so skipping this would make
    // the next call's binds fail.
    sqlite3_reset(upsertInt);
  }
  void SetString(const std::string& key, const std::string& v) {
    sqlite3_bind_text(upsertString, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsertString, 2, "string", 6, SQLITE_STATIC);
    sqlite3_bind_text(upsertString, 3, v.data(), int(v.size()), SQLITE_STATIC);
    sqlite3_step(upsertString);
    sqlite3_reset(upsertString);
  }
  int GetInt(const std::string& key) {
    sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    // Parameters count from 1 but result columns from 0. The value is read before the reset, which
    // ends access to the row; a missing key gives 0.
    int v = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
    sqlite3_reset(select);
    return v;
  }
  std::string GetString(const std::string& key) {
    sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::string v;
    // The text pointer belongs to SQLite and is valid only until the reset, so the bytes are
    // copied into v first. A missing key leaves v empty.
    if (sqlite3_step(select) == SQLITE_ROW)
      v.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), size_t(sqlite3_column_bytes(select, 0)));
    sqlite3_reset(select);
    return v;
  }
};

void Ours_SetInt(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it: the database is closed by the time
  // its directory is removed.
  TempDir dir;
  auto store = OpenOurs(dir);
  int i = 0;
  for (auto _ : state) {
    // Keys wrap around while the value keeps growing: iteration 1003 writes 1003 to key 3, which
    // held 3 from the fill.
    store->SetInt(Keys()[i % kKeys], i);
    ++i;
  }
}
void Plain_SetInt(benchmark::State& state) {
  TempDir dir;
  Plain plain(dir);
  int i = 0;
  for (auto _ : state) {
    plain.SetInt(Keys()[i % kKeys], i);
    ++i;
  }
}
void Ours_GetInt(benchmark::State& state) {
  TempDir dir;
  auto store = OpenOurs(dir);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(Keys()[i++ % kKeys]));
}
void Plain_GetInt(benchmark::State& state) {
  TempDir dir;
  Plain plain(dir);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(plain.GetInt(Keys()[i++ % kKeys]));
}

// Joins the suffix ahead of time, so the string benchmarks do not time a concatenation on each
// iteration.
std::vector<std::string> StringKeys() {
  std::vector<std::string> k;
  for (const std::string& key : Keys()) k.push_back(key + "s");
  return k;
}

void Ours_SetString(benchmark::State& state) {
  TempDir dir;
  auto store = OpenOurs(dir);
  const auto keys = StringKeys();
  int i = 0;
  // Rewrites the value the fill already stored, so the row count and value size stay constant
  // during the run.
  for (auto _ : state) store->SetString(keys[i++ % kKeys], kValue);
}
void Plain_SetString(benchmark::State& state) {
  TempDir dir;
  Plain plain(dir);
  const auto keys = StringKeys();
  int i = 0;
  for (auto _ : state) plain.SetString(keys[i++ % kKeys], kValue);
}
void Ours_GetString(benchmark::State& state) {
  TempDir dir;
  auto store = OpenOurs(dir);
  const auto keys = StringKeys();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(keys[i++ % kKeys]));
}
void Plain_GetString(benchmark::State& state) {
  TempDir dir;
  Plain plain(dir);
  const auto keys = StringKeys();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(plain.GetString(keys[i++ % kKeys]));
}

}  // namespace

// Each pair runs the same keys and values through both stores, so the difference between
// neighbouring rows is the cost of the layer.
BENCHMARK(Ours_SetInt);
BENCHMARK(Plain_SetInt);
BENCHMARK(Ours_GetInt);
BENCHMARK(Plain_GetInt);
BENCHMARK(Ours_SetString);
BENCHMARK(Plain_SetString);
BENCHMARK(Ours_GetString);
BENCHMARK(Plain_GetString);

// Defines main, so this file needs an executable of its own, apart from other benchmarks that do
// the same.
BENCHMARK_MAIN();
