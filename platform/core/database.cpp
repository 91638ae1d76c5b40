#include "platform/core/database.h"

#include <sqlite3.h>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

namespace detail {

struct Connection {
  sqlite3* db = nullptr;
  bool inTransaction = false;
  ~Connection() {
    if (db) sqlite3_close_v2(db);  // an open transaction is rolled back
  }
};

// A selection read as the caller steps through it. The statement gives one
// row at a time and only the current row is kept: a caller that stops after
// ten rows of a large table has read ten, and one that reads them all holds
// one. The statement stands one row ahead of the one kept, so that it lets
// go of its locks as soon as the last row is kept: a selection of one row,
// or one read to its end, keeps no other program from writing. Going back
// to a row already passed runs the statement again. The record set holds
// its connection, which ends when the last record set drops it.
struct ResultData {
  std::vector<std::string> names;
  std::vector<std::string> origins;  // source column of each field
  std::string table;                 // the one source table, or empty
  std::vector<SqlValue> row;         // the values of row number rowOf
  std::vector<SqlValue> original;    // the current row as selected, kept from Edit on
  bool editing = false;
  std::vector<bool> dirty;  // fields set since Edit
  size_t current = 0;       // the cursor's row, from 0
  size_t rowOf = SIZE_MAX;
  size_t given = 0;                  // rows the statement has given since it started
  std::optional<size_t> total;       // how many rows there are, once known
  std::shared_ptr<Connection> connection;
  sqlite3_stmt* stmt = nullptr;

  ~ResultData() {
    if (stmt) sqlite3_finalize(stmt);
  }
  // Steps the statement once; SQLITE_ROW, or how the rows ended (then the
  // statement is back at its start, its locks let go).
  int Step();
  // Makes row n's values the ones held; false when there is no row n.
  bool Fetch(size_t n);
  // Holds the values of the row the statement has just given, and steps on.
  void Load();
  // The current row's values.
  std::vector<SqlValue>& Current();
};

}  // namespace detail

using detail::SqlValue;

namespace {

constexpr int kBusyTimeoutMs = 5000;

std::string QuoteIdentifier(const std::string& name) { return "\"" + ReplaceAll(name, "\"", "\"\"") + "\""; }

SqlValue TextValue(const String& s) {
  SqlValue v;
  v.kind = SqlValue::Text;
  v.bytes = s;
  return v;
}

SqlValue IntValue(int64_t i) {
  SqlValue v;
  v.kind = SqlValue::Integer;
  v.integer = i;
  return v;
}

void Bind(sqlite3_stmt* stmt, int index, const SqlValue& v) {
  switch (v.kind) {
    case SqlValue::Null: sqlite3_bind_null(stmt, index); break;
    case SqlValue::Integer: sqlite3_bind_int64(stmt, index, v.integer); break;
    case SqlValue::Real: sqlite3_bind_double(stmt, index, v.real); break;
    case SqlValue::Text:
      sqlite3_bind_text(stmt, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
      break;
    case SqlValue::Blob:
      sqlite3_bind_blob(stmt, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
      break;
  }
}

// Reads a column into v, reusing the room v's text had.
void ReadColumn(sqlite3_stmt* stmt, int col, SqlValue& v) {
  const int type = sqlite3_column_type(stmt, col);
  switch (type) {
    case SQLITE_INTEGER: v.kind = SqlValue::Integer, v.integer = sqlite3_column_int64(stmt, col); break;
    case SQLITE_FLOAT: v.kind = SqlValue::Real, v.real = sqlite3_column_double(stmt, col); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      v.kind = type == SQLITE_TEXT ? SqlValue::Text : SqlValue::Blob;
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      v.bytes.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
      break;
    }
    default: v.kind = SqlValue::Null; break;
  }
}

// Prepares one statement with its values bound.
int Prepare(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& params, sqlite3_stmt** stmt) {
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (size_t i = 0; i < params.size(); ++i) Bind(*stmt, static_cast<int>(i + 1), params[i]);
  return SQLITE_OK;
}

// Runs one statement to its end, its rows (if any) unread.
int Run(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* stmt = nullptr;
  int rc = Prepare(db, sql, params, &stmt);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The fields of a selection: names, source columns and the one source table.
void Describe(sqlite3_stmt* stmt, detail::ResultData& result) {
  const int n = sqlite3_column_count(stmt);
  for (int c = 0; c < n; ++c) {
    result.names.emplace_back(sqlite3_column_name(stmt, c));
    const char* origin = sqlite3_column_origin_name(stmt, c);
    const char* table = sqlite3_column_table_name(stmt, c);
    result.origins.emplace_back(origin ? origin : "");
    if (c == 0) result.table = table ? table : "";
    else if (!table || result.table != table) result.table.clear();
  }
}

std::vector<SqlValue> TextValues(const std::vector<String>& params) {
  std::vector<SqlValue> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(TextValue(p));
  return values;
}

}  // namespace

int detail::ResultData::Step() {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    ++given;
  } else {
    // A row that fails to read ends the rows, as the end of the table would.
    total = given;
    sqlite3_reset(stmt);
    given = 0;
  }
  return rc;
}

bool detail::ResultData::Fetch(size_t n) {
  if (rowOf == n) return true;
  if (total && n >= *total) return false;
  // The statement stands on row given - 1.
  if (given > n + 1) {
    sqlite3_reset(stmt);
    given = 0;
  }
  while (given < n + 1)
    if (Step() != SQLITE_ROW) return false;
  Load();
  return true;
}

void detail::ResultData::Load() {
  row.resize(names.size());
  for (size_t c = 0; c < names.size(); ++c) ReadColumn(stmt, static_cast<int>(c), row[c]);
  rowOf = given - 1;
  Step();
}

std::vector<SqlValue>& detail::ResultData::Current() {
  if (!Fetch(current)) throw std::out_of_range("no current record");
  return row;
}

String DatabaseField::StringValue() const {
  const SqlValue& v = data_->Current().at(column_);
  switch (v.kind) {
    case SqlValue::Null: return {};
    case SqlValue::Integer: return Str(v.integer);
    case SqlValue::Real: return QString::number(v.real, 'g', 15).toStdString();
    default: return v.bytes;
  }
}

int32_t DatabaseField::IntegerValue() const {
  const SqlValue& v = data_->Current().at(column_);
  int64_t i = 0;
  if (v.kind == SqlValue::Integer) i = v.integer;
  else if (v.kind == SqlValue::Real) i = static_cast<int64_t>(std::clamp(v.real, -9.0e18, 9.0e18));
  else if (v.kind == SqlValue::Text) i = std::strtoll(v.bytes.c_str(), nullptr, 10);
  return ClampInt32(i);
}

void DatabaseField::SetValue(int64_t value) {
  data_->Current().at(column_) = IntValue(value);
  data_->dirty.at(column_) = true;
}

void DatabaseField::SetValue(const String& value) {
  data_->Current().at(column_) = TextValue(value);
  data_->dirty.at(column_) = true;
}

int32_t RecordSet::RecordCount() const {
  while (!data_->total) data_->Step();
  return static_cast<int32_t>(*data_->total);
}

int32_t RecordSet::FieldCount() const { return static_cast<int32_t>(data_->names.size()); }

Ref<DatabaseField> RecordSet::Field(const String& name) const {
  const QString wanted = QString::fromStdString(name);
  for (size_t c = 0; c < data_->names.size(); ++c)
    if (QString::fromStdString(data_->names[c]).compare(wanted, Qt::CaseInsensitive) == 0)
      return IsEOF() ? nullptr : FieldAt(c);
  return nullptr;
}

Ref<DatabaseField> RecordSet::IdxField(int32_t index) const {
  if (index < 1 || index > FieldCount() || IsEOF()) return nullptr;
  return FieldAt(static_cast<size_t>(index - 1));
}

// A field reads the current row whenever it is asked, so one object per
// column serves every row.
Ref<DatabaseField> RecordSet::FieldAt(size_t column) const {
  if (fields_.empty()) fields_.resize(data_->names.size());
  if (!fields_[column]) fields_[column] = New<DatabaseField>(data_, column);
  return fields_[column];
}

void RecordSet::MoveFirst() {
  if (data_->current != 0) data_->editing = false;
  data_->current = 0;
}

void RecordSet::MoveNext() {
  if (!data_->Fetch(data_->current)) return;
  ++data_->current;
  data_->editing = false;
}

bool RecordSet::IsEOF() const { return !data_->Fetch(data_->current); }

void RecordSet::Edit() {
  data_->dirty.assign(data_->names.size(), false);
  if (!data_->editing) data_->original = data_->Current();
  data_->editing = true;
}

bool RecordSet::Update() {
  const auto& connection = data_->connection;
  if (!connection || data_->table.empty() || IsEOF() || !data_->editing) return false;
  const auto& before = data_->original;
  const auto& after = data_->row;
  std::string set;
  std::string where;
  std::vector<SqlValue> params;
  for (size_t c = 0; c < after.size(); ++c) {
    if (!data_->dirty.at(c)) continue;
    set += (set.empty() ? "" : ", ") + QuoteIdentifier(data_->origins[c]) + " = ?";
    params.push_back(after[c]);
  }
  if (set.empty()) return true;
  for (size_t c = 0; c < before.size(); ++c) {
    where += (where.empty() ? "" : " AND ") + QuoteIdentifier(data_->origins[c]) + " IS ?";
    params.push_back(before[c]);
  }
  const std::string table = QuoteIdentifier(data_->table);
  if (Run(connection->db,
          "UPDATE " + table + " SET " + set + " WHERE rowid = (SELECT rowid FROM " + table + " WHERE " + where +
              " LIMIT 1)",
          params) != SQLITE_OK ||
      sqlite3_changes(connection->db) != 1)
    return false;
  data_->original = after;
  data_->dirty.assign(data_->names.size(), false);
  return true;
}

void DatabaseRecord::Column(const String& name, const String& value) { values_.emplace_back(name, TextValue(value)); }

void DatabaseRecord::IntegerColumn(const String& name, int32_t value) { values_.emplace_back(name, IntValue(value)); }

Database::Database() = default;
Database::~Database() = default;

bool Database::Fail() {
  if (connection_ && connection_->db) {
    errorCode_ = sqlite3_errcode(connection_->db);
    errorMessage_ = sqlite3_errmsg(connection_->db);
  }
  return false;
}

bool Database::Open(int flags) {
  connection_.reset();
  if (!DatabaseFile) {
    errorCode_ = SQLITE_CANTOPEN;
    errorMessage_ = "no database file";
    return false;
  }
  auto connection = std::make_shared<detail::Connection>();
  const std::string path = DatabaseFile->AbsolutePath();
  // A connection serves the main thread only: SQLite need not lock it on every call.
  const int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  connection_ = connection;
  if (rc != SQLITE_OK) {
    Fail();
    connection_.reset();
    return false;
  }
  sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(connection->db, 0);
  return true;
}

bool Database::Connect() {
  if (!Open(SQLITE_OPEN_READWRITE)) return false;
  // Opening succeeds on any file; reading its schema tells whether it is a database.
  if (Run(connection_->db, "SELECT count(*) FROM sqlite_master", {}) != SQLITE_OK) {
    Fail();
    connection_.reset();
    return false;
  }
  return true;
}

bool Database::CreateDatabaseFile() {
  if (!Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
  // SQLite writes nothing until the first change; make the file exist now.
  if (Run(connection_->db, "PRAGMA user_version = 0", {}) != SQLITE_OK) {
    Fail();
    connection_.reset();
    return false;
  }
  return true;
}

bool Database::Begin() {
  if (!connection_) return false;
  if (AutoCommit || connection_->inTransaction) return true;
  if (Run(connection_->db, "BEGIN IMMEDIATE", {}) != SQLITE_OK) return Fail();
  connection_->inTransaction = true;
  return true;
}

bool Database::SQLExecute(const String& sql, const std::vector<String>& params) {
  if (!Begin()) return false;
  return Run(connection_->db, sql, TextValues(params)) == SQLITE_OK || Fail();
}

Ref<RecordSet> Database::SQLSelect(const String& sql, const std::vector<String>& params) {
  if (!Begin()) return nullptr;
  auto data = std::make_shared<detail::ResultData>();
  if (Prepare(connection_->db, sql, TextValues(params), &data->stmt) != SQLITE_OK) {
    Fail();
    return nullptr;
  }
  Describe(data->stmt, *data);
  data->connection = connection_;
  // The first row is read now, so that a statement that cannot run fails here.
  const int rc = data->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Fail();
    return nullptr;
  }
  if (rc == SQLITE_ROW) data->Load();
  return New<RecordSet>(data);
}

bool Database::InsertRecord(const String& table, const DatabaseRecord& record) {
  if (!Begin() || record.Values().empty()) return false;
  std::string columns;
  std::string marks;
  std::vector<SqlValue> params;
  for (const auto& [name, value] : record.Values()) {
    columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(name);
    marks += marks.empty() ? "?" : ", ?";
    params.push_back(value);
  }
  return Run(connection_->db, "INSERT INTO " + QuoteIdentifier(table) + " (" + columns + ") VALUES (" + marks + ")",
             params) == SQLITE_OK ||
         Fail();
}

// A commit that fails rolls back: the transaction never stays open, and
// nothing of it is kept.
bool Database::Commit() {
  if (!connection_) return false;
  if (!connection_->inTransaction) return true;
  connection_->inTransaction = false;
  if (Run(connection_->db, "COMMIT", {}) == SQLITE_OK) return true;
  Fail();
  if (!sqlite3_get_autocommit(connection_->db)) Run(connection_->db, "ROLLBACK", {});
  return false;
}

void Database::Close() { connection_.reset(); }

}  // namespace platform
