#include "faults/source_benches.h"

#include <cstdlib>

#include "providers/run_source.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"

namespace brisca::faults {

namespace {

using Loses = FaultStep::Loses;

FaultStep Step(std::string label, int ordinal, std::string urlEnd, Loses loses) {
  FaultStep step;
  step.label = std::move(label);
  step.ordinal = ordinal;
  step.urlEnd = std::move(urlEnd);
  step.loses = loses;
  return step;
}

FaultStep Count(std::string urlEnd) {
  return Step("count page", 0, std::move(urlEnd), Loses::Count);
}

FaultStep Page(int page, int ordinal, std::string urlEnd) {
  FaultStep step =
      Step("result page " + std::to_string(page), ordinal, std::move(urlEnd), Loses::ResultPage);
  step.page = page;
  return step;
}

FaultStep Address(std::string label, int row, int ordinal, std::string urlEnd,
                  std::string lostAddress) {
  FaultStep step = Step(std::move(label), ordinal, std::move(urlEnd), Loses::RowAddress);
  step.row = row;
  step.lostAddress = std::move(lostAddress);
  return step;
}

class WebSearchBench final : public SourceBench {
 public:
  WebSearchBench() {
    web_.SetCountText(std::to_string(kHits));
    web_.SetHits(testkit::WebSearchEmulator::NumberedHits(kHits));
    web_.PointHostVariable();
  }
  std::string SiteHostPort() const override { return web_.HostPort(); }
  SourceDescription Source(PageFetcher fetch) const override {
    return DescriptionOfSource("web", fetch);
  }
  std::vector<FaultStep> Steps() const override {
    return {Count("&first=1"), Page(1, 1, "&first=1&FORM=PQRE"), Page(2, 2, "&first=11&FORM=PQRE")};
  }
  std::pair<std::string, std::string> HealthyRow(int k) const override {
    const std::string n = std::to_string(k);
    return {"测试资料" + n + ".rar", "http://pan.baidu.com/s/测试" + n};
  }
  int HealthyRequestCount() const override { return 3; }

 private:
  testkit::WebSearchEmulator web_;
};

class ShareSearchBench final : public SourceBench {
 public:
  ShareSearchBench() {
    share_.SetCountText(std::to_string(kHits));
    share_.SetHits(testkit::ShareSearchEmulator::NumberedHits(kHits));
    share_.PointHostVariables();
  }
  std::string SiteHostPort() const override { return share_.Site().HostPort(); }
  SourceDescription Source(PageFetcher fetch) const override {
    return DescriptionOfSource("share", fetch);
  }
  // Per row a detail page and a download page: row k's are requests 2k and 2k + 1 on the
  // first result page, and the second page comes after row 10's.
  std::vector<FaultStep> Steps() const override {
    const std::string gone = "文件已经失效或被删除！";
    return {Count("&page=0"),
            Page(1, 1, "&page=0"),
            Page(2, 22, "&page=1"),
            Address("detail page of row 2", 2, 4, "/view-2.html", gone),
            Address("download page of row 2", 2, 5, "/down.asp?id=2.html", gone),
            Address("download page of row 12", 12, 26, "/down.asp?id=12.html", gone)};
  }
  std::pair<std::string, std::string> HealthyRow(int k) const override {
    const std::string n = std::to_string(k);
    return {"分享资料" + n + ".zip", "http://" + share_.CloudDisk().HostPort() +
                                         "/share/link?uk=10" + n + "&shareid=20" + n};
  }
  int HealthyRequestCount() const override { return 3 + 2 * kHits; }

 private:
  testkit::ShareSearchEmulator share_;
};

class TorrentABench final : public SourceBench {
 public:
  TorrentABench() {
    torrent_.SetCountText(std::to_string(kHits));
    torrent_.SetHits(testkit::TorrentAEmulator::NumberedHits(kHits));
    torrent_.PointHostVariable();
  }
  std::string SiteHostPort() const override { return torrent_.HostPort(); }
  SourceDescription Source(PageFetcher fetch) const override {
    return DescriptionOfSource("bt1", fetch);
  }
  // One detail page per row, right after its result page.
  std::vector<FaultStep> Steps() const override {
    const std::string gone = "地址已和谐";
    return {Count("/page/1"), Page(1, 1, "&page=1"), Page(2, 12, "&page=2"),
            Address("detail page of row 2", 2, 3, "/d/2.html", gone),
            Address("detail page of row 12", 12, 14, "/d/12.html", gone)};
  }
  std::pair<std::string, std::string> HealthyRow(int k) const override {
    const std::string n = std::to_string(k);
    return {"电影第" + n + "部高清", "magnet:?xt=urn:btih:HASH" + n};
  }
  int HealthyRequestCount() const override { return 3 + kHits; }

 private:
  testkit::TorrentAEmulator torrent_;
};

class TorrentBBench final : public SourceBench {
 public:
  TorrentBBench() {
    torrent_.SetCountText(std::to_string(kHits));
    torrent_.SetHits(testkit::TorrentBEmulator::NumberedHits(kHits));
    torrent_.PointHostVariable();
  }
  std::string SiteHostPort() const override { return torrent_.HostPort(); }
  SourceDescription Source(PageFetcher fetch) const override {
    return DescriptionOfSource("bt2", fetch);
  }
  std::vector<FaultStep> Steps() const override {
    return {Count("&p=1"), Page(1, 1, "&p=1"), Page(2, 2, "&p=2")};
  }
  std::pair<std::string, std::string> HealthyRow(int k) const override {
    const std::string n = std::to_string(k);
    return {"音乐专辑" + n, "magnet:?xt=urn:btih:B" + n};
  }
  int HealthyRequestCount() const override { return 3; }

 private:
  testkit::TorrentBEmulator torrent_;
};

}  // namespace

const std::vector<std::string>& BenchNames() {
  static const std::vector<std::string> names = {"WebSearch", "ShareSearch", "TorrentA",
                                                 "TorrentB"};
  return names;
}

std::unique_ptr<SourceBench> MakeBench(std::string_view name) {
  if (name == "WebSearch") return std::make_unique<WebSearchBench>();
  if (name == "ShareSearch") return std::make_unique<ShareSearchBench>();
  if (name == "TorrentA") return std::make_unique<TorrentABench>();
  if (name == "TorrentB") return std::make_unique<TorrentBBench>();
  std::abort();  // a bench name the table does not know
}

}  // namespace brisca::faults
