#pragma once
// The checks a definition's texts pass before it is used: address templates name only known
// placeholders and fetch only over http or https, patterns compile, names are plain.
#include <string>
#include <string_view>
#include <vector>

namespace brisca {

// Every "{name}" of `text` in order (names only).
std::vector<std::string> TemplatePlaceholders(std::string_view text);

// Why `text` is no good as a template (empty when it is): a "{" that opens no "{name}", or a
// name not in `known`; with `fetched`, a scheme other than http:// or https://.
std::string TemplateProblem(std::string_view text, const std::vector<std::string>& known,
                            bool fetched);

// Whether the GBK `pattern` compiles in the program's pattern dialect.
bool PatternCompiles(std::string_view pattern);

// Lower-case letters, digits, "_" and "-", starting with a letter: ids and capture names.
bool IsPlainName(std::string_view name);

// Letters, digits, ".", "-" and "_", optionally ":" and a port: what a host key may hold.
bool IsHostText(std::string_view host);

}  // namespace brisca
