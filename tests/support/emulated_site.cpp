#include "support/emulated_site.h"

namespace brisca::testkit {

void EmulatedSite::SetCountText(std::string countText) {
  std::lock_guard lock(mutex_);
  countText_ = std::move(countText);
}

void EmulatedSite::OmitMarker(std::string marker) {
  std::lock_guard lock(mutex_);
  omitted_.emplace_back(std::move(marker), std::string());
}

void EmulatedSite::ReplaceMarker(std::string marker, std::string replacement) {
  std::lock_guard lock(mutex_);
  omitted_.emplace_back(std::move(marker), std::move(replacement));
}

void EmulatedSite::ClearOmissions() {
  std::lock_guard lock(mutex_);
  omitted_.clear();
}

void EmulatedSite::ServeFault(SiteFault fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
}

void EmulatedSite::ServeStatus(int status) {
  std::lock_guard lock(mutex_);
  fault_ = SiteFault::Status;
  faultStatus_ = status;
}

std::string EmulatedSite::CaptchaHtml() {
  return "<html><head><title>Just a moment...</title></head><body><h1>请输入验证码</h1>"
         "<p>Please solve the challenge below to continue</p><form><img src=\"/captcha.png\">"
         "<input name=\"code\"></form></body></html>";
}

std::optional<SiteReply> EmulatedSite::FaultReply(std::string_view noResultsHtml) const {
  SiteFault fault = SiteFault::None;
  int status = 500;
  {
    std::lock_guard lock(mutex_);
    fault = fault_;
    status = faultStatus_;
  }
  switch (fault) {
    case SiteFault::None:
      return std::nullopt;
    case SiteFault::NoResultsPage:
      return SiteReply::Html(std::string(noResultsHtml));
    case SiteFault::CaptchaPage:
      return SiteReply::Html(CaptchaHtml());
    case SiteFault::Status: {
      SiteReply reply =
          SiteReply::Html("<html><body><h1>" + std::to_string(status) + "</h1></body></html>");
      reply.status = status;
      return reply;
    }
  }
  return std::nullopt;
}

std::string EmulatedSite::CountText() const {
  std::lock_guard lock(mutex_);
  return countText_;
}

std::string EmulatedSite::WithOmissions(std::string page) const {
  std::vector<std::pair<std::string, std::string>> omitted;
  {
    std::lock_guard lock(mutex_);
    omitted = omitted_;
  }
  for (const auto& [marker, replacement] : omitted) {
    if (marker.empty()) continue;
    for (std::size_t at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + replacement.size())) {
      page.replace(at, marker.size(), replacement);
    }
  }
  return page;
}

std::string DecodeEscapes(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string QueryValue(std::string_view query, std::string_view key) {
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=') {
      return std::string(pair.substr(key.size() + 1));
    }
    start = end + 1;
  }
  return {};
}

std::string ChineseFiller(std::size_t count) {
  static constexpr std::string_view kWords = "网盘资源分享下载高速免费文件视频音乐软件文档";
  std::string text;
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t character = i % (kWords.size() / 3);
    text.append(kWords.substr(character * 3, 3));
  }
  return text;
}

}  // namespace brisca::testkit
