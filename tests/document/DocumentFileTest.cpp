// Opening and saving project files through the document: round trips, locks held by other
// processes, saves killed half-way, the repairs of older files and the open by extension.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "foundation/FileUtil.h"
#include "foundation/LockFiles.h"
#include "foundation/MessageBox.h"
#include "tests/ChildProcess.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/files/ArchiveBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <set>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

bool JournalHas(const CDocumentJournal& journal, const QString& strEntry)
{
    return journal.m_entries.contains(strEntry);
}

// A schema-8 project: root 1 with the tasks of the names, ids 3, 4, ... in order, and the
// finish-start links (start id, finish id) without delay.
QByteArray Schema8Project(const QStringList& listTasks, const QList<std::pair<quint32, quint32>>& listLinks)
{
    QFile pool(PoolCacheDataPath());
    CPPUNIT_ASSERT(pool.open(QIODevice::ReadOnly));
    const QByteArray poolXml = pool.readAll();
    auto shape = [](CArchiveBytes& b, quint32 nParent, const QString& strName, quint32 nId, quint32 nWbs) {
        b.U32(nParent).Text(strName).U32(nId).U32(1719820800).U32(1719849600).I32(5).I32(6).Text(QString());
        b.U32(nWbs).I32(0).I32(0);
    };
    auto task = [&shape](CArchiveBytes& b, const QString& strName, quint32 nId, quint32 nWbs) {
        shape(b, 1, strName, nId, nWbs);
        b.I32(0).I32(0).I32(1).I32(0).I32(0);
        b.U32(28800).D(0.0).I32(2);
        b.I32(0).I32(0).I32(0).I32(0).I32(0);
    };
    CArchiveBytes b;
    b.Text(QStringLiteral("VELMORAX-PRJ")).I32(8).U32(3600).U32(0).U32(0).Narrow(poolXml);
    b.Text(QStringLiteral("Footer")).U32(1720000000);
    shape(b, 0, QStringLiteral("Old project"), 1, 0);
    b.I32(0); // sub-packs
    b.I32(qint32(listTasks.size()));
    for (qsizetype i = 0; i < listTasks.size(); ++i)
        task(b, listTasks[i], quint32(3 + i), quint32(1 + i));
    b.I32(0); // corridors
    b.I32(qint32(listLinks.size()));
    for (const auto& [nStart, nFinish] : listLinks)
        b.U32(nStart).U32(nFinish).I32(0).I32(0);
    b.I32(0);                             // groups
    b.I32(0).I32(0).I32(0).I32(0).I32(0); // shared lists 0-4
    b.I32(0);                             // baselines
    return b.m_data;
}

// Tasks 3, 4, 5 and the links 3 -> 4, 4 -> 5 and 3 -> 5 (the last one says nothing that the
// chain does not).
QByteArray Schema8Project()
{
    return Schema8Project({QStringLiteral("Dig"), QStringLiteral("Build"), QStringLiteral("Check")},
                          {{3, 4}, {4, 5}, {3, 5}});
}

} // namespace

class CDocumentFileTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentFileTest);
    CPPUNIT_TEST(testProjectRoundTrip);
    CPPUNIT_TEST(testUnchangedOpenLeavesNoLoadBaseline);
    CPPUNIT_TEST(testLockedByOtherProcess);
    CPPUNIT_TEST(testLockedCancelGivesNewProject);
    CPPUNIT_TEST(testSaveTargetLockedKeepsOldLock);
    CPPUNIT_TEST(testTemplateSaveKeepsTheProjectsLock);
    CPPUNIT_TEST(testLockUnmadeOpensReadOnly);
    CPPUNIT_TEST(testKilledSaveLeavesWholeFile);
    CPPUNIT_TEST(testFailedSaveAsKeepsTarget);
    CPPUNIT_TEST(testSchema8Repairs);
    CPPUNIT_TEST(testSchema8RedundantLinksGenerated);
    CPPUNIT_TEST(testIdsAbove10000Renumbered);
    CPPUNIT_TEST(testArrangeNumberOrder);
    CPPUNIT_TEST(testArrangeNumberGenerated);
    CPPUNIT_TEST(testNoDelayLinksReported);
    CPPUNIT_TEST(testOpenByExtension);
    CPPUNIT_TEST(testBackupFile);
    CPPUNIT_TEST(testNewDocument);
    CPPUNIT_TEST(testNewAfterOpenReleasesFile);
    CPPUNIT_TEST(testSaveAsProposesName);
    CPPUNIT_TEST(testNotesLength);
    CPPUNIT_TEST(testTemplateOpen);
    CPPUNIT_TEST(testCommandTakesPanelChanges);
    CPPUNIT_TEST_SUITE_END();

public:
    // Save, open, save again: the second file equals the first byte for byte, and the
    // project keeps its tasks, links and names.
    void testProjectRoundTrip()
    {
        QString strFirst;
        {
            CDocumentFileFixture fx;
            fx.BuildProject();
            strFirst = fx.Path("plan.kpj");
            fx.Doc().m_pBase->m_typeSource = 0;
            CPPUNIT_ASSERT(fx.Doc().OnSaveDocument(strFirst));
            CPPUNIT_ASSERT(fx.Doc().m_pLock->IsLocked());
            CPPUNIT_ASSERT(QFileInfo::exists(GetLockFilePath(strFirst)));
            fx.Doc().OnCloseDocument();
            CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(strFirst)));
            CDocumentFileFixture::SetFileTime(strFirst);

            CDocumentFileFixture second;
            CPPUNIT_ASSERT(second.Doc().OpenDocumentFile(strFirst));
            CPack* pMain = second.Main();
            CPPUNIT_ASSERT_EQUAL(S(QFileInfo(strFirst).absoluteFilePath()), S(second.Doc().GetPathName()));
            CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(pMain->GetTaskCount()));
            CPPUNIT_ASSERT(pMain->GetTaskById(11) && pMain->GetTaskById(12));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), pMain->GetTaskById(11)->m_serialsNext.GetCount());
            CPPUNIT_ASSERT_EQUAL(0, second.Doc().m_pBase->m_typeSource);
            CPPUNIT_ASSERT(!second.Doc().IsModified());

            const QString strSecond = fx.Path("plan2.kpj");
            CPPUNIT_ASSERT(second.Doc().OnSaveDocument(strSecond));
            second.Doc().OnCloseDocument();
            CDocumentFileFixture::SetFileTime(strSecond);
            const QString strThird = fx.Path("plan3.kpj");
            CDocumentFileFixture third;
            CPPUNIT_ASSERT(third.Doc().OnOpenDocument(strSecond));
            CPPUNIT_ASSERT(third.Doc().m_pLock->IsLocked());
            CPPUNIT_ASSERT(third.Doc().OnSaveDocument(strThird));
            // The file path field names each file; apart from it the bytes agree.
            std::unique_ptr<CPack> pSecond = CDocumentFileFixture::ReadProject(strSecond);
            std::unique_ptr<CPack> pThird = CDocumentFileFixture::ReadProject(strThird);
            CPPUNIT_ASSERT(pSecond && pThird);
            pThird->m_strPath = pSecond->m_strPath;
            // The time of reading is the clock at each open; the two opens may fall into different seconds.
            for (CPack* pRead : {pSecond.get(), pThird.get()}) {
                CPacks packs;
                packs.AddTail(pRead);
                pRead->GetAllPacks(packs);
                for (CPack* pPack : packs)
                    pPack->m_timeRead = 0;
            }
            CPPUNIT_ASSERT(CDocumentFileFixture::ProjectBytes(pSecond.get(), true) ==
                           CDocumentFileFixture::ProjectBytes(pThird.get(), true));
        }
    }

    // A project that needs no change keeps no temporary load baseline and shows no box.
    void testUnchangedOpenLeavesNoLoadBaseline()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("plain.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);

        CDocumentFileFixture other;
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), other.Main()->m_plans.GetCount());
        CPPUNIT_ASSERT(other.Doc().m_mapPlanTemp.IsEmpty());
        for (const QString& strEntry : other.doc.journal.m_entries)
            CPPUNIT_ASSERT_MESSAGE(S(strEntry), !strEntry.startsWith(u"box"));
        CPPUNIT_ASSERT_EQUAL(CDocumentFileFixture::nFileTime +
                                 QDateTime::fromSecsSinceEpoch(CDocumentFileFixture::nFileTime).offsetFromUtc(),
                             other.Main()->m_timeUpdate);
    }

    // Another process holds the project (it saved it and keeps its lock file): the open asks
    // with the holder's line, and OK opens the file read-only without a lock of our own.
    void testLockedByOtherProcess()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strSource = fx.Path("source.kpj");
        const QString strPath = fx.Path("shared.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strSource);
        CChildProcess holder({QStringLiteral("doc-save-hold"), strSource, strPath});
        CPPUNIT_ASSERT_EQUAL(std::string("saved 1"), S(holder.ReadLine()));
        const QString strOwner = ReadFirstLineOfFile(GetLockFilePath(strPath));
        CPPUNIT_ASSERT(strOwner.contains(QStringLiteral("User:")));

        CDocumentFileFixture other;
        other.doc.boxes.m_answers = {IDOK};
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strPath));
        CPPUNIT_ASSERT_EQUAL(1, other.Doc().m_bReadOnly);
        CPPUNIT_ASSERT(!other.Doc().m_pLock->IsLocked());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.doc.boxes.m_requests.size());
        const SMessageBoxRequest& request = other.doc.boxes.m_requests.first();
        CPPUNIT_ASSERT_EQUAL(25710, request.nMessageId);
        CPPUNIT_ASSERT_MESSAGE(S(request.strText), request.strText.contains(strOwner));
        CPPUNIT_ASSERT(JournalHas(other.doc.journal, QStringLiteral("send 1068")));
        CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(other.Main()->GetTaskCount()));
        // The holder's file is untouched by the read-only document.
        CPPUNIT_ASSERT_EQUAL(S(strOwner), S(ReadFirstLineOfFile(GetLockFilePath(strPath))));
    }

    void testLockedCancelGivesNewProject()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("held.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        CChildProcess holder({QStringLiteral("lockfile"), GetLockFilePath(strPath)});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), S(holder.ReadLine()));

        CDocumentFileFixture other;
        other.doc.boxes.m_answers = {IDCANCEL};
        CPPUNIT_ASSERT(!other.Doc().OnOpenDocument(strPath));
        CPack* pMain = other.Main();
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(pMain->GetTaskCount()));
        CPPUNIT_ASSERT_EQUAL(CKalmoroDoc::nNewProjectSeconds, pMain->m_timeFinish - pMain->m_timeStart);
        CPPUNIT_ASSERT(!other.Doc().m_pLock->IsLocked());
    }

    // Saving onto a file another process holds is refused with the holder's line; the
    // document keeps its own lock and the other file is not touched.
    void testSaveTargetLockedKeepsOldLock()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strOwn = fx.Path("own.kpj");
        const QString strForeign = fx.Path("foreign.kpj");
        CPPUNIT_ASSERT(fx.Doc().OnSaveDocument(strOwn));
        CDocumentFileFixture::WriteProject(fx.Main(), strForeign);
        const QByteArray bytesForeign = CDocumentFileFixture::FileBytes(strForeign);
        CChildProcess holder({QStringLiteral("lockfile"), GetLockFilePath(strForeign)});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), S(holder.ReadLine()));

        CPPUNIT_ASSERT(!fx.Doc().OnSaveDocument(strForeign));
        CPPUNIT_ASSERT(JournalHas(fx.doc.journal, QStringLiteral("box 25710")));
        CPPUNIT_ASSERT(fx.Doc().m_pLock->IsLocked());
        CPPUNIT_ASSERT_EQUAL(S(GetLockFilePath(QFileInfo(strOwn).absoluteFilePath())),
                             S(fx.Doc().m_pLock->GetLockPath()));
        CPPUNIT_ASSERT(bytesForeign == CDocumentFileFixture::FileBytes(strForeign));
    }

    // A template is a copy: it is written with the project and the document keeps the lock of
    // its own file, so that no one else opens that file for writing meanwhile; the template
    // is not held afterwards. A copy onto a file another process holds is refused with the
    // holder's line.
    void testTemplateSaveKeepsTheProjectsLock()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strOwn = fx.Path("own.kpj");
        const QString strOwnLock = GetLockFilePath(QFileInfo(strOwn).absoluteFilePath());
        CPPUNIT_ASSERT(fx.Doc().DoSave(strOwn, 1));
        fx.Doc().SetModifiedFlag(true);
        const QString strTemplate = fx.Path("template.kpj");
        fx.dialogs.m_strSavePath = strTemplate;

        fx.Doc().OnFileSaveTemplate();

        std::unique_ptr<CPack> pRead = CDocumentFileFixture::ReadProject(strTemplate);
        CPPUNIT_ASSERT(pRead);
        CPPUNIT_ASSERT(pRead->GetTaskById(13) != nullptr);
        CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(QFileInfo(strTemplate).absoluteFilePath())));
        CPPUNIT_ASSERT(fx.Doc().m_pLock->IsLocked());
        CPPUNIT_ASSERT_EQUAL(S(strOwnLock), S(fx.Doc().m_pLock->GetLockPath()));
        CPPUNIT_ASSERT(QFileInfo::exists(strOwnLock));
        CPPUNIT_ASSERT_EQUAL(S(strOwn), S(fx.Doc().GetPathName()));
        CPPUNIT_ASSERT(fx.Doc().IsModified());

        const QString strHeld = fx.Path("held.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strHeld);
        const QByteArray bytesHeld = CDocumentFileFixture::FileBytes(strHeld);
        CChildProcess holder({QStringLiteral("lockfile"), GetLockFilePath(strHeld)});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), S(holder.ReadLine()));
        fx.dialogs.m_strSavePath = strHeld;
        fx.doc.journal.Clear();
        fx.Doc().OnFileSaveTemplate();
        CPPUNIT_ASSERT(JournalHas(fx.doc.journal, QStringLiteral("box 25710")));
        CPPUNIT_ASSERT(bytesHeld == CDocumentFileFixture::FileBytes(strHeld));
        CPPUNIT_ASSERT_EQUAL(S(strOwnLock), S(fx.Doc().m_pLock->GetLockPath()));
        CPPUNIT_ASSERT(QFileInfo::exists(strOwnLock));
    }

    // A lock file that cannot be made (a link or a folder planted at its path) is not a
    // holder: the open says that the lock could not be made and why, and opens read-only
    // without following the link; a save onto such a file is refused the same way.
    void testLockUnmadeOpensReadOnly()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("planted.kpj");
        const QString strVictim = fx.Path("victim.txt");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        {
            QFile victim(strVictim);
            CPPUNIT_ASSERT(victim.open(QIODevice::WriteOnly));
            victim.write("Computer:elsewhere  User:someone\n");
        }
        const QByteArray bytesVictim = CDocumentFileFixture::FileBytes(strVictim);
        CPPUNIT_ASSERT(QFile::link(strVictim, GetLockFilePath(strPath)));

        {
            CDocumentFileFixture other;
            CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strPath));
            CPPUNIT_ASSERT_EQUAL(1, other.Doc().m_bReadOnly);
            CPPUNIT_ASSERT(!other.Doc().m_pLock->IsLocked());
            CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(other.Main()->GetTaskCount()));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.doc.boxes.m_requests.size());
            const SMessageBoxRequest& request = other.doc.boxes.m_requests.first();
            CPPUNIT_ASSERT_EQUAL(61720, request.nMessageId);
            CPPUNIT_ASSERT_MESSAGE(S(request.strText), request.strText.contains(QStringLiteral("a link stands")));
            CPPUNIT_ASSERT_MESSAGE(S(request.strText), !request.strText.contains(QStringLiteral("someone")));
            CPPUNIT_ASSERT(bytesVictim == CDocumentFileFixture::FileBytes(strVictim));
        }

        // Saving onto a file whose lock path is a folder: refused, the own lock kept.
        const QString strOwn = fx.Path("own.kpj");
        const QString strTarget = fx.Path("target.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strTarget);
        const QByteArray bytesTarget = CDocumentFileFixture::FileBytes(strTarget);
        CPPUNIT_ASSERT(QDir().mkpath(GetLockFilePath(strTarget)));
        CPPUNIT_ASSERT(fx.Doc().OnSaveDocument(strOwn));
        CPPUNIT_ASSERT(!fx.Doc().OnSaveDocument(strTarget));
        CPPUNIT_ASSERT_EQUAL(61721, fx.doc.boxes.m_requests.last().nMessageId);
        CPPUNIT_ASSERT(bytesTarget == CDocumentFileFixture::FileBytes(strTarget));
        CPPUNIT_ASSERT_EQUAL(S(GetLockFilePath(QFileInfo(strOwn).absoluteFilePath())),
                             S(fx.Doc().m_pLock->GetLockPath()));
    }

    // A save killed at each step of its write (in a child process that waits at the step
    // to be killed) leaves the old file whole until the new one replaces it, and the new
    // one whole afterwards; a first save killed before that leaves no target at all.
    void testKilledSaveLeavesWholeFile()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        for (int i = 0; i < 40; ++i)
            fx.doc.model.AddTask(fx.Main(), 100 + i, July2024(1) + 8 * nHour, 8 * nHour);
        const QString strSource = fx.Path("source.kpj");
        const QString strTarget = fx.Path("target.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strSource);
        const QString strOldName = fx.Main()->m_strName;

        for (const bool bTargetExists : {true, false}) {
            for (int nStep = 0; nStep <= int(EFileWriteStep::Replaced); ++nStep) {
                const std::string strCase = std::to_string(nStep) + (bTargetExists ? " over a file" : " first save");
                QFile::remove(strTarget);
                QFile::remove(GetLockFilePath(strTarget));
                if (bTargetExists)
                    CPPUNIT_ASSERT(QFile::copy(strSource, strTarget));
                CChildProcess saver({QStringLiteral("doc-save-stop"), strSource, strTarget, QString::number(nStep)});
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, "at " + std::to_string(nStep), S(saver.ReadLine()));
                saver.Kill();
                const bool bReplaced = nStep == int(EFileWriteStep::Replaced);
                if (!bTargetExists && !bReplaced) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, !QFileInfo::exists(strTarget));
                    continue;
                }
                std::unique_ptr<CPack> pRead = CDocumentFileFixture::ReadProject(strTarget);
                CPPUNIT_ASSERT_MESSAGE(strCase, pRead != nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(bReplaced ? QStringLiteral("Version A") : strOldName),
                                             S(pRead->m_strName));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(43), qint64(pRead->GetTaskCount()));
            }
        }
    }

    // A save-as whose write fails after the target's lock was taken leaves the existing
    // target as it was, keeps the document modified with its own lock, and says why.
    void testFailedSaveAsKeepsTarget()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strOwn = fx.Path("own.kpj");
        const QString strTarget = fx.Path("existing.kpj");
        fx.Main()->m_strName = QStringLiteral("Existing");
        CDocumentFileFixture::WriteProject(fx.Main(), strTarget);
        const QByteArray bytesTarget = CDocumentFileFixture::FileBytes(strTarget);
        fx.Main()->m_strName = QStringLiteral("Changed");
        static EFileWriteStep s_failAt;
        struct SHookScope {
            FileWriteStepHook pPrevious =
                SetFileWriteStepHook([](EFileWriteStep step) { return step == s_failAt ? ENOSPC : 0; });
            ~SHookScope() { SetFileWriteStepHook(pPrevious); }
        };
        static const struct {
            const char* pszName;
            bool bOwnLock;
            EFileWriteStep step;
        } cases[] = {
            {"new document, fails when opened", false, EFileWriteStep::Opened},
            {"new document, fails half-way", false, EFileWriteStep::HalfWritten},
            {"own file held, fails before the rename", true, EFileWriteStep::Written},
            {"own file held, fails half-way", true, EFileWriteStep::HalfWritten},
        };
        for (const auto& c : cases) {
            fx.Doc().OnCloseDocument();
            if (c.bOwnLock)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Doc().OnSaveDocument(strOwn));
            fx.Doc().SetModifiedFlag(true);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Doc().IsModified());
            const qsizetype nBoxes = fx.doc.boxes.m_requests.size();
            fx.dialogs.m_strSavePath = strTarget;
            s_failAt = c.step;
            {
                SHookScope hook;
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.Doc().DoSave(QString(), 1));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bytesTarget == CDocumentFileFixture::FileBytes(strTarget));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Doc().IsModified());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.boxes.m_requests.size() == nBoxes + 1);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !QFileInfo::exists(GetLockFilePath(strTarget)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bOwnLock, fx.Doc().m_pLock->IsLocked());
            if (c.bOwnLock)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, S(GetLockFilePath(QFileInfo(strOwn).absoluteFilePath())),
                                             S(fx.Doc().m_pLock->GetLockPath()));
        }
    }

    // Schema 8 is below 102, 106 and 111: the pool's ids are repaired, the parents set, the
    // redundant link 3 -> 5 goes and every shape gets a UUID.
    void testSchema8Repairs()
    {
        CDocumentFileFixture fx;
        const QString strPath = fx.Path("old.kpj");
        {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(Schema8Project());
        }
        CPPUNIT_ASSERT(fx.Doc().OnOpenDocument(strPath));
        CPack* pMain = fx.Main();
        CPPUNIT_ASSERT_EQUAL(std::string("Old project"), S(pMain->m_strName));
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), tasks.GetCount());
        CSerials links;
        pMain->GetAllSerials(links, 6, false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), links.GetCount());
        CTask* pDig = pMain->GetTaskById(3);
        CTask* pCheck = pMain->GetTaskById(5);
        CPPUNIT_ASSERT(pDig && pCheck);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pDig->m_serialsNext.GetCount());
        CPPUNIT_ASSERT(pDig->m_serialsNext.GetHead()->m_pFinish != pCheck);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pCheck->m_serialsPrevious.GetCount());
        for (const CTask* pTask : tasks) {
            CPPUNIT_ASSERT(pTask->m_pParent == pMain);
            CPPUNIT_ASSERT(!pTask->m_strUUID.isEmpty());
        }
        CPPUNIT_ASSERT(!pMain->m_strUUID.isEmpty());
    }

    // Generated schema-8 networks (links from lower to higher ids, so no cycle): the open keeps
    // exactly the links of the transitive reduction, a link u -> v going when v can be reached
    // from another successor of u over the file's links.
    void testSchema8RedundantLinksGenerated()
    {
        std::mt19937 random(811);
        for (int nCase = 0; nCase < 12; ++nCase) {
            const int nTasks = 3 + int(random() % 14);
            QStringList listTasks;
            for (int i = 0; i < nTasks; ++i)
                listTasks.append(QStringLiteral("T%1").arg(i));
            std::set<std::pair<quint32, quint32>> links;
            const int nTries = int(random() % unsigned(2 * nTasks + 1));
            for (int k = 0; k < nTries; ++k) {
                const quint32 a = 3 + random() % unsigned(nTasks);
                const quint32 c = 3 + random() % unsigned(nTasks);
                if (a != c)
                    links.insert({std::min(a, c), std::max(a, c)});
            }
            // The plain check: reachability by depth-first search over the file's links.
            const auto reaches = [&links](quint32 nFrom, quint32 nTo) {
                std::vector<quint32> stack{nFrom};
                std::set<quint32> seen;
                while (!stack.empty()) {
                    const quint32 n = stack.back();
                    stack.pop_back();
                    if (n == nTo)
                        return true;
                    if (!seen.insert(n).second)
                        continue;
                    for (const auto& [nStart, nFinish] : links)
                        if (nStart == n)
                            stack.push_back(nFinish);
                }
                return false;
            };
            std::set<std::pair<quint32, quint32>> expected;
            for (const auto& [nStart, nFinish] : links) {
                bool bRedundant = false;
                for (const auto& [nOtherStart, nOther] : links)
                    if (nOtherStart == nStart && nOther != nFinish && reaches(nOther, nFinish))
                        bRedundant = true;
                if (!bRedundant)
                    expected.insert({nStart, nFinish});
            }

            CDocumentFileFixture fx;
            const QString strPath = fx.Path("generated.kpj");
            {
                QFile file(strPath);
                CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
                file.write(Schema8Project(listTasks, QList<std::pair<quint32, quint32>>(links.begin(), links.end())));
            }
            CPPUNIT_ASSERT(fx.Doc().OnOpenDocument(strPath));
            CSerials read;
            fx.Main()->GetAllSerials(read, 6, false);
            std::set<std::pair<quint32, quint32>> kept;
            for (const CSerial* pSerial : read)
                kept.insert({quint32(pSerial->m_pStart->m_nId), quint32(pSerial->m_pFinish->m_nId)});
            CPPUNIT_ASSERT_EQUAL(size_t(read.GetCount()), kept.size());
            CPPUNIT_ASSERT(expected == kept);
        }
    }

    // Ids above 10000 are renumbered on load: tasks 1..n in network order, the old id kept
    // in the sort key; links and names follow their tasks.
    void testIdsAbove10000Renumbered()
    {
        CDocumentFileFixture fx;
        CPack* pRoot = fx.Main();
        pRoot->m_timeStart = July2024(1);
        pRoot->m_timeFinish = July2024(20);
        CTask* pA = fx.doc.model.AddTask(pRoot, 20001, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.doc.model.AddTask(pRoot, 20002, July2024(2) + 8 * nHour, 8 * nHour);
        pA->m_strName = QStringLiteral("First");
        pB->m_strName = QStringLiteral("Second");
        fx.doc.model.AddLink(pB, pA);
        const QString strPath = fx.Path("big.kpj");
        CDocumentFileFixture::WriteProject(pRoot, strPath);

        CDocumentFileFixture other;
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strPath));
        CPack* pMain = other.Main();
        CPPUNIT_ASSERT(pMain->GetMaxId() <= 10000);
        CTask* pFirst = pMain->GetTaskById(1);
        CTask* pSecond = pMain->GetTaskById(2);
        CPPUNIT_ASSERT(pFirst && pSecond);
        // "Second" has no predecessor: level 0, so it comes first.
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), S(pFirst->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("First"), S(pSecond->m_strName));
        CPPUNIT_ASSERT(pFirst->m_serialsNext.GetHead()->m_pFinish == pSecond);
    }

    // Levels by the links, then network y, then old id.
    void testArrangeNumberOrder()
    {
        CModelFixture model;
        CPack* pRoot = model.Root();
        CPack* pSub = model.AddPack(pRoot, 50);
        CTask* p7 = model.AddTask(pRoot, 7, July2024(1), 8 * nHour);
        CTask* p3 = model.AddTask(pSub, 3, July2024(1), 8 * nHour);
        CTask* p9 = model.AddTask(pRoot, 9, July2024(1), 8 * nHour);
        CTask* p5 = model.AddTask(pSub, 5, July2024(1), 8 * nHour);
        p7->m_pointPert = {10, 300};
        p3->m_pointPert = {10, 100};
        p9->m_pointPert = {10, 100};
        p5->m_pointPert = {10, 500};
        model.AddLink(p7, p5);
        model.AddLink(p5, p3);
        CPPUNIT_ASSERT_EQUAL(2u, ArrangeNumberCount(pRoot));
        CPPUNIT_ASSERT(ArrangeNumber(pRoot));
        // Level 0: 9 (y 100) then 7 (y 300); level 1: 5; level 2: 3; then the sub-pack.
        struct SCase {
            const char* pszName;
            const CShape* pShape;
            qint64 nId;
            qint64 nOld;
        };
        const SCase cases[] = {{"root", pRoot, 0, 1}, {"task 9", p9, 1, 9}, {"task 7", p7, 2, 7},
                               {"task 5", p5, 3, 5},  {"task 3", p3, 4, 3}, {"pack 50", pSub, 5, 50}};
        for (const SCase& item : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nId, item.pShape->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nOld, item.pShape->m_nSortKey);
        }
        CPPUNIT_ASSERT(pRoot->GetTaskById(4) == p3);
    }

    // Generated networks: ids stay unique and dense, and every link goes from a lower id to
    // a higher one when the network has no cycle (levels grow along links).
    void testArrangeNumberGenerated()
    {
        std::mt19937 random(7);
        for (int nRun = 0; nRun < 40; ++nRun) {
            CModelFixture model;
            CPack* pRoot = model.Root();
            const int nTasks = 2 + int(random() % 25);
            QList<CTask*> tasks;
            for (int i = 0; i < nTasks; ++i) {
                CTask* pTask = model.AddTask(pRoot, 30000 + qint64(random() % 100000), July2024(1), 8 * nHour);
                pTask->m_pointPert = {0, int(random() % 5)};
                tasks.append(pTask);
            }
            // Links only forward in creation order: no cycle.
            for (int i = 0; i < nTasks; ++i) {
                for (int j = i + 1; j < nTasks; ++j) {
                    if (random() % 6 == 0)
                        model.AddLink(tasks[i], tasks[j]);
                }
            }
            ArrangeNumber(pRoot);
            QSet<qint64> ids;
            for (const CTask* pTask : tasks) {
                CPPUNIT_ASSERT(pTask->m_nId >= 1 && pTask->m_nId <= nTasks);
                ids.insert(pTask->m_nId);
                for (const CSerial* pSerial : pTask->m_serialsNext)
                    CPPUNIT_ASSERT(pSerial->m_pStart->m_nId < pSerial->m_pFinish->m_nId);
            }
            CPPUNIT_ASSERT_EQUAL(qsizetype(nTasks), ids.size());
        }
    }

    void testNoDelayLinksReported()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CTask* pA = fx.doc.Task(11);
        pA->m_serialsNext.GetHead()->m_nTypeLink = 1;
        pA->m_strName = QStringLiteral("Dig");
        fx.doc.Task(12)->m_strName = QStringLiteral("Build");
        const QString strPath = fx.Path("nodelay.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);

        CDocumentFileFixture other;
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strPath));
        CTask* pRead = other.Main()->GetTaskById(11);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pRead->m_serialsNext.GetHead()->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.doc.boxes.m_requests.size());
        const SMessageBoxRequest& request = other.doc.boxes.m_requests.first();
        CPPUNIT_ASSERT_EQUAL(26542, request.nMessageId);
        const QString strLine = pRead->GetNumberText() + QStringLiteral(" Dig  ->  ") +
                                other.Main()->GetTaskById(12)->GetNumberText() + QStringLiteral(" Build");
        CPPUNIT_ASSERT_MESSAGE(S(request.strText), request.strText.contains(strLine));
    }

    // The open by extension: the reader, the message and the source kind each gives.
    void testOpenByExtension()
    {
        const QString strFormats = qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/");
        const QString strGaeb = strFormats + QStringLiteral("gaeb/");
        struct SCase {
            const char* pszName;
            QString strSource; // copied under the name; empty: no file at all
            QString strName;
            bool bOpened;
            int nBox;    // the box shown, 0 for none
            int nSource; // the source kind after the open
        };
        const SCase cases[] = {
            {"GAEB 90 by d83", strGaeb + QStringLiteral("bill.d83"), QStringLiteral("bill.d83"), true, 0, 4},
            {"GAEB 90 by p83", strGaeb + QStringLiteral("bill.p83"), QStringLiteral("bill.p83"), true, 0, 4},
            {"GAEB XML by x83", strGaeb + QStringLiteral("bill.x83"), QStringLiteral("bill.x83"), true, 0, 4},
            {"upper case extension", strGaeb + QStringLiteral("bill.d83"), QStringLiteral("BILL.D83"), true, 0, 4},
            {"ARPS by arp", strFormats + QStringLiteral("arps/estimate.arp"), QStringLiteral("estimate.arp"), true, 0,
             8},
            {"delimited text by csv", strFormats + QStringLiteral("csv/levels.csv"), QStringLiteral("levels.csv"), true,
             0, 9},
            {"x87 is no GAEB phase", strGaeb + QStringLiteral("bill.x83"), QStringLiteral("bill.x87"), false, 25687, 0},
            {"d87 is no GAEB phase", strGaeb + QStringLiteral("bill.d83"), QStringLiteral("bill.d87"), false, 25687, 0},
            {"unknown extension", strGaeb + QStringLiteral("bill.d83"), QStringLiteral("bill.abc"), false, 25687, 0},
            {"missing file", QString(), QStringLiteral("none.kpj"), false, 25688, 0},
        };
        for (const SCase& item : cases) {
            CDocumentFileFixture fx;
            const QString strPath = fx.Path(item.strName);
            if (!item.strSource.isEmpty())
                CPPUNIT_ASSERT_MESSAGE(item.pszName, QFile::copy(item.strSource, strPath));
            fx.Doc().m_pBase->m_typeSource = 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bOpened, fx.Doc().OnOpenDocument(strPath));
            if (item.nBox)
                CPPUNIT_ASSERT_MESSAGE(item.pszName,
                                       JournalHas(fx.doc.journal, QStringLiteral("box %1").arg(item.nBox)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nSource, fx.Doc().m_pBase->m_typeSource);
            if (item.bOpened)
                CPPUNIT_ASSERT_MESSAGE(item.pszName, fx.Main()->GetTaskCount() > 0);
        }
        // Through the template's open every such document becomes a project file.
        CDocumentFileFixture fx;
        const QString strPath = fx.Path("bill.d83");
        CPPUNIT_ASSERT(QFile::copy(strGaeb + QStringLiteral("bill.d83"), strPath));
        CPPUNIT_ASSERT(fx.Doc().OpenDocumentFile(strPath));
        CPPUNIT_ASSERT_EQUAL(0, fx.Doc().m_pBase->m_typeSource);
        // An import keeps no path: the next save asks for a name.
        CPPUNIT_ASSERT(fx.Doc().GetPathName().isEmpty());
    }

    // A backup of a document never saved starts with the empty text; opening it restores
    // the project and remembers the backup.
    void testBackupFile()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strBackup = fx.Path("auto.mbk");
        CPPUNIT_ASSERT(fx.Doc().StoreAutoRecoveryInformation(strBackup));
        CPPUNIT_ASSERT_EQUAL(S(strBackup), S(fx.Doc().m_strAutoSaveFile));
        const QByteArray bytes = CDocumentFileFixture::FileBytes(strBackup);
        CPPUNIT_ASSERT(bytes.startsWith(QByteArray("\xFF\xFE\xFF\x00", 4)));

        CDocumentFileFixture other;
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strBackup));
        CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(other.Main()->GetTaskCount()));
        CPPUNIT_ASSERT(other.Doc().m_strRecoveredPath.isEmpty());
        CPPUNIT_ASSERT_EQUAL(S(strBackup), S(other.Doc().m_strAutoSaveFile));
        other.Doc().m_strAutoSaveFile.clear();
        fx.Doc().m_strAutoSaveFile.clear();

        // A saved document's backup names its path.
        const QString strPath = fx.Path("named.kpj");
        CPPUNIT_ASSERT(fx.Doc().OnSaveDocument(strPath));
        fx.Doc().SetPathName(strPath, false);
        CPPUNIT_ASSERT(fx.Doc().StoreAutoRecoveryInformation(strBackup));
        fx.Doc().m_strAutoSaveFile.clear();
        CDocumentFileFixture third;
        CPPUNIT_ASSERT(third.Doc().OnOpenDocument(strBackup));
        CPPUNIT_ASSERT_EQUAL(S(strPath), S(third.Doc().m_strRecoveredPath));
        third.Doc().m_strAutoSaveFile.clear();
    }

    void testNewDocument()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const qint64 timeSaved = g_timeTestFixedStart;
        g_timeTestFixedStart = July2024(15);
        const int nSavedInstance = g_nInstance;
        g_nInstance = 3;
        fx.Main()->m_nCategoryId = 4;
        fx.Main()->m_nStatusId = 5;
        fx.Main()->m_nCustomerId = 6;
        // The view filters' lists of elements kept visible name shapes of the old tree.
        CBase& base = *fx.Doc().m_pBase;
        const CResourceFilter* const pFilters[] = {base.m_pFilterTask, base.m_pFilterResource, base.m_pFilterFavorit, base.m_pFilterAdd};
        for (CResourceFilter* pFilter : {base.m_pFilterTask, base.m_pFilterResource, base.m_pFilterFavorit, base.m_pFilterAdd}) {
            CPPUNIT_ASSERT(pFilter);
            pFilter->m_listShapes.AddTail(fx.Main()->m_tasks.GetHead());
        }
        CPPUNIT_ASSERT(fx.Doc().OnNewDocument());
        for (const CResourceFilter* pFilter : pFilters)
            CPPUNIT_ASSERT(pFilter->m_listShapes.IsEmpty());
        CPack* pMain = fx.Main();
        // The new project names no pool records of the last one.
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nCategoryId);
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nStatusId);
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nCustomerId);
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(pMain->GetTaskCount()));
        CPPUNIT_ASSERT_EQUAL(July2024(15), pMain->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(15) + CKalmoroDoc::nNewProjectSeconds, pMain->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(15), pMain->m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(July2024(15), fx.Doc().m_pBase->m_pLineControl->m_time);
        CPPUNIT_ASSERT(pMain->m_strName.contains(u'3'));
        CPPUNIT_ASSERT(JournalHas(
            fx.doc.journal, QStringLiteral("send 1047 %1 nopurge").arg(quint64(reinterpret_cast<quintptr>(pMain)))));
        g_timeTestFixedStart = timeSaved;
        g_nInstance = nSavedInstance;
    }

    // New after a read-only open starts writable (so new work is offered for saving); New
    // after an own file gives its lock back; every layout set forgets its open packs; the
    // read time is the time of creation, and of the read for an opened file.
    void testNewAfterOpenReleasesFile()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strHeld = fx.Path("held.kpj");
        const QString strOwn = fx.Path("own.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strHeld);
        CDocumentFileFixture::WriteProject(fx.Main(), strOwn);
        CChildProcess holder({QStringLiteral("lockfile"), GetLockFilePath(strHeld)});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), S(holder.ReadLine()));

        CDocumentFileFixture other;
        other.doc.boxes.m_answers = {IDOK};
        const qint64 timeBeforeOpen = GetNowModelTime();
        CPPUNIT_ASSERT(other.Doc().OnOpenDocument(strHeld));
        CPPUNIT_ASSERT(other.Main()->m_timeRead >= timeBeforeOpen && other.Main()->m_timeRead <= GetNowModelTime());
        CPPUNIT_ASSERT_EQUAL(1, other.Doc().m_bReadOnly);
        CConfig& config = other.Main()->m_config.Get();
        config.m_arrControlConfig[2].m_lstOpenItems.AddTail(QStringLiteral("a"));
        config.m_arrControlConfigAdd[14].m_lstOpenItems.AddTail(QStringLiteral("b"));
        const qint64 timeBeforeNew = GetNowModelTime();
        CPPUNIT_ASSERT(other.Doc().OnNewDocument());
        CPPUNIT_ASSERT(other.Main()->m_timeRead >= timeBeforeNew && other.Main()->m_timeRead <= GetNowModelTime());
        CPPUNIT_ASSERT_EQUAL(0, other.Doc().m_bReadOnly);
        other.Doc().SetModifiedFlag(true);
        CPPUNIT_ASSERT(other.Doc().IsModified());
        const CConfig& fresh = other.Main()->m_config.Peek();
        for (int i = 0; i < CConfig::nControls; ++i) {
            CPPUNIT_ASSERT(fresh.m_arrControlConfig[i].m_lstOpenItems.IsEmpty());
            CPPUNIT_ASSERT(fresh.m_arrControlConfigAdd[i].m_lstOpenItems.IsEmpty());
        }

        CDocumentFileFixture third;
        CPPUNIT_ASSERT(third.Doc().OnOpenDocument(strOwn));
        CPPUNIT_ASSERT(third.Doc().m_pLock->IsLocked());
        CPPUNIT_ASSERT(QFileInfo::exists(GetLockFilePath(strOwn)));
        CPPUNIT_ASSERT(!third.Doc().m_mapProjectId.IsEmpty());
        CPPUNIT_ASSERT(third.Doc().OnNewDocument());
        CPPUNIT_ASSERT(!third.Doc().m_pLock->IsLocked());
        CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(strOwn)));
        CPPUNIT_ASSERT(third.Doc().m_mapProjectId.IsEmpty());
        // The file is free: another document takes it.
        CDocumentFileFixture fourth;
        CPPUNIT_ASSERT(fourth.Doc().OnOpenDocument(strOwn));
        CPPUNIT_ASSERT(fourth.Doc().m_pLock->IsLocked());
    }

    // Saving a new project asks with its name cut before the first character that cannot
    // stand in a file name; Cancel writes nothing.
    void testSaveAsProposesName()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        fx.Main()->m_strName = QStringLiteral("Bridge#2 north");
        CPPUNIT_ASSERT(!fx.Doc().DoSave(QString(), 1));
        CPPUNIT_ASSERT_EQUAL(std::string("0 Bridge"), S(fx.dialogs.m_listSaveAsked.value(0)));

        const QString strPath = fx.Path("bridge.kpj");
        fx.dialogs.m_strSavePath = strPath;
        CPPUNIT_ASSERT(fx.Doc().DoSave(QString(), 1));
        CPPUNIT_ASSERT_EQUAL(S(strPath), S(fx.Doc().GetPathName()));
        CPPUNIT_ASSERT(CDocumentFileFixture::ReadProject(strPath) != nullptr);
        CPPUNIT_ASSERT(fx.doc.frame.m_listRecent.contains(strPath));
    }

    // A project file handed over as a template: the template dialog, no baselines, new
    // UUIDs, modified and without a path; Cancel gives the empty project.
    void testTemplateOpen()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CPPUNIT_ASSERT(fx.Main()->AddPlan(QStringLiteral("Base")) != nullptr);
        const QString strPath = fx.Path("template.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        const QString strUuid = fx.doc.Task(11)->m_strUUID;

        CDocumentFileFixture other;
        g_nSourceHandOver = CKalmoroDoc::nTypeSourceTemplate;
        CPPUNIT_ASSERT(other.Doc().OpenDocumentFile(strPath));
        CPPUNIT_ASSERT_EQUAL(1, other.dialogs.m_nTemplateShown);
        CPack* pMain = other.Main();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pMain->m_plans.GetCount());
        CPPUNIT_ASSERT(pMain->GetTaskById(11) != nullptr);
        CPPUNIT_ASSERT(pMain->GetTaskById(11)->m_strUUID != strUuid);
        CPPUNIT_ASSERT(other.Doc().IsModified());
        CPPUNIT_ASSERT(other.Doc().GetPathName().isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, other.Doc().m_pBase->m_typeSource);

        CDocumentFileFixture third;
        g_nSourceHandOver = CKalmoroDoc::nTypeSourceTemplate;
        third.dialogs.m_bTemplateOk = false;
        CPPUNIT_ASSERT(!third.Doc().OpenDocumentFile(strPath));
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(third.Main()->GetTaskCount()));
    }

    // A command about to run asks the properties panel for its pending input first; a
    // handler query or a notification does not.
    void testCommandTakesPanelChanges()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        fx.Doc().DialogTask(fx.doc.Task(13));
        fx.doc.panel.m_nType = 0;
        fx.doc.panel.m_bSaveAccepts = false;
        struct SCase {
            const char* pszName;
            int nCode;
            bool bQuery;
            bool bAsked;
        };
        const SCase cases[] = {
            {"command", 0, false, true}, {"handler query", 0, true, false}, {"notification", 1, false, false}};
        for (const SCase& item : cases) {
            fx.doc.journal.Clear();
            CPPUNIT_ASSERT_MESSAGE(item.pszName, !fx.Doc().OnCmdMsg(57603, item.nCode, item.bQuery));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bAsked,
                                         JournalHas(fx.doc.journal, QStringLiteral("panel save")));
        }
    }

    void testNotesLength()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        QString strText;
        fx.doc.Task(12)->m_strNotes = QString(2000, u'x');
        CPPUNIT_ASSERT(fx.Doc().CheckNotesLength(strText));
        fx.doc.Task(12)->m_strNotes = QString(2001, u'x');
        CPPUNIT_ASSERT(!fx.Doc().CheckNotesLength(strText));
        CPPUNIT_ASSERT(strText.contains(QStringLiteral("2001")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentFileTest, "Document");
