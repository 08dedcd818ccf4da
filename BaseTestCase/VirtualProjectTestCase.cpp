#include "BaseTestCase/VirtualProjectTestCase.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/Asserter.h>
#include <cppunit/Message.h>
#include <cppunit/SourceLine.h>
#include <cppunit/TestAssert.h>

#include <memory>

namespace
{
constexpr int nKindEmployeeRole = 0;
constexpr int nKindEmployee = 2;
constexpr int nKindMachineRole = 4;
constexpr int nKindMachine = 5;
constexpr int nKindCalendar = 6;
constexpr int nCost = 48;
constexpr qint64 nDay = 86400;
constexpr unsigned nMsgEditTask = 1050;
constexpr unsigned nMsgSuperDialogTaskOk = 1086;
constexpr int nPanelProjectInformation = 5;
constexpr int nArrangementBoth = 2;

struct SRoleGroup {
    const char16_t* pszGroup;
    const char16_t* pszFirst;
    const char16_t* pszSecond;
};

const SRoleGroup g_employeeRoles[3] = {
    {u"Maurer", u"Maurer/in", u"Maurermeister/in"},
    {u"Betonbauer", u"Polier/in - Beton-, Stahlbetonbau", u"Beton- u. Stahlbetonbauermeister/in"},
    {u"Zimmerer", u"Zimmerer/Zimmerin", u"Zimmerermeister/in"},
};

const SRoleGroup g_machineRoles[3] = {
    {u"Betonmischer und Betonmischanlagen für Baustellen", u"Kipptrommelkleinmischer; Mischgefäßinhalt 150 l",
     u"Fahrbarer Trommelmischer; Mischgefäßinhalt 250 l"},
    {u"Krane und Zubehör", u"Turmkrane fahrbar; Nennlastmoment 12,5 tm 625 kg bei 20 m Ausladung",
     u"Turmkrane fahrbar; Nennlastmoment 90 tm 2430 kg bei 37 m Ausladung"},
    {u"Kraftfahrzeuge, Anhänger und Zugmaschinen",
     u"Transporter mit Pritschenaufbau; zulässiges Gesamt-Gewicht 2,8 t (Nutzlast 1,05 t)",
     u"Pritschenwagen ohne Allradantrieb; Gesamtgewicht 7,5 t  (Nutzlast 4,2 t)"},
};

// The virtual employees: names, role group, efficiency, and which of the two extra
// calendars (1 "Calendar 07-15", 2 "Calendar 00-07") is their own (0 none). Employee 15 is
// not used by the suites; its role group is the last one there is.
struct SVirtualEmployee {
    const char16_t* pszFirstName;
    const char16_t* pszLastName;
    int nRoleGroup;
    double dEfficiency;
    int nCalendar;
};

const SVirtualEmployee g_employees[21] = {
    {u"Anton", u"Albrecht", 0, 1.0, 0}, {u"Berta", u"Brandt", 0, 1.0, 0},    {u"Carl", u"Claussen", 0, 1.0, 0},
    {u"Dora", u"Dietrich", 0, 1.0, 0},  {u"Emil", u"Engel", 1, 1.0, 0},      {u"Frieda", u"Fuchs", 1, 1.0, 0},
    {u"Gustav", u"Graf", 1, 1.0, 0},    {u"Hanna", u"Hartmann", 1, 1.0, 0},  {u"Ida", u"Imhof", 2, 1.0, 0},
    {u"Jakob", u"Jung", 2, 1.0, 0},     {u"Klara", u"Krause", 2, 1.0, 0},    {u"Ludwig", u"Lang", 2, 0.3, 0},
    {u"Martha", u"Meyer", 2, 0.7, 0},   {u"Norbert", u"Neumann", 2, 0.5, 0}, {u"Olga", u"Otto", 2, 0.5, 0},
    {u"Paul", u"Peters", 2, 1.0, 0},    {u"Quirin", u"Quast", 0, 1.0, 1},    {u"Rosa", u"Roth", 0, 1.0, 2},
    {u"Simon", u"Schulz", 1, 1.0, 0},   {u"Theresa", u"Thiel", 1, 1.0, 0},   {u"Ulrich", u"Urban", 1, 1.0, 0},
};

// Kind word and the two makers of machines 0-3, 4-7 and 8-11.
struct SMachineKind {
    const char16_t* pszKind;
    const char16_t* pszMakers[2];
};

const SMachineKind g_machineKinds[3] = {
    {u"Betonmischer", {u"Altrad", u"Atika"}},
    {u"Krankübel", {u"Eichinger", u"Rädlinger"}},
    {u"Absetzkipper", {u"Meiller", u"Hüffermann"}},
};

QString Text(const char16_t* psz)
{
    return QString::fromUtf16(psz);
}

qint64 At(const char16_t* pszText)
{
    return MakeDateTime(QString::fromUtf16(pszText));
}

int NodeId(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"id", 0);
}
} // namespace

// --- pool builders ---

CXmlNode AddTestCalendar(CResourceReference& pool, const QString& strName, const QString& strShift)
{
    const CXmlNode calendar = pool.NewCalendar();
    if (!strName.isNull())
        SetAttributStringXML(calendar, u"name", strName);
    if (!strShift.isNull()) {
        for (int nDayOfWeek = 2; nDayOfWeek <= 6; ++nDayOfWeek) {
            const CXmlNode dayweek =
                calendar.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' ]").arg(nDayOfWeek));
            SetAttributStringXML(dayweek, u"shift", strShift);
        }
    }
    return calendar;
}

// A role of the kind in the group (a new group with that name when group is empty), its text
// in the attribute, "cost" 48.
static CXmlNode AddTestRole(CResourceReference& pool, int nKind, CXmlNode group, const QString& strGroup,
                            const char16_t* pszAttribute, const QString& strRole)
{
    const bool bNewGroup = group.IsNull();
    const CXmlNode role = pool.AddResourceNode(nKind, group);
    if (bNewGroup)
        SetAttributStringXML(group, u"name", strGroup);
    SetAttributStringXML(role, pszAttribute, strRole);
    SetAttributIntXML(role, u"cost", nCost);
    return role;
}

CXmlNode AddTestEmployeeRole(CResourceReference& pool, const QString& strGroup, const QString& strRole)
{
    return AddTestRole(pool, nKindEmployeeRole, CXmlNode(), strGroup, u"rang", strRole);
}

CXmlNode AddTestEmployeeRoleToGroup(CResourceReference& pool, const CXmlNode& group, const QString& strRole)
{
    return AddTestRole(pool, nKindEmployeeRole, group, QString(), u"rang", strRole);
}

CXmlNode AddTestEmployee(CResourceReference& pool, const QString& strFirstName, const QString& strLastName, int nRoleId,
                         double dEfficiency, const QString& strAbsences, int nCalendarId)
{
    CXmlNode group;
    const CXmlNode employee = pool.AddResourceNode(nKindEmployee, group);
    if (nCalendarId > 0)
        SetAttributStringXML(group, u"idref_calendar", QString::number(nCalendarId));
    SetAttributStringXML(group, u"first_name", strFirstName);
    SetAttributStringXML(group, u"last_name", strLastName);
    CResourceReference::SetNodeCalendarExeption(group, strAbsences);
    CResourceReference::SetNodeEmployeeRoleId(employee, nRoleId);
    SetAttributDoubleXML(employee, u"efficiency", dEfficiency);
    SetAttributIntXML(employee, u"cost", nCost);
    return employee;
}

CXmlNode AddTestEmployeeToGroup(CResourceReference& pool, const CXmlNode& employee, int nRoleId, double dEfficiency)
{
    CXmlNode group = employee.GetParentNode();
    const CXmlNode added = pool.AddResourceNode(nKindEmployee, group);
    CResourceReference::SetNodeEmployeeRoleId(added, nRoleId);
    SetAttributDoubleXML(added, u"efficiency", dEfficiency);
    SetAttributIntXML(added, u"cost", nCost);
    return added;
}

CXmlNode AddTestMachineRole(CResourceReference& pool, const QString& strGroup, const QString& strRole)
{
    return AddTestRole(pool, nKindMachineRole, CXmlNode(), strGroup, u"name", strRole);
}

CXmlNode AddTestMachineRoleToGroup(CResourceReference& pool, const CXmlNode& group, const QString& strRole)
{
    return AddTestRole(pool, nKindMachineRole, group, QString(), u"name", strRole);
}

CXmlNode AddTestMachine(CResourceReference& pool, const QString& strName, int nMachineRoleId)
{
    CXmlNode group;
    const CXmlNode machine = pool.AddResourceNode(nKindMachine, group);
    SetAttributStringXML(group, u"name", strName);
    CResourceReference::SetNodeMachineRoleId(machine, nMachineRoleId);
    SetAttributIntXML(machine, u"cost", nCost);
    return machine;
}

void BuildMcpTestPool(CResourceReference& pool)
{
    AddTestCalendar(pool, QStringLiteral("Standard"), QString());
    int arrRoleIds[3] = {};
    for (int g = 0; g < 3; ++g)
        arrRoleIds[g] =
            NodeId(AddTestEmployeeRole(pool, Text(g_employeeRoles[g].pszGroup), Text(g_employeeRoles[g].pszFirst)));
    static const struct {
        const char16_t* pszFirstName;
        const char16_t* pszLastName;
        int nRoleGroup;
    } employees[4] = {
        {u"Max", u"Mustermann", 0},
        {u"Erika", u"Musterfrau", 0},
        {u"Hans", u"Huber", 1},
        {u"Grete", u"Gruber", 2},
    };
    for (const auto& employee : employees)
        AddTestEmployee(pool, Text(employee.pszFirstName), Text(employee.pszLastName), arrRoleIds[employee.nRoleGroup],
                        1.0, QString(), 0);
    const CXmlNode crane =
        AddTestMachineRole(pool, Text(g_machineRoles[1].pszGroup), QStringLiteral("Turmkrane fahrbar"));
    AddTestMachine(pool, QStringLiteral("Krankübel - Eichinger 1"), NodeId(crane));
    pool.Upgrade();
}

// --- the fixture ---

qint64 CVirtualProjectTestCase::GetProjectStart()
{
    return At(u"01.01.35 00:00");
}

qint64 CVirtualProjectTestCase::GetProjectFinish()
{
    return At(u"01.02.35 00:00");
}

qint64 CVirtualProjectTestCase::GetTaskStart()
{
    return At(u"01.01.35 08:00");
}

qint64 CVirtualProjectTestCase::GetTaskFinish()
{
    return At(u"04.01.35 17:00");
}

QString CVirtualProjectTestCase::GetEmployeeExceptions(int nIndex)
{
    switch (nIndex) {
    case 4:
        return QStringLiteral("03.01.35-04.01.35;08.01.35");
    case 5:
        return QStringLiteral("03.01.35");
    case 6:
        return QStringLiteral("18.01.35");
    case 7:
        return QStringLiteral("03.01.35-05.01.35;08.01.35-10.01.35");
    default:
        return QString();
    }
}

bool CVirtualProjectTestCase::IsFreshDocument() const
{
    if (!m_pKalmoroDoc || m_pKalmoroDoc->IsModified())
        return false;
    const CBase* pBase = m_pKalmoroDoc->m_pBase;
    if (pBase->m_typeSource != 0 || !m_pKalmoroDoc->GetPathName().isEmpty())
        return false;
    return pBase->m_pMainPack && pBase->m_pMainPack->m_tasks.IsEmpty();
}

void CVirtualProjectTestCase::setUp()
{
    AttachToMainFrame();
    CPPUNIT_ASSERT_MESSAGE("no main frame with a document", m_pKalmoroDoc != nullptr && m_pKalmoroView != nullptr);
    if (IsFreshDocument())
        BuildVirtualProject();
    else
        ReadPoolIds();
}

void CVirtualProjectTestCase::BuildVirtualProject()
{
    auto pPool = std::make_unique<CResourceReference>();
    CResourceReference& pool = *pPool;
    AddTestCalendar(pool, QString(), QString());
    const int nDefault = NodeId(AddTestCalendar(pool, QStringLiteral("Default"), QString()));
    const int arrCalendars[3] = {
        0,
        NodeId(AddTestCalendar(pool, QStringLiteral("Calendar 07-15"), QStringLiteral("07:00-15:00"))),
        NodeId(AddTestCalendar(pool, QStringLiteral("Calendar 00-07"), QStringLiteral("00:00-07:00"))),
    };

    for (int g = 0; g < 3; ++g) {
        const CXmlNode role =
            AddTestEmployeeRole(pool, Text(g_employeeRoles[g].pszGroup), Text(g_employeeRoles[g].pszFirst));
        m_nEmployeeRoleId[2 * g] = NodeId(role);
        m_nEmployeeRoleId[2 * g + 1] =
            NodeId(AddTestEmployeeRoleToGroup(pool, role.GetParentNode(), Text(g_employeeRoles[g].pszSecond)));
    }
    for (int i = 0; i < 21; ++i) {
        const SVirtualEmployee& person = g_employees[i];
        const int r = person.nRoleGroup;
        const CXmlNode employee =
            AddTestEmployee(pool, Text(person.pszFirstName), Text(person.pszLastName), m_nEmployeeRoleId[2 * r],
                            person.dEfficiency, GetEmployeeExceptions(i), arrCalendars[person.nCalendar]);
        m_nEmployeeId[2 * i] = NodeId(employee);
        m_nEmployeeId[2 * i + 1] =
            NodeId(AddTestEmployeeToGroup(pool, employee, m_nEmployeeRoleId[2 * r + 1], person.dEfficiency));
    }
    for (int j = 0; j < 3; ++j) {
        const CXmlNode role =
            AddTestMachineRole(pool, Text(g_machineRoles[j].pszGroup), Text(g_machineRoles[j].pszFirst));
        m_nMachineRoleId[2 * j] = NodeId(role);
        m_nMachineRoleId[2 * j + 1] =
            NodeId(AddTestMachineRoleToGroup(pool, role.GetParentNode(), Text(g_machineRoles[j].pszSecond)));
    }
    for (int k = 0; k < 12; ++k) {
        const SMachineKind& kind = g_machineKinds[k / 4];
        const QString strName = Text(kind.pszKind) + QStringLiteral(" - ") + Text(kind.pszMakers[(k / 2) % 2]) +
                                QStringLiteral(" %1").arg(k % 2 + 1);
        m_nMachineId[k] = NodeId(AddTestMachine(pool, strName, m_nMachineRoleId[2 * (k / 4)]));
    }
    pool.Upgrade();

    // The project keeps its own copy of the pool and does not compare it with the
    // application's.
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CPack* pRoot = pBase->m_pMainPack;
    pRoot->SetReference(0, pPool.get());
    pRoot->m_nTypeReference = 0;
    pRoot->m_nCalendarId = nDefault;
    CConfig* pConfig = pRoot->GetConfig();
    pConfig->m_nScalePosDuration = 3;
    pConfig->m_nScalePosVolume = 3;
    pConfig->m_nStepTime = 3600;
    pConfig->m_bEditPhysicalVolume = 0;
    pConfig->m_bEditLabourIntensity = 1;
    pRoot->m_timeStart = GetProjectStart();
    pRoot->m_timeFinish = GetProjectFinish();
    pRoot->m_timeStatus = GetProjectStart();
    pBase->m_pLineStart->m_time = pRoot->m_timeStart;
    pBase->m_pLineFinish->m_time = pRoot->m_timeFinish;
    pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
    m_pKalmoroDoc->SetModifiedFlag(true);
}

void CVirtualProjectTestCase::ReadPoolIds()
{
    CPack* pRoot = m_pKalmoroDoc->m_pBase->m_pMainPack;
    CResourceReference* pPool = pRoot ? pRoot->GetReference() : nullptr;
    CPPUNIT_ASSERT_MESSAGE("the project has no pool", pPool != nullptr);
    const auto read = [pPool](const char16_t* pszPath, int* pIds, int nCount) {
        int n = 0;
        for (const CXmlNode node : pPool->GetNodeList(QString::fromUtf16(pszPath))) {
            if (n >= nCount)
                break;
            pIds[n++] = NodeId(node);
        }
    };
    read(u"employee_roles/employee_role_group/employee_role", m_nEmployeeRoleId, 6);
    read(u"employees/employee_group/employee", m_nEmployeeId, 42);
    read(u"machine_roles/machine_role_group/machine_role", m_nMachineRoleId, 6);
    read(u"machines/machine_group/machine", m_nMachineId, 12);
}

void CVirtualProjectTestCase::CreateVirtualTask()
{
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    if (g_pSuperDialog)
        g_pSuperDialog->SetType(nPanelProjectInformation, pBase->m_typeSource, -1);
    PumpMessages();

    CPack* pRoot = pBase->m_pMainPack;
    CShapes children;
    pRoot->GetChildrenSorted(children);
    qint64 nCode = 1;
    for (const CShape* pChild : children)
        nCode = qMax(nCode, pChild->m_nWbsCode + 1);
    POINT point{g_settings.Editor.nStepStartShapePRTH, g_settings.Editor.nStepStartShapePRTV};
    const auto taken = [&children](const POINT& at) {
        for (const CShape* pChild : children) {
            if (pChild->m_pointPert.x == at.x && pChild->m_pointPert.y == at.y)
                return true;
        }
        return false;
    };
    while (taken(point))
        point.y += g_settings.Editor.nStepShapePRTV;

    auto* pTask = new CTask;
    pTask->m_pParent = pRoot;
    pTask->SetId(pRoot->GetMaxId() + 1);
    pTask->m_nWbsCode = nCode;
    pTask->m_pointPert = point;
    pTask->RenewUUID();
    pTask->SetStartTime(GetTaskStart());
    pTask->SetFinishTime(GetTaskFinish());
    pTask->SetDuration(pTask->GetWorkDuration(pTask->GetStartTime(), pTask->GetFinishTime()));
    pTask->SetLabourIntensity(pTask->GetDuration());
    pTask->m_bPrimaryCalendar = 0;
    pTask->m_bPrimaryStart = 0;
    pTask->GetResource().SetTypeFixed(0);
    pTask->ChangeStartTime(pTask->GetStartTime());

    for (CShape* pChild : children) {
        if (pChild->m_nWbsCode >= nCode)
            ++pChild->m_nWbsCode;
    }
    pRoot->m_tasks.AddTail(pTask);
    pRoot->RegisterShape(pTask);
    m_pKalmoroDoc->SetModifiedFlag(true);

    if (g_pSuperDialog) {
        SPropertiesContext context = g_pSuperDialog->GetContext();
        context.pDocument = m_pKalmoroDoc;
        context.pMainPack = pRoot;
        context.pTask = pRoot->m_tasks.GetTail();
        context.pPack = pRoot;
        context.pLineControl = pBase->m_pLineControl;
        g_pSuperDialog->SetContext(context);
    }
    PostWindowMessage(m_pKalmoroView, nMsgEditTask, quintptr(pTask->m_nId), 0);
    PumpMessages();
}

namespace
{
// The calendar of the working copy's project: its parent's, inherited from above.
CCalendar* ProjectCalendar(const CTask& task)
{
    const CPack* pParent = task.m_pParent;
    CResourceReference* pPool = pParent ? pParent->GetReference() : nullptr;
    return pPool ? pPool->GetCalendar(pParent->GetCalendarId(true), 1, nKindCalendar, 0) : nullptr;
}

bool IsWorkingDay(const CCalendar* pCalendar, qint64 t)
{
    return pCalendar && !pCalendar->GetDayPeriods(t - t % nDay).IsEmpty();
}

// The day of tDay at the time of day of tTime.
qint64 DayAtTimeOf(qint64 tDay, qint64 tTime)
{
    return tDay - tDay % nDay + tTime % nDay;
}
} // namespace

bool CVirtualProjectTestCase::IsWalkDay(qint64)
{
    return true;
}

namespace
{
constexpr const char* pszWalkLocation = "BaseTestCase\\VirtualProjectTestCase";

void AssertWalk(bool bCondition, const char* pszExpression, int nLine, const QString& strEntered)
{
    CppUnit::Asserter::failIf(
        !bCondition,
        CppUnit::Message("assertion failed", std::string("Expression: ") + pszExpression, strEntered.toStdString()),
        CppUnit::SourceLine(pszWalkLocation, nLine));
}

// The day of the working day on which a task starting on tStart and lasting dDuration whole
// working days ends (the start's day counting as the first).
qint64 FinishDayOf(const CCalendar* pCalendar, qint64 tStart, double dDuration, qint64 tLimit)
{
    qint64 tDay = tStart - tStart % nDay;
    double dCounted = 0;
    for (; tDay < tLimit; tDay += nDay) {
        if (IsWorkingDay(pCalendar, tDay) && ++dCounted >= dDuration)
            break;
    }
    return tDay;
}
} // namespace

void CVirtualProjectTestCase::changeFinishTime()
{
    CTraceScope trace(u"CVirtualProjectTestCase::changeFinishTime", 6000, 7000);
    CTask& task = PanelTask();
    const CCalendar* pCalendar = ProjectCalendar(task);
    CPPUNIT_ASSERT_MESSAGE("the project has no calendar", pCalendar != nullptr);
    for (qint64 nTime = DayAtTimeOf(task.GetFinishTime(), GetTaskFinish()); nTime < GetProjectFinish(); nTime += nDay) {
        if (!IsWorkingDay(pCalendar, nTime) || !IsWalkDay(nTime - nTime % nDay))
            continue;
        theLogger.Log(6500, u"CVirtualProjectTestCase::changeFinishTime::SetFinishTime -> %s",
                      FormatDate(nTime, u"%d.%m.%Y %H:%M"));
        g_pSuperDialog->SetTimeMode(nArrangementBoth);
        PanelTask().SetFinishTime(nTime);
        SendWindowMessage(m_pKalmoroView, nMsgSuperDialogTaskOk, 0, 0);
        PumpMessages();
        ++m_nWalkSteps;
        AssertWalk(nTime == g_pSuperDialog->m_pTaskCopy->GetFinishTime(),
                   "nTime == g_pSuperDialog->m_task.GetFinishTime()", 213, FormatDateTime(nTime));
    }
}

void CVirtualProjectTestCase::changeStartTime()
{
    CTraceScope trace(u"CVirtualProjectTestCase::changeStartTime", 6000, 7000);
    CTask& task = PanelTask();
    const CCalendar* pCalendar = ProjectCalendar(task);
    CPPUNIT_ASSERT_MESSAGE("the project has no calendar", pCalendar != nullptr);
    for (qint64 nTime = DayAtTimeOf(task.GetStartTime(), GetTaskStart()); nTime > GetProjectStart(); nTime -= nDay) {
        if (!IsWorkingDay(pCalendar, nTime) || !IsWalkDay(nTime - nTime % nDay))
            continue;
        theLogger.Log(6500, u"CVirtualProjectTestCase::changeStartTime::SetStartTime -> %s",
                      FormatDate(nTime, u"%d.%m.%Y %H:%M"));
        g_pSuperDialog->SetTimeMode(nArrangementBoth);
        PanelTask().SetStartTime(nTime);
        SendWindowMessage(m_pKalmoroView, nMsgSuperDialogTaskOk, 0, 0);
        PumpMessages();
        ++m_nWalkSteps;
        AssertWalk(nTime == g_pSuperDialog->m_pTaskCopy->GetStartTime(),
                   "nTime == g_pSuperDialog->m_task.GetStartTime()", 241, FormatDateTime(nTime));
    }
}

void CVirtualProjectTestCase::changeDuration()
{
    CTraceScope trace(u"CVirtualProjectTestCase::changeDuration", 6000, 7000);
    const CCalendar* pCalendar = ProjectCalendar(PanelTask());
    double dScaledTaskDuration = RoundDouble(PanelTask().GetDurationInUnits(), 0) + 1.0;
    const qint64 tBound = GetProjectFinish() - nDay;
    while (PanelTask().GetFinishTime() < tBound) {
        // A step left out still counts its value; the last day before the bound is always entered.
        const qint64 tFinishDay = FinishDayOf(pCalendar, PanelTask().GetStartTime(), dScaledTaskDuration, tBound);
        if (pCalendar && tFinishDay < tBound && !IsWalkDay(tFinishDay)) {
            dScaledTaskDuration += 1.0;
            continue;
        }
        const QString strDuration = QString::asprintf("%f", dScaledTaskDuration);
        theLogger.Log(6500, u"CVirtualProjectTestCase::changeDuration::SetTaskDuration -> %s", strDuration);
        SetTaskDuration(strDuration);
        ApplyProperties();
        ++m_nWalkSteps;
        AssertWalk(dScaledTaskDuration == GetScaledTaskDuration(), "dScaledTaskDuration == GetScaledTaskDuration()",
                   263, strDuration);
        dScaledTaskDuration += 1.0;
    }
}
