#include "http/header_block.h"

#include "text/text_search.h"

namespace brisca {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool Contains(std::string_view text, std::string_view word) {
  return FindText(text, word, 1, true) >= 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FindText(a, b, 1, true) == 1;
}

// Name of a sendable entry: the text before its ':' or ';'.
std::string_view EntryName(std::string_view entry) {
  size_t end = entry.find_first_of(":;");
  return entry.substr(0, end);
}

bool HasValuedEntry(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& line : lines) {
    if (line.size() > name.size() && line[name.size()] == ':' &&
        EqualsIgnoringCase(EntryName(line), name))
      return true;
  }
  return false;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

std::string_view NextLine(std::string_view block, size_t& start) {
  const size_t end = block.find("\r\n", start);
  const std::string_view line =
      block.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  start = end == std::string_view::npos ? block.size() : end + 2;
  return line;
}

bool IsHttpToken(std::string_view text) {
  if (text.empty()) return false;
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              kSymbols.find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

std::string UserAgentFor(std::string_view callerHeaders) {
  callerHeaders = TextPart(callerHeaders);
  if (!Contains(callerHeaders, "User-Agent:")) return std::string(kDefaultUserAgent);
  std::string agent = TextBetween(callerHeaders, "User-Agent:", "\r\n");
  return WithoutLineBreaks(TrimBlanks(agent));
}

std::string UserAgentFor(std::string_view callerHeaders, const std::vector<HeaderField>& fields) {
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (EqualsIgnoringCase(field->name, "User-Agent"))
      return std::string(TrimBlanks(WithoutControlBytes(field->value)));
  }
  return UserAgentFor(callerHeaders);
}

std::string WithoutControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out += c;
  }
  return out;
}

std::string JoinHeaderFields(const std::vector<HeaderField>& fields) {
  std::string lines;
  for (const HeaderField& field : fields) {
    if (!IsHttpToken(field.name)) continue;
    lines += field.name;
    lines += ": ";
    lines += TrimBlanks(WithoutControlBytes(field.value));
    lines += "\r\n";
  }
  return lines;
}

std::string BuildHeaderBlock(std::string_view callerHeaders, std::string_view url, bool post,
                             size_t bodyLength, std::string_view cookies,
                             std::string_view fieldLines) {
  std::string block(TextPart(callerHeaders));
  const size_t callerLength = block.size();
  block += fieldLines;
  cookies = TextPart(cookies);
  const bool withBody = post && bodyLength > 0;

  if (!Contains(block, "Accept")) block += kDefaultAcceptLine;
  const std::string_view callerLines = std::string_view(block).substr(0, callerLength);
  if (Contains(callerLines, "RefererNo")) {
    // The marker asks for no Referer line; only its exact spelling is taken out.
    int marker = FindText(callerLines, "RefererNo");
    if (marker >= 1) block.erase(static_cast<size_t>(marker - 1), 9);
  } else if (!Contains(block, "Referer")) {
    block += "Referer: " + WithoutLineBreaks(TextPart(url)) + "\r\n";
  }
  if (!Contains(block, "Accept-Language")) block += "Accept-Language: zh-cn\r\n";
  if (withBody && !Contains(block, "Content-Type"))
    block += "Content-Type: application/x-www-form-urlencoded\r\n";
  if (withBody && !Contains(block, "Content-Length"))
    block += "Content-Length: " + std::to_string(bodyLength) + "\r\n";
  if (!cookies.empty()) block += "Cookie: " + WithoutLineBreaks(cookies) + "\r\n\r\n";
  return block;
}

SendableHeaders SendableHeaderLines(std::string_view block, SendOptions options) {
  SendableHeaders out;
  for (size_t start = 0; start < block.size();) {
    const std::string_view line = NextLine(block, start);
    if (line.empty() || line.find_first_of("\r\n") != std::string_view::npos) continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    if (!IsHttpToken(name)) continue;
    std::string_view value = line.substr(colon + 1);

    const bool cookie = EqualsIgnoringCase(name, "Cookie");
    if (options.dropCredentials && (cookie || EqualsIgnoringCase(name, "Authorization"))) continue;
    if (cookie && options.takeCookieLines) {
      out.cookieValues.emplace_back(TrimBlanks(value));
      continue;
    }
    if (TrimBlanks(value).empty()) {
      out.lines.push_back(std::string(name) + ";");
    } else {
      out.lines.emplace_back(line);
    }
  }
  return out;
}

void SuppressClientDefaults(SendableHeaders& headers, bool post, size_t bodyLength) {
  auto suppress = [&headers](std::string_view name) {
    if (!HasValuedEntry(headers.lines, name)) headers.lines.push_back(std::string(name) + ":");
  };
  suppress("Accept");
  suppress("Expect");
  if (post) suppress("Content-Type");
  if (post && bodyLength == 0) suppress("Content-Length");
}

ResponseCookies CollectResponseCookies(std::string_view headerBlock) {
  ResponseCookies out;
  if (!Contains(headerBlock, "Set-Cookie: ")) return out;
  for (size_t start = 0; start < headerBlock.size();) {
    const std::string_view line = NextLine(headerBlock, start);
    if (!Contains(line, "Set-Cookie: ")) continue;
    std::string_view rest = line.substr(12);
    out.pairs += TextLeftOf(rest, ";");
    out.pairs += ';';
    out.lines.emplace_back(rest);
  }
  return out;
}

}  // namespace brisca
