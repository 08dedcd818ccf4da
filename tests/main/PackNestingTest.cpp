// Packs nest down to CPack::nMaxDepth, the deepest the archive reader reads. Every way that
// makes a project deeper is taken to the depths 999, 1000 and 1001: a step that stays within
// the bound is saved, undone, redone and read again; one that would go past it is refused
// with its reason and leaves the project and its undo list as they were.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/ShapeLines.h"
#include "tests/main/InsertDialogScript.h"
#include "tests/main/MainFixture.h"
#include "tests/mcp/McpEndpointFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
using C = CKalmoroViewCommands;
constexpr int nMax = CPack::nMaxDepth;
constexpr unsigned nIdsTooDeep = 27140;
constexpr unsigned nIdsTooDeepToSave = 27141;
constexpr unsigned nIdsTooDeepToImport = 27142;
constexpr unsigned nIdsMemberTooDeep = 27143;
constexpr qint64 nOneDay = 86400;

// The pack at the end of the first sub-packs from the root down.
CPack* DeepestPack(CPack* pRoot)
{
    CPack* pPack = pRoot;
    while (!pPack->m_packs.IsEmpty())
        pPack = pPack->m_packs.GetHead();
    return pPack;
}

// The pack at the depth along the first sub-packs from the root.
CPack* PackAtDepth(CPack* pRoot, int nDepth)
{
    CPack* pPack = pRoot;
    for (int n = 0; n < nDepth; ++n)
        pPack = pPack->m_packs.GetHead();
    return pPack;
}

// nLevels packs below pTop, each the only sub-pack of the one before; the last one.
CPack* AddChain(CPack* pRoot, CPack* pTop, int nLevels)
{
    const qint64 t = pRoot->GetStartTime();
    CPack* pPack = pTop;
    for (int n = 0; n < nLevels; ++n)
        pPack = pPack->NewPack(pRoot, 1, QPoint(), t, t + 5 * nOneDay);
    return pPack;
}

// A project file holding a root and a chain of nLevels packs, on the program's pool.
void WriteChainFile(const QString& strPath, int nLevels)
{
    CModelFixture model;
    CPack* pRoot = model.Root();
    pRoot->SetReference(1, &g_reference);
    pRoot->m_strName = QStringLiteral("Chain");
    CPack* pLeaf = AddChain(pRoot, pRoot, nLevels);
    model.AddTask(pLeaf, pRoot->GetMaxId() + 1, pRoot->GetStartTime() + 8 * 3600, 8 * 3600);
    CDocumentFileFixture::WriteProject(pRoot, strPath);
}

// The archive of a chain one level deeper than any writer writes: the record of the deepest
// pack of a chain of nMax levels is replaced by the record of the same pack with a sub-pack.
QByteArray ArchiveBeyondTheBound()
{
    CModelFixture model;
    CPack* pRoot = model.Root();
    pRoot->SetReference(1, &g_reference);
    CPack* pLeaf = AddChain(pRoot, pRoot, nMax);
    pLeaf->m_strName = QStringLiteral("the deepest pack");
    const QByteArray whole = CDocumentFileFixture::ProjectBytes(pRoot, true);
    const QByteArray leaf = CDocumentFileFixture::ProjectBytes(pLeaf, false);
    AddChain(pRoot, pLeaf, 1);
    const QByteArray deeper = CDocumentFileFixture::ProjectBytes(pLeaf, false);
    const qsizetype nAt = whole.indexOf(leaf);
    CPPUNIT_ASSERT(nAt > 0 && whole.indexOf(leaf, nAt + 1) < 0);
    return QByteArray(whole).replace(nAt, leaf.size(), deeper);
}

// A Microsoft Project XML file whose summary tasks nest nLevels deep, a task in the last.
QByteArray MspChain(int nLevels)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">"
                     "<Name>Chain</Name><StartDate>2026-03-02T08:00:00</StartDate>"
                     "<FinishDate>2026-03-31T17:00:00</FinishDate><Tasks>";
    for (int n = 1; n <= nLevels + 1; ++n) {
        xml += "<Task><UID>" + QByteArray::number(n) + "</UID><Name>Level " + QByteArray::number(n) +
               "</Name><OutlineLevel>" + QByteArray::number(n) +
               "</OutlineLevel><Start>2026-03-02T08:00:00</Start><Finish>2026-03-02T17:00:00</Finish>" +
               (n <= nLevels ? "<Summary>1</Summary>" : "<Duration>PT8H0M0S</Duration>") + "</Task>";
    }
    return xml + "</Tasks></Project>\n";
}

// A project XML file whose subprojects nest nLevels deep.
QByteArray ProjectXmlChain(int nLevels)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<kalmoro><subproject id=\"1\" name=\"Chain\">";
    for (int n = 0; n < nLevels; ++n)
        xml += "<subprojects><subproject id=\"" + QByteArray::number(n + 2) + "\" name=\"Level\">";
    for (int n = 0; n < nLevels; ++n)
        xml += "</subproject></subprojects>";
    return xml + "</subproject></kalmoro>\n";
}

void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CPPUNIT_ASSERT_EQUAL(bytes.size(), file.write(bytes));
}

// The tree as text: each shape's kind, id, parent and name, in the order of the walk.
QString Tree(const CPack* pRoot)
{
    return ShapeLines(pRoot, [](const CShape* pShape) { return pShape->m_strName; }).join(u'\n');
}

std::string Text(const QString& str)
{
    return str.toStdString();
}

// The element clipboard of the test: what copy hands over, paste takes.
class CMemoryClipboard : public CElementClipboard
{
public:
    CMemoryClipboard() : m_pPrevious(SetElementClipboard(this)) {}
    ~CMemoryClipboard() override { SetElementClipboard(m_pPrevious); }
    CMemoryClipboard(const CMemoryClipboard&) = delete;
    CMemoryClipboard& operator=(const CMemoryClipboard&) = delete;
    bool Open() override { return true; }
    void Close() override {}
    void SetPayload(const QByteArray& bytes) override
    {
        m_bytes = bytes;
        SetFormatOffered(true);
    }
    bool GetPayload(QByteArray& bytes) override
    {
        bytes = m_bytes;
        return !bytes.isEmpty();
    }

private:
    QByteArray m_bytes;
    CElementClipboard* m_pPrevious;
};

// What a step answered: whether it was taken, else the reason it gave.
struct SAnswer {
    bool bTaken = false;
    QString strReason;
};

// A new project in the Gantt view of a frame, the MCP endpoint over its document, and a
// folder for its files.
class CDeepProject
{
public:
    CDeepProject()
    {
        m_pDoc = fx.OpenNewOnMonday();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Root()->EnsureUUIDs();
        pEndpoint = std::make_unique<CMcpEndpoint>(*m_pDoc);
    }
    ~CDeepProject() { pEndpoint.reset(); }

    CKalmoroDoc* Doc() const { return fx.Doc(); }
    CBase* Base() const { return Doc()->m_pBase; }
    CPack* Root() const { return Base()->m_pMainPack; }
    CPack* Deepest() const { return DeepestPack(Root()); }
    int Depth() const { return Root()->GetLevelsBelow(); }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Root(), false); }
    qsizetype UndoCount() const { return Base()->m_pCommandHistory->m_listUndo.GetCount(); }
    QString Path(const char* pszName) const { return dir.filePath(QString::fromLatin1(pszName)); }
    bool Run(unsigned nId) { return fx.Frame()->GetCommandRouter()->Execute(nId); }
    std::string Uuid(const CShape* pShape) const { return McpJsonText(pShape->GetUUID()); }
    // After building the project directly: no undo step, the panel takes the tree again.
    void Settle()
    {
        Base()->m_pCommandHistory->ClearUndo();
        Base()->m_pCommandHistory->ClearRedo();
        fx.RetakePanel();
    }
    void Select(CShape* pShape)
    {
        Base()->m_pSelectShapes->RemoveAll();
        Base()->m_pSelectShapes->AddTail(pShape);
    }
    // The answer of a window step: taken when it left an undo step, else the box it showed.
    SAnswer Window(const std::function<void()>& step)
    {
        const qsizetype nUndo = UndoCount();
        const qsizetype nBoxes = boxes.m_requests.size();
        step();
        SAnswer answer{UndoCount() > nUndo, QString()};
        if (boxes.m_requests.size() > nBoxes)
            answer.strReason = boxes.m_requests.last().strText;
        return answer;
    }
    // The answer of a tool call.
    SAnswer Tool(const std::string& strTool, const std::string& strArguments)
    {
        const CMcpJson result = pEndpoint->Call(strTool, strArguments);
        if (!result.at("isError").as_bool())
            return {true, QString()};
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTool, std::string("rejected"), result.at("_meta").at("errorCode").as_string());
        const std::string strText = result.at("content").at(0).at("text").as_string();
        return {false, McpQString(strText.substr(strText.find('\n') + 1))};
    }
    // A file opened in the frame (the project before it is not kept): taken when its packs
    // came in, else the box that said why.
    SAnswer Open(const QString& strPath)
    {
        Doc()->SetModifiedFlag(false);
        const qsizetype nBoxes = boxes.m_requests.size();
        CKalmoroDoc* pOpened = fx.tmpl.OpenDocumentFile(strPath, false);
        SAnswer answer{pOpened != nullptr && !pOpened->m_pBase->m_pMainPack->m_packs.IsEmpty(), QString()};
        if (!answer.bTaken && boxes.m_requests.size() > nBoxes)
            answer.strReason = boxes.m_requests.last().strText;
        if (pOpened) {
            m_pDoc = pOpened;
            pEndpoint.reset();
            pEndpoint = std::make_unique<CMcpEndpoint>(*m_pDoc);
        }
        return answer;
    }

    QTemporaryDir dir;
    CMainFixture fx;
    CRecordingMessageBoxPresenter boxes;
    CMemoryClipboard clipboard;
    std::unique_ptr<CMcpEndpoint> pEndpoint;

private:
    CKalmoroDoc* m_pDoc = nullptr;
};

// A step that was taken stands the round trip: saved, the file reads back with the depth;
// undone, the project is as before; redone, it has the depth again, which a second save
// keeps. A project opened from a file, whose opening is no undo step, gets one of its own:
// a task in the deepest pack.
void CheckKept(const char* pszWay, CDeepProject& p, int nDepth, const QString& before, bool bUndoable)
{
    const std::string strCase = std::string(pszWay) + " at depth " + std::to_string(nDepth);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, p.Depth());
    const QString strPath = p.Path("kept.kpj");
    QFile::remove(strPath);
    // Saved as a project file, whatever the project was opened from (Save As to a .kpj).
    p.Base()->m_typeSource = CKalmoroDoc::nTypeSourceProject;
    CPPUNIT_ASSERT_MESSAGE(strCase + ": saved", p.Doc()->OnSaveDocument(strPath));
    std::unique_ptr<CPack> pRead = CDocumentFileFixture::ReadProject(strPath);
    CPPUNIT_ASSERT_MESSAGE(strCase + ": the file reads back", pRead != nullptr);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, pRead->GetLevelsBelow());

    QString beforeStep = before;
    if (!bUndoable) {
        beforeStep = Tree(p.Root());
        const std::string strArguments =
            R"({"name":"Leaf task","parentUuid":)" + p.Uuid(p.Deepest()) + R"(,"durationHours":8})";
        CPPUNIT_ASSERT_MESSAGE(strCase, p.Tool("velmorax_task_create", strArguments).bTaken);
    }
    const QString after = Tree(p.Root());
    p.Doc()->OnEditUndo();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": undone", Text(beforeStep), Text(Tree(p.Root())));
    p.Doc()->OnEditRedo();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": redone", nDepth, p.Depth());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": redone", Text(after), Text(Tree(p.Root())));
    CPPUNIT_ASSERT_MESSAGE(strCase + ": saved again", p.Doc()->OnSaveDocument(strPath));
    pRead = CDocumentFileFixture::ReadProject(strPath);
    CPPUNIT_ASSERT_MESSAGE(strCase + ": the file reads back after the redo", pRead != nullptr);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, pRead->GetLevelsBelow());
}

void CheckRefused(const char* pszWay, CDeepProject& p, const SAnswer& answer, const QString& strReason,
                  const QByteArray& before, qsizetype nUndo, bool bUndoable)
{
    const std::string strCase = std::string(pszWay) + " beyond the bound";
    CPPUNIT_ASSERT_MESSAGE(strCase + ": refused", !answer.bTaken);
    CPPUNIT_ASSERT_MESSAGE(strCase + ": the reason " + Text(answer.strReason) + " names " + Text(strReason),
                           !strReason.isEmpty() && answer.strReason.contains(strReason));
    if (!bUndoable) {
        // A file that is not opened leaves the frame a new project, nothing of the file.
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, p.Depth());
        return;
    }
    CPPUNIT_ASSERT_MESSAGE(strCase + ": unchanged", p.Bytes() == before);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": undo steps", nUndo, p.UndoCount());
}

// Levels of packs below the pack and packs above the shape, counted here by a walk of their
// own.
int LevelsBelow(const CPack* pPack)
{
    int nLevels = 0;
    for (const CPack* pChild : pPack->m_packs)
        nLevels = std::max(nLevels, 1 + LevelsBelow(pChild));
    return nLevels;
}

int DepthOf(const CShape* pShape)
{
    int nDepth = 0;
    for (const CPack* pParent = pShape->m_pParent; pParent; pParent = pParent->m_pParent)
        ++nDepth;
    return nDepth;
}

// A tree a few levels short of the bound: a chain with branches of a few levels at its deep
// end and a task now and then.
void RandomTreeNearTheBound(CDeepProject& p, std::mt19937& random)
{
    CPack* pRoot = p.Root();
    const qint64 t = pRoot->GetStartTime();
    CPack* pLeaf = AddChain(pRoot, pRoot, nMax - 3 - int(random() % 6));
    for (int n = 0; n < 8; ++n) {
        CPack* pAt = PackAtDepth(pRoot, DepthOf(pLeaf) - int(random() % 10));
        CPack* pBranch = AddChain(pRoot, pAt, 1 + int(random() % 4));
        if (random() % 2)
            pBranch->NewTask(pRoot, 2, QPoint(), t, 0, 8 * 3600, false, 0);
    }
    pLeaf->NewTask(pRoot, 2, QPoint(), t, 0, 8 * 3600, false, 0);
    p.Settle();
}

QString TooDeep(int nDepth)
{
    return FormatResourceString(nIdsTooDeep, nDepth, nMax);
}

// One way of making a project deeper: what it starts from, so that its first step reaches
// depth 999, and the step (n counts the steps from 0); what the reason of a step beyond the
// bound says.
struct SWay {
    const char* pszName;
    bool bUndoable;
    std::function<void(CDeepProject&)> prepare;
    std::function<SAnswer(CDeepProject&, int)> step;
    std::function<QString(CDeepProject&)> reason;
};

// The chain below the root, three packs beside it that the moves take one by one.
void ChainAndThreeSpare(CDeepProject& p)
{
    CPack* pRoot = p.Root();
    AddChain(pRoot, pRoot, nMax - 2);
    for (int n = 0; n < 3; ++n)
        AddChain(pRoot, pRoot, 1)->m_strName = QStringLiteral("Spare %1").arg(n);
    p.Settle();
}

CPack* Spare(CDeepProject& p, int n)
{
    CPacks packs;
    p.Root()->GetAllPacks(packs);
    for (CPack* pPack : packs) {
        if (pPack->m_strName == QStringLiteral("Spare %1").arg(n))
            return pPack;
    }
    CPPUNIT_FAIL("spare pack");
    return nullptr;
}

void Chain(CDeepProject& p, int nLevels)
{
    AddChain(p.Root(), p.Root(), nLevels);
    p.Settle();
}

QString Reason1001(CDeepProject&)
{
    return TooDeep(nMax + 1);
}

const SWay g_ways[] = {
    {"New Pack in the selected pack (command)", true, [](CDeepProject& p) { Chain(p, nMax - 2); },
     [](CDeepProject& p, int) {
         p.Select(p.Deepest());
         return p.Window([&] { p.Run(C::nIdStartNewPack); });
     },
     Reason1001},
    {"velmorax_subproject_create", true, [](CDeepProject& p) { Chain(p, nMax - 2); },
     [](CDeepProject& p, int) {
         return p.Tool("velmorax_subproject_create", R"({"name":"Deeper","parentUuid":)" + p.Uuid(p.Deepest()) + "}");
     },
     Reason1001},
    {"new pack around the deepest pack (document command)", true, [](CDeepProject& p) { Chain(p, nMax - 2); },
     [](CDeepProject& p, int) {
         p.Select(p.Deepest());
         return p.Window([&] { p.Doc()->OnStartShapeMoveInNewPack(); });
     },
     Reason1001},
    {"velmorax_element_subproject_group", true, [](CDeepProject& p) { Chain(p, nMax - 2); },
     [](CDeepProject& p, int) {
         return p.Tool("velmorax_element_subproject_group", R"({"uuid":)" + p.Uuid(p.Deepest()) + "}");
     },
     Reason1001},
    {"move into a pack (view)", true, ChainAndThreeSpare,
     [](CDeepProject& p, int n) {
         CPack* pTarget = p.Deepest();
         p.Select(Spare(p, n));
         return p.Window([&] {
             SendWindowMessage(p.fx.View(), CKalmoroView::nMsgMoveInPack, reinterpret_cast<quintptr>(pTarget));
         });
     },
     Reason1001},
    {"velmorax_element_move into a pack", true, ChainAndThreeSpare,
     [](CDeepProject& p, int n) {
         return p.Tool("velmorax_element_move",
                       R"({"uuid":)" + p.Uuid(Spare(p, n)) + R"(,"newParentUuid":)" + p.Uuid(p.Deepest()) + "}");
     },
     Reason1001},
    {"paste into the deepest pack", true, [](CDeepProject& p) { Chain(p, nMax - 2); },
     [](CDeepProject& p, int) {
         // The deepest pack copied, and pasted below itself in the network view.
         CPack* pTarget = p.Deepest();
         p.Select(pTarget);
         CPPUNIT_ASSERT(p.Run(C::nIdEditCopy));
         p.Base()->m_typeControl = 0;
         p.Base()->m_pPack = pTarget;
         p.Base()->m_nInteractionWord[0] = qint64(quint64(quint32(-100000)) << 32);
         const SAnswer answer = p.Window([&] { CPPUNIT_ASSERT(p.Run(C::nIdEditPaste)); });
         p.Base()->m_pPack = nullptr;
         p.Base()->m_typeControl = 2;
         return answer;
     },
     Reason1001},
    {"insert a project file as a subproject", true, [](CDeepProject& p) { Chain(p, nMax - 3); },
     [](CDeepProject& p, int n) {
         // Into the pack at depth 997, a file whose packs nest n + 1 levels below its root.
         const QString strPath = p.Path("insert.kpj");
         QFile::remove(strPath);
         WriteChainFile(strPath, n + 1);
         p.Select(PackAtDepth(p.Root(), nMax - 3));
         CInsertDialogScript script;
         script.ChooseFile(strPath);
         script.Template(true);
         const SAnswer answer = p.Window([&] { p.Run(C::nIdStartFilePack); });
         CPPUNIT_ASSERT_EQUAL(answer.bTaken ? 0 : 1, script.Left());
         return answer;
     },
     Reason1001},
    {"open a project file", false, [](CDeepProject&) {},
     [](CDeepProject& p, int n) {
         const QString strPath = p.Path("chain.kpj");
         if (n < 2)
             WriteChainFile(strPath, nMax - 1 + n);
         else
             WriteFile(strPath, ArchiveBeyondTheBound());
         return p.Open(strPath);
     },
     [](CDeepProject& p) { return p.Path("chain.kpj"); }},
    {"open a Microsoft Project XML file", false, [](CDeepProject&) {},
     [](CDeepProject& p, int n) {
         const QString strPath = p.Path("chain.xml");
         WriteFile(strPath, MspChain(nMax - 1 + n));
         return p.Open(strPath);
     },
     [](CDeepProject&) { return FormatResourceString(nIdsTooDeepToImport, nMax); }},
};
} // namespace

class CPackNestingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPackNestingTest);
    CPPUNIT_TEST(testEveryWayStopsAtTheBound);
    CPPUNIT_TEST(testProjectXmlOpensDownToTheBound);
    CPPUNIT_TEST(testPortfolioLeavesOutAProjectTooDeepBelowIt);
    CPPUNIT_TEST(testSaveOfTooDeepATreeKeepsTheFile);
    CPPUNIT_TEST(testDeepestTreeSchedulesPaintsAndKeepsItsBaseline);
    CPPUNIT_TEST(testRandomStepsNearTheBoundKeepTheFile);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each way to depths 999, 1000 and 1001.
    void testEveryWayStopsAtTheBound()
    {
        for (const SWay& way : g_ways) {
            CDeepProject p;
            way.prepare(p);
            for (int n = 0; n < 3; ++n) {
                const int nDepth = nMax - 1 + n;
                const QByteArray before = p.Bytes();
                const QString tree = Tree(p.Root());
                const qsizetype nUndo = p.UndoCount();
                const SAnswer answer = way.step(p, n);
                if (nDepth <= nMax) {
                    CPPUNIT_ASSERT_MESSAGE(std::string(way.pszName) + " taken at depth " + std::to_string(nDepth) +
                                               ": " + Text(answer.strReason),
                                           answer.bTaken);
                    CheckKept(way.pszName, p, nDepth, tree, way.bUndoable);
                } else {
                    CheckRefused(way.pszName, p, answer, way.reason(p), before, nUndo, way.bUndoable);
                }
            }
        }
    }

    // The project XML reader takes chains down to the bound and refuses a deeper one with
    // its reason, the open project unchanged.
    void testProjectXmlOpensDownToTheBound()
    {
        CDeepProject p;
        const QString strPath = p.Path("chain.xml");
        WriteFile(strPath, ProjectXmlChain(nMax + 1));
        const SAnswer refused = p.Open(strPath);
        CPPUNIT_ASSERT(!refused.bTaken);
        CPPUNIT_ASSERT_MESSAGE(Text(refused.strReason), refused.strReason.contains(strPath));
        CPPUNIT_ASSERT_MESSAGE(Text(refused.strReason),
                               refused.strReason.contains(FormatResourceString(nIdsTooDeepToImport, nMax)));
        CPPUNIT_ASSERT_EQUAL(0, p.Depth());
        for (const int nDepth : {3, nMax - 1, nMax}) {
            WriteFile(strPath, ProjectXmlChain(nDepth));
            const SAnswer answer = p.Open(strPath);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nDepth) + ": " + Text(answer.strReason), answer.bTaken);
            CPPUNIT_ASSERT_EQUAL(nDepth, p.Depth());
        }
    }

    // A portfolio holds its projects one level below its root: a project file of 999
    // levels joins it, one of 1000 levels is left out with the reason.
    void testPortfolioLeavesOutAProjectTooDeepBelowIt()
    {
        CDeepProject p;
        const QString strFits = p.Path("fits.kpj");
        const QString strDeep = p.Path("deep.kpj");
        WriteChainFile(strFits, nMax - 1);
        WriteChainFile(strDeep, nMax);
        const QString strPortfolio = p.Path("deep.kpp");
        WriteFile(strPortfolio, (strFits + u'\n' + strDeep + u'\n').toUtf8());
        p.Doc()->SetModifiedFlag(false);
        const CMcpJson opened =
            p.pEndpoint->Ok("velmorax_portfolio_file_open", R"({"path":)" + McpJsonText(strPortfolio) + "}");
        CPPUNIT_ASSERT_EQUAL(size_t(1), opened.at("projects").size());
        const QString strReason = FormatResourceString(nIdsMemberTooDeep, QStringLiteral("Chain"), nMax + 1, nMax);
        CPPUNIT_ASSERT_MESSAGE(opened.serialize(),
                               McpQString(opened.serialize()).contains(McpQString(McpJsonText(strReason))));
        CPPUNIT_ASSERT_EQUAL(nMax, p.Depth());
        // Its undo steps hold the whole tree.
        const QString before = Tree(p.Root());
        CPPUNIT_ASSERT(p.Tool("velmorax_task_create",
                              R"({"name":"Leaf task","parentUuid":)" + p.Uuid(p.Deepest()) + R"(,"durationHours":8})")
                           .bTaken);
        const QString after = Tree(p.Root());
        p.Doc()->OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(Text(before), Text(Tree(p.Root())));
        p.Doc()->OnEditRedo();
        CPPUNIT_ASSERT_EQUAL(Text(after), Text(Tree(p.Root())));
    }

    // A tree deeper than the bound, built past every edit's check, is not written: the save
    // says why and the file stays as the last save left it.
    void testSaveOfTooDeepATreeKeepsTheFile()
    {
        CDeepProject p;
        Chain(p, nMax);
        const QString strPath = p.Path("deep.kpj");
        CPPUNIT_ASSERT(p.Doc()->OnSaveDocument(strPath));
        const QByteArray file = CDocumentFileFixture::FileBytes(strPath);
        AddChain(p.Root(), p.Deepest(), 1);
        const SAnswer answer = p.Window([&] { CPPUNIT_ASSERT(!p.Doc()->OnSaveDocument(strPath)); });
        const QString strReason = FormatResourceString(nIdsTooDeepToSave, nMax + 1, nMax);
        CPPUNIT_ASSERT_MESSAGE(Text(answer.strReason), answer.strReason.contains(strReason));
        CPPUNIT_ASSERT(answer.strReason.contains(strPath));
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strPath) == file);
    }

    // The deepest tree through the recursive walks: the schedule pass, a baseline of the whole tree, the views'
    // painting, save and reopen.
    void testDeepestTreeSchedulesPaintsAndKeepsItsBaseline()
    {
        CDeepProject p;
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pPack = pRoot;
        CTask* pBefore = nullptr;
        for (int n = 0; n < nMax; ++n) {
            pPack = pPack->NewPack(pRoot, 1, QPoint(), t, t + 5 * nOneDay);
            pPack->m_bFixTime = 0;
            if (n % 100 == 99) {
                CTask* pTask = pPack->NewTask(pRoot, 2, QPoint(), t, 0, 8 * 3600, false, 0);
                if (pBefore) {
                    auto* pSerial = new CSerial(pBefore, pTask, 0);
                    CPack* pOwner = pSerial->GetCommonPack();
                    (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
                }
                pBefore = pTask;
            }
        }
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(nMax, p.Depth());
        CPPUNIT_ASSERT(p.Tool("velmorax_project_reschedule", "{}").bTaken);
        // Ten tasks in a chain of links: each starts after the one before.
        CTasks tasks;
        p.Root()->GetAllTasksSorted(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(10), tasks.GetCount());
        for (const CTask* pTask : tasks) {
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                CPPUNIT_ASSERT(pTask->m_timeStart >= pSerial->m_pStart->m_timeFinish);
        }
        // The whole tree in one answer, each level inside the one above.
        const std::string strTree = p.pEndpoint->CallText("velmorax_project_tree_get");
        CPPUNIT_ASSERT_MESSAGE(strTree.substr(0, 400), strTree.find(R"("isError":false)") != std::string::npos);
        int nNested = 0;
        for (size_t n = strTree.find(R"("elements":[{)"); n != std::string::npos;
             n = strTree.find(R"("elements":[{)", n + 1))
            ++nNested;
        CPPUNIT_ASSERT(nNested >= nMax);
        CPPUNIT_ASSERT(p.Tool("velmorax_baseline_create", R"({"name":"Deepest"})").bTaken);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.Root()->m_plans.GetCount());
        CPPUNIT_ASSERT_EQUAL(nMax, p.Root()->m_plans.GetHead()->m_pack.GetLevelsBelow());

        p.fx.Frame()->resize(1200, 800);
        p.fx.Frame()->show();
        for (const int nControl : {2, 0, 1, 3}) {
            SendWindowMessage(p.fx.View(), CKalmoroView::nMsgChangeControl, nControl, 0);
            CPPUNIT_ASSERT(!p.fx.Frame()->grab().isNull());
        }
        SendWindowMessage(p.fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);

        const QString strPath = p.Path("deepest.kpj");
        CPPUNIT_ASSERT(p.Doc()->OnSaveDocument(strPath));
        p.Doc()->OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.Root()->m_plans.GetCount());
        p.Doc()->OnEditRedo();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.Root()->m_plans.GetCount());
        const SAnswer answer = p.Open(strPath);
        CPPUNIT_ASSERT_MESSAGE(Text(answer.strReason), answer.bTaken);
        CPPUNIT_ASSERT_EQUAL(nMax, p.Depth());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.Root()->m_plans.GetCount());
        CPPUNIT_ASSERT_EQUAL(nMax, p.Root()->m_plans.GetHead()->m_pack.GetLevelsBelow());
        CPPUNIT_ASSERT(p.fx.Frame()->grab().width() > 0);
    }

    // Random trees near the bound, random steps through the tools and the paste command, each
    // with the depth it gives worked out here: a step within the bound is taken, saved, the
    // file opened and saved again to the same bytes; one beyond it is refused with that depth
    // and leaves the project's bytes and undo steps as they were.
    void testRandomStepsNearTheBoundKeepTheFile()
    {
        for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
            std::mt19937 random(nSeed);
            const auto pick = [&random](size_t n) { return size_t(random() % n); };
            CDeepProject p;
            RandomTreeNearTheBound(p, random);
            int nTaken = 0;
            int nRefused = 0;
            for (int nStep = 0; nStep < 30; ++nStep) {
                CPacks packs;
                p.Root()->GetAllPacks(packs);
                std::vector<CPack*> all;
                std::vector<CPack*> deep;
                for (CPack* pPack : packs) {
                    if (pPack == p.Root())
                        continue;
                    all.push_back(pPack);
                    if (DepthOf(pPack) >= nMax - 12)
                        deep.push_back(pPack);
                }
                const auto somePack = [&]() { return pick(4) != 0 ? deep[pick(deep.size())] : all[pick(all.size())]; };
                const QByteArray before = p.Bytes();
                const qsizetype nUndo = p.UndoCount();
                const int nDeepestBefore = LevelsBelow(p.Root());
                std::string strCase = "seed " + std::to_string(nSeed) + ", step " + std::to_string(nStep) + ": ";
                int nDepth = 0;
                bool bMove = false;
                SAnswer answer;
                switch (pick(4)) {
                case 0: {
                    CPack* pParent = somePack();
                    nDepth = DepthOf(pParent) + 1;
                    strCase += "new subproject below depth " + std::to_string(DepthOf(pParent));
                    answer = p.Tool("velmorax_subproject_create",
                                    R"({"name":"New","parentUuid":)" + p.Uuid(pParent) + "}");
                    break;
                }
                case 1: {
                    CPack* pMoved = somePack();
                    CPack* pTarget = somePack();
                    if (pTarget == pMoved || pTarget == pMoved->m_pParent || pMoved->IsAncestorOf(pTarget))
                        continue;
                    bMove = true;
                    nDepth = DepthOf(pTarget) + 1 + LevelsBelow(pMoved);
                    strCase += "move of " + std::to_string(LevelsBelow(pMoved)) + " levels below depth " +
                               std::to_string(DepthOf(pTarget));
                    answer = p.Tool("velmorax_element_move", R"({"uuid":)" + p.Uuid(pMoved) + R"(,"newParentUuid":)" +
                                                                 p.Uuid(pTarget) + "}");
                    break;
                }
                case 2: {
                    CPack* pCopied = somePack();
                    CPack* pTarget = somePack();
                    nDepth = DepthOf(pTarget) + 1 + LevelsBelow(pCopied);
                    strCase += "paste of " + std::to_string(LevelsBelow(pCopied)) + " levels below depth " +
                               std::to_string(DepthOf(pTarget));
                    p.Select(pCopied);
                    CPPUNIT_ASSERT(p.Run(C::nIdEditCopy));
                    p.Base()->m_typeControl = 0;
                    p.Base()->m_pPack = pTarget;
                    p.Base()->m_nInteractionWord[0] = qint64(quint64(quint32(-100000)) << 32);
                    answer = p.Window([&] { CPPUNIT_ASSERT(p.Run(C::nIdEditPaste)); });
                    p.Base()->m_pPack = nullptr;
                    p.Base()->m_typeControl = 2;
                    break;
                }
                default: {
                    CPack* pPack = somePack();
                    const CShape* pGrouped = pPack;
                    if (!pPack->m_tasks.IsEmpty() && pick(2) == 0)
                        pGrouped = pPack->m_tasks.GetHead();
                    nDepth = pGrouped->IsPack() ? DepthOf(pPack) + 1 + LevelsBelow(pPack) : DepthOf(pGrouped);
                    strCase += std::string(pGrouped->IsPack() ? "pack" : "task") + " at depth " +
                               std::to_string(DepthOf(pGrouped)) + " grouped";
                    answer = p.Tool("velmorax_element_subproject_group", R"({"uuid":)" + p.Uuid(pGrouped) + "}");
                    break;
                }
                }
                strCase += " (" + std::to_string(nDepth) + ")";
                if (nDepth > nMax) {
                    ++nRefused;
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": refused", !answer.bTaken);
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": " + Text(answer.strReason),
                                           answer.strReason.contains(TooDeep(nDepth)));
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": unchanged", p.Bytes() == before);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": undo steps", nUndo, p.UndoCount());
                    continue;
                }
                ++nTaken;
                CPPUNIT_ASSERT_MESSAGE(strCase + ": taken, " + Text(answer.strReason), answer.bTaken);
                const int nDeepest = LevelsBelow(p.Root());
                if (!bMove)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::max(nDeepestBefore, nDepth), nDeepest);
                CPPUNIT_ASSERT_MESSAGE(strCase, nDeepest <= nMax);
                const QString strFirst = p.Path("first.kpj");
                const QString strSecond = p.Path("second.kpj");
                // The file keeps when the project was last read and written, which the save
                // and the opening set from the clock: held at one time for both saves.
                const auto holdFileTimes = [&p] {
                    p.Root()->m_timeRead = CDocumentFileFixture::nFileTime;
                    p.Root()->m_timeUpdate = CDocumentFileFixture::nFileTime;
                };
                holdFileTimes();
                p.Base()->m_typeSource = CKalmoroDoc::nTypeSourceProject;
                CPPUNIT_ASSERT_MESSAGE(strCase + ": saved", p.Doc()->OnSaveDocument(strFirst));
                const SAnswer opened = p.Open(strFirst);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": opened, " + Text(opened.strReason), opened.bTaken);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": opened", nDeepest, LevelsBelow(p.Root()));
                holdFileTimes();
                p.Base()->m_typeSource = CKalmoroDoc::nTypeSourceProject;
                CPPUNIT_ASSERT_MESSAGE(strCase + ": saved again", p.Doc()->OnSaveDocument(strSecond));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": the same bytes", CDocumentFileFixture::FileBytes(strFirst) ==
                                                                          CDocumentFileFixture::FileBytes(strSecond));
            }
            CPPUNIT_ASSERT(nTaken > 0 && nRefused > 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPackNestingTest, "MainFrame");
