#include "BaseMcp/McpElementTreeWriter.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskReadAhead.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpCallWatch.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpNameTables.h"
#include "foundation/NumberText.h"
#include "foundation/OnThreads.h"
#include "foundation/XmlHelpers.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
const char* const g_pszAssignmentIdKeys[] = {"roleId",     "teamId",        "employeeId",
                                             "materialId", "machineRoleId", "machineId"};

double Hours(qint64 nSeconds)
{
    return double(nSeconds) / 3600.0;
}

std::string Utf8(const QString& str)
{
    const QByteArray utf8 = str.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

const char16_t* Keyword(const SMcpKeyword* pRows, size_t nRows, int nValue)
{
    const char16_t* pszKeyword = nullptr;
    for (size_t n = 0; n < nRows; ++n) {
        if (pRows[n].nValue == nValue)
            pszKeyword = pRows[n].pszKeyword;
    }
    return pszKeyword;
}

bool HasChildren(const CPack& pack)
{
    CShapes children;
    pack.GetChildrenSorted(children);
    return children.GetCount() > 0;
}

bool Finite(double d)
{
    return std::isfinite(d);
}

// The dates and numbers Task writes with its assignments (Assignments, Material).
bool TaskWritable(const CTask& task)
{
    if (!McpIsFormattableTime(task.GetStartTime()) || !McpIsFormattableTime(task.GetFinishTime()) ||
        !Finite(RoundDouble(task.GetPercent() * 100.0, 1)))
        return false;
    const CResource& resource = task.GetResource();
    for (int nKind = 0; nKind <= 5; ++nKind) {
        for (const CResourceVirtual* pRecord : resource.GetResourceVirtuals(nKind)) {
            if (nKind != 3) {
                if (!Finite(pRecord->GetUtilization()) ||
                    (nKind == 1 && !Finite(RoundDouble(pRecord->GetProductivity(), 3))))
                    return false;
                continue;
            }
            const double dQuantity = pRecord->GetAmount();
            const int nCalculate = pRecord->GetTypeCalculate();
            const double dFactor = nCalculate == 0   ? 1.0
                                   : nCalculate == 1 ? Hours(task.GetDuration())
                                   : nCalculate == 2 ? Hours(task.GetLabourIntensity())
                                   : nCalculate == 3 ? resource.GetPhysicalVolume()
                                                     : 0.0;
            const bool bMode = Keyword(g_mcpCalculationModes, std::size(g_mcpCalculationModes), nCalculate) != nullptr;
            if (!Finite(RoundDouble(dQuantity, 3)) || (bMode && !Finite(RoundDouble(dQuantity * dFactor, 3))))
                return false;
        }
    }
    return true;
}

// Whether a pack of the chain from pPack up holds a shared machine or machine role
// assignment whose utilisation is not finite: only then can one fail a task below it.
bool ChainHasNonFiniteShared(const CPack* pPack)
{
    for (; pPack; pPack = pPack->m_pParent) {
        for (const int nKind : {4, 5}) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (!Finite(pShared->GetUtilization()))
                    return true;
            }
        }
    }
    return false;
}

// The shared assignments of the packs above the task that hold it (SharedAssignments).
bool TaskSharedWritable(const CTask& task)
{
    for (const int nKind : {4, 5}) {
        for (const CPack* pPack = task.m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (pShared->ContainsTask(&task) && !Finite(pShared->GetUtilization()))
                    return false;
            }
        }
    }
    return true;
}

// The check over a whole tree walks every task of a large project: the tasks and their
// assignments are asked for a few tasks ahead (memory, not work, is what it waits for), and
// the chain of shared assignments above a task is looked at once per parent.
class CTreeWritableCheck
{
public:
    bool Pack(const CPack& pack)
    {
        if (!PackAlone(pack))
            return false;
        for (const CPack* pChild : pack.m_packs) {
            if (!Pack(*pChild))
                return false;
        }
        return true;
    }
    // The pack's dates and its own tasks, without the packs below it.
    bool PackAlone(const CPack& pack)
    {
        if (!McpIsFormattableTime(pack.GetStartTime()) || !McpIsFormattableTime(pack.GetFinishTime()))
            return false;
        CTaskReadAhead ahead(pack.m_tasks, CTaskReadAhead::EReads::lists);
        for (const CTask* pTask : pack.m_tasks) {
            ahead.Next();
            if (!TaskWritable(*pTask))
                return false;
            if (pTask->m_pParent != m_pParent) {
                m_pParent = pTask->m_pParent;
                m_bParentShared = ChainHasNonFiniteShared(m_pParent);
            }
            if (m_bParentShared && !TaskSharedWritable(*pTask))
                return false;
        }
        return true;
    }
    // The links of the pack and of every pack below it (CPack::GetAllSerials, every kind).
    static bool Links(const CPack& pack)
    {
        for (const CSerial* pSerial : pack.m_serials) {
            if (pSerial->m_pStart && pSerial->m_pFinish && pSerial->m_nTypeDelay == 2 &&
                !Finite(pSerial->m_dDelayRelative))
                return false;
        }
        for (const CPack* pChild : pack.m_packs) {
            if (!Links(*pChild))
                return false;
        }
        return true;
    }

private:
    const CPack* m_pParent = nullptr;
    bool m_bParentShared = false;
};

// The packs of the tree, the root first; the tasks they hold; whether a pack holds a shared
// machine or machine role whose utilisation is not finite (its tasks are then looked up in
// the assignment, which sorts its list on first use: one thread only).
struct STreePacks {
    std::vector<const CPack*> packs;
    qsizetype nTasks = 0;
    bool bNonFiniteShared = false;
};

void CollectPacks(const CPack& pack, STreePacks& tree)
{
    tree.packs.push_back(&pack);
    tree.nTasks += pack.m_tasks.GetCount();
    if (!tree.bNonFiniteShared && ChainHasNonFiniteShared(&pack))
        tree.bNonFiniteShared = true;
    for (const CPack* pChild : pack.m_packs)
        CollectPacks(*pChild, tree);
}

// The check of the packs split into ranges of about equal tasks, one thread each: true when
// every range passes (the same answer as the walk in one piece, which stops at the first
// failure).
bool PacksWritableOnThreads(const STreePacks& tree, size_t nRanges)
{
    std::vector<size_t> firsts{0};
    qsizetype nSeen = 0;
    for (size_t n = 0; n < tree.packs.size() && firsts.size() < nRanges; ++n) {
        nSeen += tree.packs[n]->m_tasks.GetCount();
        if (nSeen * qsizetype(nRanges) >= tree.nTasks * qsizetype(firsts.size()) && n + 1 < tree.packs.size())
            firsts.push_back(n + 1);
    }
    firsts.push_back(tree.packs.size());
    const auto checkRange = [&tree](size_t nFirst, size_t nLast) {
        CTreeWritableCheck check;
        for (size_t n = nFirst; n < nLast; ++n) {
            if (!check.PackAlone(*tree.packs[n]))
                return false;
        }
        return true;
    };
    std::vector<char> writable(firsts.size() - 1, 0);
    RunOnThreads(writable.size(), [&](size_t n) { writable[n] = checkRange(firsts[n], firsts[n + 1]); });
    return std::find(writable.begin(), writable.end(), 0) == writable.end();
}

QString UnitName(int nIndex)
{
    const QString strName = McpDurationUnitName(nIndex);
    return strName.isEmpty() ? QString::number(nIndex) : strName;
}
} // namespace

CMcpElementTreeWriter::CMcpElementTreeWriter(std::string& strOut, CResourceReference* pPool, bool bPositionRange)
    : m_strOut(strOut), m_writer(strOut), m_pPool(pPool), m_bPositionRange(bPositionRange)
{
}

bool CMcpElementTreeWriter::IsWritable(const CPack& main, qsizetype nMinTasksOnThreads)
{
    if (!McpIsFormattableTime(main.m_timeStatus) || (main.m_bPortfolio == 0 && !Finite(main.m_dPriority * 100.0)))
        return false;
    const size_t nThreads = ThreadsToUse(nMaxCheckThreads);
    if (nThreads >= 2 && main.m_packs.GetCount() > 0) {
        STreePacks tree;
        CollectPacks(main, tree);
        if (tree.nTasks >= nMinTasksOnThreads && !tree.bNonFiniteShared)
            return PacksWritableOnThreads(tree, nThreads) && CTreeWritableCheck::Links(main);
    }
    CTreeWritableCheck check;
    return check.Pack(main) && CTreeWritableCheck::Links(main);
}

void CMcpElementTreeWriter::CollectEmitted(const CShape& element, int nDepth, CMcpEmittedSet& emitted)
{
    emitted.insert(&element);
    if (!element.IsPack() || nDepth == 0)
        return;
    CShapes children;
    static_cast<const CPack&>(element).GetChildrenSorted(children);
    for (const CShape* pChild : children)
        CollectEmitted(*pChild, nDepth < 0 ? nDepth : nDepth - 1, emitted);
}

void CMcpElementTreeWriter::ProjectTree(const CPack& main, const QList<CShape*>* pRoots, int nDepth,
                                        const CMcpEmittedSet* pEmitted)
{
    const bool bPortfolio = main.m_bPortfolio != 0;
    // With roots the main pack stands at depth 0 without its count, the roots below it.
    const int nOwnDepth = pRoots ? 0 : nDepth;
    CMcpJsonTextWriter& w = m_writer;
    w.BeginObject();
    w.Key("calendarId");
    w.Integer(main.m_nCalendarId);
    if (!bPortfolio) {
        w.Key("categoryId");
        w.Integer(main.m_nCategoryId);
    }
    if (!main.m_strCode.isEmpty()) {
        w.Key("code");
        w.String(main.m_strCode);
    }
    w.Key("color");
    w.String(McpFormatColor(main.m_colorrefFill));
    if (!bPortfolio) {
        w.Key("customerId");
        w.Integer(main.m_nCustomerId);
    }
    w.Key("dependencies");
    Dependencies(main, pEmitted);
    if (!pRoots && nOwnDepth == 0 && HasChildren(main)) {
        w.Key("descendantCount");
        w.Integer(McpDescendantCount(main));
    }
    w.Key("durationStepUnit");
    w.String(UnitName(main.GetConfig()->m_nScalePosDuration));
    if (!bPortfolio) {
        w.Key("dynamicRedistribution");
        w.Boolean(main.m_bRedistributionDynamic != 0);
    }
    w.Key("effortEditable");
    w.Boolean(main.GetConfig()->m_bEditLabourIntensity != 0);
    if (pRoots) {
        w.Key("elements");
        w.BeginArray();
        for (const CShape* pRoot : *pRoots)
            Element(*pRoot, pRoot == &main, nDepth);
        w.EndArray();
    } else if (nOwnDepth != 0) {
        w.Key("elements");
        Children(main, nOwnDepth);
    }
    w.Key("finish");
    DateTime(main.GetFinishTime());
    w.Key("fixed");
    w.Boolean(main.m_bFixTime != 0);
    w.Key("name");
    w.String(main.GetName());
    w.Key("number");
    w.Integer(main.GetId());
    w.Key("outputQuantityEditable");
    w.Boolean(main.GetConfig()->m_bEditPhysicalVolume != 0);
    if (!bPortfolio) {
        w.Key("planNumber");
        w.Integer(main.m_nPlanSelect);
    }
    w.Key("portfolio");
    w.Boolean(bPortfolio);
    if (main.GetResourceShareds(1).GetCount() > 0) {
        w.Key("preferredTeams");
        PreferredTeams(main);
    }
    w.Key("primaryColor");
    w.Boolean(main.m_bPrimaryColor != 0);
    if (!bPortfolio) {
        w.Key("priority");
        w.Double(main.m_dPriority * 100.0);
    }
    w.Key("quantityStepUnit");
    w.String(UnitName(main.GetConfig()->m_nScalePosVolume));
    if (!bPortfolio) {
        w.Key("schedulingMode");
        w.String(std::string_view(main.m_bTrustedScheduling ? "deadline_driven" : "capacity_driven"));
    }
    w.Key("start");
    DateTime(main.GetStartTime());
    w.Key("statusDate");
    DateTime(main.m_timeStatus);
    if (!bPortfolio) {
        w.Key("statusId");
        w.Integer(main.m_nStatusId);
    }
    w.Key("timeStepMinutes");
    w.Integer(main.GetConfig()->m_nStepTime / 60);
    w.Key("type");
    w.String(std::string_view("project"));
    w.Key("uuid");
    w.String(main.GetUUID());
    w.Key("wbs");
    Wbs(main);
    w.EndObject();
}

void CMcpElementTreeWriter::Element(const CShape& element, bool bProject, int nDepth)
{
    CMcpCallWatch::Tick();
    if (element.IsPack())
        Pack(static_cast<const CPack&>(element), bProject, nDepth);
    else
        Task(static_cast<const CTask&>(element));
}

void CMcpElementTreeWriter::Pack(const CPack& pack, bool bProject, int nDepth)
{
    CMcpJsonTextWriter& w = m_writer;
    w.BeginObject();
    w.Key("calendarId");
    w.Integer(pack.m_nCalendarId);
    if (!pack.m_strCode.isEmpty()) {
        w.Key("code");
        w.String(pack.m_strCode);
    }
    w.Key("color");
    w.String(McpFormatColor(pack.m_colorrefFill));
    if (nDepth == 0 && HasChildren(pack)) {
        w.Key("descendantCount");
        w.Integer(McpDescendantCount(pack));
    }
    if (nDepth != 0) {
        w.Key("elements");
        Children(pack, nDepth);
    }
    w.Key("finish");
    DateTime(pack.GetFinishTime());
    if (!bProject) {
        w.Key("fixed");
        w.Boolean(pack.m_bFixTime != 0);
    }
    w.Key("name");
    w.String(pack.GetName());
    w.Key("number");
    w.Integer(pack.GetId());
    if (pack.GetResourceShareds(1).GetCount() > 0) {
        w.Key("preferredTeams");
        PreferredTeams(pack);
    }
    w.Key("primaryColor");
    w.Boolean(pack.m_bPrimaryColor != 0);
    w.Key("start");
    DateTime(pack.GetStartTime());
    w.Key("type");
    w.String(std::string_view(bProject ? "project" : "subproject"));
    w.Key("uuid");
    w.String(pack.GetUUID());
    w.Key("wbs");
    Wbs(pack);
    w.EndObject();
}

void CMcpElementTreeWriter::Children(const CPack& pack, int nDepth)
{
    CShapes children;
    pack.GetChildrenSorted(children);
    const int nChildDepth = nDepth < 0 ? nDepth : nDepth - 1;
    m_writer.BeginArray();
    for (const CShape* pChild : children)
        Element(*pChild, false, nChildDepth);
    m_writer.EndArray();
}

void CMcpElementTreeWriter::Task(const CTask& task)
{
    CMcpJsonTextWriter& w = m_writer;
    const CResource& resource = task.GetResource();
    w.BeginObject();
    w.Key("assignments");
    Assignments(task, 0);
    w.Key("calendarId");
    w.Integer(task.m_nCalendarId);
    if (!task.m_strCode.isEmpty()) {
        w.Key("code");
        w.String(task.m_strCode);
    }
    w.Key("critical");
    w.Boolean(task.GetBuildMark() == 4);
    w.Key("durationHours");
    w.Double(Hours(task.GetDuration()));
    w.Key("dynamicRedistribution");
    w.Boolean(resource.GetRedistributionDynamic() != 0);
    w.Key("dynamicRedistributionEffective");
    w.Boolean(task.IsRedistributionDynamic());
    if (m_bPositionRange) {
        w.Key("earliestStart");
        DateTime(task.GetEarliestStart());
    }
    w.Key("effortDoneHours");
    w.Double(double(task.GetLabourIntensityDone()) / 3600.0);
    w.Key("effortHours");
    w.Double(double(task.GetLabourIntensity()) / 3600.0);
    w.Key("employeeAssignments");
    Assignments(task, 2);
    w.Key("finish");
    DateTime(task.GetFinishTime());
    if (m_bPositionRange) {
        w.Key("finishReserveHours");
        w.Double(double(task.GetLatestFinish() - task.GetFinishTime()) / 3600.0);
    }
    w.Key("fixed");
    w.Boolean(task.m_bFixTime != 0);
    if (const char16_t* pszFixedType = Keyword(g_mcpFixedTypes, std::size(g_mcpFixedTypes), resource.GetTypeFixed())) {
        w.Key("fixedType");
        w.String(QStringView(pszFixedType));
    }
    if (m_bPositionRange) {
        w.Key("latestFinish");
        DateTime(task.GetLatestFinish());
    }
    w.Key("machineAssignments");
    Assignments(task, 5);
    w.Key("machineRoleAssignments");
    Assignments(task, 4);
    w.Key("materialAssignments");
    Assignments(task, 3);
    w.Key("milestone");
    w.Boolean(task.m_timeFinish == task.m_timeStart);
    w.Key("name");
    w.String(task.GetName());
    if (!task.m_strNotes.isEmpty()) {
        w.Key("notes");
        w.String(task.m_strNotes);
    }
    w.Key("number");
    w.Integer(task.GetId());
    w.Key("progressPercent");
    w.Double(RoundDouble(task.GetPercent() * 100.0, 1));
    if (task.m_bSubItem) {
        w.Key("sameRow");
        w.Boolean(true);
    }
    if (HasSharedAssignments(task)) {
        w.Key("sharedAssignments");
        SharedAssignments(task);
    }
    w.Key("start");
    DateTime(task.GetStartTime());
    if (m_bPositionRange) {
        w.Key("startReserveHours");
        w.Double(double(task.GetStartTime() - task.GetEarliestStart()) / 3600.0);
    }
    if (resource.GetResourceVirtuals(1).GetCount() > 0) {
        w.Key("teamAssignments");
        Assignments(task, 1);
    }
    w.Key("type");
    w.String(std::string_view("task"));
    w.Key("uuid");
    w.String(task.GetUUID());
    w.Key("wbs");
    Wbs(task);
    w.EndObject();
}

void CMcpElementTreeWriter::Assignments(const CTask& task, int nKind)
{
    CMcpJsonTextWriter& w = m_writer;
    const std::string_view strIdKey = g_pszAssignmentIdKeys[nKind];
    w.BeginArray();
    for (const CResourceVirtual* pRecord : task.GetResource().GetResourceVirtuals(nKind)) {
        const int nId = pRecord->GetId();
        if (nKind == 3) {
            Material(task, nId, pRecord->GetAmount(), pRecord->GetTypeCalculate(), pRecord->GetNotes());
            continue;
        }
        const bool bCounted = nKind == 0 || nKind == 4;
        const qint64 nQuantity = bCounted ? qint64(pRecord->GetQuantity()) : 1;
        w.BeginObject();
        // The id key sorts before "name" for employees and machines, after "rank" for roles,
        // after "quantity" for teams.
        const bool bIdFirst = nKind == 2 || nKind == 4 || nKind == 5;
        if (bIdFirst) {
            w.Key(strIdKey);
            w.Integer(nId);
        }
        if (m_pPool) {
            w.Key("name");
            w.String(PoolName(nKind, nId));
        }
        if (nKind == 1) {
            w.Key("productivity");
            w.Double(RoundDouble(pRecord->GetProductivity(), 3));
        }
        w.Key("quantity");
        w.Integer(nQuantity);
        if (nKind == 0 && m_pPool) {
            w.Key("rank");
            w.String(Rank(nId));
        }
        if (!bIdFirst) {
            w.Key(strIdKey);
            w.Integer(nId);
        }
        w.Key("utilization");
        w.Double(pRecord->GetUtilization());
        w.EndObject();
    }
    w.EndArray();
}

void CMcpElementTreeWriter::Material(const CTask& task, int nId, double dQuantity, int nCalculate,
                                     const QString& strNotes)
{
    CMcpJsonTextWriter& w = m_writer;
    double dFactor = 0.0;
    switch (nCalculate) {
    case 0:
        dFactor = 1.0;
        break;
    case 1:
        dFactor = Hours(task.GetDuration());
        break;
    case 2:
        dFactor = Hours(task.GetLabourIntensity());
        break;
    case 3:
        dFactor = task.GetResource().GetPhysicalVolume();
        break;
    default:
        break;
    }
    const char16_t* pszMode = Keyword(g_mcpCalculationModes, std::size(g_mcpCalculationModes), nCalculate);
    w.BeginObject();
    if (pszMode) {
        w.Key("calculatedQuantity");
        w.Double(RoundDouble(dQuantity * dFactor, 3));
        w.Key("calculationMode");
        w.String(QStringView(pszMode));
    }
    w.Key("materialId");
    w.Integer(nId);
    if (m_pPool) {
        if (const std::string& strMetric = Metric(nId); !strMetric.empty()) {
            w.Key("metric");
            w.String(strMetric);
        }
        w.Key("name");
        w.String(PoolName(3, nId));
    }
    if (!strNotes.isEmpty()) {
        w.Key("notes");
        w.String(strNotes);
    }
    w.Key("quantity");
    w.Double(RoundDouble(dQuantity, 3));
    w.EndObject();
}

bool CMcpElementTreeWriter::HasSharedAssignments(const CTask& task) const
{
    for (const int nKind : {4, 5}) {
        for (const CPack* pPack = task.m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (pShared->ContainsTask(&task))
                    return true;
            }
        }
    }
    return false;
}

void CMcpElementTreeWriter::SharedAssignments(const CTask& task)
{
    CMcpJsonTextWriter& w = m_writer;
    w.BeginArray();
    for (const int nKind : {4, 5}) {
        for (const CPack* pPack = task.m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (!pShared->ContainsTask(&task))
                    continue;
                w.BeginObject();
                w.Key(g_pszAssignmentIdKeys[nKind]);
                w.Integer(pShared->GetId());
                if (m_pPool) {
                    w.Key("name");
                    w.String(PoolName(nKind, pShared->GetId()));
                }
                w.Key("quantity");
                w.Integer(nKind == 4 ? qint64(pShared->GetQuantity()) : 1);
                w.Key("sharedTaskUuids");
                w.BeginArray();
                for (const CTask* pOther : pShared->GetTasks()) {
                    if (pOther != &task)
                        w.String(pOther->GetUUID());
                }
                w.EndArray();
                w.Key("type");
                w.String(McpCatalogTypeName(nKind));
                w.Key("utilization");
                w.Double(pShared->GetUtilization());
                w.EndObject();
            }
        }
    }
    w.EndArray();
}

void CMcpElementTreeWriter::PreferredTeams(const CPack& pack)
{
    CMcpJsonTextWriter& w = m_writer;
    w.BeginArray();
    for (const CResourceShared* pTeam : pack.GetResourceShareds(1)) {
        w.BeginObject();
        if (m_pPool) {
            w.Key("name");
            w.String(m_pPool->GetResourceName(1, pTeam->GetId(), 0, 0));
        }
        w.Key("teamId");
        w.Integer(pTeam->GetId());
        w.EndObject();
    }
    w.EndArray();
}

void CMcpElementTreeWriter::Dependencies(const CPack& main, const CMcpEmittedSet* pEmitted)
{
    CMcpJsonTextWriter& w = m_writer;
    CSerials serials;
    main.GetAllSerials(serials, 6, false);
    // The type names as UTF-8, looked up once per type.
    std::unordered_map<int, std::string> typeNames;
    w.BeginArray();
    for (const CSerial* pSerial : serials) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        if (pEmitted && !pEmitted->contains(pSerial->m_pStart) && !pEmitted->contains(pSerial->m_pFinish))
            continue;
        w.BeginObject();
        if (pSerial->m_nTypeDelay == 2) {
            w.Key("dependencyDistance");
            w.Double(pSerial->m_dDelayRelative);
            w.Key("dependencyDistanceType");
            w.String(std::string_view("relative"));
        } else {
            w.Key("dependencyDistanceHours");
            w.Double(double(pSerial->m_nDelayTime) / 3600.0);
            w.Key("dependencyDistanceType");
            w.String(std::string_view(pSerial->m_nTypeDelay == 1 ? "calendar" : "absolute"));
        }
        w.Key("predecessorUuid");
        w.String(pSerial->m_pStart->GetUUID());
        w.Key("successorUuid");
        w.String(pSerial->m_pFinish->GetUUID());
        w.Key("type");
        auto itType = typeNames.find(pSerial->m_nTypeLink);
        if (itType == typeNames.end()) {
            const QString strType = McpDependencyTypeName(pSerial->m_nTypeLink);
            itType =
                typeNames.emplace(pSerial->m_nTypeLink, strType.isEmpty() ? std::string("?") : Utf8(strType)).first;
        }
        w.String(itType->second);
        w.EndObject();
    }
    w.EndArray();
}

void CMcpElementTreeWriter::DateTime(qint64 tTime)
{
    m_strScratch.clear();
    McpAppendDateTime(m_strScratch, tTime);
    m_writer.String(m_strScratch);
}

void CMcpElementTreeWriter::Wbs(const CShape& element)
{
    if (element.m_nWbsCode < 0) {
        m_writer.String(std::string_view("*"));
        return;
    }
    m_strScratch = std::to_string(element.m_nWbsCode);
    m_writer.String(m_strScratch);
}

const std::string& CMcpElementTreeWriter::PoolName(int nKind, int nId)
{
    const quint64 nKey = quint64(quint32(nKind)) << 32 | quint32(nId);
    auto it = m_names.find(nKey);
    if (it == m_names.end()) {
        // Roles (kinds 0 and 4) are named by their group, every other kind by its display name.
        const QString strName = nKind == 0 || nKind == 4 ? m_pPool->GetResourceGroupName(nKind, nId)
                                                         : m_pPool->GetResourceName(nKind, nId, 0, 0);
        it = m_names.emplace(nKey, Utf8(strName)).first;
    }
    return it->second;
}

const std::string& CMcpElementTreeWriter::Rank(int nId)
{
    auto it = m_ranks.find(nId);
    if (it == m_ranks.end())
        it = m_ranks.emplace(nId, Utf8(GetAttributStringXML(m_pPool->GetNodeResource(0, nId), u"rang"))).first;
    return it->second;
}

const std::string& CMcpElementTreeWriter::Metric(int nId)
{
    auto it = m_metrics.find(nId);
    if (it == m_metrics.end())
        it = m_metrics.emplace(nId, Utf8(GetAttributStringXML(m_pPool->GetNodeResource(3, nId), u"metric"))).first;
    return it->second;
}
