#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SilentMode.h"
#include "platform/ui/KeyState.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

// The project's pool connection (own copy and application pool), the document's reload and
// own-pool command, and the pool-change check against a plain comparison.
namespace
{
constexpr int nEmployeeCy = 1301;
constexpr int nTeamB = 11002;

// The comparison dialog and the normalisation wizard as a user answers them.
class CRecordingConnectDialogs : public IPoolConnectDialogs
{
public:
    CRecordingConnectDialogs() : m_pPrevious(SetPoolConnectDialogs(this)) {}
    ~CRecordingConnectDialogs() override { SetPoolConnectDialogs(m_pPrevious); }
    bool RunCompareDialog(CResourceReference&, CPack*, CListDiffId (&arrLists)[10], int& nAction) override
    {
        ++m_nCompare;
        for (int i = 0; i < 10; ++i)
            m_states[i] = arrLists[i].m_nState;
        nAction = m_nAction;
        return m_bCompareOk;
    }
    bool RunNormalizeSheet(CResourceReference& pool, CPack*, CListDiffId (&)[10], QStringList& listReplaced) override
    {
        ++m_nNormalize;
        if (m_normalize)
            m_normalize(pool);
        listReplaced = m_listReplaced;
        return m_bNormalizeOk;
    }
    int m_nAction = nActionConnect;
    bool m_bCompareOk = true;
    bool m_bNormalizeOk = true;
    std::function<void(CResourceReference&)> m_normalize;
    QStringList m_listReplaced;
    int m_nCompare = 0;
    int m_nNormalize = 0;
    int m_states[10] = {};

private:
    IPoolConnectDialogs* m_pPrevious;
};

// Kind and id of every assignment, task by task.
QList<QPair<qint64, QPair<int, int>>> Assignments(CPack* pMain)
{
    QList<QPair<qint64, QPair<int, int>>> list;
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        for (int nKind = 0; nKind <= 5; ++nKind) {
            for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
                list.append({pTask->m_nId, {nKind, pVirtual->GetId()}});
        }
    }
    return list;
}

QSet<QString> ItemLines(const QString& strReport)
{
    QSet<QString> lines;
    for (const QString& strLine : strReport.split(u'\n')) {
        if (strLine.startsWith(QStringLiteral("\t\t")) && !strLine.startsWith(QStringLiteral("\t\t\t")))
            lines.insert(strLine);
    }
    return lines;
}
} // namespace

class CPoolConnectTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolConnectTest);
    CPPUNIT_TEST(testOwnCopyKeepsUsedRecords);
    CPPUNIT_TEST(testOwnCopyWholeWithCtrl);
    CPPUNIT_TEST(testOwnCopyFailureKeepsProgramPool);
    CPPUNIT_TEST(testConnectAsIs);
    CPPUNIT_TEST(testMapByCodeWithoutDifferencesRewritesNothing);
    CPPUNIT_TEST(testCancelRestoresOwnPool);
    CPPUNIT_TEST(testNormalizeWritesPoolOnceAndReleasesLock);
    CPPUNIT_TEST(testNormalizeOnFullDiskConnectsNothing);
    CPPUNIT_TEST(testConnectCopyFailureChangesNothing);
    CPPUNIT_TEST(testNormalizeCopyFailureKeepsPools);
    CPPUNIT_TEST(testRefusedInPortfolio);
    CPPUNIT_TEST(testEnableRules);
    CPPUNIT_TEST(testReloadOfSingleProjectReloadsOnlyPool);
    CPPUNIT_TEST(testOwnPoolCommandAsksTheView);
    CPPUNIT_TEST(testGeneratedChangeCheckAgainstPlainComparison);
    CPPUNIT_TEST(testRefusedConnectionKeepsProjectAsItWas);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        m_pFolder = std::make_unique<QTemporaryDir>();
        m_strPool = m_pFolder->filePath(QStringLiteral("pool.xml"));
        QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"), m_strPool);
        QFile::setPermissions(m_strPool, QFile::ReadOwner | QFile::WriteOwner);
        CPPUNIT_ASSERT(g_reference.LoadFile(m_strPool));
        m_pFixture = std::make_unique<CDocumentFixture>();
        m_pFixture->BuildProject();
        CPack* pMain = m_pFixture->Main();
        pMain->SetReference(1, &g_reference);
        pMain->m_nTypeReference = 1;
        pMain->m_nCalendarId = 1;
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            if (pTask->m_nId == 11)
                AddTestAssignment(pTask, typeResourceEmployee, nEmployeeCy, 8 * nHour);
            if (pTask->m_nId == 13)
                AddTestAssignment(pTask, typeResourceTeam, nTeamB, 8 * nHour);
        }
        // One undo step, so that the commands' clearing shows.
        CPPUNIT_ASSERT(m_pFixture->Run(23226, [pMain] { pMain->m_strName = QStringLiteral("Renamed"); }));
        CPPUNIT_ASSERT(m_pFixture->UndoCount() > 0);
    }

    void tearDown() override
    {
        CPoolCopy::s_nLimit = 0;
        g_bSilent = 1;
        if (g_reference.m_lock.IsLocked())
            g_reference.m_lock.CLock::Unlock();
        m_pFixture.reset();
        m_pFolder.reset();
    }

    // With Builder.bResourceKeep on, the own copy holds the used records and what they refer
    // to, nothing else; undo is gone.
    void testOwnCopyKeepsUsedRecords()
    {
        CPack* pMain = m_pFixture->Main();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceLocal();
        CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nTypeReference);
        CResourceReference* pOwn = pMain->GetReference();
        CPPUNIT_ASSERT(pOwn && pOwn != &g_reference);
        CPPUNIT_ASSERT(pOwn->IsResourceExists(typeResourceEmployee, nEmployeeCy));
        CPPUNIT_ASSERT(pOwn->IsResourceExists(typeResourceTeam, nTeamB));
        CPPUNIT_ASSERT(!pOwn->IsResourceExists(typeResourceEmployee, 1101));
        CPPUNIT_ASSERT(pOwn->GetResourceCount(typeResourceEmployee) <
                       g_reference.GetResourceCount(typeResourceEmployee));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->History()->m_listRedo.GetCount());
    }

    void testOwnCopyWholeWithCtrl()
    {
        CPack* pMain = m_pFixture->Main();
        CKeyStateOverride ctrl([](int nKey) -> std::optional<short> {
            return nKey == VK_CONTROL ? std::optional<short>(short(-128)) : std::nullopt;
        });
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceLocal();
        CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
        for (int nKind = 0; nKind <= 5; ++nKind)
            CPPUNIT_ASSERT_EQUAL(g_reference.GetResourceCount(nKind), pMain->GetReference()->GetResourceCount(nKind));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // A copy of the pool that cannot be made (memory runs out while the copy is read): the
    // project stays on the program's pool, the undo and redo lists and the change mark stay
    // as they were, and the user reads why. Once the copy fits, the same command takes it.
    void testOwnCopyFailureKeepsProgramPool()
    {
        static const struct {
            const char* pszName;
            bool bCtrl;
            int nUndoLimit;
            bool bModified;
        } cases[] = {
            {"used records", false, 100, false},
            {"whole pool with Ctrl", true, 100, true},
            {"used records, undo switched off", false, 0, true},
        };
        const QString strProgram = g_reference.m_pXmlDocument.GetXml();
        g_bSilent = 0;
        std::optional<SCopyLimit> limit(16);
        for (const auto& c : cases) {
            CKeyStateOverride ctrl([&c](int nKey) -> std::optional<short> {
                return c.bCtrl && nKey == VK_CONTROL ? std::optional<short>(short(-128)) : std::nullopt;
            });
            g_settings.Editor.nQuantityUndo = c.nUndoLimit;
            m_pFixture->doc.SetModifiedFlag(c.bModified);
            const QByteArray bytes = m_pFixture->Bytes();
            const qsizetype nUndo = m_pFixture->UndoCount();
            const qsizetype nRedo = m_pFixture->History()->m_listRedo.GetCount();
            m_pFixture->boxes.m_requests.clear();

            CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceLocal();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !m_pFixture->doc.IsCommandOpen());
            // A failed bracket rolls back to its snapshot, which may replace the main pack.
            const CPack* pMain = m_pFixture->Main();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pMain->GetRootReferenceMode());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pMain->GetReference() == &g_reference);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pMain->m_nTypeReference);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, m_pFixture->Bytes() == bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, m_pFixture->UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nRedo, m_pFixture->History()->m_listRedo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bModified, m_pFixture->doc.IsModified());
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strProgram);
            AssertOneCopyFailureBox(c.pszName);
        }
        limit.reset();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceLocal();
        CPPUNIT_ASSERT_EQUAL(0, m_pFixture->Main()->GetRootReferenceMode());
        CPPUNIT_ASSERT(m_pFixture->Main()->GetReference() != &g_reference);
    }

    void testConnectAsIs()
    {
        CPack* pMain = m_pFixture->Main();
        TakeOwnCopy();
        CRecordingConnectDialogs dialogs;
        const qsizetype nJournal = m_pFixture->journal.Size();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CPPUNIT_ASSERT_EQUAL(1, dialogs.m_nCompare);
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_nTypeReference);
        CPPUNIT_ASSERT(m_pFixture->journal.From(nJournal).contains(QStringLiteral("send 1027 nopurge")));
        CPPUNIT_ASSERT(m_pFixture->doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // Action 1 over an own pool equal to the program's: no kind differs, so no reference
    // is rewritten, and the project is connected.
    void testMapByCodeWithoutDifferencesRewritesNothing()
    {
        CPack* pMain = m_pFixture->Main();
        TakeOwnCopy();
        const auto before = Assignments(pMain);
        CRecordingConnectDialogs dialogs;
        dialogs.m_nAction = IPoolConnectDialogs::nActionMapByCode;
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        for (int nKind = 0; nKind < 10; ++nKind)
            CPPUNIT_ASSERT_EQUAL(0, dialogs.m_states[nKind]);
        CPPUNIT_ASSERT(Assignments(pMain) == before);
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // Cancel in the comparison dialog, Cancel in the wizard: the project keeps an own pool
    // equal to the one it had; undo is cleared all the same.
    void testCancelRestoresOwnPool()
    {
        for (int nCase = 0; nCase < 2; ++nCase) {
            Renew();
            CPack* pMain = m_pFixture->Main();
            TakeOwnCopy();
            pMain->GetReference()->m_pXmlDocument.GetDocumentElement().SetAttribute(u"own", u"1");
            const QString strOwn = pMain->GetReference()->m_pXmlDocument.GetXml();
            const QString strProgram = g_reference.m_pXmlDocument.GetXml();
            CRecordingConnectDialogs dialogs;
            dialogs.m_bCompareOk = nCase != 0;
            dialogs.m_nAction = IPoolConnectDialogs::nActionNormalize;
            dialogs.m_bNormalizeOk = false;
            CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
            CPPUNIT_ASSERT_EQUAL(nCase, dialogs.m_nNormalize);
            CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
            CPPUNIT_ASSERT(pMain->GetReference() != &g_reference);
            CPPUNIT_ASSERT(pMain->GetReference()->m_pXmlDocument.GetXml() == strOwn);
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strProgram);
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
        }
    }

    // A confirmed normalisation writes the program's pool file once with the wizard's
    // change, connects the project and gives the pool's lock back.
    void testNormalizeWritesPoolOnceAndReleasesLock()
    {
        CPack* pMain = m_pFixture->Main();
        TakeOwnCopy();
        CRecordingConnectDialogs dialogs;
        dialogs.m_nAction = IPoolConnectDialogs::nActionNormalize;
        dialogs.m_normalize = [](CResourceReference& pool) {
            pool.m_pXmlDocument.GetDocumentElement().SetAttribute(u"normalized", u"1");
        };
        const qsizetype nJournal = m_pFixture->journal.Size();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CPPUNIT_ASSERT_EQUAL(1, dialogs.m_nNormalize);
        QFile file(m_strPool);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(file.readAll().contains("normalized=\"1\""));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().contains(u"normalized=\"1\""));
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        const QStringList journal = m_pFixture->journal.From(nJournal);
        CPPUNIT_ASSERT_MESSAGE(journal.join(u'|').toStdString(), journal.contains(QStringLiteral("send 1138 nopurge")));
        CPPUNIT_ASSERT(journal.indexOf(QStringLiteral("send 1138 nopurge")) <
                       journal.indexOf(QStringLiteral("send 1039 nopurge")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // A normalised pool that cannot be written (a full disk): the pool file and the pool in
    // use stay as they were, the project as it was keeps its own pool and its change mark
    // (undo steps on or off), the lock goes back and the user reads why.
    void testNormalizeOnFullDiskConnectsNothing()
    {
        for (const int nUndo : {100, 0}) {
            for (const bool bMarked : {false, true}) {
                const std::string strCase =
                    "undo limit " + std::to_string(nUndo) + (bMarked ? ", marked before" : ", clear before");
                Renew();
                g_settings.Editor.nQuantityUndo = nUndo;
                TakeOwnCopy();
                m_pFixture->doc.SetModifiedFlag(bMarked);
                const SPoolsBefore before = PoolsBefore();
                const QByteArray bytes = m_pFixture->Bytes();
                CRecordingConnectDialogs dialogs;
                dialogs.m_nAction = IPoolConnectDialogs::nActionNormalize;
                dialogs.m_normalize = [](CResourceReference& pool) {
                    pool.m_pXmlDocument.GetDocumentElement().SetAttribute(u"normalized", u"1");
                };
                // Nothing was replaced in the end: only the failure is told.
                dialogs.m_listReplaced = {QStringLiteral("Calendars: \"Standard\" replaced by \"1 Standard\"")};
                g_bSilent = 0;
                const struct SFullDisk {
                    SFullDisk() : pPrevious(SetFileWriteStepHook([](EFileWriteStep) { return ENOSPC; })) {}
                    ~SFullDisk()
                    {
                        SetFileWriteStepHook(pPrevious);
                        g_bSilent = 1;
                    }
                    FileWriteStepHook pPrevious;
                } fullDisk;
                CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, dialogs.m_nNormalize);
                CPPUNIT_ASSERT_MESSAGE(strCase, !m_pFixture->doc.IsCommandOpen());
                AssertPoolsKept(before);
                CPPUNIT_ASSERT_MESSAGE(strCase, bytes == m_pFixture->Bytes());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bMarked, m_pFixture->doc.IsModified());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), m_pFixture->UndoCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), m_pFixture->boxes.m_requests.size());
                CPPUNIT_ASSERT_MESSAGE(strCase,
                                       m_pFixture->boxes.m_requests[0].strText.contains(LoadResourceString(34760)));
            }
        }
    }

    // The copies of both pools cannot be made (memory runs out while a copy is read): no
    // dialog, the project keeps its own pool, the undo and redo lists and the change mark
    // stay as they were, and the user reads why.
    void testConnectCopyFailureChangesNothing()
    {
        TakeOwnCopy();
        const QString strOwn = m_pFixture->Main()->GetReference()->m_pXmlDocument.GetXml();
        CRecordingConnectDialogs dialogs;
        g_bSilent = 0;
        const SCopyLimit limit(16);
        for (const bool bModified : {false, true}) {
            const std::string strCase = bModified ? "changed project" : "unchanged project";
            m_pFixture->doc.SetModifiedFlag(bModified);
            const QByteArray bytes = m_pFixture->Bytes();
            const qsizetype nUndo = m_pFixture->UndoCount();
            const qsizetype nRedo = m_pFixture->History()->m_listRedo.GetCount();
            m_pFixture->boxes.m_requests.clear();

            CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
            CPPUNIT_ASSERT_MESSAGE(strCase, !m_pFixture->doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, dialogs.m_nCompare);
            const CPack* pMain = m_pFixture->Main();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, pMain->GetRootReferenceMode());
            CPPUNIT_ASSERT_MESSAGE(strCase, pMain->GetReference() != &g_reference);
            CPPUNIT_ASSERT_MESSAGE(strCase, pMain->GetReference()->m_pXmlDocument.GetXml() == strOwn);
            CPPUNIT_ASSERT_MESSAGE(strCase, m_pFixture->Bytes() == bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, m_pFixture->UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nRedo, m_pFixture->History()->m_listRedo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bModified, m_pFixture->doc.IsModified());
            AssertOneCopyFailureBox(strCase);
        }
    }

    // The normalised pool cannot be copied into the pool in use: the pool file and the pool
    // in use stay as they were, the project keeps its own pool, the lock goes back and the
    // user reads why.
    void testNormalizeCopyFailureKeepsPools()
    {
        TakeOwnCopy();
        const SPoolsBefore before = PoolsBefore();
        CRecordingConnectDialogs dialogs;
        dialogs.m_nAction = IPoolConnectDialogs::nActionNormalize;
        // The normalised pool grows past the room a copy may take; pools of the old size
        // still fit.
        std::optional<SCopyLimit> limit;
        dialogs.m_normalize = [&limit, &before](CResourceReference& pool) {
            pool.m_pXmlDocument.GetDocumentElement().SetAttribute(u"normalized", QString(4000, u'n'));
            limit.emplace(before.strProgram.size() + 2000);
        };
        g_bSilent = 0;
        m_pFixture->doc.SetModifiedFlag(false);
        const QByteArray bytes = m_pFixture->Bytes();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CPPUNIT_ASSERT_EQUAL(1, dialogs.m_nNormalize);
        CPPUNIT_ASSERT(!m_pFixture->doc.IsCommandOpen());
        AssertPoolsKept(before);
        CPPUNIT_ASSERT(bytes == m_pFixture->Bytes());
        CPPUNIT_ASSERT(!m_pFixture->doc.IsModified());
        AssertOneCopyFailureBox("normalise");
    }

    void testRefusedInPortfolio()
    {
        CPack* pMain = m_pFixture->Main();
        TakeOwnCopy();
        pMain->m_bPortfolio = 1;
        CRecordingConnectDialogs dialogs;
        const CResourceReference* pOwn = pMain->GetReference();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceLocal();
        CPPUNIT_ASSERT_EQUAL(0, dialogs.m_nCompare);
        CPPUNIT_ASSERT(pMain->GetReference() == pOwn);
        pMain->m_bPortfolio = 0;
    }

    void testEnableRules()
    {
        CPack* pMain = m_pFixture->Main();
        CDocumentPoolCommands doc(m_pFixture->doc);
        CPPUNIT_ASSERT(!doc.CanBuildResourceGlobal() && doc.CanBuildResourceLocal());
        pMain->m_bPortfolio = 1;
        CPPUNIT_ASSERT(!doc.CanBuildResourceLocal());
        pMain->m_bPortfolio = 0;
        TakeOwnCopy();
        CPPUNIT_ASSERT(doc.CanBuildResourceGlobal() && !doc.CanBuildResourceLocal());
    }

    // A project file that is no portfolio: only the pool is read again.
    void testReloadOfSingleProjectReloadsOnlyPool()
    {
        const QByteArray before = m_pFixture->Bytes();
        const qsizetype nUndo = m_pFixture->UndoCount();
        const qsizetype nJournal = m_pFixture->journal.Size();
        CDocumentPoolCommands(m_pFixture->doc).OnFileReload();
        const QStringList journal = m_pFixture->journal.From(nJournal);
        CPPUNIT_ASSERT_MESSAGE(journal.join(u'|').toStdString(),
                               journal.contains(QStringLiteral("reload pool forced")) &&
                                   journal.contains(QStringLiteral("progress open")));
        CPPUNIT_ASSERT(m_pFixture->Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nUndo, m_pFixture->UndoCount());
    }

    void testOwnPoolCommandAsksTheView()
    {
        const qsizetype nJournal = m_pFixture->journal.Size();
        CDocumentPoolCommands(m_pFixture->doc).OnToolsEditReferenceLocal();
        CPPUNIT_ASSERT(m_pFixture->journal.From(nJournal).contains(QStringLiteral("post 1095 6")));
    }

    // Random pools made from the program's pool (records deleted, calendar codes shuffled)
    // against random assignments: the check's duplicate codes and missing resources equal a
    // plain count and set difference done here.
    void testGeneratedChangeCheckAgainstPlainComparison()
    {
        const int employees[] = {1101, 1102, 1201, 1301, 1401, 1501};
        const int teams[] = {11001, 11002};
        const QString codes[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("STD")};
        for (quint32 nSeed = 1; nSeed <= 40; ++nSeed) {
            QRandomGenerator random(nSeed);
            Renew();
            CPack* pMain = m_pFixture->Main();
            CTasks tasks;
            pMain->GetAllTasks(tasks);
            for (CTask* pTask : tasks) {
                for (int nKind : {typeResourceEmployee, typeResourceTeam})
                    pTask->m_resource.EditResourceVirtuals(nKind).DeleteAll();
            }
            QSet<QPair<int, int>> used;
            for (CTask* pTask : tasks) {
                for (int nId : employees) {
                    if (random.bounded(4) == 0) {
                        AddTestAssignment(pTask, typeResourceEmployee, nId, 8 * nHour);
                        used.insert({typeResourceEmployee, nId});
                    }
                }
                for (int nId : teams) {
                    if (random.bounded(3) == 0) {
                        AddTestAssignment(pTask, typeResourceTeam, nId, 8 * nHour);
                        used.insert({typeResourceTeam, nId});
                    }
                }
            }
            CResourceReference changed;
            changed.CopyFrom(g_reference);
            QSet<QPair<int, int>> removed;
            for (int nId : employees) {
                if (random.bounded(3) == 0) {
                    CXmlNode node = changed.GetNodeResource(typeResourceEmployee, nId);
                    node.GetParentNode().RemoveChild(node);
                    removed.insert({typeResourceEmployee, nId});
                }
            }
            for (int nId : teams) {
                if (random.bounded(3) == 0) {
                    CXmlNode node = changed.GetNodeResource(typeResourceTeam, nId);
                    node.GetParentNode().RemoveChild(node);
                    removed.insert({typeResourceTeam, nId});
                }
            }
            QHash<QString, int> codeCount;
            for (int nCalendar : {1, 2}) {
                const QString strCode = codes[random.bounded(3)];
                changed.GetNodeCalendar(nCalendar).SetAttribute(u"code", strCode);
                ++codeCount[strCode];
            }
            changed.BuildCaches();

            QSet<QString> expectedCodes;
            for (auto it = codeCount.cbegin(); it != codeCount.cend(); ++it) {
                if (it.value() > 1)
                    expectedCodes.insert(QStringLiteral("\t\t%1 (%2x)").arg(it.key()).arg(it.value()));
            }
            QSet<QString> expectedMissing;
            for (const auto& entry : used) {
                if (removed.contains(entry))
                    expectedMissing.insert(QStringLiteral("\t\t") +
                                           g_reference.GetResourceName(entry.first, entry.second, 1, 0));
            }

            SResourcePoolChangeReport report;
            const bool bAccepted = CheckResourcePoolChanges(&m_pFixture->doc, &changed, &report);
            const std::string strSeed = "seed " + std::to_string(nSeed) + ": " + report.Joined().toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed, expectedCodes.isEmpty(), bAccepted);
            CPPUNIT_ASSERT_MESSAGE(strSeed, ItemLines(report.strDuplicateCalendarCodes) == expectedCodes);
            if (expectedCodes.isEmpty())
                CPPUNIT_ASSERT_MESSAGE(strSeed, ItemLines(report.strMissingResources) == expectedMissing);
            CPPUNIT_ASSERT_MESSAGE(strSeed, report.strMissingCalendars.isEmpty());
        }
    }

private:
    // A fresh fixture: the old one is gone before the new one registers its stand-ins.

    // The pool's check refuses the connection (two calendars of one code) after the project
    // was made ready for it: the references mapped by code, the calendar the wizard chose,
    // and the change mark go back as they were, with the project's own pool.
    void testRefusedConnectionKeepsProjectAsItWas()
    {
        const struct SCase {
            const char* name;
            int nAction;
            int nCalendarId;
        } cases[] = {
            {"map by code", IPoolConnectDialogs::nActionMapByCode, 1},
            {"connect as is", IPoolConnectDialogs::nActionConnect, 1},
            {"normalise, no calendar chosen", IPoolConnectDialogs::nActionNormalize, 0},
        };
        for (const SCase& c : cases) {
            Renew();
            CPack* pMain = m_pFixture->Main();
            TakeOwnCopy();
            pMain->m_nCalendarId = c.nCalendarId;
            // The program's pool keeps Crew B's code under another id.
            g_reference.m_pXmlDocument.SelectSingleNode(u"//team[@id='11002']").SetAttribute(u"id", u"11005");
            auto duplicateCode = [](CResourceReference& pool) {
                pool.m_pXmlDocument.SelectSingleNode(u"//calendar[@id='2']").SetAttribute(u"code", u"STD");
                pool.BuildCaches();
            };
            if (c.nAction != IPoolConnectDialogs::nActionNormalize)
                duplicateCode(g_reference);
            g_reference.BuildCaches();
            m_pFixture->doc.SetModifiedFlag(false);
            const SPoolsBefore before = PoolsBefore();
            const QByteArray bytes = m_pFixture->Bytes();
            const auto assignments = Assignments(pMain);
            CRecordingConnectDialogs dialogs;
            dialogs.m_nAction = c.nAction;
            dialogs.m_normalize = duplicateCode;
            CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), m_pFixture->boxes.m_requests.size());
            AssertPoolsKept(before);
            // A failed command puts the project back from its snapshot.
            pMain = m_pFixture->Main();
            CPPUNIT_ASSERT_MESSAGE(c.name, Assignments(pMain) == assignments);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCalendarId, pMain->m_nCalendarId);
            CPPUNIT_ASSERT_MESSAGE(c.name, bytes == m_pFixture->Bytes());
            CPPUNIT_ASSERT_MESSAGE(c.name, !m_pFixture->doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), m_pFixture->UndoCount());
        }
    }

    void Renew()
    {
        tearDown();
        setUp();
    }

    // The project holds an own copy of the program's pool, made outside any command.
    // The pools a failed connection keeps: the project's own, the one in use and its file.
    struct SPoolsBefore {
        QString strOwn;
        QString strProgram;
        QByteArray fileBytes;
    };

    SPoolsBefore PoolsBefore() const
    {
        QFile file(m_strPool);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        return {m_pFixture->Main()->GetReference()->m_pXmlDocument.GetXml(), g_reference.m_pXmlDocument.GetXml(),
                file.readAll()};
    }

    // As before, the project on its own pool and the pool's lock released.
    void AssertPoolsKept(const SPoolsBefore& before) const
    {
        QFile file(m_strPool);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(file.readAll() == before.fileBytes);
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == before.strProgram);
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        const CPack* pMain = m_pFixture->Main();
        CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() != &g_reference);
        CPPUNIT_ASSERT(pMain->GetReference()->m_pXmlDocument.GetXml() == before.strOwn);
    }

    // The room a pool copy may take while it lives.
    struct SCopyLimit {
        explicit SCopyLimit(qint64 nLimit) { CPoolCopy::s_nLimit = nLimit; }
        ~SCopyLimit() { CPoolCopy::s_nLimit = 0; }
        SCopyLimit(const SCopyLimit&) = delete;
        SCopyLimit& operator=(const SCopyLimit&) = delete;
    };

    // The one box of a failed pool copy: 31651 with the copy's reason, error icon.
    void AssertOneCopyFailureBox(const std::string& strCase) const
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), m_pFixture->boxes.m_requests.size());
        const QString strText = m_pFixture->boxes.m_requests[0].strText;
        CPPUNIT_ASSERT_MESSAGE(strCase, m_pFixture->boxes.m_requests[0].nFlags & MB_ICONERROR);
        CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strText.toStdString(),
                               strText == FormatResourceString(31651, QStringLiteral("Out of memory while loading")));
    }

    void TakeOwnCopy()
    {
        CPack* pMain = m_pFixture->Main();
        pMain->SetReference(0, &g_reference);
        pMain->m_nTypeReference = 0;
    }

    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::unique_ptr<CDocumentFixture> m_pFixture;
    QString m_strPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolConnectTest, "Document");
