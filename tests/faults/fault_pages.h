#pragma once
// The bytes the fault server puts into its broken answers. Pure functions, so that a test can
// say exactly what arrived: the fault server sends these, the expectations are built from
// them.
#include <cstddef>
#include <string>
#include <string_view>

namespace brisca::faults {

// The size of the huge body's filler: 20 MB.
inline constexpr std::size_t kHugeBodyFillerBytes = 20u * 1024u * 1024u;
// The size of the padding in the huge header block: 100 KB.
inline constexpr std::size_t kHugeHeaderPaddingBytes = 100u * 1024u;

// `size` bytes of plain HTML (ASCII lines) that carry none of the sources' markers.
std::string Filler(std::size_t size);

// Header lines ("X-Padding-0001: ...\r\n" ...) of `size` bytes in all, none of them known
// to HTTP or to the program.
std::string PaddingHeaderLines(std::size_t size);

// Malformed UTF-8 of every kind (a byte that never starts a character, overlong forms, a
// sequence cut short, a lone continuation byte, an encoded surrogate, a five-byte form),
// ending in a line feed so that it cannot swallow what follows it.
const std::string& InvalidUtf8Run();
// `page` with InvalidUtf8Run() in front and after each of its line feeds: the page's own
// lines stay whole.
std::string WithInvalidUtf8(std::string_view page);

// `size` random bytes from a fixed seed, zero bytes included; never the start of an HTTP
// status line.
std::string GarbageBytes(std::size_t size, unsigned seed);

// What a body cut short carries after the whole page (the rest of the announced length never
// comes).
const std::string& CutTail();

// The page of an HTTP error status: "<title>403 Forbidden</title>" ..., no markers.
std::string ErrorPage(int status, std::string_view reason);

// The body of the fault server's redirects.
const std::string& RedirectPage();

}  // namespace brisca::faults
