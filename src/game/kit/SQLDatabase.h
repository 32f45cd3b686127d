#pragma once
// A thin wrapper over one SQLite connection: statements in, rows out as maps
// from column name to value. Values always go in as bound parameters; table
// and column names are quoted as identifiers; conditions are SQL condition
// text from the caller (never built from player input). Every database
// failure is quiet: the lookups then answer empty, nothing or 0.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Told after each statement run through runDynamicSQL.
class SQLDatabaseDelegate {
 public:
  virtual ~SQLDatabaseDelegate() = default;
  virtual void databaseTableWasUpdated(const std::string& table) {}
};

class SQLDatabase {
 public:
  // A column of a row, or a value to bind. Rows hold bool (declared type
  // "Boolean"), int (32-bit), float (real) or string; a single looked-up
  // column gives a real as double.
  using Value = std::variant<bool, int, float, double, std::string>;
  using Row = std::map<std::string, Value>;

  // The file of that name in the resource folder, read-only (dynamic NO).
  static std::unique_ptr<SQLDatabase> initWithFile(const std::string& name);
  // The writable copy in the data folder (dynamic YES), copied from the
  // resource of that name when it is not there yet. A copy that SQLite cannot
  // read is set aside as "<name>.corrupt" (logged) and made again.
  static std::unique_ptr<SQLDatabase> initWithDynamicFile(const std::string& name);

  SQLDatabase() = default;
  ~SQLDatabase();
  SQLDatabase(const SQLDatabase&) = delete;
  SQLDatabase& operator=(const SQLDatabase&) = delete;

  // A prepared statement (the caller finalizes it), or nullptr when SQLite refuses the text.
  sqlite3_stmt* prepare(const std::string& sql);

  // Every row the statement yields, in order; empty on failure.
  std::vector<Row> lookupAllForSQL(const std::string& sql, const std::vector<Value>& params = {});
  // The first row; empty when there is none.
  Row lookupRowForSQL(const std::string& sql, const std::vector<Value>& params = {});
  // The first column of the first row; nullopt when there is no row (or the value is NULL).
  std::optional<Value> lookupColForSQL(const std::string& sql, const std::vector<Value>& params = {});

  // Rows of `table` meeting `condition`; 0 on failure (an empty condition fails too).
  int lookupCountWhere(const std::string& condition, const std::string& table);
  int lookupMax(const std::string& column, const std::string& condition,
                const std::string& table);  // lookupMax:Where:forTable:
  int lookupSum(const std::string& column, const std::string& condition,
                const std::string& table);  // lookupSum:Where:forTable:

  // One row; every value bound as text.
  void insertDictionary(const Row& values, const std::string& table);
  // One insert per row, in order. A non-zero number is bound as a number,
  // anything else as text.
  void insertArray(const std::vector<Row>& rows, const std::string& table);
  // Sets each column to its value (bound as text) where `condition` holds,
  // in every row without one; logs the statement.
  void updateDictionary(const Row& values, const std::string& table,
                        const std::optional<std::string>& condition = std::nullopt);
  // Entries of {"key": column, "value": value}; values bound as insertArray binds them.
  void updateArray(const std::vector<Row>& entries, const std::string& table,
                   const std::optional<std::string>& condition = std::nullopt);
  void updateSQL(const std::string& sql, const std::string& table) { runDynamicSQL(sql, table); }
  void deleteWhere(const std::string& condition, const std::string& table);

  // Prepare, bind, one step, finalize; then the delegate hears of `table`,
  // whether the statement ran or not. True when it ran.
  bool runDynamicSQL(const std::string& sql, const std::string& table, const std::vector<Value>& params = {});

  SQLDatabaseDelegate* delegate() const { return delegate_; }
  void setDelegate(SQLDatabaseDelegate* d) { delegate_ = d; }  // not owned
  sqlite3* dbh() const { return dbh_; }
  void setDbh(sqlite3* handle);  // closes the connection held before
  bool dynamic() const { return dynamic_; }
  void setDynamic(bool d) { dynamic_ = d; }
  // The file the connection is on ("" when none).
  const std::string& path() const { return path_; }

  // "name" with embedded quotes doubled.
  static std::string quoteIdentifier(const std::string& name);
  // The text a value is written as ("1", "2.5", the string itself).
  static std::string textOf(const Value& v);
  // The integer a value reads as: numbers truncated, text by its leading digits.
  static int integerValueOf(const Value& v);

 private:
  bool bind(sqlite3_stmt* stmt, const std::vector<Value>& params);
  Row readRow(sqlite3_stmt* stmt, bool realAsDouble) const;
  int lookupInt(const std::string& sql);
  void open(const std::string& path, int flags);
  bool isHealthy();

  sqlite3* dbh_ = nullptr;
  bool dynamic_ = false;
  SQLDatabaseDelegate* delegate_ = nullptr;
  std::string path_;
};
