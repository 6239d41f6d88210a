/*
 * Tests the store through its public calls and by preparing, locking and inspecting its SQLite
 * file directly. The file tests share a fixture that gives each its own folder. Several put the
 * file in some state, let one store work on it inside a block, whose end flushes and closes it,
 * and then open a second store to see what really reached the disk. Captured warnings show that
 * trouble is logged once and not again after a repair.
 */
#include "platform/core/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("arcade-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can recur in a later run, so leftovers of a run that was cut short are removed
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  // Runs after the test body has returned, when its local stores have closed their files.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

// Warnings logged while it lives.
struct Warnings {
  Warnings() {
    // The sink holds this object's address, and the destructor sets it to null rather than to an
    // earlier sink, so two of these must not overlap.
    Log::setSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::warning) lines.emplace_back(m);
    });
  }
  ~Warnings() { Log::setSink(nullptr); }
  std::vector<std::string> lines;
};

// A second connection to the file, as another program would hold it.
struct OtherConnection {
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherConnection() { sqlite3_close(db); }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* db = nullptr;
};

// A file made with SQLite directly, as an older build or another program would leave it.
void makeDatabase(const std::string& path, const std::string& sql) {
  OtherConnection c(path);
  // A failed ASSERT returns from this helper only, which is why the helper returns void.
  ASSERT_TRUE(c.exec(sql.c_str())) << sqlite3_errmsg(c.db);
}

// One entry of a bucket row: key length, key, kind 0 (integer), value; little endian.
std::string entry(const std::string& key, int32_t value) {
  // Built by hand rather than by Store, so a change of the row format shows up in the tests. The
  // key "level" with value 7 gives 05 00 00 00, the five letters, 00, then 07 00 00 00.
  std::string out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put32(static_cast<uint32_t>(key.size()));
  out += key;
  out.push_back(0);
  put32(static_cast<uint32_t>(value));
  return out;
}

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // SQL blob literals take two digits for each byte: 0x5a becomes "5a". The unsigned loop variable
  // keeps the index from being negative for bytes above 127.
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

std::string contents(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Has the columns that Store expects, so the shape check passes and the rows themselves are put to
// the test.
const char* kTable = "CREATE TABLE prefs (bucket INTEGER PRIMARY KEY, data BLOB NOT NULL);";

TEST(StoreValues, TypedReadsDefaultsAndConversions) {
  Store s;
  EXPECT_EQ(s.getInt("level", 1), 1);
  EXPECT_EQ(s.getFloat("money", 15.0f), 15.0f);
  s.setInt("level", 3);
  EXPECT_EQ(s.getInt("level", 1), 3);
  EXPECT_EQ(s.getFloat("level"), 3.0f);
  struct Case {
    float stored;
    int read;
  } cases[] = {{2.9f, 2},
               {-2.9f, -2},
               {3e9f, std::numeric_limits<int>::max()},
               {-3e9f, std::numeric_limits<int>::min()},
               {std::nanf(""), 0}};
  for (auto& c : cases) {
    s.setFloat("x", c.stored);
    EXPECT_EQ(s.getInt("x"), c.read) << c.stored;
  }
  // Here x still holds the NaN of the last case. 16777217 is 2^24 + 1, which a float cannot hold,
  // so reading it back exactly shows that integers do not pass through a float.
  s.setInt("x", 16777217);  // a write replaces value and type
  EXPECT_FALSE(std::isnan(s.getFloat("x")));
  EXPECT_EQ(s.getInt("x"), 16777217);
  s.deleteKey("x");
  EXPECT_FALSE(s.hasKey("x"));
  EXPECT_EQ(s.getInt("Level", 7), 7);  // keys are case-sensitive
}

TEST_F(StoreFile, KeptAcrossARestartBitExactly) {
  float tricky = 81.89999f;
  // The smallest positive float, which any rounding on the way to the file could turn into 0.
  float tiny = std::numeric_limits<float>::denorm_min();
  {
    Store s;
    s.open(path);
    s.setInt("level", 12);
    s.setFloat("money", tricky);
    s.setFloat("tiny", tiny);
    s.setInt("gone", 1);
    s.flush();
    // Deleted after a flush has stored it, so the second flush must rewrite the row without it.
    s.deleteKey("gone");
    s.flush();
  }
  Store again;
  again.open(path);
  EXPECT_TRUE(again.persistent());
  EXPECT_EQ(again.getInt("level"), 12);
  float m = again.getFloat("money");
  EXPECT_EQ(std::memcmp(&m, &tricky, sizeof m), 0);
  EXPECT_EQ(again.getFloat("tiny"), tiny);
  EXPECT_FALSE(again.hasKey("gone"));
}

// Files that cannot be a store are set aside once: the first run says where they went, and
// the fresh store that replaces them is used quietly from then on.
TEST_F(StoreFile, UnusableFilesAreSetAsideOnce) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir, const std::string& path)> make;
  } cases[] = {
      {"not a database",
       [](const fs::path&, const std::string& path) {
         // No SQLite header, so the first statement that reads the file fails.
         std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
       }},
      {"corrupt",
       [](const fs::path&, const std::string& path) {
         makeDatabase(path, std::string(kTable) + "INSERT INTO prefs VALUES (1, zeroblob(20000));");
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // With SQLite's default page size of 4096 this is where the table's tree starts. The
         // header on the first page stays intact, so the damage is left for the check in open() to
         // find.
         file.seekp(4096);  // the second page, inside the table
         file << std::string(4096, '\x5a');
       }},
      {"table of another shape",
       [](const fs::path&, const std::string& path) {
         // A sound database that passes the integrity check and is refused for its columns alone.
         makeDatabase(path,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, value REAL); INSERT INTO prefs VALUES "
                      "('level', 3);");
       }},
      {"folder", [](const fs::path&, const std::string& path) { fs::create_directories(fs::path(path) / "inside"); }},
      {"dangling link",
       [](const fs::path& dir, const std::string& path) { fs::create_symlink(dir / "gone" / "store.db", path); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir, path);
    {
      Warnings first;
      Store s;
      s.open(path);
      // After the move aside, open() tries again in the same call and creates a new file.
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(first.lines.size(), 1u);
      for (auto& line : first.lines) EXPECT_NE(line.find("moved to"), std::string::npos) << line;
      s.setInt("level", 2);
      s.flush();
    }
    Warnings second;
    Store again;
    again.open(path);
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.getInt("level"), 2);
    // The streamed text is evaluated only when the check fails, so lines[0] exists by then.
    EXPECT_TRUE(second.lines.empty()) << second.lines[0];
    int setAside = 0;
    for (auto& e : fs::directory_iterator(dir))
      setAside += e.path().filename().string().find("broken") != std::string::npos;
    EXPECT_EQ(setAside, 1);
  }
}

// Another program holding the file is a passing reason: the store plays in memory and leaves
// the file exactly as it was, to be read again at the next start.
TEST_F(StoreFile, LockedFileIsLeftAlone) {
  // Row 3 need not be the key's own bucket: a key is accepted from any row from 0 to 63 and moved
  // later.
  makeDatabase(path, std::string(kTable) + "INSERT INTO prefs VALUES (3, x'" + hex(entry("level", 7)) + "');");
  std::string before = contents(path);
  {
    OtherConnection other(path);
    // In SQLite's default journal mode an exclusive lock shuts out readers too, so every attempt
    // of open() finds the file busy.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    Warnings warnings;
    Store s;
    s.open(path);
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(warnings.lines.size(), 1u);
    s.setInt("level", 8);
    // Without a file this only drops the marks, so 8 never reaches the disk and 7 is read below.
    s.flush();
  }
  EXPECT_TRUE(contents(path) == before) << "the file was changed";
  // Only the database itself: no journal left over and nothing moved aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  Store later;
  later.open(path);
  EXPECT_TRUE(later.persistent());
  EXPECT_EQ(later.getInt("level"), 7);
}

// A row cut short keeps its readable entries and is written back whole, and a row outside the
// buckets is dropped, so each is reported once.
TEST_F(StoreFile, DamagedRowsAreReportedOnce) {
  // Six bytes hold the length 5 and the letters "mo". After the length 2 bytes are left where 5 +
  // 5 are needed, so reading stops there.
  std::string row = entry("level", 7) + entry("money", 40).substr(0, 6);
  makeDatabase(path, std::string(kTable) + "INSERT INTO prefs VALUES (3, x'" + hex(row) + "'), (99, x'" +
                         hex(entry("level", 1)) + "');");
  {
    Warnings first;
    Store s;
    s.open(path);
    EXPECT_EQ(s.getInt("level"), 7);
    // Two kinds of damage, the cut row and row 99, share one line.
    EXPECT_EQ(first.lines.size(), 1u);
  }
  // The first store's destructor has flushed by now, which rewrote row 3 and deleted row 99.
  Warnings second;
  Store again;
  again.open(path);
  EXPECT_EQ(again.getInt("level"), 7);
  EXPECT_TRUE(second.lines.empty()) << second.lines[0];
}

// In a folder the program may not write, nothing can be moved, and the message says so.
TEST_F(StoreFile, ReadOnlyFolderMovesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"healthy file",
       [](const std::string& p) {
         // Destroyed when the lambda returns, which writes the value and closes the file before
         // the folder is locked.
         Store s;
         s.open(p);
         s.setInt("level", 3);
       }},
      {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, 'x'); }},
      {"no file", [](const std::string&) {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(path);
    auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    // Files can still be listed and opened but not created. Even the healthy file is unusable
    // then, as write-ahead logging needs files next to it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Warnings warnings;
    Store s;
    s.open(path);
    s.setInt("level", 4);
    s.flush();
    // Restored before the checks: a failed ASSERT leaves the test at once, and TearDown() must
    // still be able to delete the folder.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(s.persistent());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("nothing was moved"), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), before);
  }
}

TEST_F(StoreFile, UnusableFolderFallsBackToMemory) {
  fs::path blocker = dir / "file";
  { std::ofstream(blocker) << "x"; }
  Store s;
  // The parent is a regular file, so creating the folder fails and so does opening the store.
  s.open((blocker / "store.db").string());  // a folder that cannot exist
  EXPECT_FALSE(s.persistent());
  s.setInt("level", 5);
  s.flush();
  EXPECT_EQ(s.getInt("level"), 5);
}

TEST_F(StoreFile, FailedFlushKeepsTheChangesAndRetries) {
  Store s;
  s.open(path);
  ASSERT_TRUE(s.persistent());
  Warnings warnings;
  {
    OtherConnection other(path);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock
    s.setInt("level", 4);
    s.flush();
    EXPECT_TRUE(s.dirty());
    // A second change joins while the first is still waiting; the flush after the lock is gone
    // must write both.
    s.setFloat("money", 9.5f);
    s.flush();
    EXPECT_TRUE(s.dirty());
    // Two flushes failed but only the first is logged.
    EXPECT_EQ(warnings.lines.size(), 1u);
  }
  // Closing the other connection rolled back its transaction and released the lock.
  s.flush();
  EXPECT_FALSE(s.dirty());
  Store again;
  again.open(path);
  EXPECT_EQ(again.getInt("level"), 4);
  EXPECT_EQ(again.getFloat("money"), 9.5f);
}

}  // namespace
