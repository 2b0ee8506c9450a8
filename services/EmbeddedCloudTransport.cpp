/*
 * Runs the cloud service inside the process and passes each request to it as a plain function
 * call. open() prepares only the configuration: the database path, the signing secret and a log
 * hook. The database is opened by whichever of send(), subscribe() or unsubscribe() comes first,
 * through service(), and the outcome of that one attempt is shared by all later calls. A failed
 * open thus shows up as status 0 with the stored reason, not as a null transport.
 */
#include "services/EmbeddedCloudTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>

#include "cloud/server/CloudService.h"
#include "engine/core/Log.h"

namespace tarnvale {
namespace {

constexpr const char* kInProcessClient = "in-process";

/// The folder's signing secret: read, or made from the system's random source and written
/// owner-only. Empty (with `error`) when neither works.
std::string folderSecret(const std::filesystem::path& file, std::string* error) {
  {
    // A file of 32 bytes or more is used exactly as it stands, a trailing newline included. A
    // missing or shorter one falls through and is replaced.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    const std::string s = text.str();
    if (s.size() >= 32) return s;
  }
  std::array<unsigned char, 32> bytes{};
  std::ifstream random("/dev/urandom", std::ios::binary);
  if (!random.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
    *error = "no random source for the signing secret";
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  // Two hex digits for each byte, high half first: 0xAF becomes "af". The 32 random bytes give 64
  // characters, well over the 32 asked for when the file is next read.
  for (const unsigned char b : bytes) {
    secret += kHex[b >> 4];
    secret += kHex[b & 15];
  }
  // The mode given to open() counts only when the file is created, so fchmod() also narrows one
  // that was already there. A short write or a failed close counts as failure, since a secret that
  // did not reach the file would differ at the next start.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  bool ok = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
            ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    *error = "the signing secret cannot be kept in the data folder";
    return {};
  }
  return secret;
}

}  // namespace

std::unique_ptr<EmbeddedCloudTransport> EmbeddedCloudTransport::open(const std::filesystem::path& folder,
                                                                     engine::MainThreadQueuePtr mainThread,
                                                                     std::string* error) {
  std::string why;
  cloud::CloudConfig config;
  config.dbUrl = "sqlite:" + (folder / kDatabaseFile).string();
  config.secret = folderSecret(folder / kSecretFile, &why);
  if (config.secret.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  // The service's own lines reach the game's log on the main thread (the log is the UI thread's).
  config.log = [queue = std::move(mainThread)](const std::string& line) {
    // The line is copied into the posted task, because the reference may be gone by the time the
    // main thread runs it.
    queue->post([line] { engine::logDebug("cloud store: " + line); });
  };
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<EmbeddedCloudTransport>(
      new EmbeddedCloudTransport(std::move(config), std::string(kDatabaseFile) + " in the data folder"));
}

EmbeddedCloudTransport::EmbeddedCloudTransport(cloud::CloudConfig config, std::string where)
    : config_(std::move(config)), where_(std::move(where)) {}

EmbeddedCloudTransport::~EmbeddedCloudTransport() = default;

// Threads that arrive during the first open wait in call_once and then see its result. A null
// result stays for the life of the transport, and openError_ is written only inside that call, so
// reading it afterwards needs no lock.
cloud::CloudService* EmbeddedCloudTransport::service(std::string* error) {
  std::call_once(opened_, [this] {
    std::string why;
    service_ = cloud::CloudService::open(config_, &why);
    if (!service_) openError_ = "the cloud store cannot be opened (" + why + ")";
  });
  if (!service_ && error) *error = openError_;
  return service_.get();
}

WireResponse EmbeddedCloudTransport::send(const WireRequest& r) {
  std::string error;
  cloud::CloudService* s = service(&error);
  if (!s) return {0, {}, error};
  const cloud::CloudResponse answer = s->handle({r.method, r.path, r.query, r.authorization, r.body, kInProcessClient});
  // Once the service has answered, error stays empty whatever the status; a refusal is told by the
  // status and body.
  return {answer.status, answer.body, {}};
}

int EmbeddedCloudTransport::subscribe(const WireRequest& r, EventSink sink, WireResponse* refusal) {
  std::string error;
  cloud::CloudService* s = service(&error);
  if (!s) {
    if (refusal) *refusal = {0, {}, error};
    return 0;
  }
  // Taken into a local first, so that the caller may pass a null refusal.
  cloud::CloudResponse refused;
  const int id =
      s->subscribe({r.method, r.path, r.query, r.authorization, r.body, kInProcessClient}, std::move(sink), &refused);
  if (id == 0 && refusal) *refusal = {refused.status, refused.body, {}};
  return id;
}

void EmbeddedCloudTransport::unsubscribe(int id) {
  // When the store could not be opened there is no stream to end, and this does nothing.
  if (cloud::CloudService* s = service(nullptr)) s->unsubscribe(id);
}

}  // namespace tarnvale
