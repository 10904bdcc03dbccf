/*
 * Shows a source's notice in a message box with a tick box and stores the tick in the window's
 * settings, where the next call looks first and skips the box if it is set.
 */
#include "gui/source_notice.h"

#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/window_settings.h"
#include "gui/window_texts.h"
#include "providers/source_definition.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {
// The key follows the source's id, so a source given a new id shows its notice again.
QString SilencedKey(const SourceDefinition& source) {
  return QStringLiteral("notice/") + FromGbk(source.id);
}
}  // namespace

bool ShowSourceNotice(QWidget* parent, const SourceDefinition& source) {
  if (OpenWindowSettings()->value(SilencedKey(source), false).toBool()) return true;
  static const std::string caption = Gbk(texts::kBoxCaption);
  static const std::string dontShowAgain = Gbk(texts::kNoticeDontShowAgain);
  const BoxAnswer answer = ShowMessageBox(parent, source.notice, caption, BoxIcon::Information,
                                          BoxExtras{{}, {}, dontShowAgain, {}});
  // Opened again after the box: another window may have written the file meanwhile.
  if (answer.checked) OpenWindowSettings()->setValue(SilencedKey(source), true);
  return true;
}

}  // namespace brisca::gui
