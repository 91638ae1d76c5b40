#pragma once
// The single-file SQL database, over SQLite. Every value reaches SQL as a
// bound parameter. A Database object is one connection; it ends when the
// object and its record sets are dropped, rolling back what was not
// committed. A record set reads its rows as the caller steps to them (a
// caller that stops early reads no more) and stays readable after its
// database object is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/folderitem.h"
#include "platform/core/ref.h"
#include "platform/core/text.h"

namespace platform {

namespace detail {
struct Connection;
struct SqlValue {
  enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;
};
struct ResultData;
}  // namespace detail

class DatabaseField {
 public:
  DatabaseField(std::shared_ptr<detail::ResultData> data, size_t column) : data_(std::move(data)), column_(column) {}
  String StringValue() const;
  int32_t IntegerValue() const;  // clamped to the 32-bit range
  void SetValue(int64_t value);
  void SetValue(const String& value);

 private:
  std::shared_ptr<detail::ResultData> data_;
  size_t column_;
};

class RecordSet {
 public:
  explicit RecordSet(std::shared_ptr<detail::ResultData> data) : data_(std::move(data)) {}
  // Reads every row to count them.
  int32_t RecordCount() const;
  int32_t FieldCount() const;
  // The field of that column name, ignoring letter case; nil when absent.
  Ref<DatabaseField> Field(const String& name) const;
  Ref<DatabaseField> IdxField(int32_t index) const;  // from 1; nil out of range
  void MoveFirst();
  void MoveNext();
  bool IsEOF() const;
  void Edit();
  // Writes the edited fields back into the first row of the source table
  // that still holds the row's original values. False when no row was
  // written: the record set then keeps its edits as unwritten.
  bool Update();

 private:
  Ref<DatabaseField> FieldAt(size_t column) const;
  std::shared_ptr<detail::ResultData> data_;
  mutable std::vector<Ref<DatabaseField>> fields_;
};

class DatabaseRecord {
 public:
  void Column(const String& name, const String& value);
  void IntegerColumn(const String& name, int32_t value);
  const std::vector<std::pair<String, detail::SqlValue>>& Values() const { return values_; }

 private:
  std::vector<std::pair<String, detail::SqlValue>> values_;
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Ref<FolderItem> DatabaseFile;
  // False: statements run in a transaction that Commit ends. The transaction
  // takes the write lock at once, so two running copies queue up instead of
  // losing each other's updates.
  bool AutoCommit = true;

  bool Connect();             // opens an existing database file
  bool CreateDatabaseFile();  // makes a new one and opens it
  // False when the statement failed (ErrorCode and ErrorMessage tell why).
  bool SQLExecute(const String& sql, const std::vector<String>& params = {});
  Ref<RecordSet> SQLSelect(const String& sql, const std::vector<String>& params = {});
  bool InsertRecord(const String& table, const DatabaseRecord& record);
  // False when the transaction could not be committed; it is rolled back then.
  bool Commit();
  void Close();
  int32_t ErrorCode() const { return errorCode_; }
  String ErrorMessage() const { return errorMessage_; }

 private:
  bool Open(int flags);
  bool Begin();
  bool Fail();
  std::shared_ptr<detail::Connection> connection_;
  int32_t errorCode_ = 0;
  String errorMessage_;
};

}  // namespace platform
