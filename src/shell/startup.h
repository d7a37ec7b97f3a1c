#pragma once

// The program's start routine: registers the file types, creates the
// application object and runs its event loop.
int startapplication(int argc, char *argv[]);
