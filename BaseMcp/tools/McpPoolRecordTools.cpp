// The record edits of the unit of work: create, update and delete one pool element through
// the pool's record import, with the shift calendar of persons and teams beside it.
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/DateTimeText.h"
#include "foundation/McpText.h"

#include <cmath>
#include <optional>
#include <utility>

namespace
{
constexpr int nMaxNames = 20;

// The element of a shift calendar: the person of an employee entry, a team itself.
CXmlNode ShiftCycleOwner(int nKind, const CXmlNode& element)
{
    return nKind == typeResourceEmployee ? element.GetParentNode() : element;
}

CMcpJson RecordEditJson(int nKind, const CXmlNode& element, const char* pszOutcome)
{
    CMcpJson result = CMcpJson::object();
    result["type"] = McpJsonString(McpCatalogTypeName(nKind));
    result["outcome"] = CMcpJson::string(pszOutcome);
    if (element.IsNull())
        return result;
    result["id"] = CMcpJson::number(CResourceReference::GetNodeId(element));
    const QString strCode = CResourceReference::GetNodeCode(element);
    if (!strCode.isEmpty())
        result["code"] = McpJsonString(strCode);
    if (nKind == typeResourceEmployee) {
        const CXmlNode person = element.GetParentNode();
        const QString strLast = CResourceReference::GetNodeLastName(person);
        const QString strFirst = CResourceReference::GetNodeFirstName(person);
        const QString strName =
            !strLast.isEmpty() && !strFirst.isEmpty() ? strLast + QStringLiteral(", ") + strFirst : strLast + strFirst;
        result["name"] = McpJsonString(strName);
        return result;
    }
    const QString strName = CResourceReference::GetNodeName(element);
    if (!strName.isEmpty())
        result["name"] = McpJsonString(strName);
    const QString strGroup = CResourceReference::GetNodeName(element.GetParentNode());
    if (!strGroup.isEmpty())
        result["group"] = McpJsonString(strGroup);
    return result;
}

// A calendar the fields name must be one of the working copy's; the import would quietly
// clear the reference instead. 0 (or no number) leaves the element without a calendar of
// its own, as the import reads it.
bool CheckCalendarColumn(int nKind, const QStringList& arrColumns, QString& strError)
{
    const int nColumn = FindImportColumn(nKind, u"calendarId");
    if (nColumn < 0 || nColumn >= arrColumns.size() || arrColumns[nColumn].isEmpty())
        return true;
    const int nId = ReadLeadingInt(GetFirstWord(arrColumns[nColumn]));
    if (nId == 0 || (nId > 0 && !McpPoolWorkCopy()->GetNodeCalendar(nId).IsNull()))
        return true;
    McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
    strError = CMcpText::Format(34259, nId);
    return false;
}

// The employment dates come in the tool's date forms (07.10.2026, 7.10.26, 2026-10-07); the
// import reads only the display form, whose two-digit year cannot carry every day, and would
// store any other text as 1970-01-01. So each given date is read here, taken out of the
// columns and written to the person afterwards; an unreadable one refuses the edit.
struct SEmploymentDates {
    std::optional<qint64> tStart;
    std::optional<qint64> tFinish;
};

bool ReadDateColumns(int nKind, QStringList& arrColumns, SEmploymentDates& dates, QString& strError)
{
    const std::pair<QStringView, std::optional<qint64>*> keys[] = {{u"employedFrom", &dates.tStart},
                                                                   {u"employedTo", &dates.tFinish}};
    for (const auto& [strKey, pDate] : keys) {
        const int nColumn = FindImportColumn(nKind, strKey);
        if (nColumn < 0 || nColumn >= arrColumns.size() || arrColumns[nColumn].isEmpty())
            continue;
        qint64 tDate = 0;
        if (!McpParseDate(arrColumns[nColumn], strKey.toString(), tDate, strError))
            return false;
        *pDate = tDate;
        arrColumns[nColumn].clear();
    }
    return true;
}

// Writes the dates read by ReadDateColumns to the person; true when a stored one changed.
bool WriteEmploymentDates(int nKind, const CXmlNode& element, const SEmploymentDates& dates)
{
    if (nKind != typeResourceEmployee)
        return false;
    const CXmlNode person = element.GetParentNode();
    const QString strBefore = person.GetXml();
    if (dates.tStart)
        CResourceReference::SetNodeWorkStartDate(person, *dates.tStart);
    if (dates.tFinish)
        CResourceReference::SetNodeWorkFinishDate(person, *dates.tFinish);
    return person.GetXml() != strBefore;
}

// The common start of create and update: the unit, the kind, the columns and, when given,
// the shift cycles. False with the request's message.
bool ReadEdit(SMcpRequest& request, int& nKind, QStringList& arrColumns, SEmploymentDates& dates, bool& bCycles,
              CArray<SCalendarCycle>& arrCycles)
{
    if (!McpPoolRequireWorkUnit(request) || !McpArgCatalogType(request.arguments, nKind, request.strError) ||
        !McpArgRecordFields(nKind, request.arguments, arrColumns, request.strError) ||
        !CheckCalendarColumn(nKind, arrColumns, request.strError) ||
        !ReadDateColumns(nKind, arrColumns, dates, request.strError))
        return false;
    const CMcpJson* pFields = McpJsonFind(request.arguments, u"fields");
    bCycles = pFields && pFields->is_object() && McpArgPresent(*pFields, u"shiftCycles");
    return !bCycles || McpArgShiftCycles(*pFields, nKind, arrCycles, request.strError);
}

CXmlNode FindElement(CResourceImport& import, SMcpRequest& request, int nKind)
{
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(request.arguments, u"id"); pId && pId->is_number()) {
        if (!McpJsonTruncate(*pId, nId) || nId < INT_MIN || nId > INT_MAX)
            nId = -2;
    }
    return import.FindElement(nKind, int(nId), McpArgString(request.arguments, u"code"), request.strError);
}

bool IsSameCycles(const CArray<SCalendarCycle>& first, const CArray<SCalendarCycle>& second)
{
    if (first.GetSize() != second.GetSize())
        return false;
    for (int n = 0; n < first.GetSize(); ++n) {
        if (first[n].m_timeStart != second[n].m_timeStart || first[n].m_timeFinish != second[n].m_timeFinish ||
            first[n].m_nCalendarId != second[n].m_nCalendarId)
            return false;
    }
    return true;
}
} // namespace

void McpToolResourceCreate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    int nKind = 0;
    QStringList arrColumns;
    bool bCycles = false;
    CArray<SCalendarCycle> arrCycles;
    SEmploymentDates dates;
    if (!ReadEdit(*pRequest, nKind, arrColumns, dates, bCycles, arrCycles))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode element = import.CreateElement(nKind, arrColumns);
    if (element.IsNull()) {
        pRequest->strError = CMcpText::Load(34510);
        return;
    }
    WriteEmploymentDates(nKind, element, dates);
    if (bCycles)
        CResourceReference::SetNodeCalendarCycleArray(ShiftCycleOwner(nKind, element), arrCycles);
    pCopy->BuildCaches();
    pRequest->result = RecordEditJson(nKind, element, "created");
}

void McpToolResourceUpdate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    int nKind = 0;
    QStringList arrColumns;
    bool bCycles = false;
    CArray<SCalendarCycle> arrCycles;
    SEmploymentDates dates;
    if (!ReadEdit(*pRequest, nKind, arrColumns, dates, bCycles, arrCycles))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode element = FindElement(import, *pRequest, nKind);
    if (element.IsNull())
        return;
    bool bCyclesChanged = false;
    if (bCycles) {
        const CXmlNode owner = ShiftCycleOwner(nKind, element);
        CArray<SCalendarCycle> arrStored;
        CResourceReference::GetNodeCalendarCycleArray(owner, arrStored);
        CResourceReference::SetNodeCalendarCycleArray(owner, arrCycles);
        bCyclesChanged = !IsSameCycles(arrStored, arrCycles);
    }
    import.UpdateElement(nKind, element, arrColumns);
    const bool bDatesChanged = WriteEmploymentDates(nKind, element, dates);
    bool bUnchanged = false;
    for (const SImportRecord& line : *import.GetReport())
        bUnchanged = bUnchanged || line.m_typeResult == typeImportResultUnchanged;
    bUnchanged = bUnchanged && !bDatesChanged;
    pCopy->BuildCaches();
    pRequest->result = RecordEditJson(nKind, element, bUnchanged && !bCyclesChanged ? "unchanged" : "updated");
}

void McpToolResourceDelete(CKalmoroDoc*, SMcpRequest* pRequest)
{
    int nKind = 0;
    if (!McpPoolRequireWorkUnit(*pRequest) || !McpArgCatalogType(pRequest->arguments, nKind, pRequest->strError))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    const CXmlNode element = FindElement(import, *pRequest, nKind);
    if (element.IsNull())
        return;
    QStringList arrNames;
    pCopy->GetReferencingResources(element, nKind, CResourceReference::GetNodeId(element), arrNames);
    if (!arrNames.isEmpty()) {
        QString strNames = QStringList(arrNames.mid(0, nMaxNames)).join(QStringLiteral(", "));
        if (arrNames.size() > nMaxNames)
            strNames += QStringLiteral(", \u2026");
        pRequest->strError = CMcpText::Format(34511, int(arrNames.size()), strNames);
        McpSetLastErrorCode(MCP_ERR_STILL_REFERENCED);
        return;
    }
    pRequest->result = RecordEditJson(nKind, element, "deleted");
    import.DeleteElement(nKind, element);
    pCopy->BuildCaches();
}
