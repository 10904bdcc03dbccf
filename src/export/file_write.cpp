/*
 * Writes a file through a stream and turns a failure into an error code, taking the reason from
 * errno.
 */
#include "export/file_write.h"

#include <cerrno>
#include <fstream>

namespace brisca {

namespace {
std::error_code LastError() {
  if (errno != 0) return {errno, std::generic_category()};
  return std::make_error_code(std::errc::io_error);
}
}  // namespace

std::error_code WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  // Cleared first, so that a value left by an earlier call is not reported as this write's error.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return LastError();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();  // flushes: a full disk shows up here
  if (out.fail()) return LastError();
  return {};
}

}  // namespace brisca
