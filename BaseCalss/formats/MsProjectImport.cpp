#include "BaseCalss/formats/MsProjectImport.h"

#include "BaseCalss/formats/ImportNesting.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// The next multiple of the step for a value with a positive remainder; other values stay.
qint64 RaiseToStep(qint64 nValue, qint64 nStep)
{
    const qint64 nRemainder = nValue % nStep;
    return nRemainder > 0 ? nValue + nStep - nRemainder : nValue;
}

// Message of an import that finds no task to read.
constexpr unsigned nIdsMspNoTasks = 26751;
// Message of an import that finds no date to place the tasks at.
constexpr unsigned nIdsMspNoDates = 26752;
// Message of a file with resources but no task: a resource pool, not a project.
constexpr unsigned nIdsMspResourcesOnly = 31653;

// The namespace the file's elements are read in: the root's own, so that a document of the
// schema's namespace, of an older one or of none at all reads the same.
class CMspNamespace
{
public:
    explicit CMspNamespace(const CXmlNode& root) : m_uri(root.GetNamespaceUri().toUtf8()) {}
    bool Holds(const CXmlNode& element) const
    {
        if (m_uri.isEmpty())
            return element.GetNamespaceUri().isEmpty();
        return element.IsInNamespace(QUtf8StringView(m_uri));
    }
    // The elements reached from parent by the path of local names, in document order
    // (the XPath "msp:A/msp:B" without binding a prefix).
    std::vector<CXmlNode> Elements(const CXmlNode& parent, std::initializer_list<QStringView> path) const
    {
        std::vector<CXmlNode> level = {parent};
        for (QStringView strName : path) {
            std::vector<CXmlNode> next;
            for (const CXmlNode& node : level) {
                for (CXmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
                    if (child.IsElement() && child.HasLocalName(strName) && Holds(child))
                        next.push_back(child);
                }
            }
            level = std::move(next);
        }
        return level;
    }

private:
    QByteArray m_uri;
};

// The child elements of one element in the file's namespace, by local name (the first of
// each name), read in one walk instead of one XPath per field.
class CMspChildren
{
public:
    CMspChildren(const CMspNamespace& space, const CXmlNode& element)
    {
        for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (!child.IsElement() || !space.Holds(child))
                continue;
            if (child.HasLocalName(u"PredecessorLink")) {
                m_links.push_back(child);
                continue;
            }
            QString strName = child.GetBaseName();
            if (Get(strName).IsNull())
                m_children.emplace_back(std::move(strName), child);
        }
    }
    // A few dozen children at most: a linear search beats hashing them.
    CXmlNode Get(const QString& strName) const
    {
        for (const auto& [strChild, node] : m_children) {
            if (strChild == strName)
                return node;
        }
        return CXmlNode();
    }
    QString Text(const QString& strName) const { return GetNodeStringXML(Get(strName)); }
    int Int(const QString& strName, int nDefault = 0) const { return GetNodeIntXML(Get(strName), nDefault); }
    qint64 Int64(const QString& strName) const { return GetNodeInt64XML(Get(strName), 0); }
    bool Bool(const QString& strName) const { return GetNodeIntXML(Get(strName), 0) != 0; }
    double Double(const QString& strName) const { return GetNodeDoubleXML(Get(strName), 0.0); }
    // A date-time; nullopt when the element is missing or empty.
    std::optional<qint64> OptionalDateTime(const QString& strName) const
    {
        const QString strText = Text(strName).trimmed();
        if (strText.isEmpty())
            return std::nullopt;
        return ParseIsoDateTime(strText);
    }
    qint64 DateTime(const QString& strName) const { return OptionalDateTime(strName).value_or(0); }
    // A duration in seconds; 0 when missing or not of the schema's form.
    qint64 Duration(const QString& strName) const { return ParseMsProjectDuration(Text(strName)).value_or(0); }
    const std::vector<CXmlNode>& Links() const { return m_links; }

private:
    std::vector<std::pair<QString, CXmlNode>> m_children;
    std::vector<CXmlNode> m_links;
};

// The lag of a predecessor link in seconds and whether it counts working time: "LinkLag" is
// in tenths of a minute whatever the format, which only says how the lag is shown and
// whether it is working or elapsed time. The estimated formats (35 to 44) are those of 3 to
// 12; a link without a format is in working days, the schema's default; any other format
// gives no lag.
struct SMspLag {
    qint64 nSeconds = 0;
    bool bWorking = false;
};

SMspLag ReadLag(const CMspChildren& link)
{
    const qint64 nLag = link.Int64(QStringLiteral("LinkLag"));
    int nFormat = link.Get(QStringLiteral("LagFormat")).IsNull() ? g_nMsProjectLagWorkingDays
                                                                 : link.Int(QStringLiteral("LagFormat"));
    if (nFormat >= 35 && nFormat <= 44)
        nFormat -= 32;
    if (!IsMsProjectWorkingLagFormat(nFormat) && !IsMsProjectElapsedLagFormat(nFormat))
        return {};
    if (nLag > std::numeric_limits<qint64>::max() / 6 || nLag < std::numeric_limits<qint64>::min() / 6)
        return {};
    return {nLag * 6, IsMsProjectWorkingLagFormat(nFormat)};
}

// The working state of one import.
struct SImportState {
    explicit SImportState(const CXmlNode& root) : space(root) {}
    CMspNamespace space;
    CPack* pMain = nullptr;
    CMapResourceKind* pKinds = nullptr;
    CResourceReference pool;
    qint64 nStep = 3600;
    qint64 nMinutesPerDay = 0;
    qint64 nMinutesPerWeek = 0;
    qint64 nMinutesPerMonth = 0;
    int nCalendarOffset = 0;
    // File UID of a base calendar -> its pool calendar id.
    QHash<int, int> mapBaseCalendars;
    // File UID of a resource calendar -> the file UID of its base calendar.
    QHash<int, int> mapResourceCalendars;
    // Resource UID -> pool item id.
    QHash<int, int> mapResources;
    CMapShapes mapElements;
    int nFirstCalendarId = -1;
    // Whether the header gave the project's start and finish.
    bool bHeaderStart = false;
    bool bHeaderFinish = false;
    // Links whose lag counts working time: (successor, predecessor UID, link type); the
    // pending link texts carry only the seconds.
    std::vector<std::tuple<CShape*, qint64, int>> listWorkingLags;
};

// The pool calendar a file calendar UID stands for: a base calendar's own, a resource
// calendar's base; -1 when the file names none of them.
int PoolCalendarId(const SImportState& state, int nUid)
{
    if (state.mapBaseCalendars.contains(nUid))
        return state.mapBaseCalendars.value(nUid);
    if (state.mapResourceCalendars.contains(nUid))
        return state.mapBaseCalendars.value(state.mapResourceCalendars.value(nUid), -1);
    return -1;
}

// The time step: the longest of 3600, 1800, 900, 600 and 300 seconds that divides every
// "Start" and "Finish" date-time, "FromTime" and "ToTime" time of day and link lag of the
// document, else 60 (so that raising to the step moves none of them). One walk of the tree
// instead of the document-wide selections "//msp:Start" and so on; the divisor common to
// every value and the hour is kept as it goes.
qint64 FindTimeStep(const CMspNamespace& space, const CXmlNode& root)
{
    qint64 nCommon = 3600;
    const auto add = [&nCommon](qint64 t) {
        const qint64 nRemainder = t % 3600;
        nCommon = std::gcd(nCommon, nRemainder < 0 ? nRemainder + 3600 : nRemainder);
    };
    std::vector<CXmlNode> stack = {root.GetOwnerDocument().GetDocumentElement()};
    while (!stack.empty()) {
        const CXmlNode element = stack.back();
        stack.pop_back();
        for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (!child.IsElement())
                continue;
            if (space.Holds(child)) {
                if (child.HasLocalName(u"Start") || child.HasLocalName(u"Finish"))
                    add(GetNodeDateTimeXML(child, 0));
                else if (child.HasLocalName(u"FromTime") || child.HasLocalName(u"ToTime"))
                    add(GetNodeTimeXML(child));
                else if (child.HasLocalName(u"PredecessorLink"))
                    add(ReadLag(CMspChildren(space, child)).nSeconds);
            }
            if (child.HasChildNodes())
                stack.push_back(child);
        }
    }
    for (qint64 nStep : {3600, 1800, 900, 600, 300}) {
        if (nCommon % nStep == 0)
            return nStep;
    }
    return 60;
}

// A. Header and time step.
void ReadHeader(SImportState& state, const CXmlNode& root)
{
    const CMspChildren header(state.space, root);
    const std::optional<qint64> start = header.OptionalDateTime(QStringLiteral("StartDate"));
    const std::optional<qint64> finish = header.OptionalDateTime(QStringLiteral("FinishDate"));
    state.bHeaderStart = start.has_value();
    state.bHeaderFinish = finish.has_value();
    const qint64 timeStart = start.value_or(0);
    const qint64 timeFinish = finish.value_or(timeStart);
    state.nMinutesPerDay = header.Int64(QStringLiteral("MinutesPerDay"));
    state.nMinutesPerWeek = header.Int64(QStringLiteral("MinutesPerWeek"));
    state.nMinutesPerMonth = state.nMinutesPerDay * header.Int64(QStringLiteral("DaysPerMonth"));

    state.nStep = FindTimeStep(state.space, root);
    CPack* pMain = state.pMain;
    pMain->m_config.Get().m_nStepTime = state.nStep;
    pMain->SetStartTime(RaiseToStep(timeStart, state.nStep));
    pMain->SetFinishTime(RaiseToStep(std::max(timeFinish, timeStart), state.nStep));
    pMain->m_nCalendarId = header.Int(QStringLiteral("CalendarUID"));
}

// The shift text of a week day: "08:00-12:00;13:00-17:00".
QString ShiftText(const CMspNamespace& space, const CXmlNode& weekDay)
{
    QStringList listPeriods;
    for (const CXmlNode& time : space.Elements(weekDay, {u"WorkingTimes", u"WorkingTime"})) {
        const CMspChildren fields(space, time);
        listPeriods.append(fields.Text(QStringLiteral("FromTime")).left(5) + u'-' +
                           fields.Text(QStringLiteral("ToTime")).left(5));
    }
    return listPeriods.join(u';');
}

// B. Calendars.
void ReadCalendars(SImportState& state, const CXmlNode& root)
{
    bool bFirst = true;
    for (const CXmlNode& element : state.space.Elements(root, {u"Calendars", u"Calendar"})) {
        const CMspChildren fields(state.space, element);
        const int nUid = fields.Int(QStringLiteral("UID"));
        if (bFirst) {
            state.nCalendarOffset = nUid == 0 ? 1 : 0;
            bFirst = false;
        }
        if (!fields.Bool(QStringLiteral("IsBaseCalendar"))) {
            state.mapResourceCalendars.insert(nUid, fields.Int(QStringLiteral("BaseCalendarUID")));
            continue;
        }
        const CXmlNode calendar = state.pool.NewCalendar();
        const int nId = nUid + state.nCalendarOffset;
        UpdateAttributIntXML(calendar, u"id", nId);
        UpdateAttributStringXML(calendar, u"name", fields.Text(QStringLiteral("Name")));
        state.mapBaseCalendars.insert(nUid, nId);
        // Keep the calendars' max_id at the largest id, so that later calendars get new ids.
        const CXmlNode calendars = calendar.GetParentNode();
        if (GetAttributIntXML(calendars, u"max_id", 0) < nId)
            UpdateAttributIntXML(calendars, u"max_id", nId);
        for (const CXmlNode& weekDay : state.space.Elements(element, {u"WeekDays", u"WeekDay"})) {
            const int nDayType = CMspChildren(state.space, weekDay).Int(QStringLiteral("DayType"));
            if (nDayType < 1 || nDayType > 7)
                continue; // 0: the schema's exception days
            const CXmlNode dayweek = calendar.SelectSingleNode(FormatText(u"week/dayweek[ @id = '%d' ]", nDayType));
            if (!dayweek.IsNull())
                SetAttributStringXML(dayweek, u"shift", ShiftText(state.space, weekDay));
        }
    }
    if (state.mapBaseCalendars.isEmpty()) {
        const int nId = GetAttributIntXML(state.pool.NewCalendar(), u"id", 1);
        for (auto it = state.mapResourceCalendars.begin(); it != state.mapResourceCalendars.end(); ++it) {
            state.mapBaseCalendars.insert(it.value(), nId);
        }
        state.nFirstCalendarId = nId;
    }
    state.nFirstCalendarId = state.pool.GetFirstCalendarId();
}

double RatePerHour(const SImportState& state, double dRate, int nFormat)
{
    // The rate formats of the schema: 1 minute, 2 hour, 3 day, 4 week, 5 month, 7 year,
    // 8 material. Missing working-time figures leave the rate as it stands.
    qint64 nHours = 0;
    switch (nFormat) {
    case 1:
        return dRate * 60;
    case 3:
        nHours = state.nMinutesPerDay / 60;
        break;
    case 4:
        nHours = state.nMinutesPerWeek / 60;
        break;
    case 5:
        nHours = state.nMinutesPerMonth / 60;
        break;
    case 7:
        nHours = state.nMinutesPerMonth * 12 / 60;
        break;
    default:
        return dRate;
    }
    return nHours > 0 ? dRate / static_cast<double>(nHours) : dRate;
}

void SetEmployeeName(const CXmlNode& group, const QString& strName)
{
    QString strFirst;
    QString strLast;
    if (strName.contains(u',')) {
        const QStringList parts = strName.split(u',');
        strLast = parts.value(0).trimmed();
        strFirst = parts.value(1).trimmed();
    } else if (strName.contains(u' ')) {
        const QStringList parts = strName.split(u' ');
        strFirst = parts.value(0).trimmed();
        strLast = parts.value(1).trimmed();
    } else {
        strLast = strName.trimmed();
    }
    UpdateAttributStringXML(group, u"first_name", strFirst);
    UpdateAttributStringXML(group, u"last_name", strLast);
}

// C. Resources.
void ReadResources(SImportState& state, const CXmlNode& root)
{
    const CXmlNode poolRoot = state.pool.m_pXmlDocument.GetDocumentElement();
    for (const CXmlNode& element : state.space.Elements(root, {u"Resources", u"Resource"})) {
        const CMspChildren fields(state.space, element);
        const int nUid = fields.Int(QStringLiteral("UID"));
        if (nUid < 1)
            continue;
        const int nType = fields.Int(QStringLiteral("Type"), 1);
        double dRate = fields.Double(QStringLiteral("StandardRate"));
        int nKind = 0;
        int nCalendarId = 0;
        if (nType == 1) {
            if (!state.pKinds->Lookup(nUid, nKind) || nKind < 0 || nKind >= g_nResourceKindCount ||
                nKind == typeResourceMaterial)
                continue;
            dRate = RatePerHour(state, dRate, fields.Int(QStringLiteral("StandardRateFormat")));
            nCalendarId = PoolCalendarId(state, fields.Int(QStringLiteral("CalendarUID"), -1));
            if (nCalendarId < 1)
                nCalendarId = state.nFirstCalendarId;
        } else if (nType == 0) {
            nKind = typeResourceMaterial;
            state.pKinds->SetAt(nUid, nKind);
        } else {
            continue; // cost resources
        }

        const CXmlNode kindRoot = poolRoot.SelectSingleNode(g_strRootNames[nKind]);
        const int nBase = GetAttributIntXML(kindRoot, u"max_id", 0) + GetAttributIntXML(kindRoot, u"step", 100);
        const CXmlNode group = kindRoot.AppendChild(state.pool.CreateGroupElement(nKind));
        const CXmlNode item = group.AppendChild(state.pool.CreateItemElement(nKind));
        UpdateAttributIntXML(kindRoot, u"max_id", nBase);
        UpdateAttributIntXML(group, u"id", nBase);
        UpdateAttributIntXML(group, u"max_id", nBase + 1);
        UpdateAttributIntXML(item, u"id", nBase + 1);
        const QString strName = fields.Text(QStringLiteral("Name"));
        if (nKind == typeResourceEmployee)
            SetEmployeeName(group, strName);
        else
            UpdateAttributStringXML(group, u"name", strName);
        SetAttributStringXML(item, u"code", fields.Text(QStringLiteral("Code")));
        SetAttributDoubleXML(item, u"cost", dRate);
        if (nKind == typeResourceMaterial)
            SetAttributStringXML(item, u"metric", fields.Text(QStringLiteral("MaterialLabel")));
        if (nKind == typeResourceTeam)
            CResourceReference::SetNodeCalendarId(item, nCalendarId);
        else if (nKind == typeResourceEmployee)
            CResourceReference::SetNodeCalendarId(group, nCalendarId);
        state.mapResources.insert(nUid, nBase + 1);
    }
}

// F. The element's predecessors into its pending link texts. The schema's link types: 0
// finish-to-finish, 1 finish-to-start (also when the type is missing, the schema's
// default), 2 start-to-finish, 3 start-to-start; others are dropped.
void CollectLinks(SImportState& state, CShape* pShape, const CMspChildren& fields)
{
    for (const CXmlNode& link : fields.Links()) {
        const CMspChildren linkFields(state.space, link);
        const QString strUid = linkFields.Text(QStringLiteral("PredecessorUID")).trimmed();
        const SMspLag lag = ReadLag(linkFields);
        int nTypeLink = -1;
        switch (linkFields.Int(QStringLiteral("Type"), 1)) {
        case 0:
            nTypeLink = typeConnectSerial3FF;
            break;
        case 1:
            nTypeLink = typeConnectSerial0FS;
            break;
        case 2:
            nTypeLink = typeConnectSerial4SF;
            break;
        case 3:
            nTypeLink = typeConnectSerial2SS;
            break;
        default:
            continue;
        }
        QString strEntry = strUid;
        if (lag.nSeconds != 0) {
            // The step divides every lag of the file: raising keeps it to the second.
            strEntry += u';' + QString::number(RaiseToStep(lag.nSeconds, state.nStep));
            if (lag.bWorking)
                state.listWorkingLags.emplace_back(pShape, strUid.toLongLong(), nTypeLink);
        }
        QString& strText = pShape->m_strImportSerial[nTypeLink];
        if (!strText.isEmpty())
            strText += u' ';
        strText += strEntry;
    }
}

int PackDepth(const CPack* pPack, const CPack* pMain)
{
    int nDepth = 1;
    for (const CPack* p = pPack; p && p != pMain; p = p->m_pParent)
        ++nDepth;
    return nDepth;
}

// The dates a task without "Start" or "Finish" takes: the project's, from the header or
// else the earliest start and latest finish of the tasks that have them.
bool FillMissingProjectDates(SImportState& state, const std::vector<CMspChildren>& listFields)
{
    if (state.bHeaderStart && state.bHeaderFinish)
        return true;
    std::optional<qint64> first;
    std::optional<qint64> last;
    for (const CMspChildren& fields : listFields) {
        for (const QString& strName : {QStringLiteral("Start"), QStringLiteral("Finish")}) {
            if (const std::optional<qint64> t = fields.OptionalDateTime(strName)) {
                first = first ? std::min(*first, *t) : *t;
                last = last ? std::max(*last, *t) : *t;
            }
        }
    }
    CPack* pMain = state.pMain;
    if (!state.bHeaderStart) {
        if (!first)
            return false;
        pMain->SetStartTime(RaiseToStep(*first, state.nStep));
    }
    if (!state.bHeaderFinish && last)
        pMain->SetFinishTime(std::max(pMain->m_timeStart, RaiseToStep(*last, state.nStep)));
    else if (!state.bHeaderFinish)
        pMain->SetFinishTime(pMain->m_timeStart);
    return true;
}

// E. Tasks. A UID that an earlier task has is renumbered past the largest UID of the file
// (links and assignments naming it keep to the first task).
void ReadTasks(SImportState& state, const CXmlNode& root)
{
    const std::vector<CXmlNode> elements = state.space.Elements(root, {u"Tasks", u"Task"});
    const int nCount = int(elements.size());
    std::vector<CMspChildren> listFields;
    listFields.reserve(static_cast<size_t>(nCount));
    qint64 nMaxUid = 0;
    for (const CXmlNode& element : elements) {
        listFields.emplace_back(state.space, element);
        nMaxUid = std::max(nMaxUid, listFields.back().Int64(QStringLiteral("UID")));
    }
    if (!FillMissingProjectDates(state, listFields))
        throw CXmlError(Com::E_FAIL, LoadResourceString(nIdsMspNoDates), QStringLiteral("LoadMSProjectXml"));

    state.mapElements.InitHashTable(nCount + nCount / 4 + 17);
    CPack* pContainer = state.pMain;
    for (int i = 0; i < nCount; ++i) {
        const CMspChildren& fields = listFields[static_cast<size_t>(i)];
        const qint64 nLevel = fields.Int64(QStringLiteral("OutlineLevel"));
        const bool bParent =
            i + 1 < nCount && listFields[static_cast<size_t>(i + 1)].Int64(QStringLiteral("OutlineLevel")) > nLevel;
        while (pContainer->m_pParent && pContainer != state.pMain &&
               PackDepth(pContainer->m_pParent, state.pMain) >= nLevel)
            pContainer = pContainer->m_pParent;

        qint64 nUid = fields.Int64(QStringLiteral("UID"));
        qint64 nWbs = ParseWbsLastNumber(fields.Text(QStringLiteral("WBS")));
        if (nWbs == -1)
            nWbs = nUid;
        if (nUid <= 0 || nWbs <= 0)
            continue;
        if (state.mapElements.FindShape(nUid)) {
            theLogger.Log(1000, u"LoadMSProjectXml: task UID %I64d occurs again; renumbered %I64d", nUid, nMaxUid + 1);
            nUid = ++nMaxUid;
        }

        CShape* pShape = nullptr;
        if (bParent || fields.Bool(QStringLiteral("Summary"))) {
            CheckImportedPackDepth(*pContainer, QStringLiteral("LoadMSProjectXml"));
            auto* pPack = new CPack;
            pPack->m_nReferenceMode = 2;
            pPack->m_pParent = pContainer;
            pContainer->m_packs.AddTail(pPack);
            pShape = pPack;
        } else {
            auto* pTask = new CTask;
            pTask->m_pParent = pContainer;
            pContainer->m_tasks.AddTail(pTask);
            pTask->SetDuration(RaiseToStep(std::max<qint64>(0, fields.Duration(QStringLiteral("Duration"))), state.nStep));
            pTask->GetResource().SetExtraCost(static_cast<double>(fields.Int64(QStringLiteral("FixedCost"))));
            pTask->SetPercent(fields.Int(QStringLiteral("PercentComplete")) / 100.0);
            pShape = pTask;
        }
        CollectLinks(state, pShape, fields);
        pShape->m_nId = nUid;
        pShape->m_strName = fields.Text(QStringLiteral("Name"));
        pShape->m_nWbsCode = nWbs;
        // A missing date is the enclosing pack's.
        const qint64 timeStart =
            fields.OptionalDateTime(QStringLiteral("Start")).value_or(pContainer->m_timeStart);
        const qint64 timeFinish =
            fields.OptionalDateTime(QStringLiteral("Finish")).value_or(std::max(timeStart, pContainer->m_timeFinish));
        pShape->SetStartTime(RaiseToStep(timeStart, state.nStep));
        pShape->SetFinishTime(RaiseToStep(timeFinish, state.nStep));
        pShape->m_strNotes = fields.Text(QStringLiteral("Notes"));
        const CXmlNode calendarUid = fields.Get(QStringLiteral("CalendarUID"));
        const int nCalendarId = calendarUid.IsNull() ? -1 : PoolCalendarId(state, GetNodeIntXML(calendarUid, -1));
        pShape->m_nCalendarId = nCalendarId < 1 ? 0 : nCalendarId;
        state.mapElements.SetAt(nUid, pShape);
        if (pShape->IsPack())
            pContainer = static_cast<CPack*>(pShape);
    }
    state.pMain->InvalidateIndex();
    if (state.mapElements.IsEmpty())
        throw CXmlError(Com::E_FAIL, LoadResourceString(nIdsMspNoTasks), QStringLiteral("LoadMSProjectXml"));
}

void SetAssignmentFields(CResourceVirtual& virt, int nKind, double dUnits, qint64 nWork)
{
    switch (nKind) {
    case typeResourceEmployeeRole:
    case typeResourceMachineRole:
        virt.SetQuantity(std::max<quint32>(1, static_cast<quint32>(dUnits)));
        virt.SetUtilization(dUnits / virt.GetQuantity());
        if (nKind == typeResourceEmployeeRole) {
            virt.SetVolume(nWork);
            virt.SetVolumeOpen(nWork);
        }
        break;
    case typeResourceTeam:
        virt.SetProductivity(dUnits);
        virt.SetUtilization(1.0);
        virt.SetVolume(nWork);
        virt.SetVolumeOpen(nWork);
        break;
    case typeResourceEmployee:
        virt.SetEfficiency(1.0);
        virt.SetUtilization(std::min(dUnits, 1.0));
        virt.SetVolume(nWork);
        virt.SetVolumeOpen(nWork);
        break;
    case typeResourceMaterial:
        virt.SetAmount(dUnits);
        virt.SetTypeCalculate(typeCalculateFix);
        break;
    default:
        break; // machines keep the defaults
    }
}

// An assignment whose file gives no work keeps its task's duration: its work is what the
// duration gives at the assignment's units (kinds that carry work only).
void FitWorkToDuration(CResourceVirtual& virt, int nKind, qint64 nDuration)
{
    if (nKind != typeResourceEmployeeRole && nKind != typeResourceTeam && nKind != typeResourceEmployee)
        return;
    const qint64 nWork = qint64(RoundDouble(double(nDuration) * virt.GetFactor(nKind) * virt.GetUtilization(), 0));
    virt.SetVolume(nWork);
    virt.SetVolumeOpen(nWork);
}

// G. Assignments.
void ReadAssignments(SImportState& state, const CXmlNode& root)
{
    for (const CXmlNode& element : state.space.Elements(root, {u"Assignments", u"Assignment"})) {
        const CMspChildren fields(state.space, element);
        const int nResourceUid = fields.Int(QStringLiteral("ResourceUID"));
        const double dUnits = fields.Double(QStringLiteral("Units"));
        const qint64 nWork = fields.Duration(QStringLiteral("Work"));
        int nKind = -1;
        if (!state.mapResources.contains(nResourceUid) || !state.pKinds->Lookup(nResourceUid, nKind))
            continue;
        CShape* pShape = state.mapElements.FindShape(fields.Int64(QStringLiteral("TaskUID")));
        if (!pShape || pShape->IsPack() || dUnits <= 0 || nKind < 0 || nKind >= g_nResourceKindCount)
            continue;
        if (nKind == typeResourceEmployee && nWork < 0 && !fields.Bool(QStringLiteral("Milestone")))
            continue;
        auto* pTask = static_cast<CTask*>(pShape);
        auto* pVirtual = new CResourceVirtual(state.mapResources.value(nResourceUid));
        SetAssignmentFields(*pVirtual, nKind, dUnits, nWork);
        if (fields.Text(QStringLiteral("Work")).trimmed().isEmpty())
            FitWorkToDuration(*pVirtual, nKind, pTask->GetDuration());
        CResource& resource = pTask->GetResource();
        resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);

        resource.UpdateDurationFromVirtuals(state.nStep);
        for (int nLead : {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}) {
            const CResourceVirtuals& list = resource.GetResourceVirtuals(nLead);
            if (list.IsEmpty())
                continue;
            qint64 nSum = 0;
            for (const CResourceVirtual* pOther : list) {
                if (pOther->GetSubstitutionId() == 0)
                    nSum += pOther->GetVolume();
            }
            resource.SetLabourIntensity(nSum);
            break;
        }
        if (resource.GetPhysicalNorm() > 0)
            resource.SetPhysicalVolume(static_cast<double>(resource.GetLabourIntensity()) / resource.GetPhysicalNorm());
    }
}

// The links made from entries with a working-time lag count it on the calendar. A link of a
// pack entry joins tasks inside the packs: its entry is found through the ancestors of both
// ends.
void MarkWorkingLags(const SImportState& state)
{
    if (state.listWorkingLags.empty())
        return;
    std::set<std::tuple<const CShape*, const CShape*, int>> setWorking;
    for (const auto& [pSuccessor, nPredecessorUid, nTypeLink] : state.listWorkingLags) {
        if (const CShape* pPredecessor = state.mapElements.FindShape(nPredecessorUid))
            setWorking.insert({pSuccessor, pPredecessor, nTypeLink});
    }
    const auto isWorking = [&](const CSerial* pSerial) {
        for (const CShape* pFinish = pSerial->m_pFinish; pFinish; pFinish = pFinish->m_pParent) {
            for (const CShape* pStart = pSerial->m_pStart; pStart; pStart = pStart->m_pParent) {
                if (setWorking.count({pFinish, pStart, pSerial->m_nTypeLink}) != 0)
                    return true;
            }
        }
        return false;
    };
    CTasks listTasks;
    state.pMain->GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        for (CSerial* pSerial : pTask->m_serialsPrevious) {
            if (pSerial->m_nTypeDelay == typeDelayAbsolute && pSerial->m_nDelayTime != 0 && pSerial->m_pStart &&
                isWorking(pSerial))
                pSerial->m_nTypeDelay = typeDelayCalendar;
        }
    }
}

// H. Calendar references, pack starts and the links.
void Finish(SImportState& state)
{
    CPack* pMain = state.pMain;
    CResourceReference* pPool = pMain->GetReference();
    QHash<int, bool> mapKnown;
    const auto isPoolCalendar = [&](int nId) {
        if (!mapKnown.contains(nId))
            mapKnown.insert(nId, !pPool->GetNode(FormatText(u"calendars/calendar[ @id=%d ]", nId)).IsNull());
        return mapKnown.value(nId);
    };
    CShapes listShapes;
    pMain->GetAllShapes(listShapes);
    for (CShape* pShape : listShapes) {
        if (pShape->m_nCalendarId >= 1 && !isPoolCalendar(pShape->m_nCalendarId))
            pShape->m_nCalendarId = 0;
    }
    if (pMain->m_nCalendarId == 0 || !isPoolCalendar(pMain->m_nCalendarId))
        pMain->m_nCalendarId = pPool->GetFirstCalendarId();

    CTasks listTasks;
    pMain->GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        for (CPack* pPack = pTask->m_pParent; pPack; pPack = pPack->m_pParent) {
            if (pPack->m_timeStart > pTask->m_timeStart)
                pPack->m_timeStart = pTask->m_timeStart;
        }
    }
    pMain->BuildLinksFromImportTexts(state.mapElements);
    MarkWorkingLags(state);
}

} // namespace

void RequireMsProjectTasks(const CXmlNode& root)
{
    const CMspNamespace space(root);
    const auto positiveUid = [&space](const CXmlNode& element) {
        return CMspChildren(space, element).Int64(QStringLiteral("UID")) > 0;
    };
    const std::vector<CXmlNode> tasks = space.Elements(root, {u"Tasks", u"Task"});
    if (std::any_of(tasks.cbegin(), tasks.cend(), positiveUid))
        return;
    const std::vector<CXmlNode> resources = space.Elements(root, {u"Resources", u"Resource"});
    const bool bResources = std::any_of(resources.cbegin(), resources.cend(), positiveUid);
    throw CXmlError(Com::E_FAIL, LoadResourceString(bResources ? nIdsMspResourcesOnly : nIdsMspNoTasks),
                    QStringLiteral("LoadMSProjectXml"));
}

int CountMsProjectWorkResources(const CXmlNode& root)
{
    const CMspNamespace space(root);
    int nCount = 0;
    for (const CXmlNode& element : space.Elements(root, {u"Resources", u"Resource"})) {
        const CMspChildren fields(space, element);
        if (fields.Int(QStringLiteral("Type"), 1) == 1 && fields.Int(QStringLiteral("UID")) > 0)
            ++nCount;
    }
    return nCount;
}

void LoadMSProjectXml(CPack* pMainPack, CMapResourceKind& mapKinds, const CXmlNode& root)
{
    CTraceScope trace(u"LoadMSProjectXml");
    RequireMsProjectTasks(root);
    SImportState state(root);
    state.pMain = pMainPack;
    state.pKinds = &mapKinds;
    ReadHeader(state, root);
    ReadCalendars(state, root);
    ReadResources(state, root);
    // The header's calendar is the project's: its pool id, or its base for a resource calendar.
    pMainPack->m_nCalendarId = std::max(0, PoolCalendarId(state, pMainPack->m_nCalendarId));

    // D. The project's own pool.
    state.pool.SortById();
    pMainPack->SetReference(0, &state.pool);
    pMainPack->m_nReferenceMode = 0;

    ReadTasks(state, root);
    ReadAssignments(state, root);
    Finish(state);
}
