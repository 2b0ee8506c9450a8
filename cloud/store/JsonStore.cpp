// Picking the database from the URL.
#include "cloud/store/JsonStore.h"

#include "cloud/store/PostgresStore.h"
#include "cloud/store/SqliteStore.h"

namespace tarnvale::cloud {

std::unique_ptr<JsonStore> JsonStore::open(const std::string& url, int connections, std::string* error) {
  if (url.empty()) return openSqliteStore("", error);
  if (url.rfind("sqlite:", 0) == 0) return openSqliteStore(url.substr(7), error);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return openPostgresStore(url, connections, error);
  }
  if (error) *error = "unknown database address (use sqlite:FILE or postgresql://...)";
  return nullptr;
}

}  // namespace tarnvale::cloud
