#pragma once
// The export window, opened from the result list's popup menu.
class QWidget;

namespace brisca {
class ResultList;

namespace gui {
// Opens ExportWindow (non-modal, no owner) on `results`, or brings the open one to the front.
// Returns the window.
QWidget* OpenExportWindow(ResultList& results);
// The open export window, or nullptr.
QWidget* CurrentExportWindow();
}  // namespace gui
}  // namespace brisca
