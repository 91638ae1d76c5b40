#include "platform/database.h"

#include <sqlite3.h>

#include <QString>
#include <algorithm>

namespace platform {

namespace detail {

struct Connection {
  sqlite3* db = nullptr;
  bool inTransaction = false;
  ~Connection() {
    if (db) sqlite3_close_v2(db);  // an open transaction is rolled back
  }
};

struct ResultData {
  std::vector<std::string> names;
  std::vector<std::string> origins;  // source column of each field
  std::string table;                 // the one source table, or empty
  std::vector<std::vector<SqlValue>> rows;
  std::vector<std::vector<SqlValue>> original;  // rows as selected
  std::vector<bool> dirty;                      // fields set since Edit
  size_t current = 0;
  std::weak_ptr<Connection> connection;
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

SqlValue ColumnValue(sqlite3_stmt* stmt, int col) {
  SqlValue v;
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: v.kind = SqlValue::Integer, v.integer = sqlite3_column_int64(stmt, col); break;
    case SQLITE_FLOAT: v.kind = SqlValue::Real, v.real = sqlite3_column_double(stmt, col); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      v.kind = sqlite3_column_type(stmt, col) == SQLITE_TEXT ? SqlValue::Text : SqlValue::Blob;
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      v.bytes.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
      break;
    }
    default: break;
  }
  return v;
}

// Runs one statement with its values bound; collects rows when result is given.
int Run(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& params, detail::ResultData* result) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (size_t i = 0; i < params.size(); ++i) Bind(stmt, static_cast<int>(i + 1), params[i]);
  if (result) {
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
      result->names.emplace_back(sqlite3_column_name(stmt, c));
      const char* origin = sqlite3_column_origin_name(stmt, c);
      const char* table = sqlite3_column_table_name(stmt, c);
      result->origins.emplace_back(origin ? origin : "");
      if (c == 0) result->table = table ? table : "";
      else if (!table || result->table != table) result->table.clear();
    }
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!result) continue;
    std::vector<SqlValue> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) row.push_back(ColumnValue(stmt, c));
    result->rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::vector<SqlValue> TextValues(const std::vector<String>& params) {
  std::vector<SqlValue> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(TextValue(p));
  return values;
}

}  // namespace

String DatabaseField::StringValue() const {
  const SqlValue& v = data_->rows.at(data_->current).at(column_);
  switch (v.kind) {
    case SqlValue::Null: return {};
    case SqlValue::Integer: return Str(v.integer);
    case SqlValue::Real: return QString::number(v.real, 'g', 15).toStdString();
    default: return v.bytes;
  }
}

int32_t DatabaseField::IntegerValue() const {
  const SqlValue& v = data_->rows.at(data_->current).at(column_);
  int64_t i = 0;
  if (v.kind == SqlValue::Integer) i = v.integer;
  else if (v.kind == SqlValue::Real) i = static_cast<int64_t>(std::clamp(v.real, -9.0e18, 9.0e18));
  else if (v.kind == SqlValue::Text) i = std::strtoll(v.bytes.c_str(), nullptr, 10);
  return ClampInt32(i);
}

void DatabaseField::SetValue(int64_t value) {
  data_->rows.at(data_->current).at(column_) = IntValue(value);
  data_->dirty.at(column_) = true;
}

void DatabaseField::SetValue(const String& value) {
  data_->rows.at(data_->current).at(column_) = TextValue(value);
  data_->dirty.at(column_) = true;
}

int32_t RecordSet::RecordCount() const { return static_cast<int32_t>(data_->rows.size()); }

int32_t RecordSet::FieldCount() const { return static_cast<int32_t>(data_->names.size()); }

Ref<DatabaseField> RecordSet::Field(const String& name) const {
  const QString wanted = QString::fromStdString(name);
  for (size_t c = 0; c < data_->names.size(); ++c)
    if (QString::fromStdString(data_->names[c]).compare(wanted, Qt::CaseInsensitive) == 0)
      return IsEOF() ? nullptr : New<DatabaseField>(data_, c);
  return nullptr;
}

Ref<DatabaseField> RecordSet::IdxField(int32_t index) const {
  if (index < 1 || index > FieldCount() || IsEOF()) return nullptr;
  return New<DatabaseField>(data_, static_cast<size_t>(index - 1));
}

void RecordSet::MoveFirst() { data_->current = 0; }

void RecordSet::MoveNext() {
  if (data_->current < data_->rows.size()) ++data_->current;
}

bool RecordSet::IsEOF() const { return data_->current >= data_->rows.size(); }

void RecordSet::Edit() {
  data_->dirty.assign(data_->names.size(), false);
  if (data_->original.empty()) data_->original = data_->rows;
}

bool RecordSet::Update() {
  auto connection = data_->connection.lock();
  if (!connection || data_->table.empty() || IsEOF() || data_->original.empty()) return false;
  const auto& before = data_->original.at(data_->current);
  const auto& after = data_->rows.at(data_->current);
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
          params, nullptr) != SQLITE_OK ||
      sqlite3_changes(connection->db) != 1)
    return false;
  data_->original.at(data_->current) = after;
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
  const int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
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
  if (Run(connection_->db, "SELECT count(*) FROM sqlite_master", {}, nullptr) != SQLITE_OK) {
    Fail();
    connection_.reset();
    return false;
  }
  return true;
}

bool Database::CreateDatabaseFile() {
  if (!Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
  // SQLite writes nothing until the first change; make the file exist now.
  if (Run(connection_->db, "PRAGMA user_version = 0", {}, nullptr) != SQLITE_OK) {
    Fail();
    connection_.reset();
    return false;
  }
  return true;
}

bool Database::Begin() {
  if (!connection_) return false;
  if (AutoCommit || connection_->inTransaction) return true;
  if (Run(connection_->db, "BEGIN IMMEDIATE", {}, nullptr) != SQLITE_OK) return Fail();
  connection_->inTransaction = true;
  return true;
}

bool Database::SQLExecute(const String& sql, const std::vector<String>& params) {
  if (!Begin()) return false;
  return Run(connection_->db, sql, TextValues(params), nullptr) == SQLITE_OK || Fail();
}

Ref<RecordSet> Database::SQLSelect(const String& sql, const std::vector<String>& params) {
  if (!Begin()) return nullptr;
  auto data = std::make_shared<detail::ResultData>();
  if (Run(connection_->db, sql, TextValues(params), data.get()) != SQLITE_OK) {
    Fail();
    return nullptr;
  }
  data->connection = connection_;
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
             params, nullptr) == SQLITE_OK ||
         Fail();
}

// A commit that fails rolls back: the transaction never stays open, and
// nothing of it is kept.
bool Database::Commit() {
  if (!connection_) return false;
  if (!connection_->inTransaction) return true;
  connection_->inTransaction = false;
  if (Run(connection_->db, "COMMIT", {}, nullptr) == SQLITE_OK) return true;
  Fail();
  if (!sqlite3_get_autocommit(connection_->db)) Run(connection_->db, "ROLLBACK", {}, nullptr);
  return false;
}

void Database::Close() { connection_.reset(); }

}  // namespace platform
