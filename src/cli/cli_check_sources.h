#pragma once
// --check-sources: every loaded source run once with its definition's probe keyword, one line
// each (id, verdict, rows, time) — a health table for a user who asks for it.
#include <atomic>

#include "cli/cli_options.h"
#include "cli/console.h"
#include "http/proxy_route.h"

namespace brisca::cli {

// Prints "ID<TAB>VERDICT<TAB>ROWS<TAB>N ms" per source on standard output, in the registry's
// order; a source without a probe keyword gets "-" for its verdict and is not run. Returns 0
// when every source that ran is OK, kExitVerdict otherwise. `stopFlag` stops the source
// running now and skips the rest. Every request goes by `proxy`.
int CheckSources(const ConsoleStreams& streams, OutputEncoding encoding, const ProxyRoute& proxy,
                 std::atomic<int>& stopFlag);

}  // namespace brisca::cli
