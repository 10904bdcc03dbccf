// A local test site for trying brisca-cli by hand: the web search engine's emulator with three
// hits (and a count of 23) for any keyword, on 127.0.0.1. Prints the variable to set, then
// serves until Ctrl+C or SIGTERM. An optional argument delays every answer (milliseconds),
// which makes the progress line visible on a terminal.
//
//   cli_demo_site 300 &        ->  BRISCA_WEB_SEARCH_HOST=127.0.0.1:40123
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "support/web_search_emulator.h"

int main(int argc, char** argv) {
  // Blocked before the server starts its threads, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  brisca::testkit::WebSearchEmulator web;
  web.SetCountText("23");
  web.SetHits({
      {"百度云网盘-分享无限制_<strong>Qt</strong> 教程 第1部分.pdf",
       "http://pan.baidu.com/s/1a2B3c%E6%95%99%E7%A8%8B"},
      {"<strong>Qt</strong>: 快速入门/示例代码.zip_免费高速下载", "http://pan.baidu.com/s/1dEfGh"},
      {"百度云网盘-分享无限制_<strong>Qt</strong> Creator 使用手册.chm",
       "http://pan.baidu.com/share/link?uk=1234&shareid=5678"},
  });
  if (argc > 1) web.Site().SetDelay(std::chrono::milliseconds(std::atoi(argv[1])));
  std::cout << "BRISCA_WEB_SEARCH_HOST=" << web.HostPort() << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  return 0;
}
