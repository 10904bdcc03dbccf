#pragma once
// Every message box of the program goes through here, so tests can answer a box in advance
// instead of hunting for modal windows.
#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace brisca::gui {

enum class BoxIcon { None, Error, Information };

struct ShownBox {
  QString text;
  QString caption;
  BoxIcon icon;
  QString detailedText;  // behind the box's details button; empty for none
};

// A modal box with one OK button; texts are GBK. Returns when the box is closed. A
// non-empty `gbkDetails` goes behind a details button (to be read and copied).
void ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                    BoxIcon icon, std::string_view gbkDetails = {});

// With a recorder set, boxes are handed to it (as if OK were pressed at once) instead of being
// shown. Tests only; an empty function restores real boxes.
void SetMessageBoxRecorder(std::function<void(const ShownBox&)> recorder);

}  // namespace brisca::gui
