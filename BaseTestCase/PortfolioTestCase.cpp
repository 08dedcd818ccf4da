// The Portfolio suite: the local portfolio file as the portfolio dialog writes and reads it:
// paths relative to the pool file's folder, paths without a relative form unchanged, files
// with absolute lines still readable, folder lines, the order of the lines, no file while
// the pool comes from the integration server, and a two-byte character on a block limit.
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/Format.h"
#include "foundation/StdioFileEx.h"
#include "platform/File.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <string>
#include <utility>

namespace
{
constexpr unsigned CP_UTF8 = 65001;

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

bool FindNoCase(const QStringList& list, const QString& strPath)
{
    return list.contains(strPath, Qt::CaseInsensitive);
}
} // namespace

class CPortfolioTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPortfolioTestCase);
    CPPUNIT_TEST(testRelativSchreiben);
    CPPUNIT_TEST(testFremdesLaufwerkBleibtAbsolut);
    CPPUNIT_TEST(testBestandsdateiBleibtLesbar);
    CPPUNIT_TEST(testVerzeichniszeile);
    CPPUNIT_TEST(testBranchenportfolio);
    CPPUNIT_TEST(testReihenfolgeUeberlebtRoundtrip);
    CPPUNIT_TEST(testSisPoolSchreibtNichts);
    CPPUNIT_TEST(testUmlautAufBlockgrenze);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nPoolServerId = g_reference.m_nClientId;
        m_strPoolDatei = g_reference.m_strFileName;
        const QString strTemp = GetSelfTestTempFolder();
        CPPUNIT_ASSERT(!strTemp.isEmpty());
        m_strDir = strTemp + QStringLiteral("/qp_portfolio_test");
        QDir().mkpath(m_strDir + QStringLiteral("/a"));
        QDir().mkpath(m_strDir + QStringLiteral("/b"));
        m_strKpp = m_strDir + QStringLiteral("/Portfolio.kpp");
        const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
        const QString strZiel = m_strDir + QStringLiteral("/Kalmoro.xml");
        QFile::remove(strZiel);
        CPPUNIT_ASSERT_MESSAGE("Referenzpool TC/Work/Kalmoro300.xml nicht kopierbar", QFile::copy(strQuelle, strZiel));
        CPPUNIT_ASSERT_MESSAGE("Kopierter Referenzpool nicht ladbar", g_reference.LoadFile(strZiel));
    }

    void tearDown() override
    {
        if (m_nPoolServerId == -1 && !m_strPoolDatei.isEmpty())
            g_reference.LoadFile(m_strPoolDatei);
        for (const char16_t* pszFile : {u"/Portfolio.kpp", u"/Kalmoro.xml", u"/a/Projekt A.kpj", u"/b/Projekt B.kpj"})
            QFile::remove(m_strDir + QString::fromUtf16(pszFile));
        for (const char16_t* pszFolder : {u"/a", u"/b", u""})
            QDir().rmdir(m_strDir + QString::fromUtf16(pszFolder));
    }

    void testRelativSchreiben()
    {
        const QString strA = CreateProjectFile(QStringLiteral("a/Projekt A.kpj"));
        const QString strB = CreateProjectFile(QStringLiteral("b/Projekt B.kpj"));
        const QStringList strlstFileName = {strA, strB};
        const QStringList strlstFileDirectory;
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstFileName, &strlstFileDirectory));
        CPPUNIT_ASSERT_EQUAL(QByteArray("a/Projekt A.kpj\r\nb/Projekt B.kpj\r\n").toStdString(),
                             ReadBytes(m_strKpp).toStdString());
        const QString strInhalt = ReadKpp();
        CPPUNIT_ASSERT_MESSAGE("Pfad steht nicht relativ in der Datei", strInhalt.indexOf(u"a/Projekt A.kpj") != -1);
        CPPUNIT_ASSERT_MESSAGE("Der absolute Pfad steht noch in der Datei", strInhalt.indexOf(m_strDir) == -1);
        QStringList strlstGelesen;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(m_strKpp, &strlstGelesen, nullptr, nullptr));
        CPPUNIT_ASSERT(strlstGelesen.size() == 2);
        CPPUNIT_ASSERT(FindNoCase(strlstGelesen, strA));
        CPPUNIT_ASSERT(FindNoCase(strlstGelesen, strB));
    }

    // A path with no relative form is written as it stands, whether or not it exists. On
    // Windows that is a path on another drive; here it is an absolute path on another mounted
    // file system (the process file system under /proc, never the temporary folder's). A
    // drive path is a relative name here and stands unchanged as well.
    void testFremdesLaufwerkBleibtAbsolut()
    {
        CPPUNIT_ASSERT_MESSAGE("/proc liegt nicht auf einem eigenen Dateisystem",
                               QStorageInfo(QStringLiteral("/proc")).rootPath() != QStorageInfo(m_strDir).rootPath());
        for (const QString& strFremd :
             {QStringLiteral("/proc/ausserhalb/Projekt Z.kpj"), QStringLiteral("Z:\\ausserhalb\\Projekt Z.kpj")}) {
            const QStringList strlstFileName = {strFremd};
            const QStringList strlstFileDirectory;
            CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstFileName, &strlstFileDirectory));
            CPPUNIT_ASSERT_EQUAL_MESSAGE("Pfad auf fremdem Laufwerk wurde nicht absolut geschrieben",
                                         Std(strFremd + QStringLiteral("\r\n")), ReadBytes(m_strKpp).toStdString());
        }
    }

    void testBestandsdateiBleibtLesbar()
    {
        const QString strA = CreateProjectFile(QStringLiteral("a/Projekt A.kpj"));
        WriteKppLines({strA});
        QStringList strlstGelesen;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(m_strKpp, &strlstGelesen, nullptr, nullptr));
        CPPUNIT_ASSERT(strlstGelesen.size() == 1);
        CPPUNIT_ASSERT(FindNoCase(strlstGelesen, strA));
    }

    void testVerzeichniszeile()
    {
        const QString strA = CreateProjectFile(QStringLiteral("a/Projekt A.kpj"));
        const QStringList strlstFileName;
        const QStringList strlstFileDirectory = {m_strDir + QStringLiteral("/a")};
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstFileName, &strlstFileDirectory));
        CPPUNIT_ASSERT_EQUAL(std::string("a\r\n"), ReadBytes(m_strKpp).toStdString());
        const QString strInhalt = ReadKpp();
        CPPUNIT_ASSERT_MESSAGE("Verzeichniszeile steht nicht relativ in der Datei", strInhalt.indexOf(m_strDir) == -1);
        QStringList strlstGelesen;
        QStringList strlstVerzeichnisse;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(m_strKpp, &strlstGelesen, &strlstVerzeichnisse, nullptr));
        CPPUNIT_ASSERT(strlstVerzeichnisse.size() == 1);
        CPPUNIT_ASSERT_MESSAGE("Projekt aus der Verzeichniszeile nicht eingesammelt", FindNoCase(strlstGelesen, strA));
    }

    void testBranchenportfolio()
    {
        const QString strSample = GetSelfTestDataPath(QStringLiteral("Samples/DE/02_maschinenbau"));
        const QString strPool = strSample + QStringLiteral("/Kalmoro.xml");
        const QString strKpp = strSample + QStringLiteral("/Maschinen- und Anlagenbau.kpp");
        if (!QFileInfo::exists(strKpp))
            return;
        CPPUNIT_ASSERT_MESSAGE("Branchenpool nicht ladbar", g_reference.LoadFile(strPool));
        QStringList strlstGelesen;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(strKpp, &strlstGelesen, nullptr, nullptr));
        CPPUNIT_ASSERT_MESSAGE("Branchenportfolio 02 laedt nicht alle fuenf Projekte", strlstGelesen.size() == 5);
        for (const QString& strPath : std::as_const(strlstGelesen))
            CPPUNIT_ASSERT(!QDir::isRelativePath(strPath));
    }

    void testReihenfolgeUeberlebtRoundtrip()
    {
        const QString strB = CreateProjectFile(QStringLiteral("b/Projekt B.kpj"));
        const QString strA = CreateProjectFile(QStringLiteral("a/Projekt A.kpj"));
        WriteKppLines({QStringLiteral("b/Projekt B.kpj"), QStringLiteral("a/Projekt A.kpj")});
        QStringList strlstGelesen;
        QStringList strlstVerzeichnisse;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(m_strKpp, &strlstGelesen, &strlstVerzeichnisse, nullptr));
        CPPUNIT_ASSERT(strlstGelesen.size() == 2);
        CPPUNIT_ASSERT(strlstGelesen.at(0).compare(strB, Qt::CaseInsensitive) == 0);
        CPPUNIT_ASSERT(strlstGelesen.at(1).compare(strA, Qt::CaseInsensitive) == 0);
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstGelesen, &strlstVerzeichnisse));
        CPPUNIT_ASSERT_EQUAL(std::string("b/Projekt B.kpj\r\na/Projekt A.kpj\r\n"), ReadBytes(m_strKpp).toStdString());
        const QString strInhalt = ReadKpp();
        CPPUNIT_ASSERT_MESSAGE("Reihenfolge hat den Roundtrip nicht ueberlebt",
                               strInhalt.indexOf(u"b/Projekt B.kpj") < strInhalt.indexOf(u"a/Projekt A.kpj"));
    }

    void testSisPoolSchreibtNichts()
    {
        CPPUNIT_ASSERT_MESSAGE("Pool aus SIS: die .kpp darf nicht geschrieben werden",
                               !CPortfolioFile::DarfKppSchreiben(true));
        CPPUNIT_ASSERT_MESSAGE("Pool aus einer Datei: schreiben wie bisher", CPortfolioFile::DarfKppSchreiben(false));
        const QString strA = CreateProjectFile(QStringLiteral("a/Projekt A.kpj"));
        const QStringList strlstFileName = {strA};
        CPPUNIT_ASSERT(CPortfolioFile::DarfKppSchreiben(g_reference.IsDB()));
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstFileName));
        CPPUNIT_ASSERT(ReadKpp().indexOf(u"a/Projekt A.kpj") >= 0);
    }

    // 80 lines of 12 bytes, "pf/", 59 letters and an umlaut: its two bytes stand at offsets
    // 1022 and 1023 of the text, on both sides of the limit of a 1023-byte block.
    void testUmlautAufBlockgrenze()
    {
        const int nFueller = 80;
        const int nPad = 1022 - nFueller * 12 - 3;
        CPPUNIT_ASSERT(nPad > 0);
        QDir().mkpath(m_strDir + QStringLiteral("/pf"));
        QStringList strlstFileName;
        for (int i = 0; i < nFueller; ++i)
            strlstFileName += CreateProjectFile(FormatText(u"pf/f%03d.kpj", i));
        const QString strLetzte =
            CreateProjectFile(QStringLiteral("pf/") + QString(nPad, u'a') + u'\u00e4' + QStringLiteral(".kpj"));
        strlstFileName += strLetzte;
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(m_strKpp, &strlstFileName));

        QByteArray vText = ReadBytes(m_strKpp);
        vText.replace("\r\n", "\n");
        const bool bGrenzeGetroffen = vText.size() > 1023 && quint8(vText[1022]) == 0xC3 && quint8(vText[1023]) == 0xA4;
        QStringList strlstGelesen;
        QStringList strlstVerzeichnisse;
        QStringList strlstFehlend;
        CPPUNIT_ASSERT(CPortfolioFile::LoadFileName(m_strKpp, &strlstGelesen, &strlstVerzeichnisse, &strlstFehlend));
        const int nGelesen = int(strlstGelesen.size());
        const bool bGrenzeDa = FindNoCase(strlstGelesen, strLetzte);
        for (const QString& strFile : std::as_const(strlstFileName))
            QFile::remove(strFile);
        QDir().rmdir(m_strDir + QStringLiteral("/pf"));

        const std::string strMessage =
            Std(FormatText(u"Umlaut auf Byte %d/%d getroffen: %s; gelesen %d von %d, uebersprungen %d", 1022, 1023,
                           bGrenzeGetroffen ? u"ja" : u"NEIN - der Test misst nichts mehr", nGelesen, nFueller + 1,
                           int(strlstFehlend.size())));
        CPPUNIT_ASSERT_MESSAGE(strMessage, bGrenzeGetroffen);
        CPPUNIT_ASSERT_MESSAGE(strMessage, nGelesen == nFueller + 1);
        CPPUNIT_ASSERT_MESSAGE(strMessage, bGrenzeDa);
    }

private:
    QString CreateProjectFile(const QString& strName)
    {
        const QString strPfad = m_strDir + u'/' + strName;
        QFile file(strPfad);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        return strPfad;
    }

    QString ReadKpp()
    {
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strKpp, CFile::modeRead | CFile::shareExclusive | CFile::typeText));
        QString strText;
        file.ReadAllText(strText, CP_UTF8);
        file.Close();
        return strText;
    }

    static QByteArray ReadBytes(const QString& strPath)
    {
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Writes the portfolio file directly, one line per entry, as older versions did.
    void WriteKppLines(const QStringList& arrLines)
    {
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strKpp, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        for (const QString& strLine : arrLines)
            file.WriteText(strLine + u'\n', CP_UTF8);
        file.Close();
    }

    QString m_strDir;
    QString m_strKpp;
    QString m_strPoolDatei;
    int m_nPoolServerId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPortfolioTestCase, "Portfolio");
namespace
{
const CSelfTestDataUser s_dataUser("Portfolio");
} // namespace
