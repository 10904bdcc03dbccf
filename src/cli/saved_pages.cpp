#include "cli/saved_pages.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "cli/output_text.h"

namespace brisca::cli {

namespace {

constexpr char kIndexFile[] = "pages.tsv";

std::string PageFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.html", number);
  return name;
}

// A cell of pages.tsv: the program's GBK, its controls gone and a tab, CR or LF a space, so a
// line is always one answer of five columns.
std::string IndexCell(std::string_view gbk) {
  return ToOutput(gbk, OutputEncoding::Gbk, LineBreaks::AsSpaces);
}

int ErrorOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

}  // namespace

SavedPages::SavedPages(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string SavedPages::WriteError(const std::string& name, int error) const {
  return "--save-pages: cannot write " + (folder_ / name).string() + ": " + std::strerror(error);
}

SavedPages::File SavedPages::OpenNewFile(const std::string& name, std::string& error) const {
  const std::filesystem::path path = folder_ / name;
  std::error_code removed;
  // An old file (or a link) of the same name goes; the name is then made anew ("x": the
  // open fails when an entry is back, a symbolic link included).
  std::filesystem::remove(path, removed);
  errno = 0;
  File file(std::fopen(path.string().c_str(), "wbx"));
  if (!file) error = WriteError(name, ErrorOr(EEXIST));
  return file;
}

bool SavedPages::WriteNewFile(const std::string& name, std::string_view bytes,
                              std::string& error) const {
  File file = OpenNewFile(name, error);
  if (!file) return false;
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                       std::fflush(file.get()) == 0;
  const int writeError = ErrorOr(EIO);
  // Closing flushes what is left: a full disk may show up only here.
  errno = 0;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    error = WriteError(name, written ? ErrorOr(EIO) : writeError);
    return false;
  }
  return true;
}

bool SavedPages::AppendToIndex(std::string_view line, std::string& error) {
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), index_.get()) != line.size() ||
      std::fflush(index_.get()) != 0) {
    error = WriteError(kIndexFile, ErrorOr(EIO));
    return false;
  }
  return true;
}

bool SavedPages::Open(std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  index_ = OpenNewFile(kIndexFile, error);  // kept open for the lines to come
  if (!index_) return false;
  return AppendToIndex("number\tstatus\tmethod\tpurpose\taddress\n", error);
}

bool SavedPages::Save(const TracedRequest& request, std::string_view body, std::string& error) {
  if (!WriteNewFile(PageFileName(request.number), body, error)) return false;
  const std::string status = request.failure != FetchFailure::kNone
                                 ? std::string(RequestFailureName(request.failure))
                                 : std::to_string(request.status);
  return AppendToIndex(std::to_string(request.number) + '\t' + status + '\t' +
                           IndexCell(request.method) + '\t' + IndexCell(request.purpose) + '\t' +
                           IndexCell(request.address) + '\n',
                       error);
}

}  // namespace brisca::cli
