/*
 * Keeps three score tables of the same shape in one SQLDatabase. The public methods for each list
 * only pick the table name; loadTop, submit and isTop hold the SQL. The constructor opens the
 * database and makes the tables, so they are tried before any other call. If there is no
 * connection, lists read empty, submitted scores are dropped and isTop answers true.
 */
#include "kit/ScoreManager.h"

#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace {
using Shared = platform::SharedInstance<ScoreManager>;
}

ScoreManager& ScoreManager::sharedScoreManager() { return Shared::get(); }
void ScoreManager::releaseScoreManager() { Shared::release(); }

ScoreManager::ScoreManager() : m_sqlManager(SQLDatabase::initWithDynamicFile(kDatabaseFile)) { ensureTables(); }

void ScoreManager::ensureTables() {
  // Without a connection each create would fail and log an error, so none is tried.
  if (!m_sqlManager->dbh()) return;
  for (const char* table : {kSpeedTable, kQuickTable, kTimeTable}) {
    const std::string sql = "create table if not exists " + SQLDatabase::quoteIdentifier(table) +
                            " (name text, score integer, add_date text)";
    if (!m_sqlManager->runDynamicSQL(sql, table))
      platform::logError(std::string("scores: could not make the table \"") + table + "\"");
  }
}

// The table name goes into the SQL unquoted, so pass only the class's own table constants. The
// limit applies to reading alone: submit does not trim the table.
std::vector<SQLDatabase::Row> ScoreManager::loadTop(const char* table) {
  return m_sqlManager->lookupAllForSQL("select * from " + std::string(table) + " order by score desc limit " +
                                       std::to_string(kListLength));
}

std::vector<SQLDatabase::Row> ScoreManager::loadAllSpeedScore() { return loadTop(kSpeedTable); }
std::vector<SQLDatabase::Row> ScoreManager::loadAllQuickScore() { return loadTop(kQuickTable); }
std::vector<SQLDatabase::Row> ScoreManager::loadAllTimeScore() { return loadTop(kTimeTable); }

int ScoreManager::topScoreValue() {
  const auto rows = loadAllQuickScore();
  if (rows.empty()) return 0;
  // The list is sorted by score, so its first row is the best. The key is absent when the stored
  // score is NULL, which then counts as 0.
  auto it = rows.front().find("score");
  return it == rows.front().end() ? 0 : SQLDatabase::integerValueOf(it->second);
}

// The date is bound as empty text, not NULL, so loaded rows still have an "add_date" key.
void ScoreManager::submit(const char* table, const std::string& name, int score) {
  m_sqlManager->runDynamicSQL("insert into " + std::string(table) + " (name, score, add_date) values (?, ?, ?)", table,
                              {name, score, std::string()});
}

void ScoreManager::submitSpeedScore(const std::string& name, int score) { submit(kSpeedTable, name, score); }
void ScoreManager::submitQuickScore(const std::string& name, int score) { submit(kQuickTable, name, score); }
void ScoreManager::submitTimeScore(const std::string& name, int score) { submit(kTimeTable, name, score); }

// The limit is kListLength, 10, whatever the callers' names suggest. With 100, 90, down to 10
// stored, a score of 10 has nine above it and passes, while 5 has ten above it and does not.
bool ScoreManager::isTop(const char* table, int score) {
  const auto higher = m_sqlManager->lookupAllForSQL("select * from " + std::string(table) + " where score > ?",
                                                    {score});
  return static_cast<int>(higher.size()) < kListLength;
}

bool ScoreManager::isTop5ForSpeedScore(int score) { return isTop(kSpeedTable, score); }
bool ScoreManager::isTop5ForQuickScore(int score) { return isTop(kQuickTable, score); }
bool ScoreManager::isTop5ForTimeScore(int score) { return isTop(kTimeTable, score); }

void ScoreManager::resetScore() {
  for (const char* table : {kSpeedTable, kQuickTable, kTimeTable})
    m_sqlManager->runDynamicSQL("delete from " + std::string(table), table);
}
