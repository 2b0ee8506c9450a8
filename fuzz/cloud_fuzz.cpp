// libFuzzer target for the cloud service's requests: any method, path, query and body either
// gets a JSON answer or a JSON error, and never changes a record its sender does not own. The
// input is "<method byte><path>\n<query>\n<body>", sent by a signed-in player (a "~" in the path
// stands for their own id); a second player's record and club are checked after every request.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud/server/CloudService.h"

namespace {

using tarnvale::cloud::CloudConfig;
using tarnvale::cloud::CloudRequest;
using tarnvale::cloud::CloudResponse;
using tarnvale::cloud::CloudService;

// Built once and shared by every input, so what earlier inputs wrote stays in the service.
// theirRecord and theirClub are the reply bodies read at set-up, the baseline for the check after
// each request.
struct World {
  std::unique_ptr<CloudService> service;
  std::string mine, theirs;  // tokens
  std::string myUid;
  std::string theirUid, theirRecord, theirClub;
};

// Body comes before query here, the reverse of their order in the fuzz input.
CloudResponse send(CloudService& s, const std::string& method, const std::string& path, const std::string& token,
                   const std::string& body = "", const std::string& query = "") {
  CloudRequest r;
  r.method = method;
  r.path = path;
  r.query = query;
  r.authorization = "Bearer " + token;
  r.body = body;
  r.client = "fuzz";
  return s.handle(r);
}

World& world() {
  static World w = [] {
    World n;
    CloudConfig c;
    c.secret = "fuzzing-secret-0123456789";
    // Limits this high keep a fast run of inputs from being refused for their rate, and the fixed
    // clock gives each request the same time.
    c.requestsPerSecond = c.burst = 1e12;
    c.nowMillis = [] { return std::int64_t{1'800'000'000'000}; };
    c.log = [](const std::string&) {};
    std::string error;
    n.service = CloudService::open(c, &error);
    if (!n.service) std::abort();
    // Builds its request by hand because send() needs a token, which only this reply provides. A
    // reply without the expected fields throws and ends the run.
    auto signIn = [&](const char* name, std::string* uid) {
      CloudRequest r;
      r.method = "POST";
      r.path = "/auth/local";
      r.body = std::string("{\"name\":\"") + name + "\"}";
      const auto j = nlohmann::json::parse(n.service->handle(r).body);
      if (uid) *uid = j.at("uid");
      return j.at("token").get<std::string>();
    };
    n.mine = signIn("fuzzer", &n.myUid);
    n.theirs = signIn("bystander", &n.theirUid);
    // The bystander's record and club must be written before they are read back below, or the
    // baseline would not hold them.
    send(*n.service, "PUT", "/db/users/" + n.theirUid + "/gameData.json", n.theirs, R"({"curlevel":40})");
    send(*n.service, "PUT", "/db/Clubs/theirs.json", n.theirs, R"({"name":"Theirs"})");
    n.theirRecord = send(*n.service, "GET", "/db/users/" + n.theirUid + ".json", n.theirs).body;
    n.theirClub = send(*n.service, "GET", "/db/Clubs/theirs.json", n.theirs).body;
    return n;
  }();
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = world();
  static const char* kMethods[] = {"GET", "PUT", "PATCH", "DELETE", "POST"};
  // The modulo maps any byte to a method: 'A' is 65, 65 % 5 is 0, so GET.
  const std::string method = kMethods[data[0] % 5];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto nl1 = rest.find('\n');
  // Without a newline find gives npos and substr takes all the rest, leaving query and body empty.
  // With byte 1, "users/~/gameData.json\n\n{}" becomes a PUT of {} to the player's own record.
  std::string path = "/db/" + rest.substr(0, nl1);
  // The search resumes after the inserted id, so a "~" within the id could not make it loop
  // forever.
  for (auto at = path.find('~'); at != std::string::npos; at = path.find('~', at + w.myUid.size())) {
    path.replace(at, 1, w.myUid);
  }
  const std::string after = nl1 == std::string::npos ? "" : rest.substr(nl1 + 1);
  const auto nl2 = after.find('\n');
  const std::string query = after.substr(0, nl2);
  const std::string body = nl2 == std::string::npos ? "" : after.substr(nl2 + 1);

  const CloudResponse r = send(*w.service, method, path, w.mine, body, query);
  // Parsing without exceptions turns a malformed body into a discarded value, so the failure is
  // reported with its request.
  const auto answer = nlohmann::json::parse(r.body, nullptr, false);
  // A status of 500 or more fails even with a JSON error; one from 400 to 499 passes only if the
  // answer is an object with an "error" key.
  if (answer.is_discarded() || (r.status >= 400 && !answer.contains("error")) || r.status >= 500) {
    std::fprintf(stderr, "cloud_fuzz: %s %s answered %d %s\n", method.c_str(), path.c_str(), r.status, r.body.c_str());
    std::abort();
  }
  // Read with the bystander's own token and compared byte for byte.
  if (send(*w.service, "GET", "/db/users/" + w.theirUid + ".json", w.theirs).body != w.theirRecord ||
      send(*w.service, "GET", "/db/Clubs/theirs.json", w.theirs).body != w.theirClub) {
    std::fprintf(stderr, "cloud_fuzz: %s %s changed another player's data\n", method.c_str(), path.c_str());
    std::abort();
  }
  return 0;
}
