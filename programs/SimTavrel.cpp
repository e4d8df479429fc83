/*
 * Starts the simple edition and hands its result back as exit code.
 */
#include "programs/SimpleProgram.h"

int main(int argc, char **argv)
{
    return RunSimpleProgram(argc, argv);
}
