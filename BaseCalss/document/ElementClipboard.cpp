#include "BaseCalss/document/ElementClipboard.h"

namespace
{
CElementClipboard* g_pElementClipboard = nullptr;
} // namespace

CElementClipboard* GetElementClipboard()
{
    return g_pElementClipboard;
}

CElementClipboard* SetElementClipboard(CElementClipboard* pClipboard)
{
    CElementClipboard* pBefore = g_pElementClipboard;
    g_pElementClipboard = pClipboard;
    return pBefore;
}
