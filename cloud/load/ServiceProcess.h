// A real tarnvale-cloud process for the load tool and the end-to-end tests: started with its
// arguments and secret, its port read from its start line, stopped with SIGTERM or killed with
// SIGKILL. POSIX only; depends on nothing of the service.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarnvale::cloud {

class ServiceProcess {
 public:
  ServiceProcess() = default;
  ~ServiceProcess() { kill(SIGKILL); }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Starts binary with args and TARNVALE_CLOUD_SECRET=secret (unless empty), its output going to
  // logFile, and waits up to timeout for its start line. False when it did not start (what it
  // printed is in logFile).
  bool start(const std::string& binary, const std::vector<std::string>& args, const std::string& secret,
             const std::string& logFile, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    logFile_ = logFile;
    const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const off_t from = lseek(fd, 0, SEEK_END);
    // Everything the child needs is made before fork: after it, only exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("TARNVALE_CLOUD_SECRET=", 0) != 0) env.emplace_back(*e);
    }
    if (!secret.empty()) env.push_back("TARNVALE_CLOUD_SECRET=" + secret);
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string bin = binary;
    std::vector<std::string> argCopy = args;
    argv.push_back(bin.data());
    for (auto& a : argCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
      close(fd);
      return false;
    }
    if (pid_ == 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
      execve(bin.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(fd);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      const std::string seen = output().substr(static_cast<std::size_t>(from));
      const auto at = seen.find("listening on ");
      const auto end = at == std::string::npos ? at : seen.find(',', at);
      if (end != std::string::npos) {
        const auto colon = seen.rfind(':', end);
        port_ = std::atoi(seen.substr(colon + 1, end - colon - 1).c_str());
        return port_ > 0;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exit_ = status;
        return false;
      }
      usleep(20 * 1000);
    }
    kill(SIGKILL);
    return false;
  }

  // Everything the process (and those before it on the same file) printed.
  std::string output() const {
    std::string out;
    const int fd = open(logFile_.c_str(), O_RDONLY);
    if (fd < 0) return out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return out;
  }
  // The exit status (as waitpid gives it) of a process that ended by itself during start().
  int exitStatus() const { return exit_; }

  int port() const { return port_; }
  bool running() const { return pid_ > 0; }

  // Sends sig and waits for the process; returns its exit status as waitpid gives it (-1 if none).
  int kill(int sig) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, sig);
    return wait();
  }
  int wait() {
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int exit_ = -1;
  std::string logFile_;
};

}  // namespace tarnvale::cloud
