#include "Main/DevRandom.h"

namespace
{
// The run time's starting state, as after srand(1).
quint32 g_nDevRandomState = 1;
} // namespace

void DevSrand(quint32 nSeed)
{
    g_nDevRandomState = nSeed;
}

int DevRand()
{
    g_nDevRandomState = g_nDevRandomState * 214013u + 2531011u;
    return int((g_nDevRandomState >> 16) & 0x7FFF);
}
