#pragma once
// Runs a program as a child process with its own environment (passed to the child, never set
// in this multi-threaded test process), capturing standard output and error through pipes.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace brisca::testkit {

struct ChildResult {
  int exitCode = -1;   // when the child exited normally
  int termSignal = 0;  // when a signal ended it
  std::string out;
  std::string err;
};

class ChildProcess {
 public:
  // Starts `program` with `args` (without the program name). The child's environment is this
  // process's, with every BRISCA_* variable removed and `env` ("NAME=value") added.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Reads both pipes to their end, then reaps the child.
  ChildResult Wait();

 private:
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool reaped_ = false;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env);

// Waits until `signal` is no longer pending for the process `pid` (it has been delivered to a
// handler), as /proc shows it. False when it still was after `limit`.
bool WaitSignalDelivered(pid_t pid, int signal, std::chrono::milliseconds limit);
// Waits until the process `pid` has ended (a zombie not yet reaped, or gone).
bool WaitProcessEnded(pid_t pid, std::chrono::milliseconds limit);

}  // namespace brisca::testkit
