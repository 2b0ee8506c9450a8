// The tree on SQLite: one connection behind a lock, write-ahead log with full sync, so an
// answered write has reached the disk and survives a killed service.
#include "cloud/store/SqliteStore.h"

#include <sqlite3.h>

#include <mutex>
#include <string>

namespace tarnvale::cloud {
namespace {

// SQLite numbers its parameters ?1, ?2 ...: the shared SQL's $N become ?N.
std::string toSqlite(const std::string& sql) {
  std::string out = sql;
  for (char& c : out) {
    if (c == '$') c = '?';
  }
  return out;
}

class SqliteTx : public Tx {
 public:
  explicit SqliteTx(sqlite3* db) : db_(db) {}

  std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::string>& params) override {
    std::vector<std::vector<std::string>> out;
    run(sql, params, &out);
    return out;
  }
  void exec(const std::string& sql, const std::vector<std::string>& params) override { run(sql, params, nullptr); }

 private:
  void run(const std::string& sql, const std::vector<std::string>& params, std::vector<std::vector<std::string>>* out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, toSqlite(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
      sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                        SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (!out) continue;
      std::vector<std::string> cols;
      const int n = sqlite3_column_count(stmt);
      for (int c = 0; c < n; ++c) {
        const auto* text = sqlite3_column_text(stmt, c);
        cols.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
      }
      out->push_back(std::move(cols));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
};

bool plain(sqlite3* db, const char* sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = std::string("sqlite: ") + (msg ? msg : sqlite3_errmsg(db));
  sqlite3_free(msg);
  return false;
}

class SqliteStore : public RowStore {
 public:
  SqliteStore(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
  ~SqliteStore() override { sqlite3_close(db_); }

  std::string describe() const override { return "sqlite:" + file_; }

 protected:
  void transact(Kind kind, const std::function<void(Tx&)>& work) override {
    std::lock_guard<std::mutex> lock(mu_);
    std::string error;
    if (!plain(db_, kind == Kind::Read ? "BEGIN" : "BEGIN IMMEDIATE", &error)) throw StoreError(error);
    try {
      SqliteTx tx(db_);
      work(tx);
    } catch (...) {
      plain(db_, "ROLLBACK", nullptr);
      throw;
    }
    if (!plain(db_, "COMMIT", &error)) {
      plain(db_, "ROLLBACK", nullptr);
      throw StoreError(error);
    }
  }

 private:
  std::mutex mu_;
  sqlite3* db_;
  std::string file_;
};

}  // namespace

std::unique_ptr<JsonStore> openSqliteStore(const std::string& file, std::string* error) {
  const std::string name = file.empty() ? ":memory:" : file;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    if (error) *error = "sqlite: cannot open " + name + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  // Closing leaves the write-ahead log for the next open to take up instead of copying it into
  // the database file first: every write in it is on disk already (synchronous = FULL), and a
  // game being closed does not wait on that copy.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const char* schema =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = FULL;"
      "CREATE TABLE IF NOT EXISTS tv_nodes (top TEXT NOT NULL, id TEXT NOT NULL, rest TEXT NOT NULL,"
      " value TEXT NOT NULL, PRIMARY KEY (top, id, rest)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS tv_records (top TEXT NOT NULL, id TEXT NOT NULL, version INTEGER NOT NULL,"
      " PRIMARY KEY (top, id)) WITHOUT ROWID;";
  if (!plain(db, schema, error)) {
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteStore>(db, name);
}

}  // namespace tarnvale::cloud
