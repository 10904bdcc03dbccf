#pragma once
// The source boxes and the ids of the sources they stand for, in the order Search tests them
// (and the window remembers them).
#include <array>

#include "gui/main_window.h"

namespace brisca::gui {

struct SourceBox {
  QCheckBox* MainWindow::*box;
  const char* sourceId;  // whose definition's run and notice the box stands for
};

inline constexpr std::array<SourceBox, 4> kSourceBoxes{{
    {&MainWindow::选择框5, "web"},
    {&MainWindow::选择框4, "share"},
    {&MainWindow::选择框1, "bt1"},
    {&MainWindow::选择框3, "bt2"},
}};

}  // namespace brisca::gui
