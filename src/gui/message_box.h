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
  QString lead;          // the sentence shown above `text` (a failure's verdict); empty for none
  QString checkBox;      // the caption of a check box in the box ("不再提示"); empty for none
  QString action;        // the caption of a button beside OK; empty for none
};

// What a box holds besides its text and caption (all GBK; empty parts are left out).
struct BoxExtras {
  std::string_view details;   // behind a details button (to be read and copied)
  std::string_view lead;      // first, above the text: the one sentence that says what happened
  std::string_view checkBox;  // a check box under the text
  std::string_view action;    // a second button, beside OK
};

// How a box was closed.
struct BoxAnswer {
  bool checked = false;        // the check box was ticked
  bool actionPressed = false;  // the second button closed the box
};

// A modal box with one OK button; texts are GBK. Returns when the box is closed. A
// non-empty `gbkDetails` goes behind a details button (to be read and copied).
void ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                    BoxIcon icon, std::string_view gbkDetails = {});

// The same box with the extras; says how it was closed.
BoxAnswer ShowMessageBox(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                         BoxIcon icon, const BoxExtras& extras);

// With a recorder set, boxes are handed to it (as if OK were pressed at once, the check box
// left as it was) instead of being shown. Tests only; an empty function restores real boxes.
void SetMessageBoxRecorder(std::function<void(const ShownBox&)> recorder);

}  // namespace brisca::gui
