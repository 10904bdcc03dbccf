#include "gui/message_box.h"

#include <QMessageBox>
#include <QPointer>

#include "gui/qt_text.h"

namespace brisca::gui {

namespace {
std::function<void(const ShownBox&)>& Recorder() {
  static std::function<void(const ShownBox&)> recorder;
  return recorder;
}
}  // namespace

void ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                    BoxIcon icon, std::string_view gbkDetails) {
  ShownBox box{FromGbk(gbkText), FromGbk(gbkCaption), icon, FromGbk(gbkDetails)};
  if (Recorder()) {
    Recorder()(box);
    return;
  }
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  if (icon == BoxIcon::Error) qtIcon = QMessageBox::Critical;
  if (icon == BoxIcon::Information) qtIcon = QMessageBox::Information;
  QMessageBox message(qtIcon, box.caption, box.text, QMessageBox::Ok, parent);
  if (!box.detailedText.isEmpty()) message.setDetailedText(box.detailedText);
  message.exec();
}

void SetMessageBoxRecorder(std::function<void(const ShownBox&)> recorder) {
  Recorder() = std::move(recorder);
}

}  // namespace brisca::gui
