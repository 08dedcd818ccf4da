#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/files/MapLock.h"
#include "foundation/LockFiles.h"
#include "foundation/ServerLockClient.h"
#include "tests/RecordingServerLockClient.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cppunit/extensions/HelperMacros.h>

class CLockExtTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLockExtTest);
    CPPUNIT_TEST(testFreshRecord);
    CPPUNIT_TEST(testSingleProject);
    CPPUNIT_TEST(testPortfolioMembers);
    CPPUNIT_TEST(testPoolLockWins);
    CPPUNIT_TEST(testDestructorGivesEverythingBack);
    CPPUNIT_TEST(testMapDeletesItsRecords);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_pPrevious = SetServerLockClient(&m_client); }
    void tearDown() override { SetServerLockClient(m_pPrevious); }

    void testFreshRecord()
    {
        CLockExt lock;
        CPPUNIT_ASSERT(!lock.IsLocked());
        CPPUNIT_ASSERT(lock.m_strProjectIds.isEmpty());
        CPPUNIT_ASSERT_EQUAL(-1, lock.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(-1, lock.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bReferenceLocked);
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bProjectLocked);
        lock.Unlock();
        lock.UnlockProject(3);
        CPPUNIT_ASSERT_EQUAL(std::string(), m_client.TakeCalls());
    }

    void testSingleProject()
    {
        CLockExt lock;
        lock.m_nClientId = 5;
        lock.m_nProjectId = 12;
        lock.m_bProjectLocked = 1;
        lock.Unlock();
        CPPUNIT_ASSERT_EQUAL(std::string("project 12 5"), m_client.TakeCalls());
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bProjectLocked);
        CPPUNIT_ASSERT_EQUAL(12, lock.m_nProjectId); // ids stay
        lock.Unlock();
        CPPUNIT_ASSERT_EQUAL(std::string(), m_client.TakeCalls());
    }

    void testPortfolioMembers()
    {
        CLockExt lock;
        lock.m_nClientId = 5;
        lock.m_strProjectIds = QStringLiteral("3 17 42");
        lock.m_bProjectLocked = 1;

        lock.UnlockProject(17);
        CPPUNIT_ASSERT_EQUAL(std::string("project 17 5"), m_client.TakeCalls());
        CPPUNIT_ASSERT_EQUAL(std::string("3 42"), lock.m_strProjectIds.toStdString());

        // Only whole ids match: 4 is neither 42 nor part of it.
        lock.UnlockProject(4);
        CPPUNIT_ASSERT_EQUAL(std::string(), m_client.TakeCalls());
        CPPUNIT_ASSERT_EQUAL(std::string("3 42"), lock.m_strProjectIds.toStdString());

        lock.Unlock();
        CPPUNIT_ASSERT_EQUAL(std::string("projects 3,42 5"), m_client.TakeCalls());
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bProjectLocked);

        // After the last member the flag stays; the next Unlock releases the single id (-1).
        CLockExt last;
        last.m_nClientId = 5;
        last.m_strProjectIds = QStringLiteral("42");
        last.m_bProjectLocked = 1;
        last.UnlockProject(42);
        CPPUNIT_ASSERT_EQUAL(std::string("project 42 5"), m_client.TakeCalls());
        CPPUNIT_ASSERT(last.m_strProjectIds.isEmpty());
        CPPUNIT_ASSERT_EQUAL(1, last.m_bProjectLocked);
        last.Unlock();
        CPPUNIT_ASSERT_EQUAL(std::string("project -1 5"), m_client.TakeCalls());
    }

    void testPoolLockWins()
    {
        CLockExt lock;
        lock.m_nClientId = 8;
        lock.m_nProjectId = 12;
        lock.m_bReferenceLocked = 1;
        lock.m_bProjectLocked = 1;
        lock.Unlock();
        CPPUNIT_ASSERT_EQUAL(std::string("reference 8"), m_client.TakeCalls());
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bReferenceLocked);
        CPPUNIT_ASSERT_EQUAL(0, lock.m_bProjectLocked);
    }

    void testDestructorGivesEverythingBack()
    {
        const QString strFolder = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/lockext");
        QDir().mkpath(strFolder);
        const QString strPath = GetLockFilePath(strFolder + QStringLiteral("/pool.xml"));
        auto* pLock = new CLockExt;
        CPPUNIT_ASSERT(pLock->Lock(strPath, true, true));
        pLock->m_nClientId = 2;
        pLock->m_bReferenceLocked = 1;
        CPPUNIT_ASSERT(QFile::exists(strPath));
        delete pLock;
        CPPUNIT_ASSERT_EQUAL(std::string("reference 2"), m_client.TakeCalls());
        CPPUNIT_ASSERT(!QFile::exists(strPath));
    }

    void testMapDeletesItsRecords()
    {
        const QString strFolder = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/maplock");
        QDir().mkpath(strFolder);
        const QString strFirst = GetLockFilePath(strFolder + QStringLiteral("/a.kpj"));
        const QString strSecond = GetLockFilePath(strFolder + QStringLiteral("/b.kpj"));
        {
            CMapLock map;
            auto* pFirst = new CLockExt;
            CPPUNIT_ASSERT(pFirst->Lock(strFirst, true, true));
            map.SetAt(Q_INT64_C(0x100000001), pFirst);
            map.SetAt(7, new CLockExt);
            CPPUNIT_ASSERT_EQUAL(qsizetype(2), map.GetCount());
            map.RemoveAllDelete();
            CPPUNIT_ASSERT(map.IsEmpty());
            CPPUNIT_ASSERT(!QFile::exists(strFirst));

            auto* pSecond = new CLockExt;
            CPPUNIT_ASSERT(pSecond->Lock(strSecond, true, true));
            map.SetAt(3, pSecond);
        }
        CPPUNIT_ASSERT(!QFile::exists(strSecond));
        CPPUNIT_ASSERT_EQUAL(std::string(), m_client.TakeCalls());
    }

private:
    CRecordingServerLockClient m_client;
    CServerLockClient* m_pPrevious = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLockExtTest, "CrossInstance");
