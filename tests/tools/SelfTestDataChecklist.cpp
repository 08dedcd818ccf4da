#include "tests/tools/SelfTestDataChecklist.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/Array.h"
#include "platform/MemFile.h"
#include "tests/tools/SelfTestDataKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace SelfTestDataKit
{
namespace
{
constexpr qint64 nDay = 86400;

qint64 Day(const char16_t* pszDate)
{
    return MakeDate(QStringView(pszDate));
}

// The kit's files as the program reads them, each loaded on first use.
class CKit
{
public:
    explicit CKit(const QString& strRoot) : m_strRoot(strRoot) {}

    QString Path(const char* pszRelative) const { return m_strRoot + QLatin1Char('/') + QLatin1String(pszRelative); }

    // The reference pool through the pool loader; null when it does not load.
    CResourceReference* Reference()
    {
        if (!m_pReference) {
            m_pReference = std::make_unique<CResourceReference>();
            m_bReferenceLoaded = m_pReference->LoadFile(Path(g_szReferencePool)) != 0;
        }
        return m_bReferenceLoaded ? m_pReference.get() : nullptr;
    }

    // The engineering office's sample pool: its record files through the record import,
    // in the suite's order and kinds.
    CResourceReference& Engineering()
    {
        if (!m_pEngineering) {
            m_pEngineering = std::make_unique<CResourceReference>();
            for (const auto& [strName, nKind] : EngineeringKinds()) {
                CResourceImport import(m_pEngineering.get(), nullptr);
                import.ImportRecords(nKind, Records(strName));
            }
        }
        return *m_pEngineering;
    }

    static QList<std::pair<QString, int>> EngineeringKinds()
    {
        return {{QStringLiteral("01_roles_8.txt"), typeResourceEmployeeRole},
                {QStringLiteral("02_teams_5.txt"), typeResourceTeam},
                {QStringLiteral("03_emploee_30.txt"), typeResourceEmployee},
                {QStringLiteral("07_project_categories_4.txt"), typeProjectCategory},
                {QStringLiteral("08_project_status_8.txt"), typeProjectStatus},
                {QStringLiteral("09_project_customers_4.txt"), typeProjectCustomer}};
    }

    // A record file read as the import suite reads it: Windows-1252 text, split at line
    // feeds, empty pieces kept.
    QStringList Records(const QString& strName) const
    {
        const CResult<QString> text =
            CStdioFileEx::ReadWholeFile(Path(g_szEngineeringFolder) + QLatin1Char('/') + strName, 1252);
        if (!text)
            return {};
        return text.Value().split(QLatin1Char('\n'));
    }

    // The import's error file, read the same way.
    QStringList ErrorRecords() const
    {
        const CResult<QString> text = CStdioFileEx::ReadWholeFile(Path(g_szImportErrorFile), 1252);
        return text ? text.Value().split(QLatin1Char('\n')) : QStringList();
    }

    QByteArray Bytes(const QString& strPath) const
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString m_strRoot;

private:
    std::unique_ptr<CResourceReference> m_pReference;
    bool m_bReferenceLoaded = false;
    std::unique_ptr<CResourceReference> m_pEngineering;
};

using FCheck = std::function<QString(CKit&)>;

struct SCheckItem {
    const char* pszItem;
    FCheck check;
};

#define REQUIRE_REFERENCE(kit)                                                                                         \
    CResourceReference* pPool = (kit).Reference();                                                                     \
    if (!pPool)                                                                                                        \
        return QStringLiteral("the reference pool does not load");                                                     \
    CResourceReference& pool = *pPool

QList<CXmlNode> Nodes(CResourceReference& pool, const char16_t* pszXPath)
{
    QList<CXmlNode> list;
    for (const CXmlNode& node : pool.GetNodeList(QString::fromUtf16(pszXPath)))
        list << node;
    return list;
}

// The employee catalogue: every person-by-role entry in document order.
QList<CXmlNode> Employees(CResourceReference& pool)
{
    return Nodes(pool, u"employees/employee_group/employee");
}

int Id(const CXmlNode& node)
{
    return CResourceReference::GetNodeId(node);
}

bool HasAbsences(const CXmlNode& person)
{
    CArray<SCalendarExeption> absences;
    CResourceReference::GetNodeCalendarExeptionArray(person, absences);
    return absences.GetSize() > 0;
}

bool HasShiftCycles(const CXmlNode& owner)
{
    CArray<SCalendarCycle> cycles;
    CResourceReference::GetNodeCalendarCycleArray(owner, cycles);
    return cycles.GetSize() > 0;
}

// Free as the suites' searches ask: the person has neither absences nor shift cycles.
bool IsUnburdened(const CXmlNode& employee)
{
    const CXmlNode person = employee.GetParentNode();
    return !HasAbsences(person) && !HasShiftCycles(person);
}

bool IsEmployed(CResourceReference& pool, int nEmployeeId, qint64 tFrom, qint64 tTo)
{
    return pool.GetWorkStartDate(typeResourceEmployee, nEmployeeId) <= tTo &&
           pool.GetWorkFinishDate(typeResourceEmployee, nEmployeeId) >= tFrom;
}

bool IsAbsentOn(const CXmlNode& person, qint64 tDay)
{
    CArray<SCalendarExeption> absences;
    CResourceReference::GetNodeCalendarExeptionArray(person, absences);
    for (int n = 0; n < absences.GetSize(); ++n) {
        const qint64 tFinish = absences[n].m_timeFinish == 0 ? absences[n].m_timeStart : absences[n].m_timeFinish;
        if (absences[n].m_timeStart <= tDay && tDay <= tFinish)
            return true;
    }
    return false;
}

// Working time of the employee on the day by its own calendar, absences and employment.
bool WorksOn(CResourceReference& pool, const CXmlNode& employee, qint64 tDay)
{
    const int nId = Id(employee);
    if (!IsEmployed(pool, nId, tDay, tDay + nDay - 1) || IsAbsentOn(employee.GetParentNode(), tDay))
        return false;
    CCalendar* pCalendar = pool.GetCalendar(pool.GetFirstCalendarId(), 0, typeResourceEmployee, nId);
    return pCalendar && pCalendar->GetDuration(nullptr, tDay, tDay + nDay) > 0;
}

QString Expect(const QString& strWhat, int nExpected, int nActual)
{
    return nExpected == nActual ? QString()
                                : QStringLiteral("%1: %2 instead of %3").arg(strWhat).arg(nActual).arg(nExpected);
}

// The candidate search for a role with two unburdened employees: every later employee of a
// role is paired with the role's first employee, in catalogue order, and the first 20 pairs
// are tried. Gives the role and both employees, or nothing.
std::optional<std::array<int, 3>> FindRoleAndTwoEmployees(CResourceReference& pool)
{
    QMap<int, CXmlNode> firstOfRole;
    QList<std::pair<CXmlNode, CXmlNode>> candidates;
    QList<int> candidateRoles;
    for (const CXmlNode& employee : Employees(pool)) {
        const int nRole = pool.GetEmployeeRoleId(typeResourceEmployee, Id(employee));
        if (nRole == -1)
            continue;
        if (!firstOfRole.contains(nRole)) {
            firstOfRole.insert(nRole, employee);
        } else {
            candidates << std::make_pair(firstOfRole.value(nRole), employee);
            candidateRoles << nRole;
        }
    }
    for (int n = 0; n < candidates.size() && n < 20; ++n) {
        if (IsUnburdened(candidates[n].first) && IsUnburdened(candidates[n].second))
            return std::array<int, 3>{candidateRoles[n], Id(candidates[n].first), Id(candidates[n].second)};
    }
    return std::nullopt;
}

// The assignment assistant's walk: the first unburdened entry fixes the role (its first and
// only role), the next unburdened entry of that role is the second person.
std::optional<std::array<int, 3>> FindAssistantPair(CResourceReference& pool)
{
    int nRole = -1;
    int nFirst = -1;
    for (const CXmlNode& employee : Employees(pool)) {
        const int nEntryRole = CResourceReference::GetNodeEmployeeRoleId(employee);
        if (nEntryRole <= 0)
            continue;
        if (nRole != -1 && nEntryRole != nRole)
            continue;
        if (!IsUnburdened(employee))
            continue;
        if (nRole == -1) {
            nRole = nEntryRole;
            nFirst = Id(employee);
        } else {
            return std::array<int, 3>{nRole, nFirst, Id(employee)};
        }
    }
    return std::nullopt;
}

QList<CXmlNode> CarriersOf(CResourceReference& pool, int nRoleId)
{
    QList<CXmlNode> list;
    for (const CXmlNode& employee : Employees(pool)) {
        if (CResourceReference::GetNodeEmployeeRoleId(employee) == nRoleId)
            list << employee;
    }
    return list;
}

// Why the tasks of a project file do not lie where their durations and links put them on
// the project's calendar in the pool: every task lasts its duration in working time, the
// first ones start at the project start and every other one at its predecessor's finish or
// the next working instant after it. Empty when they all do.
QString TaskDatesProblem(const QString& strPath, CResourceReference& pool)
{
    const std::unique_ptr<CPack> pProject = CPortfolioFile::ReadProject(strPath);
    if (!pProject)
        return strPath + QStringLiteral(" does not read");
    CCalendar* pCalendar = pool.GetCalendar(pProject->m_nCalendarId, 1, typeProjectCategory, 0);
    if (!pCalendar)
        return QStringLiteral("%1: calendar %2 is not in the pool").arg(strPath).arg(pProject->m_nCalendarId);
    CTasks tasks;
    pProject->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        const QString strTask = QStringLiteral("%1: task \"%2\" (%3 - %4)")
                                    .arg(QFileInfo(strPath).fileName(), pTask->m_strName,
                                         FormatDateTime(pTask->m_timeStart), FormatDateTime(pTask->m_timeFinish));
        if (pTask->m_timeFinish < pTask->m_timeStart)
            return strTask + QStringLiteral(" ends before it starts");
        const qint64 nWorked = pCalendar->GetDuration(nullptr, pTask->m_timeStart, pTask->m_timeFinish);
        if (nWorked != pTask->GetDuration())
            return strTask + QStringLiteral(" holds %1 s of working time for a duration of %2 s")
                                 .arg(nWorked)
                                 .arg(pTask->GetDuration());
        if (pTask->m_serialsPrevious.IsEmpty() && pTask->m_timeStart != pProject->m_timeStart)
            return strTask + QStringLiteral(" has no predecessor and starts after the project start ") +
                   FormatDateTime(pProject->m_timeStart);
        for (const CSerial* pSerial : pTask->m_serialsPrevious) {
            const qint64 tBefore = pSerial->m_pStart->m_timeFinish;
            if (pTask->m_timeStart < tBefore || pCalendar->GetDuration(nullptr, tBefore, pTask->m_timeStart) != 0)
                return strTask + QStringLiteral(" does not start when its predecessor \"%1\" finishes, %2")
                                     .arg(pSerial->m_pStart->m_strName, FormatDateTime(tBefore));
        }
    }
    return QString();
}

// --- the checklist ---

const QList<SCheckItem>& Checklist()
{
    static const QList<SCheckItem> items = {
        // The reference pool.
        {"reference pool loads through the pool loader",
         [](CKit& kit) { return kit.Reference() ? QString() : QStringLiteral("LoadFile refused it"); }},
        {"reference pool is stored in the current pool-file version 5",
         [](CKit& kit) {
             const CXmlDocument document = CXmlDocument::Create();
             if (!document.Load(kit.Path(g_szReferencePool)))
                 return QStringLiteral("the file is no XML");
             return Expect(QStringLiteral("version"), 5,
                           GetAttributIntXML(document.GetDocumentElement(), u"version", 0));
         }},
        {"reference pool saved again unchanged gives the same bytes",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const QString strCopy = QDir::temp().filePath(
                 QStringLiteral("velm-kit-resave-%1.xml").arg(QCoreApplication::applicationPid()));
             if (!pool.SaveFile(strCopy))
                 return QStringLiteral("the pool cannot be saved");
             const bool bSame = kit.Bytes(strCopy) == kit.Bytes(kit.Path(g_szReferencePool));
             QFile::remove(strCopy);
             return bSame ? QString() : QStringLiteral("the saved pool differs from the file");
         }},
        {"reference pool holds 300 persons",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("persons"), 300, Nodes(pool, u"employees/employee_group").size());
         }},
        {"reference pool holds 72 roles",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("roles"), 72, pool.GetResourceCount(typeResourceEmployeeRole));
         }},
        {"reference pool holds 9 teams",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("teams"), 9, pool.GetResourceCount(typeResourceTeam));
         }},
        {"reference pool holds 4 calendars",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("calendars"), 4, pool.GetCalendarCount());
         }},
        {"first calendar has a shift Monday to Friday and none on Saturday and Sunday",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const int nFirst = pool.GetFirstCalendarId();
             for (int nWeekday = 1; nWeekday <= 7; ++nWeekday) {
                 const bool bWorkday = nWeekday >= 2 && nWeekday <= 6;
                 if (pool.GetCalendarWeekdayShift(nFirst, nWeekday).isEmpty() == bWorkday)
                     return QStringLiteral("weekday %1 (1 Sunday) %2")
                         .arg(nWeekday)
                         .arg(bWorkday ? QStringLiteral("has no shift") : QStringLiteral("has a shift"));
             }
             return QString();
         }},
        {"every calendar carries a code and no two calendars share one",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const CXmlNode& calendar : Nodes(pool, u"calendars/calendar")) {
                 if (CResourceReference::GetNodeCode(calendar).isEmpty())
                     return QStringLiteral("calendar %1 has no code").arg(Id(calendar));
             }
             const QString strDuplicates = pool.GetDuplicateCalendarCodes();
             return strDuplicates.isEmpty() ? QString() : QStringLiteral("shared: ") + strDuplicates.simplified();
         }},
        {"no calendar is named \"MCP Schichtkalender\" or carries the code \"MCP-CAL\" or \"MCP-CAL-2\"",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const CXmlNode& calendar : Nodes(pool, u"calendars/calendar")) {
                 const QString strCode = CResourceReference::GetNodeCode(calendar);
                 if (CResourceReference::GetNodeName(calendar) == QStringLiteral("MCP Schichtkalender") ||
                     strCode == QStringLiteral("MCP-CAL") || strCode == QStringLiteral("MCP-CAL-2"))
                     return QStringLiteral("calendar %1").arg(Id(calendar));
             }
             return QString();
         }},
        {"no calendar carries the code \"TC-FEIER\"",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return pool.FindCalendarIdsByCode(QStringLiteral("TC-FEIER")) ? QStringLiteral("one does") : QString();
         }},
        {"no calendar has the id 999999",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return pool.GetNodeCalendar(999999).IsNull() ? QString() : QStringLiteral("one has");
         }},
        {"employee 10101 belongs to person 10100",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("person of 10101"), 10100, pool.GetEmployeeGroupId(10101));
         }},
        {"person 10100 holds four roles",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             QSet<int> roles;
             for (const CXmlNode& employee : Nodes(pool, u"employees/employee_group[ @id = '10100' ]/employee"))
                 roles.insert(CResourceReference::GetNodeEmployeeRoleId(employee));
             roles.remove(-1);
             return Expect(QStringLiteral("roles"), 4, roles.size());
         }},
        {"person 10100 has four absences touching 01.10.-01.12.2026, the first from 07.10.2026 of type U",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
             if (person.IsNull())
                 return QStringLiteral("no person 10100");
             CArray<SCalendarExeption> absences;
             CResourceReference::GetNodeCalendarExeptionArray(person, absences);
             const qint64 tFrom = Day(u"01.10.26");
             const qint64 tTo = Day(u"01.12.26") + nDay;
             QList<SCalendarExeption> touching;
             for (int n = 0; n < absences.GetSize(); ++n) {
                 const qint64 tFinish =
                     absences[n].m_timeFinish == 0 ? absences[n].m_timeStart : absences[n].m_timeFinish;
                 if (absences[n].m_timeStart < tTo && tFrom < tFinish + nDay)
                     touching << absences[n];
             }
             if (touching.size() != 4)
                 return QStringLiteral("%1 absences touch the period").arg(touching.size());
             if (touching[0].m_timeStart != Day(u"07.10.26") || touching[0].m_strType != QStringLiteral("U"))
                 return QStringLiteral("the first is %1 of type \"%2\"")
                     .arg(FormatDate(touching[0].m_timeStart), touching[0].m_strType);
             return QString();
         }},
        {"a person's employment period meets the period of a new project",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const CXmlNode& employee : Employees(pool)) {
                 const int nId = Id(employee);
                 if (pool.GetWorkStartDate(typeResourceEmployee, nId) == 0 &&
                     pool.GetWorkFinishDate(typeResourceEmployee, nId) >= Day(u"31.12.99"))
                     return QString();
             }
             return QStringLiteral("every person is employed for a limited period only");
         }},
        {"role 31003 exists",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return pool.IsResourceExists(typeResourceEmployeeRole, 31003) ? QString() : QStringLiteral("missing");
         }},
        {"teams 11001 and 12001 exist and team 999999 does not",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             if (!pool.IsResourceExists(typeResourceTeam, 11001) || !pool.IsResourceExists(typeResourceTeam, 12001))
                 return QStringLiteral("11001 or 12001 missing");
             return pool.IsResourceExists(typeResourceTeam, 999999) ? QStringLiteral("999999 exists") : QString();
         }},
        {"carriers of role 31003 lie in several teams, some but not all in team 11001",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             QSet<int> teams;
             int nInNord = 0;
             int nCount = 0;
             for (const CXmlNode& employee : CarriersOf(pool, 31003)) {
                 if (!IsEmployed(pool, Id(employee), Day(u"05.10.26"), Day(u"27.11.26")))
                     continue;
                 const int nTeam = CResourceReference::GetNodeTeamId(employee);
                 teams.insert(nTeam);
                 nInNord += nTeam == 11001;
                 ++nCount;
             }
             if (nCount < 2 || teams.size() < 2 || nInNord == 0 || nInNord == nCount)
                 return QStringLiteral("%1 carriers in %2 teams, %3 of them in 11001")
                     .arg(nCount)
                     .arg(teams.size())
                     .arg(nInNord);
             return QString();
         }},
        {"a carrier of role 31003 employed from October to November 2026 lies in team 12001",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const CXmlNode& employee : CarriersOf(pool, 31003)) {
                 if (IsEmployed(pool, Id(employee), Day(u"05.10.26"), Day(u"27.11.26")) &&
                     CResourceReference::GetNodeTeamId(employee) == 12001)
                     return QString();
             }
             return QStringLiteral("none");
         }},
        {"the first role of the catalogue has a carrier employed in October 2026",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const QList<CXmlNode> roles = Nodes(pool, u"employee_roles/employee_role_group/employee_role");
             if (roles.isEmpty())
                 return QStringLiteral("no roles");
             for (const CXmlNode& employee : CarriersOf(pool, Id(roles.first()))) {
                 if (IsEmployed(pool, Id(employee), Day(u"05.10.26"), Day(u"09.10.26")))
                     return QString();
             }
             return QStringLiteral("role %1 has none").arg(Id(roles.first()));
         }},
        {"the pool holds no machines",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return Expect(QStringLiteral("machines"), 0, pool.GetResourceCount(typeResourceMachine));
         }},
        {"two unburdened employees of one role among the first 20 candidate pairs",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return FindRoleAndTwoEmployees(pool) ? QString() : QStringLiteral("no pair passes");
         }},
        {"the team of that pair's first employee carries no shift calendar",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const auto pair = FindRoleAndTwoEmployees(pool);
             if (!pair)
                 return QStringLiteral("no pair");
             const int nTeam = pool.GetTeamId(typeResourceEmployee, (*pair)[1]);
             const CXmlNode team = pool.GetNodeResource(typeResourceTeam, nTeam);
             return !team.IsNull() && HasShiftCycles(team) ? QStringLiteral("team %1 has one").arg(nTeam) : QString();
         }},
        {"the catalogue walk finds two unburdened persons of one first role, every carrier free on 05.-07.10.2026",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const auto pair = FindAssistantPair(pool);
             if (!pair)
                 return QStringLiteral("no second person");
             for (const CXmlNode& employee : CarriersOf(pool, (*pair)[0])) {
                 for (qint64 tDay = Day(u"05.10.26"); tDay <= Day(u"07.10.26"); tDay += nDay) {
                     if (!IsEmployed(pool, Id(employee), tDay, tDay + nDay - 1) ||
                         IsAbsentOn(employee.GetParentNode(), tDay))
                         return QStringLiteral("carrier %1 of role %2 is not free on %3")
                             .arg(Id(employee))
                             .arg((*pair)[0])
                             .arg(FormatDate(tDay));
                 }
             }
             return QString();
         }},
        {"an employee without employment dates, absences or shift cycles",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const CXmlNode& employee : Employees(pool)) {
                 const CXmlNode person = employee.GetParentNode();
                 if (GetAttributStringXML(person, u"work_start_date").isEmpty() &&
                     GetAttributStringXML(person, u"work_finish_date").isEmpty() && IsUnburdened(employee))
                     return QString();
             }
             return QStringLiteral("none");
         }},
        {"the second employee of the catalogue works on 16.11.2026 and on 23.-25.11.2026",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const QList<CXmlNode> employees = Employees(pool);
             if (employees.size() < 2 || pool.GetResourceCount(typeResourceEmployeeRole) < 1)
                 return QStringLiteral("fewer than two employees or no role");
             for (const char16_t* pszDay : {u"16.11.26", u"23.11.26", u"24.11.26", u"25.11.26"}) {
                 if (!WorksOn(pool, employees[1], Day(pszDay)))
                     return QStringLiteral("employee %1 does not work on %2")
                         .arg(Id(employees[1]))
                         .arg(QString::fromUtf16(pszDay));
             }
             return QString();
         }},
        {"at least four employees are active",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             const QList<CXmlNode> employees = Employees(pool);
             for (int n = 0; n < 4; ++n) {
                 if (n >= employees.size() || !IsEmployed(pool, Id(employees[n]), Day(u"16.12.26"), Day(u"16.12.26")))
                     return QStringLiteral("entry %1 is not").arg(n);
             }
             return QString();
         }},
        {"project category 1101 and project status 1101 exist",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             return pool.IsResourceExists(typeProjectCategory, 1101) && pool.IsResourceExists(typeProjectStatus, 1101)
                        ? QString()
                        : QStringLiteral("missing");
         }},
        {"the pool holds customers, categories and statuses",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (const int nKind : {typeProjectCustomer, typeProjectCategory, typeProjectStatus}) {
                 if (pool.GetResourceCount(nKind) == 0)
                     return QStringLiteral("kind %1 is empty").arg(nKind);
             }
             return QString();
         }},
        {"no element carries the code \"MCP-1\"",
         [](CKit& kit) {
             REQUIRE_REFERENCE(kit);
             for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
                 if (pool.FindResourceIdsByCode(nKind, QStringLiteral("MCP-1")))
                     return QStringLiteral("kind %1 has one").arg(nKind);
             }
             return QString();
         }},

        // The engineering office's record files.
        {"record files are Windows-1252 text",
         [](CKit& kit) {
             for (const auto& kind : CKit::EngineeringKinds()) {
                 const QByteArray bytes = kit.Bytes(kit.Path(g_szEngineeringFolder) + QLatin1Char('/') + kind.first);
                 if (bytes.isEmpty())
                     return kind.first + QStringLiteral(" is missing");
                 if (bytes.contains("\xC3") || bytes.startsWith("\xEF\xBB\xBF"))
                     return kind.first + QStringLiteral(" holds UTF-8");
             }
             return kit.Records(QStringLiteral("01_roles_8.txt"))
                            .join(QString())
                            .contains(QStringLiteral("Geschäftsführung"))
                        ? QString()
                        : QStringLiteral("the roles do not read as Windows-1252");
         }},
        {"every record has the column count of its kind",
         [](CKit& kit) {
             for (const auto& [strName, nKind] : CKit::EngineeringKinds()) {
                 int nColumns = 0;
                 GetImportColumnKeys(nKind, nColumns);
                 const QStringList records = kit.Records(strName);
                 for (int n = 0; n < records.size(); ++n) {
                     if (n == records.size() - 1 && records[n].isEmpty())
                         continue; // the piece after the final line feed
                     if (records[n].count(QLatin1Char('#')) + 1 != nColumns)
                         return QStringLiteral("%1 record %2").arg(strName).arg(n);
                 }
             }
             return QString();
         }},
        {"the sample pool imports with 8 roles, 5 teams, 30 persons with 34 employees, 4 categories, 8 statuses, 4 "
         "customers",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             QString strWhy = Expect(QStringLiteral("roles"), 8, pool.GetResourceCount(typeResourceEmployeeRole));
             strWhy += Expect(QStringLiteral(" teams"), 5, pool.GetResourceCount(typeResourceTeam));
             strWhy += Expect(QStringLiteral(" persons"), 30, Nodes(pool, u"employees/employee_group").size());
             strWhy += Expect(QStringLiteral(" employees"), 34, pool.GetResourceCount(typeResourceEmployee));
             strWhy += Expect(QStringLiteral(" categories"), 4, pool.GetResourceCount(typeProjectCategory));
             strWhy += Expect(QStringLiteral(" statuses"), 8, pool.GetResourceCount(typeProjectStatus));
             strWhy += Expect(QStringLiteral(" customers"), 4, pool.GetResourceCount(typeProjectCustomer));
             return strWhy.trimmed();
         }},
        {"sample person 10100 Ilse Varnholt has exactly the employees 10101 and 10102 and no absences",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
             if (person.IsNull())
                 return QStringLiteral("no person 10100");
             if (CResourceReference::GetNodeFirstName(person) != QStringLiteral("Ilse") ||
                 CResourceReference::GetNodeLastName(person) != QStringLiteral("Varnholt"))
                 return QStringLiteral("named %1").arg(CResourceReference::GetNodePersonName(person));
             QList<int> ids;
             for (const CXmlNode& employee : person.SelectNodes(u"employee"))
                 ids << Id(employee);
             if (ids != QList<int>{10101, 10102})
                 return QStringLiteral("other employees");
             return HasAbsences(person) ? QStringLiteral("has absences") : QString();
         }},
        {"sample employee 10401 and team 11001 exist",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             return pool.IsResourceExists(typeResourceEmployee, 10401) && pool.IsResourceExists(typeResourceTeam, 11001)
                        ? QString()
                        : QStringLiteral("missing");
         }},
        {"every sample code is unique within its kind",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
                 QSet<QString> codes;
                 static const char16_t* const paths[g_nPoolKindCount] = {
                     u"employee_roles/*/*", u"teams/*/*",     u"employees/*/*", u"materials/*/*", u"machine_roles/*/*",
                     u"machines/*/*",       u"categorys/*/*", u"statuses/*/*",  u"customers/*/*"};
                 for (const CXmlNode& item : Nodes(pool, paths[nKind])) {
                     const QString strCode = CResourceReference::GetNodeCode(item);
                     if (strCode.isEmpty())
                         continue;
                     if (codes.contains(strCode))
                         return QStringLiteral("\"%1\" repeats in kind %2").arg(strCode).arg(nKind);
                     codes.insert(strCode);
                 }
             }
             return QString();
         }},
        {"no sample employee of another person than 10100 carries the code IV-1",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             for (const CXmlNode& employee : Employees(pool)) {
                 if (CResourceReference::GetNodeCode(employee) == QStringLiteral("IV-1") &&
                     Id(employee.GetParentNode()) != 10100)
                     return QStringLiteral("employee %1 does").arg(Id(employee));
             }
             return QString();
         }},
        {"sample role 11001 is the only role of its group",
         [](CKit& kit) {
             CResourceReference& pool = kit.Engineering();
             const QList<int>* pMembers = pool.GetGroupMemberIds(typeResourceEmployeeRole, 11001);
             return pMembers && *pMembers == QList<int>{11001} ? QString() : QStringLiteral("it is not");
         }},

        {"the error file imported into the sample pool reports seven lines: 0 passed over, 1 and 2 update 10101 and "
         "10401, 5 creates \"DOPPEL\", 6 an error; a second import 4 unchanged, 1 created, 1 passed over, 1 error",
         [](CKit& kit) {
             CResourceReference pool;
             for (const auto& [strName, nKind] : CKit::EngineeringKinds()) {
                 CResourceImport import(&pool, nullptr);
                 import.ImportRecords(nKind, kit.Records(strName));
             }
             const QStringList records = kit.ErrorRecords();
             CResourceImport first(&pool, nullptr);
             first.ImportRecords(typeResourceEmployee, records);
             const CImportReport& report = *first.GetReport();
             if (report.size() != 7)
                 return QStringLiteral("%1 lines").arg(report.size());
             if (report[0].m_nRecord != 0 || report[0].m_typeResult != typeImportResultSkipped ||
                 report[0].m_strError.isEmpty())
                 return QStringLiteral("line 0 is not passed over with a message");
             if (report[1].m_nId != 10101 || report[1].m_typeResult != typeImportResultUpdated ||
                 report[2].m_nId != 10401 || report[2].m_typeResult != typeImportResultUpdated)
                 return QStringLiteral("lines 1 and 2 do not update 10101 and 10401");
             if (report[5].m_typeResult != typeImportResultCreated || report[5].m_strCode != QStringLiteral("DOPPEL"))
                 return QStringLiteral("line 5 creates no \"DOPPEL\"");
             if (report[6].m_typeResult != typeImportResultError || report[6].m_strError.isEmpty() ||
                 report.GetCount(typeImportResultSkipped) != 1 || report.GetCount(typeImportResultCreated) != 1)
                 return QStringLiteral("line 6 or the counts");
             CResourceImport second(&pool, nullptr);
             second.ImportRecords(typeResourceEmployee, records);
             const CImportReport& again = *second.GetReport();
             if (again.GetCount(typeImportResultUnchanged) != 4 || again.GetCount(typeImportResultUpdated) != 0 ||
                 again.GetCount(typeImportResultCreated) != 1 || again.GetCount(typeImportResultSkipped) != 1 ||
                 again.GetCount(typeImportResultError) != 1)
                 return QStringLiteral("the second import reports other counts");
             return QString();
         }},
        {"after the error file: no person 90100, employee 10401 without team and role, three \"DOPPEL\", 31 persons, "
         "person 10100 absent 01.07.26-14.07.26/U",
         [](CKit& kit) {
             CResourceReference pool;
             for (const auto& [strName, nKind] : CKit::EngineeringKinds()) {
                 CResourceImport import(&pool, nullptr);
                 import.ImportRecords(nKind, kit.Records(strName));
             }
             CResourceImport import(&pool, nullptr);
             import.ImportRecords(typeResourceEmployee, kit.ErrorRecords());
             if (!pool.GetNode(QStringLiteral("employees/employee_group[ @id = '90100' ]")).IsNull())
                 return QStringLiteral("person 90100 exists");
             const CXmlNode employee =
                 pool.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '10401' ]"));
             if (employee.IsNull() || CResourceReference::GetNodeTeamId(employee) != -1 ||
                 CResourceReference::GetNodeEmployeeRoleId(employee) != -1)
                 return QStringLiteral("employee 10401 keeps a team or role");
             QString strWhy = Expect(
                 QStringLiteral("\"DOPPEL\""), 3,
                 pool.GetNodeList(QStringLiteral("employees/employee_group/employee[ @code = 'DOPPEL' ]")).GetLength());
             strWhy += Expect(QStringLiteral(" persons"), 31,
                              pool.GetNodeList(QStringLiteral("employees/employee_group")).GetLength());
             const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
             if (person.IsNull() ||
                 CResourceReference::GetNodeCalendarExeption(person) != QStringLiteral("01.07.26-14.07.26/U"))
                 strWhy += QStringLiteral(" absences of 10100");
             return strWhy.trimmed();
         }},

        // The machine builder's sample portfolio.
        {"machine builder pool loads and its portfolio loads as five existing project files",
         [](CKit& kit) {
             if (!g_reference.LoadFile(kit.Path(g_szMachineBuilderPool)))
                 return QStringLiteral("the pool does not load");
             QStringList projects;
             if (!CPortfolioFile::LoadFileName(kit.Path(g_szMachineBuilderPortfolio), &projects, nullptr, nullptr))
                 return QStringLiteral("the portfolio does not load");
             if (projects.size() != 5)
                 return QStringLiteral("%1 projects").arg(projects.size());
             for (const QString& strProject : projects) {
                 if (QDir::isRelativePath(strProject) || !QFileInfo::exists(strProject))
                     return strProject + QStringLiteral(" does not exist");
             }
             return QString();
         }},

        {"every project file of the machine builder's portfolio reads as a project",
         [](CKit& kit) {
             for (const QString& strProject : MachineBuilderProjects()) {
                 const QString strPath = kit.Path(g_szMachineBuilderFolder) + QLatin1Char('/') + strProject;
                 if (!CPortfolioFile::ReadProject(strPath))
                     return strProject + QStringLiteral(" does not read");
             }
             return QString();
         }},

        {"every task of the sample project files lasts its duration in working time of the project calendar, from the "
         "project start or from its predecessor's finish",
         [](CKit& kit) {
             CResourceReference machineBuilder;
             if (!machineBuilder.LoadFile(kit.Path(g_szMachineBuilderPool)))
                 return QStringLiteral("the machine builder's pool does not load");
             for (const QString& strProject : MachineBuilderProjects()) {
                 const QString strWhy = TaskDatesProblem(
                     kit.Path(g_szMachineBuilderFolder) + QLatin1Char('/') + strProject, machineBuilder);
                 if (!strWhy.isEmpty())
                     return strWhy;
             }
             CResourceReference* pReference = kit.Reference();
             if (!pReference)
                 return QStringLiteral("the reference pool does not load");
             const QString strWork = QFileInfo(kit.Path(g_szReferencePool)).path() + QLatin1Char('/');
             for (const QString& strProject : McpPortfolioProjects()) {
                 const QString strWhy = TaskDatesProblem(strWork + strProject, *pReference);
                 if (!strWhy.isEmpty())
                     return strWhy;
             }
             return QString();
         }},

        // The MCP suites' sample portfolio.
        {"MCP sample portfolio loads as its existing project files while the reference pool is in use, each readable",
         [](CKit& kit) {
             if (!g_reference.LoadFile(kit.Path(g_szReferencePool)))
                 return QStringLiteral("the reference pool does not load");
             QStringList projects;
             if (!CPortfolioFile::LoadFileName(kit.Path(g_szMcpPortfolio), &projects, nullptr, nullptr))
                 return QStringLiteral("the portfolio does not load");
             if (projects.isEmpty())
                 return QStringLiteral("it names no project");
             for (const QString& strProject : projects) {
                 if (!CPortfolioFile::ReadProject(strProject))
                     return strProject + QStringLiteral(" does not read");
             }
             return QString();
         }},

        // The holiday source.
        {"holiday source loads through the holiday source reader with \"TC Land A\" and \"TC Land B\" in this order",
         [](CKit& kit) {
             CXmlDocument document;
             QString strError;
             if (!LoadCalendarSourceDocument(kit.Path(g_szCalendarSource), document, strError))
                 return strError;
             QStringList names;
             for (const CXmlNode& calendar : document.GetDocumentElement().SelectNodes(u"calendar"))
                 names << GetAttributStringXML(calendar, u"name");
             return names == QStringList{QStringLiteral("TC Land A"), QStringLiteral("TC Land B")}
                        ? QString()
                        : QStringLiteral("calendars: ") + names.join(QStringLiteral(", "));
         }},
        {"\"TC Land A\" carries three days in 2026, two in 2027 and none in other years; \"TC Land B\" has the id 2",
         [](CKit& kit) {
             CXmlDocument document;
             QString strError;
             if (!LoadCalendarSourceDocument(kit.Path(g_szCalendarSource), document, strError))
                 return strError;
             const CXmlNode landA = FindCalendarInSourceDocument(document, QStringLiteral("TC Land A"), strError);
             const CXmlNode landB = FindCalendarInSourceDocument(document, QStringLiteral("2"), strError);
             if (landA.IsNull() || landB.IsNull() ||
                 GetAttributStringXML(landB, u"name") != QStringLiteral("TC Land B"))
                 return QStringLiteral("a calendar is missing");
             std::map<int, int> years;
             for (const CXmlNode& day : landA.SelectNodes(u"exeption/day"))
                 ++years[GetAttributStringXML(day, u"date").left(4).toInt()];
             if (years != std::map<int, int>{{2026, 3}, {2027, 2}})
                 return QStringLiteral("other years or counts");
             return QString();
         }},
    };
    return items;
}
} // namespace

QStringList ChecklistItems()
{
    QStringList names;
    for (const SCheckItem& item : Checklist())
        names << QString::fromUtf8(item.pszItem);
    return names;
}

QList<SCheckResult> RunChecklist(const QString& strRoot)
{
    CKit kit(QDir(strRoot).absolutePath());
    QList<SCheckResult> results;
    for (const SCheckItem& item : Checklist()) {
        QString strFailure;
        try {
            strFailure = item.check(kit);
        } catch (const std::exception& error) {
            strFailure = QStringLiteral("raised: ") + QString::fromLocal8Bit(error.what());
        }
        results.append({QString::fromUtf8(item.pszItem), strFailure});
    }
    return results;
}

QList<SPlantedFault> PlantedFaults()
{
    return {{"duplicate-calendar-code", "every calendar carries a code and no two calendars share one"},
            {"missing-absence",
             "person 10100 has four absences touching 01.10.-01.12.2026, the first from 07.10.2026 of type U"},
            {"task-finish-at-start",
             "every task of the sample project files lasts its duration in working time of the project calendar, from "
             "the project start or from its predecessor's finish"}};
}

namespace
{
// The first task with a duration of the machine builder's lathe project ends where it starts,
// its duration kept.
bool PlantTaskFinishAtStart(const QString& strRoot, QString& strError)
{
    const QString strPath = QDir(strRoot).absoluteFilePath(QLatin1String(g_szMachineBuilderFolder) +
                                                           QStringLiteral("/Projekte/Drehmaschine DM-400.kpj"));
    const std::unique_ptr<CPack> pProject = CPortfolioFile::ReadProject(strPath);
    CTasks tasks;
    if (pProject)
        pProject->GetAllTasks(tasks);
    CTask* pLasting = nullptr;
    for (CTask* pTask : tasks) {
        if (!pLasting && pTask->GetDuration() > 0)
            pLasting = pTask;
    }
    if (!pLasting) {
        strError = QStringLiteral("the lathe project of the copy holds no task with a duration");
        return false;
    }
    pLasting->m_timeFinish = pLasting->m_timeStart;
    pProject->SetSortKeyAll(0);
    CMemFile memory(4096);
    CArchive ar(&memory, CArchive::store);
    pProject->Serialize(ar, nullptr, true, true);
    ar.Close();
    const QByteArray bytes = memory.GetData();
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        strError = QStringLiteral("the planted project cannot be written");
        return false;
    }
    return true;
}
} // namespace

bool PlantFault(const QString& strFault, const QString& strRoot, QString& strError)
{
    if (strFault == QStringLiteral("task-finish-at-start"))
        return PlantTaskFinishAtStart(strRoot, strError);
    const QString strPool = QDir(strRoot).absoluteFilePath(QLatin1String(g_szReferencePool));
    CResourceReference pool;
    if (!pool.LoadFile(strPool)) {
        strError = QStringLiteral("the reference pool of the copy does not load");
        return false;
    }
    if (strFault == QStringLiteral("duplicate-calendar-code")) {
        const QList<CXmlNode> calendars = Nodes(pool, u"calendars/calendar");
        if (calendars.size() < 2) {
            strError = QStringLiteral("fewer than two calendars");
            return false;
        }
        SetAttributStringXML(calendars[1], u"code", CResourceReference::GetNodeCode(calendars[0]));
    } else if (strFault == QStringLiteral("missing-absence")) {
        const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
        CArray<SCalendarExeption> absences;
        if (!person.IsNull())
            CResourceReference::GetNodeCalendarExeptionArray(person, absences);
        if (absences.GetSize() == 0) {
            strError = QStringLiteral("person 10100 has no absence to take away");
            return false;
        }
        absences.RemoveAt(absences.GetSize() - 1);
        CResourceReference::SetNodeCalendarExeptionArray(person, absences);
    } else {
        strError = QStringLiteral("unknown fault ") + strFault;
        return false;
    }
    if (!pool.SaveFile(strPool)) {
        strError = QStringLiteral("the planted pool cannot be saved");
        return false;
    }
    return true;
}
} // namespace SelfTestDataKit
