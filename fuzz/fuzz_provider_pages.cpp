// Each source's whole run with fuzzed pages in place of every answer: the run ends with the
// Search button enabled, the rows numbered 1..n, and a failure message exactly when it is empty.
#include <cstdlib>
#include <mutex>
#include <vector>

#include "fuzz_input.h"
#include "providers/builtin_sources.h"

namespace {

class FuzzSurface final : public brisca::SearchSurface {
 public:
  std::string Keyword() const override { return "kw"; }
  std::string SelectedSite() const override { return "pan.example"; }
  bool StopRequested() const override { return stop; }
  void ClearStopRequest() override { stop = false; }
  brisca::ResultList& Results() override { return results; }
  void SetSearchCaption(std::string_view) override {}
  void SetSearchEnabled(bool value) override { enabled = value; }
  void SetProgressMaximum(int value) override { maximum = value; }
  int ProgressMaximum() const override { return maximum; }
  void SetProgressPosition(int) override {}
  void SetStatusText(std::string_view) override {}
  void ShowFailureMessage(std::string_view) override { ++failures; }

  bool stop = false;
  bool enabled = true;
  int maximum = 0;
  int failures = 0;
  brisca::ResultList results;
};

// Answers the requests with the fuzzed pages in turn, then with empty bodies; at most a few
// dozen requests, so a fuzzed count cannot make a run endless.
struct PageQueue {
  std::vector<std::string> pages;
  size_t next = 0;
  size_t served = 0;
  FuzzSurface* surface = nullptr;
  std::string Serve() {
    if (++served > 40 && surface) surface->stop = true;
    return next < pages.size() ? pages[next++] : std::string();
  }
};

void Check(FuzzSurface& surface) {
  if (!surface.enabled) std::abort();
  int rows = surface.results.RowCount();
  for (int r = 0; r < rows; ++r)
    if (surface.results.Cell(r, 0) != std::to_string(r + 1)) std::abort();
  if ((rows == 0) != (surface.failures == 1) || surface.failures > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int which = data[0] % 4;
  auto pages = brisca::fuzz::SplitInput(data + 1, size - 1, 6);
  FuzzSurface surface;
  PageQueue queue{pages, 0, 0, &surface};
  brisca::PageFetcher fetch = [&queue](std::string&, const brisca::FetchOptions&) {
    return queue.Serve();
  };
  switch (which) {
    case 0:
      brisca::RunSearch(surface, brisca::WebSearchSource(fetch));
      break;
    case 1:
      brisca::RunSearch(surface, brisca::ShareSearchSource(fetch));
      break;
    case 2:
      brisca::RunSearch(surface, brisca::TorrentASource(fetch));
      break;
    default:
      brisca::RunSearch(surface, brisca::TorrentBSource(fetch));
      break;
  }
  Check(surface);
  return 0;
}
