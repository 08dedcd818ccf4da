#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/CommandTrail.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RtfResource.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "tests/document/DocumentFixture.h"

#include <QDateTime>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

// A chain of packs below the main pack: 30 > 40, named.
CPack* AddPackChain(CDocumentFixture& fx)
{
    CPack* pUpper = fx.model.AddPack(fx.Main(), 30);
    pUpper->m_strName = QStringLiteral("Upper");
    CPack* pLower = fx.model.AddPack(pUpper, 40);
    pLower->m_strName = QStringLiteral("Lower");
    return pLower;
}

} // namespace

class CDocumentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentTest);
    CPPUNIT_TEST(testNewDocument);
    CPPUNIT_TEST(testTitle);
    CPPUNIT_TEST(testServerTitle);
    CPPUNIT_TEST(testModifiedFlag);
    CPPUNIT_TEST(testPathName);
    CPPUNIT_TEST(testProjectIdsAndLocks);
    CPPUNIT_TEST(testOpenItems);
    CPPUNIT_TEST(testOpenItemsCompareUuidsExactly);
    CPPUNIT_TEST(testMcpMessageBox);
    CPPUNIT_TEST(testAutoSaveFileDeleted);
    CPPUNIT_TEST(testBaseAccessors);
    CPPUNIT_TEST(testCommandKindTables);
    CPPUNIT_TEST(testCommandTrail);
    CPPUNIT_TEST(testProgressLineOrder);
    CPPUNIT_TEST(testEditShapeById);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewDocument()
    {
        // The project starts at the midnight of the day it is made, also when a midnight
        // passes while it is made.
        const auto today = []() {
            const QDateTime now = QDateTime::currentDateTime();
            const qint64 t = now.toSecsSinceEpoch() + now.offsetFromUtc();
            return t - ((t % 86400) + 86400) % 86400;
        };
        const qint64 timeBefore = today();
        CKalmoroDoc doc;
        const qint64 timeAfter = today();
        const CPack* pMain = doc.m_pBase->m_pMainPack;
        CPPUNIT_ASSERT(pMain->m_timeStart == timeBefore || pMain->m_timeStart == timeAfter);
        CPPUNIT_ASSERT_EQUAL(pMain->m_timeStart + 21 * nDay, pMain->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(2, doc.m_pBase->m_typeControl);
        CPPUNIT_ASSERT_EQUAL(20, doc.m_pBase->m_typeControlBase);
        for (const CResourceFilter* pFilter : {doc.m_pBase->m_pFilterTask, doc.m_pBase->m_pFilterResource,
                                               doc.m_pBase->m_pFilterFavorit, doc.m_pBase->m_pFilterAdd})
            CPPUNIT_ASSERT(!pFilter->IsActive());
        CPPUNIT_ASSERT_EQUAL(-1, doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(-1, doc.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(1, doc.m_bLoadPlans);
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_bFixTime);
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_nReferenceMode);
        CPPUNIT_ASSERT(pMain->m_strSignature[0].startsWith(QStringLiteral("{\\rtf")));
        CPPUNIT_ASSERT(doc.m_pBase->m_pPack == pMain);
        CPPUNIT_ASSERT_EQUAL(-1, doc.m_pBase->GetInsertPosition());
        CPPUNIT_ASSERT_EQUAL(0xFFFFFF, doc.m_pBase->m_nInteractionInt[1]);
        CPPUNIT_ASSERT(!doc.m_pXMLFolders.IsNull() && !doc.m_pXMLPermissions.IsNull());
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("Computer:a  User:b")),
                             S(doc.m_pLock->FormatOwnerText(QStringLiteral("a"), QStringLiteral("b"))));
        // Time lines: the status date keeps the whole grip size, the others half of it.
        const int nSize = int(g_settings.Editor.dScaleStep * g_dDpiScaleX * g_settings.Layout.nHeightCrowd);
        CPPUNIT_ASSERT_EQUAL(nSize, doc.m_pBase->m_pLineControl->m_nSize);
        CPPUNIT_ASSERT_EQUAL(nSize / 2, doc.m_pBase->m_pLineStart->m_nSize);
        CPPUNIT_ASSERT_EQUAL(4, doc.m_pBase->m_pLineSnippetStart->m_nKind);

        // With the fixed start date of the self-test fixtures.
        g_timeTestFixedStart = July2024(8);
        CKalmoroDoc fixed;
        g_timeTestFixedStart = 0;
        CPPUNIT_ASSERT_EQUAL(July2024(8), fixed.m_pBase->m_pMainPack->m_timeStart);
    }

    void testTitle()
    {
        CDocumentFixture fx;
        fx.doc.SetTitle(QStringLiteral("Plan.kpj - Old"));
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.kpj - [Project]"), S(fx.doc.GetTitle()));
        // Twice in a row: the part after the first " - " is rebuilt, not appended.
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.kpj - [Project]"), S(fx.doc.GetTitle()));
        CPPUNIT_ASSERT_EQUAL(std::string("caption Plan.kpj - [Project]"), S(fx.journal.From().last()));

        static const struct {
            const char* name;
            int nLength;
            bool bCut;
        } cases[] = {{"32 characters", 32, false}, {"33 characters", 33, true}, {"40 characters", 40, true}};
        for (const auto& c : cases) {
            fx.Main()->m_strName = QString(c.nLength, u'x');
            fx.doc.UpdateTitle();
            const QString strExpected = QStringLiteral("Plan.kpj - [") + QString(qMin(c.nLength, 33), u'x') +
                                        (c.bCut ? QStringLiteral("...") : QString()) + u']';
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, S(strExpected), S(fx.doc.GetTitle()));
        }

        // The current pack two levels below the root: two path steps, the upper first.
        fx.Main()->m_strName = QStringLiteral("Project");
        fx.Base()->m_pPack = AddPackChain(fx);
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.kpj - [Project/1 Upper/1.1 Lower]"), S(fx.doc.GetTitle()));
    }

    void testServerTitle()
    {
        CDocumentFixture fx;
        const QString strSuffix = QStringLiteral(" (") + LoadResourceString(26200) + u')';
        fx.Base()->m_typeSource = 7;
        fx.Main()->m_strName = QStringLiteral("Standard");
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("Standard") + strSuffix), S(fx.doc.GetTitle()));
        // A template whose name holds the suffix already does not get it twice.
        fx.Main()->m_strName = QStringLiteral("Standard") + strSuffix;
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("Standard") + strSuffix), S(fx.doc.GetTitle()));
        // A server project: the main pack's name uncut, then the path.
        fx.Base()->m_typeSource = 6;
        fx.Main()->m_strName = QString(40, u'y');
        fx.doc.UpdateTitle();
        CPPUNIT_ASSERT_EQUAL(S(QString(40, u'y')), S(fx.doc.GetTitle()));
    }

    void testModifiedFlag()
    {
        CDocumentFixture fx;
        fx.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT(fx.doc.IsModified());
        fx.doc.m_bReadOnly = 1;
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        fx.Main()->m_bPortfolio = 1;
        fx.doc.SetModifiedFlag(true);
        fx.doc.m_bReadOnly = 0;
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        fx.Main()->m_bPortfolio = 0;
        g_bTestMode = true;
        fx.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        g_bTestMode = false;
        fx.doc.SetModifiedFlag(false);
        CPPUNIT_ASSERT(!fx.doc.IsModified());
    }

    void testPathName()
    {
        static const struct {
            const char* name;
            int nSource;
            const char* path;
            bool bKeepsPath;
            bool bRecent;
        } cases[] = {
            {"project file", 0, "/data/Plan.KPJ", true, true},
            {"portfolio file", 0, "/data/All.kpp", true, true},
            {"other file", 0, "/data/Plan.txt", true, false},
            {"Microsoft Project import", 3, "/data/Plan.xml", false, false},
            {"GAEB import", 4, "/data/Plan.x83", false, false},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.Base()->m_typeSource = c.nSource;
            fx.doc.SetPathName(QString::fromUtf8(c.path), true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bKeepsPath, !fx.doc.GetPathName().isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bRecent, !fx.frame.m_listRecent.isEmpty());
        }
        // A server project: the reference's name part becomes the title.
        {
            CDocumentFixture server;
            server.Base()->m_typeSource = 6;
            server.Main()->m_strName = QStringLiteral("Bridge");
            const QString strReference =
                FormatSisDocumentReference(g_strWebUrl, 1, 3, 40, QStringLiteral("Bridge/A"), 0, 1, 0, -1, -1, 0, 0);
            server.doc.SetPathName(strReference, true);
            CPPUNIT_ASSERT(server.frame.m_listRecent == QStringList{strReference});
            CPPUNIT_ASSERT_EQUAL(std::string("Bridge"), S(server.doc.GetTitle()));
            server.Base()->m_typeSource = 7;
            server.doc.SetPathName(strReference, true);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), server.frame.m_listRecent.size());
        }
        // Asked for no entry: none.
        CDocumentFixture fx;
        fx.doc.SetPathName(QStringLiteral("/data/Plan.kpj"), false);
        CPPUNIT_ASSERT(fx.frame.m_listRecent.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.kpj - [Project]"), S(fx.doc.GetTitle()));
    }

    void testProjectIdsAndLocks()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.m_nProjectId = 77;
        CPPUNIT_ASSERT_EQUAL(77, fx.doc.GetProjectId(10));
        fx.Main()->m_bPortfolio = 1;
        fx.doc.m_mapProjectId.SetAt(10, 12);
        CPPUNIT_ASSERT_EQUAL(12, fx.doc.GetProjectId(10));
        CPPUNIT_ASSERT_EQUAL(-1, fx.doc.GetProjectId(99));
        // " 12 " does not contain " 1 ".
        fx.doc.m_pLock->m_strProjectIds = QStringLiteral("12 40");
        CPPUNIT_ASSERT(fx.doc.IsProjectLock(10));
        fx.doc.m_mapProjectId.SetAt(10, 1);
        CPPUNIT_ASSERT(!fx.doc.IsProjectLock(10));
        CPPUNIT_ASSERT(!fx.doc.IsProjectLock(99));
        // Digests of the projects; a pack id without a pack is skipped.
        fx.doc.m_mapProjectId.SetAt(555, 3);
        CPPUNIT_ASSERT(fx.doc.UpdateMD5());
        QString strDigest;
        CPPUNIT_ASSERT(fx.doc.m_mapProjectMD5.Lookup(10, strDigest));
        CPPUNIT_ASSERT_EQUAL(S(fx.Main()->GetPackById(10)->GetMD5()), S(strDigest));
        CPPUNIT_ASSERT(!fx.doc.m_mapProjectMD5.Lookup(555, strDigest));
        // Read-only flags are only ever set.
        fx.doc.m_arrReadOnlyId = {1};
        fx.doc.UpdateReadOnly();
        CPPUNIT_ASSERT_EQUAL(1, fx.Main()->GetPackById(10)->m_bReadOnly);
        fx.doc.m_arrReadOnlyId.clear();
        fx.doc.UpdateReadOnly();
        CPPUNIT_ASSERT_EQUAL(1, fx.Main()->GetPackById(10)->m_bReadOnly);
    }

    void testOpenItems()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pLower = AddPackChain(fx);
        CPack* pUpper = pLower->m_pParent;
        CPack* pOther = fx.Main()->GetPackById(10);
        fx.model.AddPack(pLower, 50);
        fx.model.AddPack(fx.model.AddPack(pOther, 60), 70);
        std::mt19937 random(7);
        CPacks packs;
        fx.Main()->GetAllPacks(packs);
        // The plain check: a pack is open after the load exactly when it and every pack
        // between it and the main pack were open when saved.
        auto openWithAncestors = [&fx](const CPack* pPack) {
            for (; pPack && pPack != fx.Main(); pPack = pPack->m_pParent) {
                if (!pPack->m_bExpanded)
                    return 0;
            }
            return 1;
        };
        for (int nRound = 0; nRound < 60; ++nRound) {
            QList<int> expected;
            for (CPack* pPack : packs)
                pPack->m_bExpanded = int(random() % 2);
            for (CPack* pPack : packs)
                expected.append(openWithAncestors(pPack));
            CPPUNIT_ASSERT(fx.doc.SaveOpenItems());
            for (CPack* pPack : packs)
                pPack->m_bExpanded = int(random() % 2);
            CPPUNIT_ASSERT(fx.doc.LoadOpenItems());
            QList<int> restored;
            for (CPack* pPack : packs)
                restored.append(pPack->m_bExpanded);
            CPPUNIT_ASSERT(expected == restored);
        }
        // A pack whose UUID changed is closed together with its subprojects, even those
        // whose own UUID is still listed.
        for (CPack* pPack : packs)
            pPack->m_bExpanded = 1;
        fx.doc.SaveOpenItems();
        pUpper->m_strUUID = QStringLiteral("changed");
        fx.doc.LoadOpenItems();
        CPPUNIT_ASSERT_EQUAL(0, pUpper->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(0, pLower->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, pOther->m_bExpanded);
        // A view without open items (a resource view) keeps nothing.
        fx.Base()->m_typeControl = 6;
        fx.Base()->GetControlConfig(false)->m_lstOpenItems.RemoveAll();
        CPPUNIT_ASSERT(fx.doc.SaveOpenItems());
        CPPUNIT_ASSERT(fx.Base()->GetControlConfig(false)->m_lstOpenItems.IsEmpty());
    }

    void testOpenItemsCompareUuidsExactly()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pLower = AddPackChain(fx);
        CPack* pUpper = pLower->m_pParent;
        pUpper->m_strUUID = QStringLiteral("{6f1c2a40-0b7e-4d1a-9c55-a1b2c3d4e5f6}");
        pLower->m_strUUID = QStringLiteral("{0a0b0c0d-1111-2222-3333-444455556666}");
        pUpper->m_bExpanded = 1;
        pLower->m_bExpanded = 1;
        fx.doc.SaveOpenItems();
        // The same UUID in other letters' case names another pack: it and its subprojects close.
        pUpper->m_strUUID = pUpper->m_strUUID.toUpper();
        fx.doc.LoadOpenItems();
        CPPUNIT_ASSERT_EQUAL(0, pUpper->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(0, pLower->m_bExpanded);
        // Unchanged, both open again.
        pUpper->m_strUUID = pUpper->m_strUUID.toLower();
        fx.doc.LoadOpenItems();
        CPPUNIT_ASSERT_EQUAL(1, pUpper->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, pLower->m_bExpanded);
    }

    void testMcpMessageBox()
    {
        CDocumentFixture fx;
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), fx.doc.McpMessageBox(31212, MB_OK));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        {
            CRecordingMcpCall call(false);
            fx.boxes.m_answers = {IDNO};
            const QString strArgument = QStringLiteral("arg");
            CPPUNIT_ASSERT_EQUAL(qint64(IDOK), fx.doc.McpMessageBox(25863, MB_YESNO, &strArgument));
            CPPUNIT_ASSERT_EQUAL(qint64(IDOK), fx.doc.McpMessageBox(31212, MB_YESNO));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.m_strlstMcpHinweise.GetCount());
        CPPUNIT_ASSERT_EQUAL(S(FormatResourceString(25863, QStringLiteral("arg"))),
                             S(fx.doc.m_strlstMcpHinweise.GetAt(0)));
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(31212)), S(fx.doc.m_strlstMcpHinweise.GetAt(1)));
        // A call that publishes its boxes shows them as well and returns the answer.
        CRecordingMcpCall call(true);
        fx.boxes.m_answers = {IDNO};
        CPPUNIT_ASSERT_EQUAL(qint64(IDNO), fx.doc.McpMessageBox(31212, MB_YESNO));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.doc.m_strlstMcpHinweise.GetCount());
    }

    void testAutoSaveFileDeleted()
    {
        const QString strFile = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/auto.mbk");
        {
            QFile file(strFile);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write("backup");
        }
        {
            CKalmoroDoc doc;
            doc.m_strAutoSaveFile = strFile;
        }
        CPPUNIT_ASSERT(!QFile::exists(strFile));
        CKalmoroDoc never; // deletes nothing
    }

    void testBaseAccessors()
    {
        CDocumentFixture fx;
        CBase* pBase = fx.Base();
        static const struct {
            int nType;
            int nBase;
            int nControl;
            int nFilter; // 0 task, 1 resource, 2 saved view
        } cases[] = {{2, 20, 2, 0}, {6, 20, 6, 1}, {13, 20, 13, 1}, {15, 6, 6, 2}, {14, 20, 14, 0}, {16, 20, 16, 0}};
        for (const auto& c : cases) {
            pBase->m_typeControl = c.nType;
            pBase->m_typeControlBase = c.nBase;
            CPPUNIT_ASSERT_EQUAL(c.nControl, pBase->GetControl());
            const CResourceFilter* arrFilters[] = {pBase->m_pFilterTask, pBase->m_pFilterResource,
                                                   pBase->m_pFilterFavorit};
            CPPUNIT_ASSERT(arrFilters[c.nFilter] == pBase->GetFilter());
            CPPUNIT_ASSERT(&fx.Main()->m_config.Get().m_arrControlConfig[c.nType] == pBase->GetControlConfig(false));
            CPPUNIT_ASSERT(&fx.Main()->m_config.Get().m_arrControlConfigAdd[c.nType] == pBase->GetControlConfig(true));
        }
        // Charts of every row: off with a selected row, else the setting, else capacity views.
        const bool bSaved = g_settings.bDrawChartAll;
        g_settings.bDrawChartAll = false;
        pBase->m_typeControl = 12;
        CPPUNIT_ASSERT(pBase->IsChartAllVisible());
        pBase->m_typeControl = 6;
        CPPUNIT_ASSERT(!pBase->IsChartAllVisible());
        g_settings.bDrawChartAll = true;
        CPPUNIT_ASSERT(pBase->IsChartAllVisible());
        g_settings.bDrawChartAll = bSaved;

        // The lower pane takes a copy of the additional type's layout once.
        CConfig& config = fx.Main()->m_config.Get();
        config.m_arrControlConfig[6].m_nWidthLeft = 321;
        pBase->SetAddControlConfig(2, 6);
        CPPUNIT_ASSERT_EQUAL(6, config.m_arrControlConfigAdd[2].m_typeControl);
        CPPUNIT_ASSERT_EQUAL(321, config.m_arrControlConfigAdd[2].m_nWidthLeft);
        config.m_arrControlConfigAdd[2].m_nWidthLeft = 5;
        pBase->SetAddControlConfig(2, 6);
        CPPUNIT_ASSERT_EQUAL(5, config.m_arrControlConfigAdd[2].m_nWidthLeft);
        pBase->SetAddControlConfig(2, 20);
        CPPUNIT_ASSERT_EQUAL(6, config.m_arrControlConfigAdd[2].m_typeControl);
    }

    // Rows of the two tables as the command bracket's description lists them.
    void testCommandKindTables()
    {
        static const struct {
            int nKind;
            std::initializer_list<int> before;
            std::initializer_list<int> after;
        } rows[] = {
            {23200, {1, 2, 22}, {16, 18, 21}},
            {23236, {0, 19, 22}, {4, 5, 8, 9, 10, 11, 16, 18, 21}},
            {23252, {0, 1, 2, 22}, {1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21, 23, 24, 25}},
            {23263, {1, 2, 19, 20, 22}, {1, 4, 6, 7, 8, 9, 10, 11, 16, 21}},
            {23290, {22}, {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 21}},
            {23294, {0, 1}, {12}},
            {23299, {0, 19, 20}, {4, 7, 8, 9, 10, 11, 16, 21}},
            {23301, {0, 1}, {4, 5, 6, 7, 8, 9, 10, 11, 13, 16}},
            {23302, {}, {}},
            {23313, {0, 22}, {5, 16, 18, 21, 25}},
            {23317, {}, {}},
        };
        for (const auto& row : rows) {
            for (int nColumn = 0; nColumn < CCommandKinds::nColumns; ++nColumn) {
                const std::string strCase = std::to_string(row.nKind) + " column " + std::to_string(nColumn);
                const bool bBefore = std::find(row.before.begin(), row.before.end(), nColumn) != row.before.end();
                const bool bAfter = std::find(row.after.begin(), row.after.end(), nColumn) != row.after.end();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(bBefore), CCommandKinds::GetBefore(row.nKind, nColumn));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(bAfter), CCommandKinds::GetAfter(row.nKind, nColumn));
            }
        }
        CPPUNIT_ASSERT_EQUAL(0, CCommandKinds::GetBefore(23199, 0));
        CPPUNIT_ASSERT_EQUAL(0, CCommandKinds::GetAfter(23318, 21));
        // 92 kinds take an undo step.
        int nUndoKinds = 0;
        for (int nKind = CCommandKinds::nFirst; nKind <= CCommandKinds::nLast; ++nKind)
            nUndoKinds += CCommandKinds::GetBefore(nKind, 22);
        CPPUNIT_ASSERT_EQUAL(92, nUndoKinds);
        // An unknown kind is refused without touching anything.
        CDocumentFixture fx;
        CPPUNIT_ASSERT(!fx.doc.BeginCommand(23318));
        CPPUNIT_ASSERT(fx.journal.From().isEmpty());
    }

    // The trail against a plain model: "*" and ",id" items, cut from the front by
    // 2 x (item + 2) units whenever the next item would not fit.
    void testCommandTrail()
    {
        std::mt19937 random(3);
        QString strModel = QString::fromUtf16(g_szCommandHistory);
        for (int n = 0; n < 3000; ++n) {
            const int nId = n % 7 == 0 ? int(random() % 100000) : 23200 + int(random() % 118);
            const QString strItem = QString::number(nId);
            if ((strModel.size() + strItem.size()) * 2 + 4 > 2048)
                strModel.remove(0, 2 * (strItem.size() + 2));
            strModel += u',' + strItem;
            AddCommandToHistory(nId);
            CPPUNIT_ASSERT_EQUAL(S(strModel), S(QString::fromUtf16(g_szCommandHistory)));
            CPPUNIT_ASSERT(strModel.size() < g_nCommandHistorySize);
        }
    }

    void testProgressLineOrder()
    {
        CProgressLine line;
        for (int nRow : {5, 1, 3, 1, 9, 0})
            line.InsertSorted(new CDiff{nRow, qint64(nRow) * 60});
        QList<int> rows;
        for (const CDiff* pDiff : line)
            rows.append(pDiff->m_nRow);
        CPPUNIT_ASSERT((rows == QList<int>{0, 1, 1, 3, 5, 9}));
        CPPUNIT_ASSERT_EQUAL(size_t(16), sizeof(CDiff));
        line.FreeAll();
        CPPUNIT_ASSERT(line.IsEmpty());
        CPPUNIT_ASSERT(LoadRtfResource(22541).isEmpty());
    }

    void testEditShapeById()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.EditShapeById(-1);
        fx.doc.EditShapeById(999);
        CPPUNIT_ASSERT(fx.journal.From().isEmpty());
        fx.doc.EditShapeById(10);
        fx.doc.EditShapeById(13);
        const QStringList entries = fx.journal.From();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), entries.size());
        CPPUNIT_ASSERT(entries[0].startsWith(QStringLiteral("send 1047 ")));
        CPPUNIT_ASSERT(entries[1].startsWith(QStringLiteral("send 1050 ")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentTest, "Document");
