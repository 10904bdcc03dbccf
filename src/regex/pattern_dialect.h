#pragma once
// Patterns are written in the scripting dialect (ECMAScript, 3rd edition); PCRE2 reads some of
// its escapes differently. This rewrites a pattern so that PCRE2 gives it the dialect's meaning.
#include <string>
#include <string_view>

namespace brisca::regex {

// `pattern` is UTF-8 (a backslash byte is always a backslash). Escapes of letters that the
// dialect does not define stand for the letter itself, where PCRE2 would read a feature of its
// own (\A \Z \z \G \K \Q…\E \h \R \N \p \X …) or refuse the pattern; \v is the vertical tab
// (PCRE2: any vertical space, a line feed too); in a character class \B is the letter and "["
// a plain character (PCRE2 would start a POSIX class such as [:alpha:] there). \s also takes the
// full-width space U+3000 (in either form of engine_text.h) and \S leaves it out, inside and
// outside classes. With `multiline`, "$" also meets the end of a line that ends in CR LF,
// before the CR, and not between the CR and the LF, so that no CR stays at the end of what a
// line's pattern takes. Everything else is kept as written, escaped backslashes included.
std::string ToEngineSyntax(std::string_view pattern, bool multiline);

}  // namespace brisca::regex
