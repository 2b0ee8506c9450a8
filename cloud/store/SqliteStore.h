// Opening the tree on SQLite (libsqlite3); "" or ":memory:" keeps it in memory. Internal to cloud/store.
#pragma once

#include "cloud/store/RowStore.h"

namespace tarnvale::cloud {
std::unique_ptr<JsonStore> openSqliteStore(const std::string& file, std::string* error);
}
