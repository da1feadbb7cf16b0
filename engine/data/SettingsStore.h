#pragma once
// The key-value settings store every stored value lives in: SQLite at <data dir>/settings.db, WAL
// journal, one table
//   prefs(key TEXT PRIMARY KEY NOT NULL,
//         kind TEXT NOT NULL CHECK (kind IN ('int','float','string')),
//         value NOT NULL)
// Each write goes to the database at once (a crash loses nothing written); Save() makes the writes
// durable with a full sync. A key read as another kind than it holds gives the caller's default.
// An unreadable or corrupt file is moved aside as settings.db.corrupt-<UTC time>, reported as an
// error naming the file, and the store starts empty. A healthy file that cannot be written (a
// read-only file or folder) is read into memory: the run plays from its values and saves nothing.
// A key that holds another kind than the one read is logged (once per key) before the default is
// given. Values are always bound as SQL parameters. A float NaN cannot be stored (SQLite makes it
// NULL): that write is refused with an error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SettingsStore {
 public:
  // Opens (creating when missing) the store at `path`. Never null: a file that cannot be used is
  // moved aside and a fresh store is made; if even that fails, the store lives in memory and every
  // operation keeps working (with an error in the log).
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Runs `writes` as one transaction: a crash keeps all of them or none. A call inside another
  // joins it. When a write inside fails, none of them is kept (with an error in the log).
  void Transaction(const std::function<void()>& writes);

  // Flush: every write so far is durable (full sync of the WAL).
  void Save();

  const std::string& path() const;
  // Where a corrupt file was moved at open (empty when none).
  const std::string& movedAsidePath() const;
  // The values live in memory only (the file could not be used, or only read): nothing is saved.
  bool inMemory() const;
  // The file was healthy but could not be written: its values were read into memory.
  bool readOnly() const;
  std::vector<std::string> Keys() const;

  // Developer aid: log a line per write when it is about to be committed and once it is
  // ("settings store write pending: {json}", "settings store write committed: {json}", json one of
  // {"op":"set","key":K,"kind":"int"|"float"|"string","value":V}, {"op":"delete","key":K},
  // {"op":"deleteAll"}), so an outside check can tell what a killed run had stored.
  void SetWriteReport(bool on);

 private:
  SettingsStore();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The store of the current engine (opened by the application or the test world), reached the way
// the game reads and writes stored values. Before a store is set, reads give their defaults and
// writes are dropped with an error in the log.
namespace PlayerPrefs {
void SetStore(SettingsStore* store);  // not owned; null detaches
SettingsStore* GetStore();
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
// One transaction of the store (see SettingsStore::Transaction); without a store the writes run
// and are dropped as usual.
void Transaction(const std::function<void()>& writes);
void Save();
}  // namespace PlayerPrefs

}  // namespace engine
