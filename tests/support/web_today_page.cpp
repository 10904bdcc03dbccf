#include "support/web_today_page.h"

#include "support/web_search_emulator.h"

namespace brisca::testkit {

namespace {

std::string Base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
  }
  return out;  // no padding, as the engine writes it
}

std::string NotAResult(bool english) {
  // An advertisement on top, then an answer box: both items of the same list, with h2 links.
  return std::string(
             "<li class=\"b_ad b_adTop\"><ul><li class=\"b_adLastChild\"><div "
             "class=\"sb_add sb_adTA\"><h2><a href=\"https://ads.example/click?id=7\" "
             "target=\"_blank\">") +
         (english ? "Sponsored download" : "广告：高速下载") +
         "</a></h2><p>ad</p></div></li></ul></li>\n"
         "<li class=\"b_ans b_top\" data-bm=\"6\"><div class=\"b_rich\"><h2><a "
         "href=\"https://answer.example/\">" +
         (english ? "Quick answer" : "快速回答") + "</a></h2><div>…</div></div></li>\n";
}

}  // namespace

std::string EngineRedirect(std::string_view address) {
  return "/ck/a?!&&p=4f1c7a9e02bd&ptn=3&ver=2&hsh=4&fclid=1a2b&u=a1" + Base64Url(address) +
         "&ntb=1";
}

std::string TodayPage(std::string_view countText, const std::vector<WebHit>& hits,
                      const TodayPageOptions& options) {
  std::string page = std::string("<!DOCTYPE html><html lang=\"") +
                     (options.english ? "en" : "zh-CN") +
                     "\" xml:lang=\"en\"><head><meta content=\"text/html; charset=utf-8\" "
                     "http-equiv=\"content-type\"/><title>search</title>"
                     "<script>var _G={ST:1};</script></head><body><div id=\"b_content\">"
                     "<main aria-label=\"results\"><div id=\"b_tween\"><div "
                     "id=\"b_tween_searchResults\" class=\"\"><span class=\"sb_count\" "
                     "data-bm=\"4\">";
  page.append(countText);
  page += "</span></div></div><ol id=\"b_results\" class=\"\">";
  if (options.boxes) page += NotAResult(options.english);
  const std::string target = options.english ? "" : "target=\"_blank\" target=\"_blank\" ";
  int number = 5001;
  for (const WebHit& hit : hits) {
    const std::string id = std::to_string(number++);
    page += "<li class=\"b_algo\" data-id iid=SERP." + id + "><div class=\"b_tpcn\">";
    if (!hit.link.empty()) {
      page += "<a class=\"tilk\" aria-label=\"site\" tabindex=\"-1\" " + target + "href=\"" +
              hit.link + "\" h=\"ID=SERP," + id + ".1\"><div class=\"tptt\">site</div></a>";
    }
    page += "</div>";
    if (options.linkAroundHeading && !hit.link.empty()) {
      page += "<div class=\"b_algoheader\"><a href=\"" + hit.link + "\" h=\"ID=SERP," + id +
              ".2\"><h2 class=\"\">" + hit.title + "</h2></a></div>";
    } else if (hit.link.empty()) {
      page += "<h2>" + hit.title + "</h2>";
    } else {
      page += "<h2><a " + (options.plainTitleLinks ? std::string() : target) + "href=\"" +
              hit.link + "\" h=\"ID=SERP," + id + ".2\">" + hit.title + "</a></h2>";
    }
    page += "<div class=\"b_caption\"><p class=\"b_lineclamp2\">" + ChineseFiller(12) +
            "</p></div></li>";
    if (!options.plainTitleLinks) page += "\n";  // that market writes the list on one line
  }
  if (options.boxes) {
    page += std::string(
                "<li class=\"b_ans b_mop\"><div class=\"b_imagePair\"><h2><a "
                "href=\"/images/search?q=x&amp;FORM=IRIBIP\">") +
            (options.english ? "Images of x" : "x 的图片") + "</a></h2></div></li>\n";
  }
  page +=
      "<li class=\"b_pag\"><nav role=\"navigation\"><ul class=\"sb_pagF\"><li><a "
      "class=\"sb_pagN\" href=\"/search?q=x&amp;first=11\">&#8250;</a></li></ul></nav></li>"
      "</ol></main></div></body></html>\n";
  return page;
}

}  // namespace brisca::testkit
