#include "BaseCalss/files/MemMapFile.h"
#include "tests/ChildProcess.h"
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
const QFileDevice::Permissions g_permOwnerAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString MutexName(const QString& strName)
{
    return strName + QStringLiteral(".mutex");
}

// Points the runtime folder at another parent for one test, and back.
class CRuntimeParent
{
public:
    explicit CRuntimeParent(const QString& strParent) : m_strOld(qEnvironmentVariable("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(strParent);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(strParent));
    }
    ~CRuntimeParent() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_strOld)); }

private:
    QString m_strOld;
};
} // namespace

class CMemMapFileTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMemMapFileTest);
    CPPUNIT_TEST(testCreateJoinOpenAndClose);
    CPPUNIT_TEST(testLockOnClosedObject);
    CPPUNIT_TEST(testOpenOfSmallerBlockRefused);
    CPPUNIT_TEST(testBlockLivesWithItsHolders);
    CPPUNIT_TEST(testLockOfKilledHolderTakenOver);
    CPPUNIT_TEST(testFilesArePrivate);
    CPPUNIT_TEST(testRuntimeFolderChecks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCreateJoinOpenAndClose()
    {
        const QString strName = QStringLiteral("Velm.test.inprocess");
        CMemMapFile writer;
        CPPUNIT_ASSERT(writer.Create(strName, MutexName(strName), 64));
        char* pData = static_cast<char*>(writer.Lock());
        CPPUNIT_ASSERT(pData);
        std::strcpy(pData, "kind 11");
        writer.Unlock();

        // A second Create joins the existing block and maps its contents.
        CMemMapFile joiner;
        CPPUNIT_ASSERT(joiner.Create(strName, MutexName(strName), 64));
        const char* pJoined = static_cast<const char*>(joiner.Lock());
        CPPUNIT_ASSERT(pJoined);
        CPPUNIT_ASSERT_EQUAL(std::string("kind 11"), std::string(pJoined));
        joiner.Unlock();
        joiner.Close();
        joiner.Close(); // closing a closed object does nothing
        CPPUNIT_ASSERT(!joiner.IsOpen());

        CMemMapFile reader;
        CPPUNIT_ASSERT(reader.Open(strName, MutexName(strName), 64));
        reader.Close();

        // With its last holder gone the block is gone: Open fails, Create starts afresh.
        writer.Close();
        CMemMapFile late;
        errno = 0;
        CPPUNIT_ASSERT(!late.Open(strName, MutexName(strName), 64));
        CPPUNIT_ASSERT_EQUAL(ENOENT, errno);
        CPPUNIT_ASSERT(!late.IsOpen());
        CPPUNIT_ASSERT(late.Create(strName, MutexName(strName), 64));
        const char* pFresh = static_cast<const char*>(late.Lock());
        CPPUNIT_ASSERT(pFresh);
        CPPUNIT_ASSERT_EQUAL(std::string(), std::string(pFresh));
        late.Unlock();
    }

    void testLockOnClosedObject()
    {
        CMemMapFile block;
        errno = 0;
        CPPUNIT_ASSERT(block.Lock() == nullptr);
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
    }

    void testOpenOfSmallerBlockRefused()
    {
        // Mapping more than the block holds would fault on the first access beyond it.
        const QString strName = QStringLiteral("Velm.test.small");
        CMemMapFile small;
        CPPUNIT_ASSERT(small.Create(strName, MutexName(strName), 4));
        CMemMapFile large;
        CPPUNIT_ASSERT(!large.Open(strName, MutexName(strName), 65536));
        CPPUNIT_ASSERT(!large.Create(strName, MutexName(strName), 65536));
        CPPUNIT_ASSERT(!large.IsOpen());
    }

    void testBlockLivesWithItsHolders()
    {
        const QString strName = QStringLiteral("Kalmoro.3.17.KPP");
        CChildProcess creator(
            {QStringLiteral("block-create"), strName, QStringLiteral("65536"), QStringLiteral("ids 4 8 15")});
        CPPUNIT_ASSERT_EQUAL(std::string("created new"), creator.ReadLine().toStdString());

        CChildProcess reader({QStringLiteral("block-open"), strName, QStringLiteral("65536")});
        CPPUNIT_ASSERT_EQUAL(std::string("open ids 4 8 15"), reader.ReadLine().toStdString());
        reader.Finish();

        creator.Kill();
        CChildProcess late({QStringLiteral("block-open"), strName, QStringLiteral("65536")});
        CPPUNIT_ASSERT_EQUAL(std::string("absent"), late.ReadLine().toStdString());
    }

    void testLockOfKilledHolderTakenOver()
    {
        const QString strName = QStringLiteral("Velm.test.abandoned");
        CChildProcess holder(
            {QStringLiteral("block-lock-hold"), strName, QStringLiteral("64"), QStringLiteral("half writ")});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), holder.ReadLine().toStdString());

        CMemMapFile block;
        CPPUNIT_ASSERT(block.Open(strName, MutexName(strName), 64));
        errno = 0;
        CPPUNIT_ASSERT(block.Lock(100) == nullptr);
        CPPUNIT_ASSERT_EQUAL(ETIMEDOUT, errno);

        holder.Kill();
        // The dead holder's block is not trusted once, and the mutex is not left owned.
        errno = 0;
        CPPUNIT_ASSERT(block.Lock(CChildProcess::kWaitMs) == nullptr);
        CPPUNIT_ASSERT_EQUAL(EOWNERDEAD, errno);
        char* pData = static_cast<char*>(block.Lock(CChildProcess::kWaitMs));
        CPPUNIT_ASSERT(pData);
        std::strcpy(pData, "repaired");
        block.Unlock();

        CChildProcess reader({QStringLiteral("block-open"), strName, QStringLiteral("64")});
        CPPUNIT_ASSERT_EQUAL(std::string("open repaired"), reader.ReadLine().toStdString());
    }

    void testFilesArePrivate()
    {
        const QString strName = QStringLiteral("Kalmoro.source");
        CMemMapFile block;
        CPPUNIT_ASSERT(block.Create(strName, MutexName(strName), 4));
        CPPUNIT_ASSERT(block.Lock());
        block.Unlock();
        const QString strFolder = CRuntimeFolder::Get();
        CPPUNIT_ASSERT(!strFolder.isEmpty());
        CPPUNIT_ASSERT(strFolder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
        CPPUNIT_ASSERT_EQUAL(0700, FileMode(strFolder));
        CPPUNIT_ASSERT_EQUAL(0600, FileMode(strFolder + QStringLiteral("/Kalmoro.source")));
        CPPUNIT_ASSERT_EQUAL(0600, FileMode(strFolder + QStringLiteral("/Kalmoro.source.mutex")));
    }

    void testRuntimeFolderChecks()
    {
        const QString strRoot = qEnvironmentVariable("VELM_TEST_ROOT");
        {
            // A folder of ours that others could enter is narrowed to 0700.
            CRuntimeParent parent(strRoot + QStringLiteral("/wide"));
            QDir().mkpath(strRoot + QStringLiteral("/wide/velmorax"));
            QFile::setPermissions(strRoot + QStringLiteral("/wide/velmorax"),
                                  g_permOwnerAll | QFileDevice::ReadOther | QFileDevice::ExeOther);
            CPPUNIT_ASSERT_EQUAL((strRoot + QStringLiteral("/wide/velmorax")).toStdString(),
                                 CRuntimeFolder::Get().toStdString());
            CPPUNIT_ASSERT_EQUAL(0700, FileMode(strRoot + QStringLiteral("/wide/velmorax")));
        }
        {
            // A link in the folder's place is refused: it could lead into another user's folder.
            CRuntimeParent parent(strRoot + QStringLiteral("/linked"));
            QDir().mkpath(strRoot + QStringLiteral("/elsewhere"));
            QFile::link(strRoot + QStringLiteral("/elsewhere"), strRoot + QStringLiteral("/linked/velmorax"));
            QString strError;
            CPPUNIT_ASSERT(CRuntimeFolder::Get(&strError).isEmpty());
            CPPUNIT_ASSERT(strError.contains(QStringLiteral("/linked/velmorax")));
            CMemMapFile block;
            CPPUNIT_ASSERT(!block.Create(QStringLiteral("Kalmoro.source"), QStringLiteral("Kalmoro.source.mutex"), 4));
        }
        if (getuid() == 0) {
            // Only the superuser can give a folder away: one of another user is refused.
            CRuntimeParent parent(strRoot + QStringLiteral("/foreign"));
            const QString strFolder = strRoot + QStringLiteral("/foreign/velmorax");
            QDir().mkpath(strFolder);
            QFile::setPermissions(strFolder, g_permOwnerAll);
            CPPUNIT_ASSERT_EQUAL(0, chown(QFile::encodeName(strFolder).constData(), 65534, 65534));
            QString strError;
            CPPUNIT_ASSERT(CRuntimeFolder::Get(&strError).isEmpty());
            CPPUNIT_ASSERT(strError.contains(QStringLiteral("another user")));
        }
        {
            const char* const arrBadNames[] = {"", ".", "..", "a/b"};
            for (const char* pszName : arrBadNames)
                CPPUNIT_ASSERT_MESSAGE(pszName, CRuntimeFolder::PathOf(QString::fromUtf8(pszName)).isEmpty());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMemMapFileTest, "CrossInstance");
