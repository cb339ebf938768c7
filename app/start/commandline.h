#pragma once

// The command line that needs no window: the learner's log out to a CSV file or in
// from one, and the help. No display is needed, so it runs from a script or over ssh.

namespace tutor {

// Whether the program's first argument is one of the command line's options.
bool isCommand(const char *argument);
// Does what the arguments ask; the program's exit status.
int runCommand(int argc, char *argv[]);

} // namespace tutor
