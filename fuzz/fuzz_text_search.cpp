// The text search rule and the marker helpers on arbitrary bytes: results must stay inside the
// text, start on a character boundary and really hold the pattern.
#include <cstdlib>

#include "fuzz_input.h"
#include "text/text_search.h"

namespace {
// Characters are stepped from the start of the text, whatever the start position.
bool OnBoundary(std::string_view text, size_t index) {
  size_t i = 0;
  while (i < index) i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  return i == index;
}
char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = brisca::fuzz::SplitInput(data, size, 4);
  const std::string& text = parts[0];
  const std::string& pattern = parts[1];
  const std::string& right = parts[2];
  int start = brisca::fuzz::SmallInt(parts[3]);

  for (bool ignoreCase : {false, true}) {
    int p = brisca::FindText(text, pattern, start, ignoreCase);
    if (p != -1) {
      if (p < 1 || static_cast<size_t>(p) > text.size() + 1) std::abort();
      size_t at = static_cast<size_t>(p - 1);
      if (at + pattern.size() > text.size()) std::abort();
      std::string_view found(text.data() + at, pattern.size());
      if (ignoreCase ? !SameFolded(found, pattern) : found != pattern) std::abort();
      size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
      if (!pattern.empty() && (at < from || !OnBoundary(text, at))) std::abort();
    }
  }

  std::string between = brisca::TextBetween(text, pattern, right, start);
  if (between.size() > text.size()) std::abort();
  std::string left = brisca::TextLeftOf(text, pattern, start);
  if (text.compare(0, left.size(), left) != 0) std::abort();

  std::string replaced = brisca::ReplaceText(text, pattern, right);
  if (pattern == right && replaced != text) std::abort();
  if (!pattern.empty() && brisca::ReplaceText(text, pattern, pattern) != text) std::abort();
  return 0;
}
