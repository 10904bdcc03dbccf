/*
 * Spawns a program with its output on two pipes, collects both streams, and watches a process
 * through /proc. The constructor builds the argument and environment arrays and starts the child;
 * Wait then drains the pipes before it collects the exit status, and the destructor cleans up a
 * child that was not waited for. The two signal and end checks poll /proc/<pid>/status by number,
 * so they need no ChildProcess object and reap nothing.
 */
#include "cli/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace brisca::testkit {

namespace {

// Inherited BRISCA_* entries are dropped first, so for those names the child sees just the values
// in `extra`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "BRISCA_", 7) != 0) env.emplace_back(*entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers refer to the strings' own storage, so `texts` must outlive them unchanged. The
// closing null ends the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The hex mask of a "SigPnd:"/"ShdPnd:" line of /proc/<pid>/status.
bool PendingIn(const std::string& status, const std::string& key, int signal) {
  const size_t at = status.find(key);
  if (at == std::string::npos) return false;
  // The number is read as hex up to the line's end. Signal n is bit n-1: for signal 15, mask 4000
  // shifted right by 14 gives 1.
  const unsigned long long mask = std::stoull(status.substr(at + key.size()), nullptr, 16);
  return (mask >> (signal - 1)) & 1ULL;
}

std::string ReadStatus(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <typename Condition>
bool WaitFor(std::chrono::milliseconds limit, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so even a limit of 0 gets one test.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env) {
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copy, so the child keeps its two outputs while the original
  // pipe ends close at exec.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // The child's standard input is empty, never the test runner's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> argTexts{program};
  argTexts.insert(argTexts.end(), args.begin(), args.end());
  std::vector<std::string> envTexts = ChildEnvironment(env);
  std::vector<char*> argv = Pointers(argTexts), envp = Pointers(envTexts);
  const int error =
      posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads in Wait would never reach end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  // A throwing constructor runs no destructor, so the read ends are closed here.
  if (error != 0) {
    close(outFd_);
    close(errFd_);
    throw std::runtime_error("posix_spawn " + program + ": " + std::strerror(error));
  }
}

ChildProcess::~ChildProcess() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

ChildResult ChildProcess::Wait() {
  ChildResult result;
  // Both pipes are polled together: a child blocked on a full error pipe would never finish its
  // output if that were read first.
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up also sets revents, and the read then returns 0, which retires the descriptor.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll skips negative descriptors
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Keeps the destructor from signalling a pid the system may have given to another process.
  reaped_ = true;
  // A child killed by signal 9 leaves exitCode at -1 and sets termSignal to 9.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.termSignal = WTERMSIG(status);
  return result;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env) {
  ChildProcess child(program, args, env);
  return child.Wait();
}

bool WaitSignalDelivered(pid_t pid, int signal, std::chrono::milliseconds limit) {
  return WaitFor(limit, [&] {
    const std::string status = ReadStatus(pid);
    if (status.empty()) return true;  // gone
    // A signal sent to the process is listed under ShdPnd, one sent to a thread under SigPnd. The
    // leading newline ties the key to a line's start.
    return !PendingIn(status, "\nShdPnd:", signal) && !PendingIn(status, "\nSigPnd:", signal);
  });
}

bool WaitProcessEnded(pid_t pid, std::chrono::milliseconds limit) {
  return WaitFor(limit, [&] {
    const std::string status = ReadStatus(pid);
    return status.empty() || status.find("\nState:\tZ") != std::string::npos;
  });
}

}  // namespace brisca::testkit
