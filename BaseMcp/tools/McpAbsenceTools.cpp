// The absence tools: the list of one person's or team's absences, and the reconciliation
// of many holders' absences inside time windows in the unit of work.
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/McpText.h"

#include <vector>

namespace
{
struct SAbsenceFilter {
    bool bFrom = false;
    bool bTo = false;
    qint64 tFrom = 0;
    qint64 tTo = 0;
    QString strType;

    bool Keeps(const SCalendarExeption& absence) const
    {
        return (!bFrom || absence.m_timeFinish >= tFrom) && (!bTo || tTo >= absence.m_timeStart) &&
               (strType.isEmpty() || absence.m_strType == strType);
    }
};

CMcpJson AbsenceListJson(const CXmlNode& holder, const SAbsenceFilter& filter)
{
    CArray<SCalendarExeption> absences;
    CResourceReference::GetNodeCalendarExeptionArray(holder, absences);
    CMcpJson list = CMcpJson::array();
    size_t nIndex = 0;
    for (int n = 0; n < absences.GetSize(); ++n) {
        if (filter.Keeps(absences[n]))
            list[nIndex++] = McpAbsenceJson(absences[n]);
    }
    return list;
}

QString HolderName(int nKind, const CXmlNode& holder)
{
    return nKind == typeResourceEmployee ? CResourceReference::GetNodePersonName(holder)
                                         : CResourceReference::GetNodeName(holder);
}

// The holder by "id" or "code" of the arguments.
CXmlNode FindHolder(CResourceReference* pPool, const CMcpJson& arguments, int nKind, QString& strError)
{
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(arguments, u"id"); pId && pId->is_number()) {
        if (!McpJsonTruncate(*pId, nId) || nId < INT_MIN || nId > INT_MAX)
            nId = -2;
    }
    CResourceImport import(pPool, nullptr);
    return import.FindAbsenceNode(nKind, int(nId), McpArgString(arguments, u"code"), strError);
}

struct SSyncEntry {
    int nKind = 0;
    CXmlNode holder;
    qint64 tFrom = 0;
    qint64 tTo = 0;
    CArray<SCalendarExeption> periods;
};

// The check of one entry; nothing is written.
bool ReadSyncEntry(CResourceReference* pPool, const CMcpJson& entry, qint64 tSharedFrom, qint64 tSharedTo,
                   SSyncEntry& sync, QString& strError)
{
    return McpArgAbsenceOwnerType(entry, sync.nKind, strError) &&
           !(sync.holder = FindHolder(pPool, entry, sync.nKind, strError)).IsNull() &&
           McpArgTimeWindow(entry, tSharedFrom, tSharedTo, sync.tFrom, sync.tTo, strError) &&
           McpArgAbsencePeriods(entry, sync.periods, strError);
}
} // namespace

void McpToolAbsenceList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CMcpJson& arguments = pRequest->arguments;
    int nKind = 0;
    if (!McpArgAbsenceOwnerType(arguments, nKind, pRequest->strError))
        return;
    CResourceReference* pPool = McpPoolWorkCopy();
    if (!pPool)
        pPool = &g_reference;
    (void)pDoc;
    const CXmlNode holder = FindHolder(pPool, arguments, nKind, pRequest->strError);
    if (holder.IsNull())
        return;
    SAbsenceFilter filter;
    filter.bFrom = McpArgPresent(arguments, u"from");
    filter.bTo = McpArgPresent(arguments, u"to");
    if (filter.bFrom &&
        !McpParseDate(McpArgString(arguments, u"from"), QStringLiteral("from"), filter.tFrom, pRequest->strError))
        return;
    if (filter.bTo && !McpParseDate(McpArgString(arguments, u"to"), QStringLiteral("to"), filter.tTo, pRequest->strError))
        return;
    filter.strType = McpArgString(arguments, u"absenceType");
    CMcpJson result = CMcpJson::object();
    result["type"] = CMcpJson::string(nKind == typeResourceEmployee ? "employee" : "team");
    result["id"] = CMcpJson::number(CResourceReference::GetNodeId(holder));
    result["name"] = McpJsonString(HolderName(nKind, holder));
    result["absences"] = AbsenceListJson(holder, filter);
    if (nKind == typeResourceEmployee && McpArgBool(arguments, u"includeTeams", false)) {
        QList<int> teamIds;
        for (const CXmlNode& entry : holder.SelectNodes(u"employee")) {
            const int nTeamId = CResourceReference::GetNodeTeamId(entry);
            if (nTeamId > 0 && !teamIds.contains(nTeamId))
                teamIds.append(nTeamId);
        }
        CMcpJson teams = CMcpJson::array();
        size_t nIndex = 0;
        for (const int nTeamId : teamIds) {
            const CXmlNode team = pPool->GetNodeResource(typeResourceTeam, nTeamId);
            if (team.IsNull())
                continue;
            CMcpJson object = CMcpJson::object();
            object["id"] = CMcpJson::number(nTeamId);
            object["name"] = McpJsonString(CResourceReference::GetNodeName(team));
            object["absences"] = AbsenceListJson(team, filter);
            teams[nIndex++] = object;
        }
        result["teams"] = teams;
    }
    pRequest->result = result;
}

void McpToolAbsenceSync(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpPoolRequireWorkUnit(*pRequest))
        return;
    const CMcpJson& arguments = pRequest->arguments;
    const CMcpJson* pEntries = McpJsonFind(arguments, u"entries");
    if (!pEntries || !pEntries->is_array()) {
        pRequest->strError = CMcpText::Load(34518);
        return;
    }
    qint64 tSharedFrom = 0, tSharedTo = 0;
    if (McpArgPresent(arguments, u"timeWindow") &&
        !McpArgTimeWindow(arguments, 0, 0, tSharedFrom, tSharedTo, pRequest->strError))
        return;
    CResourceReference* pCopy = McpPoolWorkCopy();
    std::vector<SSyncEntry> entries(pEntries->size());
    int nNumber = 0;
    for (const CMcpJson& entry : pEntries->as_array()) {
        QString strError;
        if (!ReadSyncEntry(pCopy, entry, tSharedFrom, tSharedTo, entries[size_t(nNumber)], strError)) {
            pRequest->strError = CMcpText::Format(34519, nNumber + 1, strError);
            return;
        }
        ++nNumber;
    }
    CMcpJson reports = CMcpJson::array();
    for (size_t n = 0; n < entries.size(); ++n) {
        const SSyncEntry& sync = entries[n];
        SCalendarExeptionResult counts;
        QString strError;
        if (!CResourceReference::UpdateNodeCalendarExeption(sync.holder, sync.tFrom, sync.tTo, sync.periods, counts,
                                                            strError)) {
            pCopy->BuildCaches();
            pRequest->strError = CMcpText::Format(34519, int(n) + 1, strError);
            return;
        }
        CMcpJson report = CMcpJson::object();
        report["type"] = CMcpJson::string(sync.nKind == typeResourceEmployee ? "employee" : "team");
        report["id"] = CMcpJson::number(CResourceReference::GetNodeId(sync.holder));
        report["name"] = McpJsonString(HolderName(sync.nKind, sync.holder));
        CMcpJson window = CMcpJson::object();
        window["from"] = McpJsonString(McpFormatDate(sync.tFrom));
        window["to"] = McpJsonString(McpFormatDate(sync.tTo));
        report["timeWindow"] = window;
        report["created"] = CMcpJson::number(counts.m_nCreated);
        report["removed"] = CMcpJson::number(counts.m_nRemoved);
        report["split"] = CMcpJson::number(counts.m_nSplit);
        report["unchanged"] = CMcpJson::number(counts.m_nUnchanged);
        reports[n] = report;
    }
    if (!entries.empty())
        pCopy->BuildCaches();
    pRequest->result = CMcpJson::object();
    pRequest->result["entries"] = reports;
}
