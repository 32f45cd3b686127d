#pragma once
// The local best scores: three top-10 lists (speed, quick and time scores)
// in "score.SQLite" in the data folder. Only the options screen's reset
// uses it. The tables are made when the file lacks them, so a fresh or
// recreated database keeps what is submitted.
#include <memory>
#include <string>
#include <vector>

#include "kit/SQLDatabase.h"

class ScoreManager {
 public:
  static constexpr const char* kDatabaseFile = "score.SQLite";
  static constexpr const char* kSpeedTable = "tbl_speedscore";
  static constexpr const char* kQuickTable = "tbl_quickscore";
  static constexpr const char* kTimeTable = "tbl_timescore";
  static constexpr int kListLength = 10;

  // Made on first use; releaseScoreManager forgets it, so the next call makes a new one.
  static ScoreManager& sharedScoreManager();
  static void releaseScoreManager();

  ScoreManager();
  ScoreManager(const ScoreManager&) = delete;
  ScoreManager& operator=(const ScoreManager&) = delete;

  // At most 10 rows ("name", "score", "add_date"), highest score first.
  std::vector<SQLDatabase::Row> loadAllSpeedScore();
  std::vector<SQLDatabase::Row> loadAllQuickScore();
  std::vector<SQLDatabase::Row> loadAllTimeScore();
  // The best quick score, 0 when the list is empty.
  int topScoreValue();

  // submitSpeedScore:score: and the like: one row, "add_date" empty.
  void submitSpeedScore(const std::string& name, int score);
  void submitQuickScore(const std::string& name, int score);
  void submitTimeScore(const std::string& name, int score);

  // Whether the score would enter the list: fewer than 10 stored scores are
  // higher (an equal one is not higher).
  bool isTop5ForSpeedScore(int score);
  bool isTop5ForQuickScore(int score);
  bool isTop5ForTimeScore(int score);

  // Empties the three lists; the tables stay.
  void resetScore();

  SQLDatabase& database() { return *m_sqlManager; }

 private:
  std::vector<SQLDatabase::Row> loadTop(const char* table);
  void submit(const char* table, const std::string& name, int score);
  bool isTop(const char* table, int score);
  void ensureTables();

  std::unique_ptr<SQLDatabase> m_sqlManager;
};
