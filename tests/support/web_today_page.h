#pragma once
// Result pages in the search engine's layout of today, written for the tests (UTF-8): the
// count in <span class="sb_count" data-bm="4">, every organic result an
// <li class="b_algo"> of <ol id="b_results"> with its title and address in its <h2>'s link,
// and, in the same list, the items that are no result: advertisements (li.b_ad), an answer
// box, an "Images of" box and the pager.
#include <string>
#include <string_view>
#include <vector>

namespace brisca::testkit {

struct WebHit;

struct TodayPageOptions {
  bool english = false;  // the English market: lang="en", links without target="_blank"
  bool boxes = false;    // advertisements, an answer box and an "Images of" box around the hits
  // The Chinese market's site links keep target="_blank", its title links have none, the list
  // is one line: the first layout's lazy patterns then run from one result into the next.
  bool plainTitleLinks = false;
  // The link around the heading, <a href="…"><h2>title</h2></a>, as some markets write it.
  bool linkAroundHeading = false;
};

// A page with `countText` ("208,000 条结果", "About 8,230 results") and `hits`. A hit whose
// link is empty has a title in its <h2> and no link at all.
std::string TodayPage(std::string_view countText, const std::vector<WebHit>& hits,
                      const TodayPageOptions& options);

// `address` wrapped in the engine's own redirect: "/ck/a?!&&p=…&u=a1" + base64url + "&ntb=1".
std::string EngineRedirect(std::string_view address);

}  // namespace brisca::testkit
