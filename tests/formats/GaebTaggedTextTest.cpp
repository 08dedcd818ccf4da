// GAEB 2000 tagged text: the same bill as the XML fixture gives the same tree (GAEB 2000
// sets no effort), umlauts from code page 850, section and position numbers below their
// parent's, decimal commas, texts over several lines, tag values and broken files.
#include "BaseCalss/formats/GaebTaggedText.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlError.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// The tree as text, without effort and duration.
void DescribeBill(const CPack* pPack, int nDepth, QString& strOut)
{
    for (const CPack* pSub : pPack->m_packs) {
        strOut += QStringLiteral("%1pack %2 %3\n").arg(QString(nDepth * 2, u' ')).arg(pSub->m_nWbsCode).arg(pSub->m_strName);
        DescribeBill(pSub, nDepth + 1, strOut);
    }
    for (const CTask* pTask : pPack->m_tasks) {
        const CResource& resource = pTask->m_resource;
        strOut += QStringLiteral("%1task %2 %3 | %4 %5 norm %6 cost %7\n")
                      .arg(QString(nDepth * 2, u' '))
                      .arg(pTask->m_nWbsCode)
                      .arg(pTask->m_strName)
                      .arg(resource.GetPhysicalVolume())
                      .arg(resource.GetPhysicalMetric())
                      .arg(resource.GetPhysicalNorm())
                      .arg(resource.GetExtraCost());
    }
}

} // namespace

class CGaebTaggedTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGaebTaggedTextTest);
    CPPUNIT_TEST(testSameTreeAsXml);
    CPPUNIT_TEST(testTagValues);
    CPPUNIT_TEST(testBrokenFilesDoNotCrash);
    CPPUNIT_TEST(testGeneratedBills);
    CPPUNIT_TEST(testSectionsNestDownToTheBound);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSameTreeAsXml()
    {
        const QString strData = qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/gaeb/");
        CDocumentFixture xml;
        CPPUNIT_ASSERT(xml.doc.LoadXML(strData + QStringLiteral("bill.x83")));
        CStdioFileEx file(strData + QStringLiteral("bill.p83"), CFile::modeRead | CFile::typeText);
        QString strText;
        file.ReadAllText(strText, 850);
        QStringList lines = strText.split(u'\n');
        CDocumentFixture tagged;
        ImportGaebTaggedText(tagged.Main(), lines, nullptr, QString());

        QString strXml;
        QString strTagged;
        DescribeBill(xml.Main(), 0, strXml);
        DescribeBill(tagged.Main(), 0, strTagged);
        CPPUNIT_ASSERT(strTagged.contains(QStringLiteral("pack 2 Aushub und Verfüllung")));
        CPPUNIT_ASSERT(strTagged.contains(QStringLiteral("task 10 Boden lösen, Klasse 3-5 | 10 m3")));
        CPPUNIT_ASSERT_EQUAL(Std(strXml), Std(strTagged));
        // No effort from the quota: the default duration stays.
        const CTask* pTask = tagged.Main()->m_packs.GetHead()->m_packs.GetHead()->m_tasks.GetHead();
        CPPUNIT_ASSERT_EQUAL(g_settings.Default.nDuration, pTask->m_resource.GetDuration());
        CPPUNIT_ASSERT(lines.isEmpty() || (lines.size() == 1 && lines.first().isEmpty()));
    }

    void testTagValues()
    {
        const struct
        {
            const char* pszLine;
            const char* pszTag;
            const char* pszValue;
        } cases[] = {
            {"[OZ]0102[end]", "[OZ]", "0102"},
            {"[OZ]0102[end]", "[OZ]01", "02"},
            {"ohne Tag", "[OZ]", "ohne Tag"},
            {"Fortsetzung[end]", "[Kurztext]", "Fortsetzung"},
            {"[Menge]12,5", "[Menge]", "12,5"},
            {"x[ME]m[end]y[ME]z", "[ME]", "m"},
        };
        for (const auto& item : cases)
            CPPUNIT_ASSERT_EQUAL(std::string(item.pszValue),
                                 Std(GetGaebTagValue(QString::fromUtf8(item.pszLine), QString::fromUtf8(item.pszTag))));

        QStringList lines{QStringLiteral("vorher"), QStringLiteral("[Kurztext]Eins"), QStringLiteral("  zwei  "),
                          QStringLiteral("drei[end]"), QStringLiteral("danach")};
        CPPUNIT_ASSERT_EQUAL(std::string("Eins zwei drei"), Std(GetGaebTagText(lines, QStringLiteral("[Kurztext]"))));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), lines.size());
        CPPUNIT_ASSERT_EQUAL(std::string("drei[end]"), Std(lines.first()));

        // A quantity with a decimal comma; a section ended before any position.
        QStringList bill{QStringLiteral("#begin[LVBereich]"), QStringLiteral("[OZ]5"),
                         QStringLiteral("#end[LVBereich]"), QStringLiteral("#begin[Position]"),
                         QStringLiteral("[OZ]7"), QStringLiteral("[Menge]12,5[end]"), QStringLiteral("#end[Position]")};
        CDocumentFixture fx;
        ImportGaebTaggedText(fx.Main(), bill, nullptr, QString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.Main()->m_packs.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qint64(5), fx.Main()->m_packs.GetHead()->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.Main()->m_tasks.GetCount()));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.5, fx.Main()->m_tasks.GetHead()->m_resource.GetPhysicalVolume(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qint64(7), fx.Main()->m_tasks.GetHead()->m_nWbsCode);
    }

    // Sections nested 999 and 1000 levels deep are read; one level more ends the import
    // with the reason.
    void testSectionsNestDownToTheBound()
    {
        for (const int nDepth : {CPack::nMaxDepth - 1, CPack::nMaxDepth, CPack::nMaxDepth + 1}) {
            QStringList lines;
            for (int n = 1; n <= nDepth; ++n)
                lines << QStringLiteral("#begin[LVBereich]") << QStringLiteral("[OZ]1");
            lines << QStringLiteral("#begin[Position]") << QStringLiteral("[OZ]1") << QStringLiteral("[Menge]1[end]")
                  << QStringLiteral("#end[Position]");
            for (int n = 1; n <= nDepth; ++n)
                lines << QStringLiteral("#end[LVBereich]");
            CDocumentFixture fx;
            const std::string strCase = std::to_string(nDepth);
            if (nDepth <= CPack::nMaxDepth) {
                ImportGaebTaggedText(fx.Main(), lines, nullptr, QString());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, fx.Main()->GetLevelsBelow());
                continue;
            }
            try {
                ImportGaebTaggedText(fx.Main(), lines, nullptr, QString());
                CPPUNIT_FAIL("read " + strCase + " levels");
            } catch (const CXmlError& error) {
                CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString(27142, CPack::nMaxDepth)), Std(error.GetDescription()));
            }
        }
    }

    void testBrokenFilesDoNotCrash()
    {
        const QList<QStringList> cases{
            {},
            {QStringLiteral("#begin[LVBereich]")},
            {QStringLiteral("#begin[LVBereich]"), QStringLiteral("[Bez]ohne Ende")},
            {QStringLiteral("#begin[Position]"), QStringLiteral("[Kurztext]ohne Ende")},
            {QStringLiteral("#end[LVBereich]"), QStringLiteral("#end[LVBereich]"), QStringLiteral("[OZ]x")},
        };
        for (QStringList lines : cases) {
            CDocumentFixture fx;
            // Nothing read: the import says so with an error, never a crash.
            try {
                ImportGaebTaggedText(fx.Main(), lines, nullptr, QString());
            } catch (const CXmlError&) {
            }
        }
    }

    void testGeneratedBills()
    {
        // Sections with numbered positions; quantities with a decimal comma in tenths.
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            std::mt19937 random(nSeed);
            QStringList lines{QStringLiteral("#begin[GAEB]")};
            int nTasks = 0;
            qint64 nTenths = 0;
            qint64 nWbsSum = 0;
            const int nSections = int(random() % 4);
            for (int s = 1; s <= nSections; ++s) {
                const QString strSection = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
                lines << QStringLiteral("#begin[LVBereich]") << QStringLiteral("[OZ]%1[end]").arg(strSection)
                      << QStringLiteral("[Bez]S%1[end]").arg(s);
                const int nItems = int(random() % 5);
                for (int i = 1; i <= nItems; ++i) {
                    const int nQty = int(random() % 10000);
                    lines << QStringLiteral("#begin[Position]")
                          << QStringLiteral("[OZ]%1%2[end]").arg(strSection).arg(i * 10, 4, 10, QLatin1Char('0'))
                          << QStringLiteral("[Kurztext]Pos[end]")
                          << QStringLiteral("[Menge]%1,%2[end]").arg(nQty / 10).arg(nQty % 10)
                          << QStringLiteral("#end[Position]");
                    ++nTasks;
                    nTenths += nQty;
                    nWbsSum += i * 10;
                }
                lines << QStringLiteral("#end[LVBereich]");
            }
            lines << QStringLiteral("#end[GAEB]");
            CDocumentFixture fx;
            if (nTasks == 0) {
                // A bill without items says so.
                CPPUNIT_ASSERT_THROW(ImportGaebTaggedText(fx.Main(), lines, nullptr, QString()), CXmlError);
                continue;
            }
            ImportGaebTaggedText(fx.Main(), lines, nullptr, QString());
            CPPUNIT_ASSERT_EQUAL(qsizetype(nSections), qsizetype(fx.Main()->m_packs.GetCount()));
            int nRead = 0;
            double dVolume = 0.0;
            qint64 nWbsRead = 0;
            for (CPack* pSection : fx.Main()->m_packs)
                for (CTask* pTask : pSection->m_tasks) {
                    ++nRead;
                    dVolume += pTask->m_resource.GetPhysicalVolume();
                    nWbsRead += pTask->m_nWbsCode;
                }
            CPPUNIT_ASSERT_EQUAL(nTasks, nRead);
            CPPUNIT_ASSERT_EQUAL(nWbsSum, nWbsRead);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(double(nTenths) / 10.0, dVolume, 1e-6);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGaebTaggedTextTest, "Formats");
