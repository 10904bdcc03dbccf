#pragma once
// Names of the exported files. A row's title becomes a file name, so whatever the title holds,
// the file must land in the chosen folder and nowhere else.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace brisca {

// A cleaned title made safe as the stem of one file name inside a folder (GBK in, GBK out).
// CleanExportTitle already maps "/", "\\" and the other characters Windows forbids, but its
// search steps over the byte after any byte of 0x80 or more, so such a character can survive
// behind a stray high byte and then reappear as itself when the name is converted to the file
// system's encoding. This step walks real GBK characters (lead 0x81-0xFE, trail 0x40-0xFE but
// not 0x7F) and maps every single-byte character the same way CleanExportTitle would; control
// bytes (NUL included) are dropped, and a byte of 0x81 or more that starts no character
// becomes "?", so the stem is well-formed GBK. A stem that Windows reserves for a device (CON,
// NUL, COM1 ...) gets a leading "_", so the export never writes to a device instead of a file.
std::string SafeFileStem(std::string_view cleanedTitle);

// folder / (stem + ".txt"), the name converted from GBK to the file system's encoding. Fails
// with std::errc::invalid_argument, leaving the result empty, when the name would not be one
// plain entry of `folder` (the last guard; SafeFileStem output always passes).
std::filesystem::path ExportFilePath(const std::filesystem::path& folder, std::string_view stem,
                                     std::error_code& error);

// "导出结果共为" + rowCount + "个！": the stem of the first template's file (GBK).
std::string OneFileStem(int rowCount);

}  // namespace brisca
