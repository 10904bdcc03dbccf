// brisca-cli: one search from the command line (see cli_run.h).
#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/stop_signals.h"
#include "cli/terminal_info.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The process's stop request, set by the signal handlers (lock-free, so a handler may).
std::atomic<int> stopFlag{0};

int RunWithArguments(const std::vector<std::string>& args) {
  using namespace brisca::cli;
  InstallStopSignals(stopFlag);
  const ConsoleStreams streams{std::cout, std::cerr, StandardErrorIsTerminal(), TerminalColumns(),
                               StandardOutputIsTerminal()};
  return RunBriscaCli(args, streams, stopFlag);
}

#ifdef _WIN32
// Windows hands the arguments over as UTF-16; they are taken in the output encoding, so they
// are narrowed to it, and the console is told to show that encoding.
bool AsksForGbk(int argc, wchar_t** argv) {
  bool gbk = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--") break;
    std::wstring value;
    if (arg.rfind(L"--encoding=", 0) == 0) {
      value = arg.substr(11);
    } else if (arg == L"--encoding" && i + 1 < argc) {
      value = argv[++i];
    } else {
      continue;
    }
    gbk = value == L"gbk" || value == L"GBK";
  }
  return gbk;
}

std::string Narrow(const wchar_t* text, UINT codePage) {
  const int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size) - 1);
  return out;
}
#endif

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  const UINT codePage = AsksForGbk(argc, argv) ? 936 : CP_UTF8;
  SetConsoleOutputCP(codePage);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i], codePage));
  return RunWithArguments(args);
}
#else
int main(int argc, char** argv) {
  return RunWithArguments({argv + 1, argv + argc});
}
#endif
