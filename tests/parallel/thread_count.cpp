/*
 * Reads the process's thread count from the kernel's status text and polls it until it reaches an
 * expected value or time runs out.
 */
#include "parallel/thread_count.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace brisca::test {

int ProcessThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The label is 8 characters long, so substr(8) starts right after the colon; stoi skips the
    // blank before the number.
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  }
  return -1;
}

int ThreadCountSettledTo(int expected, int patienceMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  int count = ProcessThreadCount();
  while (count != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = ProcessThreadCount();
  }
  return count;
}

int IdleThreadCount() {
  std::thread([] {}).join();
  return ProcessThreadCount();
}

}  // namespace brisca::test
