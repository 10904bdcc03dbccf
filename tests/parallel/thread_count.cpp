#include "parallel/thread_count.h"

#include <fstream>
#include <string>
#include <thread>

namespace brisca::test {

int ProcessThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  }
  return -1;
}

int IdleThreadCount() {
  std::thread([] {}).join();
  return ProcessThreadCount();
}

}  // namespace brisca::test
