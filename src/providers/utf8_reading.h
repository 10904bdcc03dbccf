#pragma once
// A result page of a UTF-8 site read in its own encoding. Most of a page's reading (its
// count and page steps, the patterns over what they leave) finds the same characters in the
// UTF-8 the site sent as in its GBK form, when the page holds only characters that convert
// to one GBK character and back (Utf8ReadsAsGbk, gbk_table.h) and the steps' texts do too:
// then only what a row takes out of the page is converted, not the whole page. What needs
// the GBK form (a parsed layout, a trace line giving an offset, a saved page) converts it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/source_definition.h"

namespace brisca {

// The steps with their texts in UTF-8; none when a step cannot be done on UTF-8 text as it is
// on GBK: a kind that reads bytes (percent decoding, references, redirects), a text that does
// not convert to UTF-8 and back unchanged, or a between marker (matched whatever the case)
// holding a GBK character whose second byte is an ASCII letter, which the GBK search folds.
std::optional<std::vector<TextStep>> Utf8StepsOf(const std::vector<TextStep>& steps);

// Fills the UTF-8 steps of each of `definition`'s layouts (of a UTF-8 source; none else).
void PrepareUtf8Reading(SourceDefinition& definition);
// Whether a layout of the prepared `definition` reads its result pages' entries in UTF-8:
// only then is it worth asking whether a page may be read so.
bool ReadsPagesInUtf8(const SourceDefinition& definition);

// Whether a step of `steps` writes an offset into the trace (between, after_last): such
// offsets are offsets into the GBK text, so a traced reading of them takes the GBK form.
bool StepsTraceOffsets(const std::vector<TextStep>& steps);

// A page as the layouts read it: GBK, or UTF-8 that reads as GBK character for character,
// its GBK form made the first time it is asked for. Used by one thread at a time.
class PageText {
 public:
  static PageText OfGbk(std::string_view gbk) { return PageText(gbk, false, gbk.size()); }
  // `gbkBytes` as Utf8ReadsAsGbk gave it.
  static PageText OfUtf8(std::string_view utf8, std::size_t gbkBytes) {
    return PageText(utf8, true, gbkBytes);
  }

  bool Utf8() const { return utf8_; }
  // The page as it came (GBK, or the UTF-8 that reads as GBK).
  std::string_view AsCame() const { return text_; }
  std::string_view Gbk() const;
  std::size_t GbkSize() const { return gbkBytes_; }
  bool Empty() const { return text_.empty(); }

 private:
  PageText(std::string_view text, bool utf8, std::size_t gbkBytes)
      : text_(text), utf8_(utf8), gbkBytes_(gbkBytes) {}

  std::string_view text_;
  bool utf8_;
  std::size_t gbkBytes_;
  mutable std::optional<std::string> gbk_;
};

}  // namespace brisca
