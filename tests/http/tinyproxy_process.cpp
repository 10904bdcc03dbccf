#include "http/tinyproxy_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace brisca::test {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A port that was free a moment ago (the kernel's choice for an ephemeral bind).
int FreePort() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(probe);
  return port;
}

bool Accepts(int port) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  bool ok = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return ok;
}

}  // namespace

std::string TinyproxyProcess::Binary() {
  for (const char* candidate :
       {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy", "/usr/local/bin/tinyproxy"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

TinyproxyProcess::TinyproxyProcess() {
  if (Binary().empty()) return;
  char pattern[] = "/tmp/brisca-tinyproxy-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  folder_ = pattern;
  // tinyproxy drops to nobody and must still write its log here.
  chmod(folder_.c_str(), 0777);
  for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) Start(FreePort());
}

TinyproxyProcess::~TinyproxyProcess() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string TinyproxyProcess::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string TinyproxyProcess::Log() const {
  std::ifstream file(folder_ + "/tinyproxy.log");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool TinyproxyProcess::Start(int port) {
  if (port <= 0) return false;
  const std::string config = folder_ + "/tinyproxy.conf";
  {
    std::ofstream out(config);
    if (geteuid() == 0) out << "User nobody\nGroup nogroup\n";
    out << "Port " << port << "\n"
        << "Listen 127.0.0.1\n"
        << "Timeout 30\n"
        << "LogFile \"" << folder_ << "/tinyproxy.log\"\n"
        << "LogLevel Info\n"
        << "MaxClients 20\n"
        << "Allow 127.0.0.1\n";
  }
  const std::string binary = Binary();
  const std::string output = folder_ + "/output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("-d"),
                  const_cast<char*>("-c"), const_cast<char*>(config.c_str()), nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(port)) {
      pid_ = pid;
      port_ = port;
      return true;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;  // it gave up (port taken?)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return false;
}

void TinyproxyProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace brisca::test
