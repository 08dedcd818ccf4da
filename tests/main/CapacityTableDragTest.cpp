// Bar drags in the capacity table of the employee view, in a shown frame with the real main
// view: the table uses the pane base's live drag, so the working copy it shows before the
// release has the times the task has once the main view has handled the release.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/EmployeeDragProject.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableWnd.h"

#include <QMouseEvent>
#include <QTest>

#include <random>
#include <string>

namespace
{
void Settle()
{
    CEmployeeDragProject::Settle();
}

std::string Text(qint64 t)
{
    return FormatDate(t, u"%a %d.%m.%Y %H:%M").toStdString();
}

} // namespace

class CCapacityTableDragTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityTableDragTest);
    CPPUNIT_TEST(testDragStopsWhereTheLinksAllow);
    CPPUNIT_TEST(testGeneratedDragsShowWhatTheReleaseGives);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_bTooltips = g_settings.bTooltips[9];
        g_settings.bTooltips[9] = true;
    }
    void tearDown() override { g_settings.bTooltips[9] = m_bTooltips; }

    // A task with a finish-start predecessor dragged far to the left stops at the first
    // working time after the predecessor's finish while the button is held, and the release puts it there; the
    // information window shows the copy while the drag runs.
    void testDragStopsWhereTheLinksAllow()
    {
        CEmployeeDragProject p({{0, 8 * nHour}, {nDay, 8 * nHour}}, {{0, 1, 0}});
        CTask* pFirst = p.Task(0);
        CTask* pSecond = p.Task(1);
        // The earliest start the link leaves: the first working time after the finish.
        const qint64 tLimit = pSecond->GetValidStartTime(pFirst->GetFinishTime());
        CPPUNIT_ASSERT(pSecond->GetStartTime() >= tLimit);
        const QPoint from = p.FindPixel(*pSecond, 3);
        CPPUNIT_ASSERT(from.x() >= 0);
        // Further left than the whole project.
        const int dx = -std::max(200, from.x());
        CTableCtrl* pTable = p.Table();
        QTest::mousePress(pTable, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i)
            p.MoveTo(from + QPoint(dx * i / 4, 0));
        const CTask* pCopy = pTable->GetEditShape();
        CPPUNIT_ASSERT(pCopy);
        CPPUNIT_ASSERT_EQUAL(int(CTableCtrl::modeMove), pTable->m_nGestureMode);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Text(pCopy->m_timeStart), Text(tLimit), Text(pCopy->m_timeStart));
        CPPUNIT_ASSERT(pTable->GetInformWnd());
        QTest::mouseRelease(pTable, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        Settle();
        CPPUNIT_ASSERT(!pTable->GetInformWnd());
        CPPUNIT_ASSERT_EQUAL(Text(tLimit), Text(p.Task(1)->GetStartTime()));
    }

    // Random moves and start and finish drags with the mouse over linked tasks of one
    // employee: the copy shown just before the release has the times the task has once the
    // main view has handled the release.
    void testGeneratedDragsShowWhatTheReleaseGives()
    {
        CEmployeeDragProject p({{0, 8 * nHour},
                                {nDay, 4 * nHour},
                                {2 * nDay, 12 * nHour},
                                {0, 6 * nHour},
                                {3 * nDay, 8 * nHour},
                                {nDay, 16 * nHour}},
                               {{0, 1, 0}, {1, 2, 1}, {3, 4, 2}, {4, 5, 3}});
        std::mt19937 random(5207);
        int nTried = 0;
        int nMoved = 0;
        for (int nCase = 0; nCase < 60; ++nCase) {
            const int n = int(random() % unsigned(p.m_ids.size()));
            CTask* pTask = p.Task(n);
            const int nGesture = int(random() % 3); // 0 move, 1 start, 2 finish
            const int dx = int(random() % 241) - 120;
            const QPoint from = p.FindPixel(*pTask, nGesture == 0 ? 3 : nGesture);
            if (from.x() < 0)
                continue;
            const qint64 nId = pTask->m_nId;
            const qint64 tStart = pTask->GetStartTime();
            const qint64 tFinish = pTask->GetFinishTime();
            qint64 tShownStart = 0;
            qint64 tShownFinish = 0;
            const int nUndo = int(p.Base()->m_pCommandHistory->m_listUndo.GetCount());
            if (!p.Drag(pTask, from, dx, nGesture, tShownStart, tShownFinish))
                continue;
            ++nTried;
            nMoved += tShownStart != tStart || tShownFinish != tFinish ? 1 : 0;
            pTask = p.Base()->m_pMainPack->GetTaskById(nId);
            const std::string strCase = "case " + std::to_string(nCase) + ", gesture " + std::to_string(nGesture) +
                                        ", dx " + std::to_string(dx) + ": shown " + Text(tShownStart) + " - " +
                                        Text(tShownFinish) + ", after the release " + Text(pTask->GetStartTime()) +
                                        " - " + Text(pTask->GetFinishTime());
            CPPUNIT_ASSERT_MESSAGE(strCase, pTask->GetStartTime() == tShownStart);
            CPPUNIT_ASSERT_MESSAGE(strCase, pTask->GetFinishTime() == tShownFinish);
            // Every link still holds.
            for (qsizetype k = 0; k < p.m_ids.size(); ++k)
                for (const CSerial* pSerial : p.Task(int(k))->m_serialsPrevious)
                    if (pSerial->m_nTypeLink == 0 || pSerial->m_nTypeLink == 1)
                        CPPUNIT_ASSERT_MESSAGE(strCase, pSerial->m_pFinish->GetStartTime() >=
                                                            pSerial->m_pStart->GetFinishTime());
            // Every other change is taken back, so that the tasks stay near each other.
            if (nCase % 2 && int(p.Base()->m_pCommandHistory->m_listUndo.GetCount()) > nUndo) {
                p.fx.Doc()->OnEditUndo();
                Settle();
            }
        }
        CPPUNIT_ASSERT_MESSAGE("enough drags ran", nTried >= 25);
        CPPUNIT_ASSERT_MESSAGE("enough drags moved a bar", nMoved >= 10);
    }

private:
    bool m_bTooltips = false;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityTableDragTest, "MainFrame");
