#include "foundation/Lock.h"

#include "foundation/Assert.h"
#include "foundation/FileSecurity.h"
#include "foundation/Format.h"
#include "foundation/TraceScope.h"
#include "platform/FileLock.h"
#include "platform/SystemNames.h"

#include <cerrno>
#include <ctime>

namespace
{
// The current local time in the run-time library's "%c " form; empty when it fails.
QString CurrentTimeText()
{
    char szTime[128] = {};
    const std::time_t now = std::time(nullptr);
    const std::tm* pLocal = std::localtime(&now);
    if (!pLocal || std::strftime(szTime, sizeof(szTime), "%c ", pLocal) == 0)
        return {};
    return QString::fromLocal8Bit(szTime);
}

QString NameOrUnknown(const QString& strName)
{
    return strName.isEmpty() ? QStringLiteral("unknown") : strName;
}
} // namespace

CLock::CLock() : m_strOwnerFormat(QStringLiteral("Computer:%s  User:%s")) {}

CLock::~CLock()
{
    CLock::Unlock();
}

bool CLock::Lock(const QString& strLockPath, bool bGrantAccess, bool bWriteTime)
{
    CTraceScope scope(u"CLockExt::Lock");
    if (!VELM_ASSERT(!m_pFile))
        return false;
    auto pFile = std::make_unique<CFileLock>();
    m_bHeldElsewhere = false;
    m_nLockFailure = 0;
    if (!pFile->Acquire(strLockPath)) {
        const int nError = errno;
        m_bHeldElsewhere = pFile->WasHeldElsewhere();
        m_nLockFailure = m_bHeldElsewhere ? 0 : (nError != 0 ? nError : EIO);
        return false;
    }
    const QString strLine = (bWriteTime ? CurrentTimeText() : QString()) + GetOwnerText();
    // The lock stays ours even when the line cannot be written: another instance then
    // shows an empty owner line, as for an unreadable lock file.
    const bool bWritten = pFile->WriteContent(strLine.toUtf8());
    Q_UNUSED(bWritten);
    if (bGrantAccess)
        GrantFileAccess(strLockPath);
    m_pFile = std::move(pFile);
    return true;
}

bool CLock::Unlock()
{
    CTraceScope scope(u"CLock::Unlock");
    if (!m_pFile)
        return false;
    m_pFile->ReleaseAndDelete();
    m_pFile.reset();
    return true;
}

QString CLock::GetLockPath() const
{
    return m_pFile ? m_pFile->Path() : QString();
}

QString CLock::GetOwnerText() const
{
    return FormatOwnerText(CSystemNames::ComputerName(), CSystemNames::UserName());
}

QString CLock::FormatOwnerText(const QString& strComputer, const QString& strUser) const
{
    return FormatText(m_strOwnerFormat, NameOrUnknown(strComputer), NameOrUnknown(strUser));
}
