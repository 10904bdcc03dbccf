// Writes seed inputs for the fuzz targets from the pages the site emulators serve, so the
// fuzzers start from real page shapes. Inputs with several parts join them with FF 00, as
// fuzz/fuzz_input.h splits them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace fs = std::filesystem;
using namespace brisca;
using namespace brisca::testkit;

namespace {

const std::string kSeparator("\xFF\x00", 2);

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? kSeparator : "") + parts[i];
  return out;
}

void Write(const fs::path& root, const std::string& target, const std::string& name,
           const std::string& bytes) {
  fs::create_directories(root / target);
  std::ofstream(root / target / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_fuzz_seeds CORPUS_DIR\n";
    return 2;
  }
  const fs::path root = argv[1];

  // Whole runs: first byte picks the source, then the answers in request order (as GBK,
  // the way WebFetch hands decoded pages to the sources).
  auto web = WebSearchEmulator::Page("25", WebSearchEmulator::NumberedHits(3));
  Write(root, "fuzz_provider_pages", "web", Join({std::string(1, '\0') + Gbk(web), Gbk(web)}));

  auto shareHits = ShareSearchEmulator::NumberedHits(2);
  auto sharePage = ShareSearchEmulator::ResultPage("资料", "12", shareHits);
  Write(root, "fuzz_provider_pages", "share",
        Join({std::string(1, '\1') + sharePage, sharePage,
              ShareSearchEmulator::DetailPage(shareHits[0]),
              Gbk(ShareSearchEmulator::SharePage(shareHits[0]))}));

  auto aHits = TorrentAEmulator::NumberedHits(2);
  auto aPage = Gbk(TorrentAEmulator::ResultPage("12", aHits));
  Write(root, "fuzz_provider_pages", "torrent-a",
        Join({std::string(1, '\2') + aPage, aPage,
              Gbk(TorrentAEmulator::DetailPage(aHits[0], "magnet:?xt=urn:btih:"))}));

  auto bPage = Gbk(TorrentBEmulator::ResultPage("12", TorrentBEmulator::NumberedHits(3)));
  Write(root, "fuzz_provider_pages", "torrent-b", Join({std::string(1, '\3') + bPage, bPage}));

  // Texts, markers and patterns the program really uses.
  Write(root, "fuzz_text_search", "count", Join({Gbk(web), Gbk("仅中文"), Gbk(" 条结果"), "\x01"}));
  Write(root, "fuzz_text_search", "quote", Join({sharePage, Gbk("down.asp"), "\"", "\x01"}));
  Write(root, "fuzz_regex", "web-title",
        Join({"target=\"_blank\" (.*?)</a></h2>", Gbk(web), "$1"}));
  Write(root, "fuzz_regex", "torrent-b", Join({"<h5class=\"h\">(.*?)</h5>", bPage, "[$&]"}));
  Write(root, "fuzz_encodings", "page", web);
  Write(root, "fuzz_encodings", "gbk", Gbk(web));
  Write(root, "fuzz_percent_decoding", "link", "http://pan.baidu.com/s/%E6%B5%8B%E8%AF%95%2");
  Write(root, "fuzz_url_parts", "query", "http://127.0.0.1:8080/q/a&page=2?x=https://b");
  Write(root, "fuzz_url_parts", "https", "HTTPS://Example.COM:8443");
  Write(root, "fuzz_header_block", "referer",
        Join({"User-Agent: x\r\nRefererNo\r\n", "http://h/p", "a=1; b=2",
              "HTTP/1.1 200 OK\r\n"
              "Set-Cookie: a=1; path=/\r\nSet-Cookie: b\r\n\r\n",
              "\x01"}));
  Write(root, "fuzz_export_title", "title", Gbk("百度云网盘-分享无限制_a/b\\c:d\"e<f>|g..."));
  Write(root, "fuzz_export_title", "dots", "..");
  return 0;
}
