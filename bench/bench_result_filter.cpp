// A keystroke in the result table's filter box over 100 000 rows, as the window takes it: the
// model re-filters every row and tells the attached table view (shown, offscreen) which rows
// it now shows. Each step types one more character of a query, or takes one away, with the
// rows in the sites' order and again sorted by title. Reported: the median and the slowest
// keystroke of each. Goal: median < 50 ms.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/result_table_model.h"
#include "search/result_list.h"
#include "text/gbk.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kRounds = 5;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Rows of several kinds, so that each query lets a different share through.
void FillRows(brisca::ResultList& list) {
  const char* const kinds[] = {"网盘资源 教程合集 高清", "电影 流浪地球 1080p", "音乐 专辑 无损",
                               "软件 破解版 Windows", "纪录片 地球脉动 MP4"};
  for (int i = 1; i <= kRows; ++i) {
    brisca::RunRow row;
    row.number = i;
    row.title = brisca::Gbk(std::string(kinds[i % 5]) + " 第" + std::to_string(i) + "集.rar");
    row.address = "https://pan.example/s/1a2b3c4d5e" + std::to_string(i);
    row.sourceId = "web";
    list.AppendRow(row);
  }
}

// Types `query` one character at a time, then takes it away again; the time of each step.
std::vector<double> TypeAndErase(brisca::gui::ResultTableModel& model, const QString& query) {
  std::vector<double> times;
  const auto step = [&](const QString& text) {
    const auto start = Clock::now();
    model.SetFilter(text);
    QCoreApplication::processEvents();  // the view's own work on the change
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  for (int length = 1; length <= query.size(); ++length) step(query.left(length));
  for (int length = static_cast<int>(query.size()) - 1; length >= 0; --length)
    step(query.left(length));
  return times;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  auto list = std::make_shared<brisca::ResultList>();
  FillRows(*list);
  QTableView view;
  auto* model = new brisca::gui::ResultTableModel(list, &view);
  view.setModel(model);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.verticalHeader()->hide();
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.resize(664, 376);
  view.show();
  QCoreApplication::processEvents();
  view.selectRow(5);  // a selection to carry through the changes, as a user's would be

  const QString queries[] = {QStringLiteral("地球 -电影"), QStringLiteral("教程 高清 1234"),
                             QStringLiteral("\"流浪地球 1080p\"")};
  for (const bool sorted : {false, true}) {
    if (sorted) model->sort(1, Qt::AscendingOrder);
    std::vector<double> all;
    for (int round = 0; round < kRounds; ++round) {
      for (const QString& query : queries) {
        const std::vector<double> times = TypeAndErase(*model, query);
        all.insert(all.end(), times.begin(), times.end());
      }
    }
    std::printf(
        "%s, %d rows, %zu keystrokes: median %.1f ms, slowest %.1f ms (goal: median < 50 ms)\n",
        sorted ? "sorted by title" : "sites' order", kRows, all.size(), Median(all),
        *std::max_element(all.begin(), all.end()));
  }
  return 0;
}
