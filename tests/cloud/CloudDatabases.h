// The databases the cloud tests run on: SQLite in memory, SQLite in a file, and the real
// PostgreSQL that scripts/test.sh starts (TARNVALE_TEST_PG_URL), each test in a schema of its
// own so that tests running side by side never see each other. Without that address the
// PostgreSQL cases are skipped, except in CI (CI=true), where they fail.
#pragma once

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <cstdlib>
#include <random>
#include <string>

#include "cloud/store/PostgresStore.h"
#include "support/TempDir.h"

namespace test {

// The cloud tests serve PostgreSQL as tarnvale-cloud does.
inline const bool kPostgresServed = (tarnvale::cloud::usePostgres(), true);

enum class CloudDb { SqliteMemory, SqliteFile, Postgres };

inline const char* cloudDbName(CloudDb db) {
  switch (db) {
    case CloudDb::SqliteMemory: return "SqliteMemory";
    case CloudDb::SqliteFile: return "SqliteFile";
    case CloudDb::Postgres: return "Postgres";
  }
  return "?";
}

inline auto allCloudDbs() { return ::testing::Values(CloudDb::SqliteMemory, CloudDb::SqliteFile, CloudDb::Postgres); }

// One database for one test: url() is what the store or the service opens.
class ScratchDb {
 public:
  explicit ScratchDb(CloudDb kind) : kind_(kind) {
    switch (kind) {
      case CloudDb::SqliteMemory: url_ = "sqlite::memory:"; break;
      case CloudDb::SqliteFile: url_ = "sqlite:" + (dir_.path() / "cloud.db").string(); break;
      case CloudDb::Postgres: {
        const char* base = std::getenv("TARNVALE_TEST_PG_URL");
        if (!base || !*base) return;
        std::random_device rd;
        schema_ = "t" + std::to_string(rd()) + std::to_string(rd());
        base_ = base;
        pqxx::connection c(base_);
        pqxx::nontransaction w(c);
        w.exec0("CREATE SCHEMA " + w.quote_name(schema_));
        url_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
        break;
      }
    }
  }
  ~ScratchDb() {
    if (schema_.empty()) return;
    try {
      pqxx::connection c(base_);
      pqxx::nontransaction w(c);
      w.exec0("DROP SCHEMA " + w.quote_name(schema_) + " CASCADE");
    } catch (const std::exception&) {
      // The server went away with the schema in it: nothing left to clean.
    }
  }
  ScratchDb(const ScratchDb&) = delete;
  ScratchDb& operator=(const ScratchDb&) = delete;

  // False for PostgreSQL when no server was started; the caller skips (or fails in CI).
  bool ready() const { return !url_.empty(); }
  const std::string& url() const { return url_; }
  CloudDb kind() const { return kind_; }
  const TempDir& dir() const { return dir_; }

 private:
  CloudDb kind_;
  TempDir dir_;
  std::string url_, base_, schema_;
};

inline bool inCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

}  // namespace test

// In a test body: skip (or, in CI, fail) when the database is not there.
#define TARNVALE_REQUIRE_DB(db)                                                             \
  do {                                                                                      \
    if (!(db).ready()) {                                                                    \
      if (::test::inCi()) FAIL() << "CI needs PostgreSQL: TARNVALE_TEST_PG_URL is not set"; \
      GTEST_SKIP() << "no PostgreSQL started (scripts/test.sh starts one)";                 \
    }                                                                                       \
  } while (0)
