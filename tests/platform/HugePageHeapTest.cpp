#include "platform/HugePageHeap.h"
#include "tests/ChildProcess.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

class CHugePageHeapTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CHugePageHeapTest);
    CPPUNIT_TEST(testWhenToRestart);
    CPPUNIT_TEST(testRestartKeepsTheProcess);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWhenToRestart()
    {
        static const struct {
            const char* pszName;
            const char* pszMode;
            bool bSet;
            const char* pszTunables;
            bool bOff;
            const char* pszExpected;
        } cases[] = {
            {"on request, nothing set", "always [madvise] never\n", false, "", false, "glibc.malloc.hugetlb=1"},
            {"on request, empty value", "always [madvise] never\n", true, "", false, "glibc.malloc.hugetlb=1"},
            {"other tunables kept", "always [madvise] never\n", true, "glibc.malloc.mxfast=0", false,
             "glibc.malloc.mxfast=0:glibc.malloc.hugetlb=1"},
            {"set already (after the restart)", "always [madvise] never\n", true,
             "glibc.malloc.mxfast=0:glibc.malloc.hugetlb=1", false, ""},
            {"the user's own choice", "always [madvise] never\n", true, "glibc.malloc.hugetlb=0", false, ""},
            {"always: every mapping has them", "[always] madvise never\n", false, "", false, ""},
            {"never: none to be had", "always madvise [never]\n", false, "", false, ""},
            {"no such file", "", false, "", false, ""},
            {"switched off", "always [madvise] never\n", false, "", true, ""},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, std::string(c.pszExpected),
                CHugePageHeap::TunablesToRestartWith(c.pszMode, c.bSet, c.pszTunables, c.bOff));
    }

    // The restart replaces the process image only: same process, the tunable added, other
    // tunables kept; switched off, the child runs as started.
    void testRestartKeepsTheProcess()
    {
        QFile modeFile(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        const bool bOnRequest = modeFile.open(QIODevice::ReadOnly) && modeFile.readAll().contains("[madvise]");
        const QByteArray savedTunables = qgetenv("GLIBC_TUNABLES");
        const bool bHadTunables = qEnvironmentVariableIsSet("GLIBC_TUNABLES");
        qputenv("GLIBC_TUNABLES", "glibc.malloc.mxfast=0");
        {
            CChildProcess child({QStringLiteral("huge-page-heap")});
            const QString strExpected =
                QStringLiteral("pid %1 tunables %2")
                    .arg(child.ProcessId())
                    .arg(bOnRequest ? QStringLiteral("glibc.malloc.mxfast=0:glibc.malloc.hugetlb=1")
                                    : QStringLiteral("glibc.malloc.mxfast=0"));
            CPPUNIT_ASSERT_EQUAL(strExpected.toStdString(), child.ReadLine().toStdString());
        }
        qputenv("VELM_HUGE_PAGE_HEAP", "0");
        {
            CChildProcess child({QStringLiteral("huge-page-heap")});
            const QString strExpected = QStringLiteral("pid %1 tunables glibc.malloc.mxfast=0").arg(child.ProcessId());
            CPPUNIT_ASSERT_EQUAL(strExpected.toStdString(), child.ReadLine().toStdString());
        }
        qunsetenv("VELM_HUGE_PAGE_HEAP");
        if (bHadTunables)
            qputenv("GLIBC_TUNABLES", savedTunables);
        else
            qunsetenv("GLIBC_TUNABLES");
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CHugePageHeapTest, "Foundation");
