// GAEB 90 records: the same bill as the XML fixture gives the same tree, umlauts from code
// page 850, the OZ mask, numbers from their columns, a quota record that does not follow
// the total, the end record at the top level, broken files without a crash, and generated
// bills against a plain count.
#include "BaseCalss/formats/GaebRecordText.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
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

QString GaebPath(const QString& strName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/gaeb/") + strName;
}

// A record of the type with texts at their columns (from 1), 80 characters long.
QString Record(const char* pszType, std::initializer_list<std::pair<int, QString>> fields)
{
    QString strLine = QString::fromLatin1(pszType).leftJustified(80, u' ');
    for (const auto& [nColumn, strText] : fields)
        strLine.replace(nColumn - 1, strText.size(), strText);
    return strLine;
}

QStringList ReadCodePage850(const QString& strPath)
{
    CStdioFileEx file(strPath, CFile::modeRead | CFile::typeText);
    QString strText;
    file.ReadAllText(strText, 850);
    return strText.split(u'\n');
}

// The tree as text: one line per pack and task with the fields the readers fill.
void DescribeTree(const CPack* pPack, int nDepth, QString& strOut)
{
    for (const CPack* pSub : pPack->m_packs) {
        strOut += QStringLiteral("%1pack %2 %3\n").arg(QString(nDepth * 2, u' ')).arg(pSub->m_nWbsCode).arg(pSub->m_strName);
        DescribeTree(pSub, nDepth + 1, strOut);
    }
    for (const CTask* pTask : pPack->m_tasks) {
        const CResource& resource = pTask->m_resource;
        strOut += QStringLiteral("%1task %2 %3 | %4 %5 norm %6 cost %7 effort %8 duration %9\n")
                      .arg(QString(nDepth * 2, u' '))
                      .arg(pTask->m_nWbsCode)
                      .arg(pTask->m_strName)
                      .arg(resource.GetPhysicalVolume())
                      .arg(resource.GetPhysicalMetric().trimmed())
                      .arg(resource.GetPhysicalNorm())
                      .arg(resource.GetExtraCost())
                      .arg(resource.GetLabourIntensity())
                      .arg(resource.GetDuration());
    }
}

CPack* FirstPack(CPack* pPack)
{
    CPPUNIT_ASSERT(!pPack->m_packs.IsEmpty());
    return pPack->m_packs.GetHead();
}

} // namespace

class CGaebRecordTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGaebRecordTextTest);
    CPPUNIT_TEST(testSameTreeAsXml);
    CPPUNIT_TEST(testMaskAndColumns);
    CPPUNIT_TEST(testQuotaOnlyAfterTotal);
    CPPUNIT_TEST(testEndRecordAtTopLevel);
    CPPUNIT_TEST(testBrokenFilesDoNotCrash);
    CPPUNIT_TEST(testGeneratedBills);
    CPPUNIT_TEST(testGeneratedLongTexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSameTreeAsXml()
    {
        CDocumentFixture xml;
        CPPUNIT_ASSERT(xml.doc.LoadXML(GaebPath(QStringLiteral("bill.x83"))));
        CDocumentFixture records;
        QStringList lines = ReadCodePage850(GaebPath(QStringLiteral("bill.d83")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(80), lines.first().size());
        ImportBoqRecordText(records.Main(), lines, nullptr);

        QString strXml;
        QString strRecords;
        DescribeTree(xml.Main(), 0, strXml);
        DescribeTree(records.Main(), 0, strRecords);
        CPPUNIT_ASSERT(strRecords.contains(QStringLiteral("Aushub und Verfüllung")));
        CPPUNIT_ASSERT(strRecords.contains(QStringLiteral("Boden lösen, Klasse 3-5")));
        CPPUNIT_ASSERT_EQUAL(Std(strXml), Std(strRecords));
        CPPUNIT_ASSERT_EQUAL(Std(xml.Main()->m_strName), Std(records.Main()->m_strName));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("m3  ")),
                             Std(FirstPack(FirstPack(records.Main()))->m_tasks.GetHead()->m_resource.GetPhysicalMetric()));
    }

    void testMaskAndColumns()
    {
        // Mask 11223PPPP: level 1 in columns 3-4, level 2 in 5-6, level 3 in 7, the item in 8-11.
        QStringList lines{
            Record("00", {{63, QStringLiteral("11223PPPP")}}),
            Record("11", {{3, QStringLiteral("07")}}),
            Record("12", {{3, QStringLiteral("A")}}),
            Record("11", {{3, QStringLiteral("0708")}}),
            Record("12", {{3, QStringLiteral("B")}}),
            Record("11", {{3, QStringLiteral("07089")}}),
            Record("12", {{3, QStringLiteral("C")}}),
            Record("21", {{3, QStringLiteral("070890042")}, {24, QStringLiteral("00000012500")}, {35, QStringLiteral("kg")}}),
            Record("23", {{25, QStringLiteral("000000012345")}}),
            Record("25", {{3, QStringLiteral("Stahl")}}),
            Record("99", {}),
        };
        CDocumentFixture fx;
        ImportBoqRecordText(fx.Main(), lines, nullptr);
        CPack* pA = FirstPack(fx.Main());
        CPack* pB = FirstPack(pA);
        CPack* pC = FirstPack(pB);
        CPPUNIT_ASSERT_EQUAL(qint64(7), pA->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(8), pB->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(9), pC->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("C")), Std(pC->m_strName));
        const CTask* pTask = pC->m_tasks.GetHead();
        CPPUNIT_ASSERT_EQUAL(qint64(42), pTask->m_nWbsCode);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.5, pTask->m_resource.GetPhysicalVolume(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(123.45, pTask->m_resource.GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Stahl")), Std(pTask->m_strName));
        CPPUNIT_ASSERT(lines.isEmpty());
    }

    void testQuotaOnlyAfterTotal()
    {
        QStringList lines{
            Record("00", {{63, QStringLiteral("PPPP     ")}}),
            Record("21", {{3, QStringLiteral("0001")}, {24, QStringLiteral("00000010000")}}),
            Record("23", {{25, QStringLiteral("000000000100")}}),
            Record("26", {{3, QStringLiteral("x")}}),
            Record("30", {{3, QStringLiteral("000001000")}}),
            Record("25", {{3, QStringLiteral("Ohne Zeit")}}),
            Record("99", {}),
        };
        CDocumentFixture fx;
        ImportBoqRecordText(fx.Main(), lines, nullptr);
        const CTask* pTask = fx.Main()->m_tasks.GetHead();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pTask->m_resource.GetPhysicalNorm(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(g_settings.Default.nDuration, pTask->m_resource.GetDuration());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Ohne Zeit")), Std(pTask->m_strName));
    }

    void testEndRecordAtTopLevel()
    {
        QStringList lines{
            Record("00", {{63, QStringLiteral("PPPP     ")}}),
            Record("21", {{3, QStringLiteral("0001")}}),
            Record("25", {{3, QStringLiteral("Eins")}}),
            Record("31", {}),
            Record("21", {{3, QStringLiteral("0002")}}),
            Record("25", {{3, QStringLiteral("Zwei")}}),
        };
        CDocumentFixture fx;
        ImportBoqRecordText(fx.Main(), lines, nullptr);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.Main()->m_tasks.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), lines.size());
    }

    void testBrokenFilesDoNotCrash()
    {
        const QList<QStringList> cases{
            {},
            {Record("21", {{3, QStringLiteral("0001")}})},
            {Record("00", {{63, QStringLiteral("1PPPP")}}), Record("21", {{3, QStringLiteral("00001")}})},
            {Record("00", {{63, QStringLiteral("PPPP")}}), Record("11", {{3, QStringLiteral("01")}})},
            {Record("00", {}), QStringLiteral("2"), QString(), Record("11", {}), Record("12", {}), Record("21", {})},
        };
        for (QStringList lines : cases) {
            CDocumentFixture fx;
            // Nothing read: the import says so with an error, never a crash.
            try {
                ImportBoqRecordText(fx.Main(), lines, nullptr);
            } catch (const CXmlError&) {
            }
        }
    }

    void testGeneratedBills()
    {
        // Sections nested two deep with random items; every item carries a total and a quota.
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            std::mt19937 random(nSeed);
            QStringList lines{Record("00", {{63, QStringLiteral("1122PPPP ")}})};
            int nTasks = 0;
            qint64 nVolume = 0;
            qint64 nCents = 0;
            const int nSections = int(random() % 4);
            for (int s = 1; s <= nSections; ++s) {
                lines << Record("11", {{3, QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'))}})
                      << Record("12", {{3, QStringLiteral("S%1").arg(s)}});
                const int nItems = int(random() % 5);
                for (int i = 1; i <= nItems; ++i) {
                    const int nQty = int(random() % 1000);
                    const int nTotal = int(random() % 100000);
                    lines << Record("21", {{3, QStringLiteral("%1  %2").arg(s, 2, 10, QLatin1Char('0')).arg(i, 4, 10, QLatin1Char('0'))},
                                           {24, QStringLiteral("%1").arg(nQty * 1000, 11, 10, QLatin1Char('0'))}})
                          << Record("23", {{25, QStringLiteral("%1").arg(nTotal, 12, 10, QLatin1Char('0'))}})
                          << Record("30", {{3, QStringLiteral("000000250")}})
                          << Record("25", {{3, QStringLiteral("I%1").arg(i)}});
                    ++nTasks;
                    nVolume += nQty;
                    nCents += nTotal;
                }
                lines << Record("31", {});
            }
            lines << Record("99", {});
            CDocumentFixture fx;
            if (nTasks == 0) {
                // A bill without items says so.
                CPPUNIT_ASSERT_THROW(ImportBoqRecordText(fx.Main(), lines, nullptr), CXmlError);
                continue;
            }
            ImportBoqRecordText(fx.Main(), lines, nullptr);
            CPPUNIT_ASSERT_EQUAL(qsizetype(nSections), qsizetype(fx.Main()->m_packs.GetCount()));
            int nRead = 0;
            double dVolume = 0.0;
            double dCost = 0.0;
            for (CPack* pSection : fx.Main()->m_packs) {
                for (CTask* pTask : pSection->m_tasks) {
                    ++nRead;
                    const CResource& resource = pTask->m_resource;
                    dVolume += resource.GetPhysicalVolume();
                    dCost += resource.GetExtraCost();
                    const qint64 nEffort = qint64(900.0 * resource.GetPhysicalVolume());
                    if (nEffort > 0) {
                        CPPUNIT_ASSERT_EQUAL(nEffort, resource.GetLabourIntensity());
                        CPPUNIT_ASSERT(resource.GetDuration() >= nEffort && resource.GetDuration() % 3600 == 0);
                    }
                }
            }
            CPPUNIT_ASSERT_EQUAL(nTasks, nRead);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(double(nVolume), dVolume, 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(double(nCents) / 100.0, dCost, 1e-6);
        }
    }

    // An item and a section with many text records of words and runs of blanks: each name
    // is the records' texts joined by blanks, every run of blanks one blank, trimmed.
    void testGeneratedLongTexts()
    {
        std::mt19937 random(77);
        for (int nRun = 0; nRun < 30; ++nRun) {
            QStringList lines{Record("00", {{63, QStringLiteral("11PPPP   ")}}),
                              Record("11", {{3, QStringLiteral("01")}})};
            QString strPackText;
            QString strItemText;
            const auto text = [&random] {
                QString strText;
                const int nWords = int(random() % 6);
                for (int w = 0; w < nWords; ++w)
                    strText += QString(int(random() % 4), u' ') + QStringLiteral("w%1").arg(random() % 100);
                return strText.left(70);
            };
            for (int n = 1 + int(random() % 20); n > 0; --n) {
                const QString strText = text();
                strPackText += u' ' + strText;
                lines << Record("12", {{3, strText}});
            }
            lines << Record("21", {{3, QStringLiteral("010001")}});
            for (int n = 1 + int(random() % 200); n > 0; --n) {
                const QString strText = text();
                strItemText += u' ' + strText;
                lines << Record("25", {{3, strText}});
            }
            lines << Record("31", {}) << Record("99", {});
            CPack main;
            main.m_nId = 1;
            ImportBoqRecordText(&main, lines, nullptr);
            const CPack* pPack = main.m_packs.GetHead();
            CPPUNIT_ASSERT_EQUAL(strPackText.simplified().toStdString(), pPack->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(strItemText.simplified().toStdString(),
                                 pPack->m_tasks.GetHead()->m_strName.toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGaebRecordTextTest, "Formats");
