#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <functional>
#include <random>

namespace
{
// The dialogs of the editing commands: each records its call and answers as set.
class CRecordingEditDialogs : public CEditCommandDialogs
{
public:
    explicit CRecordingEditDialogs(CDocumentJournal& journal)
        : m_journal(journal), m_pPrevious(SetEditCommandDialogs(this))
    {
    }
    ~CRecordingEditDialogs() override { SetEditCommandDialogs(m_pPrevious); }

    bool SearchPack(unsigned nTitleId, const QList<CPack*>& listPacks, qint64& nChosenId) override
    {
        m_journal.Add(QStringLiteral("search %1").arg(nTitleId));
        m_listOffered = listPacks;
        nChosenId = m_nChosenId;
        return m_bOk;
    }
    bool SearchTask(unsigned nTitleId, const QList<CTask*>&, qint64& nChosenId) override
    {
        m_journal.Add(QStringLiteral("search task %1").arg(nTitleId));
        nChosenId = m_nChosenId;
        return m_bOk;
    }
    bool NameFavorit(QString& strName) override
    {
        m_journal.Add(QStringLiteral("name favorit"));
        m_strProposed = strName;
        strName = m_strEntered;
        return m_bOk;
    }
    bool NameFavoritExt(const QString& strShownName, int& nChoice, QString& strName) override
    {
        m_journal.Add(QStringLiteral("name favorit ext"));
        m_strProposed = strShownName;
        nChoice = m_nChoice;
        strName = m_strEntered;
        return m_bOk;
    }
    bool ManageFavorits(CArrFavorit& arrCopy, const CFavorit*& pCurrent) override
    {
        m_journal.Add(QStringLiteral("manage favorits"));
        m_pCurrentGiven = pCurrent;
        if (m_onManage)
            m_onManage(arrCopy, pCurrent);
        return m_bOk;
    }

    bool m_bOk = true;
    qint64 m_nChosenId = 0;
    int m_nChoice = nChoiceNew;
    QString m_strEntered = QStringLiteral("Mine");
    QString m_strProposed;
    QList<CPack*> m_listOffered;
    const CFavorit* m_pCurrentGiven = nullptr;
    std::function<void(CArrFavorit&, const CFavorit*&)> m_onManage;

private:
    CDocumentJournal& m_journal;
    CEditCommandDialogs* m_pPrevious;
};

std::string Text(const QString& str)
{
    return str.toStdString();
}

std::string Text(const QStringList& list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

void Select(CDocumentFixture& fx, std::initializer_list<CShape*> shapes)
{
    CShapes* pSelect = fx.Base()->m_pSelectShapes;
    pSelect->RemoveAll();
    for (CShape* pShape : shapes)
        pSelect->AddTail(pShape);
}

QString Ptr(const void* p)
{
    return QString::number(quint64(reinterpret_cast<quintptr>(p)));
}

bool HasEntry(const CDocumentFixture& fx, const QString& strEntry)
{
    return fx.journal.m_entries.contains(strEntry);
}

// The pack that holds the link (its own list), or null.
CPack* OwnerOfLink(CPack* pMain, const CSerial* pSerial)
{
    if (pMain->m_serials.Contains(const_cast<CSerial*>(pSerial)))
        return pMain;
    CPacks packs;
    pMain->GetAllPacks(packs);
    for (CPack* pPack : packs)
        if (pPack->m_serials.Contains(const_cast<CSerial*>(pSerial)))
            return pPack;
    return nullptr;
}

void Undo(CDocumentFixture& fx)
{
    SCommandState state = fx.Base()->GetCommandState();
    CPPUNIT_ASSERT(fx.History()->Undo(state));
    fx.Base()->SetCommandState(state, -1);
}
} // namespace

class CEditCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CEditCommandsTest);
    CPPUNIT_TEST(testInsertionCommands);
    CPPUNIT_TEST(testStatusDateOfProjectHoldingMainPack);
    CPPUNIT_TEST(testShowCommands);
    CPPUNIT_TEST(testStartProject);
    CPPUNIT_TEST(testDialogInfoAndConnect);
    CPPUNIT_TEST(testNewPackAroundTwoTasks);
    CPPUNIT_TEST(testNewPackAroundOneTask);
    CPPUNIT_TEST(testNewPackRefusedBracket);
    CPPUNIT_TEST(testMoveInPackOffers);
    CPPUNIT_TEST(testMoveOutPack);
    CPPUNIT_TEST(testMoveOutPackNoReselect);
    CPPUNIT_TEST(testMoveOutPortfolioRefusals);
    CPPUNIT_TEST(testFavoritCreate);
    CPPUNIT_TEST(testFavoritManage);
    CPPUNIT_TEST(testSetTaskPercent);
    CPPUNIT_TEST(testRandomMovesKeepTreeAndUndo);
    CPPUNIT_TEST_SUITE_END();

public:
    void testInsertionCommands()
    {
        struct SCase {
            const char* name;
            void (CKalmoroDoc::*pfnCommand)();
            int nKind;
            bool bSelectPack;
        };
        static const SCase cases[] = {
            {"new task", &CKalmoroDoc::OnStartNewTask, 0, false},
            {"file task", &CKalmoroDoc::OnStartFileTask, 2, false},
            {"server task", &CKalmoroDoc::OnStartDBTask, 4, false},
            {"file pack", &CKalmoroDoc::OnStartFilePack, 3, false},
            {"server pack", &CKalmoroDoc::OnStartDBPack, 5, false},
            {"new pack, nothing selected", &CKalmoroDoc::OnStartNewPack, 6, false},
            {"new pack, one pack selected", &CKalmoroDoc::OnStartNewPack, 6, true},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_timeStatus = July2024(2) + 10 * nHour;
            if (c.bSelectPack)
                Select(fx, {fx.Main()->GetPackById(10)});
            fx.Base()->m_typeNewShape = 7;
            int nKindSeen = -1;
            fx.view.m_onSend = [&](int nMessage, quint64) {
                if (nMessage == CDocumentView::nMsgNewShape)
                    nKindSeen = fx.Base()->m_typeNewShape;
            };
            const QByteArray bytes = fx.Bytes();
            (fx.doc.*c.pfnCommand)();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(QStringList{QStringLiteral("send 1066 nopurge")}),
                                         Text(fx.journal.From()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nKind, nKindSeen);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 7, fx.Base()->m_typeNewShape);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, July2024(2) + 10 * nHour, fx.Base()->GetSelectedTimeStart());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(0), fx.Base()->GetSelectedTimeFinish());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 99999, fx.Base()->GetInsertPosition());
            CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), fx.UndoCount());
        }
    }

    void testStatusDateOfProjectHoldingMainPack()
    {
        // The status date comes from the main pack, or from the project of its parent unless
        // that parent is a portfolio or a combined project.
        struct SCase {
            const char* name;
            bool bParent;
            bool bPortfolio;
            bool bCombine;
            qint64 timeExpected;
        };
        static const SCase cases[] = {
            {"no parent", false, false, false, July2024(2)},
            {"project parent", true, false, false, July2024(5)},
            {"portfolio parent", true, true, false, July2024(2)},
            {"combined parent", true, false, true, July2024(2)},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_timeStatus = July2024(2);
            CPack outer;
            outer.m_timeStatus = July2024(5);
            outer.m_bPortfolio = c.bPortfolio ? 1 : 0;
            outer.m_bCombine = c.bCombine ? 1 : 0;
            if (c.bParent)
                fx.Main()->m_pParent = &outer;
            fx.doc.OnStartShowControlTime();
            fx.Main()->m_pParent = nullptr;
            const QStringList expected{QStringLiteral("post 1117 %1").arg(c.timeExpected),
                                       QStringLiteral("post 1088 0")};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(expected), Text(fx.journal.From()));
        }
    }

    void testShowCommands()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_timeStatus = July2024(3) + 9 * nHour;
        fx.doc.OnStartShowStart();
        fx.doc.OnStartShowFinish();
        fx.doc.OnStartShowControlTime();
        const QStringList expected{
            QStringLiteral("post 1117 %1").arg(fx.Main()->m_timeStart),  QStringLiteral("post 1088 0"),
            QStringLiteral("post 1117 %1").arg(fx.Main()->m_timeFinish), QStringLiteral("post 1088 0"),
            QStringLiteral("post 1117 %1").arg(July2024(3) + 9 * nHour), QStringLiteral("post 1088 0"),
        };
        CPPUNIT_ASSERT_EQUAL(Text(expected), Text(fx.journal.From()));

        // Today: 00:00 of the current day in model time.
        fx.journal.Clear();
        const qint64 timeSaved = g_timeTestFixedStart;
        g_timeTestFixedStart = 0;
        const qint64 timeBefore = GetNowModelTime();
        fx.doc.OnStartShowNow();
        const qint64 timeAfter = GetNowModelTime();
        g_timeTestFixedStart = timeSaved;
        const QStringList entries = fx.journal.From();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), entries.size());
        const qint64 timePosted = entries[0].section(QLatin1Char(' '), 2).toLongLong();
        CPPUNIT_ASSERT_EQUAL(qint64(0), timePosted % nDay);
        CPPUNIT_ASSERT(timePosted == timeBefore - timeBefore % nDay || timePosted == timeAfter - timeAfter % nDay);
        CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("post 1088 0")), Text(entries[1]));
    }

    void testStartProject()
    {
        // Variance views show the baseline comparison, every other view the current pack.
        struct SCase {
            const char* name;
            int nTypeControl;
            int nTypeControlBase;
            bool bBaseline;
        };
        static const SCase cases[] = {
            {"gantt", 2, 20, false},
            {"time variance", 3, 20, true},
            {"cost variance, none", 17, 20, false},
            {"effort variance", 16, 20, true},
            {"saved view over variance", 15, 3, true},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            fx.Base()->m_pPack = pMain->GetPackById(10);
            fx.Base()->m_typeControl = c.nTypeControl;
            fx.Base()->m_typeControlBase = c.nTypeControlBase;
            const CPlan* pPlan = c.bBaseline ? pMain->AddPlan(QStringLiteral("Base")) : nullptr;
            if (c.bBaseline)
                CPPUNIT_ASSERT_MESSAGE(c.name, pPlan && pMain->m_nPlanSelect == pPlan->m_nId);
            fx.doc.OnStartProject();
            const bool bVariance = c.nTypeControl != 2;
            const QString strSecond = bVariance ? QStringLiteral("send 1040 %1 %2")
                                                      .arg(pPlan ? Ptr(&pPlan->m_pack) : QStringLiteral("0"))
                                                      .arg(Ptr(pMain))
                                                : QStringLiteral("send 1047 %1 nopurge").arg(Ptr(fx.Base()->m_pPack));
            const QStringList expected{QStringLiteral("send 1070 nopurge"), strSecond};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(expected), Text(fx.journal.From()));
        }
    }

    void testDialogInfoAndConnect()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.OnDialogInfo();
        CPPUNIT_ASSERT_EQUAL(Text(QStringList{QStringLiteral("send 1039 nopurge")}), Text(fx.journal.From()));

        // One task: the user draws the link.
        fx.journal.Clear();
        Select(fx, {fx.Task(13)});
        fx.doc.OnStartNewConnect();
        CPPUNIT_ASSERT_EQUAL(Text(QStringList{QStringLiteral("post 1063 0")}), Text(fx.journal.From()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());

        // Two tasks: they are chained in one step.
        fx.journal.Clear();
        CTask* pA = fx.model.AddTask(fx.Main(), 14, July2024(8) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.model.AddTask(fx.Main(), 15, July2024(9) + 8 * nHour, 8 * nHour);
        Select(fx, {pB, pA});
        fx.doc.OnStartNewConnect();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pA->m_serialsNext.GetCount());
        CPPUNIT_ASSERT(pA->m_serialsNext.GetHead()->m_pFinish == pB);
        CPPUNIT_ASSERT(!HasEntry(fx, QStringLiteral("post 1063 0")));
    }

    void testNewPackAroundTwoTasks()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CTask* p13 = fx.Task(13);
        CTask* p14 = fx.model.AddTask(pMain, 14, July2024(5) + 8 * nHour, 8 * nHour);
        CTask* p15 = fx.model.AddTask(pMain, 15, July2024(8) + 8 * nHour, 8 * nHour);
        CSerial* pLink = fx.model.AddLink(p13, p14);
        p13->m_pointPert = {300, 450};
        pMain->UpdateTimeFromChildren();
        const QByteArray bytes = fx.Bytes();
        Select(fx, {p14, p13});

        fx.doc.OnStartNewPack();

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
        CPack* pNew = pMain->GetPackById(16);
        CPPUNIT_ASSERT(pNew);
        CPPUNIT_ASSERT(pNew->m_pParent == pMain);
        CPPUNIT_ASSERT(pMain->m_packs.Contains(pNew));
        CPPUNIT_ASSERT(p13->m_pParent == pNew && p14->m_pParent == pNew);
        CPPUNIT_ASSERT_EQUAL(Text(QString()), Text(pNew->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint32(0), pNew->m_bFixTime);
        CPPUNIT_ASSERT_EQUAL(2, pNew->m_nReferenceMode);
        CPPUNIT_ASSERT_EQUAL(300, int(pNew->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(450, int(pNew->m_pointPert.y));
        // Placed at the smaller code (13's 2); 15 moves up by one; the moved tasks number 1, 2.
        CPPUNIT_ASSERT_EQUAL(qint64(1), pMain->GetPackById(10)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pNew->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(5), p15->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(1), p13->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), p14->m_nWbsCode);
        // The link between them now lives in the new pack; its dates span both tasks.
        CPPUNIT_ASSERT(OwnerOfLink(pMain, pLink) == pNew);
        CPPUNIT_ASSERT_EQUAL(std::min(p13->m_timeStart, p14->m_timeStart), pNew->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(std::max(p13->m_timeFinish, p14->m_timeFinish), pNew->m_timeFinish);
        CPPUNIT_ASSERT(!p14->m_timeStart || p14->m_timeStart >= p13->m_timeFinish);
        // After the bracket the view selects the new pack by its id.
        CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("send 1046 16 nopurge")), Text(fx.journal.m_entries.last()));

        Undo(fx);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    void testNewPackAroundOneTask()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CTask* p12 = fx.Task(12);
        Select(fx, {p12});
        fx.doc.OnStartNewPack();
        CPack* pNew = pMain->GetPackById(14);
        CPPUNIT_ASSERT(pNew);
        CPPUNIT_ASSERT(pNew->m_pParent == pMain->GetPackById(10));
        CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("Task 12")), Text(pNew->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(2), pNew->m_nWbsCode);
        CPPUNIT_ASSERT(p12->m_pParent == pNew);
        // The link from 11 goes up to pack 10, the deepest pack that holds both ends.
        CPPUNIT_ASSERT(OwnerOfLink(pMain, p12->m_serialsPrevious.GetHead()) == pMain->GetPackById(10));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
    }

    void testNewPackRefusedBracket()
    {
        // An open bracket refuses the command: nothing changes, no message to the view.
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray bytes = fx.Bytes();
        Select(fx, {fx.Task(13), fx.Task(11)});
        CPPUNIT_ASSERT(fx.doc.BeginCommand(23200));
        const qsizetype nEntries = fx.journal.Size();
        fx.doc.OnStartShapeMoveInNewPack();
        fx.doc.OnStartShapeMoveOutPack();
        CPPUNIT_ASSERT(fx.doc.EndCommand(23200, false));
        CPPUNIT_ASSERT(!fx.journal.From(nEntries).contains(QStringLiteral("send 1046 14 nopurge")));
        CPPUNIT_ASSERT(bytes == fx.Bytes());

        // Nothing selected: nothing happens.
        CDocumentFixture empty;
        empty.BuildProject();
        empty.doc.OnStartShapeMoveInNewPack();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), empty.UndoCount());
        CPPUNIT_ASSERT(empty.journal.From().isEmpty());
    }

    void testMoveInPackOffers()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CPack* p20 = fx.model.AddPack(pMain, 20);
        CPack* p21 = fx.model.AddPack(p20, 21);
        fx.model.AddTask(p21, 22, July2024(2) + 8 * nHour, 8 * nHour);
        CPack* p30 = fx.model.AddPack(pMain, 30);
        CPack* p31 = fx.model.AddPack(p30, 31);
        CRecordingEditDialogs dialogs(fx.journal);

        // The parent of the first selected shape, the selected packs and the packs below
        // them are never offered.
        Select(fx, {fx.Task(11), p20});
        dialogs.m_nChosenId = 31;
        fx.doc.OnStartShapeMoveInPack();
        CPPUNIT_ASSERT(dialogs.m_listOffered == (QList<CPack*>{p30, p31}));
        const QStringList expected{QStringLiteral("search 25500"),
                                   QStringLiteral("send 1057 %1 nopurge").arg(Ptr(p31))};
        CPPUNIT_ASSERT_EQUAL(Text(expected), Text(fx.journal.From()));

        // A shape of the main pack: every other pack is offered.
        fx.journal.Clear();
        Select(fx, {fx.Task(13)});
        fx.doc.OnStartShapeMoveInPack();
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), dialogs.m_listOffered.size());

        // Cancel, or a pack that was not offered: nothing.
        for (const bool bOk : {false, true}) {
            fx.journal.Clear();
            dialogs.m_bOk = bOk;
            dialogs.m_nChosenId = bOk ? 10 : 31;
            Select(fx, {fx.Task(11)});
            fx.doc.OnStartShapeMoveInPack();
            CPPUNIT_ASSERT_EQUAL(Text(QStringList{QStringLiteral("search 25500")}), Text(fx.journal.From()));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        (void)p21;
    }

    void testMoveOutPack()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CPack* p10 = pMain->GetPackById(10);
        CTask* p11 = fx.Task(11);
        CTask* p12 = fx.Task(12);
        const int nH = g_settings.Editor.nStepStartShapePRTH;
        const int nV = g_settings.Editor.nStepStartShapePRTV;
        const int nS = g_settings.Editor.nStepShapePRTV;
        // The grandparent already has a shape at (H, V).
        p10->m_pointPert = {nH, nV};
        fx.Task(13)->m_pointPert = {nH, nV + 2 * nS};
        p12->m_bSubItem = 1;
        fx.Base()->m_typeControl = 2;
        const QByteArray bytes = fx.Bytes();
        Select(fx, {p12});

        fx.doc.OnStartShapeMoveOutPack();

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
        CPPUNIT_ASSERT(p12->m_pParent == pMain);
        CPPUNIT_ASSERT(pMain->m_tasks.Contains(p12));
        CPPUNIT_ASSERT(!p10->m_tasks.Contains(p12));
        CPPUNIT_ASSERT_EQUAL(nH, int(p12->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(nV + nS, int(p12->m_pointPert.y));
        CPPUNIT_ASSERT_EQUAL(qint64(3), p12->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint32(0), p12->m_bSubItem);
        CPPUNIT_ASSERT(OwnerOfLink(pMain, p12->m_serialsPrevious.GetHead()) == pMain);
        // The old parent rolls up to what is left in it.
        CPPUNIT_ASSERT_EQUAL(p11->m_timeFinish, p10->m_timeFinish);
        // The bracket, then one pumped message and the re-selection.
        const QStringList entries = fx.journal.From();
        CPPUNIT_ASSERT(entries.size() >= 2);
        CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("pump")), Text(entries[entries.size() - 2]));
        CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("post 1046 12")), Text(entries.last()));
        CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->GetCount() == 1);

        Undo(fx);
        CPPUNIT_ASSERT(bytes == fx.Bytes());

        // A shape of the main pack has no level to go to: no step.
        CDocumentFixture top;
        top.BuildProject();
        Select(top, {top.Task(13)});
        top.doc.OnStartShapeMoveOutPack();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), top.UndoCount());
    }

    void testMoveOutPackNoReselect()
    {
        // Two shapes, or a view type outside 0-3, 16, 17: no re-selection.
        struct SCase {
            const char* name;
            int nTypeControl;
            bool bTwo;
        };
        static const SCase cases[] = {{"two shapes", 2, true}, {"resource view", 5, false}};
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Base()->m_typeControl = c.nTypeControl;
            if (c.bTwo)
                Select(fx, {fx.Task(12), fx.Task(11)});
            else
                Select(fx, {fx.Task(12)});
            fx.doc.OnStartShapeMoveOutPack();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Task(12)->m_pParent == fx.Main());
            CPPUNIT_ASSERT_MESSAGE(c.name, !HasEntry(fx, QStringLiteral("pump")));
            CPPUNIT_ASSERT_MESSAGE(c.name, !fx.journal.m_entries.last().startsWith(QStringLiteral("post 1046")));
            if (c.bTwo) {
                // Outline order: 11 before 12.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(3), fx.Task(11)->m_nWbsCode);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(4), fx.Task(12)->m_nWbsCode);
            }
        }
    }

    void testMoveOutPortfolioRefusals()
    {
        // Main pack 1 is a portfolio with project 10 (tasks 11, 12), task 13 beside it, and
        // project 20 with work package 21 holding task 22.
        struct SCase {
            const char* name;
            qint64 nId;
            bool bCombine;
            bool bRefused;
        };
        static const SCase cases[] = {
            {"project", 10, false, true},
            {"shape beside the projects", 13, false, true},
            {"shape beside the projects, combined", 13, true, true},
            {"task would land beside the projects", 11, false, true},
            {"task inside a work package", 22, false, false},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            pMain->m_bPortfolio = 1;
            CPack* p20 = fx.model.AddPack(pMain, 20, July2024(1), July2024(10));
            CPack* p21 = fx.model.AddPack(p20, 21, July2024(1), July2024(10));
            fx.model.AddTask(p21, 22, July2024(2) + 8 * nHour, 8 * nHour);
            fx.doc.m_bCombine = c.bCombine ? 1 : 0;
            const QByteArray bytes = fx.Bytes();
            Select(fx, {pMain->GetShapeById(c.nId)});
            fx.doc.OnStartShapeMoveOutPack();
            if (c.bRefused) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(QStringList{QStringLiteral("box 25866")}),
                                             Text(fx.journal.From()));
                const QString strArgument = LoadResourceString(c.bCombine ? 31610 : 31611);
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.boxes.m_requests[0].strText.contains(strArgument));
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.boxes.m_requests[0].nFlags & MB_ICONEXCLAMATION);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), fx.UndoCount());
                CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), fx.UndoCount());
                CPPUNIT_ASSERT_MESSAGE(c.name, pMain->GetTaskById(22)->m_pParent == p20);
            }
        }
    }

    void testFavoritCreate()
    {
        struct SCase {
            const char* name;
            bool bShown;
            bool bOk;
            int nChoice;
            qsizetype nCount;
            const char* pszFirstName;
        };
        static const SCase cases[] = {
            {"new, confirmed", false, true, 1, 2, "Shown"}, {"new, cancelled", false, false, 1, 1, "Shown"},
            {"shown, replace", true, true, 0, 1, "Mine"},   {"shown, as new", true, true, 1, 2, "Shown"},
            {"shown, neither", true, true, 2, 1, "Shown"},  {"shown, cancelled", true, false, 0, 1, "Shown"},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CRecordingEditDialogs dialogs(fx.journal);
            auto* pFavorit = new CFavorit;
            pFavorit->m_strName = QStringLiteral("Shown");
            fx.Main()->m_arrFavorit.Add(pFavorit);
            fx.Base()->m_typeControl = c.bShown ? CBase::nTypeControlFavorit : 2;
            fx.Base()->m_typeControlBase = c.bShown ? 3 : 20;
            if (c.bShown)
                fx.Base()->m_pFavorit = pFavorit;
            dialogs.m_bOk = c.bOk;
            dialogs.m_nChoice = c.nChoice;
            fx.doc.OnFavoritCreate();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(c.bShown ? QStringLiteral("Shown") : GetViewTypeText(2)),
                                         Text(dialogs.m_strProposed));
            const CArrFavorit& arr = fx.Main()->m_arrFavorit;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCount, arr.GetSize());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(QString::fromLatin1(c.pszFirstName)),
                                         Text(arr.GetAt(0)->m_strName));
            if (c.nCount == 2)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(QStringLiteral("Mine")), Text(arr.GetAt(1)->m_strName));
            const bool bStored = c.nCount == 2 || QString::fromLatin1(c.pszFirstName) == QStringLiteral("Mine");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(bStored ? 1 : 0), fx.UndoCount());
        }

        // A stored view is followed by the hint where the pool does not keep saved views per
        // project; a cancelled dialog shows nothing.
        const int nSavedProjectFavorit = g_reference.m_nProjectFavorit;
        g_reference.m_nProjectFavorit = 0;
        for (const bool bOk : {true, false}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CRecordingEditDialogs dialogs(fx.journal);
            dialogs.m_bOk = bOk;
            fx.doc.OnFavoritCreate();
            CPPUNIT_ASSERT_EQUAL(bOk, HasEntry(fx, QStringLiteral("box 28550")));
        }
        g_reference.m_nProjectFavorit = nSavedProjectFavorit;
    }

    void testFavoritManage()
    {
        for (const bool bOk : {true, false}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CRecordingEditDialogs dialogs(fx.journal);
            CArrFavorit& arr = fx.Main()->m_arrFavorit;
            for (const char* pszName : {"First", "Second"}) {
                auto* pFavorit = new CFavorit;
                pFavorit->m_strName = QString::fromLatin1(pszName);
                arr.Add(pFavorit);
            }
            fx.Base()->m_typeControl = CBase::nTypeControlFavorit;
            fx.Base()->m_typeControlBase = 2;
            fx.Base()->m_pFavorit = arr.GetAt(1);
            dialogs.m_bOk = bOk;
            // The dialog renames the shown view and removes the other one.
            dialogs.m_onManage = [](CArrFavorit& arrCopy, const CFavorit*& pCurrent) {
                CPPUNIT_ASSERT(pCurrent == arrCopy.GetAt(1));
                arrCopy.GetAt(1)->m_strName = QStringLiteral("Renamed");
                delete arrCopy.GetAt(0);
                arrCopy.RemoveAt(0);
            };
            fx.doc.OnFavoritManage();
            CPPUNIT_ASSERT(dialogs.m_pCurrentGiven);
            if (bOk) {
                CPPUNIT_ASSERT_EQUAL(qsizetype(1), arr.GetSize());
                CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("Renamed")), Text(arr.GetAt(0)->m_strName));
                CPPUNIT_ASSERT(fx.Base()->m_pFavorit == arr.GetAt(0));
                CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
            } else {
                CPPUNIT_ASSERT_EQUAL(qsizetype(2), arr.GetSize());
                CPPUNIT_ASSERT_EQUAL(Text(QStringLiteral("Second")), Text(arr.GetAt(1)->m_strName));
                CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
            }
        }
    }

    void testSetTaskPercent()
    {
        struct SCase {
            const char* name;
            std::initializer_list<qint64> selected;
            double dPercent;
            bool bApplied;
            double dExpected;
        };
        static const SCase cases[] = {
            {"one task", {13}, 0.4, true, 0.4},           {"one task, above 1", {13}, 1.7, true, 1.0},
            {"one task, below 0", {13}, -0.5, true, 0.0}, {"one linked task", {12}, 0.25, true, 0.25},
            {"nothing selected", {}, 0.4, false, 0.0},    {"two tasks", {11, 12}, 0.4, false, 0.0},
            {"one pack", {10}, 0.4, false, 0.0},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CShapes* pSelect = fx.Base()->m_pSelectShapes;
            pSelect->RemoveAll();
            for (qint64 nId : c.selected)
                pSelect->AddTail(fx.Main()->GetShapeById(nId));
            const QByteArray bytes = fx.Bytes();
            fx.doc.SetTaskPercent(c.dPercent);
            CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), fx.UndoCount());
            if (!c.bApplied) {
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.journal.From().isEmpty());
                continue;
            }
            const qint64 nId = *c.selected.begin();
            CTask* pCopy = fx.panel.GetTaskCopyForEdit();
            CPPUNIT_ASSERT_MESSAGE(c.name, pCopy && pCopy->m_nId == nId && pCopy != fx.Task(nId));
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dExpected, pCopy->GetPercent(), 1e-12);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Base()->m_pEditTask == fx.Task(nId));
            const QStringList entries = fx.journal.From();
            CPPUNIT_ASSERT_MESSAGE(c.name, entries.contains(QStringLiteral("panel 0 page -1")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Text(QStringLiteral("send 1086 nopurge")), Text(entries.last()));
            // The panel moving on drops its copy; the project keeps its links.
            fx.panel.SetType(5, 0, -1);
            CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), fx.Task(12)->m_serialsPrevious.GetCount());
        }
    }

    void testRandomMovesKeepTreeAndUndo()
    {
        // Random trees, random selections moved into new packs and out of packs: every task
        // stays in the tree exactly once under a parent that lists it, every link sits in the
        // deepest pack holding both ends, and undoing every step gives back each earlier
        // project byte for byte.
        std::mt19937 random(20240701);
        int nMovesIn = 0;
        int nMovesOut = 0;
        for (int nRound = 0; nRound < 12; ++nRound) {
            CDocumentFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_timeStart = July2024(1);
            pMain->m_timeFinish = July2024(31);
            pMain->m_timeStatus = July2024(1);
            QList<CPack*> listPacks{pMain};
            QList<CTask*> listTasks;
            qint64 nId = 10;
            for (int i = 0; i < 4; ++i)
                listPacks.append(
                    fx.model.AddPack(listPacks[int(random() % listPacks.size())], nId++, July2024(1), July2024(20)));
            for (int i = 0; i < 10; ++i) {
                const qint64 timeStart = July2024(1 + int(random() % 15)) + 8 * nHour;
                listTasks.append(fx.model.AddTask(listPacks[int(random() % listPacks.size())], nId++, timeStart,
                                                  8 * nHour * (1 + qint64(random() % 3))));
            }
            for (int i = 0; i < 8; ++i) {
                CTask* pA = listTasks[int(random() % listTasks.size())];
                CTask* pB = listTasks[int(random() % listTasks.size())];
                if (pA->m_nId < pB->m_nId)
                    fx.model.AddLink(pA, pB);
            }
            pMain->UpdateTimeFromChildren();
            QSet<qint64> setTaskIds;
            for (const CTask* pTask : listTasks)
                setTaskIds.insert(pTask->m_nId);

            QList<QByteArray> listVersions{fx.Bytes()};
            for (int nStep = 0; nStep < 8; ++nStep) {
                CShapes listAll;
                fx.Main()->GetAllShapes(listAll);
                QList<CShape*> arrAll;
                for (CShape* pShape : listAll)
                    arrAll.append(pShape);
                CShapes* pSelect = fx.Base()->m_pSelectShapes;
                pSelect->RemoveAll();
                const int nPick = 1 + int(random() % 3);
                for (int i = 0; i < nPick && !arrAll.isEmpty(); ++i) {
                    CShape* pShape = arrAll[int(random() % arrAll.size())];
                    if (!pSelect->Contains(pShape))
                        pSelect->AddTail(pShape);
                }
                const qsizetype nUndo = fx.UndoCount();
                const bool bIn = random() % 2;
                if (bIn)
                    fx.doc.OnStartShapeMoveInNewPack();
                else
                    fx.doc.OnStartShapeMoveOutPack();
                CPPUNIT_ASSERT(fx.UndoCount() <= nUndo + 1);
                if (fx.UndoCount() == nUndo + 1) {
                    listVersions.append(fx.Bytes());
                    ++(bIn ? nMovesIn : nMovesOut);
                } else
                    CPPUNIT_ASSERT(listVersions.last() == fx.Bytes());
                CheckTree(fx.Main(), setTaskIds);
            }
            for (qsizetype n = listVersions.size() - 2; n >= 0; --n) {
                Undo(fx);
                CPPUNIT_ASSERT(listVersions[n] == fx.Bytes());
            }
        }
        // The generated sequences really moved shapes both ways.
        CPPUNIT_ASSERT(nMovesIn > 10 && nMovesOut > 10);
    }

private:
    static void CheckTree(CPack* pMain, const QSet<qint64>& setTaskIds)
    {
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        QSet<qint64> setSeen;
        for (CTask* pTask : tasks) {
            CPPUNIT_ASSERT(!setSeen.contains(pTask->m_nId));
            setSeen.insert(pTask->m_nId);
            CPPUNIT_ASSERT(pTask->m_pParent && pTask->m_pParent->m_tasks.Contains(pTask));
            CPPUNIT_ASSERT(pMain->GetTaskById(pTask->m_nId) == pTask);
        }
        CPPUNIT_ASSERT(setSeen == setTaskIds);
        CPacks packs;
        pMain->GetAllPacks(packs);
        packs.AddTail(pMain);
        for (CPack* pPack : packs) {
            if (pPack != pMain)
                CPPUNIT_ASSERT(pPack->m_pParent && pPack->m_pParent->m_packs.Contains(pPack));
            for (CSerial* pSerial : pPack->m_serials)
                CPPUNIT_ASSERT(pSerial->GetCommonPack() == pPack);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CEditCommandsTest, "Document");
