#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/config/ControlConfigXml.h"
#include "BaseCalss/config/LazyConfig.h"

#include "foundation/CivilTime.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0, int nSecond = 0)
{
    return MakeModelTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

// Every field of a record in one text, so that a mismatch names the field.
std::string RecordText(const CControlConfig& r)
{
    QString strText =
        QStringLiteral("width=%1 height=%2 widths=%3 visibles=%4 orders=%5 control=%6 add=%7 structure=%8 "
                       "combination=%9")
            .arg(r.m_nWidthLeft)
            .arg(r.m_nHeightBottom)
            .arg(r.m_strColumnWidths, r.m_strColumnVisibles, r.m_strColumnOrders)
            .arg(r.m_typeControl)
            .arg(r.m_typeControlAdd)
            .arg(r.m_typeStructure)
            .arg(r.m_nStructureCombination);
    strText += QStringLiteral(" flags=%1%2%3%4%5%6%7%8 analysis=%9")
                   .arg(r.m_bGroupItem)
                   .arg(r.m_bGroupTask)
                   .arg(r.m_bShowItemTaskChart)
                   .arg(r.m_bShowItemTaskValue)
                   .arg(r.m_bShowItemCapacity)
                   .arg(r.m_bShowSumm)
                   .arg(r.m_bShowCalendarCycle)
                   .arg(r.m_bAnalysisCompleted)
                   .arg(r.m_nAnalysisView);
    strText += QStringLiteral(" resource=%1 chart=%2 sort=").arg(r.m_nResourceView).arg(r.m_typeChartCtrl);
    for (int nSort : r.m_arrSortItem)
        strText += QString::number(nSort) + u',';
    strText += QStringLiteral(" open=") + r.m_lstOpenItems.GetList().join(u'|');
    return Std(strText);
}

std::string ConfigText(const CConfig& config)
{
    std::string strText = Std(QStringLiteral("dur=%1 vol=%2 time=%3 print=%4 step=%5 phys=%6 labour=%7")
                                  .arg(config.m_nScalePosDuration)
                                  .arg(config.m_nScalePosVolume)
                                  .arg(config.m_nScalePosTime)
                                  .arg(config.m_dScalePrint)
                                  .arg(config.m_nStepTime)
                                  .arg(config.m_bEditPhysicalVolume)
                                  .arg(config.m_bEditLabourIntensity));
    for (int n = 0; n < CConfig::nControls; ++n) {
        strText += "\nmain " + std::to_string(n) + ": " + RecordText(config.m_arrControlConfig[n]);
        strText += "\nadd " + std::to_string(n) + ": " + RecordText(config.m_arrControlConfigAdd[n]);
    }
    return strText;
}

// Gives every field of a record a value that differs from the constructor's and from the
// defaults, derived from seed so that records can be told apart.
void FillRecord(CControlConfig& r, int nSeed)
{
    r.m_nWidthLeft = 300 + nSeed;
    r.m_nHeightBottom = 150 + nSeed;
    r.m_strColumnWidths = QStringLiteral("10,20,%1").arg(nSeed);
    r.m_strColumnVisibles = QStringLiteral("1,0,1");
    r.m_strColumnOrders = QStringLiteral("2,1,0");
    r.m_typeControl = 6;
    r.m_typeControlAdd = 10;
    for (int k = 0; k < CControlConfig::nSortItems; ++k)
        r.m_arrSortItem[k] = (k + nSeed) % 7;
    r.m_typeStructure = 40 + nSeed;
    r.m_nStructureCombination = 2;
    r.m_bGroupItem = 1;
    r.m_bGroupTask = 1;
    r.m_bShowItemTaskChart = 1;
    r.m_bShowItemTaskValue = 1;
    r.m_bShowItemCapacity = 1;
    r.m_bShowSumm = 1;
    r.m_bShowCalendarCycle = 1;
    r.m_bAnalysisCompleted = 1;
    r.m_nAnalysisView = 3 + nSeed;
    r.m_nResourceView = 2;
    r.m_typeChartCtrl = 9;
    r.m_lstOpenItems.RemoveAll();
    r.m_lstOpenItems.AddTail(QStringLiteral("key-%1").arg(nSeed));
    r.m_lstOpenItems.AddTail(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
}

void FillConfig(CConfig& config)
{
    config.m_nScalePosDuration = 1;
    config.m_nScalePosVolume = 2;
    config.m_nScalePosTime = 17;
    config.m_dScalePrint = 2.75;
    config.m_nStepTime = 900;
    config.m_bEditPhysicalVolume = 1;
    config.m_bEditLabourIntensity = 0;
    for (int n = 0; n < CConfig::nControls; ++n) {
        FillRecord(config.m_arrControlConfig[n], n);
        FillRecord(config.m_arrControlConfigAdd[n], 100 + n);
    }
}

bool IsStoredViewType(int n)
{
    return n != 10 && n != 11 && n != 14 && n != 15;
}

QByteArray Stored(const CConfig& config)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    config.StoreArchive(ar);
    ar.Close();
    return file.GetData();
}

// --- older archive forms, written field by field as those programs wrote them ---

// A layout record of schema 112 with marker values.
void WriteRecord112(CArchive& ar, qint32 nMarker)
{
    ar << qint32(nMarker) << qint32(120);                   // width, height
    ar << QString() << QString() << QString();              // column lists
    ar << qint32(20) << qint32(11);                         // control, control add
    ar << qint32(1) << qint32(0) << qint32(1) << qint32(1); // group item/task, task chart/value
    ar << qint32(0) << qint32(1);                           // capacity, summ
    ar << qint32(1) << qint32(nMarker % 10);                // analysis completed, view
    ar << qint32(3) << qint32(6);                           // resource view, chart
    for (int k = 0; k < 8; ++k)                             // eight sort modes
        ar << qint32(k % 3);
    ar << qint32(nMarker + 1);                                // structure
    ar << qint32(1) << QStringLiteral("row-%1").arg(nMarker); // open items
}

QByteArray Fixture112()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << qint32(0) << qint32(4);              // duration and effort units
    ar << qint32(7) << qint32(7) << qint32(7); // three values of older programs
    ar << qint32(9);                           // scale level, one below today's
    ar << double(3.5) << qint64(1800);         // print scale, step
    ar << qint32(1) << qint32(1);              // editing switches
    for (int n = 0; n < 20; ++n) {
        if (!IsStoredViewType(n))
            continue;
        WriteRecord112(ar, 1000 + n);
        WriteRecord112(ar, 2000 + n);
    }
    ar << qint32(0x5EED);
    ar.Close();
    return file.GetData();
}

// A layout record of schema 90.
void WriteRecord90(CArchive& ar, qint32 nMarker)
{
    ar << qint32(nMarker) << qint32(130);      // width, height
    ar << QString() << QString() << QString(); // column lists
    ar << qint32(10);                          // control add
    ar << qint32(1) << qint32(1) << qint32(0); // group item, group task, task chart
    ar << qint32(1) << qint32(1);              // capacity, summ
    ar << qint32(-77);                         // obsolete value
    ar << qint32(4) << qint32(12);             // resource view, chart
    for (int k = 0; k < 8; ++k)
        ar << qint32(2);
    ar << qint32(nMarker + 1); // structure
    ar << qint32(2) << QStringLiteral("a") << QStringLiteral("b");
}

QByteArray Fixture90()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << qint32(2) << qint32(1);
    ar << qint32(-1) << qint32(-1) << qint32(-1);
    ar << qint32(14);
    ar << double(4.0) << qint64(7200);
    ar << qint32(0) << qint32(1);
    ar << qint32(-77); // obsolete value
    // Views 0..16 without 15, main records only; 10, 11 and 14 are dropped.
    for (int n = 0; n <= 16; ++n) {
        if (n != 15)
            WriteRecord90(ar, 3000 + n);
    }
    ar << qint32(0x5EED);
    ar.Close();
    return file.GetData();
}

QByteArray Fixture70()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << qint32(1) << qint32(1);
    ar << qint32(0) << qint32(0) << qint32(0);
    ar << qint32(3);
    ar << double(5.0) << qint64(3600);
    ar << qint32(0) << qint32(0);
    ar << qint32(0); // obsolete value
    // Views 0..13 and 16: a schema-70 record each.
    for (int n = 0; n <= 16; ++n) {
        if (n == 14 || n == 15)
            continue;
        ar << qint32(50) << qint32(60) << QStringLiteral("1,2") << QStringLiteral("1,1") << QStringLiteral("0,1");
        ar << qint32(17);                          // control add
        ar << qint32(0) << qint32(0) << qint32(0); // three obsolete values
        ar << qint32(1);                           // group item
        ar << qint32(0);                           // obsolete value
        ar << qint32(1) << qint32(0) << qint32(1); // task chart, capacity, summ
        ar << qint32(0);                           // obsolete value
        ar << qint32(2);                           // resource view
    }
    // Eight records of the old per-view list.
    for (int i = 0; i < 8; ++i) {
        ar << qint32(1) << qint32(2) << QStringLiteral("x") << QStringLiteral("y") << QStringLiteral("z");
        for (int k = 0; k < 1 + 3 + 1 + 1 + 1 + 1 + 1 + 2; ++k)
            ar << qint32(k);
    }
    ar << qint32(0x5EED);
    ar.Close();
    return file.GetData();
}

// Reads a configuration from bytes at a schema and checks that exactly the record was read.
void LoadFixture(CConfig& config, const QByteArray& bytes, unsigned nSchema, const char* pszName)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    config.LoadArchive(ar);
    qint32 nSentinel = 0;
    ar >> nSentinel;
    CPPUNIT_ASSERT_EQUAL_MESSAGE(pszName, qint32(0x5EED), nSentinel);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(pszName, qint64(0), ar.GetBytesLeft());
}

QString TestKeyPath(const char* pszName)
{
    return QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\ConfigTest\\") + QString::fromLatin1(pszName);
}

void OpenKey(CRegistryKey& key, const char* pszName)
{
    CPPUNIT_ASSERT(key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS));
    CPPUNIT_ASSERT(key.SetKey(TestKeyPath(pszName), true));
}

CXmlNode NewElement(CXmlDocument& document)
{
    document = CXmlDocument::Create();
    InitDocumentXML(document, u"configuration");
    return document.GetDocumentElement();
}
} // namespace

class CConfigTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CConfigTest);
    CPPUNIT_TEST(testDefaultsPerViewType);
    CPPUNIT_TEST(testDefaultColumnLists);
    CPPUNIT_TEST(testRecordNormalize);
    CPPUNIT_TEST(testConfigNormalizeClampsScalars);
    CPPUNIT_TEST(testCalendarUnits);
    CPPUNIT_TEST(testScaleTimes);
    CPPUNIT_TEST(testWalkingCells);
    CPPUNIT_TEST(testScaleTexts);
    CPPUNIT_TEST(testTruncateAndRound);
    CPPUNIT_TEST(testDurationUnitAndRowHeight);
    CPPUNIT_TEST(testColumnWarnings);
    CPPUNIT_TEST(testCopyAndIsEqual);
    CPPUNIT_TEST(testRecordHelpers);
    CPPUNIT_TEST(testStringListFind);
    CPPUNIT_TEST(testRegistryRoundTrip);
    CPPUNIT_TEST(testRegistryOlderStepAndSkippedRecords);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlSkipsRecordsAndMergesOpenItems);
    CPPUNIT_TEST(testXmlRecordsAgainstTypedReads);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testDefaultsAreNormal);
    CPPUNIT_TEST(testArchiveSchema112);
    CPPUNIT_TEST(testArchiveSchema90);
    CPPUNIT_TEST(testArchiveSchema70);
    CPPUNIT_TEST(testTruncatedArchiveRefused);
    CPPUNIT_TEST(testSkipLegacyViewRecord);
    CPPUNIT_TEST(testPurgeOpenItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDefaultsPerViewType()
    {
        struct SCase {
            const char* pszName;
            int nViewType;
            int nWidthLeft;
            int nStructure;
            int bGroupItem;
            int bShowSumm;
            int bTaskChart;
            int bCapacity;
            int nChartCtrl;
            int nColumns;
        };
        static const SCase cases[] = {
            {"pert", 0, 200, 103, 0, 0, 1, 0, 20, 0},
            {"gantt network", 1, 200, 103, 0, 0, 1, 0, 20, 0},
            {"gantt", 2, 640, 103, 0, 0, 1, 0, 20, 93},
            {"time variance", 3, 580, 103, 0, 0, 1, 0, 20, 93},
            {"role", 4, 430, 0, 0, 1, 1, 0, 20, 49},
            {"team", 5, 430, 3, 0, 1, 1, 0, 20, 49},
            {"employee", 6, 500, 6, 1, 1, 1, 0, 20, 49},
            {"material", 7, 500, 17, 0, 0, 1, 0, 20, 49},
            {"machine role", 8, 430, 20, 0, 1, 1, 0, 20, 49},
            {"machine", 9, 430, 23, 0, 1, 1, 0, 20, 49},
            {"load chart", 10, 200, 6, 0, 0, 1, 0, 6, 0},
            {"cost chart", 11, 300, 103, 0, 0, 1, 0, 20, 0},
            {"employee capacity", 12, 640, 34, 0, 1, 0, 1, 20, 49},
            {"machine capacity", 13, 640, 37, 0, 1, 0, 1, 20, 49},
            {"second gantt", 14, 640, 103, 0, 0, 1, 0, 20, 93},
            {"favourite", 15, 0, 103, 0, 0, 1, 0, 20, 0},
            {"effort variance", 16, 580, 103, 0, 0, 1, 0, 20, 93},
            {"cost variance", 17, 580, 103, 0, 0, 1, 0, 20, 93},
            {"18", 18, 0, 103, 0, 0, 1, 0, 20, 0},
            {"19", 19, 200, 103, 0, 0, 1, 0, 20, 0},
        };
        CConfig config;
        CPPUNIT_ASSERT_EQUAL(3, config.m_nScalePosDuration);
        CPPUNIT_ASSERT_EQUAL(3, config.m_nScalePosVolume);
        CPPUNIT_ASSERT_EQUAL(10, config.GetScalePosTime());
        CPPUNIT_ASSERT_EQUAL(21, CConfig::GetScalePosTimeCount());
        CPPUNIT_ASSERT_EQUAL(3, config.m_nScaleRows);
        CPPUNIT_ASSERT_EQUAL(5.0, config.m_dScalePrint);
        CPPUNIT_ASSERT_EQUAL(qint64(3600), config.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(0, config.m_bEditPhysicalVolume);
        CPPUNIT_ASSERT_EQUAL(1, config.m_bEditLabourIntensity);
        for (const SCase& c : cases) {
            const CControlConfig& r = config.m_arrControlConfig[c.nViewType];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nWidthLeft, r.m_nWidthLeft);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 200, r.m_nHeightBottom);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStructure, r.m_typeStructure);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bGroupItem, r.m_bGroupItem);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bShowSumm, r.m_bShowSumm);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bTaskChart, r.m_bShowItemTaskChart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bCapacity, r.m_bShowItemCapacity);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nChartCtrl, r.m_typeChartCtrl);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 20, r.m_typeControlAdd);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, r.m_arrSortItem[11]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, -1, r.m_nStructureCombination);
            const qsizetype nItems = r.m_strColumnWidths.isEmpty() ? 0 : r.m_strColumnWidths.count(u',') + 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nColumns), nItems);
            // The additional set keeps the constructor's values.
            const CControlConfig& add = config.m_arrControlConfigAdd[c.nViewType];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, RecordText(CControlConfig()), RecordText(add));
        }
        const CControlConfig fresh;
        CPPUNIT_ASSERT_EQUAL(0, fresh.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(7, fresh.m_arrSortItem[5]);
        CPPUNIT_ASSERT_EQUAL(103, fresh.m_typeStructure);
    }

    void testDefaultColumnLists()
    {
        CControlConfig r;
        r.m_typeControl = 4;
        r.m_bShowCalendarCycle = 1;
        r.m_nAnalysisView = 2;
        r.m_lstOpenItems.AddTail(QStringLiteral("kept"));
        r.Default(6);
        CPPUNIT_ASSERT_EQUAL(
            std::string("1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                        "0,0,0,0,0,0,0,0,0"),
            Std(r.m_strColumnVisibles));
        CPPUNIT_ASSERT_EQUAL(500, r.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bGroupItem);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bShowSumm);
        CPPUNIT_ASSERT_EQUAL(6, r.m_typeStructure);
        CPPUNIT_ASSERT(r.m_strColumnOrders.startsWith(u"0,1,2,3,"));
        CPPUNIT_ASSERT(r.m_strColumnOrders.endsWith(u",47,48"));
        // Fields that Default leaves alone.
        CPPUNIT_ASSERT_EQUAL(4, r.m_typeControl);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bShowCalendarCycle);
        CPPUNIT_ASSERT_EQUAL(2, r.m_nAnalysisView);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), r.m_lstOpenItems.GetCount());

        r.m_nWidthLeft = 333;
        r.Default(10);
        CPPUNIT_ASSERT_EQUAL(333, r.m_nWidthLeft);
        CPPUNIT_ASSERT(r.m_strColumnWidths.isEmpty());
        CPPUNIT_ASSERT(r.m_strColumnVisibles.isEmpty());
        CPPUNIT_ASSERT(r.m_strColumnOrders.isEmpty());
        CPPUNIT_ASSERT_EQUAL(6, r.m_typeChartCtrl);

        r.Default(2);
        CPPUNIT_ASSERT(r.m_strColumnOrders.endsWith(u",91,92"));
        CPPUNIT_ASSERT_EQUAL(640, r.m_nWidthLeft);
    }

    void testRecordNormalize()
    {
        const QString strGanttWidths = CControlConfig::GetDefaultColumnWidths(2);
        const QString strGanttVisibles = CControlConfig::GetDefaultColumnVisibles(2);
        // Item 9 of the Gantt widths lies between a 90 and a 40.
        QStringList gantt = strGanttWidths.split(u',');
        CPPUNIT_ASSERT_EQUAL(std::string("90"), Std(gantt[8]));
        CPPUNIT_ASSERT_EQUAL(std::string("40"), Std(gantt[10]));
        gantt[9] = QStringLiteral("0");
        const QString strZeroWidth = gantt.join(u',');
        gantt[9] = QStringLiteral("30");
        const QString strRepaired = gantt.join(u',');
        QStringList visibles92 = strGanttVisibles.split(u',');
        visibles92.removeLast();

        struct SCase {
            const char* pszName;
            int nViewType;
            unsigned nSchema;
            QString strWidths;
            QString strVisibles;
            int nControlAdd;
            int nHeight;
            int nWidthLeft;
            // expected
            bool bDefaults;
            QString strWidthsAfter;
            int nControlAddAfter;
            int nHeightAfter;
            int nWidthLeftAfter;
        };
        const SCase cases[] = {
            {"gantt zero width", 2, 127, strZeroWidth, strGanttVisibles, 10, 150, 777, false, strRepaired, 10, 150,
             777},
            {"gantt 92 visibilities", 2, 127, strGanttWidths, visibles92.join(u','), 10, 150, 777, true, strGanttWidths,
             20, 200, 640},
            {"gantt trailing comma", 3, 127, strGanttWidths + u',', strGanttVisibles + u',', 10, 150, 777, true,
             strGanttWidths, 20, 200, 580},
            {"table 48 items", 4, 127, QStringLiteral("1,2"), QStringLiteral("1,1"), 10, 150, 777, true,
             CControlConfig::GetDefaultColumnWidths(4), 20, 200, 430},
            {"table empty lists", 4, 127, QString(), QString(), 17, 5, 777, false, QString(), 20, 200, 777},
            {"add 19, height 10", 5, 127, QString(), QString(), 19, 10, 777, false, QString(), 20, 200, 777},
            {"height 11 kept", 5, 127, QString(), QString(), 11, 11, 777, false, QString(), 11, 11, 777},
            {"only first of two zeros", 0, 127, QStringLiteral("5,0,0,7"), QStringLiteral("1"), 20, 50, 10, false,
             QStringLiteral("5,30,0,7"), 20, 50, 10},
            {"zero at the ends kept", 1, 127, QStringLiteral("0,5,0"), QStringLiteral("1"), 20, 50, 10, false,
             QStringLiteral("0,5,0"), 20, 50, 10},
            {"schema 84 gives defaults", 4, 84, QString(), QString(), 10, 150, 777, true,
             CControlConfig::GetDefaultColumnWidths(4), 20, 200, 430},
            {"schema 85 keeps", 4, 85, QString(), QString(), 10, 150, 777, false, QString(), 10, 150, 777},
            {"foreign view type", 0, 127, QString(), QString(), 57, 150, -40, false, QString(), 20, 150, 0},
        };
        for (const SCase& c : cases) {
            CControlConfig r;
            r.m_strColumnWidths = c.strWidths;
            r.m_strColumnVisibles = c.strVisibles;
            r.m_strColumnOrders = QStringLiteral("order");
            r.m_typeControlAdd = c.nControlAdd;
            r.m_nHeightBottom = c.nHeight;
            r.m_nWidthLeft = c.nWidthLeft;
            r.m_arrSortItem[0] = 5;
            r.Normalize(c.nViewType, c.nSchema);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strWidthsAfter), Std(r.m_strColumnWidths));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nControlAddAfter, r.m_typeControlAdd);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nHeightAfter, r.m_nHeightBottom);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nWidthLeftAfter, r.m_nWidthLeft);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bDefaults ? 0 : 5, r.m_arrSortItem[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bDefaults, r.m_strColumnOrders != u"order");
        }
    }

    void testConfigNormalizeClampsScalars()
    {
        struct SCase {
            const char* pszName;
            int nScaleTime;
            int nDuration;
            qint64 nStep;
            double dPrint;
            int nScaleTimeAfter;
            int nDurationAfter;
            qint64 nStepAfter;
            double dPrintAfter;
        };
        const SCase cases[] = {
            {"in range", 21, 4, 60, 0.5, 21, 4, 60, 0.5},
            {"level too fine", 40, 0, 3600, 5.0, 21, 0, 3600, 5.0},
            {"negative level and unit", -3, -1, 3600, 5.0, 0, 0, 3600, 5.0},
            {"unit too large", 10, 9, 3600, 5.0, 10, 4, 3600, 5.0},
            {"zero step", 10, 3, 0, 5.0, 10, 3, 3600, 5.0},
            {"negative step", 10, 3, -60, 5.0, 10, 3, 3600, 5.0},
            {"not a number", 10, 3, 3600, std::numeric_limits<double>::quiet_NaN(), 10, 3, 3600, 5.0},
            {"zero print scale", 10, 3, 3600, 0.0, 10, 3, 3600, 5.0},
        };
        for (const SCase& c : cases) {
            CConfig config;
            config.m_nScalePosTime = c.nScaleTime;
            config.m_nScalePosDuration = c.nDuration;
            config.m_nScalePosVolume = c.nDuration;
            config.m_nStepTime = c.nStep;
            config.m_dScalePrint = c.dPrint;
            config.m_arrControlConfig[4].m_nHeightBottom = 3;
            config.m_arrControlConfigAdd[4].m_nHeightBottom = 3;
            config.Normalize();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nScaleTimeAfter, config.m_nScalePosTime);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDurationAfter, config.m_nScalePosDuration);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDurationAfter, config.m_nScalePosVolume);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStepAfter, config.m_nStepTime);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dPrintAfter, config.m_dScalePrint);
            // The main set is repaired, the additional set is not touched.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 200, config.m_arrControlConfig[4].m_nHeightBottom);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 3, config.m_arrControlConfigAdd[4].m_nHeightBottom);
        }
    }

    void testCalendarUnits()
    {
        struct SCase {
            const char* pszName;
            qint64 (*pfn)(qint64);
            qint64 t;
            qint64 tExpected;
        };
        const SCase cases[] = {
            {"next month after December", &CConfig::GetNextMonthStart, T(2026, 12, 15, 12), T(2027, 1, 1)},
            {"month start", &CConfig::GetMonthStart, T(2026, 12, 15, 12), T(2026, 12, 1)},
            {"next quarter after November", &CConfig::GetNextQuarterStart, T(2026, 11, 2), T(2027, 1, 1)},
            {"quarter of May", &CConfig::GetQuarterStart, T(2026, 5, 1, 7), T(2026, 4, 1)},
            {"next quarter of March", &CConfig::GetNextQuarterStart, T(2026, 3, 31, 23), T(2026, 4, 1)},
            {"week start of a Sunday", &CConfig::GetWeekStart, T(2026, 5, 17, 18), T(2026, 5, 11)},
            {"week start of a Wednesday", &CConfig::GetWeekStart, T(2026, 5, 13, 9), T(2026, 5, 11)},
            {"next week of a Monday", &CConfig::GetNextWeekStart, T(2026, 5, 11), T(2026, 5, 18)},
            {"next week of a Sunday", &CConfig::GetNextWeekStart, T(2026, 5, 17, 23), T(2026, 5, 18)},
            {"year start", &CConfig::GetYearStart, T(2026, 7, 4, 5), T(2026, 1, 1)},
            {"next year", &CConfig::GetNextYearStart, T(2026, 7, 4, 5), T(2027, 1, 1)},
            {"decade of May 2026", &CConfig::GetDecadeStart, T(2026, 5, 1), T(2020, 1, 1)},
            {"next decade", &CConfig::GetNextDecadeStart, T(2026, 5, 1), T(2030, 1, 1)},
            {"decade of 2030", &CConfig::GetDecadeStart, T(2030, 1, 1), T(2030, 1, 1)},
            {"decade before 1900", &CConfig::GetDecadeStart, T(1895, 6, 1), T(1890, 1, 1)},
            {"week before 1970", &CConfig::GetWeekStart, T(1969, 12, 31, 12), T(1969, 12, 29)},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tExpected, c.pfn(c.t));
    }

    void testScaleTimes()
    {
        struct SCase {
            const char* pszName;
            int nLevel;
            int nRow;
            qint64 t;
            qint64 tNext;
            qint64 tPrev;
        };
        const SCase cases[] = {
            {"day on its boundary", 13, 0, T(2026, 5, 15), T(2026, 5, 15), T(2026, 5, 14)},
            {"day inside", 13, 0, T(2026, 5, 15, 9), T(2026, 5, 16), T(2026, 5, 15)},
            {"year row at level 5", 5, 0, T(2026, 5, 1), T(2027, 1, 1), T(2026, 1, 1)},
            {"decade row at level 2", 2, 0, T(2026, 5, 1), T(2030, 1, 1), T(2020, 1, 1)},
            {"month row at level 10", 10, 0, T(2026, 12, 15, 12), T(2027, 1, 1), T(2026, 12, 1)},
            {"decade row 1 at level 0", 0, 1, T(2026, 5, 1), T(2030, 1, 1), T(2020, 1, 1)},
            {"year row 2 at level 0", 0, 2, T(2026, 5, 1), T(2027, 1, 1), T(2026, 1, 1)},
            {"quarter row 1 at level 5", 5, 1, T(2026, 11, 2), T(2027, 1, 1), T(2026, 10, 1)},
            {"quarter row 2 at level 1", 1, -1, T(2026, 5, 1), T(2026, 7, 1), T(2026, 4, 1)},
            {"month row 2 at level 4", 4, 2, T(2026, 2, 10), T(2026, 3, 1), T(2026, 2, 1)},
            {"week row of a Sunday", 8, 2, T(2026, 5, 17, 18), T(2026, 5, 18), T(2026, 5, 11)},
            {"week row of a Monday", 8, -1, T(2026, 5, 18), T(2026, 5, 25), T(2026, 5, 18)},
            {"month row 1 at level 7", 7, 1, T(2026, 5, 18), T(2026, 6, 1), T(2026, 5, 1)},
            {"shift row at level 17", 17, 1, T(2026, 5, 15, 9), T(2026, 5, 15, 16), T(2026, 5, 15, 8)},
            {"hour row at level 17", 17, 2, T(2026, 5, 15, 9, 30), T(2026, 5, 15, 10), T(2026, 5, 15, 9)},
            {"10 minutes at level 21", 21, -1, T(2026, 5, 15, 10, 5), T(2026, 5, 15, 10, 10), T(2026, 5, 15, 10)},
            {"10 minutes on a boundary", 21, 2, T(2026, 5, 15, 10, 10), T(2026, 5, 15, 10, 10), T(2026, 5, 15, 10)},
            {"day before 1970", 13, 0, T(1969, 12, 31, 12), T(1970, 1, 1), T(1969, 12, 31)},
            {"level out of range", 22, 0, T(2026, 5, 15), 0, 0},
            {"negative level", -1, 0, T(2026, 5, 15), 0, 0},
            {"row out of range", 10, 3, T(2026, 5, 15), 0, 0},
            {"row -2", 10, -2, T(2026, 5, 15), 0, 0},
        };
        for (const SCase& c : cases) {
            CConfig config;
            config.m_nScalePosTime = c.nLevel;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tNext, config.GetNextScaleTime(c.t, c.nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tPrev, config.GetPrevScaleTime(c.t, c.nRow));
        }
        CPPUNIT_ASSERT_EQUAL(qint64(314496000), CConfig::GetScaleStep(0, 3));
        CPPUNIT_ASSERT_EQUAL(qint64(14515200), CConfig::GetScaleStep(2, 0));
        CPPUNIT_ASSERT_EQUAL(qint64(518400), CConfig::GetScaleStep(2, 9));
        CPPUNIT_ASSERT_EQUAL(qint64(2332800), CConfig::GetScaleStep(1, 4));
        CPPUNIT_ASSERT_EQUAL(qint64(0), CConfig::GetScaleStep(3, 4));
    }

    void testWalkingCells()
    {
        // p = previous boundary of the first time, then q = next boundary of p + 1 second.
        struct SCase {
            const char* pszName;
            int nLevel;
            int nRow;
            qint64 tFirst;
            qint64 tCells[4];
        };
        const SCase cases[] = {
            {"weeks", 8, 2, T(2026, 5, 13), {T(2026, 5, 11), T(2026, 5, 18), T(2026, 5, 25), T(2026, 6, 1)}},
            {"quarters", 5, 1, T(2026, 8, 20), {T(2026, 7, 1), T(2026, 10, 1), T(2027, 1, 1), T(2027, 4, 1)}},
            {"shifts",
             16,
             1,
             T(2026, 5, 15, 23),
             {T(2026, 5, 15, 16), T(2026, 5, 16), T(2026, 5, 16, 8), T(2026, 5, 16, 16)}},
            {"decades", 0, 0, T(2026, 5, 1), {T(2020, 1, 1), T(2030, 1, 1), T(2040, 1, 1), T(2050, 1, 1)}},
        };
        for (const SCase& c : cases) {
            CConfig config;
            config.m_nScalePosTime = c.nLevel;
            qint64 p = config.GetPrevScaleTime(c.tFirst, c.nRow);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tCells[0], p);
            for (int i = 1; i < 4; ++i) {
                p = config.GetNextScaleTime(p + 1, c.nRow);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tCells[i], p);
            }
        }
    }

    void testScaleTexts()
    {
        const QString strSavedPattern = g_settings.strShortDateFormat;
        struct SCase {
            const char* pszName;
            int nLevel;
            int nRow;
            qint64 t;
            const char* pszShortDate;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"week 1 in December", 8, 2, T(2025, 12, 29), "", "01"},
            {"week 20", 8, -1, T(2026, 5, 15), "", "20"},
            {"week 53", 9, 2, T(2027, 1, 1), "", "53"},
            {"1 January 2022 is week 52", 7, 2, T(2022, 1, 1), "", "52"},
            {"short date pattern", 13, 0, T(2026, 5, 15, 8), "%d.%m.%y", "15.05.26"},
            {"empty short date pattern", 19, 0, T(2026, 5, 15, 8), "", ""},
            {"decade row is empty", 2, 0, T(2026, 5, 15), "%d.%m.%y", ""},
            {"year", 5, 0, T(2026, 5, 15), "", "2026"},
            {"month name and year", 11, 0, T(2026, 5, 15), "", "May 2026"},
            {"quarter", 5, 1, T(2026, 5, 15), "", "2"},
            {"quarter of October", 2, 2, T(2026, 10, 1), "", "4"},
            {"month number", 4, 2, T(2026, 5, 15), "", "05"},
            {"month name row 1", 8, 1, T(2026, 12, 1), "", "December 2026"},
            {"day of month", 12, 1, T(2026, 5, 7), "", "07"},
            {"weekday initial", 10, 2, T(2026, 5, 15), "", "F"},
            {"Sunday initial", 14, 1, T(2026, 5, 17), "", "S"},
            {"hour", 17, 2, T(2026, 5, 15, 9), "", "09"},
            {"minutes", 21, 2, T(2026, 5, 15, 9, 50), "", "50"},
            {"year row 2 at level 0", 0, 2, T(1999, 5, 15), "", "1999"},
            {"level out of range", 30, 2, T(2026, 5, 15), "", ""},
        };
        for (const SCase& c : cases) {
            g_settings.strShortDateFormat = QString::fromUtf8(c.pszShortDate);
            CConfig config;
            config.m_nScalePosTime = c.nLevel;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(config.FormatScaleText(c.t, c.nRow)));
        }
        g_settings.strShortDateFormat = strSavedPattern;
    }

    void testTruncateAndRound()
    {
        struct SCase {
            const char* pszName;
            int nLevel;
            qint64 t;
            qint64 tTruncated;
            qint64 tRounded;
        };
        const SCase cases[] = {
            {"level 13 at 04:00", 13, T(2026, 5, 15, 4), T(2026, 5, 15, 4), T(2026, 5, 15)},
            {"level 13 at 04:00:01", 13, T(2026, 5, 15, 4, 0, 1), T(2026, 5, 15, 4), T(2026, 5, 15, 8)},
            {"level 5 by days", 5, T(2026, 5, 15, 12, 0, 1), T(2026, 5, 15), T(2026, 5, 16)},
            {"level 12 half day down", 12, T(2026, 5, 15, 12), T(2026, 5, 15, 12), T(2026, 5, 15)},
            {"level 17 by hours", 17, T(2026, 5, 15, 9, 31), T(2026, 5, 15, 9, 31), T(2026, 5, 15, 10)},
            {"level 20 by minutes", 20, T(2026, 5, 15, 9, 31, 31), T(2026, 5, 15, 9, 31), T(2026, 5, 15, 9, 32)},
            {"level 20 half minute down", 20, T(2026, 5, 15, 9, 31, 30), T(2026, 5, 15, 9, 31), T(2026, 5, 15, 9, 31)},
            {"before 1970", 5, T(1969, 12, 31, 18), T(1969, 12, 31), T(1970, 1, 1)},
        };
        for (const SCase& c : cases) {
            CConfig config;
            config.m_nScalePosTime = c.nLevel;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tTruncated, config.TruncateToScaleUnit(c.t));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tRounded, config.RoundToScaleUnit(c.t));
        }
    }

    void testDurationUnitAndRowHeight()
    {
        CConfig config;
        const int units[][2] = {{0, 60}, {1, 3600}, {2, 86400}, {3, 86400}, {4, 604800}, {7, 604800}, {-1, 86400}};
        for (const auto& unit : units) {
            config.m_nScalePosDuration = unit[0];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(unit[0]), qint64(unit[1]), config.GetDurationUnit());
        }

        const CSettings saved = g_settings;
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 0.5; // counts as 1.0
        g_settings.Table.logfontList.lfHeight = -12;
        g_settings.Layout.nHeightItem = 20;
        struct SCase {
            int nViewType;
            int nHeight;
        };
        const SCase cases[] = {{0, 1},   {2, 20},  {6, 20},  {14, 20}, {3, 31},
                               {17, 31}, {12, 27}, {13, 27}, {10, 1},  {15, 1}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nViewType), c.nHeight, config.GetRowHeight(c.nViewType));
        g_settings.Editor.dScaleStep = 1.5;
        g_settings.dDpiFactor = 2.0;
        // s = 3: f = 36, i = 60.
        CPPUNIT_ASSERT_EQUAL(60, config.GetRowHeight(2));
        CPPUNIT_ASSERT_EQUAL(79, config.GetRowHeight(3));
        CPPUNIT_ASSERT_EQUAL(75, config.GetRowHeight(12));
        g_settings = saved;
    }

    void testColumnWarnings()
    {
        struct SCase {
            const char* pszName;
            int bEditPhysical;
            int bEditLabour;
            int nVisibleColumn;
            bool bWarning1;
            bool bWarning2;
        };
        const SCase cases[] = {
            {"defaults", 0, 1, -1, false, false},        {"column 10 shown", 0, 1, 10, true, false},
            {"column 16 shown", 0, 1, 16, true, false},  {"column 17 shown but editable", 1, 1, 17, false, false},
            {"column 19 shown", 0, 0, 19, false, true},  {"column 19 shown and editable", 0, 1, 19, false, false},
            {"column 18 shown", 0, 0, 18, false, false},
        };
        for (const SCase& c : cases) {
            CConfig config;
            config.m_bEditPhysicalVolume = c.bEditPhysical;
            config.m_bEditLabourIntensity = c.bEditLabour;
            if (c.nVisibleColumn >= 0)
                config.m_arrControlConfig[2].SetColumnVisible(c.nVisibleColumn);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bWarning1, config.CheckColumnWarning1());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bWarning2, config.CheckColumnWarning2());
        }
        CConfig config;
        config.m_bEditPhysicalVolume = 0;
        config.m_arrControlConfig[2].m_strColumnVisibles = QStringLiteral("1,1");
        CPPUNIT_ASSERT(!config.CheckColumnWarning1());
    }

    void testCopyAndIsEqual()
    {
        CConfig source;
        FillConfig(source);
        CConfig target;
        target.m_nScaleRows = 3;
        target.m_arrControlConfig[6].m_nStructureCombination = 5;
        target.m_arrControlConfig[6].m_bShowCalendarCycle = 0;
        target.m_arrControlConfig[6].m_bAnalysisCompleted = 0;
        target.m_arrControlConfig[6].m_nAnalysisView = 0;
        target.m_arrControlConfig[6].m_lstOpenItems.AddTail(QStringLiteral("gone"));
        target.Copy(source);
        CPPUNIT_ASSERT_EQUAL(17, target.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(qint64(900), target.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(0, target.m_bEditLabourIntensity);
        const CControlConfig& r = target.m_arrControlConfig[6];
        CPPUNIT_ASSERT_EQUAL(306, r.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(5, r.m_nStructureCombination);
        CPPUNIT_ASSERT_EQUAL(0, r.m_bShowCalendarCycle);
        CPPUNIT_ASSERT_EQUAL(0, r.m_bAnalysisCompleted);
        CPPUNIT_ASSERT_EQUAL(0, r.m_nAnalysisView);
        CPPUNIT_ASSERT_EQUAL(std::string("key-6|0f8fad5b-d9cb-469f-a165-70867728950e"),
                             Std(r.m_lstOpenItems.GetList().join(u'|')));
        CPPUNIT_ASSERT(r.IsEqual(source.m_arrControlConfig[6]));
        CPPUNIT_ASSERT_EQUAL(406, target.m_arrControlConfigAdd[6].m_nWidthLeft);

        struct SChange {
            const char* pszName;
            void (*pfnChange)(CControlConfig&);
            bool bEqual;
        };
        const SChange changes[] = {
            {"width", [](CControlConfig& x) { x.m_nWidthLeft++; }, false},
            {"orders", [](CControlConfig& x) { x.m_strColumnOrders += u'1'; }, false},
            {"sort 11", [](CControlConfig& x) { x.m_arrSortItem[11]++; }, false},
            {"open items order",
             [](CControlConfig& x) {
                 const QString strFirst = x.m_lstOpenItems.GetAt(0);
                 x.m_lstOpenItems.RemoveAt(0);
                 x.m_lstOpenItems.AddTail(strFirst);
             },
             false},
            {"chart", [](CControlConfig& x) { x.m_typeChartCtrl = 6; }, false},
            {"total row", [](CControlConfig& x) { x.m_bShowSumm = 0; }, true},
            {"combination", [](CControlConfig& x) { x.m_nStructureCombination = 9; }, true},
            {"calendar cycle", [](CControlConfig& x) { x.m_bShowCalendarCycle = 0; }, true},
            {"analysis", [](CControlConfig& x) { x.m_nAnalysisView = 99; }, true},
        };
        for (const SChange& c : changes) {
            CControlConfig changed = source.m_arrControlConfig[3];
            c.pfnChange(changed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEqual, changed.IsEqual(source.m_arrControlConfig[3]));
        }
    }

    void testRecordHelpers()
    {
        CControlConfig r;
        r.m_strColumnVisibles = QStringLiteral("0,0,0");
        r.SetColumnVisible(2);
        CPPUNIT_ASSERT_EQUAL(std::string("0,0,1"), Std(r.m_strColumnVisibles));
        r.SetColumnVisible(3);
        r.SetColumnVisible(-1);
        CPPUNIT_ASSERT_EQUAL(std::string("0,0,1"), Std(r.m_strColumnVisibles));

        struct SCase {
            const char* pszName;
            int nViewType;
            QList<int> levels;
            bool bAllowed;
        };
        const SCase cases[] = {
            {"employee by role", 6, {1, 0}, false},     {"employee by team", 6, {1}, true},
            {"machine by machine role", 9, {4}, false}, {"machine by employee role", 9, {0}, true},
            {"role view always", 4, {0, 4}, true},
        };
        for (const SCase& c : cases) {
            int nAsked = -1;
            const auto levels = [&](int nViewType, int nStructure, int nCombination) {
                nAsked = nViewType * 10000 + nStructure * 10 + (nCombination + 1);
                return c.levels;
            };
            r.m_typeStructure = 6;
            r.m_nStructureCombination = -1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bAllowed, r.IsGroupingAllowed(c.nViewType, levels));
            if (c.nViewType == 6 || c.nViewType == 9)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nViewType * 10000 + 60, nAsked);
        }
    }

    void testStringListFind()
    {
        CStringListExt list;
        list.AddTail(QStringLiteral("Alpha"));
        list.AddTail(QStringLiteral("beta"));
        list.AddTail(QStringLiteral("ALPHA"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), list.Find(QStringLiteral("alpha")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), list.Find(QStringLiteral("alpha"), 0));
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), list.Find(QStringLiteral("alpha"), 2));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), list.Find(QStringLiteral("BETA")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), list.Find(QStringLiteral("gamma")));
        uint32_t nCode = 0;
        try {
            (void)list.Find(nullptr);
        } catch (const CXmlError& error) {
            nCode = error.GetCode();
        }
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, nCode);
    }

    void testRegistryRoundTrip()
    {
        CConfig source;
        FillConfig(source);
        // Valid layouts, so that the normalizing after the read keeps them.
        for (int n = 0; n < CConfig::nControls; ++n) {
            if (CControlConfig::GetColumnCount(n) > 0) {
                source.m_arrControlConfig[n].m_strColumnWidths = CControlConfig::GetDefaultColumnWidths(n);
                source.m_arrControlConfig[n].m_strColumnVisibles = CControlConfig::GetDefaultColumnVisibles(n);
            }
        }
        source.m_arrControlConfig[4].m_arrSortItem[11] = 2;
        {
            CRegistryKey key;
            OpenKey(key, "RoundTrip");
            source.SaveReg(key);
        }
        CRegistryKey key;
        OpenKey(key, "RoundTrip");
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("WidthLeft.3.add")));
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("SortItem.3.add.9")));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("SortItem.3.add.10")));
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("WidthLeft.10")));
        CPPUNIT_ASSERT_EQUAL(303, key.ReadInt(QStringLiteral("WidthLeft.3"), 0));

        CConfig loaded;
        loaded.LoadReg(key);
        CPPUNIT_ASSERT_EQUAL(1, loaded.m_nScalePosDuration);
        CPPUNIT_ASSERT_EQUAL(2, loaded.m_nScalePosVolume);
        CPPUNIT_ASSERT_EQUAL(17, loaded.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(2.75, loaded.m_dScalePrint);
        CPPUNIT_ASSERT_EQUAL(qint64(900), loaded.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(1, loaded.m_bEditPhysicalVolume);
        CPPUNIT_ASSERT_EQUAL(0, loaded.m_bEditLabourIntensity);
        for (int n = 0; n < CConfig::nControls; ++n) {
            if (!IsStoredViewType(n))
                continue;
            for (int nSet = 0; nSet < 2; ++nSet) {
                CControlConfig expected = nSet == 0 ? source.m_arrControlConfig[n] : source.m_arrControlConfigAdd[n];
                const CControlConfig& actual =
                    nSet == 0 ? loaded.m_arrControlConfig[n] : loaded.m_arrControlConfigAdd[n];
                // Not in the registry form: the open items and sort modes 10 and 11.
                expected.m_lstOpenItems.RemoveAll();
                expected.m_arrSortItem[10] = expected.m_arrSortItem[11] = nSet == 0 ? 0 : 7;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n) + (nSet ? " add" : ""), RecordText(expected),
                                             RecordText(actual));
            }
        }
    }

    void testRegistryOlderStepAndSkippedRecords()
    {
        {
            CRegistryKey key;
            OpenKey(key, "OlderStep");
            key.WriteInt(QStringLiteral("StepTime"), 1800);
            key.WriteInt(QStringLiteral("WidthLeft.10"), 999);
            key.WriteInt(QStringLiteral("WidthLeft.14.add"), 999);
            key.WriteInt(QStringLiteral("WidthLeft.0"), 321);
            key.WriteInt(QStringLiteral("ScalePosTime"), 99);
        }
        CRegistryKey key;
        OpenKey(key, "OlderStep");
        CConfig config;
        config.LoadReg(key);
        CPPUNIT_ASSERT_EQUAL(qint64(1800), config.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(200, config.m_arrControlConfig[10].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(0, config.m_arrControlConfigAdd[14].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(321, config.m_arrControlConfig[0].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(21, config.m_nScalePosTime); // clamped

        // A newer "StepTime64" wins over the older value; an empty key changes nothing.
        key.WriteInt64(QStringLiteral("StepTime64"), 600);
        config.LoadReg(key);
        CPPUNIT_ASSERT_EQUAL(qint64(600), config.m_nStepTime);
        CRegistryKey empty;
        OpenKey(empty, "Empty");
        CConfig untouched;
        const std::string strBefore = ConfigText(untouched);
        untouched.LoadReg(empty);
        CPPUNIT_ASSERT_EQUAL(strBefore, ConfigText(untouched));
    }

    void testXmlRoundTrip()
    {
        CConfig source;
        FillConfig(source);
        for (int n = 0; n < CConfig::nControls; ++n) {
            if (CControlConfig::GetColumnCount(n) > 0) {
                source.m_arrControlConfig[n].m_strColumnWidths = CControlConfig::GetDefaultColumnWidths(n);
                source.m_arrControlConfig[n].m_strColumnVisibles = CControlConfig::GetDefaultColumnVisibles(n);
            }
        }
        source.m_arrControlConfig[4].m_arrSortItem[11] = 2;
        CXmlDocument document;
        const CXmlNode element = NewElement(document);
        source.SaveXML(element);
        CPPUNIT_ASSERT_EQUAL(std::string("2.75"), Std(GetAttributStringXML(element, u"scale_print")));
        CPPUNIT_ASSERT_EQUAL(std::string("-1"), Std(GetAttributStringXML(element, u"edit_physical_volume")));
        CPPUNIT_ASSERT_EQUAL(std::string("303"), Std(GetAttributStringXML(element, u"width_left_3")));
        CPPUNIT_ASSERT_EQUAL(std::string("403"), Std(GetAttributStringXML(element, u"width_left_3_add")));
        CPPUNIT_ASSERT_EQUAL(std::string("key-3 0f8fad5b-d9cb-469f-a165-70867728950e"),
                             Std(GetAttributStringXML(element, u"open_items_3")));
        CPPUNIT_ASSERT(HasAttributXML(element, u"sort_item_3_add_9"));
        CPPUNIT_ASSERT(!HasAttributXML(element, u"sort_item_3_add_10"));
        CPPUNIT_ASSERT(HasAttributXML(element, u"width_left_14"));

        // Through the text form, as a file would carry it.
        CXmlDocument reread = CXmlDocument::Create();
        CPPUNIT_ASSERT(reread.LoadXml(document.GetXml()));
        CConfig loaded;
        loaded.LoadXML(reread.GetDocumentElement());
        CPPUNIT_ASSERT_EQUAL(1, loaded.m_nScalePosDuration);
        CPPUNIT_ASSERT_EQUAL(17, loaded.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(2.75, loaded.m_dScalePrint);
        CPPUNIT_ASSERT_EQUAL(qint64(900), loaded.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(1, loaded.m_bEditPhysicalVolume);
        CPPUNIT_ASSERT_EQUAL(0, loaded.m_bEditLabourIntensity);
        for (int n = 0; n < CConfig::nControls; ++n) {
            for (int nSet = 0; nSet < 2; ++nSet) {
                const CControlConfig& actual =
                    nSet == 0 ? loaded.m_arrControlConfig[n] : loaded.m_arrControlConfigAdd[n];
                CControlConfig expected = nSet == 0 ? source.m_arrControlConfig[n] : source.m_arrControlConfigAdd[n];
                if (!IsStoredViewType(n)) {
                    const CConfig fresh;
                    expected = nSet == 0 ? fresh.m_arrControlConfig[n] : fresh.m_arrControlConfigAdd[n];
                } else {
                    expected.m_arrSortItem[10] = expected.m_arrSortItem[11] = nSet == 0 ? 0 : 7;
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n) + (nSet ? " add" : ""), RecordText(expected),
                                             RecordText(actual));
            }
        }
    }

    void testXmlSkipsRecordsAndMergesOpenItems()
    {
        CXmlDocument document;
        const CXmlNode element = NewElement(document);
        SetAttributIntXML(element, u"width_left_10", 999);
        SetAttributIntXML(element, u"width_left_14", 999);
        SetAttributIntXML(element, u"width_left_2", 0);
        SetAttributStringXML(element, u"open_items_2", u"x y x");
        SetAttributStringXML(element, u"open_items_4", u"a  b");
        SetAttributStringXML(element, u"show_summ_5", u"0");
        SetAttributStringXML(element, u"group_item_5", u"7");
        SetAttributIntXML(element, u"scale_pos_time", -4);
        CConfig config;
        config.m_arrControlConfig[4].m_lstOpenItems.AddTail(QStringLiteral("B"));
        config.LoadXML(element);
        CPPUNIT_ASSERT_EQUAL(200, config.m_arrControlConfig[10].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(640, config.m_arrControlConfig[14].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(0, config.m_arrControlConfig[2].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(std::string("x|y"), Std(config.m_arrControlConfig[2].m_lstOpenItems.GetList().join(u'|')));
        // Pieces already held (without regard to case) are not added again; the empty
        // piece between two blanks is.
        CPPUNIT_ASSERT_EQUAL(std::string("B|a|"),
                             Std(config.m_arrControlConfig[4].m_lstOpenItems.GetList().join(u'|')));
        CPPUNIT_ASSERT_EQUAL(0, config.m_arrControlConfig[5].m_bShowSumm);
        CPPUNIT_ASSERT_EQUAL(1, config.m_arrControlConfig[5].m_bGroupItem);
        CPPUNIT_ASSERT_EQUAL(0, config.m_nScalePosTime);

        // Without an element only the normalizing runs.
        CConfig bare;
        bare.m_arrControlConfig[4].m_nHeightBottom = 2;
        bare.LoadXML(CXmlNode());
        CPPUNIT_ASSERT_EQUAL(200, bare.m_arrControlConfig[4].m_nHeightBottom);
    }

    // Records read from generated elements against reads of each field by the typed readers:
    // values of every form, fields missing, unknown attributes, sort items 10 and 11, the
    // writing order or any order, long elements, a suffix that is not ASCII; parsed (held back
    // or moved into libxml2's lists by an XPath) and written.
    void testXmlRecordsAgainstTypedReads()
    {
        static const char* const kInts[] = {"width_left",  "height_bottom", "control",
                                            "control_add", "structure",     "structure_combination"};
        static const char* const kTexts[] = {"column_widths", "column_visibles", "column_orders"};
        static const char* const kFlags[] = {"group_item",           "group_task",         "show_item_task_chart",
                                             "show_item_task_value", "show_item_capacity", "show_summ",
                                             "show_calendar_cycle",  "analysis_completed"};
        static const char* const kLastInts[] = {"analysis_view", "resource_view", "chart_ctrl"};
        static const char16_t* const kIntValues[] = {u"0", u"5", u"-12", u"300", u" 42 ", u"abc", u"2147483648", u""};
        static const char16_t* const kTextValues[] = {u"", u"a b a", u"10,20,30", u" x ", u"k1  k2", u"\u00E4 B b"};
        static const char16_t* const kFlagValues[] = {u"0", u"1", u"-1", u"7", u"", u"x"};
        std::mt19937 random(4409);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 40; ++nRound) {
            QStringList suffixes = {QStringLiteral("_0"), QStringLiteral("_0_add"), QStringLiteral("_7"),
                                    QStringLiteral("_7_add"), QStringLiteral("_13")};
            if (nRound % 4 == 3)
                suffixes.append(QStringLiteral("_\u00E9"));
            std::vector<std::pair<QString, QString>> attributes;
            const auto add = [&](const QString& strName, const char16_t* pszValue) {
                if (pick(8) != 0)
                    attributes.emplace_back(strName, QString::fromUtf16(pszValue));
            };
            for (const QString& strSuffix : suffixes) {
                for (const char* pszName : kInts)
                    add(QLatin1String(pszName) + strSuffix, kIntValues[pick(8)]);
                for (const char* pszName : kTexts)
                    add(QLatin1String(pszName) + strSuffix, kTextValues[pick(6)]);
                for (const char* pszName : kFlags)
                    add(QLatin1String(pszName) + strSuffix, kFlagValues[pick(6)]);
                for (const char* pszName : kLastInts)
                    add(QLatin1String(pszName) + strSuffix, kIntValues[pick(8)]);
                add(QStringLiteral("open_items") + strSuffix, kTextValues[pick(6)]);
                for (int k = 0; k < CControlConfig::nSortItems; ++k) {
                    // Sort items 10 and 11 (which no record writes) in every other round only.
                    if (k < 10 || nRound % 2 == 0)
                        add(QStringLiteral("sort_item%1_%2").arg(strSuffix).arg(k), kIntValues[pick(8)]);
                }
            }
            for (int n = pick(3) * 300; n > 0; --n)
                attributes.emplace_back(QStringLiteral("other_%1").arg(n), QStringLiteral("1"));
            if (pick(2) == 0)
                std::shuffle(attributes.begin(), attributes.end(), random);

            // The records' values before the read.
            std::vector<CControlConfig> before(size_t(suffixes.size()));
            for (CControlConfig& record : before) {
                record.m_nWidthLeft = pick(500);
                record.m_nHeightBottom = pick(500);
                record.m_strColumnWidths = QString::number(pick(100));
                record.m_typeControl = pick(20);
                record.m_bGroupTask = pick(2);
                record.m_bShowSumm = pick(2);
                record.m_nResourceView = pick(9);
                for (int& nSort : record.m_arrSortItem)
                    nSort = pick(5);
                if (pick(2) == 0)
                    record.m_lstOpenItems.AddTail(QStringLiteral("B"));
            }

            QString strXml = QStringLiteral("<configuration");
            for (const auto& [strName, strValue] : attributes)
                strXml +=
                    QLatin1Char(' ') + strName + QStringLiteral("=\"") + strValue.toHtmlEscaped() + QLatin1Char('"');
            strXml += QStringLiteral("/>");
            for (int nKind = 0; nKind < 3; ++nKind) {
                CXmlDocument document = CXmlDocument::Create();
                CXmlNode element;
                if (nKind < 2) {
                    CPPUNIT_ASSERT(document.LoadXml(strXml));
                    element = document.GetDocumentElement();
                    // An XPath over the attributes moves them into libxml2's list.
                    if (nKind == 1)
                        CPPUNIT_ASSERT_EQUAL(int(attributes.size()), element.SelectNodes(u"@*").GetLength());
                } else {
                    element = NewElement(document);
                    for (const auto& [strName, strValue] : attributes)
                        SetAttributStringXML(element, strName, strValue);
                }
                std::vector<std::string> expectedAll;
                for (qsizetype nSuffix = 0; nSuffix < suffixes.size(); ++nSuffix) {
                    const QString& strSuffix = suffixes[nSuffix];
                    CControlConfig expected = before[size_t(nSuffix)];
                    const auto name = [&strSuffix](const char* pszName) { return QLatin1String(pszName) + strSuffix; };
                    const auto readInt = [&](const char* pszName, int& nField) {
                        nField = GetAttributIntXML(element, name(pszName), nField);
                    };
                    const auto readFlag = [&](const char* pszName, int& bField) {
                        if (HasAttributXML(element, name(pszName)))
                            bField = GetAttributBoolXML(element, name(pszName), bField != 0) ? 1 : 0;
                    };
                    readInt("width_left", expected.m_nWidthLeft);
                    readInt("height_bottom", expected.m_nHeightBottom);
                    readInt("control", expected.m_typeControl);
                    readInt("control_add", expected.m_typeControlAdd);
                    readInt("structure", expected.m_typeStructure);
                    readInt("structure_combination", expected.m_nStructureCombination);
                    readInt("analysis_view", expected.m_nAnalysisView);
                    readInt("resource_view", expected.m_nResourceView);
                    readInt("chart_ctrl", expected.m_typeChartCtrl);
                    expected.m_strColumnWidths =
                        GetAttributStringXML(element, name("column_widths"), expected.m_strColumnWidths);
                    expected.m_strColumnVisibles =
                        GetAttributStringXML(element, name("column_visibles"), expected.m_strColumnVisibles);
                    expected.m_strColumnOrders =
                        GetAttributStringXML(element, name("column_orders"), expected.m_strColumnOrders);
                    readFlag("group_item", expected.m_bGroupItem);
                    readFlag("group_task", expected.m_bGroupTask);
                    readFlag("show_item_task_chart", expected.m_bShowItemTaskChart);
                    readFlag("show_item_task_value", expected.m_bShowItemTaskValue);
                    readFlag("show_item_capacity", expected.m_bShowItemCapacity);
                    readFlag("show_summ", expected.m_bShowSumm);
                    readFlag("show_calendar_cycle", expected.m_bShowCalendarCycle);
                    readFlag("analysis_completed", expected.m_bAnalysisCompleted);
                    for (int k = 0; k < CControlConfig::nSortItems; ++k)
                        expected.m_arrSortItem[k] = GetAttributIntXML(
                            element, QStringLiteral("sort_item%1_%2").arg(strSuffix).arg(k), expected.m_arrSortItem[k]);
                    const QString strOpen = GetAttributStringXML(element, name("open_items"));
                    if (!strOpen.isEmpty()) {
                        for (const QString& strItem : strOpen.split(u' '))
                            if (expected.m_lstOpenItems.Find(strItem) < 0)
                                expected.m_lstOpenItems.AddTail(strItem);
                    }

                    CControlConfig actual = before[size_t(nSuffix)];
                    actual.LoadXML(element, strSuffix);
                    const std::string strCase = "round " + std::to_string(nRound) + ", kind " + std::to_string(nKind) +
                                                ", " + strSuffix.toStdString();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, RecordText(expected), RecordText(actual));
                    expectedAll.push_back(RecordText(expected));
                }
                // All records through one reader, in the order of the suffixes.
                std::vector<CControlConfig> all = before;
                std::vector<CControlConfig*> records;
                for (CControlConfig& record : all)
                    records.push_back(&record);
                LoadControlConfigsXML(element, records.data(), suffixes.constData(), int(records.size()));
                for (size_t i = 0; i < all.size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound) + ", kind " + std::to_string(nKind) +
                                                     ", all, " + suffixes[qsizetype(i)].toStdString(),
                                                 expectedAll[i], RecordText(all[i]));
            }
        }
    }

    // Files whose configurations are not trusted get the defaults without a second
    // normalisation: the defaults are already normal, and every new configuration is the
    // same as the first one made.
    void testDefaultsAreNormal()
    {
        const CConfig first;
        CConfig normalized;
        normalized.Normalize();
        CPPUNIT_ASSERT(Stored(first) == Stored(normalized));
        CConfig changed;
        changed.m_arrControlConfig[2].m_strColumnWidths.clear();
        changed.m_arrControlConfig[3].m_nWidthLeft = 7;
        const CConfig later;
        CPPUNIT_ASSERT_MESSAGE("a change of one configuration leaves the next one's defaults",
                               Stored(first) == Stored(later));
        CPPUNIT_ASSERT(Stored(first) == Stored(CLazyConfig::Defaults()));
    }

    void testArchiveRoundTrip()
    {
        CConfig source;
        FillConfig(source);
        const QByteArray bytes = Stored(source);
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CConfig loaded;
        loaded.LoadArchive(ar);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        CPPUNIT_ASSERT_EQUAL(17, loaded.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(2.75, loaded.m_dScalePrint);
        CPPUNIT_ASSERT_EQUAL(qint64(900), loaded.m_nStepTime);
        const CConfig fresh;
        for (int n = 0; n < CConfig::nControls; ++n) {
            // The column lists of the filled records do not fit the Gantt and table views.
            CControlConfig expectedMain = source.m_arrControlConfig[n];
            if (!IsStoredViewType(n))
                expectedMain = fresh.m_arrControlConfig[n];
            else
                expectedMain.Normalize(n);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n), RecordText(expectedMain),
                                         RecordText(loaded.m_arrControlConfig[n]));
            const CControlConfig& expectedAdd =
                IsStoredViewType(n) ? source.m_arrControlConfigAdd[n] : fresh.m_arrControlConfigAdd[n];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n) + " add", RecordText(expectedAdd),
                                         RecordText(loaded.m_arrControlConfigAdd[n]));
        }

        // A record alone, every field kept, the calendar cycle and analysis view included.
        CControlConfig record;
        FillRecord(record, 42);
        record.m_arrSortItem[11] = 2;
        CMemFile out;
        {
            CArchive store(&out, CArchive::store);
            record.StoreArchive(store);
            store.Close();
        }
        CMemFile in(out.GetData());
        CArchive load(&in, CArchive::load);
        load.SetSchema(127);
        CControlConfig read;
        read.LoadArchive(load);
        CPPUNIT_ASSERT_EQUAL(RecordText(record), RecordText(read));
    }

    void testArchiveSchema112()
    {
        CConfig config;
        LoadFixture(config, Fixture112(), 112, "schema 112");
        CPPUNIT_ASSERT_EQUAL(0, config.m_nScalePosDuration);
        CPPUNIT_ASSERT_EQUAL(4, config.m_nScalePosVolume);
        CPPUNIT_ASSERT_EQUAL(10, config.m_nScalePosTime); // level 9 of schema 112
        CPPUNIT_ASSERT_EQUAL(3.5, config.m_dScalePrint);
        CPPUNIT_ASSERT_EQUAL(qint64(1800), config.m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(1, config.m_bEditPhysicalVolume);
        const CControlConfig& r = config.m_arrControlConfig[6];
        CPPUNIT_ASSERT_EQUAL(1006, r.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(20, r.m_typeControl);
        CPPUNIT_ASSERT_EQUAL(11, r.m_typeControlAdd);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bShowItemTaskValue);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bAnalysisCompleted);
        CPPUNIT_ASSERT_EQUAL(6, r.m_nAnalysisView);
        CPPUNIT_ASSERT_EQUAL(0, r.m_bShowCalendarCycle); // not in schema 112
        CPPUNIT_ASSERT_EQUAL(2, r.m_arrSortItem[5]);
        CPPUNIT_ASSERT_EQUAL(0, r.m_arrSortItem[8]); // only eight sort modes stored
        CPPUNIT_ASSERT_EQUAL(1007, r.m_typeStructure);
        CPPUNIT_ASSERT_EQUAL(-1, r.m_nStructureCombination);
        CPPUNIT_ASSERT_EQUAL(std::string("row-1006"), Std(r.m_lstOpenItems.GetList().join(u'|')));
        CPPUNIT_ASSERT_EQUAL(2019, config.m_arrControlConfigAdd[19].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(7, config.m_arrControlConfigAdd[19].m_arrSortItem[8]);
        CPPUNIT_ASSERT_EQUAL(200, config.m_arrControlConfig[10].m_nWidthLeft);
    }

    void testArchiveSchema90()
    {
        CConfig config;
        LoadFixture(config, Fixture90(), 90, "schema 90");
        CPPUNIT_ASSERT_EQUAL(15, config.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(qint64(7200), config.m_nStepTime);
        const CControlConfig& r = config.m_arrControlConfig[16];
        CPPUNIT_ASSERT_EQUAL(3016, r.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(10, r.m_typeControlAdd);
        CPPUNIT_ASSERT_EQUAL(1, r.m_bGroupTask);
        CPPUNIT_ASSERT_EQUAL(0, r.m_bShowItemTaskChart);
        CPPUNIT_ASSERT_EQUAL(4, r.m_nResourceView);
        CPPUNIT_ASSERT_EQUAL(12, r.m_typeChartCtrl);
        CPPUNIT_ASSERT_EQUAL(3017, r.m_typeStructure);
        CPPUNIT_ASSERT_EQUAL(std::string("a|b"), Std(r.m_lstOpenItems.GetList().join(u'|')));
        // Lower-pane views' own layouts are dropped; views 17 to 19 and the additional set
        // are not in schema 90.
        CPPUNIT_ASSERT_EQUAL(200, config.m_arrControlConfig[10].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(640, config.m_arrControlConfig[14].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(580, config.m_arrControlConfig[17].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(0, config.m_arrControlConfigAdd[16].m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(3012, config.m_arrControlConfig[12].m_nWidthLeft);
    }

    void testArchiveSchema70()
    {
        CConfig config;
        config.m_arrControlConfig[5].m_nWidthLeft = 1;
        LoadFixture(config, Fixture70(), 70, "schema 70");
        CPPUNIT_ASSERT_EQUAL(4, config.m_nScalePosTime);
        // Layouts before schema 85 are replaced by the defaults.
        // Default keeps the left width of views without a column list (0 and 1 read 50).
        const CConfig fresh;
        for (int n = 0; n < CConfig::nControls; ++n) {
            CControlConfig expected = fresh.m_arrControlConfig[n];
            if (n == 0 || n == 1)
                expected.m_nWidthLeft = 50;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n), RecordText(expected),
                                         RecordText(config.m_arrControlConfig[n]));
        }
        // The schema of an archive read once does not stay with later reads.
        CConfig later;
        later.m_arrControlConfig[0].m_nWidthLeft = 5;
        later.Normalize();
        CPPUNIT_ASSERT_EQUAL(5, later.m_arrControlConfig[0].m_nWidthLeft);
    }

    void testTruncatedArchiveRefused()
    {
        CConfig source;
        FillConfig(source);
        const QByteArray bytes = Stored(source);
        CMemFile recordFile;
        {
            CArchive ar(&recordFile, CArchive::store);
            source.m_arrControlConfig[0].StoreArchive(ar);
            ar.Close();
        }
        // The scalars take 36 bytes; the first record ends with the open-items count and
        // its two wide texts "key-0" (4 + 10 bytes) and a UUID (4 + 72 bytes).
        const qsizetype nCountAt = 36 + recordFile.GetData().size() - (4 + 10) - (4 + 72) - 4;
        QByteArray huge = bytes;
        CPPUNIT_ASSERT_EQUAL(char(2), huge[nCountAt]);
        huge[nCountAt + 3] = char(0x7F);
        for (const QByteArray& bad :
             {bytes.left(bytes.size() - 1), bytes.left(10), bytes.left(bytes.size() / 2), huge}) {
            CMemFile file(bad);
            CArchive ar(&file, CArchive::load);
            CConfig read;
            int nCause = -1;
            try {
                read.LoadArchive(ar);
            } catch (const CArchiveException& e) {
                nCause = e.m_cause;
            }
            CPPUNIT_ASSERT(nCause == CArchiveException::endOfFile || nCause == CArchiveException::genericException);
        }
    }

    void testSkipLegacyViewRecord()
    {
        // int32 7, text "ab" (wide), int32 1, int32 2, count 2, int32 3, int32 4, then a sentinel.
        static const unsigned char bytes[] = {0x07, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 'a',  0x00, 'b',  0x00,
                                              0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                              0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xED, 0x5E, 0x00, 0x00};
        CMemFile file(bytes, sizeof(bytes));
        CArchive ar(&file, CArchive::load);
        SkipLegacyViewRecord(ar);
        qint32 nSentinel = 0;
        ar >> nSentinel;
        CPPUNIT_ASSERT_EQUAL(qint32(0x5EED), nSentinel);

        CMemFile out;
        CArchive store(&out, CArchive::store);
        SkipLegacyViewRecord(store);
        store.Close();
        CPPUNIT_ASSERT_EQUAL(qint64(0), out.GetLength());

        CMemFile shortFile(bytes, 20);
        CArchive shortAr(&shortFile, CArchive::load);
        CPPUNIT_ASSERT_THROW(SkipLegacyViewRecord(shortAr), CArchiveException);
    }

    void testPurgeOpenItems()
    {
        const QString strLive = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        const QString strDeleted = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
        CConfig config;
        CStringListExt& gantt = config.m_arrControlConfig[2].m_lstOpenItems;
        gantt.AddTail(strLive.toUpper());
        gantt.AddTail(strDeleted);
        gantt.AddTail(QStringLiteral("employee:17"));
        gantt.AddTail(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90aeZ")); // not hexadecimal
        config.m_arrControlConfigAdd[14].m_lstOpenItems.AddTail(strDeleted);
        int nGathered = 0;
        const int nRemoved = config.PurgeOpenItems([&](QSet<QString>& setUuids) {
            ++nGathered;
            setUuids.insert(strLive);
        });
        CPPUNIT_ASSERT_EQUAL(2, nRemoved);
        CPPUNIT_ASSERT_EQUAL(1, nGathered);
        CPPUNIT_ASSERT_EQUAL(
            std::string("0F8FAD5B-D9CB-469F-A165-70867728950E|employee:17|7c9e6679-7425-40de-944b-e07fc1f90aeZ"),
            Std(gantt.GetList().join(u'|')));
        CPPUNIT_ASSERT(config.m_arrControlConfigAdd[14].m_lstOpenItems.IsEmpty());

        // Without UUID-shaped entries the packs are not asked.
        CConfig plain;
        plain.m_arrControlConfig[4].m_lstOpenItems.AddTail(QStringLiteral("row"));
        nGathered = 0;
        CPPUNIT_ASSERT_EQUAL(0, plain.PurgeOpenItems([&](QSet<QString>&) { ++nGathered; }));
        CPPUNIT_ASSERT_EQUAL(0, nGathered);

        struct SCase {
            const char* pszText;
            bool bUuid;
        };
        const SCase shapes[] = {{"0f8fad5b-d9cb-469f-a165-70867728950e", true},
                                {"0f8fad5bd-9cb-469f-a165-70867728950e", false},
                                {"0f8fad5b-d9cb-469f-a165-70867728950", false},
                                {"{f8fad5b-d9cb-469f-a165-70867728950}", false}};
        for (const SCase& c : shapes)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.bUuid, CConfig::IsUuidShape(QString::fromLatin1(c.pszText)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CConfigTest, "Model");
