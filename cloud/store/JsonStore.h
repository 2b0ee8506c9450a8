// The cloud's JSON tree, addressed by slash paths ("users/<id>/gameData", "Clubs/<id>"), kept in
// SQLite or PostgreSQL as one row per leaf. Knows nothing of sign-in or access: the service
// (cloud/server) checks those before it calls in.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnvale::cloud {

// A path split into its keys; the first is the top ("users", "Clubs"), the second the record's
// id (the user id: the shard key of a distributed database).
using Path = std::vector<std::string>;

// The database did not answer or could not finish: nothing was changed, or (for a lost commit)
// the outcome is unknown. The service answers 503.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class WriteOp { Put, Patch, Remove };

class JsonStore {
 public:
  virtual ~JsonStore() = default;

  // "sqlite:FILE", "sqlite::memory:", "" (sqlite in memory) or "postgresql://..." / "postgres://...".
  // Makes the table when missing. nullptr and *error when the database cannot be opened.
  // PostgreSQL addresses need usePostgres() (PostgresStore.h) first; without it they fail.
  static std::unique_ptr<JsonStore> open(const std::string& url, int connections, std::string* error);
  using Opener = std::unique_ptr<JsonStore> (*)(const std::string& url, int connections, std::string* error);
  static void setPostgresOpener(Opener opener);

  // The JSON at path (objects rebuilt from their leaves), null when nothing is there.
  virtual nlohmann::json get(const Path& path) = 0;
  // The first n children of path by key (byte order) as an object; null when none.
  virtual nlohmann::json firstChildren(const Path& path, std::size_t n) = 0;
  // Replaces the subtree at path (null or an empty object removes it). Path not empty.
  virtual void put(const Path& path, const nlohmann::json& value) = 0;
  // Replaces each member of object below path, in one transaction (null members remove).
  virtual void patch(const Path& path, const nlohmann::json& object) = 0;
  // Removes path and everything below it.
  virtual void remove(const Path& path) = 0;
  // Reads the guard paths and, only when allow(their values) says so, makes the write, all in
  // one transaction (a club created only where none is, a member's write only in a club that
  // exists). Returns whether it wrote. allow may run more than once when the database retries.
  virtual bool writeIf(WriteOp op, const Path& path, const nlohmann::json& value, const std::vector<Path>& guards,
                       const std::function<bool(const std::vector<nlohmann::json>&)>& allow) = 0;
  // Where the data lives, without any password.
  virtual std::string describe() const = 0;
};

// Keys: 1 to 128 bytes of valid UTF-8, no control characters and none of / . # $ [ ].
bool validKey(const std::string& key);

}  // namespace tarnvale::cloud
