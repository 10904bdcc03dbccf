#pragma once
// The web search engine of 搜索引擎1 on loopback. It answers "/search" with UTF-8 pages: the
// count fragment ("仅中文" ... sb_count"> count " 条结果") and the hits from the query's
// "first=" on, ten a page, each an <h2> link as the engine writes it.
//
//   WebSearchEmulator web;
//   web.SetCountText("25");
//   web.SetHits(WebSearchEmulator::NumberedHits(25));
//   web.PointHostVariable();        // BRISCA_WEB_SEARCH_HOST = 127.0.0.1:port
//   ... run the source ... web.Site().Targets()
#include <string>
#include <vector>

#include "support/emulated_site.h"
#include "support/loopback_site.h"
#include "support/web_today_page.h"

namespace brisca::testkit {

struct WebHit {
  std::string title;  // UTF-8 as the page shows it, <strong> tags and all
  std::string link;   // the href exactly as written (percent-encoded UTF-8 as a rule)
};

class WebSearchEmulator : public EmulatedSite {
 public:
  // The site's own page for a search without hits (UTF-8): what ServeFault(NoResultsPage)
  // serves; it carries the text of the definition's `no_results` list.
  static std::string NoResultsHtml();
  WebSearchEmulator();

  void SetHits(std::vector<WebHit> hits);
  // Chinese characters of snippet text after each hit (8 at first); about 6300 make a page
  // of ten hits 190 KB, the size of the engine's real pages.
  void SetCaptionCharacters(std::size_t characters);
  // Hits 1 to n: "百度云网盘-分享无限制_<strong>测试</strong>资料k.rar" linking to
  // "http://pan.baidu.com/s/%E6%B5%8B%E8%AF%95k" (the link decodes to ".../s/测试k").
  static std::vector<WebHit> NumberedHits(int n);

  // A whole page: the count fragment, then `hits`; each hit carries `captionCharacters`
  // Chinese characters of snippet text (for page-size benchmarks).
  static std::string Page(std::string_view countText, const std::vector<WebHit>& hits,
                          std::size_t captionCharacters = 8);

  // From now on the pages are in today's layout (web_today_page.h) with these options.
  void ServeTodayLayout(TodayPageOptions options);
  // Past its last hit the site serves its last page again (as the engine may), not an empty
  // one.
  void RepeatLastPage(bool repeat);

  LoopbackSite& Site() { return site_; }
  const LoopbackSite& Site() const { return site_; }
  std::string HostPort() const { return site_.HostPort(); }
  void PointHostVariable() const;

 private:
  SiteReply Answer(const SiteRequest& request) const;

  std::vector<WebHit> hits_;
  bool today_ = false;
  TodayPageOptions todayOptions_;
  bool repeatLast_ = false;
  std::size_t captionCharacters_ = 8;
  LoopbackSite site_;  // last: the server stops before the settings go
};

}  // namespace brisca::testkit
