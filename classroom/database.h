// One connection to the server's SQL database, as the store sees it: statements with bound
// parameters only, rows as text. The SQLite and the PostgreSQL databases run the same
// statements ($1, $2 ... name the parameters in both) over the same schema.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace wumblers::classroom {

using SqlValue = std::variant<std::int64_t, std::string>;

struct SqlRow {
  std::vector<std::string> cells;  // NULL reads as ""
  const std::string& Text(std::size_t i) const { return cells.at(i); }
  std::int64_t Int(std::size_t i) const { return cells.at(i).empty() ? 0 : std::stoll(cells.at(i)); }
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual std::vector<SqlRow> Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
};

// A database error that a retry may mend (the server gone away, a serialisation conflict).
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  virtual ~Database() = default;
  // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
  virtual void Transaction(const std::function<void(SqlConnection&)>& work) = 0;
  // The words of the schema that the two dialects spell differently.
  virtual std::string AutoIdColumn() const = 0;
};

// The database of a `--data DIR` folder (SQLite, one file) or a `--database postgresql://` URL.
std::unique_ptr<Database> OpenSqliteDatabase(const std::string& folder);
std::unique_ptr<Database> OpenPostgresDatabase(const std::string& url, int connections);

}  // namespace wumblers::classroom
