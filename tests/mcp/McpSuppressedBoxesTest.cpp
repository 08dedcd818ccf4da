#include "tests/RecordingMessageBoxPresenter.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/McpCallState.h"
#include "foundation/SilentMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

// While a tool call suppresses message boxes, the pool's load and write checks fail
// quietly instead of showing a box nobody could answer.
class CMcpSuppressedBoxesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSuppressedBoxesTest);
    CPPUNIT_TEST(testPoolChecksHonourSuppression);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPoolChecksHonourSuppression()
    {
        const int bSilent = g_bSilent;
        g_bSilent = 0;
        QTemporaryDir dir;
        const QString strBroken = dir.filePath(QStringLiteral("broken.xml"));
        QFile file(strBroken);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write("<pool><unclosed>");
        file.close();
        const QString strPool = dir.filePath(QStringLiteral("pool.xml"));
        CPPUNIT_ASSERT(QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/version5.xml"), strPool));
        CRecordingMessageBoxPresenter presenter;

        g_bSuppressMessageBoxes = 1;
        CPPUNIT_ASSERT(!CResourceReference().LoadFile(strBroken));
        CPPUNIT_ASSERT(g_reference.LoadFile(strPool));
        QFile::setPermissions(strPool, QFile::ReadOwner);
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());

        // The same failures show their boxes when nothing suppresses them.
        g_bSuppressMessageBoxes = 0;
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(!CResourceReference().LoadFile(strBroken));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        QFile::setPermissions(strPool, QFile::ReadOwner | QFile::WriteOwner);
        g_reference.m_lock.CLock::Unlock();
        g_reference.m_strFileName.clear();
        g_reference.m_nClientId = -1;
        g_bSilent = bSilent;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSuppressedBoxesTest, "McpLayer");
