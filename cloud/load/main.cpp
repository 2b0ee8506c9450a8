// tarnvale-cloudload: many players at once against a tarnvale-cloud on this machine. Each client
// signs in and, until the time is up, writes its own game record and reads it back, checking
// that what it reads is its own last acknowledged write (a lost write: an older one; a crossed
// write: someone else's). With --kill-at the service is killed with SIGKILL mid-run and started
// again on the same port and database; afterwards every client reads its record once more.
//   tarnvale-cloudload --service PATH/tarnvale-cloud [--db URL] [--clients N] [--seconds T]
//                      [--kill-at S] [--max-requests N]
//   tarnvale-cloudload --url http://127.0.0.1:PORT [--clients N] [--seconds T]
// Only loopback addresses are accepted. Exits 1 on any lost or crossed write.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "cloud/load/ServiceProcess.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A killAt of 0 means no kill. maxRequests is compared only between rounds, and a round makes up
// to three requests (sign in, write, read), so the total can end slightly above it.
struct Options {
  std::string service, db, url;
  int clients = 200;
  double seconds = 60;
  double killAt = 0;
  long long maxRequests = 20'000'000;
};

// One client's figures, filled by its own thread. Latencies are in microseconds and include
// requests that failed.
struct Tally {
  std::vector<std::uint32_t> latencyUs;
  long long requests = 0, writesAcked = 0, reads = 0, connectionErrors = 0, statusErrors = 0;
  long long lost = 0, crossed = 0;
  bool signedIn = false;
};

// What a client knows of its record: the last acknowledged sequence number, and the writes
// after it whose answers never came (they may or may not have landed).
struct Expect {
  // 0 means nothing acknowledged yet, since the first write carries number 1.
  long long acked = 0;
  std::vector<long long> unsure;

  // With acked 5 and unsure {6, 7}, a read of 5, 6 or 7 is fine, while 4 means a lost write.
  bool accepts(long long seen) const {
    return seen == acked || std::find(unsure.begin(), unsure.end(), seen) != unsure.end();
  }
  // Takes what was read as the new baseline, even when it is older than acked. With acked 5 and
  // unsure {6, 7}, seeing 6 gives acked 6 and leaves {7}.
  void settle(long long seen) {
    // A read shows which unsure write landed last; the others can no longer appear.
    if (seen != acked) acked = seen;
    unsure.erase(std::remove_if(unsure.begin(), unsure.end(), [&](long long s) { return s <= acked; }), unsure.end());
  }
};

// Expects an IPv6 host without its brackets; main strips them before calling.
bool loopback(const std::string& host) { return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0; }

// Returns 2 for main to pass on, which keeps a bad command line apart from a failed run (1).
int usage(const std::string& why) {
  std::cerr << "tarnvale-cloudload: " << why << "\n"
            << "usage: tarnvale-cloudload --service PATH [--db URL] | --url http://127.0.0.1:PORT\n"
            << "                          [--clients N] [--seconds T] [--kill-at S] [--max-requests N]\n";
  return 2;
}

}  // namespace

// Starts or finds the service, runs one thread per client, and meanwhile uses the main thread for
// the kill and restart. Once the threads are joined it reads every signed-in client's record
// again, and only then stops the service and adds up the tallies. That last read needs both a
// running service and no more writers.
int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so the arguments are consumed in pairs and a name in last place
    // is an error.
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string v = argv[++i];
    try {
      if (arg == "--service") opt.service = v;
      else if (arg == "--db") opt.db = v;
      else if (arg == "--url") opt.url = v;
      else if (arg == "--clients") opt.clients = std::stoi(v);
      else if (arg == "--seconds") opt.seconds = std::stod(v);
      else if (arg == "--kill-at") opt.killAt = std::stod(v);
      else if (arg == "--max-requests") opt.maxRequests = std::stoll(v);
      else return usage("unknown option " + arg);
    } catch (const std::exception&) {
      // Reached when stoi, stod or stoll throws, for text that is no number or a number out of
      // range.
      return usage("bad value for " + arg);
    }
  }
  // The two are equal when both are missing or both are given; exactly one is wanted.
  if (opt.service.empty() == opt.url.empty()) return usage("give either --service or --url");
  // Each client costs a thread here and, with --service, one more in the service.
  if (opt.clients < 1 || opt.clients > 2000 || opt.seconds <= 0 || opt.seconds > 600) {
    return usage("1 to 2000 clients for at most 600 s");
  }
  if (opt.killAt > 0 && opt.service.empty()) return usage("--kill-at needs --service (it restarts what it started)");

  // The service: started here, or one already running.
  std::string host = "127.0.0.1";
  int port = 0;
  // Its destructor kills a service that still runs, so an early return from main leaves none
  // behind. With --url it is never started and its kill does nothing.
  tarnvale::cloud::ServiceProcess proc;
  std::filesystem::path scratch;
  std::string secret;
  // Kept for the restart, which must use the same database and secret: the clients go on with the
  // tokens they got before the kill.
  std::vector<std::string> serviceArgs;
  std::string logFile;
  if (!opt.service.empty()) {
    std::random_device rd;
    scratch = std::filesystem::temp_directory_path() / ("tarnvale-cloudload-" + std::to_string(rd()));
    std::filesystem::create_directories(scratch);
    // The default database lives in the scratch folder and is deleted with it; one given by --db
    // stays.
    if (opt.db.empty()) opt.db = "sqlite:" + (scratch / "load.db").string();
    for (int k = 0; k < 4; ++k) secret += std::to_string(rd());
    logFile = (scratch / "service.log").string();
    // The players here all come from one address, and the load is the point: no rate limit.
    serviceArgs = {"--db",
                   opt.db,
                   "--rate",
                   "1000000",
                   "--burst",
                   "1000000",
                   "--threads",
                   std::to_string(opt.clients + 16),
                   "--db-connections",
                   "32"};
    // Port 0 lets the system pick a free port, which proc.port() then reports from the start line.
    std::vector<std::string> first = {"--listen", "127.0.0.1:0"};
    first.insert(first.end(), serviceArgs.begin(), serviceArgs.end());
    if (!proc.start(opt.service, first, secret, logFile)) {
      std::cerr << "tarnvale-cloudload: the service did not start:\n" << proc.output();
      return 1;
    }
    port = proc.port();
  } else {
    static const std::string kHttp = "http://";
    if (opt.url.rfind(kHttp, 0) != 0) return usage("--url must be http://HOST:PORT");
    const std::string hp = opt.url.substr(kHttp.size());
    // Searching from the right skips the colons of an IPv6 host: [::1]:8080 splits into [::1] and
    // 8080, and the brackets come off below.
    const auto colon = hp.rfind(':');
    if (colon == std::string::npos) return usage("--url needs a port");
    host = hp.substr(0, colon);
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    port = std::atoi(hp.substr(colon + 1).c_str());
  }
  if (!loopback(host)) return usage("only loopback addresses are load-tested");

  // Part of every player name, so runs against the same database sign in as different players.
  const std::string runId = std::to_string(std::random_device{}());
  const std::string pad(200, 'p');  // about the size of a real game record
  std::atomic<long long> totalRequests{0};
  std::atomic<bool> stop{false};
  // These vectors get their full size before the threads start and are never resized. Each client
  // touches only its own index and main reads them after the join, so they need no lock.
  std::vector<Tally> tallies(static_cast<std::size_t>(opt.clients));
  std::vector<Expect> expects(static_cast<std::size_t>(opt.clients));
  std::vector<std::string> uids(static_cast<std::size_t>(opt.clients)), tokens(uids.size());
  const auto started = Clock::now();
  const auto deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.seconds));

  // Counts and times a request whether or not it succeeds, so a read that times out after 10 s
  // shows up in the maximum. Only totalRequests is shared between threads.
  auto timed = [&](Tally& t, auto&& call) {
    const auto t0 = Clock::now();
    auto r = call();
    t.latencyUs.push_back(
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()));
    ++t.requests;
    ++totalRequests;
    return r;
  };

  // One client: sign in once, then write and read in turn. The end conditions are checked only
  // between rounds, so a request in progress at the deadline is still finished, within the
  // timeouts set below.
  auto player = [&](int i) {
    Tally& t = tallies[static_cast<std::size_t>(i)];
    Expect& e = expects[static_cast<std::size_t>(i)];
    httplib::Client cli(host, port);
    cli.set_connection_timeout(2, 0);
    cli.set_read_timeout(10, 0);
    cli.set_keep_alive(true);
    const std::string name = "load " + runId + " " + std::to_string(i);
    std::string uid, token, path;
    long long seq = 0;
    while (!stop && Clock::now() < deadline && totalRequests < opt.maxRequests) {
      if (token.empty()) {
        auto r = timed(t, [&] { return cli.Post("/auth/local", json{{"name", name}}.dump(), "application/json"); });
        if (!r || r->status != 200) {
          // An empty result means no answer came; otherwise the service answered with a status
          // other than 200.
          ++(r ? t.statusErrors : t.connectionErrors);
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          continue;
        }
        const json j = json::parse(r->body, nullptr, false);
        uid = j.value("uid", "");
        token = j.value("token", "");
        path = "/db/users/" + uid + "/gameData.json";
        // Left for the check after the run, which reads the record under this client's own token.
        uids[static_cast<std::size_t>(i)] = uid;
        tokens[static_cast<std::size_t>(i)] = token;
        t.signedIn = true;
      }
      const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
      // Goes up for every attempt, even a failed one, so a number names exactly one write: if 6
      // gets no answer, the next body carries 7.
      ++seq;
      const std::string body = json{{"uid", uid}, {"client", i}, {"seq", seq}, {"curlevel", seq}, {"pad", pad}}.dump();
      auto w = timed(t, [&] { return cli.Put(path.c_str(), auth, body, "application/json"); });
      if (w && w->status == 200) {
        e.acked = seq;
        // The acknowledged write replaces the earlier ones, so their unknown outcomes no longer
        // matter.
        e.unsure.clear();
        ++t.writesAcked;
      } else {
        ++(w ? t.statusErrors : t.connectionErrors);
        // No answer, or a commit whose outcome the database could not tell: it may have landed.
        if (!w || w->status == 503) e.unsure.push_back(seq);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A read thus follows only an acknowledged write, when unsure is empty, and must return
        // exactly seq. The unsure numbers count in the check after the run.
        continue;
      }
      auto r = timed(t, [&] { return cli.Get(path.c_str(), auth); });
      if (!r || r->status != 200) {
        ++(r ? t.statusErrors : t.connectionErrors);
        continue;
      }
      ++t.reads;
      const json got = json::parse(r->body, nullptr, false);
      // A missing record, read as null, also lands here and counts as crossed rather than lost.
      if (!got.is_object() || got.value("uid", "") != uid || got.value("client", -1) != i) {
        ++t.crossed;
        continue;
      }
      const long long seen = got.value("seq", -1LL);
      // The check has to come before settle, which would make any value acceptable. Settling on an
      // older value also keeps the final check from counting the same loss again.
      if (!e.accepts(seen)) ++t.lost;
      e.settle(seen);
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(opt.clients));
  for (int i = 0; i < opt.clients; ++i) threads.emplace_back(player, i);

  double downMs = 0;
  if (opt.killAt > 0 && opt.killAt < opt.seconds) {
    std::this_thread::sleep_until(
        started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.killAt)));
    const auto killed = Clock::now();
    // Returns only after the process has ended, so the new one does not compete with it for the
    // port and database.
    proc.kill(SIGKILL);
    std::cout << "tarnvale-cloudload: killed the service (SIGKILL) at " << opt.killAt << " s" << std::endl;
    // The same port as before, because the clients were built with it and keep using it.
    std::vector<std::string> again = {"--listen", "127.0.0.1:" + std::to_string(port)};
    again.insert(again.end(), serviceArgs.begin(), serviceArgs.end());
    bool up = false;
    // The pause is 100 ms, but each start may itself wait up to its own timeout, so 50 attempts
    // can take far longer than 5 s.
    for (int attempt = 0; attempt < 50 && !up; ++attempt) {
      up = proc.start(opt.service, again, secret, logFile);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    downMs = std::chrono::duration<double, std::milli>(Clock::now() - killed).count();
    if (!up) {
      std::cerr << "tarnvale-cloudload: the service did not start again:\n" << proc.output();
      // Ends the players early. The final reads still run, and those that get no answer count as
      // unchecked, which fails the run.
      stop = true;
    } else {
      std::cout << "tarnvale-cloudload: the service is back after " << static_cast<long long>(downMs) << " ms"
                << std::endl;
    }
  }
  for (auto& th : threads) th.join();
  // Measured after the join, so the request rate also covers rounds that ran past the deadline.
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

  // Every client's record once more, now that nothing writes: the last acknowledged write.
  long long finalLost = 0, finalCrossed = 0, unchecked = 0;
  {
    httplib::Client cli(host, port);
    cli.set_read_timeout(10, 0);
    for (int i = 0; i < opt.clients; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Not counted as unchecked; the comparison of signedIn with the client count fails the run
      // instead.
      if (tokens[k].empty()) continue;
      auto r = cli.Get(("/db/users/" + uids[k] + "/gameData.json").c_str(),
                       httplib::Headers{{"Authorization", "Bearer " + tokens[k]}});
      if (!r || r->status != 200) {
        ++unchecked;
        continue;
      }
      const json got = json::parse(r->body, nullptr, false);
      // Nothing was acknowledged and nothing is in doubt, so having no record is correct.
      if (expects[k].acked == 0 && expects[k].unsure.empty() && got.is_null()) continue;
      if (!got.is_object() || got.value("uid", "") != uids[k]) {
        ++finalCrossed;
        continue;
      }
      // Here the unsure writes matter: with acked 7 and unsure {8}, both 7 and 8 pass, and 6 is a
      // lost write.
      if (!expects[k].accepts(got.value("seq", -1LL))) ++finalLost;
    }
  }
  // A postgres URL can hold a password, so only the kind of database is printed.
  std::string dbName = opt.db.rfind("postgres", 0) == 0 ? "postgresql" : opt.db;
  if (!opt.service.empty()) {
    // Waits for the exit, so the database and log are no longer in use when their folder is
    // removed. A failed removal is ignored.
    proc.kill(SIGTERM);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }

  Tally all;
  int signedIn = 0;
  for (auto& t : tallies) {
    // All latencies go into one list because percentiles of single clients cannot be combined into
    // an overall one.
    all.latencyUs.insert(all.latencyUs.end(), t.latencyUs.begin(), t.latencyUs.end());
    all.requests += t.requests;
    all.writesAcked += t.writesAcked;
    all.reads += t.reads;
    all.connectionErrors += t.connectionErrors;
    all.statusErrors += t.statusErrors;
    all.lost += t.lost;
    all.crossed += t.crossed;
    signedIn += t.signedIn;
  }
  // Takes the element at q * (n - 1), rounded down: for 200 latencies, p99 is 197.01, so index 197
  // in sorted order. nth_element reorders the list, which does no harm as each call selects
  // afresh. The result is in milliseconds, or 0 without any requests.
  auto pct = [&](double q) {
    if (all.latencyUs.empty()) return 0.0;
    auto at = all.latencyUs.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(all.latencyUs.size() - 1));
    std::nth_element(all.latencyUs.begin(), at, all.latencyUs.end());
    return *at / 1000.0;
  };
  const double p50 = pct(0.50), p99 = pct(0.99), pmax = pct(1.0);
  std::printf(
      "tarnvale-cloudload: %d clients (%d signed in) for %.1f s on %s%s\n", opt.clients, signedIn, elapsed,
      opt.service.empty() ? opt.url.c_str() : dbName.c_str(),
      opt.killAt > 0 ? (", killed and restarted at " + std::to_string(opt.killAt).substr(0, 4) + " s").c_str() : "");
  std::printf("requests: %lld (%.0f/s): %lld writes acknowledged, %lld reads checked\n", all.requests,
              static_cast<double>(all.requests) / elapsed, all.writesAcked, all.reads);
  std::printf("latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99, pmax);
  std::printf("failed requests: %lld without an answer, %lld refused%s\n", all.connectionErrors, all.statusErrors,
              opt.killAt > 0 ? (" (down " + std::to_string(static_cast<long long>(downMs)) + " ms)").c_str() : "");
  std::printf("lost writes: %lld, crossed writes: %lld; after the run: %lld lost, %lld crossed, %lld unchecked\n",
              all.lost, all.crossed, finalLost, finalCrossed, unchecked);
  // Failed requests alone do not fail the run, since a kill causes them. The last three conditions
  // stop a run from passing when records went unread, clients never signed in or nothing was
  // written.
  const bool ok = all.lost == 0 && all.crossed == 0 && finalLost == 0 && finalCrossed == 0 && unchecked == 0 &&
                  signedIn == opt.clients && all.writesAcked > 0;
  std::printf("%s\n", ok ? "load: every acknowledged write read back, none crossed" : "load: FAILED");
  return ok ? 0 : 1;
}
