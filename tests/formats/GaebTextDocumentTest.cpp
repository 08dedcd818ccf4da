// The document's text open for GAEB: GAEB 90 and GAEB 2000 files by their first line, read
// from code page 850; a first line of 79 characters and another document kind are not
// recognised and leave the project; a missing file shows the system's message.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/RtfWriter.h"
#include "tests/document/DocumentFixture.h"
#include "tests/formats/HandOverScope.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <string>

namespace
{

QString GaebFile(const char* pszName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/gaeb/") + QString::fromLatin1(pszName);
}

// The names of the packs and tasks below the pack, depth first, each pack before what it holds.
void CollectNames(const CPack* pPack, QStringList& names)
{
    for (const CPack* pChild : pPack->m_packs) {
        names += pChild->m_strName;
        CollectNames(pChild, names);
    }
    for (const CTask* pTask : pPack->m_tasks)
        names += pTask->m_strName;
}

} // namespace

class CGaebTextDocumentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGaebTextDocumentTest);
    CPPUNIT_TEST(testBothTextForms);
    CPPUNIT_TEST(testUnrecognisedLeavesProject);
    CPPUNIT_TEST(testKeywordsInAnyCase);
    CPPUNIT_TEST(testNoItemSaysSo);
    CPPUNIT_TEST(testRtfBillNamesAsItsXmlForm);
    CPPUNIT_TEST(testGeneratedRtfShortTexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBothTextForms()
    {
        CHandOverScope kind(4);
        for (const char* pszName : {"bill.d83", "bill.p83"}) {
            CDocumentFixture fx;
            CPPUNIT_ASSERT(fx.doc.LoadTXT(GaebFile(pszName)));
            CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(4, fx.Base()->m_typeSource);
            CPack* pDig = fx.Main()->m_packs.GetHead()->m_packs.GetHead();
            CPPUNIT_ASSERT_EQUAL(std::string("Aushub und Verfüllung"), pDig->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(std::string("Boden lösen, Klasse 3-5"), pDig->m_tasks.GetHead()->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(fx.Main()->m_timeStart, fx.Main()->m_timeStatus);
        }
    }

    void testKeywordsInAnyCase()
    {
        // The bill of bill.p83 with "#BEGIN[LVBEREICH]", "#begin[POSITION]", "[KURZTEXT]",
        // "[MENGE]", "[END]" and so on, as other programs write them.
        CHandOverScope kind(4);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadTXT(GaebFile("upper-case.p83")));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPack* pDig = fx.Main()->m_packs.GetHead()->m_packs.GetHead();
        CPPUNIT_ASSERT_EQUAL(std::string("Aushub und Verfüllung"), pDig->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(qint64(2), pDig->m_nWbsCode);
        const CTask* pFirst = pDig->m_tasks.GetHead();
        CPPUNIT_ASSERT_EQUAL(std::string("Boden lösen, Klasse 3-5"), pFirst->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(qint64(10), pFirst->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(10.0, pFirst->m_resource.GetPhysicalVolume());
        CPPUNIT_ASSERT_EQUAL(std::string("m3"), pFirst->m_resource.GetPhysicalMetric().toStdString());
        CPPUNIT_ASSERT_EQUAL(1800.0, pFirst->m_resource.GetPhysicalNorm());
        CPPUNIT_ASSERT_EQUAL(250.0, pFirst->m_resource.GetExtraCost());
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), tasks.GetCount());
    }

    void testNoItemSaysSo()
    {
        // A bill without items is no success: the message says so, the project stays.
        QTemporaryDir dir;
        const QString strRecords = dir.filePath(QStringLiteral("empty.d83"));
        {
            QFile file(strRecords);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("00").leftJustified(80, ' ') + "\r\n" + QByteArray("99").leftJustified(80, ' ') + "\r\n");
        }
        for (const QString& strPath : {GaebFile("no-items.p83"), strRecords}) {
            CHandOverScope kind(4);
            CDocumentFixture fx;
            fx.BuildProject();
            const QByteArray before = fx.Bytes();
            CPPUNIT_ASSERT(!fx.doc.LoadTXT(strPath));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(26753).toStdString(), fx.boxes.m_requests.first().strText.toStdString());
            CPPUNIT_ASSERT(before == fx.Bytes());
        }
    }

    // A GAEB 2000 bill as a commercial estimating program writes it: keywords in capitals,
    // the OEM character set, every short and long text in RTF (font and colour tables,
    // "\\'fc" and "\\u246?" characters, escaped braces, paragraphs, a block over three
    // lines). Its names are the plain texts, the same as those of its GAEB XML form.
    void testRtfBillNamesAsItsXmlForm()
    {
        QStringList namesXml;
        {
            CDocumentFixture fx;
            CPPUNIT_ASSERT(fx.doc.LoadXML(GaebFile("rtf-bill.x83")));
            CollectNames(fx.Main(), namesXml);
        }
        CHandOverScope kind(4);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadTXT(GaebFile("rtf-bill.p83")));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        QStringList names;
        CollectNames(fx.Main(), names);
        CPPUNIT_ASSERT_EQUAL(std::string("Mauerwerk für Keller"), names.value(1).toStdString());
        CPPUNIT_ASSERT_EQUAL(namesXml.join(u'|').toStdString(), names.join(u'|').toStdString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(7), names.size());
    }

    // Generated bills: random short texts (umlauts, the euro sign, Cyrillic, braces,
    // backslashes and runs of blanks among them) written as RTF by our own RTF writer, in
    // either character set; every position's name is its plain text, normalised.
    void testGeneratedRtfShortTexts()
    {
        const QString strAlphabet =
            QStringLiteral("abcXYZ019 -.,/{}\\\\\u00e4\u00f6\u00fc\u00df\u00c4\u20ac\u0416\u00e9");
        QRandomGenerator random(1011);
        for (int nBill = 0; nBill < 20; ++nBill) {
            QStringList expected;
            QByteArray bill = "#BEGIN[GAEB]\r\n[VERSION]1.2[END]\r\n";
            bill += nBill % 2 ? "[ZEICHENSATZ]OEM[END]\r\n" : "[ZEICHENSATZ]ANSI[END]\r\n";
            bill += "#BEGIN[LV]\r\n#BEGIN[LVBEREICH]\r\n[OZ]01[END]\r\n[BEZ]Area[END]\r\n";
            expected += QStringLiteral("Area");
            const int nPositions = 1 + int(random.bounded(8));
            for (int i = 0; i < nPositions; ++i) {
                QString strName;
                const int nLength = 1 + int(random.bounded(30));
                for (int c = 0; c < nLength; ++c)
                    strName += strAlphabet.at(int(random.bounded(strAlphabet.size())));
                strName = QStringLiteral("P") + strName + QStringLiteral("q");
                // Every text of a bill is normalised, in RTF as in the other forms: a run
                // of blanks gives one blank.
                QString strExpected = strName;
                while (strExpected.contains(QStringLiteral("  ")))
                    strExpected.replace(QStringLiteral("  "), QStringLiteral(" "));
                expected += strExpected;
                QTextDocument text;
                text.setPlainText(strName);
                const QByteArray rtf = CRtfWriter::Write(text);
                bill += "#BEGIN[POSITION]\r\n[OZ]01" + QByteArray::number(1000 + i) + "[END]\r\n";
                bill += "[KURZTEXT]" + rtf + "[END]\r\n[MENGE]1[END]\r\n[ME]m[END]\r\n#END[POSITION]\r\n";
            }
            bill += "#END[LVBEREICH]\r\n#END[LV]\r\n#END[GAEB]\r\n";
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QStringLiteral("generated.p83"));
            {
                QFile file(strPath);
                CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
                file.write(bill);
            }
            CHandOverScope kind(4);
            CDocumentFixture fx;
            CPPUNIT_ASSERT(fx.doc.LoadTXT(strPath));
            QStringList names;
            CollectNames(fx.Main(), names);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bill.toStdString(), expected.join(u'|').toStdString(),
                                         names.join(u'|').toStdString());
        }
    }

    void testUnrecognisedLeavesProject()
    {
        QTemporaryDir dir;
        const QString strShort = dir.filePath(QStringLiteral("short.d83"));
        {
            QFile file(strShort);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("00").leftJustified(79, ' ') + "\r\n" + QByteArray("99").leftJustified(80, ' ') + "\r\n");
        }
        const struct
        {
            int nKind;
            QString strPath;
            int nMessageId;
        } cases[] = {
            {4, strShort, 25675},
            {8, GaebFile("bill.d83"), 25675},
            {5, GaebFile("bill.d83"), 25675},
            {4, dir.filePath(QStringLiteral("missing.d83")), 0},
        };
        for (const auto& item : cases) {
            CHandOverScope kind(item.nKind);
            CDocumentFixture fx;
            fx.BuildProject();
            const QByteArray before = fx.Bytes();
            CPPUNIT_ASSERT(!fx.doc.LoadTXT(item.strPath));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(item.nMessageId, fx.boxes.m_requests.first().nMessageId);
            CPPUNIT_ASSERT(before == fx.Bytes());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGaebTextDocumentTest, "Formats");
