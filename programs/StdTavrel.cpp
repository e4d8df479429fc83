/*
 * Starts the full edition, which needs no run function passed in.
 */
#include "programs/ProgramMain.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, Edition::Full);
}
