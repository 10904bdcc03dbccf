/*
 * Both directions pass through UTF-8, the form exchanged with QString's std::string conversions.
 */
#include "gui/qt_text.h"

#include "text/gbk.h"

namespace brisca::gui {

QString FromGbk(std::string_view gbk) {
  return QString::fromStdString(Utf8(gbk));
}

std::string ToGbk(const QString& text) {
  return Gbk(text.toStdString());
}

}  // namespace brisca::gui
