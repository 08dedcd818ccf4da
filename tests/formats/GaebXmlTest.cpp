// GAEB DA XML through the document's XML open: the bill's categories become packs, its
// items tasks with quantity, unit, time quota and total; alternatives and items without
// total; files with and without namespace; a broken file leaves the open project; bills
// generated at random against a plain count of what they hold.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/formats/GaebXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <set>
#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

QString GaebDataPath(const QString& strName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/gaeb/") + strName;
}

void WriteText(const QString& strPath, const QString& strText)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(strText.toUtf8());
}

CPack* PackAt(CPack* pPack, int nIndex)
{
    CPPUNIT_ASSERT(nIndex < pPack->m_packs.GetCount());
    return pPack->m_packs.GetAt(pPack->m_packs.FindIndex(nIndex));
}

CTask* TaskAt(CPack* pPack, int nIndex)
{
    CPPUNIT_ASSERT(nIndex < pPack->m_tasks.GetCount());
    return pPack->m_tasks.GetAt(pPack->m_tasks.FindIndex(nIndex));
}

// Ids of the whole tree, each once.
void CollectIds(CPack* pPack, std::set<qint64>& ids, int& nCount)
{
    ids.insert(pPack->m_nId);
    ++nCount;
    for (CTask* pTask : pPack->m_tasks) {
        ids.insert(pTask->m_nId);
        ++nCount;
    }
    for (CPack* pSub : pPack->m_packs)
        CollectIds(pSub, ids, nCount);
}

// A generated bill: categories nested to a random depth, each with random items.
struct SGeneratedBill
{
    QString strXml;
    int nPacks = 0;
    int nTasks = 0;
    double dVolume = 0.0;
    double dTotal = 0.0;
};

void GenerateCategory(std::mt19937& random, int nDepth, SGeneratedBill& bill, QString& strBody)
{
    strBody += QStringLiteral("<BoQBody>");
    const int nCategories = nDepth < 3 ? int(random() % 3) : 0;
    for (int i = 0; i < nCategories; ++i) {
        ++bill.nPacks;
        strBody += QStringLiteral("<BoQCtgy RNoPart=\"%1\"><LblTx>C %1</LblTx>").arg(i + 1);
        GenerateCategory(random, nDepth + 1, bill, strBody);
        strBody += QStringLiteral("</BoQCtgy>");
    }
    const int nItems = int(random() % 4);
    if (nItems > 0) {
        strBody += QStringLiteral("<Itemlist>");
        for (int i = 0; i < nItems; ++i) {
            const bool bAlternative = random() % 5 == 0;
            const bool bWithoutTotal = random() % 4 == 0;
            const int nQty = int(random() % 50);
            const int nTotal = int(random() % 1000);
            strBody += QStringLiteral("<Item RNoPart=\"%1\">").arg(i + 1);
            if (bAlternative)
                strBody += QStringLiteral("<ALNSerNo>2</ALNSerNo>");
            if (bWithoutTotal)
                strBody += QStringLiteral("<Provis>WithoutTotal</Provis>");
            strBody += QStringLiteral("<Qty>%1</Qty><QU>h</QU><TimeQu>0.25</TimeQu><IT>%2</IT></Item>").arg(nQty).arg(nTotal);
            if (!bAlternative) {
                ++bill.nTasks;
                bill.dVolume += nQty;
                if (!bWithoutTotal)
                    bill.dTotal += nTotal;
            }
        }
        strBody += QStringLiteral("</Itemlist>");
    }
    strBody += QStringLiteral("</BoQBody>");
}

SGeneratedBill GenerateBill(unsigned nSeed)
{
    std::mt19937 random(nSeed);
    SGeneratedBill bill;
    QString strBody;
    GenerateCategory(random, 0, bill, strBody);
    bill.strXml = QStringLiteral("<?xml version=\"1.0\"?><GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">"
                                 "<Award><BoQ>")
                  + strBody + QStringLiteral("</BoQ></Award></GAEB>");
    return bill;
}

void SumTasks(CPack* pPack, int& nPacks, int& nTasks, double& dVolume, double& dTotal)
{
    for (CTask* pTask : pPack->m_tasks) {
        ++nTasks;
        dVolume += pTask->m_resource.GetPhysicalVolume();
        dTotal += pTask->m_resource.GetExtraCost();
        // Effort from norm and volume; the duration is the effort rounded up to the step.
        const qint64 nEffort = qint64(900.0 * pTask->m_resource.GetPhysicalVolume());
        if (nEffort > 0) {
            CPPUNIT_ASSERT_EQUAL(nEffort, pTask->m_resource.GetLabourIntensity());
            const qint64 nDuration = pTask->m_resource.GetDuration();
            CPPUNIT_ASSERT(nDuration >= nEffort && nDuration - nEffort < 3600 && nDuration % 3600 == 0);
        }
    }
    for (CPack* pSub : pPack->m_packs) {
        ++nPacks;
        SumTasks(pSub, nPacks, nTasks, dVolume, dTotal);
    }
}

} // namespace

class CGaebXmlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGaebXmlTest);
    CPPUNIT_TEST(testBillIntoTree);
    CPPUNIT_TEST(testItems);
    CPPUNIT_TEST(testWithoutNamespace);
    CPPUNIT_TEST(testBrokenFileLeavesProject);
    CPPUNIT_TEST(testInvoiceAndEmptyBillSaySo);
    CPPUNIT_TEST(testNormalizeText);
    CPPUNIT_TEST(testGeneratedBills);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBillIntoTree()
    {
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadXML(GaebDataPath(QStringLiteral("bill.x83"))));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPack* pMain = fx.Main();
        CPPUNIT_ASSERT_EQUAL(4, fx.Base()->m_typeSource);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Neubau Grundschule Nord")), Std(pMain->m_strName));
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetConfig()->m_bEditPhysicalVolume);
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetConfig()->m_bEditLabourIntensity);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("2024-07-01")), Std(FormatIsoDate(pMain->m_timeStatus)));

        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(pMain->m_packs.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), qsizetype(pMain->m_tasks.GetCount()));
        CPack* pEarth = PackAt(pMain, 0);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Erdarbeiten")), Std(pEarth->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(1), pEarth->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(2, pEarth->m_nReferenceMode);
        CPPUNIT_ASSERT_EQUAL(0, int(pEarth->m_nCalendarId));
        CPack* pDig = PackAt(pEarth, 0);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Aushub und Verfüllung")), Std(pDig->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(2), pDig->m_nWbsCode);
        // The alternative item 0021 is left out.
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(pDig->m_tasks.GetCount()));
        CPack* pWall = PackAt(pMain, 1);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pWall->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pWall->m_tasks.GetCount()));

        std::set<qint64> ids;
        int nCount = 0;
        CollectIds(pMain, ids, nCount);
        CPPUNIT_ASSERT_EQUAL(size_t(nCount), ids.size());
        CPPUNIT_ASSERT(pMain->GetTaskById(TaskAt(pWall, 0)->m_nId) == TaskAt(pWall, 0));
    }

    void testItems()
    {
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadXML(GaebDataPath(QStringLiteral("bill.x83"))));
        CPack* pDig = PackAt(PackAt(fx.Main(), 0), 0);

        // Quota 0.5 h for 10 m3: norm 1800 s, effort 18000 s, a duration of whole steps.
        CTask* pSoil = TaskAt(pDig, 0);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Boden lösen, Klasse 3-5")), Std(pSoil->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(10), pSoil->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("ID: I0010")), Std(pSoil->m_strNotes));
        const CResource& soil = pSoil->m_resource;
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("m3")), Std(soil.GetPhysicalMetric()));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(10.0, soil.GetPhysicalVolume(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1800.0, soil.GetPhysicalNorm(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qint64(18000), soil.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(qint64(18000), soil.GetDuration());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(250.0, soil.GetExtraCost(), 1e-9);

        // "WithoutTotal" keeps the total at 0; no time quota keeps the default duration.
        CTask* pShoring = TaskAt(pDig, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pShoring->m_resource.GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pShoring->m_resource.GetPhysicalNorm(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(g_settings.Default.nDuration, pShoring->m_resource.GetDuration());

        // Another "Provis" value takes the total.
        CTask* pMasonry = TaskAt(PackAt(fx.Main(), 1), 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8400.5, pMasonry->m_resource.GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qint64(540000), pMasonry->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(qint64(540000), pMasonry->m_resource.GetDuration());
    }

    void testWithoutNamespace()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("plain.x83"));
        WriteText(strPath, QStringLiteral("<GAEB><PrjInfo><LblPrj>Ohne</LblPrj></PrjInfo><Award><BoQ><BoQBody>"
                                          "<Itemlist><Item RNoPart=\"7\"><Qty>2,5</Qty><QU>St</QU></Item></Itemlist>"
                                          "</BoQBody></BoQ></Award></GAEB>"));
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        // Without a namespace the prefix stays unbound: the first selection fails, the
        // error is shown and the project is left as it was.
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testInvoiceAndEmptyBillSaySo()
    {
        // An invoice (X89) is refused; a bill of sections without items is no success.
        const struct
        {
            const char* pszName;
            unsigned nMessageId;
        } cases[] = {
            {"invoice.x89", 26754},
            {"no-items.x83", 26753},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            const QByteArray before = fx.Bytes();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.LoadXML(GaebDataPath(QString::fromLatin1(c.pszName))));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests.first().strText;
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(LoadResourceString(c.nMessageId)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, before == fx.Bytes());
        }
    }

    void testBrokenFileLeavesProject()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("broken.x83"));
        WriteText(strPath, QStringLiteral("<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.2\"><Award><BoQ>"));
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT(!fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testNormalizeText()
    {
        const struct
        {
            const char16_t* pszIn;
            const char16_t* pszOut;
        } cases[] = {
            {u"", u""},
            {u"  a  ", u"a"},
            {u"a\r\nb", u"a b"},
            {u"a\n\n  b", u"a b"},
            {u"\r\n x \r\n", u"x"},
            {u"a    b c", u"a b c"},
        };
        for (const auto& item : cases)
            CPPUNIT_ASSERT_EQUAL(Std(QString::fromUtf16(item.pszOut)),
                                 Std(NormalizeGaebText(QString::fromUtf16(item.pszIn))));
    }

    void testGeneratedBills()
    {
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            const SGeneratedBill bill = GenerateBill(nSeed);
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QStringLiteral("generated.x83"));
            WriteText(strPath, bill.strXml);
            CDocumentFixture fx;
            if (bill.nTasks == 0) {
                // A bill without any item read says so.
                CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
                CPPUNIT_ASSERT(fx.boxes.m_requests.first().strText.contains(LoadResourceString(26753)));
                continue;
            }
            CPPUNIT_ASSERT(fx.doc.LoadXML(strPath));
            int nPacks = 0;
            int nTasks = 0;
            double dVolume = 0.0;
            double dTotal = 0.0;
            SumTasks(fx.Main(), nPacks, nTasks, dVolume, dTotal);
            CPPUNIT_ASSERT_EQUAL(bill.nPacks, nPacks);
            CPPUNIT_ASSERT_EQUAL(bill.nTasks, nTasks);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(bill.dVolume, dVolume, 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(bill.dTotal, dTotal, 1e-6);
            std::set<qint64> ids;
            int nCount = 0;
            CollectIds(fx.Main(), ids, nCount);
            CPPUNIT_ASSERT_EQUAL(size_t(nCount), ids.size());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGaebXmlTest, "Formats");
