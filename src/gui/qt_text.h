#pragma once
// GBK text (the core's) to and from Qt's Unicode strings, at the window's edge.
#include <QString>
#include <string>
#include <string_view>

namespace brisca::gui {

QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);

}  // namespace brisca::gui
