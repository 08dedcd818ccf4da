#include "BaseCalss/formats/MsProjectImport.h"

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
#include "foundation/NumberText.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QHash>

#include <algorithm>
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

// The child elements of one element in the schema's namespace, by local name (the first of
// each name), read in one walk instead of one XPath per field.
// The schema's namespace URI as UTF-8, for comparing without a conversion per element.
const QByteArray& MsProjectNamespaceUtf8()
{
    static const QByteArray uri = g_strMsProjectNamespace.toUtf8();
    return uri;
}

class CMspChildren
{
public:
    explicit CMspChildren(const CXmlNode& element)
    {
        const QByteArray& uri = MsProjectNamespaceUtf8();
        for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (!child.IsElement() || !child.IsInNamespace(QUtf8StringView(uri)))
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
    qint64 DateTime(const QString& strName) const
    {
        const QString strText = Text(strName);
        return strText.isEmpty() ? 0 : ParseIsoDateTime(strText);
    }
    qint64 Duration(const QString& strName) const { return ParseXmlDurationText(Text(strName)); }
    const std::vector<CXmlNode>& Links() const { return m_links; }

private:
    std::vector<std::pair<QString, CXmlNode>> m_children;
    std::vector<CXmlNode> m_links;
};

// The working state of one import.
struct SImportState {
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

// The remainders modulo one hour of every "Start" and "Finish" date-time and "FromTime" and
// "ToTime" time of day of the schema anywhere in the document, summed in one walk of the
// tree (the document-wide selections "//msp:Start" and so on, without four searches).
qint64 SumRemainders(const CXmlNode& root)
{
    qint64 nSum = 0;
    const auto add = [&nSum](qint64 t) {
        const qint64 nRemainder = t % 3600;
        nSum += nRemainder < 0 ? nRemainder + 3600 : nRemainder;
    };
    std::vector<CXmlNode> stack = {root.GetOwnerDocument().GetDocumentElement()};
    while (!stack.empty()) {
        const CXmlNode element = stack.back();
        stack.pop_back();
        for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (!child.IsElement())
                continue;
            if (child.IsInNamespace(QUtf8StringView(MsProjectNamespaceUtf8()))) {
                if (child.HasLocalName(u"Start") || child.HasLocalName(u"Finish"))
                    add(GetNodeDateTimeXML(child, 0));
                else if (child.HasLocalName(u"FromTime") || child.HasLocalName(u"ToTime"))
                    add(GetNodeTimeXML(child));
            }
            if (child.HasChildNodes())
                stack.push_back(child);
        }
    }
    return nSum;
}

// A. Header and time step.
void ReadHeader(SImportState& state, const CXmlNode& root)
{
    const CMspChildren header(root);
    const qint64 timeStart = header.DateTime(QStringLiteral("StartDate"));
    const qint64 timeFinish = header.DateTime(QStringLiteral("FinishDate"));
    state.nMinutesPerDay = header.Int64(QStringLiteral("MinutesPerDay"));
    state.nMinutesPerWeek = header.Int64(QStringLiteral("MinutesPerWeek"));
    state.nMinutesPerMonth = state.nMinutesPerDay * header.Int64(QStringLiteral("DaysPerMonth"));

    const qint64 nSum = SumRemainders(root);
    state.nStep = 60;
    for (qint64 nStep : {3600, 1800, 900, 600, 300}) {
        if (nSum % nStep == 0) {
            state.nStep = nStep;
            break;
        }
    }
    CPack* pMain = state.pMain;
    pMain->m_config.Get().m_nStepTime = state.nStep;
    pMain->SetStartTime(RaiseToStep(timeStart, state.nStep));
    pMain->SetFinishTime(RaiseToStep(std::max(timeFinish, timeStart), state.nStep));
    pMain->m_nCalendarId = header.Int(QStringLiteral("CalendarUID"));
}

// The shift text of a week day: "08:00-12:00;13:00-17:00".
QString ShiftText(const CXmlNode& weekDay)
{
    QStringList listPeriods;
    for (const CXmlNode& time : weekDay.SelectNodes(u"msp:WorkingTimes/msp:WorkingTime")) {
        const CMspChildren fields(time);
        listPeriods.append(fields.Text(QStringLiteral("FromTime")).left(5) + u'-' +
                           fields.Text(QStringLiteral("ToTime")).left(5));
    }
    return listPeriods.join(u';');
}

// B. Calendars.
void ReadCalendars(SImportState& state, const CXmlNode& root)
{
    bool bFirst = true;
    for (const CXmlNode& element : root.SelectNodes(u"msp:Calendars/msp:Calendar")) {
        const CMspChildren fields(element);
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
        for (const CXmlNode& weekDay : element.SelectNodes(u"msp:WeekDays/msp:WeekDay")) {
            const int nDayType = CMspChildren(weekDay).Int(QStringLiteral("DayType"));
            if (nDayType < 1 || nDayType > 7)
                continue; // 0: the schema's exception days
            const CXmlNode dayweek = calendar.SelectSingleNode(FormatText(u"week/dayweek[ @id = '%d' ]", nDayType));
            if (!dayweek.IsNull())
                SetAttributStringXML(dayweek, u"shift", ShiftText(weekDay));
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
    for (const CXmlNode& element : root.SelectNodes(u"msp:Resources/msp:Resource")) {
        const CMspChildren fields(element);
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

// F. The element's predecessors into its pending link texts.
void CollectLinks(const SImportState& state, CShape* pShape, const CMspChildren& fields)
{
    for (const CXmlNode& link : fields.Links()) {
        const CMspChildren linkFields(link);
        const QString strUid = linkFields.Text(QStringLiteral("PredecessorUID")).trimmed();
        const qint64 nLag = linkFields.Int(QStringLiteral("LinkLag"));
        qint64 nSeconds = 0;
        switch (linkFields.Int(QStringLiteral("LagFormat"))) {
        case 3:
        case 4:
        case 5:
        case 6:
            nSeconds = nLag * 6;
            break;
        case 7:
        case 8:
            nSeconds = state.nMinutesPerDay > 0 ? nLag / state.nMinutesPerDay * 8640 : 0;
            break;
        case 9:
        case 10:
            nSeconds = state.nMinutesPerWeek > 0 ? nLag / state.nMinutesPerWeek * 60480 : 0;
            break;
        default:
            break;
        }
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
        if (nSeconds != 0)
            strEntry += u';' + QString::number(RaiseToStep(nSeconds, state.nStep));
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

// E. Tasks.
void ReadTasks(SImportState& state, const CXmlNode& root)
{
    const CXmlNodeList elements = root.SelectNodes(u"msp:Tasks/msp:Task");
    const int nCount = elements.GetLength();
    std::vector<CMspChildren> listFields;
    listFields.reserve(static_cast<size_t>(nCount));
    for (const CXmlNode& element : elements)
        listFields.emplace_back(element);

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

        const qint64 nUid = fields.Int64(QStringLiteral("UID"));
        qint64 nWbs = ParseWbsLastNumber(fields.Text(QStringLiteral("WBS")));
        if (nWbs == -1)
            nWbs = nUid;
        if (nUid <= 0 || nWbs <= 0)
            continue;

        CShape* pShape = nullptr;
        if (bParent || fields.Bool(QStringLiteral("Summary"))) {
            auto* pPack = new CPack;
            pPack->m_nReferenceMode = 2;
            pPack->m_pParent = pContainer;
            pContainer->m_packs.AddTail(pPack);
            pContainer = pPack;
            pShape = pPack;
        } else {
            auto* pTask = new CTask;
            pTask->m_pParent = pContainer;
            pContainer->m_tasks.AddTail(pTask);
            pTask->SetDuration(RaiseToStep(fields.Duration(QStringLiteral("Duration")), state.nStep));
            pTask->GetResource().SetExtraCost(static_cast<double>(fields.Int64(QStringLiteral("FixedCost"))));
            pTask->SetPercent(fields.Int(QStringLiteral("PercentComplete")) / 100.0);
            pShape = pTask;
        }
        CollectLinks(state, pShape, fields);
        pShape->m_nId = nUid;
        pShape->m_strName = fields.Text(QStringLiteral("Name"));
        pShape->m_nWbsCode = nWbs;
        pShape->SetStartTime(RaiseToStep(fields.DateTime(QStringLiteral("Start")), state.nStep));
        pShape->SetFinishTime(RaiseToStep(fields.DateTime(QStringLiteral("Finish")), state.nStep));
        pShape->m_strNotes = fields.Text(QStringLiteral("Notes"));
        const CXmlNode calendarUid = fields.Get(QStringLiteral("CalendarUID"));
        const int nCalendarId = calendarUid.IsNull() ? -1 : PoolCalendarId(state, GetNodeIntXML(calendarUid, -1));
        pShape->m_nCalendarId = nCalendarId < 1 ? 0 : nCalendarId;
        state.mapElements.SetAt(nUid, pShape);
    }
    state.pMain->InvalidateIndex();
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

// G. Assignments.
void ReadAssignments(SImportState& state, const CXmlNode& root)
{
    for (const CXmlNode& element : root.SelectNodes(u"msp:Assignments/msp:Assignment")) {
        const CMspChildren fields(element);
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
        CResource& resource = pTask->GetResource();
        resource.GetResourceVirtuals(nKind).InsertSorted(pVirtual);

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
}

} // namespace

int CountMsProjectWorkResources(const CXmlNode& root)
{
    return root.SelectNodes(u"msp:Resources/msp:Resource[ ( msp:Type = '1' or not( msp:Type ) ) and msp:UID > 0 ]")
        .GetLength();
}

void LoadMSProjectXml(CPack* pMainPack, CMapResourceKind& mapKinds, const CXmlNode& root)
{
    CTraceScope trace(u"LoadMSProjectXml");
    SImportState state;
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
