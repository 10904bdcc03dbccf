#pragma once
// The export window, opened from the result list's popup menu.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace brisca {
class ResultList;
struct ResultRow;

namespace gui {
// Opens ExportWindow (non-modal, no owner) on `results`, or brings the open one to the front.
// Returns the window.
QWidget* OpenExportWindow(ResultList& results);
// The rows an export writes, read when it starts.
using ExportRows = std::function<std::vector<ResultRow>()>;
// The same on the rows `rows` gives (the result table's rows as shown).
QWidget* OpenExportWindow(ExportRows rows);
// The open export window, or nullptr.
QWidget* CurrentExportWindow();

// Exports started whose end the GUI thread has not handled yet (0 or 1: the picture buttons of
// every export window stay disabled while one runs).
int RunningExports();

// Where the folder dialog starts: the user's download folder when there is one, else home.
QString ExportStartFolder();

// Tests: stands in for the folder dialog (parent, caption; an empty result is a cancel). An
// empty function restores the dialog.
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption)>;
void SetExportFolderChooser(FolderChooser chooser);
// Tests: called on the export thread after each row with the number of rows handled so far.
// Taken when an export starts.
void SetExportRowObserver(std::function<void(int rowsHandled)> observer);
}  // namespace gui
}  // namespace brisca
