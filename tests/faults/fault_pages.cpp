#include "faults/fault_pages.h"

#include <cstdio>
#include <random>

namespace brisca::faults {

std::string Filler(std::size_t size) {
  static const std::string line =
      "<p class=\"pad\">lorem ipsum dolor sit amet, consectetur adipiscing elit 0123456789</p>\n";
  std::string filler;
  filler.reserve(size);
  while (filler.size() + line.size() <= size) filler += line;
  filler.append(size - filler.size(), '\n');
  return filler;
}

std::string PaddingHeaderLines(std::size_t size) {
  std::string lines;
  lines.reserve(size + 128);
  for (int n = 1; lines.size() < size; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "X-Padding-%05d: ", n);
    std::string line = name;
    line.append(80, static_cast<char>('a' + n % 26));
    line += "\r\n";
    if (lines.size() + line.size() > size) {
      // The last line is cut to length, keeping its CR LF.
      const std::size_t room = size - lines.size();
      if (room < std::string_view(name).size() + 3) break;
      line.erase(room - 2, line.size() - room);
    }
    lines += line;
  }
  return lines;
}

const std::string& InvalidUtf8Run() {
  static const std::string run =
      "\x80"                  // a lone continuation byte
      "\xC0\xAF"              // overlong "/"
      "\xE0\x80\xAF"          // overlong "/" in three bytes
      "\xED\xA0\x80"          // an encoded surrogate
      "\xF8\x88\x80\x80\x80"  // a five-byte form
      "\xF4\x90\x80\x80"      // above U+10FFFF
      "\xFF"                  // never a lead byte
      "\xE6\xB5"              // a three-byte character cut short (by the line feed)
      "\n";
  return run;
}

std::string WithInvalidUtf8(std::string_view page) {
  const std::string& run = InvalidUtf8Run();
  std::string out = run;
  for (char c : page) {
    out.push_back(c);
    if (c == '\n') out += run;
  }
  return out;
}

std::string GarbageBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string garbage(size, '\0');
  for (char& c : garbage) c = static_cast<char>(byte(random));
  // A status line would make it a (strange) HTTP answer instead of garbage.
  if (garbage.rfind("HTTP", 0) == 0) garbage[0] = '\x01';
  if (size >= 16) garbage[7] = '\0';  // zero bytes are part of garbage
  return garbage;
}

const std::string& CutTail() {
  static const std::string tail = Filler(4096);
  return tail;
}

std::string ErrorPage(int status, std::string_view reason) {
  const std::string title = std::to_string(status) + " " + std::string(reason);
  return "<html><head><title>" + title + "</title></head><body><h1>" + title +
         "</h1><p>The server refused the request.</p></body></html>\n";
}

const std::string& RedirectPage() {
  static const std::string page =
      "<html><head><title>302 Found</title></head><body>Moved.</body></html>\n";
  return page;
}

}  // namespace brisca::faults
