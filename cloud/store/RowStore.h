// The leaf-row model both databases share: table tv_nodes(top, id, rest, value), one row per
// JSON leaf (a scalar or an array), keyed (top, id, rest) with rest the keys below the record
// joined by "/". No row ever has another row above it. A write inside one record (top, id)
// first bumps that record's row in tv_records, which holds the record's writers in line
// without locking anyone else's. The queries are plain selects, inserts, deletes and one upsert
// on primary keys and their ranges, so a distributed engine can run them as they are, with
// (top, id) a natural shard key. Internal to cloud/store.
#pragma once

#include "cloud/store/JsonStore.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnvale::cloud {

struct Row {
  std::string top, id, rest, value;
};

// One transaction's worth of statements. SQL is written with $1, $2 ... parameters.
class Tx {
 public:
  virtual ~Tx() = default;
  virtual std::vector<std::vector<std::string>> rows(const std::string& sql,
                                                     const std::vector<std::string>& params) = 0;
  virtual void exec(const std::string& sql, const std::vector<std::string>& params) = 0;
};

class RowStore : public JsonStore {
 public:
  nlohmann::json get(const Path& path) override;
  nlohmann::json firstChildren(const Path& path, std::size_t n) override;
  void put(const Path& path, const nlohmann::json& value) override;
  void patch(const Path& path, const nlohmann::json& object) override;
  void remove(const Path& path) override;
  bool writeIf(WriteOp op, const Path& path, const nlohmann::json& value, const std::vector<Path>& guards,
               const std::function<bool(const std::vector<nlohmann::json>&)>& allow) override;

 protected:
  // Read: only selects. Record: writes inside one record, whose tv_records row the work bumps
  // first. Wide: writes above a record (several records at once).
  enum class Kind { Read, Record, Wide };
  // Runs work in one transaction and commits it; retries when the database asks to; throws
  // StoreError when it cannot.
  virtual void transact(Kind kind, const std::function<void(Tx&)>& work) = 0;

 private:
  static nlohmann::json readScope(Tx& tx, const Path& path);
  static void writeScope(Tx& tx, const Path& path, const nlohmann::json& value);
  static void apply(Tx& tx, WriteOp op, const Path& path, const nlohmann::json& value);
  void writeTx(const Path& path, const std::function<void(Tx&)>& work);
};

}  // namespace tarnvale::cloud
