// The window under a flood of rows: a source on its worker thread appends 100 000 rows with
// the row protocol (updating the status bar and the progress bar after each, as the real
// sources do) as fast as it can while the window runs. A probe thread posts a timestamped
// event to the GUI thread every 5 ms; the delay until the GUI thread handles it is the
// event latency a user would feel. Reported: latency p50/p99/max, the run's duration, and
// the process's resident memory at the end. Goal: p99 < 50 ms, resident memory < 150 MB.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/window_state.h"
#include "providers/search_run.h"
#include "support/private_config_home.h"
#include "text/gbk.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
// Several searches one after another, each clearing the list, so the figures rest on
// enough probes; memory is read after the last.
constexpr int kRuns = 5;

class ProbeEvent : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  explicit ProbeEvent(Clock::time_point sent) : QEvent(Kind()), sent_(sent) {}
  Clock::time_point sent_;
};

class ProbeReceiver : public QObject {
 public:
  struct Probe {
    Clock::time_point sent;
    double delayMs;
  };
  std::vector<Probe> probes;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != ProbeEvent::Kind()) return QObject::event(event);
    const auto sent = static_cast<ProbeEvent*>(event)->sent_;
    probes.push_back(
        {sent, std::chrono::duration<double, std::milli>(Clock::now() - sent).count()});
    return true;
  }
};

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
  return values[index];
}

// A run that tells kRows rows as fast as it can, paced as the search engines are.
void FloodOfRows(const brisca::RunRequest& request, const brisca::RunListener& listener) {
  const std::string title = brisca::Gbk("网盘资源 教程合集 高清 第");
  listener(brisca::RunStarted{request.sourceId, brisca::RowPacedSource().pacing});
  listener(brisca::CountKnown{std::to_string(kRows), kRows, kRows / 10});
  for (int i = 1; i <= kRows; ++i) {
    const std::string number = std::to_string(i);
    brisca::RowReady ready;
    ready.row.number = i;
    ready.row.title = title + number + brisca::Gbk("集.rar");
    ready.row.address = "http://pan.example/s/1a2b3c4d5e" + number;
    ready.row.sourceId = request.sourceId;
    listener(ready);
  }
  brisca::RunEnded ended;
  ended.rows = kRows;
  listener(ended);
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  brisca::gui::SetMessageBoxRecorder([](const brisca::gui::ShownBox&) {});  // the notice

  const long rssBefore = ResidentKilobytes();
  brisca::gui::MainWindow window;
  window.SetSourceRoutine("web", FloodOfRows);
  window.show();
  ProbeReceiver probe;

  std::atomic<bool> probing{true};
  std::thread prober([&] {
    auto next = Clock::now();
    while (probing.load()) {
      QCoreApplication::postEvent(&probe, new ProbeEvent(Clock::now()));
      next += std::chrono::milliseconds(5);
      std::this_thread::sleep_until(next);
    }
  });

  std::vector<std::pair<Clock::time_point, Clock::time_point>> runs;
  auto startRun = [&] {
    window.编辑框1->setText(QStringLiteral("教程"));
    runs.push_back({Clock::now(), {}});
    window.SearchClicked();
  };
  QTimer::singleShot(100, &window, startRun);
  // A run is done when the source has ended and the view shows every row.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &window, [&] {
    if (runs.empty() || runs.back().second != Clock::time_point{}) return;
    if (window.RunningSources() != 0 || brisca::gui::SearchRunning.load()) return;
    if (window.超级列表框1->model()->rowCount() != kRows) return;
    runs.back().second = Clock::now();
    if (static_cast<int>(runs.size()) < kRuns) {
      QTimer::singleShot(50, &window, startRun);
    } else {
      QTimer::singleShot(100, &application, &QCoreApplication::quit);
    }
  });
  watch.start(1);
  application.exec();
  probing.store(false);
  prober.join();
  QCoreApplication::sendPostedEvents(&probe);

  std::vector<double> during;
  std::vector<double> all;
  for (const auto& p : probe.probes) {
    all.push_back(p.delayMs);
    for (const auto& [begin, end] : runs) {
      if (p.sent >= begin && p.sent <= end) during.push_back(p.delayMs);
    }
  }
  double runMs = 0;
  for (const auto& [begin, end] : runs) {
    runMs += std::chrono::duration<double, std::milli>(end - begin).count();
  }
  const long rssAfter = ResidentKilobytes();
  std::printf(
      "%d searches of %d rows each (row protocol; status, progress and caption after "
      "each row)\n",
      kRuns, kRows);
  std::printf("run until every row was in the view: %.0f ms on average\n", runMs / kRuns);
  std::printf(
      "GUI event latency while rows arrive (%zu probes): p50 %.2f ms, p99 %.2f ms, "
      "max %.2f ms (goal: p99 < 50 ms)\n",
      during.size(), Percentile(during, 0.50), Percentile(during, 0.99), Percentile(during, 1.0));
  std::printf(
      "GUI event latency over the whole session (%zu probes): p50 %.2f ms, p99 %.2f ms, "
      "max %.2f ms\n",
      all.size(), Percentile(all, 0.50), Percentile(all, 0.99), Percentile(all, 1.0));
  std::printf(
      "resident memory: %.1f MB at the end (%.1f MB before the window) "
      "(goal: < 150 MB)\n",
      rssAfter / 1024.0, rssBefore / 1024.0);
  return 0;
}
