// Opening the tree on PostgreSQL (libpqxx): a small pool of connections, serializable
// transactions retried when the database asks. Its own library (tarnvale_cloudpostgres), linked
// by the programs that serve PostgreSQL; usePostgres() lets JsonStore::open take its addresses.
#pragma once

#include "cloud/store/RowStore.h"

namespace tarnvale::cloud {
std::unique_ptr<JsonStore> openPostgresStore(const std::string& url, int connections, std::string* error);
inline void usePostgres() { JsonStore::setPostgresOpener(&openPostgresStore); }
}  // namespace tarnvale::cloud
