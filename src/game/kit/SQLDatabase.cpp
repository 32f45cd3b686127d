/*
 * Runs SQL on a single SQLite connection and converts between SQLite's column types and the Value
 * variant. The connection is opened by one of the two init functions and replaced or closed
 * through setDbh, which the destructor also calls. Lookups go through prepare, bind, step and
 * readRow, then finalize the statement. Inserts, updates and deletes build their text here, with ?
 * marks for the values, and hand it to runDynamicSQL, which tells the delegate afterwards. Without
 * a connection prepare gives nullptr, and the callers turn that into an empty result, 0 or false.
 */
#include "kit/SQLDatabase.h"

#include <sqlite3.h>

#include <strings.h>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

// Decodes one sequence per turn: the lead byte gives the number of continuation bytes and the
// first bits of the code point. C3 A9 gives extra 1 and cp 3, then 3 << 6 | 0x29 = 0xE9, which is
// accepted. C0 80 decodes to 0, which fits in one byte, so it is refused as overlong.
bool isValidUtf8(const unsigned char* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else return false;
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past the buffer.
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

// Null or zero-length input is an empty string, while nullopt means bytes that are not UTF-8;
// readRow relies on the difference.
std::optional<std::string> utf8Text(const void* bytes, int length) {
  if (!bytes || length <= 0) return std::string();
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (!isValidUtf8(p, static_cast<size_t>(length))) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
}

// A non-zero number keeps its kind; anything else goes in as its text.
SQLDatabase::Value numberOrText(const SQLDatabase::Value& v) {
  // The test uses the truncated integer: 2.5 gives 2 and stays a float, while 0, false and 0.5
  // give 0 and go in as "0", "0" and "0.5".
  const bool number = !std::holds_alternative<std::string>(v);
  if (number && SQLDatabase::integerValueOf(v) != 0) return v;
  return SQLDatabase::textOf(v);
}

}  // namespace

std::string SQLDatabase::quoteIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    // Doubling an inner quote keeps it part of the name: a"b becomes "a""b", so a name cannot end
    // its own quoting.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string SQLDatabase::textOf(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "1" : "0";
  if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  // Without a format to_chars writes the shortest text that reads back to the same number,
  // whatever the locale: 2.5 gives "2.5" and 100000.0 gives "1e+05". It adds no terminator, so
  // r.ptr marks the end.
  char buf[64];
  std::to_chars_result r;
  if (const auto* f = std::get_if<float>(&v)) r = std::to_chars(buf, buf + sizeof buf, *f);
  else r = std::to_chars(buf, buf + sizeof buf, std::get<double>(v));
  return std::string(buf, r.ptr);
}

int SQLDatabase::integerValueOf(const Value& v) {
  // Text without leading digits reads as 0, and "12abc" as 12.
  if (const auto* s = std::get_if<std::string>(&v)) return static_cast<int>(std::strtol(s->c_str(), nullptr, 10));
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<int>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  return static_cast<int>(std::get<double>(v));
}

std::unique_ptr<SQLDatabase> SQLDatabase::initWithFile(const std::string& name) {
  auto db = std::make_unique<SQLDatabase>();
  db->dynamic_ = false;
  const std::string path = platform::Bundle::mainBundle().pathForResource(name);
  // A missing resource leaves no connection: every statement then fails.
  if (!path.empty()) db->open(path, SQLITE_OPEN_READONLY);
  return db;
}

std::unique_ptr<SQLDatabase> SQLDatabase::initWithDynamicFile(const std::string& name) {
  namespace fs = std::filesystem;
  auto db = std::make_unique<SQLDatabase>();
  db->dynamic_ = true;
  const std::string path = (fs::path(platform::dataDirectory()) / name).string();
  // Called again after a bad file has been set aside. It does nothing while something still stands
  // at the path, so an existing database is not overwritten.
  auto copyFromResources = [&] {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return;  // a link is not followed, but set aside below
    const std::string source = platform::Bundle::mainBundle().findResource(name);
    if (source.empty()) {
      platform::logInfo("database: no \"" + name + "\" among the resources; starting an empty one");
      return;
    }
    if (!fs::copy_file(source, path, ec))
      platform::logWarning("database: could not copy \"" + name + "\" to the data folder: " + ec.message());
  };
  copyFromResources();
  // With no resource to copy, the CREATE flag makes an empty database, which passes the health
  // check. NOFOLLOW makes SQLite refuse a symbolic link, which then takes the same route as an
  // unreadable file.
  db->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
  if (!db->isHealthy()) {
    // Keep the unreadable file for a look later, and start again from a fresh copy.
    platform::logError("database: \"" + path + "\" cannot be read; setting it aside as \"" + name +
                       ".corrupt\" and making a new one");
    // Closes the connection before the rename, so the file is not moved while SQLite holds it
    // open.
    db->setDbh(nullptr);
    std::error_code ec;
    fs::rename(path, path + ".corrupt", ec);
    if (ec) {
      // The first rename can fail because something it cannot replace, such as a folder, has the
      // .corrupt name; that is removed and the rename tried once more.
      fs::remove_all(path + ".corrupt", ec);
      fs::rename(path, path + ".corrupt", ec);
    }
    if (ec) platform::logError("database: could not set \"" + path + "\" aside: " + ec.message());
    copyFromResources();
    db->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
    if (!db->isHealthy()) {
      platform::logError("database: \"" + path + "\" still cannot be used; scores are not kept");
      // The caller still gets an object, but without a connection, so later lookups answer empty
      // and writes do nothing.
      db->setDbh(nullptr);
    }
  }
  return db;
}

SQLDatabase::~SQLDatabase() { setDbh(nullptr); }

// Takes ownership of the handle. Passing the handle already held closes nothing, and null closes
// the connection and clears the path. For a new handle the path is left to the caller, which is
// why open sets it afterwards.
void SQLDatabase::setDbh(sqlite3* handle) {
  if (dbh_ && dbh_ != handle) sqlite3_close_v2(dbh_);
  dbh_ = handle;
  if (!handle) path_.clear();
}

void SQLDatabase::open(const std::string& path, int flags) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it must still be closed.
    if (handle) sqlite3_close_v2(handle);
    setDbh(nullptr);
    return;
  }
  setDbh(handle);
  path_ = path;
}

// SQLite reads little of a file when opening it, so a successful open does not prove that it is a
// database. quick_check yields a single row "ok" for a sound file; other text, a failed step or no
// connection counts as unhealthy.
bool SQLDatabase::isHealthy() {
  if (!dbh_) return false;
  sqlite3_stmt* stmt = prepare("PRAGMA quick_check");
  if (!stmt) return false;
  bool ok = false;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    ok = t && std::string(reinterpret_cast<const char*>(t)) == "ok";
  }
  sqlite3_finalize(stmt);
  return ok;
}

sqlite3_stmt* SQLDatabase::prepare(const std::string& sql) {
  if (!dbh_) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  // No tail pointer is passed, so only the first statement in the text is compiled. Blank text
  // succeeds with a null statement, which callers treat like a failure.
  if (sqlite3_prepare_v2(dbh_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    if (stmt) sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool SQLDatabase::bind(sqlite3_stmt* stmt, const std::vector<Value>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1. More values than marks makes the bind fail; marks left
    // without a value stay NULL.
    const int idx = static_cast<int>(i) + 1;
    const Value& v = params[i];
    int rc;
    if (const auto* s = std::get_if<std::string>(&v))
      rc = sqlite3_bind_text(stmt, idx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (const auto* b = std::get_if<bool>(&v)) rc = sqlite3_bind_int(stmt, idx, *b ? 1 : 0);
    else if (const auto* n = std::get_if<int>(&v)) rc = sqlite3_bind_int(stmt, idx, *n);
    else if (const auto* f = std::get_if<float>(&v)) rc = sqlite3_bind_double(stmt, idx, *f);
    else rc = sqlite3_bind_double(stmt, idx, std::get<double>(v));
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

// Rows are keyed by column name, so of two columns with the same name the later one that has a
// value wins. Give such columns aliases in the SQL.
SQLDatabase::Row SQLDatabase::readRow(sqlite3_stmt* stmt, bool realAsDouble) const {
  Row row;
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    const char* colName = sqlite3_column_name(stmt, i);
    const std::string name = colName ? colName : "";
    const char* declared = sqlite3_column_decltype(stmt, i);
    // The declared type decides first; an expression column has none.
    if (declared && strcasecmp(declared, "boolean") == 0) {
      // Only the low byte counts, so 256 reads as false. NULL reads as 0 here, so a boolean column
      // is present as false where other NULL columns are left out.
      row[name] = (sqlite3_column_int(stmt, i) & 0xff) != 0;
      continue;
    }
    switch (sqlite3_column_type(stmt, i)) {
      // Keeps the low 32 bits: 4294967301 (2^32 + 5) becomes 5.
      case SQLITE_INTEGER: row[name] = static_cast<int>(sqlite3_column_int64(stmt, i)); break;
      case SQLITE_FLOAT:
        if (realAsDouble) row[name] = sqlite3_column_double(stmt, i);
        else row[name] = static_cast<float>(sqlite3_column_double(stmt, i));
        break;
      case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        // Text that is not valid UTF-8 leaves the column out of the row, just as NULL does. The
        // byte count is asked for after the text, so it matches the UTF-8 form.
        if (auto s = utf8Text(t, sqlite3_column_bytes(stmt, i))) row[name] = *s;
        break;
      }
      case SQLITE_BLOB: {
        const void* b = sqlite3_column_blob(stmt, i);
        if (auto s = utf8Text(b, sqlite3_column_bytes(stmt, i))) row[name] = *s;
        break;
      }
      default:  // NULL: left out
        break;
    }
  }
  return row;
}

std::vector<SQLDatabase::Row> SQLDatabase::lookupAllForSQL(const std::string& sql, const std::vector<Value>& params) {
  std::vector<Row> rows;
  sqlite3_stmt* stmt = prepare(sql);
  if (!stmt) return rows;
  // Any result other than a row ends the loop, so rows read before an error are still returned.
  if (bind(stmt, params))
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(readRow(stmt, false));
  sqlite3_finalize(stmt);
  return rows;
}

SQLDatabase::Row SQLDatabase::lookupRowForSQL(const std::string& sql, const std::vector<Value>& params) {
  Row row;
  sqlite3_stmt* stmt = prepare(sql);
  if (!stmt) return row;
  if (bind(stmt, params) && sqlite3_step(stmt) == SQLITE_ROW) row = readRow(stmt, false);
  sqlite3_finalize(stmt);
  return row;
}

std::optional<SQLDatabase::Value> SQLDatabase::lookupColForSQL(const std::string& sql,
                                                               const std::vector<Value>& params) {
  std::optional<Value> value;
  sqlite3_stmt* stmt = prepare(sql);
  if (!stmt) return value;
  if (bind(stmt, params) && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_count(stmt) > 0) {
    Row row = readRow(stmt, true);
    // The name belongs to the statement, so it is used before finalize. A NULL column was left out
    // by readRow, so the search misses it and the result is nullopt.
    const char* first = sqlite3_column_name(stmt, 0);
    if (auto it = row.find(first ? first : ""); it != row.end()) value = it->second;
  }
  sqlite3_finalize(stmt);
  return value;
}

int SQLDatabase::lookupInt(const std::string& sql) {
  auto v = lookupColForSQL(sql);
  // max and sum over no rows give NULL, which becomes 0 here just as a failed statement does;
  // callers cannot tell the two apart.
  return v ? integerValueOf(*v) : 0;
}

namespace {
// An empty condition makes no valid statement, so it matches nothing.
std::string whereClause(const std::string& condition) { return " where " + condition; }
}  // namespace

int SQLDatabase::lookupCountWhere(const std::string& condition, const std::string& table) {
  return lookupInt("select count(*) from " + quoteIdentifier(table) + whereClause(condition));
}

int SQLDatabase::lookupMax(const std::string& column, const std::string& condition, const std::string& table) {
  return lookupInt("select max(" + quoteIdentifier(column) + ") from " + quoteIdentifier(table) +
                   whereClause(condition));
}

int SQLDatabase::lookupSum(const std::string& column, const std::string& condition, const std::string& table) {
  return lookupInt("select sum(" + quoteIdentifier(column) + ") from " + quoteIdentifier(table) +
                   whereClause(condition));
}

namespace {
// "insert into t (a, b) values (?, ?)" with the values in column order.
std::string insertStatement(const SQLDatabase::Row& values, const std::string& table) {
  std::string cols, marks;
  for (const auto& [column, value] : values) {
    // A quoted name is at least two characters long, so cols is empty only before the first
    // column.
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += SQLDatabase::quoteIdentifier(column);
    marks += "?";
  }
  return "insert into " + SQLDatabase::quoteIdentifier(table) + " (" + cols + ") values (" + marks + ")";
}
}  // namespace

void SQLDatabase::insertDictionary(const Row& values, const std::string& table) {
  // An empty row runs nothing, and the delegate is not told.
  if (values.empty()) return;
  std::vector<Value> params;
  // Walks the same map as insertStatement, in the same key order, so the nth value meets the nth
  // mark.
  for (const auto& [column, value] : values) params.emplace_back(textOf(value));
  runDynamicSQL(insertStatement(values, table), table, params);
}

void SQLDatabase::insertArray(const std::vector<Row>& rows, const std::string& table) {
  // The rows do not share a transaction here: one that fails does not stop the next, and the
  // delegate hears once per non-empty row.
  for (const Row& values : rows) {
    if (values.empty()) continue;
    std::vector<Value> params;
    for (const auto& [column, value] : values) params.push_back(numberOrText(value));
    runDynamicSQL(insertStatement(values, table), table, params);
  }
}

// No condition and an empty one differ: nullopt updates the whole table, while "" leaves a bare
// "where" that SQLite refuses, so nothing changes.
void SQLDatabase::updateDictionary(const Row& values, const std::string& table,
                                   const std::optional<std::string>& condition) {
  if (values.empty()) return;
  std::string sets;
  std::vector<Value> params;
  for (const auto& [column, value] : values) {
    if (!sets.empty()) sets += ", ";
    sets += quoteIdentifier(column) + " = ?";
    params.emplace_back(textOf(value));
  }
  const std::string sql = "update " + quoteIdentifier(table) + " set " + sets +
                          (condition ? whereClause(*condition) : std::string());
  runDynamicSQL(sql, table, params);
  // Logged whether or not the statement ran, with ? marks in place of the values.
  platform::logInfo("database: " + sql);
}

void SQLDatabase::updateArray(const std::vector<Row>& entries, const std::string& table,
                              const std::optional<std::string>& condition) {
  std::string sets;
  std::vector<Value> params;
  for (const Row& entry : entries) {
    auto key = entry.find("key");
    auto value = entry.find("value");
    if (key == entry.end() || value == entry.end()) {
      platform::logWarning("database: an update entry without \"key\" and \"value\" is skipped");
      continue;
    }
    if (!sets.empty()) sets += ", ";
    sets += quoteIdentifier(textOf(key->second)) + " = ?";
    params.push_back(numberOrText(value->second));
  }
  // Reached with nothing to set when the list is empty or its entries were all skipped; no
  // statement runs and the delegate is not told.
  if (sets.empty()) return;
  runDynamicSQL("update " + quoteIdentifier(table) + " set " + sets +
                    (condition ? whereClause(*condition) : std::string()),
                table, params);
}

void SQLDatabase::deleteWhere(const std::string& condition, const std::string& table) {
  runDynamicSQL("delete from " + quoteIdentifier(table) + whereClause(condition), table);
}

bool SQLDatabase::runDynamicSQL(const std::string& sql, const std::string& table, const std::vector<Value>& params) {
  bool ran = false;
  if (sqlite3_stmt* stmt = prepare(sql)) {
    if (bind(stmt, params)) {
      const int rc = sqlite3_step(stmt);
      // A statement that yields a row counts as run, though it is not stepped further. True does
      // not mean that rows changed: an update matching none also ends in SQLITE_DONE.
      ran = rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // Finalized before the delegate is called, so this statement is no longer open if the delegate
    // uses the database itself.
    sqlite3_finalize(stmt);
  }
  if (delegate_) delegate_->databaseTableWasUpdated(table);
  return ran;
}
