// The assignment tools of the MCP server and the assignment pages of the properties panel
// make the same change on a task of fixed duration: the same assignment set through the tool
// and typed into the page (then OK) leaves every field of every assignment record and the
// task's dates, duration and effort equal, for new and changed roles, employees of other
// efficiencies, a typed utilisation and a removed employee. (With a fixed effort the two
// recompute differently after the change: the tool keeps the task's duration and fits the
// utilisations, the page lets the duration follow the assignments.)
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpRequest.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/TaskResourcePage.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <optional>

#define MCP_TOOL_HANDLER(name, handler) void handler(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
#include "BaseMcp/tools/McpToolHandlerList.h"
#undef MCP_TOOL_HANDLER

namespace
{
// One role (1001) with three carriers of efficiencies 1, 0.8 and 1.25 (persons 100, 200,
// 300), a second role (1002) with one; calendar Mon-Fri 08-12, 13-17.
QString AssignmentPool()
{
    auto employee = [](int nPerson, const char* pszName, int nRole, const char* pszEfficiency) {
        return QStringLiteral("<employee_group id=\"%1\" max_id=\"%2\" first_name=\"%3\" last_name=\"Test\" email=\"\" "
                              "idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" "
                              "work_finish_date=\"\"><employee id=\"%2\" code=\"E%2\" idref_team=\"\" "
                              "idref_employee_role=\"%4\" efficiency=\"%5\" cost=\"50\" notes=\"\"/></employee_group>")
            .arg(nPerson)
            .arg(nPerson + 1)
            .arg(QString::fromLatin1(pszName))
            .arg(nRole)
            .arg(QString::fromLatin1(pszEfficiency));
    };
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kalmoro_reference version=\"5\">"
               "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\" notes=\"\" code=\"STD\" "
               "rgb_color=\"16777215\"><week><dayweek id=\"1\" shift=\"\"/>"
               "<dayweek id=\"2\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"3\" shift=\"08:00-12:00;13:00-17:00\"/>"
               "<dayweek id=\"4\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"5\" shift=\"08:00-12:00;13:00-17:00\"/>"
               "<dayweek id=\"6\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"7\" shift=\"\"/></week>"
               "<exeption/></calendar></calendars>"
               "<employee_roles max_id=\"1000\" step=\"1000\"><employee_role_group id=\"1000\" max_id=\"1002\" "
               "name=\"Engineer\"><employee_role id=\"1001\" code=\"ENG\" rang=\"Senior\" cost=\"80\" notes=\"\"/>"
               "<employee_role id=\"1002\" code=\"ENJ\" rang=\"Junior\" cost=\"60\" notes=\"\"/>"
               "</employee_role_group></employee_roles><teams max_id=\"0\" step=\"1000\"/>"
               "<employees max_id=\"400\" step=\"100\">") +
           employee(100, "Anna", 1001, "1") + employee(200, "Bernd", 1001, "0.8") +
           employee(300, "Carl", 1001, "1.25") + employee(400, "Dora", 1002, "1") +
           QStringLiteral("</employees><materials max_id=\"0\" step=\"1000\"/><machine_roles max_id=\"0\" step=\"1000\"/>"
                          "<machines max_id=\"0\" step=\"100\"/><categorys max_id=\"100\" step=\"100\"/>"
                          "<statuses max_id=\"100\" step=\"100\"/><customers max_id=\"100\" step=\"100\"/>"
                          "</kalmoro_reference>");
}

// One assignment change: the kind (0 role, 2 employee), the id, the quantity (0 takes the
// resource off the task) and the utilisation (a fraction; none: not given).
struct SChange {
    int nKind;
    int nId;
    int nQuantity;
    std::optional<double> dUtilization;
};

class CToolPanelProject : public CPanelProject
{
public:
    CToolPanelProject() : CPanelProject(1)
    {
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(AssignmentPool()));
        g_reference.BuildCaches();
        Panel()->ClearResource();
        CEnabledListCache::ClearAll();
        Root()->EnsureUUIDs();
    }
    ~CToolPanelProject() { CEnabledListCache::ClearAll(); }

    // The change through the tool's handler, in the document's command bracket.
    void ByTool(const SChange& change) const
    {
        SMcpRequest request;
        CMcpJson arguments = CMcpJson::object();
        arguments["taskUuid"] = CMcpJson::string(Task(0)->GetUUID().toStdString());
        arguments[change.nKind == 0 ? "roleId" : "employeeId"] = CMcpJson::number(change.nId);
        arguments["quantity"] = CMcpJson::number(change.nQuantity);
        if (change.dUtilization)
            arguments["utilization"] = CMcpJson::number(*change.dUtilization);
        request.arguments = arguments;
        if (change.nKind == 0)
            McpTaskRoleAssignmentSet(pDoc, &request);
        else
            McpTaskEmployeeAssignmentSet(pDoc, &request);
        CPPUNIT_ASSERT_MESSAGE(request.strError.toStdString(), request.strError.isEmpty());
        fx.RetakePanel();
    }

    // The same change as a user makes it on the task's assignment page: the resource
    // double-clicked into the task's list (or out of it), quantity and utilisation typed
    // into their cells, then OK.
    void ByPanel(const std::string& strCase, const SChange& change) const
    {
        fx.RetakePanel();
        pDoc->DialogTask(Task(0));
        Settle();
        CTaskResourcePage* pPage = Panel()->GetTaskResourcePage(change.nKind);
        Panel()->SetActivePage(Panel()->GetSheet()->GetPageIndex(pPage));
        Settle();
        CPPUNIT_ASSERT(Panel()->GetActivePage() == pPage);
        if (change.nQuantity == 0) {
            DoubleClick(strCase, pPage->GetSelectedList(), SelectedRow(pPage, change.nId));
        } else {
            if (SelectedRow(pPage, change.nId) < 0) {
                CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
                int nRow = -1;
                for (int n = 0; n < pEnable->GetRowCount() && nRow < 0; ++n)
                    nRow = qint64(pEnable->GetItemData(n)) == change.nId ? n : -1;
                DoubleClick(strCase, pEnable, nRow);
            }
            const int nRow = SelectedRow(pPage, change.nId);
            CPPUNIT_ASSERT(nRow >= 0);
            const CResourceVirtual* pRecord = pPage->GetRowAssignment(nRow);
            if (pPage->GetQuantityColumn() >= 0 && pRecord->GetQuantity() != quint32(change.nQuantity))
                EditCell(pPage, nRow, pPage->GetQuantityColumn(), QString::number(change.nQuantity));
            if (change.dUtilization)
                EditCell(pPage, SelectedRow(pPage, change.nId), pPage->GetUtilizationColumn(),
                         QString::number(*change.dUtilization * 100.0));
        }
        PressOk();
    }

private:
    static int SelectedRow(CTaskResourcePage* pPage, int nId)
    {
        for (int nRow = 0; nRow < pPage->GetSelectedList()->GetRowCount(); ++nRow) {
            if (pPage->GetRowAssignment(nRow) && pPage->GetRowAssignment(nRow)->GetId() == nId)
                return nRow;
        }
        return -1;
    }
    static void DoubleClick(const std::string& strCase, CVelmoraxListCtrlExt* pList, int nRow)
    {
        CPPUNIT_ASSERT_MESSAGE(strCase + ": the row is listed", nRow >= 0);
        pList->SetSelectedItem(nRow);
        pList->Notify(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK);
        Settle();
    }
    static void EditCell(CTaskResourcePage* pPage, int nRow, int nColumn, const QString& strText)
    {
        CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
        pSelected->SetSelectedItem(nRow);
        pSelected->EditCell(nRow, pSelected->GetDisplayIndex(nColumn));
        CVelmoraxListCtrlExt::CColumn* pColumn = pSelected->GetEditingColumn();
        CPPUNIT_ASSERT_MESSAGE("the cell opens an editor", pColumn && pColumn->GetEditorWnd());
        auto* pEdit = qobject_cast<QLineEdit*>(pColumn->GetEditorWnd());
        if (!pEdit)
            pEdit = pColumn->GetEditorWnd()->findChild<QLineEdit*>();
        CPPUNIT_ASSERT(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
        pSelected->EndEdit(true);
        Settle();
    }
};

QString PeriodsText(const CPeriods& periods)
{
    QStringList parts;
    for (const CPeriod* p = periods.GetHead(); p; p = p->GetNext())
        parts << QStringLiteral("%1-%2/%3").arg(p->m_tStart).arg(p->m_tFinish).arg(p->m_nValue);
    return parts.join(QLatin1Char(';'));
}

QString Exact(double d)
{
    return QString::number(d, 'g', 17);
}

// The task's dates, duration, effort and fixed type, and every field of every assignment
// record of the assignment kinds, one line each.
QStringList Fields(const CTask& task)
{
    QStringList lines{QStringLiteral("start %1").arg(task.GetStartTime()),
                      QStringLiteral("finish %1").arg(task.GetFinishTime()),
                      QStringLiteral("duration %1").arg(task.GetDuration()),
                      QStringLiteral("effort %1").arg(task.GetLabourIntensity()),
                      QStringLiteral("fixed type %1").arg(task.GetResource().GetTypeFixed())};
    for (int nKind = 0; nKind <= 5; ++nKind) {
        for (const CResourceVirtual* p : task.GetResource().GetResourceVirtuals(nKind)) {
            const QString strHead = QStringLiteral("kind %1 id %2: ").arg(nKind).arg(p->GetId());
            lines << strHead + QStringLiteral("quantity %1").arg(p->m_nQuantity)
                  << strHead + QStringLiteral("utilisation ") + Exact(p->m_dUtilization)
                  << strHead + QStringLiteral("added utilisation ") + Exact(p->m_dUtilizationAdd)
                  << strHead + QStringLiteral("volume %1").arg(p->m_nVolume)
                  << strHead + QStringLiteral("productivity ") + Exact(p->m_dProductivity)
                  << strHead + QStringLiteral("efficiency ") + Exact(p->m_dEfficiency)
                  << strHead + QStringLiteral("owner %1").arg(p->m_nOwner)
                  << strHead + QStringLiteral("calculation %1").arg(p->m_nTypeCalculate)
                  << strHead + QStringLiteral("amount ") + Exact(p->m_dAmount)
                  << strHead + QStringLiteral("calendar disables ") + PeriodsText(p->m_periodsCalendarDisables)
                  << strHead + QStringLiteral("time sheets ") + PeriodsText(p->m_periodsTimeSheets)
                  << strHead + QStringLiteral("time sheet notes ") + p->m_strTimeSheetNotes
                  << strHead + QStringLiteral("open volume %1").arg(p->m_nVolumeOpen)
                  << strHead + QStringLiteral("notes ") + p->m_strNotes
                  << strHead + QStringLiteral("compensator %1").arg(p->m_nVolumeCompensator)
                  << strHead + QStringLiteral("substitution %1").arg(p->m_nSubstitutionId);
        }
    }
    return lines;
}

// The lines that differ between both lists, named; empty when they are equal.
QString DifferingFields(const QStringList& tool, const QStringList& panel)
{
    QStringList differing;
    for (qsizetype n = 0; n < std::max(tool.size(), panel.size()); ++n) {
        const QString strTool = tool.value(n, QStringLiteral("-"));
        const QString strPanel = panel.value(n, QStringLiteral("-"));
        if (strTool != strPanel)
            differing << QStringLiteral("tool \"%1\", panel \"%2\"").arg(strTool, strPanel);
    }
    return differing.join(QStringLiteral("; "));
}

// Sets the task up through the tool (the fixed type first), clears the history; then makes
// the change through the panel, reads the task, undoes it (the project back byte for byte),
// makes it through the tool and compares.
QString CompareToolAndPanel(const std::string& strCase, int nFixed, qint64 nDuration, const QList<SChange>& setup,
                         const SChange& change, bool bMustChange, bool bWorkOnly = false)
{
    CToolPanelProject p;
    CTask* pTask = p.Task(0);
    pTask->GetResource().SetTypeFixed(nFixed);
    pTask->SetDuration(nDuration);
    pTask->ChangeStartTime(pTask->GetStartTime());
    p.Root()->RebuildTime(0, true);
    for (const SChange& step : setup)
        p.ByTool(step);
    p.History()->ClearUndo();
    p.History()->ClearRedo();
    p.fx.RetakePanel();
    const QByteArray before = p.Bytes();
    const QStringList fieldsBefore = Fields(*p.Task(0));

    p.ByPanel(strCase, change);
    // A change to what the task holds already makes no step in the panel.
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": the panel's change is one step", bMustChange ? 1 : p.UndoCount(),
                                 p.UndoCount());
    CPPUNIT_ASSERT_MESSAGE(strCase + ": at most one step", p.UndoCount() <= 1);
    const QStringList panel = Fields(*p.Task(0));
    if (p.UndoCount() == 1)
        p.pDoc->OnEditUndo();
    CPanelProject::Settle();
    CPPUNIT_ASSERT_MESSAGE(strCase + ": undo gives back the project", before == p.Bytes());

    p.ByTool(change);
    const QStringList tool = Fields(*p.Task(0));
    if (bMustChange)
        CPPUNIT_ASSERT_MESSAGE(strCase + ": the change changes the task", tool != fieldsBefore);
    // With a fixed effort only the work is compared: the effort and the volumes.
    const auto work = [](const QStringList& lines) {
        QStringList kept;
        for (const QString& strLine : lines) {
            if (strLine.startsWith(QLatin1String("effort ")) || strLine.contains(QLatin1String(": volume ")))
                kept << strLine;
        }
        return kept;
    };
    const QString strDiffering = bWorkOnly ? DifferingFields(work(tool), work(panel)) : DifferingFields(tool, panel);
    return strDiffering.isEmpty() ? QString() : QString::fromStdString(strCase) + QStringLiteral(": ") + strDiffering;
}
} // namespace

class CToolPanelAssignmentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CToolPanelAssignmentTest);
    CPPUNIT_TEST(testSameChangeSameRecords);
    CPPUNIT_TEST(testGeneratedChanges);
    CPPUNIT_TEST(testRemovalKeepsAFixedEffort);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSameChangeSameRecords()
    {
        const qint64 nHour = 3600;
        const SChange role1001Once{0, 1001, 1, std::nullopt};
        const struct {
            const char* pszName;
            QList<SChange> setup;
            SChange change;
        } cases[] = {
            {"role x2 on an empty task", {}, {0, 1001, 2, std::nullopt}},
            {"role from 1 to 3", {role1001Once}, {0, 1001, 3, std::nullopt}},
            {"second role beside the first", {role1001Once}, {0, 1002, 2, std::nullopt}},
            {"employee of efficiency 0.8", {role1001Once}, {2, 201, 1, std::nullopt}},
            {"employee of efficiency 1.25 at half time", {role1001Once}, {2, 301, 1, 0.5}},
            {"utilisation of an assigned employee", {role1001Once, {2, 101, 1, std::nullopt}}, {2, 101, 1, 0.75}},
            {"employee taken off beside another",
             {role1001Once, {2, 101, 1, std::nullopt}, {2, 201, 1, std::nullopt}},
             {2, 101, 0, std::nullopt}},
            {"role taken off", {{0, 1001, 2, std::nullopt}}, {0, 1001, 0, std::nullopt}},
        };
        QStringList failures;
        for (const auto& c : cases) {
            const QString strDiffering =
                CompareToolAndPanel(c.pszName, typeFixedDuration, 16 * nHour, c.setup, c.change, true);
            if (!strDiffering.isEmpty())
                failures << strDiffering;
        }
        CPPUNIT_ASSERT_MESSAGE(failures.join(QLatin1Char('\n')).toStdString(), failures.isEmpty());
    }

    // Generated tasks: a duration of whole hours (so that every volume the efficiencies and
    // utilisations give is a whole number of seconds), a few assignments made through the tool
    // and one change more; the panel's change equals the tool's.
    void testGeneratedChanges()
    {
        QRandomGenerator random(4711);
        const int roleIds[2] = {1001, 1002};
        const int employeeIds[4] = {101, 201, 301, 401};
        const double utilizations[4] = {0.25, 0.5, 0.8, 1.0};
        auto generated = [&](bool bUtilization) {
            SChange change{};
            change.nKind = random.bounded(2) == 0 ? 0 : 2;
            change.nId = change.nKind == 0 ? roleIds[random.bounded(2)] : employeeIds[random.bounded(4)];
            change.nQuantity = change.nKind == 0 ? 1 + random.bounded(3) : 1;
            if (bUtilization && random.bounded(2) == 0)
                change.dUtilization = utilizations[random.bounded(4)];
            return change;
        };
        QStringList failures;
        for (int nRound = 0; nRound < 24; ++nRound) {
            const int nFixed = typeFixedDuration;
            const qint64 nDuration = (1 + random.bounded(24)) * 3600;
            const bool bUtilization = true;
            QList<SChange> setup;
            for (int n = random.bounded(4); n > 0; --n) {
                const SChange step = generated(bUtilization);
                const bool bHeld = std::any_of(setup.begin(), setup.end(), [&](const SChange& other) {
                    return other.nKind == step.nKind && other.nId == step.nId;
                });
                if (!bHeld)
                    setup << step;
            }
            SChange change = generated(bUtilization);
            // The employee page offers the people of the task's roles: the role comes first.
            const int nRoleOf = change.nId == 401 ? 1002 : 1001;
            const bool bRoleHeld = std::any_of(setup.begin(), setup.end(), [&](const SChange& other) {
                return other.nKind == 0 && other.nId == nRoleOf;
            });
            if (change.nKind == 2 && !bRoleHeld)
                setup.prepend({0, nRoleOf, 1, std::nullopt});
            const auto held = std::find_if(setup.begin(), setup.end(), [&](const SChange& other) {
                return other.nKind == change.nKind && other.nId == change.nId;
            });
            if (held != setup.end()) {
                // A resource the task holds: taken off, or given another quantity or
                // utilisation; never the change it already is.
                const bool bSameQuantity = held->nQuantity == change.nQuantity;
                if (random.bounded(3) == 0 || (bSameQuantity && !change.dUtilization) ||
                    (bSameQuantity && change.dUtilization == held->dUtilization.value_or(-1.0)))
                    change = {change.nKind, change.nId, 0, std::nullopt};
            }
            std::string strSteps;
            for (const SChange& step : setup)
                strSteps += " " + std::to_string(step.nKind) + "/" + std::to_string(step.nId) + "x" +
                            std::to_string(step.nQuantity) + "@" + std::to_string(step.dUtilization.value_or(-1));
            strSteps += " then " + std::to_string(change.nKind) + "/" + std::to_string(change.nId) + "x" +
                        std::to_string(change.nQuantity) + "@" + std::to_string(change.dUtilization.value_or(-1));
            const QString strDiffering = CompareToolAndPanel("round " + std::to_string(nRound) + ", " +
                                                                 std::to_string(nDuration) + " s:" + strSteps,
                                nFixed, nDuration, setup, change, false);
            if (!strDiffering.isEmpty())
                failures << strDiffering;
        }
        CPPUNIT_ASSERT_MESSAGE(failures.join(QLatin1Char('\n')).toStdString(), failures.isEmpty());
    }

    // Under a fixed effort an employee taken off the task leaves the effort to the others,
    // through the tool as on the page: the effort stays and the remaining employee's volume
    // is the page's. (The tool dropped the removed share, and the effort with it.)
    void testRemovalKeepsAFixedEffort()
    {
        const qint64 nHour = 3600;
        const QList<SChange> setup{{0, 1001, 1, std::nullopt}, {2, 101, 1, std::nullopt}, {2, 201, 1, std::nullopt}};
        for (const int nFixed : {int(typeFixedLabourIntensity), int(typeFixedAll)}) {
            const std::string strCase = "fixed " + std::to_string(nFixed);
            const QString strDiffering =
                CompareToolAndPanel(strCase, nFixed, 16 * nHour, setup, {2, 101, 0, std::nullopt}, true, true);
            CPPUNIT_ASSERT_MESSAGE(strDiffering.toStdString(), strDiffering.isEmpty());

            CToolPanelProject p;
            CTask* pTask = p.Task(0);
            pTask->GetResource().SetTypeFixed(nFixed);
            pTask->SetDuration(16 * nHour);
            pTask->ChangeStartTime(pTask->GetStartTime());
            for (const SChange& step : setup)
                p.ByTool(step);
            const qint64 nEffort = p.Task(0)->GetLabourIntensity();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 16 * nHour, nEffort);
            p.ByTool({2, 101, 0, std::nullopt});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": effort kept", nEffort, p.Task(0)->GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": the other takes it over", nEffort,
                                         p.Task(0)->GetResource().FindResourceVirtual(2, 201)->GetVolume());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CToolPanelAssignmentTest, "PropertiesPanel");
