#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

  // Opens (or creates) the file. A missing folder, an unreadable or a corrupt file never
  // fails: the file is set aside with a log line, or the store stays in memory.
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
  bool dirty() const { return !changed_.empty(); }
  void flush();

 private:
  struct Value {
    bool isReal = false;
    int32_t i = 0;
    float f = 0;
  };
  void load();
  void closeDb();
  void setAside(const std::string& why);

  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, bool, std::less<>> changed_;  // key -> still present
  sqlite3* db_ = nullptr;
  std::string path_;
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
