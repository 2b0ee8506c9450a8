// tarnvale-cloud: the cloud service on HTTP (cpp-httplib), a thin wrapper over CloudService.
//   tarnvale-cloud --listen HOST:PORT [--db URL] [--secret-file FILE] [--rate N] [--burst N]
//                  [--max-body BYTES] [--threads N] [--db-connections N]
// The signing secret comes from --secret-file or TARNVALE_CLOUD_SECRET. Without either it
// starts only on the throw-away in-memory database (no --db), with a random secret of its own.
// Port 0 takes a free port; the one start line says where it listens. SIGTERM or SIGINT
// stops it cleanly: open event streams end, requests in flight finish.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "cloud/server/CloudService.h"
#include "cloud/server/Token.h"
#include "cloud/store/PostgresStore.h"

namespace {

using tarnvale::cloud::CloudConfig;
using tarnvale::cloud::CloudRequest;
using tarnvale::cloud::CloudResponse;
using tarnvale::cloud::CloudService;

int usage(const std::string& why) {
  std::cerr << "tarnvale-cloud: " << why << "\n"
            << "usage: tarnvale-cloud --listen HOST:PORT [--db sqlite:FILE|postgresql://...] [--secret-file FILE]\n"
            << "                      [--rate N] [--burst N] [--max-body BYTES] [--threads N] [--db-connections N]\n";
  return 2;
}

bool number(const std::string& text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && *out > 0;
}

// One open event stream: the subscription's sink fills it, the connection's thread drains it.
struct EventStream {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::string> pending;
};

std::string sseEvent(const std::string& kind, const std::string& key, const std::string& value) {
  // value is JSON text from the store, so it holds no raw newline.
  return "event: " + kind + "\ndata: {\"key\":" + nlohmann::json(key).dump() + ",\"value\":" + value + "}\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  tarnvale::cloud::usePostgres();
  std::string listen, secretFile;
  CloudConfig config;
  std::size_t threads = 128;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string value = argv[++i];
    double n = 0;
    if (arg == "--listen") listen = value;
    else if (arg == "--db") config.dbUrl = value;
    else if (arg == "--secret-file") secretFile = value;
    else if (arg == "--rate" && number(value, &n)) config.requestsPerSecond = n;
    else if (arg == "--burst" && number(value, &n)) config.burst = n;
    else if (arg == "--max-body" && number(value, &n)) config.maxBodyBytes = static_cast<std::size_t>(n);
    else if (arg == "--threads" && number(value, &n)) threads = static_cast<std::size_t>(n);
    else if (arg == "--db-connections" && number(value, &n)) config.dbConnections = static_cast<int>(n);
    else return usage("unknown option or bad value: " + arg + " " + value);
  }
  const auto colon = listen.rfind(':');
  if (listen.empty() || colon == std::string::npos) return usage("--listen HOST:PORT is needed");
  std::string host = listen.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  double portValue = 0;
  const std::string portText = listen.substr(colon + 1);
  if (portText != "0" && (!number(portText, &portValue) || portValue > 65535)) return usage("bad port in --listen");
  const int port = static_cast<int>(portValue);

  if (!secretFile.empty()) {
    std::ifstream in(secretFile);
    if (!in) return usage("cannot read the secret file " + secretFile);
    std::getline(in, config.secret);
    while (!config.secret.empty() && std::isspace(static_cast<unsigned char>(config.secret.back()))) {
      config.secret.pop_back();
    }
  } else if (const char* env = std::getenv("TARNVALE_CLOUD_SECRET"); env && *env) {
    config.secret = env;
  } else if (config.dbUrl.empty()) {
    config.secret = tarnvale::cloud::randomSecret();
    std::cerr << "tarnvale-cloud: no signing secret given; using a random one for this in-memory run\n";
  } else {
    std::cerr << "tarnvale-cloud: no signing secret: give --secret-file FILE or TARNVALE_CLOUD_SECRET\n";
    return 2;
  }

  // The signals are taken by one thread of their own; every other thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::string error;
  config.log = [](const std::string& line) { std::cerr << line << std::endl; };
  auto service = CloudService::open(config, &error);
  if (!service) {
    std::cerr << "tarnvale-cloud: cannot start: " << error << "\n";
    return 1;
  }

  httplib::Server server;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Bodies past the limit are refused by the server before they are read whole.
  server.set_payload_max_length(config.maxBodyBytes + 1);
  server.set_read_timeout(10, 0);
  server.set_keep_alive_max_count(1000);
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      const std::string what = res.status == 413 ? "the body is too large" : "the request was refused";
      res.set_content(nlohmann::json{{"error", what}}.dump(), "application/json");
    }
  });

  auto toRequest = [](const httplib::Request& req) {
    CloudRequest r;
    r.method = req.method;
    r.path = req.path;
    const auto q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    r.authorization = req.get_header_value("Authorization");
    r.body = req.body;
    r.client = req.remote_addr;
    return r;
  };
  auto handler = [&](const httplib::Request& req, httplib::Response& res) {
    const CloudRequest r = toRequest(req);
    if (req.method == "GET" && req.get_header_value("Accept").find("text/event-stream") != std::string::npos) {
      auto stream = std::make_shared<EventStream>();
      CloudResponse refusal;
      const int id = service->subscribe(
          r,
          [stream](const std::string& kind, const std::string& key, const std::string& value) {
            {
              std::lock_guard<std::mutex> lock(stream->mu);
              stream->pending.push_back(sseEvent(kind, key, value));
            }
            stream->cv.notify_one();
          },
          &refusal);
      if (id == 0) {
        res.status = refusal.status;
        res.set_content(refusal.body, "application/json");
        return;
      }
      res.set_header("Cache-Control", "no-cache");
      res.set_chunked_content_provider(
          "text/event-stream",
          [stream, idle = 0](std::size_t, httplib::DataSink& sink) mutable {
            std::deque<std::string> out;
            {
              std::unique_lock<std::mutex> lock(stream->mu);
              stream->cv.wait_for(lock, std::chrono::seconds(1), [&] { return !stream->pending.empty(); });
              out.swap(stream->pending);
            }
            if (out.empty()) {
              // A comment now and then finds a client that has gone away.
              if (++idle < 10) return true;
              idle = 0;
              out.push_back(": still here\n\n");
            }
            for (const auto& e : out) {
              if (!sink.write(e.data(), e.size())) return false;
            }
            return true;
          },
          [&service, id](bool) { service->unsubscribe(id); });
      return;
    }
    const CloudResponse answer = service->handle(r);
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  };
  server.Get(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.Post(".*", handler);

  // The library listens with a backlog of 5, too short for a crowd of players connecting at
  // once (the rest wait out a SYN retry); the socket is caught here and listened on again
  // with a long queue once bound, which Linux takes as a new backlog.
  int listenFd = -1;
  server.set_socket_options([&listenFd](int fd) {
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenFd = fd;
  });
  int bound = port;
  if (port == 0) {
    bound = server.bind_to_any_port(host);
    if (bound < 0) {
      std::cerr << "tarnvale-cloud: cannot listen on " << listen << "\n";
      return 1;
    }
  } else if (!server.bind_to_port(host, port)) {
    std::cerr << "tarnvale-cloud: cannot listen on " << listen << "\n";
    return 1;
  }

  if (listenFd >= 0) ::listen(listenFd, 1024);

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    std::cerr << "tarnvale-cloud: stopping (" << (sig == SIGTERM ? "SIGTERM" : "SIGINT") << ")" << std::endl;
    server.stop();
  });
  std::cout << "tarnvale-cloud: listening on " << (host.find(':') != std::string::npos ? "[" + host + "]" : host) << ":"
            << bound << ", data in " << service->describeStore() << std::endl;
  server.listen_after_bind();
  if (stopper.joinable()) {
    // listen ended without a signal (an error): wake the stopper so that it ends too.
    if (server.is_running()) server.stop();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  std::cerr << "tarnvale-cloud: stopped" << std::endl;
  return 0;
}
