// The program: from the command line to the exit status.
#pragma once

// Gets the command line as C programs do (the program name first) and returns the exit status:
// 0 after a successful download, otherwise the final status code.
int qel_main(int argc, char** argv);
