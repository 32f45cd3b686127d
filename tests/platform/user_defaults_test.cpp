/*
 * Checks a key-value store kept in a SQLite file, mostly by writing through one UserDefaults and
 * reading through another opened on the same path. The second instance is needed because the first
 * also answers with values that have not reached the disk. Plain setters commit at once, lazy ones
 * wait for the next durable write or synchronize(), and transaction() makes its writes stand or
 * fall together. A file that is not a usable store is moved aside and a new one started, while a
 * place that cannot be written leaves the store working in memory. Failed saves show in
 * saveProblem() and reach a process-wide handler.
 */
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using platform::DefaultsValue;
using platform::UserDefaults;
using namespace std::chrono;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    // Emptied so that logged() finds just the lines of the current test.
    platform::clearLog();
  }
  void TearDown() override { platform::setLogQuiet(false); }
  std::string dbPath() const { return dir.file("userdefaults.sqlite"); }
  testsupport::TempFolder dir;
};

// One stored value with the answer expected from each typed read; an empty asString means the
// value has no text form.
struct ConversionCase {
  const char* name;
  DefaultsValue stored;
  int64_t asInteger;
  double asDouble;
  bool asBool;
  std::optional<std::string> asString;
};

TEST_F(UserDefaultsTest, ReadsConvertBetweenKindsAsThePhoneDoes) {
  const auto date = system_clock::time_point(seconds(1700000000));
  // Text is read by its leading number: "12abc" gives 12, and " 2.5" gives 2 as an integer after
  // the space is skipped. "YES" is true although its number is 0, so the boolean read has a rule
  // of its own. A date converts to nothing and answers the empty values.
  const ConversionCase cases[] = {
      {"integer", int64_t{42}, 42, 42.0, true, "42"},
      {"zero integer", int64_t{0}, 0, 0.0, false, "0"},
      {"negative integer", int64_t{-7}, -7, -7.0, true, "-7"},
      {"float truncates", 3.75, 3, 3.75, true, "3.75"},
      {"negative float truncates toward zero", -2.9, -2, -2.9, true, "-2.9"},
      {"lock flag 1.0", 1.0, 1, 1.0, true, "1"},
      {"lock flag 0.0", 0.0, 0, 0.0, false, "0"},
      {"bool yes", true, 1, 1.0, true, "1"},
      {"bool no", false, 0, 0.0, false, "0"},
      {"numeric string", std::string("120000"), 120000, 120000.0, true, "120000"},
      {"decimal string", std::string(" 2.5"), 2, 2.5, true, " 2.5"},
      {"string YES", std::string("YES"), 0, 0.0, true, "YES"},
      {"string with trailing text", std::string("12abc"), 12, 12.0, true, "12abc"},
      {"non-numeric string", std::string("hello"), 0, 0.0, false, "hello"},
      {"date", date, 0, 0.0, false, std::nullopt},
  };
  UserDefaults store(dbPath());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same key is used throughout, so each round also replaces a value, often one of another
    // kind.
    store.setObject("k", c.stored);
    EXPECT_EQ(store.integerForKey("k"), c.asInteger);
    EXPECT_DOUBLE_EQ(store.doubleForKey("k"), c.asDouble);
    EXPECT_EQ(store.boolForKey("k"), c.asBool);
    EXPECT_EQ(store.stringForKey("k"), c.asString);
    // The date read does no conversion: it answers for a stored date and for nothing else in the
    // table.
    EXPECT_EQ(store.dateForKey("k").has_value(), std::holds_alternative<system_clock::time_point>(c.stored));
  }
  // A key nobody set answers the empty values.
  EXPECT_EQ(store.integerForKey("never"), 0);
  EXPECT_EQ(store.floatForKey("never"), 0.0f);
  EXPECT_FALSE(store.boolForKey("never"));
  EXPECT_FALSE(store.stringForKey("never"));
  EXPECT_FALSE(store.dateForKey("never"));
  EXPECT_FALSE(store.hasKey("never"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilSetAndAreNeverWritten) {
  {
    UserDefaults store(dbPath());
    store.registerDefaults({{"myqc", int64_t{500}}, {"QVName", std::string("Bob")}, {"lockforstage2", 1.0}});
    EXPECT_EQ(store.integerForKey("myqc"), 500);
    EXPECT_TRUE(store.boolForKey("lockforstage2"));
    EXPECT_TRUE(store.hasKey("QVName"));

    store.setInteger("myqc", 20);
    // A stored 0.0 must win over the registered 1.0, so having a value is what counts, not whether
    // it is non-zero.
    store.setDouble("lockforstage2", 0.0);
    EXPECT_EQ(store.integerForKey("myqc"), 20);
    EXPECT_FALSE(store.boolForKey("lockforstage2"));

    store.removeObject("myqc");  // the default shows again
    EXPECT_EQ(store.integerForKey("myqc"), 500);
  }
  // Nothing is registered on this instance, so it shows purely what the first one wrote to the
  // file.
  UserDefaults reopened(dbPath());
  EXPECT_FALSE(reopened.hasKey("myqc"));
  EXPECT_FALSE(reopened.hasKey("QVName"));
  EXPECT_FALSE(reopened.boolForKey("lockforstage2"));
  EXPECT_TRUE(reopened.hasKey("lockforstage2"));  // the set value, not the default
}

TEST_F(UserDefaultsTest, ValuesKeepTheirTypeAcrossReopen) {
  // The odd nanoseconds would be lost if the date were saved as a double of seconds, which near
  // 1.7e9 has steps of about 240 ns.
  const auto date = system_clock::time_point(nanoseconds(1700000000123456789LL));
  {
    UserDefaults store(dbPath());
    // This is -(2^53 + 1), which a double cannot hold: stored as one, it would come back ending in
    // 992.
    store.setInteger("i", -9007199254740993LL);
    store.setFloat("f", 0.1f);
    store.setDouble("d", 0.1);
    store.setBool("b", true);
    store.setString("s", "Quimble \"é\" \n end");
    store.setDate("t", date);
  }
  UserDefaults store(dbPath());
  EXPECT_TRUE(store.isPersistent());
  // Comparing whole DefaultsValue objects checks the kind as well as the number, so a bool that
  // came back as the integer 1 would fail.
  EXPECT_EQ(store.objectForKey("i"), DefaultsValue(int64_t{-9007199254740993LL}));
  EXPECT_EQ(store.floatForKey("f"), 0.1f);
  EXPECT_EQ(store.objectForKey("d"), DefaultsValue(0.1));
  EXPECT_EQ(store.objectForKey("b"), DefaultsValue(true));
  EXPECT_EQ(store.stringForKey("s"), "Quimble \"é\" \n end");
  EXPECT_EQ(store.dateForKey("t"), date);
}

TEST_F(UserDefaultsTest, StandardStoreLivesInTheDataFolder) {
  platform::setDataDirectory(dir.path());
  // The folder has to be set before this, so that the next use of the standard store opens its
  // file there.
  UserDefaults::resetStandard();
  UserDefaults::standardUserDefaults().setInteger("powerups", 3);
  EXPECT_EQ(UserDefaults::standardUserDefaults().path(), dbPath());
  // Dropping the instance forces the next read to come from the file.
  UserDefaults::resetStandard();
  EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("powerups"), 3);
  UserDefaults::resetStandard();
  EXPECT_TRUE(std::filesystem::exists(dbPath()));
}

TEST_F(UserDefaultsTest, ACommittedWriteSurvivesSigkill) {
  // The child reports through this pipe that its writes are done, which saves the parent from
  // guessing with a delay.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    UserDefaults store(dbPath());
    // Not committed by itself; the transaction that follows has to take it along.
    store.setObjectLazily("lazy", int64_t{1});
    store.transaction([&] {
      store.setDouble("lockchar3", 1.0);
      store.setInteger("myqc", 1000);
    });
    store.setInteger("powerups", 4);  // the last write before the kill
    char c = 'x';
    // Sent after the last setter has returned, so the kill cannot arrive before the commits under
    // test.
    if (write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) pause();  // killed here, no destructor runs
  }
  // With this end still open in the parent, the read would hang if the child died early; closed,
  // it returns 0 and the assertion fails.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  // Waiting also makes sure the child is gone, and its file locks with it, before the store is
  // opened again.
  waitpid(child, &status, 0);
  close(ready[0]);
  // Confirms that the child died by the signal and did not exit on its own.
  ASSERT_TRUE(WIFSIGNALED(status));

  UserDefaults store(dbPath());
  EXPECT_EQ(store.integerForKey("myqc"), 1000);
  EXPECT_TRUE(store.boolForKey("lockchar3"));
  EXPECT_EQ(store.integerForKey("powerups"), 4);
  EXPECT_EQ(store.integerForKey("lazy"), 1);  // carried by the transaction's commit
}

TEST_F(UserDefaultsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  std::string garbage(8192, '\0');
  // A fixed pattern, starting 7, 138, 13, so it lacks SQLite's file header and can be compared
  // byte for byte later.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) & 0xff);
  testsupport::writeFile(dbPath(), garbage);

  {
    UserDefaults store(dbPath());
    // Persistent, because a new file has taken the place of the bad one.
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.hasKey("myqc"));
    store.setInteger("myqc", 77);
  }
  std::string aside;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("userdefaults.sqlite.corrupt-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(testsupport::readFile(aside), garbage);  // kept for inspection, untouched

  EXPECT_TRUE(testsupport::logged(aside)) << "the logged error names the file set aside";

  // Finding 77 here proves that the replacement is a working file and not just values in memory.
  UserDefaults reopened(dbPath());
  EXPECT_EQ(reopened.integerForKey("myqc"), 77);
}

TEST_F(UserDefaultsTest, SqliteFileOfAnotherShapeIsSetAside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  // The table has the right name but the wrong columns, so checking that "defaults" exists would
  // not be enough.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE defaults(name TEXT, blob BLOB); INSERT INTO defaults VALUES('x', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  UserDefaults store(dbPath());
  EXPECT_TRUE(store.isPersistent());
  store.setInteger("b", 2);
  // Opened while the first store is still open: the plain setter has committed, so the value is
  // already visible.
  UserDefaults reopened(dbPath());
  EXPECT_EQ(reopened.integerForKey("b"), 2);
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos &&
             e.path().extension() != ".sqlite-wal";
  // At least one, since files that belong to the database may be set aside beside it.
  EXPECT_GE(aside, 1);
}

TEST_F(UserDefaultsTest, ATableWithoutItsPrimaryKeyIsSetAside) {
  // Every column right but the key: each write would add a row.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(
                db, "CREATE TABLE defaults(key TEXT, type INTEGER, value); INSERT INTO defaults VALUES('myqc', 0, 5)",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    UserDefaults store(dbPath());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.hasKey("myqc"));
    // Two writes to one key. With the old table kept, they would leave two rows; with the key in
    // place, the second replaces the first.
    store.setInteger("myqc", 1);
    store.setInteger("myqc", 2);
  }
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  // Rows are counted through SQLite directly, because a read through the store would return one
  // value even if there were duplicates.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM defaults WHERE key = 'myqc'", -1, &rows, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(rows, 0), 1);
  sqlite3_finalize(rows);
  sqlite3_close(db);
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_GE(aside, 1);
}

TEST_F(UserDefaultsTest, AReadOnlyFolderShowsWhatTheFileHoldsAndKeepsChangesInMemory) {
  {
    // Closed by its scope before the permissions change, so the stored 1234 is complete in the
    // file.
    UserDefaults earlier(dbPath());
    earlier.setInteger("myqc", 1234);
  }
  // Root writes anywhere: the check runs as nobody in a child process then.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  std::filesystem::permissions(dbPath(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  // Answers with a bool and no test macros, because a failure recorded in a forked child would not
  // reach the parent's results; the exit status carries it instead.
  auto check = [&]() -> bool {
    UserDefaults store(dbPath());
    // Three things at once: the old value is readable, the store knows it cannot save, and it has
    // a reason to give.
    bool ok = store.integerForKey("myqc") == 1234 && !store.isPersistent() && !store.saveProblem().empty();
    store.setInteger("myqc", 1500);
    ok = ok && store.integerForKey("myqc") == 1500 && std::filesystem::exists(dbPath());
    return ok;
  };
  bool ok = false;
  if (::geteuid() == 0) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user is no longer root, the process may not change its
      // group. Exit code 2 also counts as a failed check.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    ok = check();
  }
  // Write access comes back before the final look, so the store below opens under normal
  // conditions.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(ok) << "the stored wallet is read from a read-only folder, and changes stay in memory";
  // A fresh instance must find 1234 and not the 1500, which was held in memory alone.
  UserDefaults after(dbPath());
  EXPECT_EQ(after.integerForKey("myqc"), 1234) << "the file was neither set aside nor changed";
}

TEST_F(UserDefaultsTest, TwoThreadsWritingDifferentKeysLoseNothing) {
  constexpr int kWrites = 1000;
  {
    UserDefaults store(dbPath());
    // The prefixes keep the threads' keys apart, a0 to a999 and b0 to b999. Each thread reads its
    // own write back at once, while the other is using the same store.
    auto writer = [&](const std::string& prefix) {
      for (int i = 0; i < kWrites; ++i) {
        std::string key = prefix;
        key += std::to_string(i);
        store.setInteger(key, i);
        EXPECT_EQ(store.integerForKey(key), i);
      }
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
  }
  // Opened after both threads have joined and the first store is closed, so all 2000 values must
  // come from the file.
  UserDefaults store(dbPath());
  for (int i = 0; i < kWrites; ++i) {
    // Taken by value because the number is appended to it.
    for (std::string key : {"a", "b"}) {
      key += std::to_string(i);
      ASSERT_EQ(store.integerForKey(key), i) << key;
    }
  }
}

TEST_F(UserDefaultsTest, TransactionCommitsAllOrNothing) {
  {
    UserDefaults store(dbPath());
    store.setInteger("myqc", 100);
    // The exception undoes the writes and then still reaches the caller, so a failed purchase
    // cannot pass for a completed one.
    EXPECT_THROW(store.transaction([&] {
      store.setInteger("myqc", 40);
      store.setDouble("lockavatarhatitem3", 1.0);
      EXPECT_EQ(store.integerForKey("myqc"), 40);  // the body sees its own writes
      throw std::runtime_error("purchase failed");
    }),
                 std::runtime_error);
    // The rollback covers the values in memory as well as the file: 40 is gone and 100 is back.
    EXPECT_EQ(store.integerForKey("myqc"), 100);
    EXPECT_FALSE(store.hasKey("lockavatarhatitem3"));

    // A nested call that throws undoes only its own writes.
    store.transaction([&] {
      store.setInteger("myqc", 60);
      // Caught inside the outer body, so the outer call ends normally and commits 60 and lockchar2
      // without the inner powerups.
      try {
        store.transaction([&] {
          store.setInteger("powerups", 5);
          throw std::runtime_error("inner");
        });
      } catch (const std::runtime_error&) {
      }
      store.setDouble("lockchar2", 1.0);
    });
    EXPECT_EQ(store.integerForKey("myqc"), 60);
    EXPECT_FALSE(store.hasKey("powerups"));
  }
  // Repeats the checks from the file, to show that disk and memory agree on what was rolled back.
  UserDefaults reopened(dbPath());
  EXPECT_EQ(reopened.integerForKey("myqc"), 60);
  EXPECT_TRUE(reopened.boolForKey("lockchar2"));
  EXPECT_FALSE(reopened.hasKey("lockavatarhatitem3"));
  EXPECT_FALSE(reopened.hasKey("powerups"));
}

TEST_F(UserDefaultsTest, LazyWritesReachTheFileAtTheNextDurableWriteOrSynchronize) {
  UserDefaults store(dbPath());
  store.setObjectLazily("QVName", std::string("Zed"));
  EXPECT_EQ(store.stringForKey("QVName"), "Zed");  // seen at once
  // A temporary second store looks at the file, which does not have the value yet.
  EXPECT_FALSE(UserDefaults(dbPath()).hasKey("QVName"));

  // A durable write to a different key commits the waiting one with it.
  store.setInteger("myqc", 1);
  EXPECT_EQ(UserDefaults(dbPath()).stringForKey("QVName"), "Zed");

  store.setObjectLazily("QVName", std::string("Ada"));
  // Here no other write follows, so synchronize() alone has to bring the value to the file.
  store.synchronize();
  EXPECT_EQ(UserDefaults(dbPath()).stringForKey("QVName"), "Ada");
}

TEST_F(UserDefaultsTest, UnopenableLocationKeepsValuesInMemory) {
  // SQLite does not create missing folders, so the open fails and the store has no file behind it.
  UserDefaults store(dir.file("no-such-folder/userdefaults.sqlite"));
  EXPECT_FALSE(store.isPersistent());
  store.setInteger("myqc", 9);
  EXPECT_EQ(store.integerForKey("myqc"), 9);
  EXPECT_TRUE(testsupport::logged("no-such-folder"));
}

// Rows another program left: what a row holds counts over its type code.
TEST_F(UserDefaultsTest, RowsHoldingNullOrAnotherKindReadAsWhatTheyHold) {
  { UserDefaults create(dbPath()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  // The columns are key, type code and value. In 'text int' and 'real bool' the code disagrees
  // with the value beside it; 'sound' is the control row where the two match.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO defaults VALUES('null int', 0, NULL), ('null text', 3, NULL), "
                         "('null date', 4, NULL), ('text int', 0, 'lots'), ('real bool', 2, 0.5), "
                         "('sound', 0, 12)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  UserDefaults store(dbPath());
  // A NULL reads as monostate whatever its type code says, and the mismatched rows come back as
  // the text and the real number they hold.
  const std::pair<const char*, DefaultsValue> cases[] = {
      {"null int", std::monostate{}},
      {"null text", std::monostate{}},
      {"null date", std::monostate{}},
      {"text int", std::string("lots")},
      {"real bool", 0.5},
      {"sound", int64_t{12}},
  };
  for (const auto& [key, held] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.objectForKey(key), held);
  }
  // The phone's plain reads of an empty row are the empty values.
  EXPECT_EQ(store.integerForKey("null int"), 0);
  // No string at all, as opposed to an empty one.
  EXPECT_FALSE(store.stringForKey("null text"));
  EXPECT_FALSE(store.dateForKey("null date"));
}

// Another database's journal beside an intact store, or a database of
// another program in its place: not the store, set aside whole.
TEST_F(UserDefaultsTest, ADatabaseThatIsNotTheStoreIsSetAsideWithItsJournal) {
  struct Case {
    const char* what;
    // True puts a stray journal beside a good store; false puts a complete foreign database at the
    // store's path.
    bool foreignJournal;  // else the file itself is another database
  };
  for (const Case c : {Case{"another database's -wal", true}, Case{"another database", false}}) {
    SCOPED_TRACE(c.what);
    // Both cases share one folder, so files set aside in the first would otherwise be counted in
    // the second.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
    platform::clearLog();
    const std::string other = dir.file("other.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(c.foreignJournal ? other.c_str() : dbPath().c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the new tables stay in the -wal file, which gives the first
    // case a journal with content to copy.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE scores(n);"
                           "CREATE TABLE names(n); INSERT INTO scores VALUES(1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    if (c.foreignJournal) {
      {
        // Closed before the foreign journal is put in place, so the store's own file is complete
        // and holds 5000.
        UserDefaults intact(dbPath());
        intact.setInteger("myqc", 5000);
      }
      // The journal as it stands before the other database's close folds it in.
      std::filesystem::copy_file(other + "-wal", dbPath() + "-wal");
    }
    // In the second case this close folds the journal into the file, so the store meets a finished
    // database without a defaults table.
    sqlite3_close(db);

    UserDefaults store(dbPath());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(testsupport::logged("set aside as")) << "said, as for a corrupt file";
    // In the journal case the 5000 is given up along with the file: the pair is set aside whole,
    // and the store starts empty.
    EXPECT_FALSE(store.hasKey("myqc"));
    store.setInteger("myqc", 7);
    int aside = 0, journals = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      aside += name.find(".corrupt-") != std::string::npos;
      // Journals are counted separately, to see that the -wal was moved as well and not left for
      // the new file to pick up.
      journals += name.find(".corrupt-") != std::string::npos && name.ends_with("-wal");
    }
    EXPECT_GE(aside, 1);
    if (c.foreignJournal) {
      EXPECT_EQ(journals, 1) << "the journal goes aside with its file";
    }
    UserDefaults reopened(dbPath());
    EXPECT_EQ(reopened.integerForKey("myqc"), 7);
  }
}

// SQLite would go on committing to a file that is gone from its path; the
// write fails instead, is told, and keeps its values in memory.
TEST_F(UserDefaultsTest, AWriteNoticesThatTheFileIsNoLongerAtItsPath) {
  struct Case {
    const char* what;
    // Runs while the store has its file open, which is the situation the check is for.
    std::function<void(const std::string& folder)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"folder deleted", [](const std::string& f) { std::filesystem::remove_all(f); }, "removed"},
      {"file replaced",
       [](const std::string& f) {
         // The open handle follows the renamed file, and the copy at the old path has the same
         // bytes. Comparing contents could not tell them apart; the identity of the file has to be
         // checked.
         std::filesystem::rename(f + "/userdefaults.sqlite", f + "/old.sqlite");
         std::filesystem::copy_file(f + "/old.sqlite", f + "/userdefaults.sqlite");
       },
       "replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir.file(std::string("data ") + c.what);
    std::filesystem::create_directories(folder);
    std::vector<std::string> told;
    UserDefaults::setSaveFailureHandler([&](const std::string& why) { told.push_back(why); });
    UserDefaults store(folder + "/userdefaults.sqlite");
    store.setInteger("myqc", 100);
    // The first write succeeded, so the single message expected later belongs to the write after
    // the change.
    ASSERT_TRUE(told.empty());
    c.change(folder);
    store.setInteger("myqc", 150);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    EXPECT_NE(store.saveProblem().find(c.reason), std::string::npos);
    EXPECT_EQ(store.integerForKey("myqc"), 150);
    // The handler refers to the local vector, so it is taken out before that vector goes away.
    UserDefaults::setSaveFailureHandler(nullptr);
  }
}

// A lock held by another program: the write waits a frame or two at most,
// fails, keeps its values, and lands with the next write once the lock goes.
TEST_F(UserDefaultsTest, AStoreLockedByAnotherProgramFailsTheWriteAndRetriesItLater) {
  std::vector<std::string> told;
  UserDefaults::setSaveFailureHandler([&](const std::string& why) { told.push_back(why); });
  UserDefaults store(dbPath());
  store.setInteger("myqc", 100);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
  // Takes the write lock straight away and holds it, without changing anything.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.setInteger("myqc", 150);
  // Counts as one failed save, not two: with the plain write before it, that makes two messages.
  store.transaction([&] {
    store.setInteger("myqc", 0);
    store.setInteger("powerups", 5);
  });
  EXPECT_EQ(told.size(), 2u);
  EXPECT_FALSE(store.saveProblem().empty());
  // The transaction could not be saved, yet its values replace the earlier 150 in memory.
  EXPECT_EQ(store.integerForKey("myqc"), 0);
  EXPECT_EQ(store.integerForKey("powerups"), 5);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Writing an unrelated key is enough to bring the waiting values to the file, and success clears
  // the save problem.
  store.setInteger("currentStage", 2);
  EXPECT_TRUE(store.saveProblem().empty());
  UserDefaults::setSaveFailureHandler(nullptr);
  // Read from disk: 0 and 5 from the failed transaction, and 2 from the write that carried them.
  UserDefaults disk(dbPath());
  EXPECT_EQ(disk.integerForKey("myqc"), 0);
  EXPECT_EQ(disk.integerForKey("powerups"), 5);
  EXPECT_EQ(disk.integerForKey("currentStage"), 2);
}

// Never written through a link planted in the data folder.
TEST_F(UserDefaultsTest, AStoreFileThatIsALinkIsSetAsideNotFollowed) {
  // The target is a valid store, so its contents give no ground for refusing it; the link itself
  // must be the reason.
  const std::string target = dir.file("elsewhere.sqlite");
  { UserDefaults elsewhere(target); }
  std::filesystem::create_symlink(target, dbPath());
  {
    UserDefaults store(dbPath());
    store.setInteger("myqc", 9);
  }
  UserDefaults elsewhere(target);
  // The 9 must not have passed through the link to the other store.
  EXPECT_FALSE(elsewhere.hasKey("myqc"));
  // The link has left the store's path, so later writes there go to a file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(dbPath()));
}

}  // namespace
