#pragma once
// One request header a caller adds: a name and a value, never a line of text. The fetch
// joins it into the header block itself, so no value can break a line and start another.
#include <string>

namespace brisca {

struct HeaderField {
  std::string name;   // an HTTP token, or the field is dropped
  std::string value;  // every control byte (CR, LF, the rest below 0x20, DEL) is removed
};

}  // namespace brisca
