// The StdioFile suite: the whole-file text reader CStdioFileEx::ReadAllText on files of
// exactly known bytes: UTF-8 characters cut by the block limits, files around one block,
// CR LF against LF line ends, the empty file, single-byte code pages and a sample
// delimited-text file.
#include "BaseTestCase/SelfTestData.h"
#include "foundation/Format.h"
#include "foundation/StdioFileEx.h"
#include "platform/CodePage.h"
#include "platform/File.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace
{
constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_UTF8 = 65001;
constexpr int BLOCK = 1023;
} // namespace

class CStdioFileTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CStdioFileTestCase);
    CPPUNIT_TEST(testGrenzeByte1023);
    CPPUNIT_TEST(testGrenzeByte2046);
    CPPUNIT_TEST(testGrenzeByte3069);
    CPPUNIT_TEST(testKnappUnterBlock);
    CPPUNIT_TEST(testGenauEinBlock);
    CPPUNIT_TEST(testKnappUeberBlock);
    CPPUNIT_TEST(testZeilenendenGleich);
    CPPUNIT_TEST(testLeereDatei);
    CPPUNIT_TEST(testCodepage1252);
    CPPUNIT_TEST(testCodepage850);
    CPPUNIT_TEST(testCodepage866);
    CPPUNIT_TEST(testCodepageNull);
    CPPUNIT_TEST(testBestandsdateiTextimport);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        const QString strTemp = GetSelfTestTempFolder();
        CPPUNIT_ASSERT(!strTemp.isEmpty());
        m_strVerzeichnis = strTemp + QStringLiteral("/qp_stdiofile_test");
        QDir().mkpath(m_strVerzeichnis);
        m_strDatei = m_strVerzeichnis + QStringLiteral("/test.txt");
    }

    void tearDown() override
    {
        QFile::remove(m_strDatei);
        QDir().rmdir(m_strVerzeichnis);
    }

    void testGrenzeByte1023() { PruefeGrenze(1023); }
    void testGrenzeByte2046() { PruefeGrenze(2046); }
    void testGrenzeByte3069() { PruefeGrenze(3069); }

    void testKnappUnterBlock()
    {
        Schreibe(QByteArray(1022, 'a'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1022), Lies(CP_UTF8).size());
    }

    void testGenauEinBlock()
    {
        Schreibe(QByteArray(1023, 'a'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1023), Lies(CP_UTF8).size());
    }

    void testKnappUeberBlock()
    {
        Schreibe(QByteArray(1024, 'a'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1024), Lies(CP_UTF8).size());
    }

    void testZeilenendenGleich()
    {
        const QByteArray line = QByteArray("Zeile \xC3\xA4\xC3\xB6\xC3\xBC ") + QByteArray(18, '-');
        QByteArray sLf;
        QByteArray sCrLf;
        for (int i = 0; i < 120; ++i) {
            sLf += line + '\n';
            sCrLf += line + "\r\n";
        }
        CPPUNIT_ASSERT(sLf.size() > BLOCK);
        Schreibe(sLf);
        const QString strLf = Lies(CP_UTF8);
        Schreibe(sCrLf);
        const QString strCrLf = Lies(CP_UTF8);
        CPPUNIT_ASSERT_MESSAGE("LF-Fassung traegt Ersatzzeichen", !HatErsatzzeichen(strLf));
        CPPUNIT_ASSERT_MESSAGE("CRLF-Fassung traegt Ersatzzeichen", !HatErsatzzeichen(strCrLf));
        CPPUNIT_ASSERT(strLf == strCrLf);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3480), strLf.size());
    }

    void testLeereDatei()
    {
        Schreibe(QByteArray());
        CPPUNIT_ASSERT(Lies(CP_UTF8).isEmpty());
    }

    void testCodepage1252() { PruefeCodepage(1252, '\xE4', u'\u00E4'); }
    void testCodepage850() { PruefeCodepage(850, '\x84', u'\u00E4'); }
    void testCodepage866() { PruefeCodepage(866, '\x80', u'\u0410'); }

    // Code page 0 is the program's ANSI code page (Windows-1252), the one narrow strings
    // are converted from; read as UTF-8, 0xE4 alone would be invalid.
    void testCodepageNull()
    {
        const QByteArray bytes = QByteArray(1022, 'a') + '\xE4' + QByteArray(50, 'b');
        Schreibe(bytes);
        const QString strGelesen = Lies(CP_ACP);
        const QString strAtl = CodePage::Decode(bytes, CodePage::Ansi);
        CPPUNIT_ASSERT(strGelesen == strAtl);
        CPPUNIT_ASSERT(strGelesen == QString(1022, u'a') + u'\u00E4' + QString(50, u'b'));
    }

    void testBestandsdateiTextimport()
    {
        const QString strDatei = GetSelfTestDataPath(QStringLiteral("Samples/DE/08_anlagenbau/project.csv"));
        QFile fileRoh(strDatei);
        CPPUNIT_ASSERT_MESSAGE("Beispieldatei Samples/DE/08_anlagenbau/project.csv nicht lesbar",
                               fileRoh.open(QIODevice::ReadOnly));
        const QByteArray bytes = fileRoh.readAll();
        fileRoh.close();
        QByteArray vText;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                continue;
            vText += bytes[i];
        }
        int nGrenzen = 0;
        for (qsizetype k = BLOCK; k < vText.size(); k += BLOCK) {
            const unsigned char c = static_cast<unsigned char>(vText[k]);
            if (c >= 0x80 && c <= 0xBF)
                ++nGrenzen;
        }
        CPPUNIT_ASSERT_MESSAGE("Beispieldatei ist leer", !vText.isEmpty());
        const QString strReferenz = QString::fromUtf8(vText);
        CPPUNIT_ASSERT(strReferenz.size() > 0);

        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(strDatei, CFile::modeRead | CFile::shareDenyNone | CFile::typeText));
        QString strGelesen;
        file.ReadAllText(strGelesen, CP_UTF8);
        file.Close();
        const std::string strMessage =
            FormatText(u"Beispiel-CSV: %d Bytes, %d Blockgrenzen mit Folgebyte; gelesen %d Zeichen, Referenz %d",
                       int(vText.size()), nGrenzen, int(strGelesen.size()), int(strReferenz.size()))
                .toStdString();
        // The sample is made so that the block limits cut characters; otherwise it tests less.
        CPPUNIT_ASSERT_MESSAGE(strMessage, nGrenzen > 0);
        CPPUNIT_ASSERT_MESSAGE(strMessage, !HatErsatzzeichen(strGelesen));
        CPPUNIT_ASSERT_MESSAGE(strMessage, strGelesen == strReferenz);
    }

private:
    void Schreibe(const QByteArray& bytes)
    {
        QFile file(m_strDatei);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!bytes.isEmpty())
            CPPUNIT_ASSERT_EQUAL(qint64(bytes.size()), file.write(bytes));
        file.close();
    }

    QString Lies(unsigned nCodePage)
    {
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strDatei, CFile::modeRead | CFile::shareExclusive | CFile::typeText));
        QString strText;
        file.ReadAllText(strText, nCodePage);
        file.Close();
        return strText;
    }

    static bool HatErsatzzeichen(const QString& strText) { return strText.contains(QChar(0xFFFD)); }

    void PruefeGrenze(int n)
    {
        const QByteArray bytes = QByteArray(n - 1, 'a') + "\xC3\xA4" + QByteArray(50, 'b');
        Schreibe(bytes);
        const QString strGelesen = Lies(CP_UTF8);
        const QString strErwartet = QString(n - 1, u'a') + u'\u00E4' + QString(50, u'b');
        const int nUnit = strGelesen.size() >= n ? strGelesen.at(n - 1).unicode() : 0;
        const std::string strMessage = FormatText(u"Grenze %d: gelesen %d Zeichen, erwartet %d; Zeichen an %d = U+%04X",
                                                  n, int(strGelesen.size()), int(strErwartet.size()), n - 1, nUnit)
                                           .toStdString();
        CPPUNIT_ASSERT_MESSAGE(strMessage, !HatErsatzzeichen(strGelesen));
        CPPUNIT_ASSERT_MESSAGE(strMessage, strGelesen == strErwartet);
    }

    void PruefeCodepage(unsigned nCodePage, char chByte, char16_t chExpected)
    {
        const QByteArray bytes = QByteArray(1022, 'a') + chByte + QByteArray(50, 'b');
        Schreibe(bytes);
        const QString strGelesen = Lies(nCodePage);
        const QString strErwartet = QString(1022, u'a') + QChar(chExpected) + QString(50, u'b');
        const std::string strMessage = FormatText(u"Codepage %u: gelesen %d Zeichen, erwartet %d", nCodePage,
                                                  int(strGelesen.size()), int(strErwartet.size()))
                                           .toStdString();
        CPPUNIT_ASSERT_MESSAGE(strMessage, !HatErsatzzeichen(strGelesen));
        CPPUNIT_ASSERT_MESSAGE(strMessage, strGelesen == strErwartet);
    }

    QString m_strVerzeichnis;
    QString m_strDatei;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStdioFileTestCase, "StdioFile");
namespace
{
const CSelfTestDataUser s_dataUser("StdioFile");
} // namespace
