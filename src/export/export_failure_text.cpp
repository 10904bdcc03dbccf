#include "export/export_failure_text.h"

#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca {

namespace {

// The common reasons in the window's language; anything else as the system words it.
std::string Reason(std::error_code error) {
  struct Known {
    std::errc code;
    const char* text;
  };
  static const Known kKnown[] = {
      {std::errc::permission_denied, "没有写入权限"},
      {std::errc::operation_not_permitted, "没有写入权限"},
      {std::errc::read_only_file_system, "磁盘是只读的"},
      {std::errc::no_such_file_or_directory, "文件夹不存在"},
      {std::errc::not_a_directory, "路径中有一项不是文件夹"},
      {std::errc::is_a_directory, "已有同名的文件夹"},
      {std::errc::filename_too_long, "文件名太长"},
      {std::errc::no_space_on_device, "磁盘空间不足"},
      {std::errc::invalid_argument, "文件名无效"},
  };
  for (const Known& known : kKnown) {
    if (error == known.code) return Gbk(known.text);
  }
  return Gbk(error.message());
}

}  // namespace

std::string ExportFailureText(const ExportReport& report) {
  if (report.succeeded()) return {};
  const std::string file = GbkFromPath(report.firstFailedFile);
  const std::string reason = Reason(report.firstError);
  if (report.layout == ExportLayout::OneFile) {
    return Gbk("导出失败，无法写入文件：\r\n") + file + Gbk("\r\n原因：") + reason;
  }
  return Gbk("有") + std::to_string(report.failedFiles) + Gbk("个文件无法写入，第一个是：\r\n") +
         file + Gbk("\r\n原因：") + reason;
}

std::string ExportNumberingText(const ExportReport& report) {
  if (report.numberedFiles == 0) return {};
  return Gbk("有") + std::to_string(report.numberedFiles) +
         Gbk("行的标题与前面的行相同，文件名后加了编号，第一个是：\r\n") +
         GbkFromPath(report.firstNumberedFile);
}

}  // namespace brisca
