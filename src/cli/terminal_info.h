#pragma once
// What the CLI asks of the terminal it runs in.

namespace brisca::cli {

// Standard error is an interactive terminal (where a redrawn progress line makes sense).
bool StandardErrorIsTerminal();
// Standard output is an interactive terminal (where each row is shown the moment it is known).
bool StandardOutputIsTerminal();
// The width of the terminal behind standard error, or 80 when it cannot be told.
int TerminalColumns();

}  // namespace brisca::cli
