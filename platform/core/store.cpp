/*
 * Keeps typed values in a map and mirrors them to a SQLite file, one row per bucket of keys.
 * open() loads the file through read() and decides from the outcome whether to retry, to move the
 * file aside and start afresh, or to go on in memory with db_ null. Setting and deleting change
 * the map and mark the key's bucket in dirty_; flush() rewrites the marked rows in one transaction
 * and, with a file open, clears the marks only after the commit.
 */
#include "platform/core/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

namespace fs = std::filesystem;

Store::Store() = default;
Store::~Store() { close(); }

void Store::close() {
  // No frame waits for the last flush, so it may wait longer for another program's lock.
  if (db_ && dirty()) sqlite3_busy_timeout(db_, kExitWaitMs);
  // Has to come before closeDb(): without a handle flush() drops the marks and writes nothing.
  flush();
  closeDb();
}

void Store::closeDb() {
  if (db_) sqlite3_close(db_);
  // With the handle null, the destructor can follow an explicit close() and persistent() turns
  // false.
  db_ = nullptr;
}

namespace {
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool isDanglingLink(const std::string& path) {
  std::error_code ec;
  // symlink_status() looks at the link itself, while exists() follows it to its target.
  return fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec);
}

bool folderIsReadOnly(const fs::path& folder) {
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder.
  fs::path f = folder.empty() ? fs::path(".") : folder;
  return fs::is_directory(f, ec) && access(f.c_str(), W_OK) != 0;
}

void put32(std::string& out, uint32_t v) {
  // Shifting out one byte at a time gives the same row on any machine: 300 becomes 2c 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t get32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

Store::Trouble Store::troubleOf(int sqliteError) {
  // The low byte holds SQLite's primary code; extended codes add detail above it.
  // SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256 + 5 and so counts as SQLITE_BUSY, 5.
  switch (sqliteError & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_FULL:
      return Trouble::passing;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Trouble::damaged;
    default:
      return Trouble::unusable;
  }
}

bool Store::setAside(const std::string& why) {
  // Closed before the rename, so that no open connection goes on using the file under its new
  // name.
  closeDb();
  std::error_code ec;
  std::string target;
  for (int i = 1; i < 1000; ++i) {
    target = path_ + ".broken-" + std::to_string(i);
    // Checked without following links, so a dangling link also counts as a name already taken.
    if (!fs::exists(fs::symlink_status(target, ec))) break;
  }
  fs::rename(path_, target, ec);
  if (ec) {
    Log::warning("the saved progress in " + path_ + " " + why + ", but it could not be moved aside (" + ec.message() +
                 "); nothing was moved and progress of this session is kept in memory only");
    return false;
  }
  // The journal belongs to the file it was written for.
  for (const char* suffix : {"-wal", "-shm"})
    if (fs::exists(fs::symlink_status(path_ + suffix, ec))) fs::rename(path_ + suffix, target + suffix, ec);
  Log::warning("the saved progress in " + path_ + " " + why + "; it was moved to " + target +
               " and a fresh store starts");
  return true;
}

void Store::open(const std::string& path) {
  // Changes not yet flushed stay in the map and in dirty_, and the first flush after a successful
  // open writes them to the new file.
  closeDb();
  path_ = path;
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  // One move for each open(): if the fresh file is found damaged too, the loop ends with a warning
  // instead of moving files again and again.
  bool setAsideOnce = false;
  for (int attempt = 1;; ++attempt) {
    // Filled anew in each attempt, so a read that fails halfway leaves values_ as it was.
    Map loaded;
    std::bitset<kBuckets> repair;
    Outcome o =
        fs::is_directory(path, ec) ? Outcome{Trouble::damaged, "is a folder, not a file"} : read(loaded, repair);
    if (o.trouble == Trouble::none) {
      // Values written before the file was opened win over the file's.
      for (auto& [k, v] : values_) loaded[k] = v;
      values_ = std::move(loaded);
      // Added to the marks already set, which belong to values written before the file was opened.
      dirty_ |= repair;
      return;
    }
    closeDb();
    // A link may point where the file is yet to be made; one into a missing folder is in the way.
    if (o.trouble == Trouble::unusable && isDanglingLink(path)) o = {Trouble::damaged, "is a link to a missing file"};
    // Another program starting on the same file, or a disk that frees up, is worth a wait.
    if (o.trouble == Trouble::passing && attempt < kOpenAttempts) {
      // Attempts 1 to 3 may pause here and the fourth falls through to the warning. A move aside
      // uses up an attempt as well.
      std::this_thread::sleep_for(std::chrono::milliseconds(kOpenPauseMs));
      continue;
    }
    if (o.trouble == Trouble::damaged && !setAsideOnce) {
      setAsideOnce = true;
      if (setAside(o.why)) continue;
      // setAside() has logged its own line, so the warnings below are skipped.
      return;
    }
    if (o.trouble == Trouble::passing)
      Log::warning("the store at " + path + " is busy or its disk is full (" + o.why +
                   "); the file is left as it is and progress of this session is kept in memory only");
    else if (folderIsReadOnly(folder))
      Log::warning("cannot write the store at " + path + ": the folder is read-only (" + o.why +
                   "); nothing was moved and progress of this session is kept in memory only");
    else
      Log::warning("cannot open the store at " + path + " (" + o.why + "); progress is kept in memory only");
    return;
  }
}

Store::Outcome Store::read(Map& loaded, std::bitset<kBuckets>& repair) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands out a handle even when opening fails, and the message is read from it; the handle
  // is null only when memory for it ran out.
  if (rc != SQLITE_OK) return {troubleOf(rc), db_ ? sqlite3_errmsg(db_) : "out of memory"};
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  auto failed = [&](int code) {
    Trouble t = troubleOf(code);
    std::string msg = sqlite3_errmsg(db_);
    // For a damaged file the text continues the sentence that setAside() logs, after "the saved
    // progress in" and the path.
    return Outcome{t, t == Trouble::damaged ? "is unreadable (" + msg + ")" : msg};
  };

  sqlite3_stmt* st = nullptr;
  // A sound file gives the single row "ok"; otherwise the rows describe what is wrong, and the
  // first is enough to refuse the file.
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(st);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return failed(rc);
  if (verdict != "ok") {
    // Cuts at the second line break. In a text without any, npos + 1 wraps to 0, the second search
    // finds nothing either and the whole text stays.
    verdict = verdict.substr(0, verdict.find('\n', verdict.find('\n') + 1));  // its first finding
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return {Trouble::damaged, "is damaged (" + verdict + ")"};
  }

  // These can write to the file, so they run only once the check above has passed.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "CREATE TABLE IF NOT EXISTS prefs (bucket INTEGER PRIMARY KEY, data BLOB NOT NULL)"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }

  // A table made by something else: the flushes would fail on every run.
  rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  // Column names with their place in the primary key, in table order. A table with a text key and
  // a value column gives "key:1 value:0 " and is refused.
  std::string shape;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    shape += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
             std::to_string(sqlite3_column_int(st, 1)) + " ";
  }
  sqlite3_finalize(st);
  // The loop also ends on an error, and only SQLITE_DONE means that all rows were seen.
  if (rc != SQLITE_DONE) return failed(rc);
  if (shape != "bucket:1 data:0 ") return {Trouble::damaged, "holds a table of another shape"};

  // A bucket row is a sequence of entries: key length (4 bytes), key, kind (1 byte: 0
  // integer, 1 real), value (4 bytes, the integer or the float's bits), all little endian.
  rc = sqlite3_prepare_v2(db_, "SELECT bucket, data FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  bool damaged = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    sqlite3_int64 row = sqlite3_column_int64(st, 0);
    if (row < 0 || row >= kBuckets) {
      // No key belongs there; the next flush drops it.
      damaged = strayRows_ = true;
      continue;
    }
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
    size_t n = static_cast<size_t>(sqlite3_column_bytes(st, 1));
    size_t at = 0;
    // SQLite returns null for a blob of length zero, which is a bucket without keys.
    while (p && at < n) {
      // The length must be there in full before it is read, then the key and 5 bytes for kind and
      // value. The key "level" takes 4 + 5 + 5 = 14 bytes: with 14 left the test is 10 < 10, and
      // the entry is read.
      if (n - at < 4 || n - at - 4 < size_t(get32(p + at)) + 5) {
        // Rewritten with the readable entries at the next flush.
        damaged = true;
        repair.set(static_cast<size_t>(row));
        break;
      }
      uint32_t len = get32(p + at);
      at += 4;
      std::string key(reinterpret_cast<const char*>(p + at), len);
      at += len;
      Value v;
      v.isReal = p[at] != 0;
      uint32_t bits = get32(p + at + 1);
      at += 5;
      if (v.isReal)
        std::memcpy(&v.f, &bits, sizeof bits);
      else
        v.i = static_cast<int32_t>(bits);
      // A key in another bucket's row moves to its own, and the row it was in is rewritten.
      if (unsigned b = bucketOf(key); b != row) {
        // Both marks are needed: without the first, rewriting the old row would lose the key from
        // the file; without the second, the old copy would stay and be read again.
        repair.set(b);
        repair.set(static_cast<size_t>(row));
      }
      loaded[std::move(key)] = v;
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return failed(rc);
  if (damaged)
    Log::warning("part of the saved progress in " + path_ +
                 " is damaged; the readable part is kept and written back without the rest");
  // A flush runs inside a frame: another program holding the file costs a retry at the next
  // flush, not a stalled frame.
  sqlite3_busy_timeout(db_, kFlushWaitMs);
  return {};
}

unsigned Store::bucketOf(std::string_view key) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds, unlike std::hash
  for (unsigned char c : key) h = (h ^ c) * 16777619u;
  // The result decides the row in the file. After a change of hash, read() moves keys to their new
  // rows, but a smaller kBuckets turns the upper rows into strays, whose values are dropped.
  return h % kBuckets;
}

int Store::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  if (!v.isReal) return v.i;
  if (std::isnan(v.f)) return 0;
  // The constant rounds to 2147483648 as a float, so what passes both tests fits an int; casting
  // anything beyond is undefined.
  if (v.f >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v.f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v.f);  // truncates toward zero
}

float Store::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  // Integers beyond 2^24 may be rounded: 16777217 reads as 16777216.
  return v.isReal ? v.f : static_cast<float>(v.i);
}

Store::Value& Store::slot(std::string_view key) {
  // Marked on every call, so writing an unchanged value still costs a row at the next flush.
  dirty_.set(bucketOf(key));
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  return it->second;
}

void Store::setInt(std::string_view key, int value) { slot(key) = Value{false, value, 0}; }
void Store::setFloat(std::string_view key, float value) { slot(key) = Value{true, 0, value}; }

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  // An absent key marks nothing, so deleting it causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.set(bucketOf(key));
}

void Store::deleteAll() {
  values_.clear();
  // Each bucket is marked, so the next flush puts an empty row over every old one.
  dirty_.set();
}

void Store::flush() {
  if (!dirty()) return;
  if (!db_) {
    // Without a file the marks have no use; the values stay in the map.
    dirty_.reset();
    return;
  }
  // A marked bucket that has lost its last key keeps an empty string here, which must still be
  // written to replace the old row.
  std::string rows[kBuckets];
  for (auto& [key, v] : values_) {
    unsigned b = bucketOf(key);
    if (!dirty_.test(b)) continue;
    std::string& out = rows[b];
    put32(out, static_cast<uint32_t>(key.size()));
    out += key;
    out.push_back(v.isReal ? 1 : 0);
    uint32_t bits;
    if (v.isReal)
      std::memcpy(&bits, &v.f, sizeof bits);
    else
      bits = static_cast<uint32_t>(v.i);
    put32(out, bits);
  }
  sqlite3_stmt* put = nullptr;
  // IMMEDIATE takes the write lock at once, so a busy file is noticed before any row is touched.
  // If a step of this chain fails, put stays null, which sqlite3_finalize() accepts.
  bool ok = exec(db_, "BEGIN IMMEDIATE") &&
            (!strayRows_ ||
             exec(db_, ("DELETE FROM prefs WHERE bucket NOT BETWEEN 0 AND " + std::to_string(kBuckets - 1)).c_str())) &&
            sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (bucket, data) VALUES (?1, ?2)", -1, &put, nullptr) ==
                SQLITE_OK;
  for (int b = 0; b < kBuckets && ok; ++b) {
    if (!dirty_.test(static_cast<size_t>(b))) continue;
    sqlite3_reset(put);
    sqlite3_bind_int(put, 1, b);
    // SQLITE_STATIC makes no copy: rows must outlive the statement, which is finalized below.
    // data() is not null even for an empty string, so a zero-length blob is stored and not NULL,
    // which the column refuses.
    sqlite3_bind_blob(put, 2, rows[b].data(), static_cast<int>(rows[b].size()), SQLITE_STATIC);
    ok = sqlite3_step(put) == SQLITE_DONE;
  }
  sqlite3_finalize(put);
  ok = ok && exec(db_, "COMMIT");
  if (!ok) {
    // The marks stay, so the next flush writes these buckets again.
    if (!reportedWriteFailure_)
      Log::warning(std::string("cannot write the store at ") + path_ + " (" + sqlite3_errmsg(db_) +
                   "); the changes are kept and written as soon as the file accepts them");
    // Not reset after a later success, so a store logs at most one failed write.
    reportedWriteFailure_ = true;
    // Comes after the warning, as it would replace the error message. If BEGIN itself failed there
    // is nothing to roll back and the error is ignored.
    exec(db_, "ROLLBACK");
    return;
  }
  dirty_.reset();
  strayRows_ = false;
}

// --- game-facing store ---

int Prefs::getInt(std::string_view key, int fallback) { return World::current().store().getInt(key, fallback); }
float Prefs::getFloat(std::string_view key, float fallback) { return World::current().store().getFloat(key, fallback); }
void Prefs::setInt(std::string_view key, int value) { World::current().store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { World::current().store().setFloat(key, value); }
bool Prefs::hasKey(std::string_view key) { return World::current().store().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { World::current().store().deleteKey(key); }
void Prefs::deleteAll() { World::current().store().deleteAll(); }
// Returns nothing about the outcome: a refused write shows only in the log and in marks that stay
// set.
void Prefs::save() { World::current().store().flush(); }

}  // namespace engine
