// The calendar tools of the unit of work: create, update and delete a pool calendar.
#include "BaseCalss/calendar/CalendarDay.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpCalendarFields.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "BaseMcp/tools/McpWeekdayKeys.h"
#include "foundation/McpText.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace
{
constexpr qsizetype nMaxText = 255;
// The fields of a create or update, all checked before the first is written.
struct SCalendarFields {
    std::optional<QString> strName;
    std::optional<QString> strCode;
    std::optional<QString> strNotes;
    std::optional<quint32> nColor;
};

bool ParseColor(const QString& strText, quint32& nColor)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(strText).hasMatch())
        return false;
    const quint32 nRed = strText.mid(1, 2).toUInt(nullptr, 16);
    const quint32 nGreen = strText.mid(3, 2).toUInt(nullptr, 16);
    const quint32 nBlue = strText.mid(5, 2).toUInt(nullptr, 16);
    nColor = nRed + 256 * nGreen + 65536 * nBlue;
    return true;
}

// Reads the fields; the week's days are looked up in the calendar (a new calendar has all
// seven). False with the message and nothing written.
bool ReadFields(const CMcpJson& arguments, const char16_t* pszName, const char16_t* pszCode, const CXmlNode& calendar,
                SCalendarFields& fields, QString& strError)
{
    if (McpArgPresent(arguments, pszName))
        fields.strName = McpArgString(arguments, pszName).left(nMaxText);
    if (McpArgPresent(arguments, pszCode))
        fields.strCode = McpArgString(arguments, pszCode).left(nMaxText);
    if (McpArgPresent(arguments, u"notes"))
        fields.strNotes = McpArgString(arguments, u"notes").left(nMaxText);
    if (McpArgPresent(arguments, u"color")) {
        const QString strColor = McpArgString(arguments, u"color");
        quint32 nColor = 0;
        if (!ParseColor(strColor, nColor)) {
            strError = CMcpText::Format(34258, strColor);
            return false;
        }
        fields.nColor = nColor;
    }
    if (McpArgPresent(arguments, u"week")) {
        const CMcpJson* pWeek = McpJsonFind(arguments, u"week");
        if (!pWeek->is_object()) {
            strError = CMcpText::Load(34520);
            return false;
        }
        for (const auto& [strKey, value] : pWeek->as_object()) {
            const QString strDay = McpQString(strKey);
            const int nWeekDay = McpWeekdayOfKey(strDay);
            if (nWeekDay == 0) {
                strError = CMcpText::Format(34521, strDay);
                return false;
            }
            const CXmlNode day = calendar.IsNull() ? CXmlNode()
                                                   : calendar.SelectSingleNode(
                                                         QStringLiteral("week/dayweek[ @id = '%1' ]").arg(nWeekDay));
            if (!calendar.IsNull() && day.IsNull()) {
                strError = CMcpText::Format(34522, strDay);
                return false;
            }
        }
    }
    return true;
}

void WriteFields(const CXmlNode& calendar, const SCalendarFields& fields, const CMcpJson& arguments)
{
    if (fields.strName)
        calendar.SetAttribute(u"name", *fields.strName);
    if (fields.strCode)
        calendar.SetAttribute(u"code", *fields.strCode);
    if (fields.strNotes)
        calendar.SetAttribute(u"notes", *fields.strNotes);
    if (fields.nColor)
        CResourceReference::SetNodeRgbColor(calendar, *fields.nColor);
    if (const CMcpJson* pWeek = McpJsonFind(arguments, u"week"); pWeek && pWeek->is_object()) {
        for (const auto& [strKey, value] : pWeek->as_object()) {
            const CXmlNode day = calendar.SelectSingleNode(
                QStringLiteral("week/dayweek[ @id = '%1' ]").arg(McpWeekdayOfKey(McpQString(strKey))));
            if (!day.IsNull())
                day.SetAttribute(u"shift", McpJsonValueText(value));
        }
    }
}

CXmlNode FindCalendar(CResourceImport& import, const CMcpJson& arguments, QString& strError)
{
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(arguments, u"id"); pId && pId->is_number()) {
        if (!McpJsonTruncate(*pId, nId) || nId < INT_MIN || nId > INT_MAX)
            nId = -2;
    }
    return import.FindCalendar(int(nId), McpArgString(arguments, u"code"), McpArgString(arguments, u"name"),
                               strError);
}

bool ReadRange(const CMcpJson& arguments, qint64& tFrom, qint64& tTo, CArray<SCalendarDay>& arrDays,
               QString& strError)
{
    if (!McpArgPresent(arguments, u"range")) {
        strError = CMcpText::Load(34523);
        return false;
    }
    const CMcpJson* pRange = McpJsonFind(arguments, u"range");
    if (!pRange->is_object()) {
        strError = CMcpText::Load(34524);
        return false;
    }
    if (McpArgPresent(*pRange, u"year")) {
        const double dYear = McpArgNumber(*pRange, u"year", 0);
        const int nYear = dYear > -1e6 && dYear < 1e6 ? int(dYear) : 0;
        if (nYear < 1980 || nYear > 2200) {
            strError = CMcpText::Format(34579, nYear);
            return false;
        }
        const QString strLabel = QStringLiteral("range.year");
        if (!McpParseDate(QStringLiteral("01.01.%1").arg(nYear), strLabel, tFrom, strError) ||
            !McpParseDate(QStringLiteral("31.12.%1").arg(nYear), strLabel, tTo, strError))
            return false;
    } else if (!McpParseDate(McpArgString(*pRange, u"from"), QStringLiteral("range.from"), tFrom, strError) ||
               !McpParseDate(McpArgString(*pRange, u"to"), QStringLiteral("range.to"), tTo, strError)) {
        return false;
    }
    if (!McpArgPresent(arguments, u"exceptionDays"))
        return true;
    const CMcpJson* pDays = McpJsonFind(arguments, u"exceptionDays");
    if (!pDays->is_array()) {
        strError = CMcpText::Load(34525);
        return false;
    }
    int nNumber = 0;
    for (const CMcpJson& element : pDays->as_array()) {
        ++nNumber;
        if (!element.is_object()) {
            strError = CMcpText::Format(34526, nNumber);
            return false;
        }
        SCalendarDay day;
        if (!McpParseDate(McpArgString(element, u"date"), QStringLiteral("ausnahmetage[%1].datum").arg(nNumber),
                          day.m_timeDate, strError))
            return false;
        day.m_strShift = McpArgString(element, u"shift");
        const QString strWeekday = McpArgString(element, u"asWeekday");
        if (!strWeekday.isEmpty()) {
            const int nWeekDay = McpWeekdayOfKey(strWeekday);
            if (nWeekDay == 0) {
                strError = CMcpText::Format(34527, nNumber, strWeekday);
                return false;
            }
            day.m_strWeekDay = QString::number(nWeekDay);
        }
        arrDays.Add(day);
    }
    return true;
}

// A copy of the update's arguments in which only "newName" and "newCode" rename.
CMcpJson RenameArguments(const CMcpJson& arguments)
{
    CMcpJson copy = arguments;
    for (const char* pszKey : {"name", "code"}) {
        if (copy.has_field(pszKey))
            copy.erase(pszKey);
    }
    if (const CMcpJson* pName = McpJsonFind(arguments, u"newName"))
        copy["name"] = *pName;
    if (const CMcpJson* pCode = McpJsonFind(arguments, u"newCode"))
        copy["code"] = *pCode;
    return copy;
}
} // namespace

CMcpJson McpCalendarOutcomeJson(const CXmlNode& calendar, const char* pszOutcome)
{
    CMcpJson result = CMcpJson::object();
    result["outcome"] = CMcpJson::string(pszOutcome);
    result["id"] = CMcpJson::number(CResourceReference::GetNodeId(calendar));
    result["name"] = McpJsonString(CResourceReference::GetNodeName(calendar));
    const QString strCode = CResourceReference::GetNodeCode(calendar);
    if (!strCode.isEmpty())
        result["code"] = McpJsonString(strCode);
    return result;
}

void McpToolCalendarCreate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpPoolRequireWorkUnit(*pRequest))
        return;
    SCalendarFields fields;
    if (!ReadFields(pRequest->arguments, u"name", u"code", CXmlNode(), fields, pRequest->strError))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode calendar = import.CreateCalendar();
    if (calendar.IsNull()) {
        pRequest->strError = CMcpText::Load(34528);
        return;
    }
    WriteFields(calendar, fields, pRequest->arguments);
    pCopy->BuildCaches();
    pRequest->result = McpCalendarOutcomeJson(calendar, "created");
}

void McpToolCalendarUpdate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpPoolRequireWorkUnit(*pRequest))
        return;
    const CMcpJson& arguments = pRequest->arguments;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode calendar = FindCalendar(import, arguments, pRequest->strError);
    if (calendar.IsNull())
        return;
    const bool bRange = McpArgPresent(arguments, u"range") || McpArgPresent(arguments, u"exceptionDays");
    qint64 tFrom = 0, tTo = 0;
    CArray<SCalendarDay> arrDays;
    if (bRange && !ReadRange(arguments, tFrom, tTo, arrDays, pRequest->strError))
        return;
    const CMcpJson fieldArguments = RenameArguments(arguments);
    SCalendarFields fields;
    if (!ReadFields(fieldArguments, u"name", u"code", calendar, fields, pRequest->strError))
        return;
    const QString strBefore = calendar.GetXml();
    // The day replacement checks its range and days before it writes; only then are the
    // fields (all checked above) written, so a refused update changes nothing.
    SExeptionDayResult counts;
    if (bRange) {
        if (!CResourceReference::UpdateNodeExeptionDays(calendar, tFrom, tTo, arrDays, counts, pRequest->strError))
            return;
    }
    WriteFields(calendar, fields, fieldArguments);
    pCopy->BuildCaches();
    pRequest->result = McpCalendarOutcomeJson(calendar, calendar.GetXml() != strBefore ? "updated" : "unchanged");
    if (bRange) {
        CMcpJson range = CMcpJson::object();
        range["from"] = McpJsonString(McpFormatDate(tFrom));
        range["to"] = McpJsonString(McpFormatDate(tTo));
        pRequest->result["range"] = range;
        pRequest->result["created"] = CMcpJson::number(counts.m_nCreated);
        pRequest->result["removed"] = CMcpJson::number(counts.m_nRemoved);
        pRequest->result["unchanged"] = CMcpJson::number(counts.m_nUnchanged);
    }
}

void McpToolCalendarDelete(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpPoolRequireWorkUnit(*pRequest))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode calendar = FindCalendar(import, pRequest->arguments, pRequest->strError);
    if (calendar.IsNull())
        return;
    const CMcpJson result = McpCalendarOutcomeJson(calendar, "deleted");
    if (!import.DeleteCalendar(calendar, pRequest->strError))
        return;
    pCopy->BuildCaches();
    pRequest->result = result;
}
