#pragma once
// What the result list hands to the desktop: balloon tips at the mouse, the clipboard, and
// addresses opened by the system. Texts are GBK.
#include <QPoint>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brisca::gui {

// The balloon tip (BalloonTip) at the mouse cursor, no icon, no title. CR LF breaks the line.
void ShowTipAtMouse(std::string_view gbkText);
// The same tip at a point of the screen: where a keyboard action took place.
void ShowTipAt(const QPoint& globalPos, std::string_view gbkText);

// Replaces the clipboard's text (converted to Unicode at this edge). Returns false when
// there is no clipboard; callers ignore it.
bool PutTextOnClipboard(std::string_view gbkText);

// Only web addresses and magnet links are handed to the system: a row may hold anything a
// page produced (a local path, a message text, another scheme).
bool IsOpenableAddress(std::string_view gbkAddress);

// Hands an openable address to the system (QDesktopServices::openUrl). Returns false, and
// opens nothing, for any other text. When the system has no browser or handler for it, says
// so in a box and puts the address on the clipboard, to be pasted where it can be opened
// (still true: the text was an address).
bool OpenAddress(std::string_view gbkAddress);

// Opens a folder in the system's file manager (through the same opener); false when none did.
bool OpenFolder(const std::filesystem::path& folder);

// Tests replace the system's opener (addresses and folders); an empty function restores it.
void SetAddressOpener(std::function<bool(const QUrl&)> opener);

}  // namespace brisca::gui
