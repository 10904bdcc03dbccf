// brisca-cli: one search from the command line (see cli_run.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/search_state.h"
#include "cli/cli_run.h"
#include "cli/stop_signals.h"
#include "cli/terminal_info.h"

int main(int argc, char** argv) {
  using namespace brisca::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  InstallStopSignals(brisca::StopRequested);
  const ConsoleStreams streams{std::cout, std::cerr, StandardErrorIsTerminal(), TerminalColumns()};
  return RunBriscaCli(args, streams, brisca::StopRequested);
}
