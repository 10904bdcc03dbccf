#pragma once
// What the result list's filter box asks for, read once per keystroke and tried on every row.
//
// The query (GBK) is split at blanks (space, tab and the full-width space "　"):
// - a word must be in the row's title or in its address (each word in either);
// - "-word" excludes every row holding the word in its title or address; a lone "-" is ignored;
// - a double quote (ASCII " or the Chinese “ ”) at the start of a word (after its "-", if any)
//   opens a phrase that runs, blanks included, to the next double quote or, when none closes it,
//   to the end of the query; empty quotes are ignored. A quote inside a word is part of the word.
// Case is ignored: ASCII letters, and the full-width letters and digits of GBK (Ａ-Ｚ, ａ-ｚ,
// ０-９), which are taken for their ASCII forms, so "ＭＰ４" finds "mp4" and the reverse; the
// full-width space is taken for a space. Chinese has no case.
// A word is found only where it starts a character: never from the second byte of a
// double-byte GBK character (its second byte may equal an ASCII letter).
#include <string>
#include <string_view>
#include <vector>

namespace brisca {

class RowFilter {
 public:
  RowFilter() = default;                       // empty: every row matches
  explicit RowFilter(std::string_view query);  // GBK; never throws
  bool Empty() const { return included_.empty() && excluded_.empty(); }
  // Allocates nothing once the calling thread has filtered a row of this length (the folded
  // row is written into a buffer of the thread).
  bool Matches(std::string_view title, std::string_view address) const;  // GBK

 private:
  std::vector<std::string> included_;  // folded as the rows are
  std::vector<std::string> excluded_;
};

}  // namespace brisca
