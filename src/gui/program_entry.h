#pragma once
// Process start and end of the window program.
#include <QString>

namespace brisca::gui {

// Starts the window layer, shows MainWindow and serves it until it is closed; closing it
// ends the process (running searches and exports end with it). Never returns normally.
int ProgramEntry(int argc, char** argv);

// Qt's own texts (the buttons of message boxes, "Show Details…", the folder picker) in
// simplified Chinese, as the rest of the window, whatever the locale: Qt's translation
// qtbase_zh_CN from `folder` (by default Qt's translations folder). Returns false, and
// changes nothing, when the file is missing or unreadable: the texts stay Qt's English ones.
// Call after the application object exists.
bool InstallChineseQtTexts(const QString& folder = {});

// Releases the process-wide texts. Runs once, however often it is called.
void ExitCleanup();

// Lets core routines pump the window's events: the hook does so when called on the thread
// that installed it (the GUI thread) and nothing on any other thread.
void InstallGuiMessageHook();

}  // namespace brisca::gui
