#pragma once
// Each search source with its site emulator, set up for fault runs: twelve hits (one full
// result page and one with two hits), and the requests of a run at which a fault is tried,
// with what the run loses when that request yields nothing usable.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "providers/search_run.h"

namespace brisca::faults {

inline constexpr int kHits = 12;

struct FaultStep {
  enum class Loses {
    Count,       // the run finds no count: no result pages, an empty list
    ResultPage,  // that page's rows are missing, the run goes on
    RowAddress,  // the row stays, its address column holds `lostAddress`
  };
  std::string label;   // "count page", "result page 2", "detail page of row 2" ...
  int ordinal = 0;     // its place among the run's requests when nothing fails (0-based)
  std::string urlEnd;  // how its address ends, to check that ordinal against the run
  Loses loses = Loses::Count;
  int page = 0;             // ResultPage: 1 or 2
  int row = 0;              // RowAddress: 1-based
  std::string lostAddress;  // RowAddress: UTF-8
};

class SourceBench {
 public:
  virtual ~SourceBench() = default;
  // The host:port of the site whose requests are faulted.
  virtual std::string SiteHostPort() const = 0;
  virtual SourceDescription Source(PageFetcher fetch) const = 0;
  virtual std::vector<FaultStep> Steps() const = 0;
  // Row k (1-based) of a run without faults: title and address, UTF-8.
  virtual std::pair<std::string, std::string> HealthyRow(int k) const = 0;
  // The number of requests of a run without faults.
  virtual int HealthyRequestCount() const = 0;
};

// "WebSearch", "ShareSearch", "TorrentA", "TorrentB".
const std::vector<std::string>& BenchNames();
// Starts the source's emulator and points the host variables at it: call it before any run
// starts, never while one is going on.
std::unique_ptr<SourceBench> MakeBench(std::string_view name);

}  // namespace brisca::faults
