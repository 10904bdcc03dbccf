/*
 * Shows modal boxes built from GBK texts and reports how they were closed. The overload taking
 * plain details wraps them in BoxExtras and calls the other, which converts every text into a
 * ShownBox before it either hands that to the recorder or runs a QMessageBox.
 */
#include "gui/message_box.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "gui/qt_text.h"

namespace brisca::gui {

namespace {
// The static is built on first use, and returning a reference lets one function serve both reading
// and replacing the recorder.
std::function<void(const ShownBox&)>& Recorder() {
  static std::function<void(const ShownBox&)> recorder;
  return recorder;
}
}  // namespace

void ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                    BoxIcon icon, std::string_view gbkDetails) {
  ShowMessageBox(parent, gbkText, gbkCaption, icon, BoxExtras{gbkDetails, {}, {}, {}});
}

BoxAnswer ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                         BoxIcon icon, const BoxExtras& extras) {
  const ShownBox box{FromGbk(gbkText),        FromGbk(gbkCaption),  icon,
                     FromGbk(extras.details), FromGbk(extras.lead), FromGbk(extras.checkBox),
                     FromGbk(extras.action)};
  if (Recorder()) {
    Recorder()(box);
    // The default answer has both flags false.
    return {};
  }
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  if (icon == BoxIcon::Error) qtIcon = QMessageBox::Critical;
  if (icon == BoxIcon::Information) qtIcon = QMessageBox::Information;
  QMessageBox message(qtIcon, box.caption, box.text, QMessageBox::Ok, parent);
  if (!box.lead.isEmpty()) {
    // The sentence is the box's text; what the run said follows it unchanged.
    message.setText(box.lead);
    message.setInformativeText(box.text);
  }
  if (!box.detailedText.isEmpty()) message.setDetailedText(box.detailedText);
  if (!box.checkBox.isEmpty()) message.setCheckBox(new QCheckBox(box.checkBox, &message));
  QPushButton* action = nullptr;
  if (!box.action.isEmpty()) {
    action = message.addButton(box.action, QMessageBox::AcceptRole);
    // Keeps Enter on OK, so the action is taken only when chosen deliberately.
    message.setDefaultButton(QMessageBox::Ok);
  }
  message.exec();
  BoxAnswer answer;
  answer.checked = message.checkBox() != nullptr && message.checkBox()->isChecked();
  // An added button has no standard code to test in exec's result, so the pointers are compared.
  answer.actionPressed = action != nullptr && message.clickedButton() == action;
  return answer;
}

void SetMessageBoxRecorder(std::function<void(const ShownBox&)> recorder) {
  Recorder() = std::move(recorder);
}

}  // namespace brisca::gui
