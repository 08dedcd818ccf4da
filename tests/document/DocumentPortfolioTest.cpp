// File portfolios: the portfolio file's list, the projects joined below the main pack with
// shifted ids and a lock each, read-only opening when one is held elsewhere, and writing
// the projects back.
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/SamplePool.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/LockFiles.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Settings.h"
#include "tests/ChildProcess.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QFileInfo>

#include <random>
#include <vector>

#include <cppunit/extensions/HelperMacros.h>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

// Two project files a/first.kpj and b/second.kpj (root id 0, tasks 11-13) below the folder,
// the fixture's portfolio file beside them and the pool file named there, so that the
// file's relative lines are taken below the folder.
struct SPortfolioFiles {
    QString strFirst;
    QString strSecond;
    QString strPortfolio;
};

SPortfolioFiles WritePortfolioFiles(CDocumentFileFixture& fx)
{
    SPortfolioFiles files;
    QDir().mkpath(fx.Path("a"));
    QDir().mkpath(fx.Path("b"));
    files.strFirst = fx.Path("a/first.kpj");
    files.strSecond = fx.Path("b/second.kpj");
    files.strPortfolio = fx.Path("portfolio.kpp");
    fx.BuildProject();
    CPack* pMain = fx.Main();
    pMain->SetId(0);
    pMain->m_strName = QStringLiteral("First");
    CDocumentFileFixture::WriteProject(pMain, files.strFirst);
    pMain->m_strName = QStringLiteral("Second");
    fx.doc.Task(13)->m_strName = QStringLiteral("Second's task");
    CDocumentFileFixture::WriteProject(pMain, files.strSecond);
    CPPUNIT_ASSERT(QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/document/portfolio.kpp"),
                               files.strPortfolio));
    g_reference.m_strFileName = fx.Path("Kalmoro.xml");
    return files;
}

// Opens the portfolio file as the portfolio dialog hands it over.
void OpenPortfolio(CDocumentFileFixture& fx, const QString& strPortfolio)
{
    g_nSourceHandOver = CKalmoroDoc::nTypeSourcePortfolioDialog;
    CPPUNIT_ASSERT(fx.Doc().OnOpenDocument(strPortfolio));
}

qint64 MaxIdBelow(const CPack* pPack)
{
    qint64 nMax = pPack->m_nId;
    for (const CTask* pTask : pPack->m_tasks)
        nMax = std::max(nMax, pTask->m_nId);
    for (const CPack* pSub : pPack->m_packs)
        nMax = std::max(nMax, MaxIdBelow(pSub));
    return nMax;
}

} // namespace

class CDocumentPortfolioTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentPortfolioTest);
    CPPUNIT_TEST(testOpenShiftsIdsAndLocks);
    CPPUNIT_TEST(testOwnPoolMemberIsNamed);
    CPPUNIT_TEST(testSaveWritesProjectsBack);
    CPPUNIT_TEST(testExportLeavesProjectFiles);
    CPPUNIT_TEST(testLockedMemberMakesReadOnly);
    CPPUNIT_TEST(testFileListEntries);
    CPPUNIT_TEST(testFileListGenerated);
    CPPUNIT_TEST(testWriterOverGeneratedLists);
    CPPUNIT_TEST(testDialogWithoutHandOver);
    CPPUNIT_TEST(testServerLinksMoveOrBlock);
    CPPUNIT_TEST(testSamplePoolWarning);
    CPPUNIT_TEST(testLongPaths);
    CPPUNIT_TEST(testFindProjectPackOverGeneratedTrees);
    CPPUNIT_TEST_SUITE_END();

public:
    // The fixture lists b before a: the projects join in that order with WBS codes 1 and
    // 2, the second's ids start past the first's, boxes stack from the start position, and
    // each project's file is locked by this document.
    void testOpenShiftsIdsAndLocks()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        CDocumentFileFixture other;
        OpenPortfolio(other, files.strPortfolio);
        CPack* pMain = other.Main();
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_bPortfolio);
        CPPUNIT_ASSERT_EQUAL(std::string("Portfolio"), S(pMain->m_strName));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pMain->m_packs.GetCount());
        const CPack* pSecond = pMain->m_packs.GetHead();
        const CPack* pFirst = pMain->m_packs.GetTail();
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), S(pSecond->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("First"), S(pFirst->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(1), pSecond->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pFirst->m_nWbsCode);
        CPPUNIT_ASSERT(pSecond->m_nId > pMain->m_nId);
        CPPUNIT_ASSERT_EQUAL(MaxIdBelow(pSecond) + 1, pFirst->m_nId);
        // Each project's tasks moved by its own id (the root had 0 in its file).
        CPPUNIT_ASSERT(pMain->GetTaskById(pFirst->m_nId + 13) != nullptr);
        CPPUNIT_ASSERT(pMain->GetTaskById(pFirst->m_nId + 13)->m_pParent == pFirst);
        const int nX = g_settings.Editor.nStepStartShapePRTH;
        const int nY = g_settings.Editor.nStepStartShapePRTV;
        CPPUNIT_ASSERT_EQUAL(nX, int(pSecond->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(nY, int(pSecond->m_pointPert.y));
        CPPUNIT_ASSERT_EQUAL(nY + g_settings.Editor.nStepShapePRTV, int(pFirst->m_pointPert.y));
        CPPUNIT_ASSERT_EQUAL(0, other.Doc().m_bReadOnly);
        QString strFile;
        CPPUNIT_ASSERT(other.Doc().m_mapProjectFile.Lookup(pFirst->m_nId, strFile));
        CPPUNIT_ASSERT_EQUAL(S(files.strFirst), S(strFile));
        for (const CPack* pProject : {pFirst, pSecond}) {
            CLockExt* pLock = nullptr;
            CPPUNIT_ASSERT(other.Doc().m_mapProjectLock.Lookup(pProject->m_nId, pLock));
            CPPUNIT_ASSERT(pLock->IsLocked());
            qint32 nServerId = 0;
            CPPUNIT_ASSERT(other.Doc().m_mapProjectId.Lookup(pProject->m_nId, nServerId));
            CPPUNIT_ASSERT_EQUAL(qint32(-1), nServerId);
        }
        CPPUNIT_ASSERT(QFileInfo::exists(GetLockFilePath(files.strFirst)));
        CPPUNIT_ASSERT_EQUAL(0, other.Doc().m_pBase->m_typeSource);
    }

    // A member that keeps a resource pool of its own cannot join: one box names its file,
    // why it was left out and the command that connects it to the program's pool. Nothing
    // else changes: the other member joins as it joins alone, no lock is held on the member
    // left out and its file stays as it was.
    void testOwnPoolMemberIsNamed()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        fx.Main()->m_nTypeReference = 0;
        CDocumentFileFixture::WriteProject(fx.Main(), files.strSecond);
        const QByteArray bytesSecond = CDocumentFileFixture::FileBytes(files.strSecond);
        const auto writeList = [&fx](const char* pszName, const QByteArray& lines) {
            QFile file(fx.Path(QString::fromLatin1(pszName)));
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(lines);
            return file.fileName();
        };
        const QString strAlone = writeList("alone.kpp", "a/first.kpj\n");
        QByteArray bytesAlone;
        {
            CDocumentFileFixture alone;
            OpenPortfolio(alone, strAlone);
            CPPUNIT_ASSERT(alone.doc.boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), alone.Main()->m_packs.GetCount());
            bytesAlone = CDocumentFileFixture::ProjectBytes(alone.Main()->m_packs.GetHead(), false);
        }

        CDocumentFileFixture both;
        OpenPortfolio(both, files.strPortfolio);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), both.doc.boxes.m_requests.size());
        const SMessageBoxRequest& box = both.doc.boxes.m_requests[0];
        CPPUNIT_ASSERT_EQUAL(61765, box.nMessageId);
        CPPUNIT_ASSERT_EQUAL(MB_ICONWARNING, box.nFlags & MB_ICONMASK);
        CPPUNIT_ASSERT_EQUAL(
            S(QStringLiteral("These project files keep a resource pool of their own and were left out "
                             "of the portfolio, whose projects use the program's resource pool:\n%1\n"
                             "Open each of them, connect it to the program's pool with Build \u203a "
                             "Resource Pool \u203a Program Pool, save it and open the portfolio again.")
                  .arg(files.strSecond)),
            S(box.strText));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), both.Main()->m_packs.GetCount());
        CPPUNIT_ASSERT_EQUAL(std::string("First"), S(both.Main()->m_packs.GetHead()->m_strName));
        CPPUNIT_ASSERT(bytesAlone == CDocumentFileFixture::ProjectBytes(both.Main()->m_packs.GetHead(), false));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), both.Doc().m_mapProjectFile.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), both.Doc().m_mapProjectLock.GetCount());
        CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(files.strSecond)));
        CPPUNIT_ASSERT_EQUAL(0, both.Doc().m_bReadOnly);
        CPPUNIT_ASSERT(bytesSecond == CDocumentFileFixture::FileBytes(files.strSecond));
    }

    // Saving writes each project into its own file with its own ids again.
    void testSaveWritesProjectsBack()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        CDocumentFileFixture other;
        OpenPortfolio(other, files.strPortfolio);
        CPack* pSecond = other.Main()->m_packs.GetHead();
        pSecond->GetTaskById(pSecond->m_nId + 12)->m_strName = QStringLiteral("Renamed");
        other.doc.journal.Clear();
        CPPUNIT_ASSERT(other.Doc().DoSave(QString(), 1));
        CPPUNIT_ASSERT(other.doc.journal.m_entries.contains(QStringLiteral("box 26208")));
        CPPUNIT_ASSERT(!other.Doc().IsModified());

        std::unique_ptr<CPack> pRead = CDocumentFileFixture::ReadProject(files.strSecond);
        CPPUNIT_ASSERT(pRead);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pRead->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pRead->m_nWbsCode);
        CPPUNIT_ASSERT(pRead->GetTaskById(12) != nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), S(pRead->GetTaskById(12)->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), S(pRead->m_strName));
        // The portfolio is as before the save.
        CPPUNIT_ASSERT(pSecond->m_pParent == other.Main());
        CPPUNIT_ASSERT(other.Main()->GetTaskById(pSecond->m_nId + 12) != nullptr);
    }

    // The export to Microsoft Project XML writes the portfolio into the file the user chose;
    // the projects' own files, the portfolio's path and its change mark stay as they were.
    void testExportLeavesProjectFiles()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        CDocumentFileFixture other;
        OpenPortfolio(other, files.strPortfolio);
        const QString strPath = other.Doc().GetPathName();
        const QByteArray bytesFirst = CDocumentFileFixture::FileBytes(files.strFirst);
        const QByteArray bytesSecond = CDocumentFileFixture::FileBytes(files.strSecond);
        CPack* pSecond = other.Main()->m_packs.GetHead();
        pSecond->GetTaskById(pSecond->m_nId + 12)->m_strName = QStringLiteral("Renamed");
        other.Doc().SetModifiedFlag(true);
        other.dialogs.m_strSavePath = fx.Path("portfolio-msp.xml");
        other.doc.journal.Clear();

        other.Doc().OnFileExportMSP();

        CPPUNIT_ASSERT_EQUAL(1, int(other.dialogs.m_listSaveAsked.size()));
        CPPUNIT_ASSERT(other.dialogs.m_listSaveAsked[0].startsWith(QStringLiteral("3 ")));
        CPPUNIT_ASSERT(!other.doc.journal.m_entries.contains(QStringLiteral("box 26208")));
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(files.strFirst) == bytesFirst);
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(files.strSecond) == bytesSecond);
        const QByteArray exported = CDocumentFileFixture::FileBytes(fx.Path("portfolio-msp.xml"));
        CPPUNIT_ASSERT(exported.contains("<Project"));
        CPPUNIT_ASSERT(exported.contains("<Name>Renamed</Name>"));
        CPPUNIT_ASSERT(other.Doc().IsModified());
        CPPUNIT_ASSERT_EQUAL(S(strPath), S(other.Doc().GetPathName()));
        CPPUNIT_ASSERT(other.Main()->m_bPortfolio);
    }

    // A project held by another process: the portfolio opens read-only, holds no lock on
    // any of its files, names the file and its holder, and saving writes nothing.
    void testLockedMemberMakesReadOnly()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        CChildProcess holder({QStringLiteral("lockfile"), GetLockFilePath(files.strFirst)});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), S(holder.ReadLine()));
        const QString strOwner = ReadFirstLineOfFile(GetLockFilePath(files.strFirst));
        const QByteArray bytesSecond = CDocumentFileFixture::FileBytes(files.strSecond);

        CDocumentFileFixture other;
        OpenPortfolio(other, files.strPortfolio);
        CPPUNIT_ASSERT_EQUAL(1, other.Doc().m_bReadOnly);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), other.Main()->m_packs.GetCount());
        CPPUNIT_ASSERT(other.Doc().m_mapProjectLock.IsEmpty());
        CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(files.strSecond)));
        const SMessageBoxRequest* pLocked = nullptr;
        for (const SMessageBoxRequest& request : other.doc.boxes.m_requests) {
            if (request.nMessageId == 25710)
                pLocked = &request;
        }
        CPPUNIT_ASSERT(pLocked);
        CPPUNIT_ASSERT_MESSAGE(S(pLocked->strText), pLocked->strText.contains(files.strFirst));
        CPPUNIT_ASSERT_MESSAGE(S(pLocked->strText), pLocked->strText.contains(strOwner));

        other.doc.journal.Clear();
        CPPUNIT_ASSERT(other.Doc().SavePortfolio());
        CPPUNIT_ASSERT(!other.doc.journal.m_entries.contains(QStringLiteral("box 26208")));
        CPPUNIT_ASSERT(bytesSecond == CDocumentFileFixture::FileBytes(files.strSecond));
        CPPUNIT_ASSERT(!other.Doc().IsModified());
    }

    // Folder lines bring every visible "*kpj" file below them (hidden folders visited) but the
    // lock records of open projects, repeats are dropped, missing lines are skipped, a
    // multi-byte name survives.
    void testFileListEntries()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strBase = folder.path();
        g_reference.m_strFileName = strBase + QStringLiteral("/Kalmoro.xml");
        for (const char* pszFolder : {"p", "p/sub", "p/.hidden"})
            QDir().mkpath(strBase + u'/' + QString::fromUtf8(pszFolder));
        const QStringList listFiles = {QStringLiteral("p/one.kpj"),           QStringLiteral("p/sub/two.KPJ"),
                                       QStringLiteral("p/.hidden/three.kpj"), QStringLiteral("p/.four.kpj"),
                                       QStringLiteral("p/notes.txt"),         QStringLiteral("Grün.kpj"),
                                       QStringLiteral("p/~$one.kpj"),         QStringLiteral("p/sub/~$two.KPJ")};
        for (const QString& strFile : listFiles) {
            QFile file(strBase + u'/' + strFile);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        }
        // The multi-byte name sits across the first 8192 bytes of the file.
        QByteArray text = "p\n" + QByteArray(8187, 'x') + "\nGr\xC3\xBCn.kpj\np/one.kpj\nmissing.kpj\n" +
                          (strBase + QStringLiteral("/p/sub/two.KPJ")).toUtf8() + "\n";
        CPPUNIT_ASSERT_EQUAL(char('\xC3'), text.at(8192));
        const QString strPortfolio = strBase + QStringLiteral("/list.kpp");
        {
            QFile file(strPortfolio);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QStringList listProjects;
        QStringList listFolders;
        QStringList listSkipped;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(strPortfolio, &listProjects, &listFolders, &listSkipped));
        const QStringList listExpected = {
            strBase + QStringLiteral("/p/one.kpj"), strBase + QStringLiteral("/p/.hidden/three.kpj"),
            strBase + QStringLiteral("/p/sub/two.KPJ"), strBase + QString::fromUtf8("/Grün.kpj")};
        CPPUNIT_ASSERT_EQUAL(S(listExpected.join(u'|')), S(listProjects.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(S(strBase + QStringLiteral("/p")), S(listFolders.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listSkipped.size());
        CPPUNIT_ASSERT_EQUAL(std::string("missing.kpj"), S(listSkipped.last()));
        CPPUNIT_ASSERT(
            !CPortfolioFile::LoadFileName(strBase + QStringLiteral("/none.kpp"), &listProjects, nullptr, nullptr));
    }

    // A confirmed server link whose successor starts too early moves it in a writable
    // project and is reported as blocked in a read-only one; unconfirmed links do nothing.
    // Over generated portfolios with nested packs and repeated ids, FindProjectPack answers
    // as the search through the tree's index does: the main pack, else the first project
    // that is the pack or holds it (its packs searched depth first).
    void testFindProjectPackOverGeneratedTrees()
    {
        std::mt19937 random(20261216);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CDocumentFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_bPortfolio = 1;
            std::vector<CPack*> packs{pMain};
            for (int i = 0; i < 25; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                packs.push_back(fx.model.AddPack(pParent, 2 + qint64(random() % 15)));
            }
            auto plainFind = [pMain](qint64 nPackId) -> CPack* {
                if (pMain->m_nId == nPackId)
                    return pMain;
                for (CPack* pSub : pMain->m_packs) {
                    if (pSub->m_nId == nPackId)
                        return pSub;
                    if (CPack* pFound = pSub->GetPackById(nPackId); pFound && pSub->IsAncestorOf(pFound))
                        return pFound;
                }
                return nullptr;
            };
            for (qint64 nId = 0; nId < 20; ++nId)
                CPPUNIT_ASSERT(fx.doc.FindProjectPack(nId) == plainFind(nId));
        }
    }

    void testServerLinksMoveOrBlock()
    {
        CDocumentFileFixture fx;
        CPack* pMain = fx.Main();
        pMain->m_bPortfolio = 1;
        CPack* pFirst = fx.doc.model.AddPack(pMain, 10, July2024(1), July2024(10));
        CPack* pSecond = fx.doc.model.AddPack(pMain, 20, July2024(1), July2024(10));
        CTask* pA = fx.doc.model.AddTask(pFirst, 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.doc.model.AddTask(pSecond, 21, July2024(2) + 8 * nHour, 8 * nHour);
        auto addRecord = [&](int bConfirmed) {
            auto* pRecord = new CSerial;
            pRecord->m_strStartUuid = pA->m_strUUID;
            pRecord->m_strFinishUuid = pB->m_strUUID;
            pRecord->m_nStoredFlag = bConfirmed;
            pRecord->m_nTimeStored = July2024(5) + 8 * nHour;
            fx.Doc().m_aDBLinks.Add(pRecord);
        };
        addRecord(0);
        CKalmoroDoc::SPrepareResults unconfirmed;
        fx.Doc().PrepareLinks(unconfirmed);
        CPPUNIT_ASSERT(unconfirmed.listMoved.isEmpty() && unconfirmed.listBlocked.isEmpty());
        CPPUNIT_ASSERT_EQUAL(July2024(2) + 8 * nHour, pB->m_timeStart);

        addRecord(1);
        pSecond->m_bReadOnly = 1;
        CKalmoroDoc::SPrepareResults blocked;
        fx.Doc().PrepareLinks(blocked);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), blocked.listBlocked.size());
        CPPUNIT_ASSERT(blocked.listBlocked.first() == pSecond);
        CPPUNIT_ASSERT_EQUAL(July2024(2) + 8 * nHour, pB->m_timeStart);

        pSecond->m_bReadOnly = 0;
        CKalmoroDoc::SPrepareResults moved;
        fx.Doc().PrepareLinks(moved);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), moved.listMoved.size());
        CPPUNIT_ASSERT(moved.listMoved.first() == pSecond);
        CPPUNIT_ASSERT_EQUAL(July2024(5) + 8 * nHour, pB->m_timeStart);
    }

    // A sample below the data folder's samples tree whose nearest pool file differs from
    // the pool in use is warned about once; the same pool or a project elsewhere is not.
    void testSamplePoolWarning()
    {
        CDocumentFileFixture fx;
        const QString strData = GetProgramDataFolder();
        const QString strSamples = strData + QStringLiteral("/samples/bridge/plans");
        CPPUNIT_ASSERT(QDir().mkpath(strSamples));
        const QString strPool = strData + QStringLiteral("/samples/bridge/Kalmoro.xml");
        {
            QFile file(strPool);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        }
        const QString strSample = strSamples + QStringLiteral("/bridge.kpp");
        CPPUNIT_ASSERT_EQUAL(S(strPool), S(FindSamplePoolFile(strSample)));
        CPPUNIT_ASSERT(FindSamplePoolFile(fx.Path("elsewhere.kpp")).isEmpty());
        CPPUNIT_ASSERT(FindSamplePoolFile(strData + QStringLiteral("/plans/x.kpp")).isEmpty());

        g_reference.m_strFileName = strData + QStringLiteral("/Kalmoro.xml");
        CPPUNIT_ASSERT(WarnSamplePoolMismatch(&fx.Doc(), strSample));
        CPPUNIT_ASSERT(fx.doc.journal.m_entries.contains(QStringLiteral("box 31608")));
        g_reference.m_strFileName = strPool;
        CPPUNIT_ASSERT(!WarnSamplePoolMismatch(&fx.Doc(), strSample));
        QFile::remove(strPool);
    }

    // Paths past the old limit of 260 characters work like short ones: a sample's pool is
    // found and a portfolio's relative lines are taken below a pool folder that deep.
    void testLongPaths()
    {
        CDocumentFileFixture fx;
        const QString strLong = QStringLiteral("/") + QString(60, u'l') + QStringLiteral("/") + QString(60, u'o') +
                                QStringLiteral("/") + QString(60, u'n') + QStringLiteral("/") + QString(60, u'g');
        const QString strData = GetProgramDataFolder();
        const QString strSampleFolder = strData + QStringLiteral("/samples") + strLong;
        CPPUNIT_ASSERT(QDir().mkpath(strSampleFolder + QStringLiteral("/plans")));
        const QString strPool = strSampleFolder + QStringLiteral("/Kalmoro.xml");
        {
            QFile file(strPool);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        }
        const QString strSample = strSampleFolder + QStringLiteral("/plans/bridge.kpp");
        CPPUNIT_ASSERT(strSample.size() > 260);
        CPPUNIT_ASSERT_EQUAL(S(strPool), S(FindSamplePoolFile(strSample)));
        QFile::remove(strPool);

        CApplicationPoolScope pool;
        const QString strBase = fx.Path("deep") + strLong;
        CPPUNIT_ASSERT(QDir().mkpath(strBase + QStringLiteral("/p")));
        g_reference.m_strFileName = strBase + QStringLiteral("/Kalmoro.xml");
        CPPUNIT_ASSERT(g_reference.m_strFileName.size() > 260);
        {
            QFile file(strBase + QStringLiteral("/p/one.kpj"));
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        }
        const QString strPortfolio = strBase + QStringLiteral("/list.kpp");
        {
            QFile file(strPortfolio);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write("p/one.kpj\n");
        }
        QStringList listProjects;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(strPortfolio, &listProjects, nullptr, nullptr));
        CPPUNIT_ASSERT_EQUAL(S(strBase + QStringLiteral("/p/one.kpj")), S(listProjects.join(u'|')));
    }

    // Generated portfolio files of existing, missing, repeated, relative and absolute lines
    // against the list a plain reading gives: first appearances of existing files in order.
    void testFileListGenerated()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strBase = folder.path();
        g_reference.m_strFileName = strBase + QStringLiteral("/Kalmoro.xml");
        for (int i = 0; i < 8; ++i) {
            QFile file(strBase + QStringLiteral("/p%1.kpj").arg(i));
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        }
        quint32 nSeed = 99;
        auto next = [&nSeed](quint32 nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 16) % nRange;
        };
        for (int nRun = 0; nRun < 50; ++nRun) {
            QByteArray text;
            QStringList listExpected;
            QStringList listSkipped;
            const int nLines = 1 + int(next(12));
            for (int nLine = 0; nLine < nLines; ++nLine) {
                const quint32 nIndex = next(12); // 8-11 do not exist
                const bool bAbsolute = next(2) == 0;
                const QString strName = QStringLiteral("p%1.kpj").arg(nIndex);
                const QString strLine = bAbsolute ? strBase + u'/' + strName : strName;
                text += strLine.toUtf8() + (next(3) == 0 ? "\r\n" : "\n");
                if (next(4) == 0)
                    text += "\n";
                const QString strFull = strBase + u'/' + strName;
                if (nIndex < 8) {
                    if (!listExpected.contains(strFull))
                        listExpected.append(strFull);
                } else if (!listSkipped.contains(strLine)) {
                    listSkipped.append(strLine);
                }
            }
            const QString strPortfolio = strBase + QStringLiteral("/run.kpp");
            {
                QFile file(strPortfolio);
                CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(text);
            }
            QStringList listProjects;
            QStringList listRead;
            CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(strPortfolio, &listProjects, nullptr, &listRead));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), S(listExpected.join(u'|')), S(listProjects.join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), S(listSkipped.join(u'|')), S(listRead.join(u'|')));
        }
    }

    // Generated lists of folders and project files inside and beside the pool's folder: the
    // written lines are the paths below the base folder ("../" for its sibling), folders
    // first, every line ending in CR LF, and reading the file back gives the lists again.
    void testWriterOverGeneratedLists()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strBase = folder.path() + QStringLiteral("/base");
        const QString strBeside = folder.path() + QStringLiteral("/beside");
        g_reference.m_strFileName = strBase + QStringLiteral("/Kalmoro.xml");
        QStringList listAll;
        QStringList listLines;
        for (int i = 0; i < 6; ++i) {
            const bool bBeside = i >= 4;
            const QString strSub = QStringLiteral("d%1").arg(i);
            QDir().mkpath((bBeside ? strBeside : strBase) + u'/' + strSub);
            const QString strFile = (bBeside ? strBeside : strBase) + u'/' + strSub + QStringLiteral("/p %1 ä.kpj").arg(i);
            QFile file(strFile);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            listAll += strFile;
            listLines += (bBeside ? QStringLiteral("../beside/") : QString()) + strSub + QStringLiteral("/p %1 ä.kpj").arg(i);
        }
        quint32 nSeed = 7;
        auto next = [&nSeed](quint32 nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 16) % nRange;
        };
        const QString strPortfolio = strBase + QStringLiteral("/run.kpp");
        for (int nRun = 0; nRun < 40; ++nRun) {
            QStringList listProjects;
            QStringList listFolders;
            QStringList listFolderLines;
            QStringList listProjectLines;
            for (int i = 0; i < 6; ++i) {
                if (next(2) == 0 && !listProjects.contains(listAll[i])) {
                    listProjects += listAll[i];
                    listProjectLines += listLines[i];
                }
            }
            if (next(3) == 0) {
                listFolders += strBase + QStringLiteral("/d0");
                listFolderLines += QStringLiteral("d0");
            }
            CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(strPortfolio, &listProjects, &listFolders));
            QFile file(strPortfolio);
            CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
            QByteArray expected;
            for (const QString& strLine : listFolderLines + listProjectLines)
                expected += strLine.toUtf8() + "\r\n";
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), expected.toStdString(), file.readAll().toStdString());

            QStringList listRead;
            QStringList listFoldersRead;
            CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(strPortfolio, &listRead, &listFoldersRead, nullptr));
            QStringList listExpected = listFolders.isEmpty() ? QStringList() : QStringList{listAll[0]};
            for (const QString& strProject : std::as_const(listProjects)) {
                if (!listExpected.contains(strProject))
                    listExpected += strProject;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), S(listExpected.join(u'|')), S(listRead.join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), S(listFolders.join(u'|')), S(listFoldersRead.join(u'|')));
        }
    }

    // Without the hand-over the portfolio dialog decides; Cancel makes the open fail.
    void testDialogWithoutHandOver()
    {
        CDocumentFileFixture fx;
        const SPortfolioFiles files = WritePortfolioFiles(fx);
        CDocumentFileFixture other;
        CPPUNIT_ASSERT(!other.Doc().OnOpenDocument(files.strPortfolio));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.dialogs.m_listPortfolioShown.size());
        CPPUNIT_ASSERT_EQUAL(0, other.Main()->m_bPortfolio);

        other.dialogs.m_listPortfolio = {files.strFirst};
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(files.strPortfolio));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.Main()->m_packs.GetCount());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentPortfolioTest, "Document");
