// Every reader of a file named by a user or a client, given a FIFO, a directory or a
// device: it says the file cannot be read and goes on at once. No reader ever opens the
// FIFO (which would hold the thread until some writer came), and none reads a device.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/ProjectInsertion.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/tools/McpCalendarSource.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "tests/FifoWatch.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace
{

// One reader: true when it refused the path and said so (a message box or an error text).
struct SReader {
    const char* pszName;
    const char* pszFileName; // the extension picks the route of an open
    std::function<bool(const QString&)> refuses;
};

bool OpenRefused(const QString& strPath)
{
    CDocumentFixture fx;
    return !fx.doc.OnOpenDocument(strPath) && fx.boxes.m_requests.size() == 1;
}

const SReader s_readers[] = {
    {"open project", "p.kpj", OpenRefused},
    {"open project XML", "p.xml", OpenRefused},
    {"import GAEB 2000", "p.p83", OpenRefused},
    {"import delimited text", "p.csv", OpenRefused},
    {"import ARPS", "p.arp", OpenRefused},
    {"import GAEB 90", "p.d83", OpenRefused},
    {"import GAEB XML", "p.x83", OpenRefused},
    {"open a recovery copy", "p.mbk", OpenRefused},
    {"insert project", "p.kpj",
     [](const QString& strPath) {
         CPack pack;
         return !CProjectInsertion::ReadProjectFile(strPath, &pack);
     }},
    {"calendar source", "h.xml",
     [](const QString& strPath) {
         CXmlDocument document;
         QString strError;
         return LoadCalendarSourceDocument(strPath, document, strError) == 0 && !strError.isEmpty();
     }},
    {"calendar source of a client", "h.xml",
     [](const QString& strPath) {
         CXmlDocument document;
         QString strError;
         return !McpLoadCalendarSource(strPath, document, strError) && !strError.isEmpty();
     }},
    {"pool", "pool.xml",
     [](const QString& strPath) {
         CResourceReference pool;
         return !pool.LoadFile(strPath);
     }},
    {"pool file check", "pool.xml", [](const QString& strPath) { return !IsReferenceFile(strPath); }},
    {"pool text import", "teams.txt",
     [](const QString& strPath) { return !CStdioFileEx::ReadWholeFile(strPath, 65001).IsOk(); }},
    {"portfolio", "p.kpp",
     [](const QString& strPath) {
         QStringList listProjects;
         return !CPortfolioFile::LoadFileName(strPath, &listProjects, nullptr, nullptr);
     }},
};

} // namespace

class CUnreadablePathTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUnreadablePathTest);
    CPPUNIT_TEST(testFifo);
    CPPUNIT_TEST(testDirectory);
    CPPUNIT_TEST(testDevice);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFifo()
    {
        for (const SReader& reader : s_readers) {
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QString::fromLatin1(reader.pszFileName));
            const CFifoWatch watch(strPath);
            CPPUNIT_ASSERT(watch.IsMade());
            CPPUNIT_ASSERT_MESSAGE(reader.pszName, reader.refuses(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(reader.pszName, 0, watch.ReaderCount());
        }
    }

    void testDirectory()
    {
        for (const SReader& reader : s_readers) {
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QString::fromLatin1(reader.pszFileName));
            CPPUNIT_ASSERT(QDir().mkdir(strPath));
            CPPUNIT_ASSERT_MESSAGE(reader.pszName, reader.refuses(strPath));
        }
    }

    // /dev/zero under the reader's file name: a read would never end.
    void testDevice()
    {
        for (const SReader& reader : s_readers) {
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QString::fromLatin1(reader.pszFileName));
            CPPUNIT_ASSERT(QFile::link(QStringLiteral("/dev/zero"), strPath));
            CPPUNIT_ASSERT_MESSAGE(reader.pszName, reader.refuses(strPath));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUnreadablePathTest, "Document");
