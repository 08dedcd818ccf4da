// The TaskPercent suite: how a task's degree of completion divides its duration and its
// labour intensity into a done and an undone part, for each fixing mode, when the parts are
// typed into the properties panel and into the cells of the Gantt list. Done and undone parts
// always stand in the task's one ratio; a typed remaining part makes the total the kept done
// part plus the remainder; a new total keeps the done labour intensity. The figures are read
// from the panel's working copy.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "Main/KalmoroView.h"
#include "dialogs/SuperDialog.h"
#include "platform/ui/WindowMessage.h"
#include "views/GanttListColumn.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <initializer_list>

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskPercentTestCase";
constexpr int nLayoutGantt = 2;
constexpr int nPanelProjectInformation = 5;

// The Gantt list's cells the suite writes.
constexpr int nColumnLabourIntensity = CGanttListColumn::COLUMN_LABOUR_INTENSITY;
constexpr int nColumnLabourIntensityDone = CGanttListColumn::COLUMN_LABOUR_INTENSITY_DONE;
constexpr int nColumnLabourIntensityRemaining = CGanttListColumn::COLUMN_LABOUR_INTENSITY_REMAINING;
constexpr int nColumnDuration = CGanttListColumn::COLUMN_DURATION;
constexpr int nColumnDurationDone = CGanttListColumn::COLUMN_DURATION_DONE;
constexpr int nColumnDurationRemaining = CGanttListColumn::COLUMN_DURATION_REMAINING;
// The columns made visible: start, finish and the figures around the written ones.
constexpr int arrVisibleColumns[] = {10, 12, 14, 17, 19, 21, 23, 27, 29, 31};

// Cells of the employee-role page's list of assigned roles.
constexpr int nRoleColumnQuantity = 4;
constexpr int nRoleColumnUtilization = 5;

// The six task figures of a row of the tables, in the order the suite asserts them.
enum EFigure { D, Dd, Du, L, Ld, Lu };

struct SFigure {
    int nLine;
    EFigure figure;
    const char* pszExpected;
};
} // namespace

class CTaskPercentTestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskPercentTestCase);
    CPPUNIT_TEST(testPercentEmployeeRoleFixedDuration);
    CPPUNIT_TEST(testPercentEmployeeRoleFixedLabourIntensity);
    CPPUNIT_TEST(testPercentEmployeeRoleFixedAll);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CVirtualProjectTestCase::setUp();
        CBase* pBase = m_pKalmoroDoc->m_pBase;
        CControlConfig& layout = pBase->m_pMainPack->GetConfig()->m_arrControlConfig[nLayoutGantt];
        for (int nColumn : arrVisibleColumns)
            layout.SetColumnVisible(nColumn);
        PostWindowMessage(m_pKalmoroView, CKalmoroView::nMsgReloadCtrl, 0, 0);
        PumpMessages();
        if (g_pSuperDialog)
            g_pSuperDialog->SetType(nPanelProjectInformation, pBase->m_typeSource, -1);
        PumpMessages();

        CreateVirtualTask();

        // Open the task once more, as the document's task dialog does.
        CPack* pRoot = pBase->m_pMainPack;
        CTask* pTask = pRoot->m_tasks.GetTail();
        if (g_pSuperDialog) {
            SPropertiesContext context = g_pSuperDialog->GetContext();
            context.pTask = pTask;
            context.pPack = pRoot;
            context.pLineControl = pBase->m_pLineControl;
            g_pSuperDialog->SetContext(context);
        }
        PostWindowMessage(m_pKalmoroView, CKalmoroView::nMsgEditTask, quintptr(pTask->m_nId), 0);
        PumpMessages();

        Check({{101, D, "4"}, {102, L, "4"}});
    }

    void tearDown() override { ApplyProperties(); }

    void testPercentEmployeeRoleFixedDuration()
    {
        BeginTest(0);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[0]);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[1]);
        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[0], nRoleColumnQuantity, QStringLiteral("2"));
        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[1], nRoleColumnUtilization, QStringLiteral("50"));
        Check({{122, L, "10"}, {123, D, "4"}});

        SetTaskDuration(QStringLiteral("6"));
        Check({{127, D, "6"}, {128, L, "15"}});
        CheckRoleLabourIntensity(129, 0, "12");
        CheckRoleLabourIntensity(130, 1, "3");

        ApplyProperties();
        EditSelectedRowCell(nColumnLabourIntensityDone, QStringLiteral("5"));
        Check({{136, D, "6"}, {137, Dd, "2"}, {138, Du, "4"}, {139, L, "15"}, {140, Ld, "5"}, {141, Lu, "10"}});

        TwoPasses(nColumnDuration, "6", "7", [this] { SetTaskDuration(QStringLiteral("7")); },
                  {{157, D, "7"}, {158, Dd, "2"}, {159, Du, "5"}, {160, L, "17.5"}, {161, Ld, "5"}, {162, Lu, "12.5"}});

        EditSelectedRowCell(nColumnDurationRemaining, QStringLiteral("6"));
        Check({{167, D, "8"}, {168, Dd, "2"}, {169, Du, "6"}, {170, L, "20"}, {171, Ld, "5"}, {172, Lu, "15"}});
    }

    void testPercentEmployeeRoleFixedLabourIntensity()
    {
        BeginTest(1);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[0]);
        Check({{183, L, "4"}, {184, D, "4"}});
        CheckRoleUtilization(185, 0, "1");

        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[0], nRoleColumnUtilization, QStringLiteral("50"));
        Check({{189, L, "4"}, {190, D, "8"}});
        CheckRoleUtilization(191, 0, "0.5");

        ApplyProperties();
        EditSelectedRowCell(nColumnLabourIntensityDone, QStringLiteral("1"));
        Check({{197, D, "8"}, {198, Dd, "2"}, {199, Du, "6"}, {200, L, "4"}, {201, Ld, "1"}, {202, Lu, "3"}});

        TwoPasses(nColumnLabourIntensity, "4", "6", [this] { SetTaskLabourIntensity(QStringLiteral("6")); },
                  {{218, D, "12"}, {219, Dd, "2"}, {220, Du, "10"}, {221, L, "6"}, {222, Ld, "1"}, {223, Lu, "5"}});

        EditSelectedRowCell(nColumnLabourIntensityRemaining, QStringLiteral("6"));
        Check({{228, D, "14"}, {229, Dd, "2"}, {230, Du, "12"}, {231, L, "7"}, {232, Ld, "1"}, {233, Lu, "6"}});
    }

    void testPercentEmployeeRoleFixedAll()
    {
        BeginTest(2);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[0]);
        Check({{244, L, "4"}, {245, D, "4"}});

        ApplyProperties();
        EditSelectedRowCell(nColumnLabourIntensityDone, QStringLiteral("2"));
        Check({{251, D, "4"}, {252, Dd, "2"}, {253, Du, "2"}, {254, L, "4"}, {255, Ld, "2"}, {256, Lu, "2"}});

        TwoPasses(nColumnLabourIntensity, "4", "8", [this] { SetTaskLabourIntensity(QStringLiteral("8")); },
                  {{272, D, "4"}, {273, Dd, "1"}, {274, Du, "3"}, {275, L, "8"}, {276, Ld, "2"}, {277, Lu, "6"}});

        TwoPasses(nColumnDuration, "4", "8", [this] { SetTaskDuration(QStringLiteral("8")); },
                  {{293, D, "8"}, {294, Dd, "2"}, {295, Du, "6"}, {296, L, "8"}, {297, Ld, "2"}, {298, Lu, "6"}});

        EditSelectedRowCell(nColumnLabourIntensityRemaining, QStringLiteral("8"));
        Check({{303, D, "8"}, {304, Dd, "1.6"}, {305, Du, "6.4"}, {306, L, "10"}, {307, Ld, "2"}, {308, Lu, "8"}});

        EditSelectedRowCell(nColumnDurationDone, QStringLiteral("5"));
        Check({{312, D, "8"}, {313, Dd, "5"}, {314, Du, "3"}, {315, L, "10"}, {316, Ld, "6.25"}, {317, Lu, "3.75"}});

        EditSelectedRowCell(nColumnDurationRemaining, QStringLiteral("5"));
        Check({{321, D, "10"}, {322, Dd, "5"}, {323, Du, "5"}, {324, L, "10"}, {325, Ld, "5"}, {326, Lu, "5"}});
    }

private:
    // Capacity-driven scheduling (the project's "trusted_scheduling" cleared outside any
    // command), then the task type in the panel.
    void BeginTest(int nTypeFixed)
    {
        m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
        SelectTaskType(nTypeFixed);
    }

    // The same change twice: through the panel and applied, then through the Gantt list's
    // cell; each pass first writes the starting value into the cell.
    void TwoPasses(int nColumn, const char* pszFrom, const char* pszTo, const std::function<void()>& enterInPanel,
                   std::initializer_list<SFigure> figures)
    {
        EditSelectedRowCell(nColumn, QString::fromLatin1(pszFrom));
        enterInPanel();
        ApplyProperties();
        Check(figures);

        EditSelectedRowCell(nColumn, QString::fromLatin1(pszFrom));
        EditSelectedRowCell(nColumn, QString::fromLatin1(pszTo));
        Check(figures);
    }

    void Check(std::initializer_list<SFigure> figures)
    {
        for (const SFigure& row : figures) {
            switch (row.figure) {
            case D:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskDuration()"),
                                  GetScaledTaskDuration(), row.pszExpected);
                break;
            case Dd:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskDurationDone()"),
                                  GetScaledTaskDurationDone(), row.pszExpected);
                break;
            case Du:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskDurationUnDone()"),
                                  GetScaledTaskDurationUnDone(), row.pszExpected);
                break;
            case L:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskLabourIntensity()"),
                                  GetScaledTaskLabourIntensity(), row.pszExpected);
                break;
            case Ld:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskLabourIntensityDone()"),
                                  GetScaledTaskLabourIntensityDone(), row.pszExpected);
                break;
            case Lu:
                SuiteAssertFigure(pszLocation, row.nLine, QStringLiteral("GetScaledTaskLabourIntensityUnDone()"),
                                  GetScaledTaskLabourIntensityUnDone(), row.pszExpected);
                break;
            }
        }
    }

    void CheckRoleLabourIntensity(int nLine, int nIndex, const char* pszExpected)
    {
        SuiteAssertFigure(
            pszLocation, nLine,
            ResourceReadBack("GetScaledResourceLabourIntensity", typeResourceEmployeeRole, "m_nEmployeeRoleId", nIndex),
            GetScaledResourceLabourIntensity(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex]), pszExpected);
    }

    void CheckRoleUtilization(int nLine, int nIndex, const char* pszExpected)
    {
        SuiteAssertFigure(
            pszLocation, nLine,
            ResourceReadBack("GetResourceUtilization", typeResourceEmployeeRole, "m_nEmployeeRoleId", nIndex),
            GetResourceUtilization(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex]), pszExpected);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskPercentTestCase, "TaskPercent");
