// CResourceImport: pool calendars by id, code or name, their creation and deletion, and the
// holidays of chosen years copied from a calendar source document. Every check runs before
// the first change, so a refused operation leaves the pool as it was.
#include "BaseCalss/pool/ResourceImport.h"

#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/Format.h"
#include "foundation/McpText.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace
{
constexpr int nFirstYear = 2000;
constexpr int nLastYear = 2099;
constexpr int nMaxUserNames = 20;

// A local file of the source address: a path or a "file:" URL. Empty for any other
// address (a network source is fetched by its caller, never by the XML loader).
QString LocalSourcePath(const QString& strPath)
{
    static const QRegularExpression reScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (!reScheme.match(strPath).hasMatch())
        return strPath;
    const QUrl url(strPath);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

CXmlNode CResourceImport::FindCalendar(int nId, const QString& strCode, const QString& strName, QString& strError)
{
    const int nGiven = (nId != -1) + !strCode.isEmpty() + !strName.isEmpty();
    if (nGiven == 0) {
        strError = CMcpText::Load(34593);
        return CXmlNode();
    }
    if (nGiven > 1) {
        strError = CMcpText::Load(34594);
        return CXmlNode();
    }
    if (nId != -1) {
        const CXmlNode calendar = m_pReference->GetNodeCalendar(nId);
        if (calendar.IsNull())
            strError = CMcpText::Format(34595, nId);
        return calendar;
    }
    if (!strCode.isEmpty()) {
        const QList<int>* pIds = m_pReference->FindCalendarIdsByCode(strCode);
        if (pIds == nullptr || pIds->isEmpty()) {
            strError = CMcpText::Format(34596, strCode);
            return CXmlNode();
        }
        if (pIds->size() > 1) {
            QStringList arrIds;
            for (const int nCalendarId : *pIds)
                arrIds += QString::number(nCalendarId);
            const QString strIds = arrIds.join(QStringLiteral(", "));
            strError = CMcpText::Format(34597, strCode, strIds);
            return CXmlNode();
        }
        return m_pReference->GetNodeCalendar(pIds->first());
    }
    const int nCalendarId = m_pReference->FindCalendarIdByName(strName);
    const CXmlNode calendar = nCalendarId == -1 ? CXmlNode() : m_pReference->GetNodeCalendar(nCalendarId);
    if (calendar.IsNull())
        strError = CMcpText::Format(34598, strName);
    return calendar;
}

CXmlNode CResourceImport::CreateCalendar()
{
    CTraceScope scope(u"CResourceImport::CreateCalendar");
    const CXmlNode calendar = m_pReference->NewCalendar();
    m_pReference->InvalidateSearchIndex();
    return calendar;
}

int CResourceImport::DeleteCalendar(const CXmlNode& calendar, QString& strError)
{
    CTraceScope scope(u"CResourceImport::DeleteCalendar");
    const int nId = CResourceReference::GetNodeId(calendar);
    if (m_pReference->GetCalendarCount() <= 1) {
        strError = CMcpText::Load(34599);
        return 0;
    }
    QStringList arrUsers;
    m_pReference->GetCalendarUsers(nId, arrUsers);
    if (!arrUsers.isEmpty()) {
        QString strNames = arrUsers.mid(0, nMaxUserNames).join(QStringLiteral(", "));
        if (arrUsers.size() > nMaxUserNames)
            strNames += QStringLiteral(", …");
        strError = CMcpText::Format(34600, static_cast<int>(arrUsers.size()), strNames);
        return 0;
    }
    calendar.GetParentNode().RemoveChild(calendar);
    m_pReference->InvalidateSearchIndex();
    return 1;
}

int LoadCalendarSourceDocument(const QString& strPath, CXmlDocument& document, QString& strError)
{
    CTraceScope scope(u"LoadCalendarSourceDocument");
    if (strPath.isEmpty()) {
        strError = CMcpText::Load(34601);
        return 0;
    }
    try {
        const QString strFile = LocalSourcePath(strPath);
        if (strFile.isEmpty()) {
            strError = CMcpText::Format(34604, strPath);
            return 0;
        }
        document = CXmlDocument::Create();
        InitDocumentXML(document);
        if (!document.Load(strFile)) {
            const CXmlParseError& error = document.GetParseError();
            // A file that cannot be read at all (missing, a pipe, a folder) has no line.
            strError = error.nLine > 0 ? CMcpText::Format(34602, strPath, error.nLine, error.strReason)
                                       : CMcpText::Format(34603, strPath, error.strReason);
            return 0;
        }
        const CXmlNode root = document.GetDocumentElement();
        if (root.IsNull() || root.SelectSingleNode(u"calendar").IsNull()) {
            strError = CMcpText::Format(34605, strPath);
            return 0;
        }
    } catch (const CXmlError& error) {
        strError = CMcpText::Format(34603, strPath, error.GetDescription());
        return 0;
    } catch (const std::exception&) {
        strError = CMcpText::Format(34604, strPath);
        return 0;
    }
    return 1;
}

CXmlNode FindCalendarInSourceDocument(const CXmlDocument& document, const QString& strKey, QString& strError)
{
    if (strKey.isEmpty()) {
        strError = CMcpText::Load(34606);
        return CXmlNode();
    }
    const CXmlNodeList calendars = document.GetDocumentElement().SelectNodes(u"calendar");
    for (const CXmlNode calendar : calendars)
        if (GetAttributStringXML(calendar, u"name") == strKey)
            return calendar;
    for (const CXmlNode calendar : calendars)
        if (FormatText(u"%d", GetAttributIntXML(calendar, u"id", -1)) == strKey)
            return calendar;
    strError = CMcpText::Format(34607, strKey);
    return CXmlNode();
}

int CResourceImport::ImportCalendarExeptionYears(const CXmlNode& calendar, const CXmlNode& sourceCalendar,
                                                 const QList<int>* pYears, const QList<qint64>* pSkipDates,
                                                 QList<SCalendarSourceYear>* pResults, QString& strError)
{
    CTraceScope scope(u"CResourceImport::ImportCalendarExeptionYears");
    if (calendar.IsNull() || sourceCalendar.IsNull()) {
        strError = CMcpText::Load(34608);
        return 0;
    }
    if (calendar.SelectSingleNode(u"exeption").IsNull()) {
        strError = CMcpText::Load(34609);
        return 0;
    }
    for (int nYear = nFirstYear; nYear <= nLastYear; ++nYear) {
        if (pYears != nullptr && !pYears->isEmpty() && !pYears->contains(nYear))
            continue;
        // Dates are "YYYY-MM-DD": the year and its dash select exactly the year's days.
        const QString strDays = FormatText(u"exeption/day[ starts-with( @date, '%d-' ) ]", nYear);
        const CXmlNodeList sourceDays = sourceCalendar.SelectNodes(strDays);
        if (sourceDays.IsEmpty())
            continue;
        SCalendarSourceYear result;
        result.m_nYear = nYear;
        result.m_nRemoved = calendar.SelectNodes(strDays).GetLength();
        RemoveNodesXML(calendar, strDays);
        const qint64 tYearStart = MakeModelTime(nYear, 1, 1);
        const qint64 tYearEnd = MakeModelTime(nYear + 1, 1, 1);
        for (const CXmlNode day : sourceDays) {
            const qint64 tDate = GetAttributDateXML(day, u"date", 0);
            // A date that does not read as a day of this year would land on another
            // year's day (1970-01-01 for an unreadable one): it is passed over.
            if (tDate < tYearStart || tDate >= tYearEnd)
                continue;
            if (pSkipDates != nullptr && pSkipDates->contains(tDate))
                continue;
            if (SetCalendarExeptionDay(calendar, tDate, QString(), QString()))
                ++result.m_nCreated;
        }
        if (pResults != nullptr)
            pResults->append(result);
    }
    m_pReference->InvalidateSearchIndex();
    return 1;
}
