#include "providers/text_cleaners.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "providers/title_words.h"
#include "text/text_search.h"

namespace brisca {

namespace {

using Replacement = std::pair<std::string, std::string>;  // from, to (GBK)

std::string ApplyInOrder(std::string_view text, const std::vector<Replacement>& steps) {
  std::string result(text);
  for (const auto& [from, to] : steps) result = ReplaceText(result, from, to);
  return result;
}

std::vector<Replacement> Deletions(std::initializer_list<std::string_view> texts) {
  std::vector<Replacement> steps;
  for (std::string_view text : texts) steps.emplace_back(std::string(text), std::string());
  return steps;
}

}  // namespace

std::string StripStrongTags(std::string_view text) {
  static const std::vector<Replacement> steps = Deletions({"</strong>", "<strong>"});
  return ApplyInOrder(text, steps);
}

std::string TextRightOfLast(std::string_view text, std::string_view marker, TextEncoding encoding) {
  if (marker.empty()) return {};
  int last = -1;
  for (int at = FindText(text, marker, 1, false, encoding); at != -1;) {
    last = at;
    // Go on from the next character, so an occurrence overlapping this one is found too (in
    // UTF-8 the next byte will do: no match starts inside a character).
    const bool doubleByte =
        encoding == TextEncoding::kGbk &&
        static_cast<unsigned char>(text[static_cast<std::size_t>(at - 1)]) >= 0x80;
    at = FindText(text, marker, at + (doubleByte ? 2 : 1), false, encoding);
  }
  if (last == -1) return {};
  return std::string(text.substr(static_cast<std::size_t>(last - 1) + marker.size()));
}

std::string CleanWebTitle(std::string_view title) {
  // The words are the built-in web definition's (title_words.h), not a copy of them.
  static const std::vector<Replacement> steps = [] {
    std::vector<Replacement> replacements;
    for (const TextStep& step : BuiltInTitleWords())
      replacements.emplace_back(step.text, step.with);
    return replacements;
  }();
  return ApplyInOrder(title, steps);
}

std::string StripHighlightTags(std::string_view text) {
  static const std::vector<Replacement> steps = Deletions(
      {"</span>", "<span class='highlight'>", "<spanclass='highlight'>", "<em>", "</em>"});
  return ApplyInOrder(text, steps);
}

std::string DeleteSpaces(std::string_view text) {
  return ReplaceText(text, " ", "");
}

std::string DeleteBlanksAndLineBreaks(std::string_view text) {
  static const std::vector<Replacement> steps = Deletions({" ", "\t", "\r\n", "\n"});
  return ApplyInOrder(text, steps);
}

}  // namespace brisca
