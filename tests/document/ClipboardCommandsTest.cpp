#include "BaseCalss/document/ClipboardPayload.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/ShapeLines.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <random>

namespace
{
constexpr int nKindPaste = 23251;
constexpr int nKindCut = 23210;

// A clipboard of the test: it counts what is asked of it, and its offer follows the last
// hand-over as a desktop clipboard's change notice would.
class CTestElementClipboard : public CElementClipboard
{
public:
    CTestElementClipboard() : m_pPrevious(SetElementClipboard(this)) {}
    ~CTestElementClipboard() override { SetElementClipboard(m_pPrevious); }

    bool Open() override
    {
        ++m_nOpens;
        return !m_bBusy;
    }
    void Close() override { ++m_nCloses; }
    void SetPayload(const QByteArray& bytes) override
    {
        m_bytes = bytes;
        m_bHas = true;
        SetFormatOffered(true);
    }
    bool GetPayload(QByteArray& bytes) override
    {
        ++m_nReads;
        bytes = m_bytes;
        return m_bHas;
    }
    void Offer(const QByteArray& bytes) { SetPayload(bytes); }

    QByteArray m_bytes;
    bool m_bHas = false;
    bool m_bBusy = false;
    int m_nOpens = 0;
    int m_nCloses = 0;
    int m_nReads = 0;

private:
    CElementClipboard* m_pPrevious;
};

void Select(CDocumentFixture& fx, const QList<CShape*>& shapes)
{
    fx.Base()->m_pSelectShapes->RemoveAll();
    for (CShape* pShape : shapes)
        fx.Base()->m_pSelectShapes->AddTail(pShape);
}

// Network view with the insertion point below every corridor: the paste goes to the view
// pack after its last child.
void NetworkView(CDocumentFixture& fx)
{
    fx.Base()->m_typeControl = 0;
    fx.Base()->m_nInteractionWord[0] = qint64(quint64(quint32(-100000)) << 32);
    fx.Main()->SetExpanded(false);
}

// One empty command and its undo first: undo records the open packs in the view
// configuration, so the bytes compared afterwards are those an undo leaves; then empty lists.
void Settle(CDocumentFixture& fx)
{
    fx.Run(23226, [] {});
    fx.doc.OnEditUndo();
    fx.History()->ClearUndo();
    fx.History()->ClearRedo();
}

// The project's elements and links as text: ids, UUIDs, names, times, outline places. The
// network positions are left out: an undo in a network view lays the network out anew.
QString Signature(CPack* pRoot)
{
    QStringList lines = ShapeLines(pRoot, [](const CShape* pShape) {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(pShape->m_strUUID.ToText(), pShape->m_strName)
            .arg(pShape->m_timeStart)
            .arg(pShape->m_timeFinish)
            .arg(pShape->m_nWbsCode);
    });
    CSerials serials;
    pRoot->GetAllSerials(serials, 6, false);
    for (const CSerial* pSerial : serials)
        lines << QStringLiteral("l %1 %2 %3")
                     .arg(pSerial->m_pStart->m_nId)
                     .arg(pSerial->m_pFinish->m_nId)
                     .arg(pSerial->m_nTypeLink);
    lines.sort();
    return lines.join(u'\n');
}

QSet<QString> Uuids(CPack* pRoot)
{
    CShapes shapes;
    pRoot->GetAllShapes(shapes);
    QSet<QString> set;
    for (const CShape* pShape : shapes)
        set.insert(pShape->m_strUUID);
    return set;
}

qsizetype ShapeCount(CPack* pRoot)
{
    CShapes shapes;
    pRoot->GetAllShapes(shapes);
    return shapes.GetCount();
}

QByteArray Le32(qint32 n)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(n) >> (8 * i)) & 0xFF);
    return bytes;
}
} // namespace

class CClipboardCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CClipboardCommandsTest);
    CPPUNIT_TEST(testCopyPasteGivesEqualElementsWithNewIds);
    CPPUNIT_TEST(testNestedSelectionIsDropped);
    CPPUNIT_TEST(testLinksAndGroupsThatTravel);
    CPPUNIT_TEST(testCutThenPaste);
    CPPUNIT_TEST(testFailedCopyKeepsClipboardAndProject);
    CPPUNIT_TEST(testPasteIntoAnotherDocument);
    CPPUNIT_TEST(testPoolMismatchIsRefused);
    CPPUNIT_TEST(testBadPayloadsChangeNothing);
    CPPUNIT_TEST(testPortfolioTargetRefusedBeforeBracket);
    CPPUNIT_TEST(testPasteTwiceGivesIndependentSets);
    CPPUNIT_TEST(testRandomCopyPasteUndoRedo);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCopyPasteGivesEqualElementsWithNewIds()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        CTestElementClipboard clipboard;
        NetworkView(fx);
        CPack* pMain = fx.Main();
        CPack* pSub = pMain->GetPackById(10);
        CTask* pLone = fx.Task(13);
        const QByteArray bytesBefore = fx.Bytes();
        const QString strBefore = Signature(pMain);
        const QSet<QString> uuidsBefore = Uuids(pMain);
        const qint64 nMaxBefore = pMain->GetMaxId();

        // The task first in the selection, the pack second.
        Select(fx, {pLone, pSub});
        CDocumentEditCommands(fx.doc).OnEditCopy();
        CPPUNIT_ASSERT(clipboard.m_bHas);
        CPPUNIT_ASSERT(bytesBefore == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());

        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(nKindPaste, fx.History()->m_listUndo.GetTail()->m_nKind);
        // New ids above the old largest in the order of the old ids: pack 10 -> 14, its
        // tasks 11, 12 -> 15, 16, task 13 -> 17.
        CPPUNIT_ASSERT_EQUAL(nMaxBefore + 4, pMain->GetMaxId());
        CPack* pNewSub = pMain->GetPackById(14);
        CPPUNIT_ASSERT(pNewSub);
        CPPUNIT_ASSERT_EQUAL(pSub->m_strName.toStdString(), pNewSub->m_strName.toStdString());
        CPPUNIT_ASSERT(pMain->GetTaskById(15) && pMain->GetTaskById(15)->m_pParent == pNewSub);
        CPPUNIT_ASSERT(pMain->GetTaskById(16) && pMain->GetTaskById(16)->m_pParent == pNewSub);
        CTask* pNewLone = pMain->GetTaskById(17);
        CPPUNIT_ASSERT(pNewLone && pNewLone->m_pParent == pMain);
        CPPUNIT_ASSERT_EQUAL(pLone->m_strName.toStdString(), pNewLone->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(pLone->m_timeFinish - pLone->m_timeStart, pNewLone->m_timeFinish - pNewLone->m_timeStart);
        // The link inside the pack came with it.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pNewSub->m_serials.GetCount());
        CPPUNIT_ASSERT(pNewSub->m_serials.GetHead()->m_pStart->m_nId == 15);
        CPPUNIT_ASSERT(pNewSub->m_serials.GetHead()->m_pFinish->m_nId == 16);
        // Every UUID is new, and the pasted elements are appended to the selection.
        const QSet<QString> uuidsAfter = Uuids(pMain);
        CPPUNIT_ASSERT_EQUAL(uuidsBefore.size() + 4, uuidsAfter.size());
        CPPUNIT_ASSERT(uuidsAfter.contains(uuidsBefore));
        CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->Contains(pNewSub));
        CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->Contains(pNewLone));
        // The pasted elements follow the target's children in network order, below the network.
        // Both are unshown (row -1): the order is their old WBS codes, pack 1 before task 2.
        CPPUNIT_ASSERT_EQUAL(qint64(3), pNewSub->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(4), pNewLone->m_nWbsCode);

        fx.doc.OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(strBefore.toStdString(), Signature(fx.Main()).toStdString());
    }

    void testNestedSelectionIsDropped()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        CTestElementClipboard clipboard;
        NetworkView(fx);
        CPack* pMain = fx.Main();
        CPack* pSub = pMain->GetPackById(10);
        Select(fx, {pSub, fx.Task(11)});
        CDocumentEditCommands(fx.doc).OnEditCopy();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Base()->m_pSelectShapes->GetCount());
        CClipboardPayload payload;
        payload.Read(clipboard.m_bytes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), payload.m_listPacks.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), payload.m_listTasks.size());
        const qsizetype nBefore = ShapeCount(pMain);
        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPPUNIT_ASSERT_EQUAL(nBefore + 3, ShapeCount(pMain));
    }

    // Which links and groups travel beside the elements: both ends copied and not inside
    // one copied pack.
    void testLinksAndGroupsThatTravel()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        CTestElementClipboard clipboard;
        CPack* pMain = fx.Main();
        CTask* pC = fx.model.AddTask(pMain, 20, July2024(5), 8 * nHour);
        CTask* pD = fx.model.AddTask(pMain, 21, July2024(6), 8 * nHour);
        CTask* pE = fx.model.AddTask(pMain, 22, July2024(7), 8 * nHour);
        fx.model.AddLink(pC, pD);          // both copied: travels
        fx.model.AddLink(pD, pE);          // one end outside: stays
        fx.model.AddLink(fx.Task(12), pC); // from inside the copied pack to a copied task: travels
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pC);
        pGroup->AddTask(pD);
        pMain->m_incompatibls.AddTail(pGroup);
        pMain->InvalidateIndex();
        Select(fx, {pMain->GetPackById(10), pC, pD});
        CDocumentEditCommands(fx.doc).OnEditCopy();
        CClipboardPayload payload;
        payload.Read(clipboard.m_bytes);
        CPPUNIT_ASSERT_EQUAL(2, int(payload.m_serials.GetCount()));
        QSet<QString> pairs;
        for (const CSerial* pSerial : payload.m_serials)
            pairs.insert(QStringLiteral("%1-%2").arg(pSerial->m_pStart->m_nId).arg(pSerial->m_pFinish->m_nId));
        CPPUNIT_ASSERT(pairs == QSet<QString>({QStringLiteral("20-21"), QStringLiteral("12-20")}));
        CPPUNIT_ASSERT_EQUAL(1, int(payload.m_groups.GetCount()));
        CPPUNIT_ASSERT_EQUAL(2, int(payload.m_groups.GetHead()->m_tasks.GetCount()));
        // The pack's own link travels inside it.
        CPPUNIT_ASSERT_EQUAL(1, int(payload.m_listPacks.first()->m_serials.GetCount()));
    }

    void testCutThenPaste()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        CTestElementClipboard clipboard;
        NetworkView(fx);
        CPack* pMain = fx.Main();
        const QString strBefore = Signature(pMain);
        const QString strName = fx.Task(13)->m_strName;
        Select(fx, {fx.Task(13)});
        CDocumentEditCommands(fx.doc).OnEditCut();
        CPPUNIT_ASSERT(!fx.Task(13));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(nKindCut, fx.History()->m_listUndo.GetTail()->m_nKind);
        CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->IsEmpty());
        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.UndoCount());
        CTask* pBack = pMain->GetTaskById(13);
        CPPUNIT_ASSERT(pBack); // the largest id after the cut is 12
        CPPUNIT_ASSERT_EQUAL(strName.toStdString(), pBack->m_strName.toStdString());
        fx.doc.OnEditUndo();
        fx.doc.OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(strBefore.toStdString(), Signature(fx.Main()).toStdString());
    }

    // A copy whose payload cannot be written (no room for it): the clipboard keeps what it
    // had, a cut deletes nothing and records no step, the change mark stays, and the user
    // reads why.
    void testFailedCopyKeepsClipboardAndProject()
    {
        static const struct {
            const char* pszName;
            bool bCut;
            bool bModified;
        } cases[] = {
            {"copy", false, false},
            {"cut", true, false},
            {"cut of a changed project", true, true},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            Settle(fx);
            CTestElementClipboard clipboard;
            NetworkView(fx);
            const QByteArray earlier = QByteArrayLiteral("earlier payload");
            clipboard.Offer(earlier);
            fx.doc.SetModifiedFlag(c.bModified);
            const QString strBefore = Signature(fx.Main());
            const qsizetype nUndo = fx.UndoCount();
            Select(fx, {fx.Task(13)});
            fx.boxes.m_requests.clear();
            {
                const struct SPayloadLimit {
                    SPayloadLimit() { CClipboardPayload::s_nLimit = 64; }
                    ~SPayloadLimit() { CClipboardPayload::s_nLimit = 0; }
                } limit;
                if (c.bCut)
                    CDocumentEditCommands(fx.doc).OnEditCut();
                else
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, !CDocumentEditCommands(fx.doc).OnEditCopy());
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, clipboard.m_bytes == earlier);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Task(13) != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore.toStdString(), Signature(fx.Main()).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bModified, fx.doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            // The memory file that holds the payload refuses what does not fit as a full disk.
            const QString strText = fx.boxes.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(),
                                   strText == FormatResourceString(31651, QStringLiteral("disk full")));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
        }
    }

    void testPasteIntoAnotherDocument()
    {
        CTestElementClipboard clipboard;
        QString strName;
        {
            CDocumentFixture source;
            source.BuildProject();
            Settle(source);
            Select(source, {source.Main()->GetPackById(10)});
            strName = source.Main()->GetPackById(10)->m_strName;
            CDocumentEditCommands(source.doc).OnEditCopy();
        }
        CDocumentFixture target;
        target.BuildProject();
        Settle(target);
        NetworkView(target);
        target.History()->ClearUndo();
        CDocumentEditCommands(target.doc).OnEditPaste();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), target.UndoCount());
        CPack* pPasted = target.Main()->GetPackById(14);
        CPPUNIT_ASSERT(pPasted);
        CPPUNIT_ASSERT_EQUAL(strName.toStdString(), pPasted->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(2, int(pPasted->m_tasks.GetCount()));
        CPPUNIT_ASSERT_EQUAL(2, pPasted->m_nReferenceMode);
    }

    void testPoolMismatchIsRefused()
    {
        CTestElementClipboard clipboard;
        {
            CDocumentFixture source;
            source.BuildProject();
            Settle(source);
            source.Task(13)->m_nCalendarId = 2;
            Select(source, {source.Task(13)});
            CDocumentEditCommands(source.doc).OnEditCopy();
        }
        CDocumentFixture target;
        target.BuildProject();
        Settle(target);
        NetworkView(target);
        target.model.Pool()
            ->m_pXmlDocument.SelectSingleNode(u"//calendar[@id='2']")
            .SetAttribute(u"notes", u"changed elsewhere");
        target.Run(23226, [] {}); // one step the refusal must leave alone
        const qsizetype nUndo = target.UndoCount();
        const QByteArray bytesBefore = target.Bytes();
        const qsizetype nJournal = target.journal.Size();
        CDocumentEditCommands(target.doc).OnEditPaste();
        CPPUNIT_ASSERT(target.journal.From(nJournal).contains(QStringLiteral("box 25770")));
        CPPUNIT_ASSERT_EQUAL(nUndo, target.UndoCount());
        CPPUNIT_ASSERT(bytesBefore == target.Bytes());
    }

    void testBadPayloadsChangeNothing()
    {
        QByteArray good;
        {
            CDocumentFixture source;
            source.BuildProject();
            Settle(source);
            CTestElementClipboard clipboard;
            Select(source, {source.Main()->GetPackById(10), source.Task(13)});
            CDocumentEditCommands(source.doc).OnEditCopy();
            good = clipboard.m_bytes;
        }
        CPPUNIT_ASSERT(good.size() > 200);
        QByteArray garbled = good;
        for (qsizetype i = 8; i < garbled.size(); i += 7)
            garbled[i] = char(garbled[i] ^ 0x5A);
        QByteArray hugeCount = Le32(127) + Le32(0x7FFFFFFF);
        QByteArray hugeText =
            Le32(127) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9);
        const struct {
            const char* name;
            QByteArray bytes;
            bool bOffered;
        } cases[] = {
            {"nothing offered", QByteArray(), false},
            {"empty", QByteArray(), true},
            {"schema only", Le32(127), true},
            {"schema too new", Le32(128) + good.mid(4), true},
            {"cut after 10 bytes", good.left(10), true},
            {"cut in the middle", good.left(good.size() / 2), true},
            {"last byte missing", good.left(good.size() - 1), true},
            {"bytes after the pool", good + QByteArray("xyz"), true},
            {"garbled", garbled, true},
            {"count beyond the data", hugeCount, true},
            {"text longer than the data", hugeText, true},
        };
        for (const auto& test : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            Settle(fx);
            NetworkView(fx);
            CTestElementClipboard clipboard;
            if (test.bOffered)
                clipboard.Offer(test.bytes);
            fx.Run(23226, [] {});
            const qsizetype nUndo = fx.UndoCount();
            const QByteArray bytesBefore = fx.Bytes();
            const qsizetype nJournal = fx.journal.Size();
            CDocumentEditCommands(fx.doc).OnEditPaste();
            CPPUNIT_ASSERT_MESSAGE(test.name, fx.journal.From(nJournal).contains(QStringLiteral("box 25776")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, nUndo, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(test.name, bytesBefore == fx.Bytes());
            CPPUNIT_ASSERT_MESSAGE(test.name, !fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, clipboard.m_nOpens, clipboard.m_nCloses);
        }
        // The intact payload itself is read.
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        NetworkView(fx);
        CTestElementClipboard clipboard;
        clipboard.Offer(good);
        const qsizetype nBefore = ShapeCount(fx.Main());
        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPPUNIT_ASSERT_EQUAL(nBefore + 4, ShapeCount(fx.Main()));
    }

    void testPortfolioTargetRefusedBeforeBracket()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        NetworkView(fx);
        CTestElementClipboard clipboard;
        Select(fx, {fx.Task(13)});
        CDocumentEditCommands(fx.doc).OnEditCopy();
        fx.Main()->m_bPortfolio = 1;
        const qsizetype nJournal = fx.journal.Size();
        const QByteArray bytesBefore = fx.Bytes();
        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPPUNIT_ASSERT(fx.journal.From(nJournal).contains(QStringLiteral("box 25865")));
        CPPUNIT_ASSERT_EQUAL(0, clipboard.m_nReads);
        CPPUNIT_ASSERT_EQUAL(clipboard.m_nOpens, clipboard.m_nCloses);
        CPPUNIT_ASSERT(bytesBefore == fx.Bytes());
        const SMessageBoxRequest& request = fx.boxes.m_requests.last();
        CPPUNIT_ASSERT(request.strText.contains(LoadResourceString(31611)));
    }

    void testPasteTwiceGivesIndependentSets()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Settle(fx);
        NetworkView(fx);
        CTestElementClipboard clipboard;
        Select(fx, {fx.Main()->GetPackById(10)});
        CDocumentEditCommands(fx.doc).OnEditCopy();
        CDocumentEditCommands(fx.doc).OnEditPaste();
        NetworkView(fx);
        CDocumentEditCommands(fx.doc).OnEditPaste();
        CPack* pFirst = fx.Main()->GetPackById(14);
        CPack* pSecond = fx.Main()->GetPackById(17);
        CPPUNIT_ASSERT(pFirst && pSecond);
        CPPUNIT_ASSERT(pFirst->m_strUUID != pSecond->m_strUUID);
        CPPUNIT_ASSERT(pFirst->m_serials.GetHead() != pSecond->m_serials.GetHead());
        CPPUNIT_ASSERT_EQUAL(qint64(3), pFirst->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(4), pSecond->m_nWbsCode);
    }

    // Random copies, cuts and pastes with undos and redos: undoing everything gives the
    // start bytes back and redoing everything the bytes before the undos; ids and UUIDs stay
    // unique and every link joins tasks of the tree.
    void testRandomCopyPasteUndoRedo()
    {
        for (unsigned nSeed : {11u, 4711u, 90210u}) {
            std::mt19937 random(nSeed);
            CDocumentFixture fx;
            fx.BuildProject();
            Settle(fx);
            CTestElementClipboard clipboard;
            const QString strStart = Signature(fx.Main());
            for (int nStep = 0; nStep < 30; ++nStep) {
                fx.Base()->m_typeControl = (random() % 2) ? 0 : 2;
                CShapes shapes;
                fx.Main()->GetAllShapes(shapes);
                QList<CShape*> chosen;
                for (CShape* pShape : shapes)
                    if (random() % 4 == 0)
                        chosen.append(pShape);
                Select(fx, chosen);
                switch (random() % 6) {
                case 0:
                case 1:
                    CDocumentEditCommands(fx.doc).OnEditCopy();
                    break;
                case 2:
                    if (!chosen.isEmpty())
                        CDocumentEditCommands(fx.doc).OnEditCut();
                    break;
                case 3:
                case 4:
                    CDocumentEditCommands(fx.doc).OnEditPaste();
                    break;
                default:
                    fx.doc.OnEditUndo();
                    break;
                }
                CShapes all;
                fx.Main()->GetAllShapes(all);
                QSet<qint64> ids;
                QSet<QString> uuids;
                for (const CShape* pShape : all) {
                    ids.insert(pShape->m_nId);
                    uuids.insert(pShape->m_strUUID);
                }
                CPPUNIT_ASSERT_EQUAL(all.GetCount(), qsizetype(ids.size()));
                CPPUNIT_ASSERT_EQUAL(all.GetCount(), qsizetype(uuids.size()));
                CSerials serials;
                fx.Main()->GetAllSerials(serials, 6, false);
                for (const CSerial* pSerial : serials) {
                    CPPUNIT_ASSERT(fx.Main()->GetTaskById(pSerial->m_pStart->m_nId) == pSerial->m_pStart);
                    CPPUNIT_ASSERT(fx.Main()->GetTaskById(pSerial->m_pFinish->m_nId) == pSerial->m_pFinish);
                }
            }
            fx.History()->ClearRedo();
            const QString strEnd = Signature(fx.Main());
            const qsizetype nSteps = fx.UndoCount();
            for (qsizetype n = 0; n < nSteps; ++n)
                fx.doc.OnEditUndo();
            CPPUNIT_ASSERT_EQUAL(strStart.toStdString(), Signature(fx.Main()).toStdString());
            for (qsizetype n = 0; n < nSteps; ++n)
                fx.doc.OnEditRedo();
            CPPUNIT_ASSERT_EQUAL(strEnd.toStdString(), Signature(fx.Main()).toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CClipboardCommandsTest, "Document");
