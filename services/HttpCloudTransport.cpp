/*
 * Speaks the cloud protocol through a libcurl that is loaded at run time. send() makes a fresh
 * handle for each request and blocks until the answer, an error or the time limit. subscribe()
 * starts a thread that reads one event stream, then waits for its first status to decide whether
 * the stream was taken. Bytes from libcurl go through Stream::feed() to dispatch() and on to the
 * caller's sink, on that thread. Streams taken are kept in streams_ under mutex_ until
 * unsubscribe() or the destructor sets their stop flag and joins them.
 */
#include "services/HttpCloudTransport.h"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace tarnvale {

// libcurl and the thirty libraries it pulls in cost several milliseconds at every start, and
// most games never speak HTTP (the cloud runs inside the game unless an address is set), so it
// is loaded the first time a transport is made rather than linked.
struct CurlApi {
  // The types come from the header's declarations, so calls through these pointers are checked
  // against them. easy_setopt is variadic, which is why number options are passed as long (1L, not
  // 1).
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

namespace {

// The loaded library, or nullptr with the reason in *why (looked up once; kept to the end).
const CurlApi* loadCurl(std::string* why) {
  static std::string problem;
  // A function-local static: concurrent first callers wait for one load, and a failure is
  // remembered too, so the library is not tried again. lib and c are static as well, because the
  // returned pointer and the functions behind it must outlive every transport.
  static const CurlApi* loaded = []() -> const CurlApi* {
    static engine::RuntimeLibrary lib("the HTTP library libcurl", {"libcurl.so.4", "libcurl.so"});
    static CurlApi c;
    lib.bind(c.global_init, "curl_global_init");
    lib.bind(c.easy_init, "curl_easy_init");
    lib.bind(c.easy_setopt, "curl_easy_setopt");
    lib.bind(c.easy_perform, "curl_easy_perform");
    lib.bind(c.easy_getinfo, "curl_easy_getinfo");
    lib.bind(c.easy_cleanup, "curl_easy_cleanup");
    lib.bind(c.easy_strerror, "curl_easy_strerror");
    lib.bind(c.slist_append, "curl_slist_append");
    lib.bind(c.slist_free_all, "curl_slist_free_all");
    if (!lib.ok()) {
      problem = lib.why();
      return nullptr;
    }
    // Runs inside the one-time load, before any caller can make an easy handle.
    c.global_init(CURL_GLOBAL_DEFAULT);
    return &c;
  }();
  if (!loaded && why) *why = problem;
  return loaded;
}

struct Answer {
  std::string body;
  bool tooLarge = false;
};

// libcurl may deliver an answer in many pieces, so the limit is checked against the running total.
// Exactly kMaxAnswerBytes still passes; one byte more sets tooLarge and stops the transfer with a
// write error.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  const size_t n = size * count;
  if (answer->body.size() + n > HttpCloudTransport::kMaxAnswerBytes) {
    answer->tooLarge = true;
    return 0;  // ends the transfer
  }
  answer->body.append(data, n);
  return n;
}

// Carries the API pointer because the freeing function is known only after loading.
struct FreeHeaders {
  const CurlApi* api;
  void operator()(curl_slist* list) const { api->slist_free_all(list); }
};
using Headers = std::unique_ptr<curl_slist, FreeHeaders>;

Headers headersOf(const CurlApi& api, const WireRequest& request, bool stream) {
  curl_slist* list = nullptr;
  list = api.slist_append(list, stream ? "Accept: text/event-stream" : "Accept: application/json");
  if (!request.body.empty()) list = api.slist_append(list, "Content-Type: application/json");
  if (!request.authorization.empty())
    list = api.slist_append(list, ("Authorization: " + request.authorization).c_str());
  // A header name with nothing after the colon tells libcurl to leave that header out. Otherwise
  // it may send "Expect: 100-continue" with a larger body and wait for the server's go-ahead.
  list = api.slist_append(list, "Expect:");
  return Headers(list, FreeHeaders{&api});
}

}  // namespace

/// One child-event stream: its own handle on its own thread, stopped through the progress
/// callback.
struct HttpCloudTransport::Stream {
  std::atomic<bool> stop{false};
  std::thread thread;
  EventSink sink;
  std::string pending;  // bytes of a line not yet complete
  std::string event;    // the "event:" of the message being read
  std::string data;

  // Network chunks can end anywhere, so only whole lines are taken and the rest waits in pending.
  // With "event: child_ad" in one chunk and "ded\n" in the next, event becomes "child_added" after
  // the second. An empty line ends the message and dispatches it; lines with other prefixes are
  // ignored.
  void feed(const char* bytes, size_t n) {
    pending.append(bytes, n);
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) {
        dispatch();
        continue;
      }
      if (line.rfind("event:", 0) == 0) event = trim(line.substr(6));
      else if (line.rfind("data:", 0) == 0) data += trim(line.substr(5));
    }
  }
  static std::string trim(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  }
  void dispatch() {
    if (!event.empty() && !data.empty()) {
      // With exceptions turned off, bad JSON gives a discarded value that is not an object, so it
      // ends in the warning below instead of throwing through libcurl's C code.
      const auto msg = nlohmann::json::parse(data, nullptr, false);
      if (msg.is_object() && msg.contains("key") && msg["key"].is_string())
        sink(event, msg["key"].get<std::string>(), msg.contains("value") ? msg["value"].dump() : "null");
      else engine::logWarn("cloud: an event of the stream is not {\"key\", \"value\"}; skipped");
    }
    // Cleared even when nothing was delivered, so that half a message cannot leak into the next
    // one.
    event.clear();
    data.clear();
  }
};

// Trailing slashes go because request paths bring their own leading one. A library that fails to
// load leaves curl_ null, and send() and subscribe() then answer with an error.
HttpCloudTransport::HttpCloudTransport(std::string baseUrl, HttpTimeouts timeouts)
    : base_(std::move(baseUrl)), timeouts_(timeouts) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  std::string why;
  curl_ = loadCurl(&why);
  if (!curl_) engine::logWarn("cloud: " + why + "; the cloud at " + base_ + " stays out of reach");
}

HttpCloudTransport::~HttpCloudTransport() {
  std::map<int, std::unique_ptr<Stream>> streams;
  {
    std::lock_guard lock(mutex_);
    // The map is emptied under the lock, but the joins happen outside it, as a thread may take a
    // while to notice its stop flag. The threads use this object's members, so all must end before
    // it does.
    streams.swap(streams_);
  }
  for (auto& [id, s] : streams) {
    s->stop = true;
    if (s->thread.joinable()) s->thread.join();
  }
}

std::string HttpCloudTransport::urlOf(const WireRequest& request) const {
  return base_ + request.path + (request.query.empty() ? "" : "?" + request.query);
}

WireResponse HttpCloudTransport::send(const WireRequest& request) {
  WireResponse out;
  if (!curl_) {
    out.error = "no HTTP library";
    return out;
  }
  const CurlApi& api = *curl_;
  CURL* curl = api.easy_init();
  if (!curl) {
    out.error = "no HTTP handle";
    return out;
  }
  Answer answer;
  const Headers headers = headersOf(api, request, false);
  const std::string url = urlOf(request);
  api.easy_setopt(curl, CURLOPT_URL, url.c_str());
  api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Setting POSTFIELDS makes libcurl send a body, even an empty one, while CUSTOMREQUEST above
  // still decides the verb. libcurl does not copy these bytes, so request must stay alive until
  // easy_perform returns. The explicit size keeps a body with zero bytes in it whole.
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  const CURLcode code = api.easy_perform(curl);
  long status = 0;
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api.easy_cleanup(curl);
  // Tested before code, because the cut-off also surfaces as a libcurl write error, which would
  // hide the real reason.
  if (answer.tooLarge) {
    out.error = "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
    return out;
  }
  // An HTTP status such as 404 is still CURLE_OK here, so it reaches the caller with its body.
  if (code != CURLE_OK) {
    out.error = api.easy_strerror(code);
    return out;
  }
  out.status = static_cast<int>(status);
  out.body = std::move(answer.body);
  return out;
}

int HttpCloudTransport::subscribe(const WireRequest& request, EventSink sink, WireResponse* refusal) {
  if (!curl_) {
    if (refusal) refusal->error = "no HTTP library";
    return 0;
  }
  auto stream = std::make_unique<Stream>();
  stream->sink = std::move(sink);
  Stream* s = stream.get();
  // The stream's first answer decides whether it was taken; the thread goes on reading.
  struct Start {
    std::mutex m;
    std::condition_variable cv;
    bool known = false;
    WireResponse response;
  };
  // Shared between this call and the thread, which reads on after subscribe() has returned and may
  // still touch it at its end.
  auto start = std::make_shared<Start>();
  const std::string url = urlOf(request);
  s->thread = std::thread([this, s, url, request, start] {
    const CurlApi& api = *curl_;
    CURL* curl = api.easy_init();
    const Headers headers = headersOf(api, request, true);
    // No total time limit is set, unlike in send(), because a stream is meant to stay open.
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    struct Ctx {
      const CurlApi* api;
      Stream* s;
      Start* start;
      CURL* curl;
      std::string refusedBody;
    } ctx{&api, s, start.get(), curl, {}};
    // The status is known once the headers are in; the events may come much later.
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &ctx);
    api.easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* d, size_t size, size_t n, void* u) -> size_t {
          auto& c = *static_cast<Ctx*>(u);
          const std::string line(d, size * n);
          // A blank line closes a block of headers. Only status 200 settles the wait here; any
          // other leaves known false, so the waiter sleeps on until the transfer ends.
          if (line == "\r\n" || line == "\n") {
            long status = 0;
            c.api->easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
            std::lock_guard lock(c.start->m);
            if (!c.start->known) {
              c.start->response.status = static_cast<int>(status);
              c.start->known = status == 200;  // a refusal is known with its body, at the end
              c.start->cv.notify_all();
            }
          }
          return size * n;
        });
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    api.easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* d, size_t size, size_t n, void* u) -> size_t {
          auto& c = *static_cast<Ctx*>(u);
          long status = 0;
          c.api->easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
          if (status != 200) {
            // The size is checked before the append, so the text may pass 4096 by the last chunk.
            // The full chunk is reported as taken either way, which lets the transfer finish
            // normally.
            if (c.refusedBody.size() < 4096) c.refusedBody.append(d, size * n);
            return size * n;
          }
          c.s->feed(d, size * n);
          return size * n;
        });
    // libcurl calls the progress function only with NOPROGRESS off. Its nonzero return aborts the
    // transfer, even while no events arrive, and that is how stop ends a quiet stream.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, s);
    api.easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION, +[](void* u, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
          return static_cast<Stream*>(u)->stop.load() ? 1 : 0;
        });
    const CURLcode code = api.easy_perform(curl);
    {
      std::lock_guard lock(start->m);
      // Reached without a 200 when the stream was refused or the connection failed. Status 0 means
      // that no HTTP answer came, so libcurl's own reason is given.
      if (!start->known) {
        long status = 0;
        api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        start->response.status = static_cast<int>(status);
        start->response.body = ctx.refusedBody;
        if (status == 0) start->response.error = api.easy_strerror(code);
        start->known = true;
        start->cv.notify_all();
      }
    }
    api.easy_cleanup(curl);
  });
  std::unique_lock lock(start->m);
  // With the default timeouts this waits at most 3000 + 10000 = 13000 ms.
  start->cv.wait_for(lock, std::chrono::milliseconds(timeouts_.connectMs + timeouts_.totalMs),
                     [&] { return start->known; });
  const WireResponse first = start->response;
  const bool taken = start->known && first.status == 200;
  lock.unlock();
  if (!taken) {
    // The thread holds a raw pointer to the Stream, so it must be joined before the unique_ptr
    // frees it on return. The refusal is read after the join, when the thread has written its last
    // word.
    s->stop = true;
    s->thread.join();
    if (refusal) {
      std::lock_guard again(start->m);
      *refusal = start->response;
      if (!start->known) refusal->error = "no answer in time";
    }
    return 0;
  }
  std::lock_guard guard(mutex_);
  const int id = nextStream_++;
  // Moving the unique_ptr leaves the Stream at the same address, so the thread's pointer stays
  // valid.
  streams_[id] = std::move(stream);
  return id;
}

// Blocks until the thread has ended, which is what guarantees that no event follows. It must not
// be called from the stream's own sink, since a thread cannot join itself. An unknown or already
// ended id is ignored.
void HttpCloudTransport::unsubscribe(int id) {
  std::unique_ptr<Stream> stream;
  {
    std::lock_guard lock(mutex_);
    const auto it = streams_.find(id);
    if (it == streams_.end()) return;
    stream = std::move(it->second);
    streams_.erase(it);
  }
  stream->stop = true;
  if (stream->thread.joinable()) stream->thread.join();
}

}  // namespace tarnvale
