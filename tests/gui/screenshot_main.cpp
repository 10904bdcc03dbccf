// Draws the real main window after a real search into a PNG:
//   brisca_screenshot OUT.png [--about] [--size WIDTHxHEIGHT] [--all-sources]
// (--size enlarges the window first; QT_SCALE_FACTOR=2 draws it at twice the pixels;
// --all-sources ticks 全部来源 and 检测失效链接 and runs the share search and the first torrent
// site's emulators too, their share links answered by a cloud disk on loopback.)
// The web-search source runs against the test suite's emulator of the search engine on
// 127.0.0.1, so the rows, the progress bar and the summary are what a search really shows.
// scripts/screenshot.sh runs it under Xvfb.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "gui/about_sources.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/tab_control.h"
#include "support/loopback_site.h"
#include "support/private_config_home.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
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
  // Every source but the second torrent site, whose host is left unset (it is skipped); a
  // cloud disk whose shares are there except the cancelled ones.
  const bool allSources = arguments.contains(QStringLiteral("--all-sources"));
  using brisca::testkit::SiteReply;
  using brisca::testkit::SiteRequest;
  brisca::testkit::LoopbackSite disk([](const SiteRequest& request) {
    if (request.path.find("cancelled") != std::string::npos) {
      return SiteReply::Html("<html>啊哦，你来晚了，分享的文件已经被取消了，下次要早点哟。</html>");
    }
    if (request.path.find("gone") != std::string::npos) return SiteReply::NotFound();
    return SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
  });
  brisca::testkit::ShareSearchEmulator share;
  brisca::testkit::TorrentAEmulator torrents;
  if (allSources) {
    const std::string origin = disk.Origin();
    site.SetHits({
        {"百度云网盘-分享无限制_2023年度<strong>纪录片</strong>合集 1080P", origin + "/s/1nK7aQ"},
        {"<strong>纪录片</strong>《河西走廊》全10集_免费高速下载", origin + "/s/cancelled1"},
        {"BBC<strong>纪录片</strong>: 地球脉动 第二季.mkv", origin + "/s/1o6Gx8Hq"},
        {"国家地理<strong>纪录片</strong>精选|百度云...", origin + "/s/gone"},
        {"舌尖上的中国 <strong>纪录片</strong> 第三季 高清",
         origin + "/share/link?uk=101&shareid=201"},
    });
    share.SetCountText("3");
    share.SetHits(brisca::testkit::ShareSearchEmulator::NumberedHits(3));
    share.PointHostVariables();
    torrents.SetCountText("2");
    torrents.SetHits({{"纪录片 地球脉动 1080p", "/d/1.html",
                       "0123456789abcdef0123456789abcdef01234567&dn=planet"},
                      {"纪录片 河西走廊 全集", "/d/2.html",
                       "ffffffffffffffffffffffffffffffffffffffff&dn=hexi"}});
    torrents.PointHostVariable();
    brisca::testkit::SetEnvironment("BRISCA_CLOUD_DISK_HOST", disk.HostPort());
    unsetenv("BRISCA_TORRENT_B_HOST");
  }
  // The settings of a fresh configuration folder, never the user's own.
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  qunsetenv("BRISCA_SOURCES_DIR");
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
  if (allSources) {
    window.选择框全部来源->click();
    window.选择框检测链接->click();
  }
  window.编辑框1->setText(QString::fromUtf8("纪录片"));
  window.按钮1->click();
  // The run has ended when the Search button is enabled again with rows in the list.
  if (!QTest::qWaitFor(
          [&] {
            return window.按钮1->isEnabled() && window.Results().RowCount() > 0 &&
                   window.RunningSources() == 0;
          },
          20000))
    return 1;
  if (arguments.contains(QStringLiteral("--about"))) {
    // The page after 检测: each source's verdict in its 状态 cell (only the web source has a
    // site here; the others say what to set, without a request).
    window.选择夹1->setCurrentIndex(1);
    window.About().CheckClicked();
    if (!QTest::qWaitFor([&] { return !window.About().Checking(); }, 20000)) return 1;
  }
  QTest::qWait(300);  // let the posted list updates and the repaint through
  return window.grab().save(arguments.at(1)) ? 0 : 1;
}
