#pragma once
// Process start and end of the window program.

namespace brisca::gui {

// Starts the window layer, shows MainWindow and serves it until it is closed; closing it
// ends the process (running searches and exports end with it). Never returns normally.
int ProgramEntry(int argc, char** argv);

// Releases the process-wide texts. Runs once, however often it is called.
void ExitCleanup();

// Lets core routines pump the window's events: the hook does so when called on the thread
// that installed it (the GUI thread) and nothing on any other thread.
void InstallGuiMessageHook();

}  // namespace brisca::gui
