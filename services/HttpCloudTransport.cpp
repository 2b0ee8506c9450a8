#include "services/HttpCloudTransport.h"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace tarnvale {
namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Answer {
  std::string body;
  bool tooLarge = false;
};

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

using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Headers headersOf(const WireRequest& request, bool stream) {
  curl_slist* list = nullptr;
  list = curl_slist_append(list, stream ? "Accept: text/event-stream" : "Accept: application/json");
  if (!request.body.empty()) list = curl_slist_append(list, "Content-Type: application/json");
  if (!request.authorization.empty())
    list = curl_slist_append(list, ("Authorization: " + request.authorization).c_str());
  list = curl_slist_append(list, "Expect:");
  return Headers(list, &curl_slist_free_all);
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
      const auto msg = nlohmann::json::parse(data, nullptr, false);
      if (msg.is_object() && msg.contains("key") && msg["key"].is_string())
        sink(event, msg["key"].get<std::string>(), msg.contains("value") ? msg["value"].dump() : "null");
      else engine::logWarn("cloud: an event of the stream is not {\"key\", \"value\"}; skipped");
    }
    event.clear();
    data.clear();
  }
};

HttpCloudTransport::HttpCloudTransport(std::string baseUrl, HttpTimeouts timeouts)
    : base_(std::move(baseUrl)), timeouts_(timeouts) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  globalInit();
}

HttpCloudTransport::~HttpCloudTransport() {
  std::map<int, std::unique_ptr<Stream>> streams;
  {
    std::lock_guard lock(mutex_);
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
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "no HTTP handle";
    return out;
  }
  Answer answer;
  const Headers headers = headersOf(request, false);
  const std::string url = urlOf(request);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (answer.tooLarge) {
    out.error = "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
    return out;
  }
  if (code != CURLE_OK) {
    out.error = curl_easy_strerror(code);
    return out;
  }
  out.status = static_cast<int>(status);
  out.body = std::move(answer.body);
  return out;
}

int HttpCloudTransport::subscribe(const WireRequest& request, EventSink sink, WireResponse* refusal) {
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
  auto start = std::make_shared<Start>();
  const std::string url = urlOf(request);
  s->thread = std::thread([this, s, url, request, start] {
    CURL* curl = curl_easy_init();
    const Headers headers = headersOf(request, true);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    struct Ctx {
      Stream* s;
      Start* start;
      CURL* curl;
      std::string refusedBody;
    } ctx{s, start.get(), curl, {}};
    // The status is known once the headers are in; the events may come much later.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &ctx);
    curl_easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* d, size_t size, size_t n, void* u) -> size_t {
          auto& c = *static_cast<Ctx*>(u);
          const std::string line(d, size * n);
          if (line == "\r\n" || line == "\n") {
            long status = 0;
            curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
            std::lock_guard lock(c.start->m);
            if (!c.start->known) {
              c.start->response.status = static_cast<int>(status);
              c.start->known = status == 200;  // a refusal is known with its body, at the end
              c.start->cv.notify_all();
            }
          }
          return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* d, size_t size, size_t n, void* u) -> size_t {
          auto& c = *static_cast<Ctx*>(u);
          long status = 0;
          curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
          if (status != 200) {
            if (c.refusedBody.size() < 4096) c.refusedBody.append(d, size * n);
            return size * n;
          }
          c.s->feed(d, size * n);
          return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, s);
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION, +[](void* u, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
          return static_cast<Stream*>(u)->stop.load() ? 1 : 0;
        });
    const CURLcode code = curl_easy_perform(curl);
    {
      std::lock_guard lock(start->m);
      if (!start->known) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        start->response.status = static_cast<int>(status);
        start->response.body = ctx.refusedBody;
        if (status == 0) start->response.error = curl_easy_strerror(code);
        start->known = true;
        start->cv.notify_all();
      }
    }
    curl_easy_cleanup(curl);
  });
  std::unique_lock lock(start->m);
  start->cv.wait_for(lock, std::chrono::milliseconds(timeouts_.connectMs + timeouts_.totalMs),
                     [&] { return start->known; });
  const WireResponse first = start->response;
  const bool taken = start->known && first.status == 200;
  lock.unlock();
  if (!taken) {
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
  streams_[id] = std::move(stream);
  return id;
}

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
