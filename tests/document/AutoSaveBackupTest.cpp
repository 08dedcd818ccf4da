// Auto-save backups: names and check values, the write that replaces the previous backup,
// failed and killed writes, the backups of running instances, and backup then recovery
// against a plain save.
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/model/Task.h"
#include "foundation/FileUtil.h"
#include "tests/ChildProcess.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>

#include <string>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// A backup read back: the recorded path, then a pack that took every byte of the file.
struct SBackup {
    QString strPath;
    std::unique_ptr<CPack> pPack;
};

SBackup ReadBackup(const QString& strFile)
{
    SBackup backup;
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly))
        return backup;
    CMemFile memory(file.readAll());
    CArchive ar(&memory, CArchive::load);
    auto pPack = std::make_unique<CPack>();
    CMapShapes mapShapes;
    try {
        ar >> backup.strPath;
        if (pPack->Serialize(ar, &mapShapes, true, true) && ar.GetBytesLeft() == 0)
            backup.pPack = std::move(pPack);
    } catch (...) {
    }
    return backup;
}

QStringList Backups(const QString& strFolder)
{
    return QDir(strFolder).entryList({QStringLiteral("*.mbk")}, QDir::Files, QDir::Name);
}

// The check value as a sum: h = sum of c_i * 64^(n-1-i), taken mod 65533 with 64-bit terms.
int PlainCheckValue(const QString& strPath)
{
    qint64 nSum = 0;
    qint64 nPower = 1;
    for (qsizetype i = strPath.size() - 1; i >= 0; --i) {
        nSum = (nSum + qint64(strPath[i].unicode()) * nPower) % 65533;
        nPower = nPower * 64 % 65533;
    }
    return int(nSum);
}
} // namespace

class CAutoSaveBackupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAutoSaveBackupTest);
    CPPUNIT_TEST(testNames);
    CPPUNIT_TEST(testCheckValueOfGeneratedPaths);
    CPPUNIT_TEST(testWriteReplacesPreviousBackup);
    CPPUNIT_TEST(testPortfolioGetsNoBackup);
    CPPUNIT_TEST(testFailedWriteKeepsOldBackup);
    CPPUNIT_TEST(testRunningInstanceBackupLeftAlone);
    CPPUNIT_TEST(testKilledWritesLeaveWholeBackups);
    CPPUNIT_TEST(testRecoveryOfGeneratedProjectsEqualsSave);
    CPPUNIT_TEST(testFolderIsTheStateFolder);
    CPPUNIT_TEST_SUITE_END();

public:
    // Worked check values and the "%4X" padding with spaces.
    void testNames()
    {
        static const struct {
            const char* name;
            const char16_t* pszPath;
            int nCheck;
            const char* pszFile;
        } cases[] = {
            {"never saved", u"", 0, "/b/Plan   0.mbk"},
            {"one unit", u"A", 0x41, "/b/Plan  41.mbk"},
            {"two units", u"AB", 65 * 64 + 66, "/b/Plan1082.mbk"},
            // 4226 * 64 + 67 = 270531 = 4 * 65533 + 8399
            {"wraps past 65533", u"ABC", 8399, "/b/Plan20CF.mbk"},
            {"non-Latin unit", u"\u00e9", 0xE9, "/b/Plan  E9.mbk"},
        };
        for (const auto& c : cases) {
            const QString strPath = QString::fromUtf16(c.pszPath);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCheck, CAutoSaveBackup::CheckValue(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.name, std::string(c.pszFile),
                S(CAutoSaveBackup::FileName(QStringLiteral("/b/"), QStringLiteral("Plan"), strPath)));
        }
        // Same title, other paths: other names. A title cannot leave the folder.
        CPPUNIT_ASSERT(
            CAutoSaveBackup::FileName(QStringLiteral("/b/"), QStringLiteral("x.kpj"), QStringLiteral("/p/x.kpj")) !=
            CAutoSaveBackup::FileName(QStringLiteral("/b/"), QStringLiteral("x.kpj"), QStringLiteral("/q/x.kpj")));
        CPPUNIT_ASSERT_EQUAL(
            std::string("/b/.._etc_x   0.mbk"),
            S(CAutoSaveBackup::FileName(QStringLiteral("/b/"), QStringLiteral("../etc/x"), QString())));
    }

    // Random paths of any UTF-16 units against the check value computed as a sum of powers.
    void testCheckValueOfGeneratedPaths()
    {
        QRandomGenerator random(5407);
        for (int nRun = 0; nRun < 2000; ++nRun) {
            QString strPath;
            const int nLength = int(random.bounded(300));
            for (int i = 0; i < nLength; ++i)
                strPath.append(QChar(char16_t(random.bounded(nRun % 2 ? 0x10000 : 0x80))));
            const int nCheck = CAutoSaveBackup::CheckValue(strPath);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), PlainCheckValue(strPath), nCheck);
            CPPUNIT_ASSERT(nCheck >= 0 && nCheck <= 65532);
        }
    }

    // Each tick replaces the backup; a new path (save as) gives a new name, and the old
    // backup goes once the new one is written. The backup names the document's path.
    void testWriteReplacesPreviousBackup()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strFolder = fx.Path(QStringLiteral("state/Velmorax/"));
        const QString strFirst = fx.Path(QStringLiteral("plan.kpj"));
        fx.Doc().SetPathName(strFirst, false);
        CPPUNIT_ASSERT_EQUAL(int(CAutoSaveBackup::EWritten), int(CAutoSaveBackup::Write(fx.Doc(), strFolder)));
        const QString strBackup1 = CAutoSaveBackup::FileName(strFolder, fx.Doc().GetTitle(), strFirst);
        CPPUNIT_ASSERT(QFileInfo(strBackup1).fileName().startsWith(QStringLiteral("plan.kpj")));
        CPPUNIT_ASSERT_EQUAL(S(strBackup1), S(fx.Doc().m_strAutoSaveFile));
        CPPUNIT_ASSERT_EQUAL(S(QStringList{QFileInfo(strBackup1).fileName()}.join(u'|')),
                             S(Backups(strFolder).join(u'|')));

        // Every tick writes, changed or not.
        fx.Main()->m_strName = QStringLiteral("Second tick");
        CPPUNIT_ASSERT_EQUAL(int(CAutoSaveBackup::EWritten), int(CAutoSaveBackup::Write(fx.Doc(), strFolder)));
        SBackup read = ReadBackup(strBackup1);
        CPPUNIT_ASSERT(read.pPack);
        CPPUNIT_ASSERT_EQUAL(S(strFirst), S(read.strPath));
        CPPUNIT_ASSERT_EQUAL(std::string("Second tick"), S(read.pPack->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(read.pPack->GetTaskCount()));

        const QString strSecond = fx.Path(QStringLiteral("other/plan.kpj"));
        fx.Doc().SetPathName(strSecond, false);
        CPPUNIT_ASSERT_EQUAL(int(CAutoSaveBackup::EWritten), int(CAutoSaveBackup::Write(fx.Doc(), strFolder)));
        const QString strBackup2 = CAutoSaveBackup::FileName(strFolder, fx.Doc().GetTitle(), strSecond);
        CPPUNIT_ASSERT(strBackup1 != strBackup2);
        CPPUNIT_ASSERT_EQUAL(S(QFileInfo(strBackup2).fileName()), S(Backups(strFolder).join(u'|')));
        CPPUNIT_ASSERT_EQUAL(S(strSecond), S(ReadBackup(strBackup2).strPath));
        CPPUNIT_ASSERT(!CAutoSaveBackup::IsClaimed(strBackup1));
        CPPUNIT_ASSERT(CAutoSaveBackup::IsClaimed(strBackup2));
        // Closing the document removes its backup.
        fx.Doc().OnCloseDocument();
        CPPUNIT_ASSERT(Backups(strFolder).isEmpty());
    }

    void testPortfolioGetsNoBackup()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        fx.Main()->m_bPortfolio = 1;
        const QString strFolder = fx.Path(QStringLiteral("backups/"));
        CPPUNIT_ASSERT_EQUAL(int(CAutoSaveBackup::ESkipped), int(CAutoSaveBackup::Write(fx.Doc(), strFolder)));
        CPPUNIT_ASSERT(Backups(strFolder).isEmpty());
        CPPUNIT_ASSERT(fx.Doc().m_strAutoSaveFile.isEmpty());
    }

    // A write that fails at any step leaves the previous backup byte for byte and still
    // named by the document, says which file failed, and leaves no new backup; a folder
    // that cannot be made fails before anything is written.
    void testFailedWriteKeepsOldBackup()
    {
        static EFileWriteStep s_failAt;
        struct SHookScope {
            FileWriteStepHook pPrevious =
                SetFileWriteStepHook([](EFileWriteStep step) { return step == s_failAt ? ENOSPC : 0; });
            ~SHookScope() { SetFileWriteStepHook(pPrevious); }
        };
        static const struct {
            const char* name;
            EFileWriteStep step;
            bool bNewPath;
        } cases[] = {
            {"same name, fails when opened", EFileWriteStep::Opened, false},
            {"same name, fails half-way", EFileWriteStep::HalfWritten, false},
            {"same name, fails before the rename", EFileWriteStep::Written, false},
            {"new name, fails when opened", EFileWriteStep::Opened, true},
            {"new name, fails half-way", EFileWriteStep::HalfWritten, true},
            {"new name, fails before the rename", EFileWriteStep::Written, true},
        };
        for (const auto& c : cases) {
            CDocumentFileFixture fx;
            fx.BuildProject();
            const QString strFolder = fx.Path(QStringLiteral("backups/"));
            fx.Doc().SetPathName(fx.Path(QStringLiteral("plan.kpj")), false);
            CPPUNIT_ASSERT(CAutoSaveBackup::Write(fx.Doc(), strFolder) == CAutoSaveBackup::EWritten);
            const QString strOld = fx.Doc().m_strAutoSaveFile;
            const QByteArray bytesOld = CDocumentFileFixture::FileBytes(strOld);
            if (c.bNewPath)
                fx.Doc().SetPathName(fx.Path(QStringLiteral("renamed.kpj")), false);
            fx.Main()->m_strName = QStringLiteral("Changed");
            QString strError;
            {
                s_failAt = c.step;
                SHookScope hook;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, int(CAutoSaveBackup::EFailed),
                                             int(CAutoSaveBackup::Write(fx.Doc(), strFolder, &strError)));
            }
            const QString strNew = CAutoSaveBackup::FileName(strFolder, fx.Doc().GetTitle(), fx.Doc().GetPathName());
            CPPUNIT_ASSERT_MESSAGE(c.name, strError.contains(strNew));
            CPPUNIT_ASSERT_MESSAGE(c.name, strNew != strOld || !c.bNewPath);
            CPPUNIT_ASSERT_MESSAGE(c.name, CDocumentFileFixture::FileBytes(strOld) == bytesOld);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, S(strOld), S(fx.Doc().m_strAutoSaveFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, S(QFileInfo(strOld).fileName()), S(Backups(strFolder).join(u'|')));
            // The next tick that succeeds takes over.
            CPPUNIT_ASSERT(CAutoSaveBackup::Write(fx.Doc(), strFolder) == CAutoSaveBackup::EWritten);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, S(QFileInfo(strNew).fileName()), S(Backups(strFolder).join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string("Changed"), S(ReadBackup(strNew).pPack->m_strName));
        }

        CDocumentFileFixture fx;
        fx.BuildProject();
        QFile blocker(fx.Path(QStringLiteral("file")));
        CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString strError;
        CPPUNIT_ASSERT_EQUAL(
            int(CAutoSaveBackup::EFailed),
            int(CAutoSaveBackup::Write(fx.Doc(), fx.Path(QStringLiteral("file/Velmorax/")), &strError)));
        CPPUNIT_ASSERT(strError.contains(fx.Path(QStringLiteral("file/Velmorax/"))));
        CPPUNIT_ASSERT(fx.Doc().m_strAutoSaveFile.isEmpty());
    }

    // The backup of a running instance is not offered, not deleted and not overwritten;
    // once that instance has died it is offered and can be deleted.
    void testRunningInstanceBackupLeftAlone()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strSource = fx.Path(QStringLiteral("source.kpj"));
        CDocumentFileFixture::WriteProject(fx.Main(), strSource);
        const QString strFolder = fx.Path(QStringLiteral("held"));
        CPPUNIT_ASSERT(QDir().mkpath(strFolder));
        CChildProcess holder({QStringLiteral("autosave-hold"), strSource, strFolder});
        CPPUNIT_ASSERT_EQUAL(std::string("written"), S(holder.ReadLine()));
        const QStringList held = Backups(strFolder);
        CPPUNIT_ASSERT_EQUAL(1, int(held.size()));
        const QString strBackup = strFolder + u'/' + held[0];
        const QByteArray bytes = CDocumentFileFixture::FileBytes(strBackup);
        CPPUNIT_ASSERT(!bytes.isEmpty());
        CPPUNIT_ASSERT(CAutoSaveBackup::IsHeldElsewhere(strBackup));
        CPPUNIT_ASSERT(CAutoSaveBackup::FindRecoverable(strFolder).isEmpty());
        CPPUNIT_ASSERT(!CAutoSaveBackup::Delete(strBackup));
        // The same project open here: its backup is not written over the other one's.
        fx.Doc().SetPathName(strFolder + QStringLiteral("/a.kpj"), false);
        CPPUNIT_ASSERT_EQUAL(
            S(strBackup), S(CAutoSaveBackup::FileName(strFolder + u'/', fx.Doc().GetTitle(), fx.Doc().GetPathName())));
        fx.Main()->m_strName = QStringLiteral("Ours");
        QString strError;
        CPPUNIT_ASSERT_EQUAL(int(CAutoSaveBackup::EFailed),
                             int(CAutoSaveBackup::Write(fx.Doc(), strFolder + u'/', &strError)));
        CPPUNIT_ASSERT(strError.contains(strBackup));
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strBackup) == bytes);

        holder.Kill();
        CPPUNIT_ASSERT(!CAutoSaveBackup::IsHeldElsewhere(strBackup));
        CPPUNIT_ASSERT_EQUAL(S(strBackup), S(CAutoSaveBackup::FindRecoverable(strFolder).join(u'|')));
        CPPUNIT_ASSERT(CAutoSaveBackup::IsClaimed(strBackup));
        CPPUNIT_ASSERT(CAutoSaveBackup::Delete(strBackup));
        CPPUNIT_ASSERT(!QFileInfo::exists(strBackup));
        CPPUNIT_ASSERT(!CAutoSaveBackup::IsClaimed(strBackup));
    }

    // A child process writes backups without pause, switching between two names, and is
    // killed at random moments. While it runs its backups are not offered; after each kill every backup in the folder
    // is whole, and at least one is there. Then the dead writer's backups are offered.
    void testKilledWritesLeaveWholeBackups()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        for (int i = 0; i < 200; ++i)
            fx.doc.model.AddTask(fx.Main(), 100 + i, July2024(1) + 8 * nHour, 8 * nHour);
        const QString strSource = fx.Path(QStringLiteral("source.kpj"));
        CDocumentFileFixture::WriteProject(fx.Main(), strSource);
        QRandomGenerator random(1077);
        for (int nRound = 0; nRound < 12; ++nRound) {
            const std::string strRound = "round " + std::to_string(nRound);
            const QString strFolder = fx.Path(QStringLiteral("kill%1").arg(nRound));
            CPPUNIT_ASSERT(QDir().mkpath(strFolder));
            CChildProcess writer({QStringLiteral("autosave-loop"), strSource, strFolder});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, std::string("writing"), S(writer.ReadLine()));
            CPPUNIT_ASSERT_MESSAGE(strRound, CAutoSaveBackup::FindRecoverable(strFolder).isEmpty());
            QThread::usleep(random.bounded(30000));
            writer.Kill();

            const QStringList left = Backups(strFolder);
            CPPUNIT_ASSERT_MESSAGE(strRound, !left.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(strRound, left.size() <= 2);
            for (const QString& strName : left) {
                const SBackup read = ReadBackup(strFolder + u'/' + strName);
                CPPUNIT_ASSERT_MESSAGE(strRound + " " + S(strName), read.pPack != nullptr);
                CPPUNIT_ASSERT_MESSAGE(strRound, read.pPack->m_strName.startsWith(QStringLiteral("Version ")));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, qint64(203), qint64(read.pPack->GetTaskCount()));
                CPPUNIT_ASSERT_MESSAGE(strRound, read.strPath.endsWith(QStringLiteral("/a.kpj")) ||
                                                     read.strPath.endsWith(QStringLiteral("/b.kpj")));
                // "<title><check value>.mbk", the title beginning with the file's name.
                const QString strCheck = QString::number(CAutoSaveBackup::CheckValue(read.strPath), 16).toUpper();
                CPPUNIT_ASSERT_MESSAGE(strRound, strName.startsWith(QFileInfo(read.strPath).fileName()));
                CPPUNIT_ASSERT_MESSAGE(strRound,
                                       strName.endsWith(strCheck.rightJustified(4, u' ') + QStringLiteral(".mbk")));
            }
            QStringList offered = CAutoSaveBackup::FindRecoverable(strFolder);
            for (QString& strPath : offered)
                strPath = QFileInfo(strPath).fileName();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, S(left.join(u'|')), S(offered.join(u'|')));
            for (const QString& strName : left)
                CPPUNIT_ASSERT(CAutoSaveBackup::Delete(strFolder + u'/' + strName));
            CPPUNIT_ASSERT_MESSAGE(strRound, Backups(strFolder).isEmpty());
        }
    }

    // Random projects: the backup, opened as the program opens it, saves the same bytes
    // as the project saved directly.
    void testRecoveryOfGeneratedProjectsEqualsSave()
    {
        QRandomGenerator random(2718);
        for (int nRun = 0; nRun < 25; ++nRun) {
            const std::string strRun = "run " + std::to_string(nRun);
            CDocumentFileFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            QList<CTask*> tasks;
            const int nPacks = 1 + int(random.bounded(4));
            qint64 nId = 100;
            for (int p = 0; p < nPacks; ++p) {
                CPack* pPack = fx.doc.model.AddPack(pMain, nId++, July2024(1), July2024(15));
                pPack->m_strName = QStringLiteral("Pack %1-%2").arg(nRun).arg(p);
                const int nTasks = int(random.bounded(12));
                for (int t = 0; t < nTasks; ++t) {
                    CTask* pTask = fx.doc.model.AddTask(pPack, nId++, July2024(1 + int(random.bounded(10))) + 8 * nHour,
                                                        qint64(1 + random.bounded(24)) * nHour);
                    pTask->m_strName = QStringLiteral("Task %1").arg(random.bounded(1000));
                    tasks.append(pTask);
                }
            }
            for (int l = 0; l + 1 < tasks.size(); l += 1 + int(random.bounded(3)))
                fx.doc.model.AddLink(tasks[l], tasks[l + 1], int(random.bounded(4)));
            pMain->UpdateTimeFromChildren();
            pMain->m_strName = QStringLiteral("Random %1").arg(nRun);

            const QString strProject = fx.Path(QStringLiteral("random.kpj"));
            fx.Doc().SetPathName(strProject, false);
            const QByteArray bytesSaved = CDocumentFileFixture::ProjectBytes(pMain, true);
            const QString strFolder = fx.Path(QStringLiteral("backups/"));
            CPPUNIT_ASSERT(CAutoSaveBackup::Write(fx.Doc(), strFolder) == CAutoSaveBackup::EWritten);
            const QString strBackup = fx.Doc().m_strAutoSaveFile;

            CDocumentFileFixture other;
            CPPUNIT_ASSERT_MESSAGE(strRun, other.Doc().OnOpenDocument(strBackup));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(strProject), S(other.Doc().m_strRecoveredPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, qint64(3 + tasks.size()), qint64(other.Main()->GetTaskCount()));
            // The times of reading and of the last update are the opening document's own.
            other.Main()->m_timeRead = pMain->m_timeRead;
            other.Main()->m_timeUpdate = pMain->m_timeUpdate;
            const QByteArray bytesRecovered = CDocumentFileFixture::ProjectBytes(other.Main(), true);
            CPPUNIT_ASSERT_MESSAGE(strRun, bytesRecovered == bytesSaved);
            // The recovering document now owns the backup and removes it when it closes.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(strBackup), S(other.Doc().m_strAutoSaveFile));
            fx.Doc().m_strAutoSaveFile.clear();
        }
    }

    // The backups live in the user's state folder, which survives a reboot.
    void testFolderIsTheStateFolder()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QByteArrayLiteral("/somewhere/state"));
        CPPUNIT_ASSERT_EQUAL(std::string("/somewhere/state/Velmorax/"), S(CAutoSaveBackup::GetFolder()));
        qunsetenv("XDG_STATE_HOME");
        CPPUNIT_ASSERT_EQUAL(S(QDir::homePath() + QStringLiteral("/.local/state/Velmorax/")),
                             S(CAutoSaveBackup::GetFolder()));
        if (!saved.isNull())
            qputenv("XDG_STATE_HOME", saved);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAutoSaveBackupTest, "Document");
