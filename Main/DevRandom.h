#pragma once

// The draws of the developers' commands: the run time's 15-bit generator (0-32767) with
// one state for the whole program, seeded only where a command says so. glibc's rand()
// is 31-bit, which the commands' ranges do not assume. User-interface thread only.
#include <QtGlobal>

void DevSrand(quint32 nSeed);
int DevRand();
