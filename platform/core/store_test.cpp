#include "platform/core/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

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
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

// Warnings logged while it lives.
struct Warnings {
  Warnings() {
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
  s.setInt("x", 16777217);  // a write replaces value and type
  EXPECT_FALSE(std::isnan(s.getFloat("x")));
  EXPECT_EQ(s.getInt("x"), 16777217);
  s.deleteKey("x");
  EXPECT_FALSE(s.hasKey("x"));
  EXPECT_EQ(s.getInt("Level", 7), 7);  // keys are case-sensitive
}

TEST_F(StoreFile, KeptAcrossARestartBitExactly) {
  float tricky = 81.89999f;
  float tiny = std::numeric_limits<float>::denorm_min();
  {
    Store s;
    s.open(path);
    s.setInt("level", 12);
    s.setFloat("money", tricky);
    s.setFloat("tiny", tiny);
    s.setInt("gone", 1);
    s.flush();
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

TEST_F(StoreFile, CorruptFileIsSetAsideAndAFreshStoreStarts) {
  {
    std::ofstream f(path, std::ios::binary);
    f << "this is not a database, just some bytes that look nothing like one................";
  }
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Store s;
  s.open(path);
  Log::setSink(nullptr);
  EXPECT_TRUE(s.persistent());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("moved to"), std::string::npos);
  s.setInt("level", 2);
  s.flush();
  Store again;
  again.open(path);
  EXPECT_EQ(again.getInt("level"), 2);
  bool setAside = false;
  for (auto& e : fs::directory_iterator(dir))
    setAside |= e.path().filename().string().find("broken") != std::string::npos;
  EXPECT_TRUE(setAside);
}

TEST_F(StoreFile, UnusableFolderFallsBackToMemory) {
  fs::path blocker = dir / "file";
  { std::ofstream(blocker) << "x"; }
  Store s;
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
    s.setFloat("money", 9.5f);
    s.flush();
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(warnings.lines.size(), 1u);
  }
  s.flush();
  EXPECT_FALSE(s.dirty());
  Store again;
  again.open(path);
  EXPECT_EQ(again.getInt("level"), 4);
  EXPECT_EQ(again.getFloat("money"), 9.5f);
}

}  // namespace
