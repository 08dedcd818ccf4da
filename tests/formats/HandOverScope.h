#pragma once

// Sets the document kind of the open and restores it.
#include "BaseCalss/document/ProgramState.h"

class CHandOverScope
{
public:
    explicit CHandOverScope(int nKind) : m_nSaved(g_nSourceHandOver) { g_nSourceHandOver = nKind; }
    ~CHandOverScope() { g_nSourceHandOver = m_nSaved; }
    CHandOverScope(const CHandOverScope&) = delete;
    CHandOverScope& operator=(const CHandOverScope&) = delete;

private:
    int m_nSaved;
};
