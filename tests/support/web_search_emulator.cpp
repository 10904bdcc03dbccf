#include "support/web_search_emulator.h"

#include <algorithm>
#include <cstdlib>

namespace brisca::testkit {

WebSearchEmulator::WebSearchEmulator()
    : site_([this](const SiteRequest& request) { return Answer(request); }) {}

void WebSearchEmulator::SetHits(std::vector<WebHit> hits) {
  std::lock_guard lock(mutex_);
  hits_ = std::move(hits);
}

void WebSearchEmulator::SetCaptionCharacters(std::size_t characters) {
  std::lock_guard lock(mutex_);
  captionCharacters_ = characters;
}

std::vector<WebHit> WebSearchEmulator::NumberedHits(int n) {
  std::vector<WebHit> hits;
  for (int k = 1; k <= n; ++k) {
    hits.push_back({"百度云网盘-分享无限制_<strong>测试</strong>资料" + std::to_string(k) + ".rar",
                    "http://pan.baidu.com/s/%E6%B5%8B%E8%AF%95" + std::to_string(k)});
  }
  return hits;
}

std::string WebSearchEmulator::Page(std::string_view countText, const std::vector<WebHit>& hits,
                                    std::size_t captionCharacters) {
  std::string page =
      "<!DOCTYPE html><html lang=\"zh-cn\"><head><meta charset=\"utf-8\"><title>搜索</title>"
      "</head><body>\n<div id=\"b_tween\"><a class=\"ftrH\" href=\"#\">仅中文</a>"
      "<span class=\"sb_count\">";
  page.append(countText);
  page += " 条结果</span></div>\n<ol id=\"b_results\">\n";
  int number = 1;
  for (const WebHit& hit : hits) {
    page += "<li class=\"b_algo\"><h2><a href=\"" + hit.link +
            "\" target=\"_blank\" h=\"ID=SERP,50" + std::to_string(number++) + ".1\">" + hit.title +
            "</a></h2><div class=\"b_caption\"><p>" + ChineseFiller(captionCharacters) +
            "</p></div></li>\n";
  }
  page += "</ol></body></html>\n";
  return page;
}

void WebSearchEmulator::ServeTodayLayout(TodayPageOptions options) {
  std::lock_guard lock(mutex_);
  today_ = true;
  todayOptions_ = options;
}

void WebSearchEmulator::RepeatLastPage(bool repeat) {
  std::lock_guard lock(mutex_);
  repeatLast_ = repeat;
}

void WebSearchEmulator::PointHostVariable() const {
  SetEnvironment("BRISCA_WEB_SEARCH_HOST", HostPort());
}

SiteReply WebSearchEmulator::Answer(const SiteRequest& request) const {
  if (request.path != "/search") return SiteReply::NotFound();
  if (auto fault = FaultReply(NoResultsHtml())) return *fault;
  const int first = std::max(1, std::atoi(QueryValue(request.query, "first").c_str()));
  std::vector<WebHit> shown;
  bool today = false;
  TodayPageOptions todayOptions;
  std::size_t captionCharacters = 0;
  {
    std::lock_guard lock(mutex_);
    captionCharacters = captionCharacters_;
    std::size_t begin = std::min(hits_.size(), static_cast<std::size_t>(first - 1));
    if (repeatLast_ && begin == hits_.size() && !hits_.empty())
      begin = (hits_.size() - 1) / 10 * 10;
    const std::size_t end = std::min(hits_.size(), begin + 10);
    shown.assign(hits_.begin() + static_cast<std::ptrdiff_t>(begin),
                 hits_.begin() + static_cast<std::ptrdiff_t>(end));
    today = today_;
    todayOptions = todayOptions_;
  }
  const std::string page = today ? TodayPage(CountText(), shown, todayOptions)
                                 : Page(CountText(), shown, captionCharacters);
  return SiteReply::Html(WithOmissions(page));
}

std::string WebSearchEmulator::NoResultsHtml() {
  return "<html><body><div class=\"empty\">没有与此相关的结果</div></body></html>";
}

}  // namespace brisca::testkit
