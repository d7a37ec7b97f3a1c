/*
 * Hands the command-line arguments to the startup code and returns its exit status.
 */
#include "shell/startup.h"

int main(int argc, char *argv[])
{
    return startapplication(argc, argv);
}
