#include "foundation/StdioFileEx.h"
#include "platform/FileException.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace
{
std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

std::string Utf8(const QString& strText)
{
    return strText.toStdString();
}
} // namespace

class CStdioFileExTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStdioFileExTest);
    CPPUNIT_TEST(testCodePagesWrittenAndReadBack);
    CPPUNIT_TEST(testSameBytesInEachCodePage);
    CPPUNIT_TEST(testUtf8AcrossBlockLimits);
    CPPUNIT_TEST(testTextModeLineEnds);
    CPPUNIT_TEST(testByteOrderMark);
    CPPUNIT_TEST(testEmptyFileAndAppending);
    CPPUNIT_TEST(testUnmappableAndInvalid);
    CPPUNIT_TEST(testMissingAndUnreadableFiles);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_pFolder = std::make_unique<QTemporaryDir>();
        CPPUNIT_ASSERT(m_pFolder->isValid());
        m_strFile = m_pFolder->filePath(QStringLiteral("test.txt"));
    }

    void tearDown() override { m_pFolder.reset(); }

    void testCodePagesWrittenAndReadBack()
    {
        struct SCase {
            const char* pszName;
            unsigned nCodePage;
            const char16_t* pszText;
            QByteArray bytesOnDisk;
        };
        const SCase cases[] = {
            {"1252 umlauts and euro", 1252, u"Grüße: 5 € für Maß",
             QByteArray("Gr\xFC\xDF"
                        "e: 5 \x80 f\xFCr Ma\xDF")},
            {"ANSI is 1252", 0, u"Äöü €", QByteArray("\xC4\xF6\xFC \x80")},
            {"850 umlauts and box drawing", 850, u"Größe ╔═╗\n║ä║\n╚═╝",
             QByteArray("Gr\x94\xE1"
                        "e \xC9\xCD\xBB\r\n\xBA\x84\xBA\r\n\xC8\xCD\xBC")},
            {"866 Cyrillic", 866, u"Привет", QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2")},
            {"1251 Cyrillic", 1251, u"Мир", QByteArray("\xCC\xE8\xF0")},
            {"UTF-8", 65001, u"Zeile äöü €\n", QByteArray("Zeile \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC\r\n")},
        };
        for (const SCase& c : cases) {
            const QString strText = QString::fromUtf16(c.pszText);
            {
                CStdioFileEx file;
                CPPUNIT_ASSERT_MESSAGE(c.pszName,
                                       file.Open(m_strFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
                file.WriteText(strText, c.nCodePage);
                file.Close();
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Hex(c.bytesOnDisk), Hex(RawBytes()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Utf8(strText), Utf8(ReadText(c.nCodePage)));
        }
    }

    void testSameBytesInEachCodePage()
    {
        struct SCase {
            unsigned nCodePage;
            char chByte;
            char16_t chExpected;
        };
        static const SCase cases[] = {
            {1252, '\xE4', u'ä'}, {850, '\x84', u'ä'}, {866, '\x80', u'А'}, {0, '\xE4', u'ä'}, {1252, '\x80', u'€'},
        };
        for (const SCase& c : cases) {
            const QByteArray bytes = QByteArray(1022, 'a') + c.chByte + QByteArray(50, 'b');
            WriteRaw(bytes);
            const QString strExpected = QString(1022, u'a') + QChar(c.chExpected) + QString(50, u'b');
            CPPUNIT_ASSERT_EQUAL_MESSAGE("code page " + std::to_string(c.nCodePage), Utf8(strExpected),
                                         Utf8(ReadText(c.nCodePage)));
        }
    }

    void testUtf8AcrossBlockLimits()
    {
        // The lead byte of "ä" ends a block and its continuation byte starts the next one.
        for (int nLimit : {1023, 2046, 8192, 16384}) {
            WriteRaw(QByteArray(nLimit - 1, 'a') + "\xC3\xA4" + QByteArray(50, 'b'));
            const QString strRead = ReadText(65001);
            const std::string strName = "limit " + std::to_string(nLimit);
            CPPUNIT_ASSERT_MESSAGE(strName, !strRead.contains(QChar(0xFFFD)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Utf8(QString(nLimit - 1, u'a') + u'ä' + QString(50, u'b')),
                                         Utf8(strRead));
        }
        for (int nSize : {8191, 8192, 8193}) {
            WriteRaw(QByteArray(nSize, 'a'));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nSize) + " bytes", qsizetype(nSize), ReadText(65001).size());
        }
    }

    void testTextModeLineEnds()
    {
        QByteArray lf, crlf;
        const QByteArray line("Zeile \xC3\xA4\xC3\xB6\xC3\xBC ------------------");
        for (int i = 0; i < 300; ++i) {
            lf += line + '\n';
            crlf += line + "\r\n";
        }
        WriteRaw(lf);
        const QString strLf = ReadText(65001);
        WriteRaw(crlf);
        CPPUNIT_ASSERT_EQUAL(Utf8(strLf), Utf8(ReadText(65001)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(300 * 29), strLf.size());

        // A CR LF pair cut by the block limit, a lone CR and a CR at the very end.
        WriteRaw(QByteArray(8191, 'x') + "\r\n" + "a\rb\r");
        CPPUNIT_ASSERT_EQUAL(Utf8(QString(8191, u'x') + QStringLiteral("\na\rb\r")), Utf8(ReadText(65001)));

        // Binary mode keeps the bytes.
        WriteRaw("a\r\nb");
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strFile, CFile::modeRead | CFile::typeBinary));
        QString strText;
        file.ReadAllText(strText, 65001);
        CPPUNIT_ASSERT_EQUAL(std::string("a\r\nb"), Utf8(strText));
    }

    void testByteOrderMark()
    {
        // Written without a mark ...
        CPPUNIT_ASSERT(CStdioFileEx::WriteWholeFile(m_strFile, QStringLiteral("ä"), 65001).IsOk());
        CPPUNIT_ASSERT_EQUAL(std::string("c3 a4"), Hex(RawBytes()));
        // ... and a UTF-8 mark at the start is not part of the text.
        WriteRaw("\xEF\xBB\xBFpath/a.kpj\r\n");
        CPPUNIT_ASSERT_EQUAL(std::string("path/a.kpj\n"), Utf8(ReadText(65001)));
        // In another code page the same bytes are ordinary characters.
        CPPUNIT_ASSERT_EQUAL(Utf8(QString::fromUtf16(u"ï»¿path/a.kpj\n")), Utf8(ReadText(1252)));
        // Read from the middle of the file, a mark is a character like any other.
        WriteRaw("x\xEF\xBB\xBFy");
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strFile, CFile::modeRead | CFile::typeText));
        file.Seek(1, CFile::begin);
        QString strText;
        file.ReadAllText(strText, 65001);
        CPPUNIT_ASSERT_EQUAL(Utf8(QString::fromUtf16(u"\uFEFFy")), Utf8(strText));
    }

    void testEmptyFileAndAppending()
    {
        WriteRaw({});
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strFile, CFile::modeRead | CFile::shareExclusive | CFile::typeText));
        QString strText = QStringLiteral("kept");
        file.ReadAllText(strText, 65001);
        CPPUNIT_ASSERT_EQUAL(std::string("kept"), Utf8(strText));
        file.Close();

        WriteRaw("abc\ndef");
        CPPUNIT_ASSERT(file.Open(m_strFile, CFile::modeRead | CFile::typeText));
        file.Seek(4, CFile::begin);
        file.ReadAllText(strText, 65001);
        CPPUNIT_ASSERT_EQUAL(std::string("keptdef"), Utf8(strText));
        file.ReadAllText(strText, 65001); // at the end: nothing more
        CPPUNIT_ASSERT_EQUAL(std::string("keptdef"), Utf8(strText));
    }

    void testUnmappableAndInvalid()
    {
        // Invalid UTF-8 becomes U+FFFD; a NUL ends the text read.
        WriteRaw("a\xFF"
                 "b");
        CPPUNIT_ASSERT_EQUAL(Utf8(QString::fromUtf16(u"a\uFFFDb")), Utf8(ReadText(65001)));
        WriteRaw(QByteArray("ab\0cd", 5));
        CPPUNIT_ASSERT_EQUAL(std::string("ab"), Utf8(ReadText(1252)));
        // A byte 1252 leaves undefined and a character 850 lacks.
        WriteRaw("a\x81z");
        CPPUNIT_ASSERT_EQUAL(Utf8(QString::fromUtf16(u"a\uFFFDz")), Utf8(ReadText(1252)));
        CPPUNIT_ASSERT(CStdioFileEx::WriteWholeFile(m_strFile, QString::fromUtf16(u"5 € 😀 x"), 850).IsOk());
        CPPUNIT_ASSERT_EQUAL(Hex("5 ? ? x"), Hex(RawBytes()));
        // The text is written up to its first NUL.
        CPPUNIT_ASSERT(CStdioFileEx::WriteWholeFile(m_strFile, QString::fromUtf16(u"ab\0cd", 5), 65001).IsOk());
        CPPUNIT_ASSERT_EQUAL(std::string("ab"), RawBytes().toStdString());
    }

    void testMissingAndUnreadableFiles()
    {
        const QString strMissing = m_pFolder->filePath(QStringLiteral("missing.txt"));
        CStdioFileEx file;
        CFileException error;
        CPPUNIT_ASSERT(!file.Open(strMissing, CFile::modeRead | CFile::typeText, &error));
        CPPUNIT_ASSERT_EQUAL(int(CFileException::fileNotFound), error.m_cause);
        CPPUNIT_ASSERT_THROW(CStdioFileEx(strMissing, CFile::modeRead), CFileException);

        const CResult<QString> missing = CStdioFileEx::ReadWholeFile(strMissing, 65001);
        CPPUNIT_ASSERT(!missing.IsOk());
        CPPUNIT_ASSERT_MESSAGE(Utf8(missing.Message()), missing.Message().contains(strMissing));
        CPPUNIT_ASSERT_MESSAGE(Utf8(missing.Message()), missing.Message().contains(QStringLiteral("not found")));

        // A folder is not a text file.
        const CResult<QString> folder = CStdioFileEx::ReadWholeFile(m_pFolder->path(), 65001);
        CPPUNIT_ASSERT(!folder.IsOk());
        CPPUNIT_ASSERT_MESSAGE(Utf8(folder.Message()), folder.Message().contains(m_pFolder->path()));

        // A file in a folder that does not exist cannot be written.
        const QString strNowhere = m_pFolder->filePath(QStringLiteral("no/such/folder.txt"));
        const CStatus status = CStdioFileEx::WriteWholeFile(strNowhere, QStringLiteral("x"), 65001);
        CPPUNIT_ASSERT(!status.IsOk());
        CPPUNIT_ASSERT_MESSAGE(Utf8(status.Message()), status.Message().contains(strNowhere));

        // Reading a file opened for writing only is a read error, reported as an exception.
        CStdioFileEx writeOnly;
        CPPUNIT_ASSERT(writeOnly.Open(m_strFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        QString strText;
        CPPUNIT_ASSERT_THROW(writeOnly.ReadAllText(strText, 65001), CFileException);
    }

private:
    void WriteRaw(const QByteArray& bytes)
    {
        QFile file(m_strFile);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CPPUNIT_ASSERT_EQUAL(qint64(bytes.size()), file.write(bytes));
    }

    QByteArray RawBytes() const
    {
        QFile file(m_strFile);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QString ReadText(unsigned nCodePage) const
    {
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(m_strFile, CFile::modeRead | CFile::shareExclusive | CFile::typeText));
        QString strText;
        file.ReadAllText(strText, nCodePage);
        file.Close();
        return strText;
    }

    std::unique_ptr<QTemporaryDir> m_pFolder;
    QString m_strFile;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStdioFileExTest, "Foundation");
