#include "platform/InstanceCounter.h"
#include "tests/ChildProcess.h"
#include "platform/RuntimeFolder.h"

#include <QDir>

#include <cppunit/extensions/HelperMacros.h>

class CInstanceCounterTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CInstanceCounterTest);
    CPPUNIT_TEST(testNumbersFollowRunningInstances);
    CPPUNIT_TEST(testRegisterAndRelease);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNumbersFollowRunningInstances()
    {
        const QString strName = QStringLiteral("7D6D1F53-9B54-4FD7-BBA7-CA4F510583FE");
        CChildProcess first({QStringLiteral("instance"), strName});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 1"), first.ReadLine().toStdString());
        CChildProcess second({QStringLiteral("instance"), strName});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 2"), second.ReadLine().toStdString());
        CPPUNIT_ASSERT_EQUAL(2, CInstanceCounter::CountRunning(strName));

        // A killed instance stops counting; numbers repeat.
        first.Kill();
        CChildProcess third({QStringLiteral("instance"), strName});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 2"), third.ReadLine().toStdString());

        const QString strFolder = CRuntimeFolder::Get();
        const QStringList files = QDir(strFolder).entryList({strName + QStringLiteral(".*.instance")}, QDir::Files);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), files.size());
        for (const QString& strFile : files) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile.toStdString(), 0600, FileMode(strFolder + QLatin1Char('/') + strFile));
        }
        second.Finish();
        third.Finish();
        CPPUNIT_ASSERT_EQUAL(0, CInstanceCounter::CountRunning(strName));
    }

    void testRegisterAndRelease()
    {
        const QString strName = QStringLiteral("Velm.test.instances");
        CInstanceCounter counter;
        CPPUNIT_ASSERT_EQUAL(1, counter.Register(strName));
        CPPUNIT_ASSERT_EQUAL(1, counter.Register(strName)); // registered once only
        CChildProcess other({QStringLiteral("instance"), strName});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 2"), other.ReadLine().toStdString());
        counter.Release();
        CPPUNIT_ASSERT(!counter.IsRegistered());
        CPPUNIT_ASSERT_EQUAL(1, CInstanceCounter::CountRunning(strName));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CInstanceCounterTest, "CrossInstance");
