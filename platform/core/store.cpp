#include "platform/core/store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

namespace fs = std::filesystem;

Store::Store() = default;
Store::~Store() {
  flush();
  closeDb();
}

void Store::closeDb() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

namespace {
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool healthy(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = false;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    ok = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
  }
  sqlite3_finalize(st);
  return ok;
}
}  // namespace

void Store::setAside(const std::string& why) {
  closeDb();
  std::error_code ec;
  std::string target;
  for (int i = 1; i < 1000; ++i) {
    target = path_ + ".broken-" + std::to_string(i);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(path_, target, ec);
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(path_ + suffix, ec);
  Log::warning("the saved progress in " + path_ + " " + why + "; it was moved to " + target +
               " and a fresh store starts");
}

void Store::open(const std::string& path) {
  closeDb();
  path_ = path;
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      closeDb();
      if (attempt == 0 && fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        setAside("could not be opened (" + msg + ")");
        continue;
      }
      Log::warning("cannot open the store at " + path + " (" + msg + "); progress is kept in memory only");
      return;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool ok = healthy(db_) && exec(db_, "PRAGMA journal_mode=WAL") &&
              exec(db_,
                   "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, real INTEGER NOT NULL, "
                   "value NOT NULL)");
    if (ok) break;
    std::string msg = sqlite3_errmsg(db_);
    if (attempt == 0 && fs::exists(path, ec)) {
      setAside("is unreadable (" + msg + ")");
      continue;
    }
    closeDb();
    Log::warning("cannot use the store at " + path + " (" + msg + "); progress is kept in memory only");
    return;
  }
  if (db_) load();
}

void Store::load() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, real, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return;
  std::map<std::string, Value, std::less<>> loaded;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!key) continue;
    Value v;
    v.isReal = sqlite3_column_int(st, 1) != 0;
    if (v.isReal)
      v.f = static_cast<float>(sqlite3_column_double(st, 2));
    else
      v.i = static_cast<int32_t>(sqlite3_column_int64(st, 2));
    loaded[key] = v;
  }
  sqlite3_finalize(st);
  // Values written before the file was opened win over the file's.
  for (auto& [k, v] : values_) loaded[k] = v;
  values_ = std::move(loaded);
}

int Store::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  if (!v.isReal) return v.i;
  if (std::isnan(v.f)) return 0;
  if (v.f >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v.f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v.f);  // truncates toward zero
}

float Store::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  return v.isReal ? v.f : static_cast<float>(v.i);
}

void Store::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  it->second = Value{false, value, 0};
  changed_[std::string(key)] = true;
}

void Store::setFloat(std::string_view key, float value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  it->second = Value{true, 0, value};
  changed_[std::string(key)] = true;
}

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed_[std::string(key)] = false;
}

void Store::deleteAll() {
  for (auto& [k, v] : values_) changed_[k] = false;
  values_.clear();
}

void Store::flush() {
  if (changed_.empty()) return;
  if (!db_) {
    changed_.clear();
    return;
  }
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  bool ok = exec(db_, "BEGIN IMMEDIATE") &&
            sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, real, value) VALUES (?1, ?2, ?3)", -1, &put,
                               nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
  for (auto& [key, present] : changed_) {
    if (!ok) break;
    sqlite3_stmt* st = present ? put : del;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (present) {
      const Value& v = values_.find(key)->second;
      sqlite3_bind_int(st, 2, v.isReal ? 1 : 0);
      if (v.isReal)
        sqlite3_bind_double(st, 3, static_cast<double>(v.f));
      else
        sqlite3_bind_int64(st, 3, v.i);
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  ok = ok && exec(db_, "COMMIT");
  if (!ok) {
    if (!reportedWriteFailure_)
      Log::warning(std::string("cannot write the store at ") + path_ + " (" + sqlite3_errmsg(db_) +
                   "); progress of this session may not be kept");
    reportedWriteFailure_ = true;
    exec(db_, "ROLLBACK");
  }
  changed_.clear();
}

// --- game-facing store ---

int Prefs::getInt(std::string_view key, int fallback) { return World::current().store().getInt(key, fallback); }
float Prefs::getFloat(std::string_view key, float fallback) {
  return World::current().store().getFloat(key, fallback);
}
void Prefs::setInt(std::string_view key, int value) { World::current().store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { World::current().store().setFloat(key, value); }
bool Prefs::hasKey(std::string_view key) { return World::current().store().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { World::current().store().deleteKey(key); }
void Prefs::deleteAll() { World::current().store().deleteAll(); }
void Prefs::save() { World::current().store().flush(); }

}  // namespace engine
