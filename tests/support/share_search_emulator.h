#pragma once
// The share-search site of 搜索引擎2 and the cloud disk behind it, two loopback sites.
//
// Share site (GBK pages):
//   /search.asp?wd=<GBK escapes>&radiobutton=1&page=n  "你正在搜索 <em>keyword</em>", hits
//       10n+1 to 10n+10 as <a href="view-…" title="…" target="_blank">, then
//       "共搜索到：<em>count</em>"; page 0 is also the count page.
//   /view-<id>      the detail page, with <a href="down.asp?id=<id>">.
//   /down.asp?id=…  with the detail page as Referer: a redirect to the cloud disk's share
//                   page (or that page itself, see SetDownloadRedirects); without the right
//                   Referer a page that has no identifiers.
// Cloud disk (UTF-8 pages):
//   /s/<id>         yunData.SHARE_UK = "<uk>"; yunData.SHARE_ID = "<shareid>"; each line
//                   left out when its value is empty.
#include <string>
#include <vector>

#include "support/emulated_site.h"
#include "support/loopback_site.h"

namespace brisca::testkit {

struct ShareHit {
  std::string title;    // UTF-8, written into the title attribute and the link text as is
  std::string id;       // the detail page is "/view-" + id (ASCII)
  std::string href;     // written after "view-" in the result page; empty = id
  std::string uk;       // the sharer's id on the share page; empty = the share is gone
  std::string shareId;  // empty = no SHARE_ID line
};

class ShareSearchEmulator : public EmulatedSite {
 public:
  // The site's own page for a search without hits (UTF-8): what ServeFault(NoResultsPage)
  // serves; it carries the text of the definition's `no_results` list.
  static std::string NoResultsHtml();
  ShareSearchEmulator();

  void SetHits(std::vector<ShareHit> hits);
  // Hits 1 to n: title "分享 <span class='highlight'>资料</span> k.zip", id "k.html",
  // uk "10k", share id "20k".
  static std::vector<ShareHit> NumberedHits(int n);

  // true (default): /down.asp answers with a redirect to the cloud disk; false: it serves
  // the share page itself.
  void SetDownloadRedirects(bool redirects);
  // true (default): /down.asp without the detail page as Referer gets no identifiers.
  void SetRequireReferer(bool require);

  // The pages as served (GBK for the share site, UTF-8 for the cloud disk).
  static std::string ResultPage(std::string_view keywordUtf8, std::string_view countText,
                                const std::vector<ShareHit>& hits,
                                std::size_t fillerCharacters = 8);
  static std::string DetailPage(const ShareHit& hit);
  static std::string SharePage(const ShareHit& hit);

  LoopbackSite& Site() { return site_; }
  const LoopbackSite& Site() const { return site_; }
  LoopbackSite& CloudDisk() { return cloud_; }
  const LoopbackSite& CloudDisk() const { return cloud_; }
  // BRISCA_SHARE_SEARCH_HOST and BRISCA_CLOUD_DISK_HOST.
  void PointHostVariables() const;

 private:
  SiteReply AnswerShareSite(const SiteRequest& request) const;
  SiteReply AnswerCloudDisk(const SiteRequest& request) const;
  bool FindHit(std::string_view id, ShareHit& hit) const;

  std::vector<ShareHit> hits_;
  bool redirects_ = true;
  bool requireReferer_ = true;
  LoopbackSite cloud_;  // the sites last: their servers stop before the settings go
  LoopbackSite site_;
};

}  // namespace brisca::testkit
