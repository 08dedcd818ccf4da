#include "foundation/Logger.h"

#include "foundation/ProgramFolders.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace
{
constexpr qsizetype nMaxMessage = 4096;
constexpr qsizetype nMaxLine = 4095;
} // namespace

// Made before every other static object and so destroyed after all of them: static objects
// of other files trace from their destructors at exit (the application pool's lock).
CLogger theLogger __attribute__((init_priority(101)));

CLogger::~CLogger() = default;

QString CLogger::GetLogFilePath()
{
    return GetProgramDataFolder() + QStringLiteral("/Kalmoro.log");
}

void CLogger::WriteLine(unsigned nLevel, QStringView strFormat, std::span<const CFormatArg> args)
{
    // Lines may come from several threads (a project read on several threads traces).
    static std::mutex s_mutex;
    const std::lock_guard<std::mutex> lock(s_mutex);
    QString strMessage = FormatTextV(strFormat, args);
    if (strMessage.size() > nMaxMessage)
        strMessage.truncate(nMaxMessage);
    if (strMessage == m_strLast || strMessage == m_strPrevious) {
        ++m_nCount;
        return;
    }

    // The local wall clock: the log is read by people next to the machine.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const QString strTime = FormatText(u"%02d/%02d/%04d %02d:%02d:%02d.%03d", date.day(), date.month(), date.year(),
                                       time.hour(), time.minute(), time.second(), time.msec());
    const int nCount = m_nCount;
    m_nCount = nCount + 1;
    QString strLine = FormatText(u"%s ,%d, %d, %s\n", strTime, nCount, static_cast<int>(nLevel), strMessage);
    if (strLine.size() > nMaxLine)
        strLine.truncate(nMaxLine);

    if (!m_strPath.isEmpty()) {
        // One write per line, appended: a second instance tracing at the same moment cannot
        // split a line. Line ends are CR LF, as in the log files support tools read.
        strLine.replace(u'\n', QStringLiteral("\r\n"));
        QFile file(m_strPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            file.write(strLine.toUtf8());
    }

    m_strPrevious = m_strLast;
    m_strLast = strMessage;
}
