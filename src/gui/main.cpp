/*
 * Passes the command line to ProgramEntry, whose return value becomes the exit code.
 */
#include "gui/program_entry.h"

int main(int argc, char** argv) {
  return brisca::gui::ProgramEntry(argc, argv);
}
