/*
 * Walks a TOML text byte by byte and stops at the first non-ASCII character outside strings and
 * comments, or just after a backslash in a basic string. A state machine tracks the kind of string
 * or comment the position is in: Step looks at the current byte, moves on through Advance and
 * switches the state. When Step returns false the run ends, with the place and reason left in
 * stray_. It is no TOML parser: other syntax errors pass without a report.
 */
#include "providers/toml_guard.h"

namespace brisca {

namespace {

enum class State { Normal, Comment, Basic, MultiBasic, Literal, MultiLiteral };

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  StrayCharacter Run() {
    while (at_ < text_.size()) {
      if (!Step()) return stray_;
    }
    return {};
  }

 private:
  bool Starts(std::string_view what) const { return text_.substr(at_).starts_with(what); }
  // Zero past the end allows looking ahead without a bounds check, as it equals no quote or blank
  // and is below 0x80.
  unsigned char Byte(std::size_t at) const {
    return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0;
  }

  // Moves one byte on, keeping the line and the column (which counts characters).
  void Advance() {
    const unsigned char byte = Byte(at_);
    if (byte == '\n') {
      ++line_;
      column_ = 1;
    } else if ((byte & 0xC0) != 0x80) {
      // UTF-8 continuation bytes (10xxxxxx) leave the column alone, so the three bytes E4 BD A0
      // move it by one.
      ++column_;
    }
    ++at_;
  }
  void Advance(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) Advance();
  }

  bool Refuse(std::string what) {
    stray_ = {line_, column_, std::move(what)};
    return false;
  }

  // A closing delimiter may be followed by up to two more quotes of its kind, which belong
  // to the string.
  void CloseMultiline(char quote) {
    Advance(3);
    // Five quotes in a row are consumed whole here; otherwise the fourth would open a new string
    // in the Normal state.
    for (int extra = 0; extra < 2 && Byte(at_) == static_cast<unsigned char>(quote); ++extra) {
      Advance();
    }
    state_ = State::Normal;
  }

  bool Escape(bool multiline) {
    Advance();  // the backslash
    if (Byte(at_) >= 0x80) return Refuse("an escape must be ASCII");
    if (multiline &&
        (Byte(at_) == ' ' || Byte(at_) == '\t' || Byte(at_) == '\r' || Byte(at_) == '\n')) {
      while (Byte(at_) == ' ' || Byte(at_) == '\t' || Byte(at_) == '\r' || Byte(at_) == '\n') {
        Advance();
      }
      if (Byte(at_) >= 0x80) {
        return Refuse("the text after a line-ending backslash must start with an ASCII character");
      }
      // The character after the blanks is left for Step, so a quote there can still begin the
      // closing delimiter.
      return true;
    }
    // Skipping the escaped character keeps an escaped quote from ending the string, and the second
    // of two backslashes from starting an escape.
    if (at_ < text_.size()) Advance();
    return true;
  }

  bool Step() {
    const unsigned char byte = Byte(at_);
    switch (state_) {
      case State::Normal:
        if (byte >= 0x80) return Refuse("a character outside a string or a comment must be ASCII");
        if (byte == '#') {
          state_ = State::Comment;
        } else if (Starts("\"\"\"")) {
          state_ = State::MultiBasic;
          // Two here and one below pass the whole opening delimiter, so none of its quotes counts
          // towards a closing one.
          Advance(2);
        } else if (byte == '"') {
          state_ = State::Basic;
        } else if (Starts("'''")) {
          state_ = State::MultiLiteral;
          Advance(2);
        } else if (byte == '\'') {
          state_ = State::Literal;
        }
        Advance();
        return true;
      case State::Comment:
        if (byte == '\n') state_ = State::Normal;
        Advance();
        return true;
      case State::Basic:
        if (byte == '\\') return Escape(false);
        if (byte == '"' || byte == '\n') state_ = State::Normal;
        Advance();
        return true;
      case State::MultiBasic:
        if (byte == '\\') return Escape(true);
        if (Starts("\"\"\"")) {
          CloseMultiline('"');
          return true;
        }
        Advance();
        return true;
      case State::Literal:
        if (byte == '\'' || byte == '\n') state_ = State::Normal;
        Advance();
        return true;
      case State::MultiLiteral:
        if (Starts("'''")) {
          CloseMultiline('\'');
          return true;
        }
        Advance();
        return true;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
  State state_ = State::Normal;
  StrayCharacter stray_;
};

}  // namespace

StrayCharacter FindStrayCharacter(std::string_view text) {
  return Scanner(text).Run();
}

}  // namespace brisca
