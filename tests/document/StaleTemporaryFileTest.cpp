// A save into a folder removes the hidden temporary files that killed saves of ended
// processes left there, and nothing else.
#include "platform/ReplacingFile.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cppunit/extensions/HelperMacros.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The id of a process that has ended and been reaped.
qint64 EndedProcessId()
{
    const pid_t nPid = ::fork();
    if (nPid == 0)
        ::_exit(0);
    int nStatus = 0;
    ::waitpid(nPid, &nStatus, 0);
    return nPid;
}

// A copy of this program that runs until its pipe closes.
class CRunningCopy
{
public:
    CRunningCopy()
    {
        if (::pipe(m_fds) != 0)
            return;
        m_nPid = ::fork();
        if (m_nPid == 0) {
            ::close(m_fds[1]);
            char ch;
            while (::read(m_fds[0], &ch, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(m_fds[0]);
    }
    ~CRunningCopy()
    {
        ::close(m_fds[1]);
        if (m_nPid > 0) {
            int nStatus = 0;
            ::waitpid(m_nPid, &nStatus, 0);
        }
    }
    CRunningCopy(const CRunningCopy&) = delete;
    CRunningCopy& operator=(const CRunningCopy&) = delete;
    qint64 Pid() const { return m_nPid; }

private:
    int m_fds[2] = {-1, -1};
    pid_t m_nPid = -1;
};

QString TemporaryName(const char* pszTarget, qint64 nPid, int nCounter)
{
    return QStringLiteral(".%1.%2-%3.tmp").arg(QLatin1String(pszTarget)).arg(nPid).arg(nCounter);
}
} // namespace

class CStaleTemporaryFileTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStaleTemporaryFileTest);
    CPPUNIT_TEST(testSaveRemovesOnlyStaleTemporaries);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSaveRemovesOnlyStaleTemporaries()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        fx.Doc().m_pBase->m_typeSource = 0;
        const qint64 nEnded = EndedProcessId();
        const CRunningCopy copy;
        CPPUNIT_ASSERT(copy.Pid() > 0);
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        CPPUNIT_ASSERT(other.waitForStarted(60000));
        const qint64 nOther = other.processId();

        const struct {
            const char* pszName;
            QString strName;
            bool bStale;
        } cases[] = {
            {"ended process", TemporaryName("plan.kpj", nEnded, 3), true},
            {"ended process, another file", TemporaryName("other-plan.v2.kpj", nEnded, 17), true},
            {"another program", TemporaryName("plan.kpj", nOther, 5), true},
            {"this process", TemporaryName("plan.kpj", qint64(::getpid()), 4), false},
            {"running copy of the program", TemporaryName("plan.kpj", copy.Pid(), 6), false},
            {"not hidden", TemporaryName("plan.kpj", nEnded, 3).mid(1), false},
            {"no counter", QStringLiteral(".plan.kpj.%1.tmp").arg(nEnded), false},
            {"no pid", QStringLiteral(".plan.kpj.x%1-3.tmp").arg(nEnded), false},
            {"no name", QStringLiteral(".%1-3.tmp").arg(nEnded), false},
            {"another extension", TemporaryName("plan.kpj", nEnded, 3) + QStringLiteral(".bak"), false},
            {"pid out of range", TemporaryName("plan.kpj", 99999999999LL, 3), false},
        };
        for (const auto& c : cases) {
            QFile file(fx.Path(c.strName));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, file.open(QIODevice::WriteOnly));
            file.write("partial");
        }
        // Only regular files: a folder and a link of the form stay.
        const QString strFolder = fx.Path(TemporaryName("folder.kpj", nEnded, 1));
        CPPUNIT_ASSERT(QDir().mkdir(strFolder));
        const QString strLink = fx.Path(TemporaryName("link.kpj", nEnded, 1));
        CPPUNIT_ASSERT(QFile::link(fx.Path(cases[0].strName), strLink));

        const QString strPath = fx.Path(QStringLiteral("plan.kpj"));
        CPPUNIT_ASSERT(fx.Doc().OnSaveDocument(strPath));
        CPPUNIT_ASSERT(QFileInfo(strPath).size() > 0);
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + c.strName.toStdString(), !c.bStale,
                                         QFileInfo::exists(fx.Path(c.strName)));
        CPPUNIT_ASSERT(QFileInfo(strFolder).isDir());
        CPPUNIT_ASSERT(QFileInfo(strLink).isSymLink());
        // The save's own temporary file is gone: only the one planted for this process is left.
        const QString strOwn = QStringLiteral(".plan.kpj.%1-").arg(qint64(::getpid()));
        const QStringList entries = QDir(fx.Path(QString())).entryList(QDir::Files | QDir::Hidden | QDir::System);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), entries.filter(strOwn).size());
        other.kill();
        other.waitForFinished(60000);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStaleTemporaryFileTest, "Document");
