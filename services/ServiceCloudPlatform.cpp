/*
 * Carries database, event and sign-in requests to the cloud service off the main thread. A public
 * call builds its request with the token of that moment, and enqueue() puts it in jobs_; work()
 * runs the jobs one at a time, in order, on worker_; toMain() posts the results back to the main
 * thread, where callbacks run and session_ changes. mutex_ guards what the two threads share: the
 * queue, its flags and the transport's subscription ids. Shutdown has a fixed order: callbacks
 * off, reads dropped, uploads sent, worker joined, subscriptions closed.
 */
#include "services/ServiceCloudPlatform.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/CloudSdk.h"

namespace tarnvale {
namespace {

using nlohmann::json;

// "users/ab" becomes "/db/users/ab.json".
std::string dbPath(const std::string& path) { return "/db/" + path + ".json"; }

/// The service's own words for a refusal ({"error": ...}), else the status alone.
std::string refusalOf(const WireResponse& r) {
  if (r.status == 0) return "no answer (" + r.error + ")";
  const auto body = json::parse(r.body, nullptr, false);
  std::string why;
  if (body.is_object() && body.contains("error") && body["error"].is_string()) why = body["error"].get<std::string>();
  if (why.size() > 200) why.resize(200);
  // A 403 with {"error":"denied"} gives "status 403 (denied)"; a body without such text gives
  // "status 403".
  return "status " + std::to_string(r.status) + (why.empty() ? "" : " (" + why + ")");
}

}  // namespace

// Handlers by the game's subscription id, and the transport's id once the worker has it.
struct SubscriptionTable {
  std::map<int, CloudChildHandlers> handlers;  // main thread only
  std::map<int, int> transportIds;             // under the platform's mutex
  int next = 1;
};

ServiceCloudPlatform::ServiceCloudPlatform(std::unique_ptr<CloudTransport> transport,
                                           engine::MainThreadQueuePtr mainThread, std::filesystem::path session)
    : transport_(std::move(transport)),
      mainThread_(std::move(mainThread)),
      sessionFile_(std::move(session)),
      subs_(std::make_shared<SubscriptionTable>()) {
  where_ = transport_->where();
  // The saved sign-in is taken on without asking the service; a later read answered with 401 ends
  // it.
  if (const auto saved = sessionFile_.read()) {
    const json& s = *saved;
    if (s.contains("uid") && s["uid"].is_string() && s.contains("token") && s["token"].is_string() &&
        CloudSdk::isUsableUserId(s["uid"].get<std::string>()))
      session_ = Session{s["uid"].get<std::string>(), s["token"].get<std::string>()};
    else
      engine::logWarn("sign-in: " + sessionFile_.path().filename().string() + " holds no usable sign-in; signed out");
  }
  // Started last, because work() uses the other members at once from its own thread.
  worker_ = std::thread([this] { work(); });
}

ServiceCloudPlatform::~ServiceCloudPlatform() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Each queued job was counted with beginWork(), so a dropped one needs its endWork() here.
    // Jobs with the keep flag stay, and the worker runs them before join() returns.
    const size_t dropped = std::erase_if(jobs_, [](const auto& job) { return !job.first; });
    for (size_t i = 0; i < dropped; ++i) mainThread_->endWork();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  std::map<int, int> open;
  {
    std::lock_guard lock(mutex_);
    open.swap(subs_->transportIds);
  }
  // The event sink calls into this object, so subscriptions still open are ended while it exists.
  for (const auto& [id, transportId] : open) transport_->unsubscribe(transportId);
}

void ServiceCloudPlatform::enqueue(Job job, bool keep) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.emplace_back(keep, std::move(job));
    // Counted under the lock: the worker cannot take the job, and so cannot reach endWork(),
    // before this.
    mainThread_->beginWork();
  }
  wake_.notify_one();
}

size_t ServiceCloudPlatform::queued() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void ServiceCloudPlatform::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and only the uploads were left
      job = std::move(jobs_.front().second);
      jobs_.pop_front();
      // Set in the same locked step as the pop, or waitIdle() could see an empty queue while the
      // job is still to run.
      busy_ = true;
    }
    // Run without the lock: the subscription jobs take mutex_ themselves, and a slow request would
    // hold up enqueue() on the main thread.
    job();
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    // Comes after the job has posted its answer, so the work count does not drop between the two.
    mainThread_->endWork();
    idle_.notify_all();
  }
}

void ServiceCloudPlatform::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ServiceCloudPlatform::toMain(std::function<void()> then) {
  // The lambda owns a share of the alive flag, so it can still read it after the platform is gone;
  // that is what lets the callbacks passed here capture this. The destructor writes the flag
  // without a lock, so destruction belongs on the main thread.
  mainThread_->post([alive = alive_, then = std::move(then)] {
    if (*alive) then();
  });
}

void ServiceCloudPlatform::noteTrouble(const std::string& what) {
  if (troubleLogged_) return;
  troubleLogged_ = true;
  engine::logWarn("cloud service at " + where_ + ": " + what + "; the game goes on with the records on this device");
}

std::string ServiceCloudPlatform::bearer() const { return session_ ? "Bearer " + session_->token : std::string(); }

void ServiceCloudPlatform::checkDependencies(std::function<void(const std::string&)> done) {
  enqueue([this, done = std::move(done)] {
    const WireResponse r = transport_->send({"GET", "/health", "", "", ""});
    toMain([this, done, r] {
      if (r.status == 200) {
        done(kAvailable);
        return;
      }
      done("the service at " + where_ + " gave " + refusalOf(r));
    });
  });
}

void ServiceCloudPlatform::readAt(const std::string& path, const std::string& query, CloudReadDone done) {
  WireRequest request{"GET", dbPath(path), query, bearer(), ""};
  enqueue([this, request = std::move(request), done = std::move(done)] {
    const WireResponse r = transport_->send(request);
    toMain([this, r, done] {
      CloudRead read;
      if (r.status != 200) {
        read.failed = true;
        read.error = refusalOf(r);
        // No reply or a 5xx is trouble with the service; a 4xx concerns this one request and
        // reaches the caller in read.error.
        if (r.status == 0 || r.status >= 500) noteTrouble(read.error);
        // A refused token is given up, file included, before done runs, so the callback already
        // sees no current user.
        if (r.status == 401 && session_) {
          engine::logWarn("sign-in: the service no longer takes this sign-in; signed out, sign in again");
          signOut();
        }
      } else {
        auto value = json::parse(r.body, nullptr, false);
        // The text null is valid JSON and makes a successful read of a null snapshot; an empty
        // body does not parse and counts as failed.
        if (value.is_discarded()) {
          read.failed = true;
          read.error = "the answer is not JSON";
          noteTrouble(read.error);
        } else {
          read.snapshot = CloudSnapshot(std::move(value));
        }
      }
      done(read);
    });
  });
}

void ServiceCloudPlatform::read(const std::string& path, CloudReadDone done) { readAt(path, "", std::move(done)); }

void ServiceCloudPlatform::readFirst(const std::string& path, int n, CloudReadDone done) {
  // A negative n asks for none: -3 is sent as limitToFirst=0.
  readAt(path, "limitToFirst=" + std::to_string(n < 0 ? 0 : n), std::move(done));
}

void ServiceCloudPlatform::writeRaw(const std::string& path, const std::string& body) {
  WireRequest request{"PUT", dbPath(path), "", bearer(), body};
  enqueue(
      [this, request = std::move(request)] {
        const WireResponse r = transport_->send(request);
        if (r.status == 200) return;
        // Not awaited by the game; still, a refused upload is worth one line.
        toMain([this, r, path = request.path] {
          if (r.status == 0 || r.status >= 500) noteTrouble(refusalOf(r));
          else engine::logWarn("cloud copy: the upload to " + path + " was refused: " + refusalOf(r));
        });
      },
      true);
}

int ServiceCloudPlatform::subscribe(const std::string& path, CloudChildHandlers handlers) {
  auto table = subs_;
  const int id = table->next++;
  // Registered before the request is queued, so the first event finds its handlers.
  table->handlers[id] = std::move(handlers);
  WireRequest request{"GET", dbPath(path), "", bearer(), ""};
  enqueue([this, id, table, request = std::move(request)] {
    WireResponse refusal;
    auto sink = [this, id, table](const std::string& kind, const std::string& key, const std::string& value) {
      toMain([id, table, kind, key, value] {
        // Looked up on delivery, since unsubscribe() may have run after the event was posted.
        const auto it = table->handlers.find(id);
        if (it == table->handlers.end()) return;
        const auto parsed = json::parse(value, nullptr, false);
        const CloudSnapshot snap(parsed.is_discarded() ? json() : parsed);
        const CloudChildHandlers& h = it->second;
        const auto& handler = kind == "child_added" ? h.added : kind == "child_changed" ? h.changed : h.removed;
        // An unknown kind has fallen through to h.removed above; this return keeps that handler
        // from being called.
        if (kind != "child_added" && kind != "child_changed" && kind != "child_removed") return;
        if (handler) handler(key, snap);
      });
    };
    const int transportId = transport_->subscribe(request, sink, &refusal);
    if (transportId == 0) {
      toMain([id, table, refusal, path = request.path] {
        table->handlers.erase(id);
        engine::logWarn("cloud: the events of " + path + " were refused: " + refusalOf(refusal));
      });
      return;
    }
    std::lock_guard lock(mutex_);
    table->transportIds[id] = transportId;
  });
  return id;
}

void ServiceCloudPlatform::unsubscribe(int id) {
  auto table = subs_;
  table->handlers.erase(id);
  // The erase above stops delivery at once; the transport is told later. Jobs run in order, so the
  // one that subscribed this id has finished by then and its transport id is stored, unless the
  // subscription was refused.
  enqueue([this, id, table] {
    int transportId = 0;
    {
      std::lock_guard lock(mutex_);
      const auto it = table->transportIds.find(id);
      if (it == table->transportIds.end()) return;
      transportId = it->second;
      table->transportIds.erase(it);
    }
    transport_->unsubscribe(transportId);
  });
}

std::optional<std::string> ServiceCloudPlatform::currentUser() const {
  if (!session_) return std::nullopt;
  return session_->uid;
}

void ServiceCloudPlatform::signInWithCredential(const SocialCredential& credential,
                                                std::function<void(const CloudSignIn&)> done) {
  // A missing token is reported as a cancelled sign-in, not a failed one, and nothing is sent.
  if (credential.accessToken.empty()) {
    toMain([done] { done({CloudSignIn::Outcome::Cancelled, {}, {}}); });
    return;
  }
  if (credential.provider != "local" || !CloudSdk::isUsableUserId(credential.userId)) {
    toMain([done, provider = credential.provider] {
      done({CloudSignIn::Outcome::Failed, {}, "this service takes no credential of \"" + provider + "\""});
    });
    return;
  }
  // The service proves the token by answering for the user's own path with it.
  const Session candidate{credential.userId, credential.accessToken};
  WireRequest request{"GET", dbPath("users/" + candidate.uid), "limitToFirst=1", "Bearer " + candidate.token, ""};
  enqueue([this, candidate, request = std::move(request), done = std::move(done)] {
    const WireResponse r = transport_->send(request);
    toMain([this, candidate, r, done] {
      if (r.status != 200) {
        if (r.status == 0 || r.status >= 500) noteTrouble(refusalOf(r));
        done({CloudSignIn::Outcome::Failed, {}, refusalOf(r)});
        return;
      }
      // An earlier session stays in place until the service has answered 200. The new one is set
      // before done, so reads started there already carry its token.
      session_ = candidate;
      sessionFile_.write(json{{"uid", candidate.uid}, {"token", candidate.token}});
      done({CloudSignIn::Outcome::SignedIn, candidate.uid, {}});
    });
  });
}

void ServiceCloudPlatform::signOut() {
  // Nothing is sent to the service: the token is forgotten here, in memory and in the file.
  session_.reset();
  sessionFile_.remove();
}

void ServiceCloudPlatform::createLocalAccount(
    const std::string& name, std::function<void(std::optional<LocalAccount>, const std::string&)> done) {
  // dump() escapes quotes and other special characters in the name. No token goes along, as this
  // request is what obtains one.
  WireRequest request{"POST", "/auth/local", "", "", json{{"name", name}}.dump()};
  enqueue([this, request = std::move(request), done = std::move(done)] {
    const WireResponse r = transport_->send(request);
    toMain([this, r, done] {
      if (r.status != 200) {
        if (r.status == 0 || r.status >= 500) noteTrouble(refusalOf(r));
        done(std::nullopt, refusalOf(r));
        return;
      }
      const auto body = json::parse(r.body, nullptr, false);
      if (!body.is_object() || !body.contains("uid") || !body["uid"].is_string() || !body.contains("token") ||
          !body["token"].is_string() || !CloudSdk::isUsableUserId(body["uid"].get<std::string>())) {
        noteTrouble("its sign-in answer is not {\"uid\", \"token\", \"expires\"}");
        done(std::nullopt, "the service's answer is not an account");
        return;
      }
      // The account is handed over without signing in: session_ is left alone until
      // signInWithCredential(). expires stays 0 when the answer has no integer for it.
      LocalAccount account{body["uid"].get<std::string>(), body["token"].get<std::string>(), 0};
      if (body.contains("expires") && body["expires"].is_number_integer())
        account.expires = body["expires"].get<long long>();
      done(account, {});
    });
  });
}

}  // namespace tarnvale
