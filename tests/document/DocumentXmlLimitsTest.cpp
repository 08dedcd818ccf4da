// Hostile or outsized XML at the document's edges: files that declare entities (project
// XML, Microsoft Project XML, GAEB DA XML) are refused with the loader's message naming the
// line, the open project unchanged; a value longer than a reader accepts is refused on save
// instead of writing a file that does not open again; a project nested as deep as a project
// may be opens again, and a file nested deeper is refused with the reason.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

void WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Ten levels of ten references: 10^9 copies of "lol" once expanded.
QByteArray Bomb()
{
    QByteArray bytes = "  <!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        bytes += "  <!ENTITY a" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bytes += "&a" + QByteArray::number(i - 1) + ";";
        bytes += "\">\n";
    }
    return bytes;
}

// Keeps the XML settings of the program and restores them.
class CXmlEncodingScope
{
public:
    CXmlEncodingScope() : m_strEncoding(g_settings.XML.strEncoding), m_strStylesheet(g_settings.strXmlStylesheet)
    {
        g_settings.XML.strEncoding = QStringLiteral("UTF-8");
        g_settings.strXmlStylesheet.clear();
    }
    ~CXmlEncodingScope()
    {
        g_settings.XML.strEncoding = m_strEncoding;
        g_settings.strXmlStylesheet = m_strStylesheet;
    }

private:
    QString m_strEncoding;
    QString m_strStylesheet;
};

} // namespace

class CDocumentXmlLimitsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentXmlLimitsTest);
    CPPUNIT_TEST(testEntityDeclarationsRefused);
    CPPUNIT_TEST(testOverlongValueRefusedOnSave);
    CPPUNIT_TEST(testValueLengthsAroundTheLimit);
    CPPUNIT_TEST(testDeepSubprojectsOpenAgain);
    CPPUNIT_TEST(testTooDeepFileRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEntityDeclarationsRefused()
    {
        static const struct {
            const char* pszName;
            const char* pszFile;
            const char* pszRoot;
            const char* pszBody;
        } cases[] = {
            {"project XML", "bomb.xml", "kalmoro",
             "<kalmoro version=\"13\"><subproject name=\"&a9;\"/></kalmoro>"},
            {"Microsoft Project XML", "bomb-msp.xml", "Project",
             "<Project xmlns=\"http://schemas.microsoft.com/project\"><Name>&a9;</Name></Project>"},
            {"GAEB DA XML", "bomb.x83", "GAEB", "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">"
                                                "<GAEBInfo><Version>&a9;</Version></GAEBInfo></GAEB>"},
        };
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            const QString strPath = folder.filePath(QString::fromLatin1(c.pszFile));
            WriteBytes(strPath, "<?xml version=\"1.0\"?>\n<!DOCTYPE " + QByteArray(c.pszRoot) + " [\n" + Bomb() +
                                    "]>\n" + QByteArray(c.pszBody) + "\n");
            CPack* pMain = fx.Main();
            const QString strName = pMain->m_strName;
            const qint64 nTasks = pMain->GetTaskCount();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.LoadXML(strPath));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Main() == pMain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, S(strName), S(pMain->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nTasks, qint64(pMain->GetTaskCount()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests.first().strText;
            CPPUNIT_ASSERT_MESSAGE(S(strText), strText.startsWith(QStringLiteral("Load Error:")));
            CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("At line = 3")));
            CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("\"a0\"")));
        }
    }

    // A project name of 12 million characters: the save says so and writes nothing, the
    // old file stays and the project stays modified.
    void testOverlongValueRefusedOnSave()
    {
        CXmlEncodingScope encoding;
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        CDocumentFixture fx;
        fx.BuildProject();
        const QString strPath = folder.filePath(QStringLiteral("plan.xml"));
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
        QFile old(strPath);
        CPPUNIT_ASSERT(old.open(QIODevice::ReadOnly));
        const QByteArray bytesOld = old.readAll();
        old.close();
        fx.Main()->m_strName = QString(12000000, u'n');
        fx.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT(!fx.doc.SaveXML(strPath));
        CPPUNIT_ASSERT(fx.doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests.first().strText;
        CPPUNIT_ASSERT_MESSAGE(S(strText.left(300)), strText.startsWith(QStringLiteral("Save Error:")));
        CPPUNIT_ASSERT_MESSAGE(S(strText.left(300)), strText.contains(QStringLiteral("12000000 bytes as written")));
        CPPUNIT_ASSERT(old.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(bytesOld == old.readAll());
    }

    // Names of lengths around the reader's limit as written, in one-byte and multi-byte
    // characters and in characters written as references: whatever the save writes opens
    // again with the same name; what it refuses is longer than the limit as written.
    void testValueLengthsAroundTheLimit()
    {
        CXmlEncodingScope encoding;
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        constexpr qsizetype nLimit = 10000000;
        static const struct {
            const char* pszName;
            const char16_t* pszUnit;
            qsizetype nBytesPerUnit;
        } units[] = {{"ascii", u"a", 1}, {"written as &amp;", u"&", 5}, {"euro", u"\u20ac", 3}};
        const qsizetype arrOffsets[] = {0, 1, 2};
        for (const auto& unit : units) {
            for (const qsizetype nOffset : arrOffsets) {
                const qsizetype nUnits = (nLimit + nOffset) / unit.nBytesPerUnit;
                const qsizetype nBytes = nUnits * unit.nBytesPerUnit;
                const std::string strCase = std::string(unit.pszName) + " " + std::to_string(nBytes);
                CDocumentFixture fx;
                fx.BuildProject();
                const QString strName = QString::fromUtf16(unit.pszUnit).repeated(nUnits);
                fx.Main()->m_strName = strName;
                const QString strPath = folder.filePath(QStringLiteral("limit.xml"));
                QFile::remove(strPath);
                const bool bSaved = fx.doc.SaveXML(strPath);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nBytes <= nLimit, bSaved);
                if (!bSaved) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, !QFile::exists(strPath));
                    continue;
                }
                CDocumentFixture reader;
                CPPUNIT_ASSERT_MESSAGE(strCase, reader.doc.LoadXML(strPath));
                CPPUNIT_ASSERT_MESSAGE(strCase, reader.Main()->m_strName == strName);
            }
        }
    }

    // Chains of subprojects around libxml2's own 256 element levels and down to the deepest
    // a project holds: each saved file opens again with the whole chain.
    void testDeepSubprojectsOpenAgain()
    {
        CXmlEncodingScope encoding;
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        for (const int nLevels : {125, 126, 127, CPack::nMaxDepth}) {
            const std::string strCase = std::to_string(nLevels) + " levels";
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            const qint64 t = pMain->GetStartTime();
            CPack* pPack = pMain;
            for (int n = 0; n < nLevels; ++n)
                pPack = pPack->NewPack(pMain, 1, QPoint(), t, t + 5 * nDay);
            const qint64 nLeafId = pMain->GetMaxId() + 1;
            fx.model.AddTask(pPack, nLeafId, t + 8 * nHour, 8 * nHour);
            const QString strPath = folder.filePath(QStringLiteral("deep.xml"));
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.SaveXML(strPath));

            CDocumentFixture reader;
            CPPUNIT_ASSERT_MESSAGE(strCase, reader.doc.LoadXML(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), reader.boxes.m_requests.size());
            const CTask* pLeaf = reader.Main()->GetTaskById(nLeafId);
            CPPUNIT_ASSERT_MESSAGE(strCase, pLeaf);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLevels, pLeaf->m_pParent->GetDepth());
        }
    }

    // A file whose subprojects go one level deeper than a project holds is refused with the
    // reason, the open project unchanged.
    void testTooDeepFileRefused()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const int nLevels = CPack::nMaxDepth + 1;
        QByteArray bytes = "<?xml version=\"1.0\"?>\n<kalmoro version=\"13\"><subproject id=\"1\">";
        for (int n = 0; n < nLevels; ++n)
            bytes += "<subprojects><subproject id=\"" + QByteArray::number(n + 2) + "\">";
        for (int n = 0; n < nLevels; ++n)
            bytes += "</subproject></subprojects>";
        bytes += "</subproject></kalmoro>\n";
        const QString strPath = folder.filePath(QStringLiteral("too-deep.xml"));
        WriteBytes(strPath, bytes);
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        const QByteArray before = fx.Bytes();
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT(fx.Main() == pMain);
        CPPUNIT_ASSERT(before == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests.first().strText;
        CPPUNIT_ASSERT_MESSAGE(S(strText), strText.startsWith(QStringLiteral("Load Error:")));
        const QString strReason = FormatResourceString(27142, CPack::nMaxDepth);
        CPPUNIT_ASSERT(strReason.contains(QStringLiteral("1000")));
        CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(strReason));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentXmlLimitsTest, "Document");
