// Opening the tree on PostgreSQL (libpqxx): a small pool of connections, serializable
// transactions retried when the database asks. Internal to cloud/store.
#pragma once

#include "cloud/store/RowStore.h"

namespace tarnvale::cloud {
std::unique_ptr<JsonStore> openPostgresStore(const std::string& url, int connections, std::string* error);
}
