#pragma once

// Which program is running. Set once by the program's main; every library compiles once and
// asks this at run time.
enum class Edition { Full, Simple };

Edition CurrentEdition();
void SetEdition(Edition e);
inline bool IsSimpleEdition()
{
    return CurrentEdition() == Edition::Simple;
}
