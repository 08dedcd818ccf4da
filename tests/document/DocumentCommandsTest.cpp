#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanCopy.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "platform/ui/WaitCursor.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <random>

namespace
{
// Dialogs that answer as the test says and record what they were shown.
class CAnsweringDialogs : public CDocumentCommandDialogs
{
public:
    CAnsweringDialogs() : m_pPrevious(SetDocumentCommandDialogs(this)) {}
    ~CAnsweringDialogs() override { SetDocumentCommandDialogs(m_pPrevious); }
    CAnsweringDialogs(const CAnsweringDialogs&) = delete;
    CAnsweringDialogs& operator=(const CAnsweringDialogs&) = delete;

    bool SplitTask(const CTask&, QList<double>& listParts) override
    {
        listParts = m_listParts;
        return m_bOk;
    }
    bool SelectPlan(unsigned nTemplateId, unsigned nHelpId, const CPack&, QString& strName, qint64& nPlanId) override
    {
        m_nTemplateId = nTemplateId;
        m_nHelpId = nHelpId;
        m_strProposed = strName;
        if (!m_strName.isEmpty())
            strName = m_strName;
        nPlanId = m_nPlanId;
        return m_bOk;
    }
    bool SelectTasks(const QString& strCaption, const QList<CTask*>& listCandidates, const QString& strPreselect,
                     QList<CTask*>& listTicked) override
    {
        m_strCaption = strCaption;
        m_listCandidates = listCandidates;
        m_strPreselect = strPreselect;
        listTicked = m_listTicked;
        return m_bOk;
    }

    bool m_bOk = true;
    QList<double> m_listParts;
    QString m_strName;
    qint64 m_nPlanId = 0;
    QList<CTask*> m_listTicked;
    unsigned m_nTemplateId = 0;
    unsigned m_nHelpId = 0;
    QString m_strProposed;
    QString m_strCaption;
    QList<CTask*> m_listCandidates;
    QString m_strPreselect;

private:
    CDocumentCommandDialogs* m_pPrevious;
};

void Own(CTask* pTask, int nType, int nId)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(1);
    pVirtual->SetUtilization(1.0);
    pTask->m_resource.EditResourceVirtuals(nType).InsertSorted(pVirtual);
}

bool HasOwn(const CTask* pTask, int nType, int nId)
{
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nType))
        if (pVirtual->GetId() == nId)
            return true;
    return false;
}

// Tasks 11 and 12 both own machine 1101 and share it through one record.
CResourceShared* ShareMachineOf11And12(CDocumentFixture& fx)
{
    CTask* pA = fx.Task(11);
    CTask* pB = fx.Task(12);
    Own(pA, typeResourceMachine, 1101);
    Own(pB, typeResourceMachine, 1101);
    CTasks both;
    both.AddTail(pA);
    both.AddTail(pB);
    return MakeResourceShared(both, typeResourceMachine, 1101);
}

// Every link sits in the lists of both its tasks and in its common pack's list, and every
// list entry of a task is such a link.
bool EveryLinkHolds(CPack* pMain)
{
    CSerials links;
    pMain->GetAllSerials(links, 6, false);
    for (const CSerial* pSerial : links) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            return false;
        if (!pSerial->m_pStart->m_serialsNext.Contains(const_cast<CSerial*>(pSerial)) ||
            !pSerial->m_pFinish->m_serialsPrevious.Contains(const_cast<CSerial*>(pSerial)))
            return false;
    }
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (!links.Contains(pSerial) || pSerial->m_pStart != pTask)
                return false;
        for (CSerial* pSerial : pTask->m_serialsPrevious)
            if (!links.Contains(pSerial) || pSerial->m_pFinish != pTask)
                return false;
    }
    return true;
}

void Select(CDocumentFixture& fx, CShape* pShape)
{
    fx.Base()->m_pSelectShapes->RemoveAll();
    if (pShape)
        fx.Base()->m_pSelectShapes->AddTail(pShape);
}

void HitPack(CDocumentFixture& fx, const CPack* pPack)
{
    fx.Base()->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = pPack ? pPack->m_nId : 0;
}

void UndoAll(CDocumentFixture& fx, qsizetype nTo)
{
    while (fx.UndoCount() > nTo)
        fx.doc.OnEditUndo();
}
// The first view, noting whether the wait cursor is shown when the bracket's end lets the
// views redraw.
class CThawWatchView : public CRecordingDocumentView
{
public:
    using CRecordingDocumentView::CRecordingDocumentView;
    void Thaw() override
    {
        m_bThawed = true;
        m_bShownAtThaw = CWaitCursor::IsShown();
        CRecordingDocumentView::Thaw();
    }
    bool m_bThawed = false;
    bool m_bShownAtThaw = false;
};
} // namespace

class CDocumentCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentCommandsTest);
    CPPUNIT_TEST(testPercentOfCommand);
    CPPUNIT_TEST(testShareAtStatusDate);
    CPPUNIT_TEST(testSplitSharesFiveThreeTwo);
    CPPUNIT_TEST(testSplitDialogRefusals);
    CPPUNIT_TEST(testSplitRefusedBracketKeepsBytes);
    CPPUNIT_TEST(testDeleteAllLinksOfTask);
    CPPUNIT_TEST(testDetachPanelTaskFromGroupOfTwo);
    CPPUNIT_TEST(testSubprojectCollapseOneLevel);
    CPPUNIT_TEST(testSubprojectExpandLevelTwo);
    CPPUNIT_TEST(testHitPackGone);
    CPPUNIT_TEST(testSubprojectFile);
    CPPUNIT_TEST(testOutlineTaskViews);
    CPPUNIT_TEST(testOutlineResourceViewsGoToTable);
    CPPUNIT_TEST(testOutlineGroups);
    CPPUNIT_TEST(testMoveRules);
    CPPUNIT_TEST(testDefaultPlanName);
    CPPUNIT_TEST(testBaselineAddSelectDelete);
    CPPUNIT_TEST(testAddPlanWaitCursorUntilBracketEnds);
    CPPUNIT_TEST(testBaselineCancelAndPortfolio);
    CPPUNIT_TEST(testBaselineChoiceThatChangesNothing);
    CPPUNIT_TEST(testBaselineCopyFailureChangesNothing);
    CPPUNIT_TEST(testResourceKindOfView);
    CPPUNIT_TEST(testSharedEnableRules);
    CPPUNIT_TEST(testSharedAndExclusive);
    CPPUNIT_TEST(testSharedNothingTicked);
    CPPUNIT_TEST(testExclusiveSearchSkipsOtherTaskSet);
    CPPUNIT_TEST(testExclusiveOfTaskOutsideRecordChangesNothing);
    CPPUNIT_TEST(testGeneratedCommandSequences);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPercentOfCommand()
    {
        const struct {
            unsigned nId;
            double dPercent;
        } cases[] = {{11256, -1.0}, {11257, 0.0}, {11258, 0.1}, {11259, 0.2}, {11260, 0.25},
                     {11261, 0.3},  {11262, 0.4}, {11263, 0.5}, {11264, 0.6}, {11265, 0.7},
                     {11266, 0.75}, {11267, 0.8}, {11268, 0.9}, {11269, 1.0}, {11270, -1.0}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.dPercent, CKalmoroDoc::GetTaskPercentOfCommand(c.nId));
    }

    void testShareAtStatusDate()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pTask = fx.Task(11); // 1 July 08:00, 16 working hours
        const struct {
            qint64 tStatus;
            double dExpected; // -1: the task's own share at the date
        } cases[] = {
            {pTask->m_timeStart, 0.0},         {pTask->m_timeStart - nHour, 0.0},      {pTask->m_timeFinish, 1.0},
            {pTask->m_timeFinish + nDay, 1.0}, {pTask->m_timeStart + 4 * nHour, -1.0},
        };
        for (const auto& c : cases) {
            fx.Main()->m_timeStatus = c.tStatus;
            const double dShare = fx.doc.GetShareAtStatusDate(*pTask);
            if (c.dExpected >= 0.0)
                CPPUNIT_ASSERT_EQUAL(c.dExpected, dShare);
            else
                CPPUNIT_ASSERT_DOUBLES_EQUAL(pTask->GetPercentAtTime(c.tStatus), dShare, 1e-12);
        }
        CPPUNIT_ASSERT(fx.doc.GetShareAtStatusDate(*pTask) > 0.0 && fx.doc.GetShareAtStatusDate(*pTask) < 1.0);
    }

    void testSplitSharesFiveThreeTwo()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const int nSavedConnect = g_settings.Connect.SplitDialog;
        const int nSavedSubItem = g_settings.SubItem.SplitDialog;
        g_settings.Connect.SplitDialog = 0;
        g_settings.SubItem.SplitDialog = 0;
        CTask* pTask = fx.model.AddTask(fx.Main(), 40, July2024(8) + 8 * nHour, 80 * nHour);
        fx.Main()->UpdateTimeFromChildren();
        Select(fx, pTask);
        CAnsweringDialogs dialogs;
        dialogs.m_listParts = {0.5, 0.3, 0.2};
        const qint64 nWork = pTask->GetDuration();
        CTasks before;
        fx.Main()->GetAllTasks(before);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnTaskSplit();
        g_settings.Connect.SplitDialog = nSavedConnect;
        g_settings.SubItem.SplitDialog = nSavedSubItem;
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CTasks after;
        fx.Main()->GetAllTasks(after);
        CPPUNIT_ASSERT_EQUAL(before.GetCount() + 2, after.GetCount());
        // The task keeps half; the two new parts hold 0.2 and 0.3 of the work.
        QList<double> newShares;
        for (CTask* pOther : after)
            if (!before.Contains(pOther))
                newShares.append(double(pOther->GetDuration()) / double(nWork));
        std::sort(newShares.begin(), newShares.end());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), newShares.size());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, double(pTask->GetDuration()) / double(nWork), 0.01);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.2, newShares[0], 0.01);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.3, newShares[1], 0.01);
        fx.doc.OnEditUndo();
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    void testSplitDialogRefusals()
    {
        // One part, a cancelled dialog, no dialog at all: no bracket, no change.
        for (int nCase = 0; nCase < 3; ++nCase) {
            CDocumentFixture fx;
            fx.BuildProject();
            Select(fx, fx.Task(13));
            std::unique_ptr<CAnsweringDialogs> pDialogs;
            if (nCase < 2) {
                pDialogs = std::make_unique<CAnsweringDialogs>();
                pDialogs->m_listParts = nCase == 0 ? QList<double>{1.0} : QList<double>{0.5, 0.5};
                pDialogs->m_bOk = nCase == 0;
            }
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            const qsizetype nJournal = fx.journal.Size();
            fx.doc.OnTaskSplit();
            CPPUNIT_ASSERT(bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
            CPPUNIT_ASSERT(!fx.journal.From(nJournal).contains(QStringLiteral("freeze")));
        }
    }

    void testSplitRefusedBracketKeepsBytes()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Select(fx, fx.Task(11));
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        // A bracket already open refuses the next one.
        CPPUNIT_ASSERT(fx.doc.BeginCommand(23254));
        CPPUNIT_ASSERT(!fx.doc.SplitTaskByShares(fx.Task(11), {0.5, 0.5}));
        CPPUNIT_ASSERT(!fx.doc.TaskSerialDeleteAll(false));
        CPPUNIT_ASSERT(!fx.doc.SubprojectCollapse(fx.Main(), true));
        fx.doc.EndCommand(23254, false);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
    }

    void testDeleteAllLinksOfTask()
    {
        for (const bool bIncoming : {true, false}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            CTask* pHub = fx.model.AddTask(pMain, 50, July2024(10) + 8 * nHour, 8 * nHour);
            for (int i = 0; i < 60; ++i) {
                CTask* pOther = fx.model.AddTask(pMain, 100 + i, July2024(bIncoming ? 2 : 15) + 8 * nHour, 8 * nHour);
                if (bIncoming)
                    fx.model.AddLink(pOther, pHub);
                else
                    fx.model.AddLink(pHub, pOther);
            }
            fx.model.AddLink(bIncoming ? pHub : fx.Task(13), bIncoming ? fx.Task(13) : pHub);
            Select(fx, pHub);
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            CPPUNIT_ASSERT(fx.doc.TaskSerialDeleteAll(bIncoming));
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), (bIncoming ? pHub->m_serialsPrevious : pHub->m_serialsNext).GetCount());
            // The link the other way stays.
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), (bIncoming ? pHub->m_serialsNext : pHub->m_serialsPrevious).GetCount());
            CPPUNIT_ASSERT(EveryLinkHolds(pMain));
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
            fx.doc.OnEditUndo();
            CPPUNIT_ASSERT(bytes == fx.Bytes());
        }
    }

    void testDetachPanelTaskFromGroupOfTwo()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(fx.Task(11));
        pGroup->AddTask(fx.Task(13));
        fx.Main()->m_incompatibls.AddTail(pGroup);
        // Without a panel task nothing happens.
        const qsizetype nUndo = fx.UndoCount();
        fx.Base()->m_pEditTask = nullptr;
        fx.doc.OnTaskDetachIncompatibl();
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        fx.Base()->m_pEditTask = fx.Task(13);
        fx.doc.OnTaskDetachIncompatibl();
        CPPUNIT_ASSERT(fx.Main()->m_incompatibls.IsEmpty());
        CPPUNIT_ASSERT(fx.Task(11)->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
    }

    // Main > A > (B > D, C); the expanded flags as given.
    struct STree {
        CPack* pA;
        CPack* pB;
        CPack* pC;
        CPack* pD;
        CPack* pE;
    };
    static STree BuildTree(CDocumentFixture& fx)
    {
        STree t;
        t.pA = fx.model.AddPack(fx.Main(), 60, July2024(1), July2024(5));
        t.pB = fx.model.AddPack(t.pA, 61, July2024(1), July2024(5));
        t.pC = fx.model.AddPack(t.pA, 62, July2024(1), July2024(5));
        t.pD = fx.model.AddPack(t.pB, 63, July2024(1), July2024(5));
        t.pE = fx.model.AddPack(t.pD, 64, July2024(1), July2024(5));
        return t;
    }

    void testSubprojectCollapseOneLevel()
    {
        {
            // Every sub-pack already closed: the pack itself closes.
            CDocumentFixture fx;
            STree t = BuildTree(fx);
            for (CPack* p : {t.pB, t.pC, t.pD, t.pE})
                p->m_bExpanded = 0;
            t.pA->m_bExpanded = 1;
            const qsizetype nUndo = fx.UndoCount();
            CPPUNIT_ASSERT(fx.doc.SubprojectCollapse(t.pA, false));
            CPPUNIT_ASSERT_EQUAL(0, t.pA->m_bExpanded);
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        }
        {
            // One level below: B (open, all its sub-packs closed) closes, A stays open.
            CDocumentFixture fx;
            STree t = BuildTree(fx);
            for (CPack* p : {t.pA, t.pB})
                p->m_bExpanded = 1;
            for (CPack* p : {t.pC, t.pD, t.pE})
                p->m_bExpanded = 0;
            CPPUNIT_ASSERT(fx.doc.SubprojectCollapse(t.pA, false));
            CPPUNIT_ASSERT_EQUAL(1, t.pA->m_bExpanded);
            CPPUNIT_ASSERT_EQUAL(0, t.pB->m_bExpanded);
        }
        {
            // Collapse all closes the pack and everything below.
            CDocumentFixture fx;
            STree t = BuildTree(fx);
            const QByteArray bytes = fx.Bytes();
            CPPUNIT_ASSERT(fx.doc.SubprojectCollapse(t.pA, true));
            for (CPack* p : {t.pA, t.pB, t.pC, t.pD, t.pE})
                CPPUNIT_ASSERT_EQUAL(0, p->m_bExpanded);
            fx.doc.OnEditUndo();
            CPPUNIT_ASSERT(bytes == fx.Bytes());
        }
    }

    void testSubprojectExpandLevelTwo()
    {
        CDocumentFixture fx;
        STree t = BuildTree(fx);
        for (CPack* p : {t.pA, t.pB, t.pC, t.pD, t.pE})
            p->m_bExpanded = p == t.pE ? 1 : 0;
        HitPack(fx, t.pA);
        CPPUNIT_ASSERT(fx.doc.GetHitPack() == t.pA);
        CPPUNIT_ASSERT(fx.doc.SubprojectExpand(fx.doc.GetHitPack(), 2));
        // A opens with its children (level 1) and grandchildren (level 2); deeper closes.
        CPPUNIT_ASSERT_EQUAL(1, t.pA->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, t.pB->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, t.pC->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(0, t.pE->m_bExpanded);
        CPPUNIT_ASSERT(fx.doc.SubprojectExpand(t.pA, CKalmoroDoc::nExpandAll));
        for (CPack* p : {t.pA, t.pB, t.pC, t.pD, t.pE})
            CPPUNIT_ASSERT_EQUAL(1, p->m_bExpanded);
    }

    void testHitPackGone()
    {
        CDocumentFixture fx;
        STree t = BuildTree(fx);
        HitPack(fx, nullptr);
        CPPUNIT_ASSERT(fx.doc.GetHitPack() == nullptr);
        HitPack(fx, fx.Main());
        CPPUNIT_ASSERT(fx.doc.GetHitPack() == fx.Main());
        // An id no longer in the tree names no pack.
        fx.Base()->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = 9999;
        CPPUNIT_ASSERT(fx.doc.GetHitPack() == nullptr);
        CPPUNIT_ASSERT(!fx.doc.SubprojectExpand(nullptr, 1));
        (void)t;
    }

    void testSubprojectFile()
    {
        CDocumentFixture fx;
        STree t = BuildTree(fx);
        CPPUNIT_ASSERT(fx.doc.GetSubprojectFile(t.pB).isEmpty());
        CPPUNIT_ASSERT(fx.doc.GetSubprojectFile(nullptr).isEmpty());
        fx.doc.m_mapProjectFile.SetAt(t.pB->m_nId, QStringLiteral("/data/b.kpj"));
        CPPUNIT_ASSERT(QStringLiteral("/data/b.kpj") == fx.doc.GetSubprojectFile(t.pB));
        CPPUNIT_ASSERT(fx.doc.GetSubprojectFile(t.pC).isEmpty());
        // The project of a pack: its parent's project below a plain root, itself below a
        // portfolio root.
        CPPUNIT_ASSERT(CKalmoroDoc::GetProjectOfPack(t.pB) == t.pA->GetProject());
        fx.Main()->m_bPortfolio = 1;
        CPPUNIT_ASSERT(CKalmoroDoc::GetProjectOfPack(t.pA) == t.pA);
    }

    void testOutlineTaskViews()
    {
        CDocumentFixture fx;
        STree t = BuildTree(fx);
        fx.Base()->m_typeControl = 2;
        fx.Base()->m_pPack = t.pA;
        for (CPack* p : {t.pA, t.pB, t.pC, t.pD, t.pE})
            p->m_bExpanded = 0;
        CPPUNIT_ASSERT(fx.doc.CanExpandOutline());
        CPPUNIT_ASSERT(!fx.doc.CanCollapseOutline());
        const qsizetype nJournal = fx.journal.Size();
        const qsizetype nUndo = fx.UndoCount();
        CPPUNIT_ASSERT(fx.doc.OnStartOutline(10544));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        for (CPack* p : {t.pB, t.pC, t.pD, t.pE})
            CPPUNIT_ASSERT_EQUAL(1, p->m_bExpanded);
        CPPUNIT_ASSERT(fx.journal.From(nJournal).contains(QStringLiteral("send 1102 0 1")));
        // Collapsing one level at a time never closes the filter pack itself.
        for (int i = 0; i < 6; ++i)
            fx.doc.OnStartOutline(10545);
        CPPUNIT_ASSERT_EQUAL(1, t.pA->m_bExpanded);
        for (CPack* p : {t.pB, t.pC, t.pD, t.pE})
            CPPUNIT_ASSERT_EQUAL(0, p->m_bExpanded);
        CPPUNIT_ASSERT(!fx.doc.CanCollapseOutline());
        const qsizetype nCollapse = fx.journal.Size();
        CPPUNIT_ASSERT(fx.doc.OnStartOutline(10546));
        const QStringList collapse = fx.journal.From(nCollapse);
        CPPUNIT_ASSERT(collapse.indexOf(QStringLiteral("send 1039 0 0")) >= 0);
        CPPUNIT_ASSERT(collapse.indexOf(QStringLiteral("send 1039 0 0")) <
                       collapse.indexOf(QStringLiteral("send 1102 0 1")));
    }

    void testOutlineResourceViewsGoToTable()
    {
        const struct {
            unsigned nId;
            const char* pszMessage;
        } cases[] = {{10540, "send 1130 0 0"}, {10541, "send 1130 1 0"}, {10542, "send 1130 2 0"},
                     {10543, "send 1130 3 0"}, {10544, "send 1131 0 0"}, {10545, "send 1132 0 0"},
                     {10546, "send 1133 0 0"}};
        for (const int nViewType : {6, 9, 15}) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Base()->m_typeControl = nViewType;
            fx.Base()->m_typeControlBase = 8; // a saved view of the machine-role view
            for (const auto& c : cases) {
                const QByteArray bytes = fx.Bytes();
                const qsizetype nUndo = fx.UndoCount();
                const qsizetype nJournal = fx.journal.Size();
                CPPUNIT_ASSERT(fx.doc.OnStartOutline(c.nId));
                CPPUNIT_ASSERT(QStringList{QString::fromLatin1(c.pszMessage)} == fx.journal.From(nJournal));
                CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
                CPPUNIT_ASSERT(bytes == fx.Bytes());
            }
            // The enable rules ask the view.
            qint64 nAnswer = 0;
            fx.view.m_onQuery = [&](int nMessage) { return nMessage == 1128 ? nAnswer : 1 - nAnswer; };
            CPPUNIT_ASSERT(!fx.doc.CanExpandOutline());
            CPPUNIT_ASSERT(fx.doc.CanCollapseOutline());
            nAnswer = 1;
            CPPUNIT_ASSERT(fx.doc.CanExpandOutline());
            CPPUNIT_ASSERT(!fx.doc.CanCollapseOutline());
        }
    }

    void testOutlineGroups()
    {
        for (int t = 0; t <= 20; ++t) {
            const int nExpected = (t <= 3 || t == 14 || t == 16 || t == 17)    ? CKalmoroDoc::nOutlineTasks
                                  : ((t >= 4 && t <= 9) || t == 12 || t == 13) ? CKalmoroDoc::nOutlineResources
                                                                               : CKalmoroDoc::nOutlineNone;
            CPPUNIT_ASSERT_EQUAL(nExpected, CKalmoroDoc::GetOutlineGroup(t));
        }
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Base()->m_typeControl = 10;
        CPPUNIT_ASSERT(!fx.doc.CanExpandOutline());
        CPPUNIT_ASSERT(!fx.doc.CanCollapseOutline());
        CPPUNIT_ASSERT(!fx.doc.OnStartOutline(10544));
        CPPUNIT_ASSERT(!fx.doc.OnStartOutline(10547));
    }

    void testMoveRules()
    {
        CDocumentFixture fx;
        fx.BuildProject(); // pack 10 with 11, 12; 13 at the root
        CShapes& select = *fx.Base()->m_pSelectShapes;
        const struct {
            int nViewType;
            QList<qint64> ids;
            bool bIn;
            bool bOut;
        } cases[] = {
            {2, {}, false, false},       {2, {11}, true, true},   {2, {11, 12}, true, true},
            {2, {11, 13}, false, false}, {2, {13}, true, false},  {1, {10}, true, false},
            {3, {11}, false, false},     {6, {11}, false, false}, {0, {11, 12}, true, true},
        };
        for (const auto& c : cases) {
            fx.Base()->m_typeControl = c.nViewType;
            select.RemoveAll();
            for (const qint64 nId : c.ids)
                select.AddTail(fx.Main()->GetShapeById(nId));
            CPPUNIT_ASSERT_EQUAL(c.bIn, fx.doc.CanMoveInOrOutOfPack(false));
            CPPUNIT_ASSERT_EQUAL(c.bOut, fx.doc.CanMoveInOrOutOfPack(true));
        }
        // WBS order inside pack 10: 11 first, 12 last.
        fx.Base()->m_typeControl = 2;
        const struct {
            qint64 nId;
            bool bUp;
            bool bDown;
        } wbs[] = {{11, false, true}, {12, true, false}};
        for (const auto& c : wbs) {
            Select(fx, fx.Task(c.nId));
            CPPUNIT_ASSERT_EQUAL(c.bUp, fx.doc.CanMoveWbsCode(false));
            CPPUNIT_ASSERT_EQUAL(c.bDown, fx.doc.CanMoveWbsCode(true));
        }
        fx.Base()->m_typeControl = 0;
        CPPUNIT_ASSERT(!fx.doc.CanMoveWbsCode(true));
    }

    void testDefaultPlanName()
    {
        const qint64 t = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31), QTimeZone::utc()).toSecsSinceEpoch();
        CPPUNIT_ASSERT(QStringLiteral("Bau (05.03.26 14:07)") ==
                       CKalmoroDoc::GetDefaultPlanName(QStringLiteral("Bau"), t));
    }

    void testBaselineAddSelectDelete()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_strName = QStringLiteral("Bau");
        CAnsweringDialogs dialogs;
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        dialogs.m_strName = QStringLiteral("First");
        CPPUNIT_ASSERT(fx.doc.OnBuildAddPlan());
        CPPUNIT_ASSERT_EQUAL(20011u, dialogs.m_nTemplateId);
        CPPUNIT_ASSERT_EQUAL(21958u, dialogs.m_nHelpId);
        CPPUNIT_ASSERT(dialogs.m_strProposed.startsWith(QStringLiteral("Bau (")));
        CPPUNIT_ASSERT(dialogs.m_strProposed.endsWith(QStringLiteral(")")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Main()->m_plans.GetCount());
        const CPlan* pFirst = fx.Main()->m_plans.GetHead();
        CPPUNIT_ASSERT(QStringLiteral("First") == pFirst->m_strName);
        CPPUNIT_ASSERT_EQUAL(pFirst->m_nId, fx.Main()->m_nPlanSelect);
        dialogs.m_strName = QStringLiteral("Second");
        CPPUNIT_ASSERT(fx.doc.OnBuildAddPlan());
        const qint64 nFirst = pFirst->m_nId;
        const qint64 nSecond = fx.Main()->m_plans.GetTail()->m_nId;
        CPPUNIT_ASSERT(nSecond > nFirst);
        dialogs.m_nPlanId = nFirst;
        CPPUNIT_ASSERT(fx.doc.OnBuildSelectPlan());
        CPPUNIT_ASSERT_EQUAL(20099u, dialogs.m_nTemplateId);
        CPPUNIT_ASSERT_EQUAL(nFirst, fx.Main()->m_nPlanSelect);
        // Deleting the selected baseline leaves none selected.
        CPPUNIT_ASSERT(fx.doc.OnBuildDeletePlan());
        CPPUNIT_ASSERT_EQUAL(20030u, dialogs.m_nTemplateId);
        CPPUNIT_ASSERT_EQUAL(qint64(0), fx.Main()->m_nPlanSelect);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Main()->m_plans.GetCount());
        CPPUNIT_ASSERT_EQUAL(nUndo + 4, fx.UndoCount());
        UndoAll(fx, nUndo);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    // OK in the select dialog on the baseline it offers (the one selected), or in the delete
    // dialog with no baseline chosen: no undo step, no change mark.
    void testBaselineChoiceThatChangesNothing()
    {
        const struct {
            const char* name;
            bool bSelect;
            int nChoice; // 0 none, 1 the first baseline, 2 the second
            int nSelected;
        } cases[] = {
            {"select the selected baseline", true, 2, 2},
            {"select none with none selected", true, 0, 0},
            {"delete with none chosen", false, 0, 2},
            {"delete with none chosen and none selected", false, 0, 0},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CAnsweringDialogs dialogs;
            dialogs.m_strName = QStringLiteral("First");
            CPPUNIT_ASSERT(fx.doc.OnBuildAddPlan());
            dialogs.m_strName = QStringLiteral("Second");
            CPPUNIT_ASSERT(fx.doc.OnBuildAddPlan());
            const qint64 ids[] = {0, fx.Main()->m_plans.GetHead()->m_nId, fx.Main()->m_plans.GetTail()->m_nId};
            fx.Main()->m_nPlanSelect = ids[c.nSelected];
            fx.doc.SetModifiedFlag(false);
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            dialogs.m_nPlanId = ids[c.nChoice];
            if (c.bSelect)
                fx.doc.OnBuildSelectPlan();
            else
                fx.doc.OnBuildDeletePlan();
            CPPUNIT_ASSERT_MESSAGE(c.name, !fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(2), fx.Main()->m_plans.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nUndo, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, !fx.doc.IsModified());
        }
    }

    // Adding a baseline keeps the wait cursor until the views redraw at the bracket's end.
    void testAddPlanWaitCursorUntilBracketEnds()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CAnsweringDialogs dialogs;
        dialogs.m_strName = QStringLiteral("First");
        CThawWatchView watch(fx.doc, fx.journal);
        CPPUNIT_ASSERT(fx.doc.OnBuildAddPlan());
        CPPUNIT_ASSERT(watch.m_bThawed);
        CPPUNIT_ASSERT(watch.m_bShownAtThaw);
        CPPUNIT_ASSERT(!CWaitCursor::IsShown());
    }

    void testBaselineCancelAndPortfolio()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CAnsweringDialogs dialogs;
        dialogs.m_bOk = false;
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CPPUNIT_ASSERT(!fx.doc.OnBuildAddPlan());
        CPPUNIT_ASSERT(!fx.doc.OnBuildSelectPlan());
        CPPUNIT_ASSERT(!fx.doc.OnBuildDeletePlan());
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        // A portfolio refuses the three kinds in the bracket.
        dialogs.m_bOk = true;
        fx.Main()->m_bPortfolio = 1;
        const QByteArray portfolio = fx.Bytes();
        CPPUNIT_ASSERT(!fx.doc.OnBuildAddPlan());
        CPPUNIT_ASSERT(!fx.doc.OnBuildSelectPlan());
        CPPUNIT_ASSERT(portfolio == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
    }

    // A baseline copy that runs out of room ends as failed, with undo on and off: the
    // project, the undo list and the change mark stay as they were, and the user is told.
    void testBaselineCopyFailureChangesNothing()
    {
        for (const int nUndoLimit : {100, 0}) {
            const std::string strCase = "undo limit " + std::to_string(nUndoLimit);
            CDocumentFixture fx;
            fx.BuildProject();
            g_settings.Editor.nQuantityUndo = nUndoLimit;
            CAnsweringDialogs dialogs;
            dialogs.m_strName = QStringLiteral("First");
            const struct SCopyLimit {
                SCopyLimit() { CPlanCopy::s_nLimit = 16; }
                ~SCopyLimit() { CPlanCopy::s_nLimit = 0; }
            } limit;
            fx.doc.SetModifiedFlag(false);
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.OnBuildAddPlan());
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT_MESSAGE(strCase, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), fx.Main()->m_plans.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(0), fx.Main()->m_nPlanSelect);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.History()->CanRedo());
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 31651, fx.boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
            CPPUNIT_ASSERT_MESSAGE(strCase, !CWaitCursor::IsShown());
            // Without the limit the same command adds the baseline.
            CPlanCopy::s_nLimit = 0;
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OnBuildAddPlan());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.Main()->m_plans.GetCount());
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.IsModified());
        }
    }

    void testResourceKindOfView()
    {
        const int expected[] = {6, 6, 6, 6, 0, 1, 2, 3, 4, 5, 6, 6, 0, 4, 6, 6, 6, 6, 6, 6};
        for (int t = 0; t < 20; ++t)
            CPPUNIT_ASSERT_EQUAL(expected[t], CKalmoroDoc::GetResourceKindOfView(t));
    }

    void testSharedEnableRules()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CResourceInfo plain(typeResourceMachine, 1101, -1);
        CResourceInfo shared(typeResourceMachine, 1101, 2);
        const struct {
            int nViewType;
            CResourceInfo* pRow;
            bool bShared;
            bool bExclusive;
        } cases[] = {{9, &plain, true, false},  {9, &shared, false, true}, {8, &plain, true, false},
                     {8, &shared, false, true}, {6, &plain, false, false}, {6, &shared, false, false},
                     {2, &plain, false, false}, {9, nullptr, false, false}};
        for (const auto& c : cases) {
            fx.Base()->m_typeControl = c.nViewType;
            fx.Base()->m_pResourceInfo = c.pRow;
            CPPUNIT_ASSERT_EQUAL(c.bShared, fx.doc.CanShareResource(true));
            CPPUNIT_ASSERT_EQUAL(c.bExclusive, fx.doc.CanShareResource(false));
        }
        fx.Base()->m_pResourceInfo = nullptr;
    }

    void testSharedAndExclusive()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pA = fx.Task(11);
        CTask* pB = fx.Task(12);
        Own(pA, typeResourceMachine, 1101);
        Own(pB, typeResourceMachine, 1101);
        CResourceInfo row(typeResourceMachine, 1101, -1);
        row.m_taskInfos.AddTail(new CTaskInfo(pA));
        row.m_taskInfos.AddTail(new CTaskInfo(pB));
        fx.Base()->m_typeControl = 9;
        fx.Base()->m_pResourceInfo = &row;
        fx.Base()->m_pEditTask = pB;
        CAnsweringDialogs dialogs;
        dialogs.m_listTicked = {pB, pA, fx.Task(13)}; // a non-candidate is ignored
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CPPUNIT_ASSERT(fx.doc.OnResourceShared());
        CPPUNIT_ASSERT(pB->GetNumberText() == dialogs.m_strPreselect);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), dialogs.m_listCandidates.size());
        CPack* pPack = pA->m_pParent;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pPack->GetResourceShareds(typeResourceMachine).GetCount());
        CPPUNIT_ASSERT(!HasOwn(pA, typeResourceMachine, 1101));
        CPPUNIT_ASSERT(!HasOwn(pB, typeResourceMachine, 1101));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        // The row as the capacity data shows it now: a shared resource of A and B.
        CResourceInfo sharedRow(typeResourceMachine, 1101, 1);
        sharedRow.m_taskInfos.AddTail(new CTaskInfo(pA));
        sharedRow.m_taskInfos.AddTail(new CTaskInfo(pB));
        fx.Base()->m_pResourceInfo = &sharedRow;
        fx.Base()->m_pEditTask = pA;
        CPPUNIT_ASSERT(fx.doc.OnResourceExclusive());
        CPPUNIT_ASSERT(HasOwn(pA, typeResourceMachine, 1101));
        CPPUNIT_ASSERT_EQUAL(nUndo + 2, fx.UndoCount());
        fx.Base()->m_pResourceInfo = nullptr;
        fx.Base()->m_pEditTask = nullptr;
        UndoAll(fx, nUndo);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    void testSharedNothingTicked()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pA = fx.Task(11);
        Own(pA, typeResourceMachine, 1101);
        CResourceInfo row(typeResourceMachine, 1101, -1);
        row.m_taskInfos.AddTail(new CTaskInfo(pA));
        fx.Base()->m_typeControl = 9;
        fx.Base()->m_pResourceInfo = &row;
        CAnsweringDialogs dialogs;
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CPPUNIT_ASSERT(!fx.doc.OnResourceShared());
        dialogs.m_listTicked = {pA};
        dialogs.m_bOk = false;
        CPPUNIT_ASSERT(!fx.doc.OnResourceShared());
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        // Exclusive without a panel task, or on an employee row: nothing.
        CResourceInfo employeeRow(2, 1101, 1);
        fx.Base()->m_pResourceInfo = &employeeRow;
        CPPUNIT_ASSERT(!fx.doc.OnResourceExclusive());
        fx.Base()->m_pResourceInfo = &row;
        fx.Base()->m_pEditTask = nullptr;
        CPPUNIT_ASSERT(!fx.doc.OnResourceExclusive());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        fx.Base()->m_pResourceInfo = nullptr;
    }

    void testExclusiveSearchSkipsOtherTaskSet()
    {
        // Pack 10 holds a record of 11 and 12 and another of 11 alone; the row of 11 alone
        // takes the second one, the first differs by one task.
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pA = fx.Task(11);
        CResourceShared* pPair = ShareMachineOf11And12(fx);
        CPPUNIT_ASSERT(pPair);
        auto* pSingle = new CResourceShared(1101, 1.0);
        pSingle->m_tasks.AddTail(pA);
        fx.Main()->GetResourceShareds(typeResourceMachine).AddTail(pSingle);
        CResourceInfo row(typeResourceMachine, 1101, 3);
        row.m_taskInfos.AddTail(new CTaskInfo(pA));
        fx.Base()->m_typeControl = 9;
        fx.Base()->m_pResourceInfo = &row;
        fx.Base()->m_pEditTask = pA;
        CPPUNIT_ASSERT(fx.doc.OnResourceExclusive());
        // The pair record still holds both tasks; the single one went with its last task.
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pPair->m_tasks.GetCount());
        CPPUNIT_ASSERT(fx.Main()->GetResourceShareds(typeResourceMachine).IsEmpty());
        fx.Base()->m_pResourceInfo = nullptr;
    }

    // The row's record is shared by 11 and 12 while the panel shows 13: nothing changes,
    // no undo step is taken and the change mark stays as it was.
    void testExclusiveOfTaskOutsideRecordChangesNothing()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pA = fx.Task(11);
        CTask* pB = fx.Task(12);
        CPPUNIT_ASSERT(ShareMachineOf11And12(fx));
        CResourceInfo row(typeResourceMachine, 1101, 1);
        row.m_taskInfos.AddTail(new CTaskInfo(pA));
        row.m_taskInfos.AddTail(new CTaskInfo(pB));
        fx.Base()->m_typeControl = 9;
        fx.Base()->m_pResourceInfo = &row;
        fx.Base()->m_pEditTask = fx.Task(13);
        fx.doc.SetModifiedFlag(false);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        const bool bDone = fx.doc.OnResourceExclusive();
        CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        CPPUNIT_ASSERT(!bDone);
        fx.Base()->m_pResourceInfo = nullptr;
        fx.Base()->m_pEditTask = nullptr;
    }

    void testGeneratedCommandSequences()
    {
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed);
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            // Packs nested at random, tasks spread over them, links forward in id order.
            QList<CPack*> packs{pMain};
            for (int i = 0; i < 5; ++i)
                packs.append(fx.model.AddPack(packs[int(random() % packs.size())], 200 + i, July2024(1), July2024(20)));
            QList<CTask*> tasks;
            for (int i = 0; i < 14; ++i)
                tasks.append(fx.model.AddTask(packs[int(random() % packs.size())], 300 + i,
                                              July2024(1 + int(random() % 10)) + 8 * nHour,
                                              (4 + qint64(random() % 20)) * nHour));
            for (int i = 0; i < 20; ++i) {
                const int a = int(random() % tasks.size());
                const int b = int(random() % tasks.size());
                if (a < b)
                    fx.model.AddLink(tasks[a], tasks[b]);
            }
            pMain->RebuildTime(3, true);
            CPPUNIT_ASSERT(EveryLinkHolds(pMain));
            CAnsweringDialogs dialogs;
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            for (int nStep = 0; nStep < 12; ++nStep) {
                CTasks all;
                pMain->GetAllTasks(all);
                CPacks allPacks;
                pMain->GetAllPacks(allPacks);
                CTask* pTask = all.GetAt(all.FindIndex(qsizetype(random() % all.GetCount())));
                Select(fx, pTask);
                switch (random() % 6) {
                case 0:
                    fx.doc.SplitTaskByShares(pTask, {0.4, 0.35, 0.25});
                    break;
                case 1:
                    fx.doc.TaskSerialDeleteAll(random() % 2 == 0);
                    break;
                case 2:
                    fx.doc.OnTaskSplitPercent();
                    break;
                case 3: {
                    CPack* pPack = allPacks.IsEmpty()
                                       ? pMain
                                       : allPacks.GetAt(allPacks.FindIndex(qsizetype(random() % allPacks.GetCount())));
                    if (random() % 2)
                        fx.doc.SubprojectCollapse(pPack, random() % 2 == 0);
                    else
                        fx.doc.SubprojectExpand(pPack, int(random() % 4));
                    break;
                }
                case 4:
                    fx.Base()->m_typeControl = 2;
                    fx.doc.OnStartOutline(10540 + unsigned(random() % 7));
                    break;
                default:
                    dialogs.m_strName = QStringLiteral("Plan %1").arg(nStep);
                    fx.doc.OnBuildAddPlan();
                    break;
                }
                CPPUNIT_ASSERT_MESSAGE(QStringLiteral("seed %1 step %2").arg(nSeed).arg(nStep).toStdString(),
                                       EveryLinkHolds(pMain));
            }
            Select(fx, nullptr);
            UndoAll(fx, nUndo);
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("seed %1").arg(nSeed).toStdString(), bytes == fx.Bytes());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentCommandsTest, "Document");
