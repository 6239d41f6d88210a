#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace engine {

// The persisted key-value store: one flat namespace of typed values, kept in memory and
// written to SQLite in one transaction whenever flush() finds changes.
class Store {
 public:
  Store();  // in memory only
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (or creates) the file; never fails. A file SQLite finds corrupt or not a database,
  // a table of another shape, or a folder or dangling link in the file's place is set aside
  // (renamed) and a fresh store starts. A busy or full file is tried again a few times and
  // then left alone; this and a folder that cannot be written keep the store in memory. Each
  // case logs one line.
  void open(const std::string& path);
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  bool dirty() const { return dirty_.any() || strayRows_; }
  // Writes the changed buckets in one transaction. When the file refuses (locked, full) the
  // changes stay marked and the next flush tries again; the first failure is logged.
  void flush();
  // Writes what is left and closes the file; the values stay readable in memory.
  void close();

 private:
  struct Value {
    bool isReal = false;
    int32_t i = 0;
    float f = 0;
  };
  // Keys are spread over a fixed number of buckets, one SQLite row each; a flush rewrites
  // only the buckets that changed, so a game writing every frame costs one small row.
  static constexpr int kBuckets = 64;
  static unsigned bucketOf(std::string_view key);
  static constexpr int kFlushWaitMs = 5;   // longest wait for another program's lock in a flush
  static constexpr int kOpenWaitMs = 100;  // the same while opening, which retries
  static constexpr int kOpenAttempts = 4;
  static constexpr int kOpenPauseMs = 50;  // between two attempts to open
  static constexpr int kExitWaitMs = 500;  // the same for the last flush
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
  // What kept a file from being used: a passing reason (busy, full), a damaged file, or
  // anything else (no permission, no such folder).
  enum class Trouble { none, passing, damaged, unusable };
  static Trouble troubleOf(int sqliteError);
  struct Outcome {
    Trouble trouble = Trouble::none;
    std::string why;
  };
  // Opens the file, checks it and reads its rows into `loaded`; `repair` marks the rows to
  // write back. The file stays open either way.
  Outcome read(Map& loaded, std::bitset<kBuckets>& repair);
  void closeDb();
  bool setAside(const std::string& why);  // false when the file could not be moved
  Value& slot(std::string_view key);

  Map values_;
  std::bitset<kBuckets> dirty_;
  sqlite3* db_ = nullptr;
  std::string path_;
  bool strayRows_ = false;  // rows outside the buckets, dropped at the next flush
  bool reportedWriteFailure_ = false;
};

// Game-facing store of the current world.
struct Prefs {
  static int getInt(std::string_view key, int fallback = 0);
  static float getFloat(std::string_view key, float fallback = 0.0f);
  static void setInt(std::string_view key, int value);
  static void setFloat(std::string_view key, float value);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();
  static void save();
};

}  // namespace engine
