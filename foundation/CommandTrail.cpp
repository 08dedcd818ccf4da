#include "foundation/CommandTrail.h"

#include <algorithm>
#include <cstdio>

char16_t g_szCommandHistory[g_nCommandHistorySize] = u"*";
std::uint16_t g_nLastDialog = 5;

namespace
{

int TrailLength()
{
    int n = 0;
    while (n < g_nCommandHistorySize && g_szCommandHistory[n] != 0)
        ++n;
    return n;
}

} // namespace

void AddCommandToHistory(int nCommandId)
{
    char szItem[16];
    const int nItemLength = std::snprintf(szItem, sizeof szItem, "%d", nCommandId);
    int nLength = TrailLength();
    // The original counted bytes of a wide buffer: (n + L) * 2 + 4 must stay within 2048.
    if ((nLength + nItemLength) * 2 + 4 > g_nCommandHistorySize * 2) {
        const int nDrop = std::min(nLength, 2 * (nItemLength + 2));
        std::copy(g_szCommandHistory + nDrop, g_szCommandHistory + nLength + 1, g_szCommandHistory);
        nLength -= nDrop;
    }
    if (nLength + 1 + nItemLength >= g_nCommandHistorySize)
        return;
    g_szCommandHistory[nLength++] = u',';
    for (int i = 0; i < nItemLength; ++i)
        g_szCommandHistory[nLength++] = char16_t(szItem[i]);
    g_szCommandHistory[nLength] = 0;
}

void RecordLastDialog(int nKind)
{
    g_nLastDialog = static_cast<std::uint16_t>(nKind);
}
