#pragma once
#include "core/Edition.h"

// The entry sequence shared by both programs; the edition decides splash, database and names.
int RunProgram(int argc, char **argv, Edition edition);
