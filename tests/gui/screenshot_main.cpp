// Draws the real main window after a real search into a PNG:
//   brisca_screenshot OUT.png [--about] [--size WIDTHxHEIGHT]
// (--size enlarges the window first; QT_SCALE_FACTOR=2 draws it at twice the pixels.)
// The web-search source runs against the test suite's emulator of the search engine on
// 127.0.0.1, so the rows, the progress bar and the summary are what a search really shows.
// scripts/screenshot.sh runs it under Xvfb.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/tab_control.h"
#include "support/web_search_emulator.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: brisca_screenshot OUT.png [--about] [--size WIDTHxHEIGHT]\n");
    return 2;
  }
  brisca::testkit::WebSearchEmulator site;
  site.SetCountText("136");
  site.SetHits({
      {"百度云网盘-分享无限制_2023年度<strong>纪录片</strong>合集 1080P",
       "http://pan.baidu.com/s/1nK7aQ"},
      {"<strong>纪录片</strong>《河西走廊》全10集_免费高速下载", "http://pan.baidu.com/s/1c0Zr2Fm"},
      {"BBC<strong>纪录片</strong>: 地球脉动 第二季.mkv", "http://pan.baidu.com/s/1o6Gx8Hq"},
      {"国家地理<strong>纪录片</strong>精选|百度云...", "http://pan.baidu.com/s/1sjQm0Kd"},
      {"舌尖上的中国 <strong>纪录片</strong> 第三季 高清", "http://pan.baidu.com/s/1hrT3w9A"},
      {"宇宙时空之旅 <strong>纪录片</strong> 中英字幕.rar", "http://pan.baidu.com/s/1eQx2YpU"},
  });
  site.PointHostVariable();
  // The source's notice is answered at once.
  brisca::gui::SetMessageBoxRecorder([](const brisca::gui::ShownBox&) {});

  brisca::gui::MainWindow window;
  const qsizetype sizeAt = arguments.indexOf(QStringLiteral("--size"));
  if (sizeAt > 0 && sizeAt + 1 < arguments.size()) {
    const QStringList size = arguments.at(sizeAt + 1).split(QLatin1Char('x'));
    if (size.size() == 2) window.resize(size[0].toInt(), size[1].toInt());
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.编辑框1->setText(QString::fromUtf8("纪录片"));
  window.按钮1->click();
  // The run has ended when the Search button is enabled again with rows in the list.
  if (!QTest::qWaitFor([&] { return window.按钮1->isEnabled() && window.Results().RowCount() > 0; },
                       20000))
    return 1;
  if (arguments.contains(QStringLiteral("--about"))) window.选择夹1->setCurrentIndex(1);
  QTest::qWait(300);  // let the posted list updates and the repaint through
  return window.grab().save(arguments.at(1)) ? 0 : 1;
}
