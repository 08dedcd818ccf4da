#include "foundation/TraceScope.h"

#include "foundation/Logger.h"

CTraceScope::CTraceScope(QStringView strName, unsigned nEntryLevel, unsigned nExitLevel)
    : m_strName(strName), m_nExitLevel(nExitLevel)
{
    if (nEntryLevel / 1000 <= static_cast<unsigned>(theLogger.m_nLevel))
        theLogger.Log(nEntryLevel, u"< %s", m_strName.toString());
}

CTraceScope::~CTraceScope()
{
    if (m_nExitLevel / 1000 <= static_cast<unsigned>(theLogger.m_nLevel))
        theLogger.Log(m_nExitLevel, u" >%s", m_strName.toString());
}
