// Each source's whole run with fuzzed pages in place of every answer: the run tells its
// events in order (started first, ended last and once), the rows are numbered 1..n, and the
// window's drawing of it ends with the Search button enabled and a failure message exactly
// when the list is empty.
#include <atomic>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "providers/run_drawing.h"
#include "providers/run_source.h"

namespace {

class FuzzDisplay final : public brisca::RunDisplay {
 public:
  void ShowRunning(bool value) override { running = value; }
  void ShowProgressMaximum(int value) override { maximum = value; }
  int ProgressMaximum() const override { return maximum; }
  int ShowRow(const brisca::RunRow& row) override {
    if (row.number != ++rows) std::abort();
    return rows;
  }
  int RowsShown() const override { return rows; }
  void ShowFailure(std::string_view, const std::optional<brisca::RunOutcome>&) override {
    ++failures;
  }

  bool running = false;
  int maximum = 0;
  int rows = 0;
  int failures = 0;
};

// Answers the requests with the fuzzed pages in turn, then with empty bodies; at most a few
// dozen requests, so a fuzzed count cannot make a run endless.
struct PageQueue {
  std::vector<std::string> pages;
  size_t next = 0;
  size_t served = 0;
  std::atomic<bool>* stop = nullptr;
  std::string Serve() {
    if (++served > 40) stop->store(true);
    return next < pages.size() ? pages[next++] : std::string();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kIds[] = {"web", "share", "bt1", "bt2"};
  const char* id = kIds[data[0] % 4];
  std::atomic<bool> stop{false};
  PageQueue queue{brisca::fuzz::SplitInput(data + 1, size - 1, 6), 0, 0, &stop};
  brisca::PageFetcher fetch = [&queue](const brisca::FetchRequest&, const brisca::FetchControl&) {
    return brisca::BodyOnly(queue.Serve());
  };
  brisca::RunRequest request;
  request.sourceId = id;
  request.keyword = brisca::FixedText("kw");
  request.site = brisca::FixedText("pan.example");
  request.stop.requested = [&stop] { return stop.load(); };
  request.stop.clear = [&stop] { stop.store(false); };
  FuzzDisplay display;
  brisca::RunDrawing drawing(display);
  int events = 0;
  bool ended = false;
  brisca::RunSearch(request, brisca::DescriptionOfSource(id, fetch),
                    [&](const brisca::RunEvent& event) {
                      if (ended) std::abort();  // nothing after the end
                      if ((events++ == 0) != std::holds_alternative<brisca::RunStarted>(event))
                        std::abort();
                      ended = std::holds_alternative<brisca::RunEnded>(event);
                      drawing.Draw(event);
                    });
  if (!ended || display.running) std::abort();
  if ((display.rows == 0) != (display.failures == 1) || display.failures > 1) std::abort();
  return 0;
}
