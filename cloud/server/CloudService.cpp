// The service's routes over the store. Sections: answers and limits; sign-in; who may touch
// what; reads and writes; child events.
//
// Who may touch what:
// - "users/<uid>/...": only the signed-in user <uid>, every method.
// - "Clubs/<id>/...": read by any signed-in user; "Clubs" itself only as its first N children.
//   A club exists while it has an "owner". Anyone signed in may create one where none is (PUT of
//   "Clubs/<id>", which records them as its owner); the owner may then write or delete anything
//   in it but its "owner". Every other signed-in user may write only their own entry
//   "members/<own uid>" (join, leave) and post new entries under "chat" (never overwrite one);
//   both only in a club that exists, and a chat entry always carries its poster's "uid".
// - Anything else is refused.
#include "cloud/server/CloudService.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "cloud/server/Token.h"
#include "cloud/store/JsonStore.h"

namespace tarnvale::cloud {
namespace {

using nlohmann::json;

CloudResponse error(int status, const std::string& message) { return {status, json{{"error", message}}.dump()}; }

std::string joinPath(const Path& p) {
  std::string out;
  for (const auto& k : p) out += (out.empty() ? "" : "/") + k;
  return out;
}

bool startsWith(const Path& p, const Path& prefix) {
  if (prefix.size() > p.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (p[i] != prefix[i]) return false;
  }
  return true;
}

// How deep the JSON text nests, found before parsing so that a hostile body never reaches the
// parser's recursion. Strings are skipped with their escapes.
std::size_t nesting(const std::string& text) {
  std::size_t depth = 0, most = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') most = std::max(most, ++depth);
    else if ((c == '}' || c == ']') && depth > 0) --depth;
  }
  return most;
}

// Token buckets per client: requestsPerSecond refill, burst at most. Idle buckets are dropped
// once full, so the table stays the size of the clients of the last few seconds.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

  bool allow(const std::string& client, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mu_);
    if (nowMs - lastSweep_ > 10000) sweep(nowMs);
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
      b.tokens = std::min(burst_, b.tokens + rate_ * static_cast<double>(nowMs - b.lastMs) / 1000.0);
      b.lastMs = std::max(b.lastMs, nowMs);
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
  }

 private:
  struct Bucket {
    double tokens;
    std::int64_t lastMs;
  };
  void sweep(std::int64_t nowMs) {
    lastSweep_ = nowMs;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double refilled = it->second.tokens + rate_ * static_cast<double>(nowMs - it->second.lastMs) / 1000.0;
      it = refilled >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }

  std::mutex mu_;
  double rate_, burst_;
  std::int64_t lastSweep_ = 0;
  std::unordered_map<std::string, Bucket> buckets_;
};

struct Subscription {
  Path path;
  std::string uid;
  CloudService::ChildEvent sink;
};

// The child events between two values of a subscribed path.
void diffChildren(const json& before, const json& after, const CloudService::ChildEvent& sink) {
  const json none = json::object();
  const json& b = before.is_object() ? before : none;
  const json& a = after.is_object() ? after : none;
  for (auto it = b.begin(); it != b.end(); ++it) {
    if (!a.contains(it.key())) sink("child_removed", it.key(), "null");
  }
  for (auto it = a.begin(); it != a.end(); ++it) {
    const auto old = b.find(it.key());
    if (old == b.end()) sink("child_added", it.key(), it.value().dump());
    else if (*old != it.value()) sink("child_changed", it.key(), it.value().dump());
  }
}

}  // namespace

struct CloudService::Impl {
  CloudConfig config;
  std::unique_ptr<JsonStore> store;
  std::unique_ptr<RateLimiter> limiter;

  // Writes that no subscription watches hold it shared; subscribing, unsubscribing and the
  // writes that are watched hold it alone, so every event is computed from a before and an
  // after that no other write slips between.
  std::shared_mutex eventMu;
  std::map<int, Subscription> subs;
  int nextSub = 1;

  std::int64_t nowMs() const {
    if (config.nowMillis) return config.nowMillis();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  void log(const std::string& line) const {
    if (config.log) config.log(line);
    else std::cerr << line << '\n';
  }

  // ---- answers and limits

  // The store path of "/db/<path>.json", or an error.
  bool parseDbPath(const std::string& raw, Path* out, CloudResponse* refusal) const {
    static const std::string kPrefix = "/db/", kSuffix = ".json";
    if (raw.size() > config.maxPathBytes + kPrefix.size() + kSuffix.size()) {
      *refusal = error(400, "the path is too long");
      return false;
    }
    if (raw.size() < kPrefix.size() + kSuffix.size() - 1 || raw.compare(0, kPrefix.size(), kPrefix) != 0 ||
        raw.compare(raw.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
      *refusal = error(404, "no such route (paths are /db/<path>.json)");
      return false;
    }
    const std::string inner = raw.substr(kPrefix.size(), raw.size() - kPrefix.size() - kSuffix.size());
    out->clear();
    std::size_t start = 0;
    while (start < inner.size()) {
      std::size_t slash = inner.find('/', start);
      if (slash == std::string::npos) slash = inner.size();
      const std::string key = inner.substr(start, slash - start);
      if (!validKey(key)) {
        *refusal = error(400, "a key of the path is empty or holds a character keys may not hold (/ . # $ [ ])");
        return false;
      }
      out->push_back(key);
      start = slash + 1;
    }
    if (!inner.empty() && inner.back() == '/') {
      *refusal = error(400, "a key of the path is empty");
      return false;
    }
    if (out->size() > config.maxDepth) {
      *refusal = error(400, "the path is too deep");
      return false;
    }
    return true;
  }

  // The signed-in user of the request, or the 401 to answer.
  bool signedIn(const CloudRequest& req, std::string* uid, CloudResponse* refusal) const {
    static const std::string kBearer = "Bearer ";
    if (req.authorization.compare(0, kBearer.size(), kBearer) != 0) {
      *refusal = error(401, "sign in first (Authorization: Bearer <token>)");
      return false;
    }
    std::string why;
    const auto claims = checkToken(config.secret, req.authorization.substr(kBearer.size()), nowMs() / 1000, &why);
    if (!claims) {
      *refusal = error(401, why == "expired" ? "the sign-in has expired: sign in again" : "the token is not valid");
      return false;
    }
    *uid = claims->uid;
    return true;
  }

  // ---- sign-in

  CloudResponse localSignIn(const CloudRequest& req) {
    if (req.method != "POST") return error(405, "sign in with POST");
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
      return error(400, R"(the body must be {"name": "<display name>"})");
    }
    std::string name = body["name"].get<std::string>();
    const auto notSpace = name.find_first_not_of(" \t");
    name = notSpace == std::string::npos ? "" : name.substr(notSpace, name.find_last_not_of(" \t") - notSpace + 1);
    bool control = false;
    for (unsigned char c : name) control = control || c < 0x20 || c == 0x7f;
    if (name.empty() || name.size() > 64 || control) {
      return error(400, "the name must be 1 to 64 characters, without control characters");
    }
    TokenClaims claims{localUid(name), nowMs() / 1000 + config.tokenLifetimeSeconds};
    return {200,
            json{{"uid", claims.uid}, {"token", signToken(config.secret, claims)}, {"expires", claims.expires}}.dump()};
  }

  // ---- who may touch what

  // Reads: the user's own record and the clubs. "Clubs" itself only as a first-N read.
  bool mayRead(const Path& p, const std::string& uid, bool limited, CloudResponse* refusal) const {
    if (p.size() >= 2 && p[0] == "users" && p[1] == uid) return true;
    if (p.size() >= 2 && p[0] == "Clubs") return true;
    if (p.size() == 1 && p[0] == "Clubs") {
      if (limited) return true;
      *refusal = error(400, "ask for the clubs with limitToFirst=N");
      return false;
    }
    *refusal = error(403, "that is not yours to read");
    return false;
  }

  // ---- reads and writes

  CloudResponse db(const CloudRequest& req) {
    if (req.body.size() > config.maxBodyBytes) return error(413, "the body is too large");
    Path path;
    CloudResponse refusal;
    if (!parseDbPath(req.path, &path, &refusal)) return refusal;
    std::string uid;
    if (!signedIn(req, &uid, &refusal)) {
      // Requests without a valid token count against their peer, so that guessing costs time.
      if (!limiter->allow("peer:" + req.client, nowMs())) return error(429, "too many requests: slow down");
      return refusal;
    }
    if (!limiter->allow("uid:" + uid, nowMs())) return error(429, "too many requests: slow down");

    std::size_t limit = 0;
    if (!req.query.empty()) {
      static const std::string kLimit = "limitToFirst=";
      const std::string digits =
          req.query.compare(0, kLimit.size(), kLimit) == 0 ? req.query.substr(kLimit.size()) : "";
      if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return error(400, "the only query is limitToFirst=N");
      }
      limit = std::stoul(digits);
      if (limit < 1 || limit > config.maxChildren) {
        return error(400, "limitToFirst must be 1 to " + std::to_string(config.maxChildren));
      }
      if (req.method != "GET") return error(400, "limitToFirst is for reads");
    }

    try {
      if (req.method == "GET") {
        if (!mayRead(path, uid, limit > 0, &refusal)) return refusal;
        return {200, (limit > 0 ? store->firstChildren(path, limit) : store->get(path)).dump()};
      }
      if (req.method != "PUT" && req.method != "PATCH" && req.method != "DELETE") {
        return error(405, "use GET, PUT, PATCH or DELETE");
      }
      WriteOp op = req.method == "PUT" ? WriteOp::Put : req.method == "PATCH" ? WriteOp::Patch : WriteOp::Remove;
      json value;
      if (op != WriteOp::Remove) {
        if (path.size() + nesting(req.body) > config.maxDepth) return error(400, "the JSON nests too deep");
        value = json::parse(req.body, nullptr, false);
        if (value.is_discarded()) return error(400, "the body is not JSON");
        if (op == WriteOp::Patch && !value.is_object()) return error(400, "PATCH needs a JSON object");
        if (!keysValid(value)) return error(400, "a key of the JSON is empty or holds / . # $ [ ]");
      }
      return write(op, path, std::move(value), uid);
    } catch (const StoreError& e) {
      log("tarnvale-cloud: the database did not answer (" + req.method + " " + joinPath(path) + "): " + e.what());
      return error(503, "the database is not answering; try again");
    }
  }

  static bool keysValid(const json& v, int depth = 0) {
    if (!v.is_object() && !v.is_array()) return true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (v.is_object() && !validKey(it.key())) return false;
      if (!keysValid(it.value(), depth + 1)) return false;
    }
    return true;
  }

  CloudResponse write(WriteOp op, const Path& path, json value, const std::string& uid) {
    if (path.size() >= 2 && path[0] == "users") {
      if (path[1] != uid) return error(403, "that is not yours to write");
      watchedWrite(path, [&] { apply(op, path, value); });
      return {200, value.dump()};
    }
    if (path.size() >= 2 && path[0] == "Clubs") return clubWrite(op, path, std::move(value), uid);
    return error(403, "that is not yours to write");
  }

  void apply(WriteOp op, const Path& path, const json& value) {
    switch (op) {
      case WriteOp::Put: store->put(path, value); break;
      case WriteOp::Patch: store->patch(path, value); break;
      case WriteOp::Remove: store->remove(path); break;
    }
  }

  CloudResponse clubWrite(WriteOp op, const Path& path, json value, const std::string& uid) {
    const Path club(path.begin(), path.begin() + 2);
    Path ownerPath = club;
    ownerPath.push_back("owner");
    auto isOwner = [&](const json& owner) { return owner.is_string() && owner.get<std::string>() == uid; };

    std::vector<Path> guards{ownerPath};
    std::function<bool(const std::vector<json>&)> allow;
    const char* refusal = "only the club's owner may change that";
    if (path.size() == 2) {
      if (op == WriteOp::Remove) {
        allow = [&](const std::vector<json>& seen) { return isOwner(seen[0]); };
      } else {
        if (!value.is_object()) return error(400, "a club is a JSON object");
        value["owner"] = uid;  // the creator owns it; nobody hands a club to someone else
        // A PUT creates a club where none is, or replaces one's own; a PATCH changes one's own.
        allow = [&, put = op == WriteOp::Put](const std::vector<json>& seen) {
          return isOwner(seen[0]) || (put && seen[0].is_null());
        };
        refusal = op == WriteOp::Put ? "that club is someone else's" : "only the club's owner may change it";
      }
    } else if (path[2] == "owner") {
      return error(403, "a club's owner does not change");
    } else if (path[2] == "members" && path.size() >= 4 && path[3] == uid) {
      allow = [&](const std::vector<json>& seen) { return !seen[0].is_null(); };
      refusal = "there is no such club";
    } else if (path[2] == "chat" && path.size() == 4 && op == WriteOp::Put) {
      if (!value.is_object()) return error(400, "a chat entry is a JSON object");
      value["uid"] = uid;
      guards.push_back(path);
      allow = [&](const std::vector<json>& seen) {
        return isOwner(seen[0]) || (!seen[0].is_null() && seen[1].is_null());
      };
      refusal = "there is no such club, or that chat entry is taken";
    } else {
      allow = [&](const std::vector<json>& seen) { return isOwner(seen[0]); };
    }
    bool wrote = false;
    watchedWrite(path, [&] { wrote = store->writeIf(op, path, value, guards, allow); });
    if (!wrote) return error(403, refusal);
    return {200, value.dump()};
  }

  // ---- child events

  // Makes a write, and when subscriptions watch its path, tells them what changed.
  void watchedWrite(const Path& path, const std::function<void()>& doWrite) {
    {
      std::shared_lock<std::shared_mutex> shared(eventMu);
      if (!watched(path)) {
        doWrite();
        return;
      }
    }
    std::unique_lock<std::shared_mutex> alone(eventMu);
    // What each watching subscription sees: the one child the write falls in, or (a write at
    // or above the subscription) all of it.
    struct Seen {
      Subscription* sub;
      Path at;
      json before;
    };
    std::vector<Seen> seen;
    for (auto& [id, sub] : subs) {
      if (startsWith(path, sub.path) && path.size() > sub.path.size()) {
        Path child(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(sub.path.size() + 1));
        seen.push_back({&sub, child, store->get(child)});
      } else if (startsWith(sub.path, path)) {
        seen.push_back({&sub, sub.path, store->get(sub.path)});
      }
    }
    doWrite();
    for (Seen& s : seen) {
      const json after = store->get(s.at);
      if (s.at.size() > s.sub->path.size()) {
        const std::string& key = s.at.back();
        json b = json::object(), a = json::object();
        if (!s.before.is_null()) b[key] = s.before;
        if (!after.is_null()) a[key] = after;
        diffChildren(b, a, s.sub->sink);
      } else {
        diffChildren(s.before, after, s.sub->sink);
      }
    }
  }

  bool watched(const Path& path) const {
    for (const auto& [id, sub] : subs) {
      if (startsWith(path, sub.path) || startsWith(sub.path, path)) return true;
    }
    return false;
  }
};

CloudService::CloudService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CloudService::~CloudService() = default;

std::unique_ptr<CloudService> CloudService::open(const CloudConfig& config, std::string* error) {
  if (config.secret.size() < 16) {
    if (error) *error = "the signing secret is missing or shorter than 16 characters";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  impl->limiter = std::make_unique<RateLimiter>(config.requestsPerSecond, std::max(1.0, config.burst));
  impl->store = JsonStore::open(config.dbUrl, config.dbConnections, error);
  if (!impl->store) return nullptr;
  return std::unique_ptr<CloudService>(new CloudService(std::move(impl)));
}

CloudResponse CloudService::handle(const CloudRequest& req) {
  Impl& s = *impl_;
  try {
    if (req.path.rfind("/db/", 0) == 0) return s.db(req);
    if (!s.limiter->allow("peer:" + req.client, s.nowMs())) return error(429, "too many requests: slow down");
    if (req.path == "/auth/local") {
      if (req.body.size() > 4096) return error(413, "the body is too large");
      return s.localSignIn(req);
    }
    if (req.path == "/health") {
      if (req.method != "GET") return error(405, "use GET");
      s.store->get({"health"});
      return {200, R"({"ok":true})"};
    }
    return error(404, "no such route");
  } catch (const StoreError& e) {
    s.log(std::string("tarnvale-cloud: the database did not answer: ") + e.what());
    return error(503, "the database is not answering; try again");
  } catch (const std::exception& e) {
    s.log(std::string("tarnvale-cloud: a request failed: ") + e.what());
    return error(500, "the service failed on that request");
  }
}

int CloudService::subscribe(const CloudRequest& req, ChildEvent sink, CloudResponse* refusal) {
  Impl& s = *impl_;
  CloudResponse no;
  Path path;
  std::string uid;
  if (!s.parseDbPath(req.path, &path, &no) || !s.signedIn(req, &uid, &no) || !s.mayRead(path, uid, false, &no)) {
    if (refusal) *refusal = no;
    return 0;
  }
  if (path.size() < 2) {
    if (refusal) *refusal = error(400, "subscribe to one record or a part of it");
    return 0;
  }
  std::unique_lock<std::shared_mutex> alone(s.eventMu);
  std::size_t open = 0;
  for (const auto& [id, sub] : s.subs) open += sub.uid == uid;
  if (open >= s.config.maxSubscriptionsPerUser) {
    if (refusal) *refusal = error(429, "too many open subscriptions");
    return 0;
  }
  json now;
  try {
    now = s.store->get(path);
  } catch (const StoreError& e) {
    s.log(std::string("tarnvale-cloud: the database did not answer: ") + e.what());
    if (refusal) *refusal = error(503, "the database is not answering; try again");
    return 0;
  }
  diffChildren(json(), now, sink);
  const int id = s.nextSub++;
  s.subs.emplace(id, Subscription{path, uid, std::move(sink)});
  return id;
}

void CloudService::unsubscribe(int id) {
  std::unique_lock<std::shared_mutex> alone(impl_->eventMu);
  impl_->subs.erase(id);
}

std::string CloudService::describeStore() const { return impl_->store->describe(); }

}  // namespace tarnvale::cloud
