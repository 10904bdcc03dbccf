/*
 * Turns GBK text into Qt strings for the balloon tip, the clipboard and the system's opener.
 * Addresses and folders both leave through OpenUrl, which prefers the function set by
 * SetAddressOpener; an address must first pass IsOpenableAddress, while a folder goes straight
 * there as a local file URL.
 */
#include "gui/shell_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>

#include "gui/balloon_tip.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/window_texts.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {
// Built on first use; while it holds an empty function, OpenUrl falls back to QDesktopServices.
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

bool OpenUrl(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

void ShowTipAt(const QPoint& globalPos, std::string_view gbkText) {
  QString text = FromGbk(gbkText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  BalloonTip::ShowText(globalPos, text);
}

void ShowTipAtMouse(std::string_view gbkText) {
  ShowTipAt(QCursor::pos(), gbkText);
}

bool PutTextOnClipboard(std::string_view gbkText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(FromGbk(gbkText));
  return true;
}

bool IsOpenableAddress(std::string_view address) {
  // No blanks or control bytes anywhere: a shell must never see a second argument.
  for (char c : address) {
    // Without the cast, GBK bytes from 0x80 up would be negative where char is signed, and would
    // be refused as control bytes.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "magnet:?")) {
    // A magnet link has no host to look for; something must just follow the 8 characters of the
    // prefix.
    return address.size() > 8;
  } else {
    return false;
  }
  // A host must follow the scheme.
  return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool OpenAddress(std::string_view gbkAddress) {
  if (!IsOpenableAddress(gbkAddress)) return false;
  QUrl url(FromGbk(gbkAddress), QUrl::TolerantMode);
  if (!url.isValid()) return false;
  if (OpenUrl(url)) return true;
  static const std::string caption = Gbk(texts::kBoxCaption);
  static const std::string copied = Gbk(texts::kNoHandlerCopiedText);
  static const std::string notCopied = Gbk(texts::kNoHandlerText);
  // The clipboard is tried while the text is being built because its result picks the wording: the
  // box speaks of a copy only when one was made.
  const std::string text =
      (PutTextOnClipboard(gbkAddress) ? copied : notCopied) + "\r\n" + std::string(gbkAddress);
  ShowMessageBox(QApplication::activeWindow(), text, caption, BoxIcon::Information);
  return true;
}

bool OpenFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
  const QString name = QString::fromStdWString(folder.wstring());
#else
  const QString name = QFile::decodeName(folder.string().c_str());
#endif
  return OpenUrl(QUrl::fromLocalFile(name));
}

void SetAddressOpener(std::function<bool(const QUrl&)> opener) {
  Opener() = std::move(opener);
}

}  // namespace brisca::gui
