// A day of use in minutes: searches one after another in one process against the torrent A
// emulator (100 rows each, resolved side by side at the window's limit). First through the
// core alone, then through the main window (its Search button, its search surface, its list).
// After every run the threads of the run must be gone (a few request threads the HTTP layer
// keeps for 10 s aside), and all of them once those expire; resident
// memory after the last search must be within 10 MB of what it was after the 20th.
//
//   soak [--core N] [--window N]
// The test suite runs a short soak; bench/ builds the long one (1000 and 500 searches).
// Before any Qt header: its record has a member named "slots", a word Qt defines away.
#include "http/fetch_worker.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/window_state.h"
#include "http/connection_pool.h"
#include "parallel/thread_count.h"
#include "providers/run_source.h"
#include "search/result_list.h"
#include "support/private_config_home.h"
#include "support/recording_surface.h"
#include "support/torrent_a_emulator.h"
#include "text/gbk.h"

using namespace brisca;

namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultCore = 30;
constexpr int kDefaultWindow = 30;
// A sanitizer's runtime keeps freed memory back (AddressSanitizer's quarantine, the thread
// sanitizer's shadow), so resident memory is printed but not judged there; LeakSanitizer
// judges leaks in that build.
constexpr bool kJudgeMemory = false;
#else
constexpr int kDefaultCore = 150;
constexpr int kDefaultWindow = 100;
constexpr bool kJudgeMemory = true;
#endif
constexpr int kRows = 100;
constexpr int kMeasuredAfter = 20;
constexpr long kAllowedGrowthKb = 10 * 1024;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// A finished request's thread waits 10 s for the next request before it exits (see
// http/request_threads.h): up to this many of them may still be there after a run.
constexpr int kKeptRequestThreads = 2 * RunOptions::kDefaultParallel;
constexpr auto kRequestThreadLifetime = std::chrono::seconds(11);

// Waits until the run's request threads have ended, the kept connections are closed (the
// emulator serves each open one on a thread of its own) and at most `most` threads are left.
bool ThreadsDownTo(int most, const std::function<void()>& pump,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  CloseIdleConnections();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (RunningFetchWorkers() == 0 && test::ProcessThreadCount() <= most) return true;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

int failures = 0;
testkit::LoopbackSite* emulated = nullptr;

void Fail(const char* phase, int search, const std::string& why) {
  std::fprintf(stderr, "%s search %d: %s\n", phase, search, why.c_str());

  ++failures;
}

// Runs `searches` searches through `search` (which returns the rows shown) and checks the
// rows, the threads and the memory.
void Soak(const char* phase, int searches, int idle, const std::function<int()>& search,
          const std::function<void()>& pump) {
  long measured = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= searches; ++i) {
    const int rows = search();
    emulated->ClearRequests();  // the emulator's own log of requests is not the program's
    if (rows != kRows) Fail(phase, i, std::to_string(rows) + " rows");
    if (!ThreadsDownTo(idle + kKeptRequestThreads, pump)) {
      Fail(phase, i,
           std::to_string(test::ProcessThreadCount()) + " threads, idle " + std::to_string(idle));
    }
    if (i == std::min(kMeasuredAfter, searches)) measured = ResidentKb();
  }
  const long last = ResidentKb();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%s: %d searches in %.1f s, resident %ld kB after the %dth, %ld kB after the last "
      "(%+ld kB)\n",
      phase, searches, seconds, measured, std::min(kMeasuredAfter, searches), last,
      last - measured);
  if (kJudgeMemory && last - measured > kAllowedGrowthKb) {
    Fail(phase, searches, "resident memory grew");
  }
}

int CoreSearch() {
  testkit::RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  surface.Run("bt1");
  return surface.Results().RowCount();
}

int WindowSearch(gui::MainWindow& window) {
  window.按钮1->click();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The run ends when its thread has let go of the surface and the button is back.
  while (std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    if (window.RunningSources() == 0 && !gui::SearchRunning.load() && window.按钮1->isEnabled())
      break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  QApplication::processEvents();
  return window.Results().RowCount();
}

int Count(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int core = Count(argc, argv, "--core", kDefaultCore);
  const int windowSearches = Count(argc, argv, "--window", kDefaultWindow);
  QApplication app(argc, argv);

  testkit::TorrentAEmulator torrent;
  torrent.SetCountText(std::to_string(kRows));
  torrent.SetHits(testkit::TorrentAEmulator::NumberedHits(kRows));
  torrent.PointHostVariable();
  emulated = &torrent.Site();

  const auto pump = [] { QApplication::processEvents(); };
  gui::SetMessageBoxRecorder([](const gui::ShownBox&) {});  // the source's notice
  // Qt's own thread pool (which Qt uses for work of its own in a window) keeps an idle
  // thread for 30 s; let it go at once, so that the count shows threads that stay.
  QThreadPool::globalInstance()->setExpiryTimeout(0);
  gui::MainWindow window;
  window.show();
  window.选择框5->setChecked(false);
  window.选择框1->setChecked(true);
  window.编辑框1->setText(QString::fromUtf8("电影"));

  // One search each way, then the kept request threads expire: every thread left now is
  // the emulator's or the window's, and only those may be left at the end.
  CoreSearch();
  WindowSearch(window);
  ThreadsDownTo(0, pump, kRequestThreadLifetime);
  const int idle = test::ProcessThreadCount();

  if (core > 0) Soak("core", core, idle, CoreSearch, pump);
  if (windowSearches > 0)
    Soak(
        "window", windowSearches, idle, [&] { return WindowSearch(window); }, pump);

  const bool back = ThreadsDownTo(idle, pump, kRequestThreadLifetime);
  std::printf("threads: %d idle, %d at the end\n", idle, test::ProcessThreadCount());
  if (!back) Fail("last", core + windowSearches, "threads left running");
  gui::SetMessageBoxRecorder({});
  if (failures != 0) std::fprintf(stderr, "%d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
