// The JSON tree on leaf rows: scopes of a path as primary-key ranges, flattening and rebuilding.
#include "cloud/store/RowStore.h"

#include <stdexcept>

namespace tarnvale::cloud {
namespace {

using nlohmann::json;

std::string joinFrom(const Path& path, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < path.size(); ++i) {
    if (!out.empty()) out += '/';
    out += path[i];
  }
  return out;
}

// The rows at path and below it, as a WHERE clause and its parameters. '0' is the byte after
// '/', so [r + "/", r + "0") holds exactly the rests below r.
void scopeWhere(const Path& path, std::string* where, std::vector<std::string>* params) {
  params->clear();
  if (path.empty()) {
    *where = "";
  } else if (path.size() == 1) {
    *where = " WHERE top = $1";
    *params = {path[0]};
  } else if (path.size() == 2) {
    *where = " WHERE top = $1 AND id = $2";
    *params = {path[0], path[1]};
  } else {
    const std::string rest = joinFrom(path, 2);
    *where = " WHERE top = $1 AND id = $2 AND (rest = $3 OR (rest >= $4 AND rest < $5))";
    *params = {path[0], path[1], rest, rest + "/", rest + "0"};
  }
}

// The row key of a path: (top, id, rest), "" where the path is shorter.
Row keyOf(const Path& path) {
  Row r;
  r.top = path.size() > 0 ? path[0] : "";
  r.id = path.size() > 1 ? path[1] : "";
  r.rest = joinFrom(path, 2);
  return r;
}

Path pathOf(const Row& row) {
  Path p;
  if (!row.top.empty()) p.push_back(row.top);
  if (!row.id.empty()) p.push_back(row.id);
  std::size_t start = 0;
  while (start < row.rest.size()) {
    std::size_t slash = row.rest.find('/', start);
    if (slash == std::string::npos) slash = row.rest.size();
    p.push_back(row.rest.substr(start, slash - start));
    start = slash + 1;
  }
  return p;
}

void flatten(const Path& path, const json& value, std::vector<Row>* out) {
  if (value.is_null()) return;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!validKey(it.key())) throw std::invalid_argument("bad key in JSON");
      Path child = path;
      child.push_back(it.key());
      flatten(child, it.value(), out);
    }
    return;
  }
  Row r = keyOf(path);
  r.value = value.dump();
  out->push_back(std::move(r));
}

Row rowFrom(const std::vector<std::string>& cols) { return Row{cols.at(0), cols.at(1), cols.at(2), cols.at(3)}; }

// Rebuilds the JSON at base from rows at or below it.
json rebuild(const Path& base, const std::vector<Row>& rows) {
  json out;  // null
  for (const Row& row : rows) {
    const Path full = pathOf(row);
    if (full.size() < base.size()) continue;
    json leaf = json::parse(row.value, nullptr, false);
    if (leaf.is_discarded()) continue;  // never written by this store: skip rather than fail the read
    if (full.size() == base.size()) return leaf;
    json* at = &out;
    for (std::size_t i = base.size(); i < full.size(); ++i) {
      if (!at->is_object()) *at = json::object();
      at = &(*at)[full[i]];
    }
    *at = std::move(leaf);
  }
  return out;
}

}  // namespace

json RowStore::readScope(Tx& tx, const Path& path) {
  std::string where;
  std::vector<std::string> params;
  scopeWhere(path, &where, &params);
  std::vector<Row> rows;
  for (const auto& cols : tx.rows("SELECT top, id, rest, value FROM tv_nodes" + where, params)) {
    rows.push_back(rowFrom(cols));
  }
  return rebuild(path, rows);
}

void RowStore::writeScope(Tx& tx, const Path& path, const json& value) {
  if (path.empty()) throw std::invalid_argument("no write at the root");
  std::vector<Row> leaves;
  flatten(path, value, &leaves);
  std::string where;
  std::vector<std::string> params;
  scopeWhere(path, &where, &params);
  tx.exec("DELETE FROM tv_nodes" + where, params);
  // A leaf above the path would now have children: it goes.
  for (std::size_t n = 1; n < path.size(); ++n) {
    const Row up = keyOf(Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n)));
    tx.exec("DELETE FROM tv_nodes WHERE top = $1 AND id = $2 AND rest = $3", {up.top, up.id, up.rest});
  }
  for (const Row& r : leaves) {
    tx.exec("INSERT INTO tv_nodes (top, id, rest, value) VALUES ($1, $2, $3, $4)", {r.top, r.id, r.rest, r.value});
  }
}

json RowStore::get(const Path& path) {
  json out;
  transact(Kind::Read, [&](Tx& tx) { out = readScope(tx, path); });
  return out;
}

json RowStore::firstChildren(const Path& path, std::size_t n) {
  json out;
  if (n == 0) return out;
  if (path.size() == 1) {
    // The records under a top (the clubs): the first n ids, then their rows in one range.
    transact(Kind::Read, [&](Tx& tx) {
      const auto ids =
          tx.rows("SELECT DISTINCT id FROM tv_nodes WHERE top = $1 AND id <> '' ORDER BY id LIMIT CAST($2 AS INTEGER)",
                  {path[0], std::to_string(n)});
      if (ids.empty()) {
        out = nullptr;
        return;
      }
      std::vector<Row> rows;
      for (const auto& cols :
           tx.rows("SELECT top, id, rest, value FROM tv_nodes WHERE top = $1 AND id >= $2 AND id <= $3",
                   {path[0], ids.front().at(0), ids.back().at(0)})) {
        rows.push_back(rowFrom(cols));
      }
      out = rebuild(path, rows);
    });
    return out;
  }
  // Inside one record the subtree is small: read it and keep the first n keys.
  const json all = get(path);
  if (!all.is_object()) return json();
  out = json::object();
  for (auto it = all.begin(); it != all.end() && out.size() < n; ++it) out[it.key()] = it.value();
  return out;
}

void RowStore::apply(Tx& tx, WriteOp op, const Path& path, const json& value) {
  switch (op) {
    case WriteOp::Put: writeScope(tx, path, value); break;
    case WriteOp::Remove: writeScope(tx, path, json()); break;
    case WriteOp::Patch:
      if (!value.is_object()) throw std::invalid_argument("patch needs an object");
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!validKey(it.key())) throw std::invalid_argument("bad key in JSON");
        Path child = path;
        child.push_back(it.key());
        writeScope(tx, child, it.value());
      }
      break;
  }
}

void RowStore::writeTx(const Path& path, const std::function<void(Tx&)>& work) {
  if (path.size() < 2) {
    transact(Kind::Wide, work);
    return;
  }
  transact(Kind::Record, [&](Tx& tx) {
    tx.exec(
        "INSERT INTO tv_records (top, id, version) VALUES ($1, $2, 1)"
        " ON CONFLICT (top, id) DO UPDATE SET version = tv_records.version + 1",
        {path[0], path[1]});
    work(tx);
  });
}

void RowStore::put(const Path& path, const json& value) {
  writeTx(path, [&](Tx& tx) { apply(tx, WriteOp::Put, path, value); });
}

void RowStore::patch(const Path& path, const json& object) {
  writeTx(path, [&](Tx& tx) { apply(tx, WriteOp::Patch, path, object); });
}

void RowStore::remove(const Path& path) {
  writeTx(path, [&](Tx& tx) { apply(tx, WriteOp::Remove, path, json()); });
}

bool RowStore::writeIf(WriteOp op, const Path& path, const json& value, const std::vector<Path>& guards,
                       const std::function<bool(const std::vector<json>&)>& allow) {
  bool wrote = false;
  // The guards lie inside the written record, so its line holds them still until the commit.
  writeTx(path, [&](Tx& tx) {
    std::vector<json> seen;
    for (const Path& g : guards) seen.push_back(readScope(tx, g));
    wrote = allow(seen);
    if (wrote) apply(tx, op, path, value);
  });
  return wrote;
}

bool validKey(const std::string& key) {
  if (key.empty() || key.size() > 128) return false;
  std::size_t i = 0;
  while (i < key.size()) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      switch (c) {
        case '/':
        case '.':
        case '#':
        case '$':
        case '[':
        case ']': return false;
        default: break;
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length from the lead byte, then continuation bytes only, shortest
    // form, no surrogates, nothing past U+10FFFF.
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > key.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(key[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff)) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace tarnvale::cloud
