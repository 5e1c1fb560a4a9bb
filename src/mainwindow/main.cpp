/*
 * Hands the command line to ProgramEntry::run() and returns its result as the exit code.
 */
#include "ProgramEntry.h"

int main(int argc, char **argv)
{
    return ProgramEntry::run(argc, argv);
}
