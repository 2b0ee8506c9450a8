// Picking the database from the URL. SQLite is always there; PostgreSQL is linked only into
// the programs that serve it (tarnvale-cloud and its tests), so the game, which runs the service
// on SQLite inside itself, does not load the PostgreSQL client and its libraries at every start.
#include "cloud/store/JsonStore.h"

#include <atomic>

#include "cloud/store/SqliteStore.h"

namespace tarnvale::cloud {
namespace {
std::atomic<JsonStore::Opener> g_postgres{nullptr};
}

void JsonStore::setPostgresOpener(Opener opener) { g_postgres.store(opener); }

std::unique_ptr<JsonStore> JsonStore::open(const std::string& url, int connections, std::string* error) {
  if (url.empty()) return openSqliteStore("", error);
  if (url.rfind("sqlite:", 0) == 0) return openSqliteStore(url.substr(7), error);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    if (const Opener postgres = g_postgres.load()) return postgres(url, connections, error);
    if (error) *error = "this program is built without PostgreSQL (use sqlite:FILE)";
    return nullptr;
  }
  if (error) *error = "unknown database address (use sqlite:FILE or postgresql://...)";
  return nullptr;
}

}  // namespace tarnvale::cloud
