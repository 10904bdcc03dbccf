/*
 * Imitates a share search site and a cloud disk with two loopback sites that answer from one list
 * of hits. A client goes from the result page to a hit's detail page, then to down.asp, and from
 * there by redirect to the cloud disk's share page, or gets that page directly. Result and detail
 * pages are built in UTF-8 and encoded as GBK last, while the share page stays UTF-8. The answers
 * run on server threads, so the hits and switches are read under the mutex that the setters take.
 */
#include "support/share_search_emulator.h"

#include <algorithm>
#include <cstdlib>

#include "text/gbk.h"

namespace brisca::testkit {

namespace {
const char* const kGbkHtml = "text/html; charset=gb2312";
}  // namespace

// Both lambdas hold `this`, so the emulator must stay at one address while its sites run.
ShareSearchEmulator::ShareSearchEmulator()
    : cloud_([this](const SiteRequest& request) { return AnswerCloudDisk(request); }),
      site_([this](const SiteRequest& request) { return AnswerShareSite(request); }) {}

void ShareSearchEmulator::SetHits(std::vector<ShareHit> hits) {
  std::lock_guard lock(mutex_);
  hits_ = std::move(hits);
}

// Numbers start at 1, and an n of 0 or less gives no hits. Hit 3 has a title ending in "3.zip" and
// the values "3.html", "103" and "203", so a value taken from the wrong hit shows.
std::vector<ShareHit> ShareSearchEmulator::NumberedHits(int n) {
  std::vector<ShareHit> hits;
  for (int k = 1; k <= n; ++k) {
    const std::string number = std::to_string(k);
    hits.push_back({"分享 <span class='highlight'>资料</span> " + number + ".zip", number + ".html",
                    "", "10" + number, "20" + number});
  }
  return hits;
}

// With false, down.asp serves the share page itself and the cloud disk is not visited.
void ShareSearchEmulator::SetDownloadRedirects(bool redirects) {
  std::lock_guard lock(mutex_);
  redirects_ = redirects;
}

void ShareSearchEmulator::SetRequireReferer(bool require) {
  std::lock_guard lock(mutex_);
  requireReferer_ = require;
}

namespace {

// The share site's pages are written in UTF-8 here and encoded as GBK once, when served.
std::string ResultHtml(std::string_view keywordUtf8, std::string_view countText,
                       const std::vector<ShareHit>& hits, std::size_t fillerCharacters) {
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
      "<title>网盘搜索</title></head><body>\n<div class=\"tip\">你正在搜索 <em>";
  page.append(keywordUtf8);
  page += "</em> 的相关资源</div>\n<ul class=\"list\">\n";
  for (const ShareHit& hit : hits) {
    // A set href lets the link differ from the id that FindHit looks up.
    const std::string href = hit.href.empty() ? hit.id : hit.href;
    // The title goes unescaped into a double-quoted attribute as well as the link text. Markup in
    // it must use single quotes, as NumberedHits does, or it would end the attribute early.
    page += "<li><a href=\"view-" + href + "\" title=\"" + hit.title + "\" target=\"_blank\">" +
            hit.title + "</a> <span class=\"size\">" + ChineseFiller(fillerCharacters) +
            "</span></li>\n";
  }
  page += "</ul>\n<div class=\"count\">共搜索到：<em>";
  // The count is the caller's text, not hits.size(), since a page may show 10 hits out of 25.
  page.append(countText);
  page += "</em> 个资源</div></body></html>\n";
  return page;
}

// The relative link resolves against "/view-..." to "/down.asp" on the same site.
std::string DetailHtml(const ShareHit& hit) {
  return "<html><head><title>" + hit.title + "</title></head><body><h1>" + hit.title +
         "</h1>\n<p>文件详情</p><a class=\"btn\" href=\"down.asp?id=" + hit.id +
         "\" target=\"_blank\">进入下载页</a></body></html>\n";
}

}  // namespace

std::string ShareSearchEmulator::ResultPage(std::string_view keywordUtf8,
                                            std::string_view countText,
                                            const std::vector<ShareHit>& hits,
                                            std::size_t fillerCharacters) {
  return Gbk(ResultHtml(keywordUtf8, countText, hits, fillerCharacters));
}

std::string ShareSearchEmulator::DetailPage(const ShareHit& hit) {
  return Gbk(DetailHtml(hit));
}

// An empty uk selects the page of a deleted share. Both branches close the script element opened
// above, so a change to one must keep that.
std::string ShareSearchEmulator::SharePage(const ShareHit& hit) {
  std::string page = "<html><head><title>百度网盘-分享</title></head><body>\n<script>\n";
  if (!hit.uk.empty()) page += "yunData.SHARE_UK = \"" + hit.uk + "\";\n";
  if (!hit.shareId.empty()) page += "yunData.SHARE_ID = \"" + hit.shareId + "\";\n";
  if (hit.uk.empty())
    page += "</script><p>啊哦，你来晚了，分享的文件已经被删除了。</p>\n";
  else
    page += "yunData.FILENAME = \"" + hit.title + "\";\n</script>\n";
  page += "</body></html>\n";
  return page;
}

void ShareSearchEmulator::PointHostVariables() const {
  SetEnvironment("BRISCA_SHARE_SEARCH_HOST", site_.HostPort());
  SetEnvironment("BRISCA_CLOUD_DISK_HOST", cloud_.HostPort());
}

// Copies the hit out, so the caller's copy stays valid if SetHits replaces the list after the lock
// is released. `hit` is left untouched when the id is unknown.
bool ShareSearchEmulator::FindHit(std::string_view id, ShareHit& hit) const {
  std::lock_guard lock(mutex_);
  const auto found =
      std::find_if(hits_.begin(), hits_.end(), [&](const ShareHit& h) { return h.id == id; });
  if (found == hits_.end()) return false;
  hit = *found;
  return true;
}

SiteReply ShareSearchEmulator::AnswerShareSite(const SiteRequest& request) const {
  if (request.path == "/search.asp") {
    // Asked before the query is looked at, and for result pages only; the other pages do not
    // consult FaultReply.
    if (auto fault = FaultReply(NoResultsHtml())) {
      // The site's pages are GBK; a bare status page is the same in either.
      fault->body = Gbk(fault->body);
      fault->contentType = kGbkHtml;
      return *fault;
    }
    // Pages count from 0. Text that is not a number becomes 0, and a negative page is raised to 0.
    const int n = std::max(0, std::atoi(QueryValue(request.query, "page").c_str()));
    std::vector<ShareHit> shown;
    {
      std::lock_guard lock(mutex_);
      // With 25 hits, page 2 covers 20 to 25 and shows five. Page 3 has both ends clamped to 25
      // and gives a normal page with an empty list.
      const std::size_t begin = std::min(hits_.size(), static_cast<std::size_t>(n) * 10);
      const std::size_t end = std::min(hits_.size(), begin + 10);
      shown.assign(hits_.begin() + static_cast<std::ptrdiff_t>(begin),
                   hits_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // The keyword comes in as GBK escapes; the page is written in UTF-8 and encoded once.
    const std::string keyword = Utf8(DecodeEscapes(QueryValue(request.query, "wd")));
    return SiteReply::Html(Gbk(WithOmissions(ResultHtml(keyword, CountText(), shown, 8))),
                           kGbkHtml);
  }

  ShareHit hit;
  // rfind at position 0 tests for the prefix alone. "/view-" is six characters, so "/view-3.html"
  // looks up "3.html".
  if (request.path.rfind("/view-", 0) == 0) {
    if (!FindHit(request.path.substr(6), hit)) return SiteReply::NotFound();
    return SiteReply::Html(Gbk(WithOmissions(DetailHtml(hit))), kGbkHtml);
  }
  if (request.path == "/down.asp") {
    const std::string id = QueryValue(request.query, "id");
    // FindHit takes the mutex itself, so it must be called before the block below locks it.
    if (!FindHit(id, hit)) return SiteReply::NotFound();
    bool redirects = true;
    bool requireReferer = true;
    {
      std::lock_guard lock(mutex_);
      redirects = redirects_;
      requireReferer = requireReferer_;
    }
    // The Referer must equal the detail page's full address, scheme and port included. Otherwise
    // the client gets a notice page with status 200, not an error status.
    if (requireReferer && request.Header("Referer") != site_.Origin() + "/view-" + id) {
      return SiteReply::Html(Gbk("<html><body>请从详情页进入下载。</body></html>"), kGbkHtml);
    }
    if (redirects) return SiteReply::Redirect(cloud_.Origin() + "/s/" + id);
    return SiteReply::Html(WithOmissions(SharePage(hit)));
  }
  return SiteReply::NotFound();
}

SiteReply ShareSearchEmulator::AnswerCloudDisk(const SiteRequest& request) const {
  ShareHit hit;
  // The prefix is tested first, so substr(3) is reached only for a path that holds at least "/s/".
  if (request.path.rfind("/s/", 0) != 0 || !FindHit(request.path.substr(3), hit)) {
    return SiteReply::NotFound();
  }
  return SiteReply::Html(WithOmissions(SharePage(hit)));
}

// Returned in UTF-8; AnswerShareSite encodes it together with any other fault body.
std::string ShareSearchEmulator::NoResultsHtml() {
  return "<html><body><div class=\"empty\">抱歉，没有找到相关的网盘资源。</div></body></html>";
}

}  // namespace brisca::testkit
