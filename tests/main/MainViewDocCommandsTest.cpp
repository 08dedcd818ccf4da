#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "Main/KalmoroViewCommands.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/MainFixture.h"
#include "views/ModelCtrl.h"

#include <QPoint>

#include <memory>

namespace
{
// (enabled, ticked) of a command as the update pass of the view gives it; -1 untouched.
std::pair<int, int> StateOf(CKalmoroView* pView, unsigned nId)
{
    CCmdUI ui(nId);
    ui.DoUpdate(pView, false);
    return {ui.GetEnabled() ? int(*ui.GetEnabled()) : -1, ui.GetCheck() ? *ui.GetCheck() : -1};
}

class CBaselineAnswers : public CDocumentCommandDialogs
{
public:
    CBaselineAnswers() : m_pPrevious(SetDocumentCommandDialogs(this)) {}
    ~CBaselineAnswers() override { SetDocumentCommandDialogs(m_pPrevious); }
    CBaselineAnswers(const CBaselineAnswers&) = delete;
    CBaselineAnswers& operator=(const CBaselineAnswers&) = delete;
    bool SplitTask(const CTask&, QList<double>& listParts) override
    {
        listParts = {0.5, 0.5};
        return true;
    }
    bool SelectPlan(unsigned nTemplateId, unsigned, const CPack&, QString& strName, qint64&) override
    {
        m_listTemplates.append(nTemplateId);
        strName = QStringLiteral("Plan");
        return true;
    }
    bool SelectTasks(const QString&, const QList<CTask*>&, const QString&, QList<CTask*>&) override { return false; }
    QList<unsigned> m_listTemplates;

private:
    CDocumentCommandDialogs* m_pPrevious;
};

// A new project: task 1 (selected), task 2, pack 10 (closed) with pack 11 and task 12.
struct SProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CBase* pBase = nullptr;
    CPack* pRoot = nullptr;
    CTask* pTask = nullptr;
    CTask* pOther = nullptr;
    CPack* pPack = nullptr;

    SProject()
    {
        pDoc = fx.OpenNewOnMonday();
        pBase = pDoc->m_pBase;
        pRoot = pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        pTask = pRoot->NewTask(pRoot, 1, QPoint(), tStart, tStart + 2 * nDay, 2 * nDay, false, 0);
        pOther = pRoot->NewTask(pRoot, 2, QPoint(), tStart + 3 * nDay, tStart + 4 * nDay, nDay, false, 0);
        pPack = new CPack;
        pPack->m_nId = 10;
        pPack->m_pParent = pRoot;
        pPack->m_timeStart = tStart;
        pPack->m_timeFinish = tStart + 5 * nDay;
        pRoot->m_packs.AddTail(pPack);
        auto* pInner = new CPack;
        pInner->m_nId = 11;
        pInner->m_pParent = pPack;
        pPack->m_packs.AddTail(pInner);
        pRoot->NewTask(pPack, 12, QPoint(), tStart, tStart + nDay, nDay, false, 0);
        pRoot->InvalidateIndex();
        pPack->m_bExpanded = 0;
        pInner->m_bExpanded = 0;
        pRoot->RebuildTime(3, true);
        pBase->m_pCommandHistory->ClearUndo();
        Select(pTask);
        fx.RetakePanel();
    }
    CKalmoroView* View() const { return fx.View(); }
    void Select(CShape* pShape) const
    {
        pBase->m_pSelectShapes->RemoveAll();
        if (pShape)
            pBase->m_pSelectShapes->AddTail(pShape);
    }
    void Command(unsigned nId) const { SendWindowMessage(View(), WM_COMMAND, quintptr(nId)); }
    int Enabled(unsigned nId) const { return StateOf(View(), nId).first; }
    qsizetype UndoCount() const { return pBase->m_pCommandHistory->m_listUndo.GetCount(); }
};
} // namespace

class CMainViewDocCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewDocCommandsTest);
    CPPUNIT_TEST(testProgressEnableTable);
    CPPUNIT_TEST(testPercentCommandSetsCompletion);
    CPPUNIT_TEST(testDetachEnableByViewType);
    CPPUNIT_TEST(testSubprojectEnableTable);
    CPPUNIT_TEST(testSubprojectCommandsOnHitPack);
    CPPUNIT_TEST(testSubprojectFileOpen);
    CPPUNIT_TEST(testOutlineEnableTable);
    CPPUNIT_TEST(testBaselineCommands);
    CPPUNIT_TEST(testSharedEnableByView);
    CPPUNIT_TEST(testPostedRequestsNameLiveElements);
    CPPUNIT_TEST(testPostedRequestsOfDeletedElementsAreDropped);
    CPPUNIT_TEST_SUITE_END();

public:
    void testProgressEnableTable()
    {
        SProject p;
        struct SCase {
            const char* pszName;
            unsigned nId;
            int nAlone;     // one task, no timesheet, 0 % complete
            int nTimeSheet; // the same task with timesheet data
            int nComplete;  // one task, 100 % complete
            int nTwo;       // two shapes selected
            int nPack;      // a pack selected
        };
        static const SCase cases[] = {
            {"0 %", 11257, 1, 0, 1, 0, 0},
            {"50 %", 11263, 1, 0, 1, 0, 0},
            {"100 %", 11269, 1, 0, 1, 0, 0},
            {"status date", 10750, 1, 0, 1, 0, 0},
            {"split dialog", 10732, 1, 0, 1, 0, 0},
            {"split at progress", 10740, 0, 0, 0, 0, 0},
            {"split points menu", 10745, 1, 0, 0, 0, 0},
            {"split point", 13000, 1, 0, 0, 0, 0},
            {"conflict", 13100, 1, 0, 0, 0, 0},
        };
        auto* pEmployee = new CResourceVirtual(1101);
        for (const SCase& c : cases) {
            p.Select(p.pTask);
            p.pTask->m_dPercent = 0.0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nAlone, p.Enabled(c.nId));
            p.pTask->m_dPercent = 1.0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nComplete, p.Enabled(c.nId));
            p.pTask->m_dPercent = 0.0;
            p.pBase->m_pSelectShapes->AddTail(p.pOther);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTwo, p.Enabled(c.nId));
            p.Select(p.pPack);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nPack, p.Enabled(c.nId));
        }
        // Timesheet data of an employee.
        pEmployee->GetTimeSheets().AddPeriod(p.pTask->m_timeStart, p.pTask->m_timeStart + 3600, 1);
        p.pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pEmployee);
        p.Select(p.pTask);
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTimeSheet, p.Enabled(c.nId));
        // Half done, split at the progress point is offered.
        p.pTask->m_dPercent = 0.5;
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10740));
    }

    void testPercentCommandSetsCompletion()
    {
        SProject p;
        p.Command(11263);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, p.pTask->GetPercent(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        p.Command(11266);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, p.pTask->GetPercent(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), p.UndoCount());
    }

    void testDetachEnableByViewType()
    {
        SProject p;
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p.pTask);
        pGroup->AddTask(p.pOther);
        p.pRoot->m_incompatibls.AddTail(pGroup);
        for (int t = 0; t <= 13; ++t) {
            p.pBase->m_typeControl = t;
            CPPUNIT_ASSERT_EQUAL(t <= 2 ? 1 : 0, p.Enabled(10730));
        }
        p.pBase->m_typeControl = 2;
        p.Select(p.pOther);
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10730));
        p.Select(p.pRoot->GetTaskById(12));
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10730));
        // Greyed, it does not run.
        p.pBase->m_pEditTask = p.pTask;
        p.Command(10730);
        CPPUNIT_ASSERT(p.pTask->m_pIncompatibl == pGroup);
        // The command takes the panel's task, not the selected one: the group of two goes.
        p.Select(p.pOther);
        p.pBase->m_pEditTask = p.pTask;
        p.Command(10730);
        CPPUNIT_ASSERT(p.pRoot->m_incompatibls.IsEmpty());
        CPPUNIT_ASSERT(p.pOther->m_pIncompatibl == nullptr);
    }

    void testSubprojectEnableTable()
    {
        SProject p;
        const unsigned ids[] = {10630, 10631, 10636, 10632, 10633, 10635, 10634, 10684, 10690, 10720, 10660,
                                10665, 10680, 10710, 10640, 10642, 10650, 10652, 10653, 10654, 10655, 10722};
        // No pack under the mouse: every command is disabled.
        p.pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = 0;
        for (unsigned nId : ids)
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(nId));
        p.pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = p.pPack->m_nId;
        struct SCase {
            unsigned nId;
            int nClosedNoFix; // pack closed, inner closed, no fixed dates
            int nOpenFix;     // pack open, inner open, fixed dates
        };
        static const SCase cases[] = {
            {10630, 1, 0}, {10633, 1, 0}, {10635, 0, 1}, {10634, 0, 1}, {10684, 0, 1}, {10690, 0, 1}, {10720, 0, 1},
            {10660, 1, 1}, {10665, 1, 1}, {10680, 1, 1}, {10710, 0, 1}, {10640, 1, 1}, {10655, 1, 1}, {10722, 0, 0},
        };
        for (const SCase& c : cases) {
            p.pPack->m_bExpanded = 0;
            p.pPack->m_packs.GetHead()->m_bExpanded = 0;
            p.pPack->m_bFixTime = 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nId), c.nClosedNoFix, p.Enabled(c.nId));
            p.pPack->m_bExpanded = 1;
            p.pPack->m_packs.GetHead()->m_bExpanded = 1;
            p.pPack->m_bFixTime = 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nId), c.nOpenFix, p.Enabled(c.nId));
        }
        // Trusted scheduling of the pack's project disables levelling.
        p.pRoot->m_bTrustedScheduling = 1;
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10710));
        p.pRoot->m_bTrustedScheduling = 0;
        p.pDoc->m_mapProjectFile.SetAt(p.pPack->m_nId, QStringLiteral("/nowhere/part.kpj"));
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10722));
    }

    void testSubprojectCommandsOnHitPack()
    {
        SProject p;
        p.pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = p.pPack->m_nId;
        // The selection is not what these commands act on.
        p.Select(p.pTask);
        p.Command(10633);
        CPPUNIT_ASSERT_EQUAL(1, p.pPack->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, p.pPack->m_packs.GetHead()->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        p.Command(10634);
        CPPUNIT_ASSERT_EQUAL(0, p.pPack->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(0, p.pPack->m_packs.GetHead()->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), p.UndoCount());
    }

    void testSubprojectFileOpen()
    {
        SProject p;
        QStringList opened;
        CKalmoroViewCommands::SetSubprojectFileOpener([&](const QString& strPath) { opened.append(strPath); });
        p.pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = p.pPack->m_nId;
        p.Command(10722);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(opened.isEmpty());
        p.pDoc->m_mapProjectFile.SetAt(p.pPack->m_nId, QStringLiteral("/data/part.kpj"));
        p.Command(10722);
        // Opened after the command returned, never inside it.
        CPPUNIT_ASSERT(opened.isEmpty());
        QCoreApplication::processEvents();
        CKalmoroViewCommands::SetSubprojectFileOpener(nullptr);
        CPPUNIT_ASSERT(QStringList{QStringLiteral("/data/part.kpj")} == opened);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.UndoCount());
    }

    void testOutlineEnableTable()
    {
        SProject p;
        // Task views: the packs below the filter pack; the main pack's pack 10 is closed.
        p.pBase->m_pPack = nullptr;
        for (int t : {0, 1, 2, 3, 14, 16, 17}) {
            p.pBase->m_typeControl = t;
            for (unsigned nId = 10540; nId <= 10544; ++nId)
                CPPUNIT_ASSERT_EQUAL(1, p.Enabled(nId));
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10545));
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10546));
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10531));
        }
        for (int t : {10, 11, 18}) {
            p.pBase->m_typeControl = t;
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10540));
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10545));
        }
        p.pBase->m_typeControl = 2;
        p.Command(10544);
        CPPUNIT_ASSERT_EQUAL(1, p.pPack->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10540));
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10545));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        // Delete needs a selection.
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10547));
        p.Select(nullptr);
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10547));
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10606));
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10607));
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10925));
    }

    void testBaselineCommands()
    {
        SProject p;
        CBaselineAnswers answers;
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10010));
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10015));
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10070));
        p.Command(10010);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.pRoot->m_plans.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10015));
        CPPUNIT_ASSERT_EQUAL(1, p.Enabled(10070));
        p.pRoot->m_bPortfolio = 1;
        CPPUNIT_ASSERT_EQUAL(0, p.Enabled(10010));
        p.pRoot->m_bPortfolio = 0;
        CPPUNIT_ASSERT((QList<unsigned>{20011u}) == answers.m_listTemplates);
    }

    void testSharedEnableByView()
    {
        SProject p;
        CResourceInfo plain(typeResourceMachine, 1101, -1);
        CResourceInfo shared(typeResourceMachine, 1101, 0);
        for (int t = 0; t <= 13; ++t) {
            p.pBase->m_typeControl = t;
            p.pBase->m_pResourceInfo = &plain;
            CPPUNIT_ASSERT_EQUAL(t == 8 || t == 9 ? 1 : 0, p.Enabled(11310));
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(11311));
            p.pBase->m_pResourceInfo = &shared;
            CPPUNIT_ASSERT_EQUAL(0, p.Enabled(11310));
            CPPUNIT_ASSERT_EQUAL(t == 8 || t == 9 ? 1 : 0, p.Enabled(11311));
        }
        p.pBase->m_pResourceInfo = nullptr;
        p.pBase->m_typeControl = 2;
    }

    // Link and group requests are posted with the ids of the tasks; the handler finds the
    // element again and works on it in its own bracket.
    void testPostedRequestsNameLiveElements()
    {
        SProject p;
        auto* pLink = new CSerial(p.pTask, p.pOther, 0);
        p.pRoot->m_serials.AddTail(pLink);
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] = qint64(reinterpret_cast<quintptr>(pLink));
        p.fx.RetakePanel();
        p.Command(10535); // start-start
        QCoreApplication::sendPostedEvents(p.View());
        CPPUNIT_ASSERT_EQUAL(2, p.pTask->m_serialsNext.GetHead()->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] =
            qint64(reinterpret_cast<quintptr>(p.pTask->m_serialsNext.GetHead()));
        p.Command(10532);
        QCoreApplication::sendPostedEvents(p.View());
        CPPUNIT_ASSERT(p.pTask->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), p.UndoCount());
        // The group of the press goes as a whole.
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p.pTask);
        pGroup->AddTask(p.pOther);
        p.pRoot->m_incompatibls.AddTail(pGroup);
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotIncompatibl] = qint64(reinterpret_cast<quintptr>(pGroup));
        p.fx.RetakePanel();
        p.Command(10477);
        QCoreApplication::sendPostedEvents(p.View());
        CPPUNIT_ASSERT(p.pRoot->m_incompatibls.IsEmpty());
        CPPUNIT_ASSERT(p.pTask->m_pIncompatibl == nullptr);
    }

    void testPostedRequestsOfDeletedElementsAreDropped()
    {
        SProject p;
        auto* pLink = new CSerial(p.pTask, p.pOther, 0);
        p.pRoot->m_serials.AddTail(pLink);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p.pTask);
        pGroup->AddTask(p.pOther);
        p.pRoot->m_incompatibls.AddTail(pGroup);
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] = qint64(reinterpret_cast<quintptr>(pLink));
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotIncompatibl] = qint64(reinterpret_cast<quintptr>(pGroup));
        p.fx.RetakePanel();
        // Three requests wait in the queue while the link and the group go.
        p.Command(10532);
        p.Command(10536);
        p.Command(10477);
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] = 0;
        p.pBase->m_nInteractionMore[CModelCtrl::nHitSlotIncompatibl] = 0;
        CPPUNIT_ASSERT(p.pDoc->TaskSerialDeleteAll(false));
        p.pBase->m_pEditTask = p.pTask;
        p.pDoc->OnTaskDetachIncompatibl();
        CPPUNIT_ASSERT(p.pRoot->m_incompatibls.IsEmpty());
        const qsizetype nUndo = p.UndoCount();
        // A new link between the same tasks in the other direction is no match either.
        p.pRoot->m_serials.AddTail(new CSerial(p.pOther, p.pTask, 0));
        QCoreApplication::sendPostedEvents(p.View());
        CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.pOther->m_serialsNext.GetCount());
        CPPUNIT_ASSERT_EQUAL(0, p.pOther->m_serialsNext.GetHead()->m_nTypeLink);
        // The id form names nothing for ids that are not tasks of the project.
        CPPUNIT_ASSERT(ElementParams::FindSerial(p.pRoot, 99, 2 * ElementParams::nTypeBits) == nullptr);
        CPPUNIT_ASSERT(ElementParams::FindGroup(p.pRoot, 0) == nullptr);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewDocCommandsTest, "MainFrame");
