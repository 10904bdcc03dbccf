#pragma once
// What a person sees of a piece of HTML, on GBK text: character references decoded, tags
// dropped, blanks collapsed. Only bytes below 0x40 are looked for ("<", ">", "&", ";",
// blanks), and no GBK trail byte is one of them, so a two-byte character is never split.
#include <string>
#include <string_view>

namespace brisca {

// Every character reference decoded: the names of HTML 4 (&amp; &lt; &quot; &eacute; …),
// &apos;, &#N; and &#xH;. A reference that names nothing, names a control character, or whose
// character GBK cannot hold stays as written; a no-break space becomes a space.
std::string DecodeReferences(std::string_view text);

// Runs of blanks (space, tab, CR, LF, form feed) as one space, none at either end.
std::string CollapseBlanks(std::string_view text);

// The html_text step: tags (and comments) dropped, then references decoded, then blanks
// collapsed, so that a decoded "<" is never taken for the start of a tag.
std::string HtmlText(std::string_view text);

}  // namespace brisca
