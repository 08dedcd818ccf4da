#include "foundation/Lock.h"
#include "tests/ChildProcess.h"
#include "foundation/FileSecurity.h"
#include "foundation/LockFiles.h"
#include "platform/SystemNames.h"

#include <QDir>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
QString TestFolder(const char* pszName)
{
    const QString strFolder =
        qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/locks/") + QString::fromUtf8(pszName);
    QDir().mkpath(strFolder);
    return strFolder;
}

QString FileContent(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class CLockTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLockTest);
    CPPUNIT_TEST(testLockFilePath);
    CPPUNIT_TEST(testOwnerText);
    CPPUNIT_TEST(testLockAndUnlock);
    CPPUNIT_TEST(testSecondProcessRefusedAndTakesOverAfterKill);
    CPPUNIT_TEST(testContendingProcessesNeverHoldTogether);
    CPPUNIT_TEST(testReadFirstLine);
    CPPUNIT_TEST(testWriteDenied);
    CPPUNIT_TEST(testPlantedInPlaceOfTheLockFile);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLockFilePath()
    {
        struct SCase {
            const char* pszName;
            const char* pszPath;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"project file", "/data/Projects/plan.kpj", "/data/Projects/~$plan.kpj"},
            {"no extension", "/data/Projects/plan", "/data/Projects/~$plan"},
            {"pool with points", "/srv/pool.v2/pool.2024.xml", "/srv/pool.v2/~$pool.2024.xml"},
            {"relative name", "plan.kpj", "~$plan.kpj"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         GetLockFilePath(QString::fromUtf8(c.pszPath)).toStdString());
    }

    void testOwnerText()
    {
        CLock lock;
        CPPUNIT_ASSERT_EQUAL(std::string("Computer:PC17  User:anna"),
                             lock.FormatOwnerText(QStringLiteral("PC17"), QStringLiteral("anna")).toStdString());
        // Long names stay whole; a name that cannot be read shows as "unknown".
        CPPUNIT_ASSERT_EQUAL(
            std::string("Computer:build-server-of-the-planning-office  User:anna.maria.schmidt-mueller"),
            lock.FormatOwnerText(QStringLiteral("build-server-of-the-planning-office"),
                                 QStringLiteral("anna.maria.schmidt-mueller"))
                .toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Computer:unknown  User:unknown"),
                             lock.FormatOwnerText(QString(), QString()).toStdString());
        CPPUNIT_ASSERT_EQUAL(lock.FormatOwnerText(CSystemNames::ComputerName(), CSystemNames::UserName()).toStdString(),
                             lock.GetOwnerText().toStdString());
    }

    void testLockAndUnlock()
    {
        const QString strPath = GetLockFilePath(TestFolder("single") + QStringLiteral("/plan.kpj"));
        CLock lock;
        CPPUNIT_ASSERT(!lock.Unlock()); // nothing held: nothing touched
        CPPUNIT_ASSERT(lock.Lock(strPath, true, false));
        CPPUNIT_ASSERT_EQUAL(lock.GetOwnerText().toStdString(), FileContent(strPath).toStdString());
        // Readable by others: the file names its holder.
        CPPUNIT_ASSERT_EQUAL(0644, FileMode(strPath));

        // A second holder in the same process is refused like another process.
        CLock second;
        CPPUNIT_ASSERT(!second.Lock(strPath, false, true));
        CPPUNIT_ASSERT(!second.IsLocked());

        CPPUNIT_ASSERT(lock.Unlock());
        CPPUNIT_ASSERT(!QFile::exists(strPath));
        CPPUNIT_ASSERT(!lock.Unlock());
        CPPUNIT_ASSERT(second.Lock(strPath, false, false));
    }

    void testSecondProcessRefusedAndTakesOverAfterKill()
    {
        const QString strPath = GetLockFilePath(TestFolder("shared") + QStringLiteral("/plan.kpj"));
        CChildProcess holder({QStringLiteral("lockfile"), strPath});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), holder.ReadLine().toStdString());

        CLock lock;
        CPPUNIT_ASSERT(!lock.Lock(strPath, false, true));
        const QString strLine = ReadFirstLineOfFile(strPath);
        // The holder asked for the time: "<time> Computer:...  User:...".
        CPPUNIT_ASSERT(strLine.endsWith(QLatin1Char(' ') + lock.GetOwnerText()));
        CPPUNIT_ASSERT(strLine.size() > lock.GetOwnerText().size() + 1);

        CChildProcess other({QStringLiteral("lockfile"), strPath});
        CPPUNIT_ASSERT_EQUAL(("refused " + strLine).toStdString(), other.ReadLine().toStdString());

        // A killed holder leaves its file behind, and the next lock takes it over.
        holder.Kill();
        CPPUNIT_ASSERT(QFile::exists(strPath));
        CPPUNIT_ASSERT(lock.Lock(strPath, false, false));
        CPPUNIT_ASSERT_EQUAL(lock.GetOwnerText().toStdString(), FileContent(strPath).toStdString());
        CPPUNIT_ASSERT(lock.Unlock());
        CPPUNIT_ASSERT(!QFile::exists(strPath));
    }

    // Many processes take and give back the same lock file as fast as they can. A process
    // that opened the file just before its holder deleted it must not count as a holder
    // of the deleted file while a third one holds the new file.
    void testContendingProcessesNeverHoldTogether()
    {
        const QString strFolder = TestFolder("stress");
        const QString strPath = GetLockFilePath(strFolder + QStringLiteral("/plan.kpj"));
        const QString strMarker = strFolder + QStringLiteral("/holder");
        QFile::remove(strMarker);
        constexpr int nProcesses = 8;
        std::vector<std::unique_ptr<CChildProcess>> children;
        for (int i = 0; i < nProcesses; ++i)
            children.push_back(std::make_unique<CChildProcess>(
                QStringList{QStringLiteral("lockfile-stress"), strPath, strMarker, QStringLiteral("1500")}));
        int nTaken = 0;
        for (const auto& pChild : children) {
            const QStringList words = pChild->ReadLine().split(QLatin1Char(' '));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(words.join(QLatin1Char(' ')).toStdString(), qsizetype(4), words.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE("two holders at once", std::string("0"), words[3].toStdString());
            nTaken += words[1].toInt();
        }
        // Every process got its turns; the last holder left no file behind.
        CPPUNIT_ASSERT(nTaken > nProcesses);
        CPPUNIT_ASSERT(!QFile::exists(strPath));
        CPPUNIT_ASSERT(!QFile::exists(strMarker));
    }

    void testReadFirstLine()
    {
        const QString strPath = TestFolder("lines") + QStringLiteral("/text.txt");
        struct SCase {
            const char* pszName;
            QByteArray content;
            const char16_t* pszExpected;
        };
        const SCase cases[] = {
            {"line feed", "first\nsecond\n", u"first"},
            {"carriage return", "first\r\nsecond", u"first"},
            {"single line", "Computer:PC17  User:anna", u"Computer:PC17  User:anna"},
            {"utf-8", "Computer:Büro  User:jörg\n", u"Computer:Büro  User:jörg"},
            {"empty", "", u""},
        };
        for (const SCase& c : cases) {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
            file.close();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf16(c.pszExpected).toStdString(),
                                         ReadFirstLineOfFile(strPath).toStdString());
        }
        CPPUNIT_ASSERT(ReadFirstLineOfFile(strPath + QStringLiteral(".missing")).isEmpty());
    }

    void testWriteDenied()
    {
        const QString strPath = TestFolder("access") + QStringLiteral("/pool.xml");
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.close();
        CPPUNIT_ASSERT(!IsFileWriteDenied(strPath));
        CPPUNIT_ASSERT(!IsFileWriteDenied(strPath + QStringLiteral(".missing")));
        QFile::setPermissions(strPath, QFileDevice::ReadOwner);
        // The superuser may write whatever the permission bits say.
        if (getuid() != 0)
            CPPUNIT_ASSERT(IsFileWriteDenied(strPath));
        GrantFileAccess(strPath);
        CPPUNIT_ASSERT_EQUAL(0400, FileMode(strPath));
    }

    // What stands at the lock file's path decides: nothing or a stale file gives the lock;
    // a link (to a file or to nothing), a folder or a FIFO is never followed or written and
    // is reported as a lock that could not be made, with the system's reason; a lock held
    // by another process is reported as held, with the holder's line still readable.
    void testPlantedInPlaceOfTheLockFile()
    {
        const QString strFolder = TestFolder("planted");
        const QString strVictim = strFolder + QStringLiteral("/victim.txt");
        enum EPlant { Nothing, StaleFile, LinkToFile, DanglingLink, Folder, Fifo, Holder, MissingFolder };
        static const struct {
            const char* pszName;
            EPlant plant;
            bool bLocked;
            bool bHeld;
            int nFailure;
        } cases[] = {
            {"nothing", Nothing, true, false, 0},
            {"stale file", StaleFile, true, false, 0},
            {"link to a file", LinkToFile, false, false, ELOOP},
            {"link to nothing", DanglingLink, false, false, ELOOP},
            {"folder", Folder, false, false, EISDIR},
            {"fifo", Fifo, false, false, EINVAL},
            {"held by another process", Holder, false, true, 0},
            {"folder missing", MissingFolder, false, false, ENOENT},
        };
        int nCase = 0;
        for (const auto& c : cases) {
            QString strLockPath = strFolder + QStringLiteral("/~$case%1.kpj").arg(nCase++);
            {
                QFile victim(strVictim);
                CPPUNIT_ASSERT(victim.open(QIODevice::WriteOnly | QIODevice::Truncate));
                victim.write("Computer:victim  User:victim\n");
            }
            QFile::remove(strVictim + QStringLiteral(".new"));
            std::unique_ptr<CChildProcess> pHolder;
            switch (c.plant) {
            case Nothing:
                break;
            case StaleFile: {
                QFile stale(strLockPath);
                CPPUNIT_ASSERT(stale.open(QIODevice::WriteOnly));
                stale.write("Computer:gone  User:gone\n");
                break;
            }
            case LinkToFile:
                CPPUNIT_ASSERT(QFile::link(strVictim, strLockPath));
                break;
            case DanglingLink:
                CPPUNIT_ASSERT(QFile::link(strVictim + QStringLiteral(".new"), strLockPath));
                break;
            case Folder:
                CPPUNIT_ASSERT(QDir().mkpath(strLockPath));
                break;
            case Fifo:
                CPPUNIT_ASSERT_EQUAL(0, mkfifo(QFile::encodeName(strLockPath).constData(), 0644));
                break;
            case Holder:
                pHolder = std::make_unique<CChildProcess>(QStringList{QStringLiteral("lockfile"), strLockPath});
                CPPUNIT_ASSERT_EQUAL(std::string("locked"), pHolder->ReadLine().toStdString());
                break;
            case MissingFolder:
                strLockPath = strFolder + QStringLiteral("/missing/~$plan.kpj");
                break;
            }
            CLock lock;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bLocked, lock.Lock(strLockPath, false, false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bHeld, lock.IsHeldElsewhere());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFailure, lock.GetLockFailure());
            // The file a link points to is neither written nor made, nor shown as a holder.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Computer:victim  User:victim\n"),
                                         FileContent(strVictim).toStdString());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !QFile::exists(strVictim + QStringLiteral(".new")));
            if (c.plant == LinkToFile || c.plant == Fifo)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, ReadFirstLineOfFile(strLockPath).isEmpty());
            if (c.bLocked)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, ReadFirstLineOfFile(strLockPath).contains(QStringLiteral("User:")));
            if (c.bHeld)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !ReadFirstLineOfFile(strLockPath).isEmpty());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLockTest, "CrossInstance");
