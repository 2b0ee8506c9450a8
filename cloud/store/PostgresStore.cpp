// The tree on PostgreSQL. Every statement goes through exec_params (no text is ever pasted into
// SQL). A write inside one record runs at read committed behind that record's row lock (taken
// by its first statement), so writers of one record go one at a time and writers of different
// records never meet; reads run on a read-only snapshot; the rare write above a record is
// serializable. The retry on a serialization failure or a lost connection is the one a
// distributed PostgreSQL-compatible engine expects of its clients. Durable once the commit is
// answered (synchronous_commit on).
#include "cloud/store/PostgresStore.h"

#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarnvale::cloud {
namespace {

class PgTx : public Tx {
 public:
  explicit PgTx(pqxx::transaction_base& w) : w_(w) {}
  std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::string>& params) override {
    const pqxx::result r = w_.exec_params(sql, pqxx::prepare::make_dynamic_params(params));
    std::vector<std::vector<std::string>> out;
    out.reserve(r.size());
    for (const auto& row : r) {
      std::vector<std::string> cols;
      for (const auto& f : row) cols.emplace_back(f.is_null() ? "" : f.c_str(), f.size());
      out.push_back(std::move(cols));
    }
    return out;
  }
  void exec(const std::string& sql, const std::vector<std::string>& params) override {
    w_.exec_params(sql, pqxx::prepare::make_dynamic_params(params));
  }

 private:
  pqxx::transaction_base& w_;
};

class PostgresStore : public RowStore {
 public:
  PostgresStore(std::string url, std::vector<std::unique_ptr<pqxx::connection>> pool, std::string where)
      : url_(std::move(url)), free_(std::move(pool)), where_(std::move(where)) {}

  std::string describe() const override { return "postgresql (" + where_ + ")"; }

 protected:
  void transact(Kind kind, const std::function<void(Tx&)>& work) override {
    auto conn = borrow();
    constexpr int kTries = 12;
    for (int attempt = 1;; ++attempt) {
      try {
        if (!conn || !conn->is_open()) conn = std::make_unique<pqxx::connection>(url_);
        if (kind == Kind::Read) {
          pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::read_only> w(*conn);
          PgTx tx(w);
          work(tx);
          w.commit();
        } else if (kind == Kind::Record) {
          pqxx::transaction<pqxx::isolation_level::read_committed> w(*conn);
          PgTx tx(w);
          work(tx);
          w.commit();
        } else {
          pqxx::transaction<pqxx::isolation_level::serializable> w(*conn);
          PgTx tx(w);
          work(tx);
          w.commit();
        }
        giveBack(std::move(conn));
        return;
      } catch (const pqxx::in_doubt_error& e) {
        conn.reset();
        giveBack(nullptr);
        throw StoreError(std::string("postgresql: the commit's outcome is unknown: ") + e.what());
      } catch (const pqxx::transaction_rollback& e) {
        // Serialization failure or deadlock: nothing was written; run it again.
        if (attempt >= kTries) {
          giveBack(std::move(conn));
          throw StoreError(std::string("postgresql: still conflicting after retries: ") + e.what());
        }
      } catch (const pqxx::unique_violation& e) {
        if (attempt >= kTries) {
          giveBack(std::move(conn));
          throw StoreError(std::string("postgresql: ") + e.what());
        }
      } catch (const pqxx::broken_connection& e) {
        conn.reset();
        if (attempt >= 3) {
          giveBack(nullptr);
          throw StoreError(std::string("postgresql: no connection: ") + e.what());
        }
      } catch (const pqxx::sql_error& e) {
        giveBack(std::move(conn));
        throw StoreError(std::string("postgresql: ") + e.what());
      } catch (...) {
        giveBack(std::move(conn));
        throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt * attempt));
    }
  }

 private:
  // A connection of the pool (nullptr: open one afresh); waits while all are busy.
  std::unique_ptr<pqxx::connection> borrow() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [&] { return !free_.empty(); });
    auto c = std::move(free_.back());
    free_.pop_back();
    return c;
  }
  void giveBack(std::unique_ptr<pqxx::connection> c) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      free_.push_back(std::move(c));
    }
    cv_.notify_one();
  }

  std::string url_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<pqxx::connection>> free_;
  std::string where_;
};

}  // namespace

std::unique_ptr<JsonStore> openPostgresStore(const std::string& url, int connections, std::string* error) {
  std::vector<std::unique_ptr<pqxx::connection>> pool;
  std::string where;
  try {
    auto first = std::make_unique<pqxx::connection>(url);
    const char* host = first->hostname();
    where = std::string("database ") + (first->dbname() ? first->dbname() : "?") + " on " +
            (host && *host ? host : "local socket");
    // Two services starting on a new database at once both try to make the tables; the one
    // that loses sees a unique violation on the catalogue, and the tables are there on retry.
    for (int attempt = 1;; ++attempt) {
      try {
        pqxx::work w(*first);
        w.exec0(
            "CREATE TABLE IF NOT EXISTS tv_nodes (top TEXT COLLATE \"C\" NOT NULL, id TEXT COLLATE \"C\" NOT NULL,"
            " rest TEXT COLLATE \"C\" NOT NULL, value TEXT NOT NULL, PRIMARY KEY (top, id, rest))");
        w.exec0(
            "CREATE TABLE IF NOT EXISTS tv_records (top TEXT COLLATE \"C\" NOT NULL, id TEXT COLLATE \"C\" NOT NULL,"
            " version BIGINT NOT NULL, PRIMARY KEY (top, id))");
        w.commit();
        break;
      } catch (const pqxx::unique_violation&) {
        if (attempt >= 3) throw;
      }
    }
    pool.push_back(std::move(first));
    for (int i = 1; i < std::max(1, connections); ++i) pool.push_back(nullptr);  // opened when first needed
  } catch (const std::exception& e) {
    // libpq's messages name the host and database, never the password.
    if (error) *error = std::string("postgresql: cannot open: ") + e.what();
    return nullptr;
  }
  return std::make_unique<PostgresStore>(url, std::move(pool), where);
}

}  // namespace tarnvale::cloud
