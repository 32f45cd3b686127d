// The local score lists in "score.SQLite": order and length of the lists,
// the top-10 test, names kept exactly, the reset, a broken file set aside,
// and how the database wrapper turns columns into values.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_fixture.h"
#include "kit/SQLDatabase.h"
#include "kit/ScoreManager.h"
#include "platform/Log.h"
#include "testsupport/LogCapture.h"

namespace {

// Runs the score manager on a database file in the test's own data directory, and the SQL wrapper
// beneath it on a small table. SetUp releases the shared manager, so the first sharedScoreManager
// call in a test opens the database; a test that needs a certain file or resource folder has to
// prepare it before that call. Releasing the manager and fetching it again shows what really
// reached the file. SQLDatabaseTest builds on the same set-up but talks to its own database
// directly, reading results back as rows keyed by column name.
class ScoreTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ScoreManager::releaseScoreManager();
    // The log is emptied so that logged() cannot match a line left by an earlier test.
    platform::clearLog();
  }
  void TearDown() override {
    // The manager is let go before the base fixture takes down the surroundings it was opened in.
    ScoreManager::releaseScoreManager();
    GameFixture::TearDown();
  }
  std::string dbPath() const { return dataDir + "/score.SQLite"; }
  // at() throws for a column left out of the row and std::get throws for another kind of value, so
  // both show up as a failed test.
  static int scoreOf(const SQLDatabase::Row& row) { return std::get<int>(row.at("score")); }
  static std::string nameOf(const SQLDatabase::Row& row) { return std::get<std::string>(row.at("name")); }
  static bool logged(const std::string& part) { return testsupport::logged(part); }
};

TEST_F(ScoreTest, ListsHoldTheTenBestHighestFirstAndSurviveANewManager) {
  auto& scores = ScoreManager::sharedScoreManager();
  EXPECT_EQ(scores.topScoreValue(), 0);
  // Twelve scores in no order: the two lowest, 3 and 2, must drop out of the list of ten.
  const int quick[] = {40, 5, 120, 77, 3, 99, 61, 8, 150, 12, 33, 2};
  for (int s : quick) scores.submitQuickScore(std::string("p").append(std::to_string(s)), s);
  scores.submitSpeedScore("fast", 9);

  ScoreManager::releaseScoreManager();  // what was submitted is in the file
  auto& again = ScoreManager::sharedScoreManager();
  const auto rows = again.loadAllQuickScore();
  ASSERT_EQ(rows.size(), 10u);
  const int want[] = {150, 120, 99, 77, 61, 40, 33, 12, 8, 5};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(scoreOf(rows[i]), want[i]) << "row " << i;
    EXPECT_EQ(nameOf(rows[i]), std::string("p").append(std::to_string(want[i])));
    // An empty date is stored as text, not as NULL; a NULL column would be absent from the row and
    // at() would throw.
    EXPECT_EQ(std::get<std::string>(rows[i].at("add_date")), "");
  }
  EXPECT_EQ(again.topScoreValue(), 150);
  ASSERT_EQ(again.loadAllSpeedScore().size(), 1u);
  EXPECT_TRUE(again.loadAllTimeScore().empty());
}

TEST_F(ScoreTest, TopTenTestCountsOnlyStrictlyHigherScores) {
  auto& scores = ScoreManager::sharedScoreManager();
  struct Case {
    int higherRows;
    int equalRows;
    bool enters;
  };
  // A score enters while fewer than ten rows are strictly higher. With 9 higher and 3 equal there
  // are already twelve rows, yet 500 still enters; with 10 higher it does not.
  for (const Case& c : {Case{0, 0, true}, Case{9, 0, true}, Case{9, 3, true}, Case{10, 0, false}, Case{11, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.higherRows << " higher, " << c.equalRows << " equal");
    // The same manager serves all the cases, so the rows of the previous one have to go first.
    scores.resetScore();
    for (int i = 0; i < c.higherRows; ++i) scores.submitSpeedScore("h", 1000 + i);
    for (int i = 0; i < c.equalRows; ++i) scores.submitSpeedScore("e", 500);
    // The limit that counts here is ten higher rows, not the five in the method's name.
    EXPECT_EQ(scores.isTop5ForSpeedScore(500), c.enters);
    EXPECT_TRUE(scores.isTop5ForQuickScore(500));  // the other lists are empty
    EXPECT_TRUE(scores.isTop5ForTimeScore(500));
  }
}

TEST_F(ScoreTest, NamesAreStoredExactlyAsGiven) {
  auto& scores = ScoreManager::sharedScoreManager();
  const std::string names[] = {"O'Brien", "x'); delete from tbl_timescore; --", "Zoë \"the\" quick", ""};
  int score = 10;
  // Scores fall from 10 to 7 as the names are stored, so a list sorted highest first returns the
  // names in the order of the array.
  for (const auto& n : names) scores.submitTimeScore(n, score--);
  const auto rows = scores.loadAllTimeScore();
  ASSERT_EQ(rows.size(), std::size(names));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(nameOf(rows[i]), names[i]);
}

TEST_F(ScoreTest, ResetEmptiesAllThreeListsAndKeepsTheTables) {
  auto& scores = ScoreManager::sharedScoreManager();
  scores.submitSpeedScore("a", 1);
  scores.submitQuickScore("b", 2);
  scores.submitTimeScore("c", 3);
  scores.resetScore();
  EXPECT_TRUE(scores.loadAllSpeedScore().empty());
  EXPECT_TRUE(scores.loadAllQuickScore().empty());
  EXPECT_TRUE(scores.loadAllTimeScore().empty());
  // sqlite_master is SQLite's own list of tables, so this counts the tables themselves and not
  // their rows. A reset that dropped them would give 0, and the submit below would have nowhere to
  // write.
  EXPECT_EQ(scores.database().lookupCountWhere("type = 'table' and name like 'tbl_%score'", "sqlite_master"), 3);
  scores.submitQuickScore("d", 4);
  EXPECT_EQ(scores.topScoreValue(), 4);
}

TEST_F(ScoreTest, UnreadableFileIsSetAsideAndMadeAgain) {
  const std::string junk = "this is not a database, just some bytes that happen to be here\n";
  {
    // The stream lives in a block of its own so that it is flushed and closed before the manager
    // opens the file. The text does not begin with SQLite's file header, so SQLite refuses it.
    std::ofstream out(dbPath(), std::ios::binary);
    for (int i = 0; i < 200; ++i) out << junk;
  }
  auto& scores = ScoreManager::sharedScoreManager();
  // Fetching the manager is enough to find the broken file, move it aside and log it; the submit
  // that follows already works on the new one.
  EXPECT_TRUE(logged("cannot be read"));
  scores.submitQuickScore("after", 42);
  EXPECT_EQ(scores.topScoreValue(), 42);

  std::ifstream kept(dbPath() + ".corrupt", std::ios::binary);
  ASSERT_TRUE(kept.good()) << "the broken file is kept beside the new one";
  const std::string contents((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // The file has the first line of junk at its start, so it is the broken file itself and not a
  // copy of the new database.
  EXPECT_EQ(contents.substr(0, junk.size()), junk);
}

TEST_F(ScoreTest, FirstUseCopiesTheShippedDatabaseAndLeavesTheResourceAlone) {
  // A resource folder of its own, holding a database with one score.
  const std::string resources = dataDir + "/resources";
  std::filesystem::create_directories(resources);
  // The shipped file is built with plain SQLite calls, so the set-up does not depend on the
  // wrapper under test.
  sqlite3* shipped = nullptr;
  ASSERT_EQ(sqlite3_open((resources + "/score.SQLite").c_str(), &shipped), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(shipped,
                         "create table tbl_speedscore (name text, score integer, add_date text);"
                         "create table tbl_quickscore (name text, score integer, add_date text);"
                         "create table tbl_timescore (name text, score integer, add_date text);"
                         "insert into tbl_quickscore values ('shipped', 77, '');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the manager looks for the file, so that the copy is taken from a finished
  // database.
  sqlite3_close(shipped);
  // The override must be in place before the first sharedScoreManager call, since that call makes
  // the copy.
  platform::setResourceDirectoryOverride(resources);

  auto& scores = ScoreManager::sharedScoreManager();
  EXPECT_TRUE(scores.database().dynamic());
  EXPECT_EQ(scores.database().path(), dbPath());
  // 77 exists only in the shipped file, so reading it here proves that the copy was made from
  // there.
  EXPECT_EQ(scores.topScoreValue(), 77);
  scores.submitQuickScore("mine", 90);
  ScoreManager::releaseScoreManager();

  // initWithFile opens the file in the resource folder, unlike initWithDynamicFile, which gives a
  // writable database.
  auto resource = SQLDatabase::initWithFile("score.SQLite");
  ASSERT_TRUE(resource->dbh());
  EXPECT_EQ(resource->lookupCountWhere("1", "tbl_quickscore"), 1) << "writes went to the copy only";
  EXPECT_FALSE(resource->runDynamicSQL("delete from tbl_quickscore", "tbl_quickscore")) << "read-only";
  // The override outlasts this test, so the usual folder is put back for the tests that follow.
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
}

// Conversions of the wrapper on a small table of its own.
class SQLDatabaseTest : public ScoreTest {
 protected:
  // Keeps the table names in the order they were reported, repeats included.
  struct Recorder : SQLDatabaseDelegate {
    void databaseTableWasUpdated(const std::string& table) override { tables.push_back(table); }
    std::vector<std::string> tables;
  };

  void SetUp() override {
    ScoreTest::SetUp();
    db = SQLDatabase::initWithDynamicFile("kinds.SQLite");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use db
    // without checking it.
    ASSERT_TRUE(db->dbh());
    EXPECT_TRUE(db->dynamic());
    // The declared column types matter: the wrapper picks the kind of value by them, and flag
    // becomes a bool because it is declared Boolean.
    ASSERT_TRUE(db->runDynamicSQL("create table kinds (flag Boolean, n integer, r real, t text, b blob)", "kinds"));
  }
  std::unique_ptr<SQLDatabase> db;
};

// Text read from a blob column is kept only when it is well-formed UTF-8.
TEST_F(SQLDatabaseTest, OnlyWellFormedUtf8IsReadAsText) {
  // Overlong means a code point written in more bytes than it needs, which UTF-8 forbids. The
  // cases come close to the limits from both sides, so a decoder that just counts continuation
  // bytes would fail some of them.
  const struct {
    const char* name;
    std::string bytes;
    bool kept;
  } cases[] = {
      {"two bytes", "\xc3\xa9", true},
      {"three bytes", "\xe2\x82\xac", true},
      {"four bytes", "\xf0\x9f\x98\x80", true},
      {"the last code point", "\xf4\x8f\xbf\xbf", true},
      {"overlong in two bytes", "\xc0\xaf", false},
      {"overlong in three bytes", "\xe0\x80\xaf", false},
      {"overlong in four bytes", "\xf0\x80\x80\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"past the last code point", "\xf4\x90\x80\x80", false},
      {"cut short", "\xe2\x82", false},
      {"a lone continuation byte", "a\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db->runDynamicSQL("delete from kinds", "kinds"));
    sqlite3_stmt* stmt = db->prepare("insert into kinds (b) values (?)");
    ASSERT_TRUE(stmt);
    // Binding as a blob with an explicit length stores the bytes untouched, whether they are valid
    // text or not. SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_blob(stmt, 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    const auto rows = db->lookupAllForSQL("select b from kinds");
    ASSERT_EQ(rows.size(), 1u);
    // Rejected bytes cost the row just that one key; the row itself is still returned, as the size
    // check above shows.
    ASSERT_EQ(rows[0].count("b"), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(rows[0].at("b"), SQLDatabase::Value(c.bytes));
    }
  }
}

TEST_F(SQLDatabaseTest, ColumnsBecomeValuesByTheirKind) {
  sqlite3_stmt* stmt = db->prepare("insert into kinds values (?, ?, ?, ?, ?)");
  ASSERT_TRUE(stmt);
  sqlite3_bind_int(stmt, 1, 256 + 2);  // only the low 8 bits count
  sqlite3_bind_int64(stmt, 2, 7);
  sqlite3_bind_double(stmt, 3, 2.5);
  sqlite3_bind_text(stmt, 4, "héllo", -1, SQLITE_TRANSIENT);
  // There is no terminating zero, so the length passed to the bind comes from sizeof.
  const char badUtf8[] = {'\xff', '\xfe', 'a'};
  sqlite3_bind_blob(stmt, 5, badUtf8, sizeof badUtf8, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
  // A blob column does not convert what is put into it, so 'ok' is stored as text and must be read
  // back as text.
  ASSERT_TRUE(db->runDynamicSQL("insert into kinds values (256, null, null, null, 'ok')", "kinds"));

  const auto rows = db->lookupAllForSQL("select * from kinds order by rowid");
  ASSERT_EQ(rows.size(), 2u);
  // 258 is 256 + 2; its low 8 bits hold 2, which is not zero and so gives true.
  EXPECT_EQ(rows[0].at("flag"), SQLDatabase::Value(true));
  EXPECT_EQ(rows[0].at("n"), SQLDatabase::Value(7));
  EXPECT_EQ(rows[0].at("r"), SQLDatabase::Value(2.5f));
  EXPECT_EQ(rows[0].at("t"), SQLDatabase::Value(std::string("héllo")));
  EXPECT_EQ(rows[0].count("b"), 0u) << "bytes that are not UTF-8 are left out";
  EXPECT_EQ(rows[1].at("flag"), SQLDatabase::Value(false)) << "256 has its low 8 bits clear";
  EXPECT_EQ(rows[1].count("n"), 0u) << "NULL is left out";
  EXPECT_EQ(rows[1].at("b"), SQLDatabase::Value(std::string("ok")));

  // A count has no declared type, so it is a number even in a Boolean world.
  EXPECT_EQ(db->lookupColForSQL("select count(*) from kinds where flag = 256"), SQLDatabase::Value(1));
  EXPECT_EQ(db->lookupColForSQL("select r from kinds where r is not null"), SQLDatabase::Value(2.5));
  // A query without rows gives an empty optional, which keeps "no row" apart from a value of 0.
  EXPECT_FALSE(db->lookupColForSQL("select n from kinds where 0").has_value());
  EXPECT_TRUE(db->lookupRowForSQL("select * from nowhere").empty());
  EXPECT_TRUE(db->lookupAllForSQL("not sql at all").empty());
}

TEST_F(SQLDatabaseTest, WritesBindTheirValuesAndTellTheDelegate) {
  Recorder recorder;
  db->setDelegate(&recorder);
  // age has no declared type, so SQLite keeps each value in the form it was bound in; that is what
  // lets typeof() below show how the wrapper bound it.
  db->runDynamicSQL("create table people (name text, age, note text)", "people");
  db->insertDictionary({{"name", std::string("Ann's")}, {"age", 30}}, "people");
  db->insertArray({{{"name", std::string("Bo")}, {"age", 41}}, {{"name", std::string("Cy")}, {"age", 0}}}, "people");
  EXPECT_EQ(db->lookupCountWhere("1", "people"), 3);
  EXPECT_EQ(db->lookupCountWhere("", "people"), 0) << "an empty condition matches nothing";
  // SQLite sorts text above numbers, so without the condition a text age would win. Bo's 41 is the
  // one integer.
  EXPECT_EQ(db->lookupMax("age", "typeof(age) = 'integer'", "people"), 41);
  // sum() reads the text ages as numbers: 30 + 41 + 0 = 71.
  EXPECT_EQ(db->lookupSum("age", "1", "people"), 71);
  // Text for the dictionary and for zero, a number for a non-zero value.
  EXPECT_EQ(db->lookupColForSQL("select typeof(age) from people where name = ?", {std::string("Ann's")}),
            SQLDatabase::Value(std::string("text")));
  EXPECT_EQ(db->lookupColForSQL("select typeof(age) from people where name = 'Bo'"),
            SQLDatabase::Value(std::string("integer")));
  EXPECT_EQ(db->lookupColForSQL("select typeof(age) from people where name = 'Cy'"),
            SQLDatabase::Value(std::string("text")));

  // The quotes in the value must arrive as plain characters. The condition, in contrast, is SQL
  // text and carries its own quotes.
  db->updateDictionary({{"note", std::string("x' or '1'='1")}}, "people", std::string("name = 'Bo'"));
  // updateArray names the column in "key" and its new content in "value", where updateDictionary
  // uses the column names as keys.
  db->updateArray({{{"key", std::string("age")}, {"value", 42}}}, "people", std::string("name = 'Bo'"));
  const auto bo = db->lookupRowForSQL("select * from people where name = 'Bo'");
  EXPECT_EQ(bo.at("note"), SQLDatabase::Value(std::string("x' or '1'='1")));
  EXPECT_EQ(bo.at("age"), SQLDatabase::Value(42));
  EXPECT_EQ(db->lookupCountWhere("note is null", "people"), 2) << "the condition limited the update";

  db->deleteWhere("age = 42", "people");
  EXPECT_EQ(db->lookupCountWhere("1", "people"), 2);
  // The earlier writes were reported too, so the list is emptied to leave the failing statement's
  // report alone in it.
  recorder.tables.clear();
  EXPECT_FALSE(db->runDynamicSQL("delete from missing_table", "missing_table"));
  EXPECT_EQ(recorder.tables, std::vector<std::string>{"missing_table"}) << "told even when the statement failed";
}

TEST_F(SQLDatabaseTest, MissingResourceFileGivesADatabaseWhereEverythingFails) {
  // A missing file still gives an object, but one without a handle; lookups on it come back empty
  // or 0 and writes return false.
  auto res = SQLDatabase::initWithFile("no-such-file.SQLite");
  EXPECT_FALSE(res->dynamic());
  EXPECT_FALSE(res->dbh());
  EXPECT_TRUE(res->lookupAllForSQL("select 1").empty());
  EXPECT_EQ(res->lookupCountWhere("1", "anything"), 0);
  EXPECT_FALSE(res->runDynamicSQL("create table t (a)", "t"));
  // SQLite creates a missing file when opened in its default mode, so this makes sure that the
  // attempt left nothing in the resource folder.
  EXPECT_FALSE(std::filesystem::exists(platform::resourceDirectory() + "/no-such-file.SQLite"));
}

}  // namespace
