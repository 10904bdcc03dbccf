// The main window with a known result list, for the tests that read it through the platform's
// accessibility interface (atspi/): two rows of two sources folded into one, link marks, and
// a size field. Runs until its window is closed.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "gui/main_window.h"
#include "search/result_list.h"
#include "text/gbk.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  brisca::gui::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  brisca::ResultList& list = window.Results();
  const auto add = [&](const char* title, const char* address, const char* source,
                       const char* size) {
    brisca::RunRow row;
    row.title = brisca::Gbk(title);
    row.address = address;
    row.sourceId = source;
    row.fields.size = size;
    return list.AppendRow(row) - 1;
  };
  add("流浪地球 1080p", "https://pan.quark.cn/s/1a", "web", "1.5 GB");
  add("三体 全集", "magnet:?xt=urn:btih:ABC&dn=x", "bt1", "700 MB");
  add("流浪地球 国语", "http://pan.example/s/3", "share", "2.3G");
  list.AddSource(0, "share");
  list.SetLinkMark(0, brisca::RowLinkMark::Alive);
  list.SetLinkMark(1, brisca::RowLinkMark::Dead);
  std::printf("ready\n");
  std::fflush(stdout);
  return application.exec();
}
