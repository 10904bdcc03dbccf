// Draws the real main window, with a few example rows in the result list, into a PNG:
//   brisca_screenshot OUT.png [--about]
// scripts/screenshot.sh runs it under Xvfb.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/status_bar.h"
#include "app/gui/tab_control.h"
#include "text/gbk.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: brisca_screenshot OUT.png [--about]\n");
    return 2;
  }
  brisca::gui::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  const char* titles[] = {"2023年度优秀纪录片合集 1080P", "C++20 编程实战 (第2版).pdf",
                          "数据结构与算法分析 课件全套.rar", "Linux 命令行大全 中文版.epub",
                          "古典音乐精选 100首 FLAC"};
  brisca::ResultList& results = window.Results();
  int n = 0;
  for (const char* title : titles) {
    const int row = results.AppendEmptyRow();
    results.SetCell(row, 0, std::to_string(row + 1));
    results.SetCell(row, 1, brisca::Gbk(title));
    results.SetCell(row, 2, "http://pan.example/s/demo" + std::to_string(++n));
  }
  window.进度条1->setValue(100);
  window.状态条1->SetSectionText(0, QString::fromUtf8("搜索完毕！共找到 5 条资源。"));
  if (arguments.contains(QStringLiteral("--about"))) window.选择夹1->setCurrentIndex(1);
  QTest::qWait(300);  // let the posted list updates and the repaint through
  const bool saved = window.grab().save(arguments.at(1));
  return saved ? 0 : 1;
}
