#include "BaseCalss/files/LockExt.h"

#include "foundation/Assert.h"
#include "foundation/Format.h"
#include "foundation/ServerLockClient.h"
#include "foundation/TraceScope.h"

namespace
{
QString TrimBlanks(const QString& strText)
{
    qsizetype nStart = 0;
    qsizetype nEnd = strText.size();
    while (nStart < nEnd && strText[nStart] == u' ')
        ++nStart;
    while (nEnd > nStart && strText[nEnd - 1] == u' ')
        --nEnd;
    return strText.mid(nStart, nEnd - nStart);
}
} // namespace

CLockExt::CLockExt() = default;

CLockExt::~CLockExt()
{
    CLockExt::Unlock();
    CLock::Unlock();
}

void CLockExt::Unlock()
{
    CTraceScope scope(u"CLockExt::Unlock");
    if (m_bReferenceLocked || m_bProjectLocked) {
        CServerLockClient* pClient = GetServerLockClient();
        if (VELM_ASSERT(pClient)) {
            if (m_bReferenceLocked)
                pClient->UnlockReference(m_nClientId);
            else if (!m_strProjectIds.isEmpty())
                pClient->UnlockProjectsCall(QString(m_strProjectIds).replace(QLatin1Char(' '), QLatin1Char(',')),
                                            m_nClientId);
            else
                pClient->UnlockProjectCall(m_nProjectId, m_nClientId);
        }
    }
    m_bReferenceLocked = 0;
    m_bProjectLocked = 0;
}

void CLockExt::UnlockProject(int nProjectId)
{
    CTraceScope scope(u"CLockExt::UnlockProject");
    if (!m_bProjectLocked)
        return;
    const QString strKey = FormatText(u" %d ", nProjectId);
    QString strList = QLatin1Char(' ') + m_strProjectIds + QLatin1Char(' ');
    if (strList.contains(strKey)) {
        CServerLockClient* pClient = GetServerLockClient();
        if (VELM_ASSERT(pClient))
            pClient->UnlockProjectCall(nProjectId, m_nClientId);
        strList.replace(strKey, QStringLiteral(" "));
    }
    m_strProjectIds = TrimBlanks(strList);
}
