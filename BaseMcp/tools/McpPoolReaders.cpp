#include "BaseMcp/tools/McpPoolReaders.h"

#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

namespace
{
const char16_t* const g_pszCatalogKeywords[] = {u"role",     u"team",           u"employee",
                                                u"material", u"machine_role",   u"machine",
                                                u"project_category", u"project_status", u"project_customer"};

bool FailDate(unsigned nId, const CMcpErrorCode* pCode, const QString& strLabel, const QString& strText,
              QString& strError)
{
    strError = CMcpText::Format(nId, strLabel, strText);
    if (pCode)
        McpSetLastErrorCode(*pCode);
    return false;
}
} // namespace

bool McpParseDate(const QString& strText, const QString& strLabel, qint64& tTime, QString& strError)
{
    const QByteArray bytes = strText.toLatin1();
    const char* psz = bytes.constData();
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    bool bRead = false;
    if (strText.size() > 9 && strText.at(4) == u'-' && strText.at(7) == u'-') {
        int nCount = std::sscanf(psz, "%d-%d-%dT%d:%d:%d", &nYear, &nMonth, &nDay, &nHour, &nMinute, &nSecond);
        if (nCount < 3)
            nCount = std::sscanf(psz, "%d-%d-%d %d:%d:%d", &nYear, &nMonth, &nDay, &nHour, &nMinute, &nSecond);
        if (nCount == 3 || nCount == 5 || nCount == 6) {
            const QString strRest = strText.mid(10);
            for (const QChar ch : strRest) {
                if (ch == u'Z' || ch == u'z' || ch == u'+' || ch == u'-')
                    return FailDate(34254, &MCP_ERR_TIME_ZONE_UNSUPPORTED, strLabel, strText, strError);
            }
            bRead = true;
        }
    }
    if (!bRead) {
        if (std::sscanf(psz, "%d.%d.%d", &nDay, &nMonth, &nYear) != 3)
            return FailDate(34256, &MCP_ERR_INVALID_DATE_FORMAT, strLabel, strText, strError);
    }
    if (nDay < 1 || nDay > 31 || nMonth < 1 || nMonth > 12)
        return FailDate(34256, &MCP_ERR_INVALID_DATE_FORMAT, strLabel, strText, strError);
    if (nYear >= 0 && nYear < 100)
        nYear += 2000;
    if (nYear < 1980 || nYear > 2200)
        return FailDate(34578, nullptr, strLabel, strText, strError);
    const QDate date(nYear, nMonth, nDay);
    if (!date.isValid())
        return FailDate(34577, nullptr, strLabel, strText, strError);
    tTime = QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    return true;
}

QString McpJsonValueText(const CMcpJson& value)
{
    if (value.is_string())
        return McpQString(value.as_string());
    if (value.is_boolean())
        return value.as_bool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.is_number()) {
        const double dValue = value.as_double();
        if (std::isfinite(dValue) && dValue == std::trunc(dValue) && std::fabs(dValue) < 9.2e18)
            return QString::number(qint64(dValue));
        char szBuffer[64];
        std::snprintf(szBuffer, sizeof(szBuffer), "%g", dValue);
        return QString::fromLatin1(szBuffer);
    }
    return QString();
}

bool McpArgCatalogType(const CMcpJson& arguments, int& nKind, QString& strError)
{
    const QString strType = McpArgString(arguments, u"type");
    if (strType.isEmpty()) {
        strError = CMcpText::Load(34506);
        return false;
    }
    for (int n = 0; n < int(std::size(g_pszCatalogKeywords)); ++n) {
        if (strType == QStringView(g_pszCatalogKeywords[n])) {
            nKind = n;
            return true;
        }
    }
    strError = CMcpText::Format(34507, strType);
    return false;
}

bool McpArgRecordFields(int nKind, const CMcpJson& arguments, QStringList& arrColumns, QString& strError)
{
    int nCount = 0;
    GetImportColumnKeys(nKind, nCount);
    arrColumns = QStringList(nCount, QString());
    if (!McpArgPresent(arguments, u"fields"))
        return true;
    const CMcpJson* pFields = McpJsonFind(arguments, u"fields");
    if (!pFields->is_object()) {
        strError = CMcpText::Load(34508);
        return false;
    }
    for (const auto& [strKey, value] : pFields->as_object()) {
        const QString strName = McpQString(strKey);
        if (strName == u"shiftCycles")
            continue;
        const int nColumn = FindImportColumn(nKind, strName);
        if (nColumn < 0) {
            strError = CMcpText::Format(34509, strName, McpCatalogTypeName(nKind), GetImportColumnKeyList(nKind));
            return false;
        }
        arrColumns[nColumn] = McpJsonValueText(value);
    }
    return true;
}

bool McpArgShiftCycles(const CMcpJson& fields, int nKind, CArray<SCalendarCycle>& arrCycles, QString& strError)
{
    arrCycles.RemoveAll();
    if (nKind != typeResourceTeam && nKind != typeResourceEmployee) {
        strError = CMcpText::Format(34634, McpCatalogTypeName(nKind));
        return false;
    }
    const CMcpJson* pList = McpJsonFind(fields, u"shiftCycles");
    if (!pList || !pList->is_array()) {
        strError = CMcpText::Load(34635);
        return false;
    }
    CResourceReference* pCopy = McpPoolWorkCopy();
    int nNumber = 0;
    for (const CMcpJson& element : pList->as_array()) {
        ++nNumber;
        if (!element.is_object()) {
            strError = CMcpText::Format(34636, nNumber);
            return false;
        }
        SCalendarCycle cycle;
        if (!McpParseDate(McpArgString(element, u"from"), QStringLiteral("shiftCycles[%1].from").arg(nNumber),
                          cycle.m_timeStart, strError))
            return false;
        cycle.m_timeFinish = cycle.m_timeStart;
        if (McpArgPresent(element, u"to")) {
            if (!McpParseDate(McpArgString(element, u"to"), QStringLiteral("shiftCycles[%1].to").arg(nNumber),
                              cycle.m_timeFinish, strError))
                return false;
            if (cycle.m_timeFinish < cycle.m_timeStart) {
                strError = CMcpText::Load(34616);
                return false;
            }
        }
        const double dId = McpArgNumber(element, u"calendarId", 0);
        const int nId = std::isfinite(dId) && std::fabs(dId) < 2e9 ? int(dId) : 0;
        if (nId < 1 || !pCopy || pCopy->GetNodeCalendar(nId).IsNull()) {
            strError = CMcpText::Format(34259, nId);
            McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
            return false;
        }
        cycle.m_nCalendarId = nId;
        for (int m = 0; m < arrCycles.GetSize(); ++m) {
            const SCalendarCycle& earlier = arrCycles[m];
            if (earlier.m_timeStart <= cycle.m_timeFinish && earlier.m_timeFinish >= cycle.m_timeStart) {
                strError = CMcpText::Format(34637, m + 1, McpFormatDate(earlier.m_timeStart),
                                            McpFormatDate(earlier.m_timeFinish), nNumber,
                                            McpFormatDate(cycle.m_timeStart), McpFormatDate(cycle.m_timeFinish));
                return false;
            }
        }
        arrCycles.Add(cycle);
    }
    return true;
}

bool McpArgAbsenceOwnerType(const CMcpJson& arguments, int& nKind, QString& strError)
{
    const QString strType = McpArgString(arguments, u"type");
    if (strType.isEmpty() || strType == u"employee") {
        nKind = typeResourceEmployee;
        return true;
    }
    if (strType == u"team") {
        nKind = typeResourceTeam;
        return true;
    }
    strError = CMcpText::Format(34512, strType);
    return false;
}

CMcpJson McpAbsenceJson(const SCalendarExeption& absence)
{
    CMcpJson object = CMcpJson::object();
    object["from"] = McpJsonString(McpFormatDate(absence.m_timeStart));
    object["to"] = McpJsonString(McpFormatDate(absence.m_timeFinish));
    object["type"] = McpJsonString(absence.m_strType);
    return object;
}

bool McpArgAbsencePeriods(const CMcpJson& arguments, CArray<SCalendarExeption>& arrAbsences, QString& strError)
{
    arrAbsences.RemoveAll();
    if (!McpArgPresent(arguments, u"periods"))
        return true;
    const CMcpJson* pList = McpJsonFind(arguments, u"periods");
    if (!pList->is_array()) {
        strError = CMcpText::Load(34513);
        return false;
    }
    int nNumber = 0;
    for (const CMcpJson& element : pList->as_array()) {
        ++nNumber;
        if (!element.is_object()) {
            strError = CMcpText::Format(34514, nNumber);
            return false;
        }
        SCalendarExeption absence;
        if (!McpParseDate(McpArgString(element, u"from"), QStringLiteral("zeitraeume[%1].von").arg(nNumber),
                          absence.m_timeStart, strError))
            return false;
        absence.m_timeFinish = absence.m_timeStart;
        if (McpArgPresent(element, u"to") &&
            !McpParseDate(McpArgString(element, u"to"), QStringLiteral("zeitraeume[%1].bis").arg(nNumber),
                          absence.m_timeFinish, strError))
            return false;
        absence.m_strType = McpArgString(element, u"type");
        if (absence.m_strType.size() != 1) {
            strError = CMcpText::Format(34515, nNumber);
            return false;
        }
        arrAbsences.Add(absence);
    }
    return true;
}

bool McpArgTimeWindow(const CMcpJson& arguments, qint64 tDefaultFrom, qint64 tDefaultTo, qint64& tFrom, qint64& tTo,
                      QString& strError)
{
    tFrom = tDefaultFrom;
    tTo = tDefaultTo;
    if (McpArgPresent(arguments, u"timeWindow")) {
        const CMcpJson* pWindow = McpJsonFind(arguments, u"timeWindow");
        if (!pWindow->is_object()) {
            strError = CMcpText::Load(34516);
            return false;
        }
        if (!McpParseDate(McpArgString(*pWindow, u"from"), QStringLiteral("timeWindow.from"), tFrom, strError) ||
            !McpParseDate(McpArgString(*pWindow, u"to"), QStringLiteral("timeWindow.to"), tTo, strError))
            return false;
    }
    if (tFrom == 0 || tTo == 0) {
        strError = CMcpText::Load(34517);
        return false;
    }
    return true;
}

CResourceReference* McpProjectPool(CKalmoroDoc* pDoc)
{
    if (!pDoc || !pDoc->m_pBase || !pDoc->m_pBase->m_pMainPack)
        return nullptr;
    return pDoc->m_pBase->m_pMainPack->GetReference();
}

void McpProjectPeriod(CKalmoroDoc* pDoc, qint64& tFrom, qint64& tTo)
{
    tFrom = tTo = 0;
    if (!pDoc || !pDoc->m_pBase || !pDoc->m_pBase->m_pMainPack)
        return;
    const CPack* pMain = pDoc->m_pBase->m_pMainPack;
    tFrom = pMain->m_timeStart;
    tTo = std::max(pMain->m_timeFinish, pMain->GetLastFinishTime());
}

bool McpArgPeriod(CKalmoroDoc* pDoc, SMcpRequest& request, qint64& tFrom, qint64& tTo)
{
    McpProjectPeriod(pDoc, tFrom, tTo);
    const QString strFrom = McpArgString(request.arguments, u"from");
    const QString strTo = McpArgString(request.arguments, u"to");
    if (!strFrom.isEmpty() && !McpParseDateTime(strFrom, QStringLiteral("from"), tFrom, request.strError))
        return false;
    if (!strTo.isEmpty() && !McpParseDateTime(strTo, QStringLiteral("to"), tTo, request.strError))
        return false;
    if (tFrom >= tTo) {
        request.strError = CMcpText::Load(34309);
        return false;
    }
    return true;
}
