#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/Cycles.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/pool/ResourceColors.h"
#include "BaseCalss/calendar/ResourceCosts.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <string>

namespace
{
constexpr qint64 DAY = 86400;

qint64 T(int nYear, int nMonth, int nDay)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

std::string Entries(const CCostExeprions& list)
{
    std::string strText;
    for (POSITION position = list.GetHeadPosition(); position;) {
        const CCostExeprion* p = list.GetNext(position);
        strText += std::to_string(p->m_tDate) + "=" + std::to_string(p->m_dCoefficient) + ";";
    }
    return strText;
}

std::string Points(const CResourceCosts& curve)
{
    std::string strText;
    for (POSITION position = curve.GetHeadPosition(); position;) {
        const CResourceCost* p = curve.GetNext(position);
        strText += std::to_string(p->m_tTime / DAY) + ":" + std::to_string(p->m_dValue) + ";";
    }
    return strText;
}
} // namespace

class CCostCurveTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCostCurveTest);
    CPPUNIT_TEST(testCostExceptionsInDateOrder);
    CPPUNIT_TEST(testMalformedCostExceptions);
    CPPUNIT_TEST(testCyclesText);
    CPPUNIT_TEST(testCostAtTime);
    CPPUNIT_TEST(testCostInRange);
    CPPUNIT_TEST(testPeriodCostsAsChartItem);
    CPPUNIT_TEST(testCostCurve);
    CPPUNIT_TEST(testResourceColorsArchive);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCostExceptionsInDateOrder()
    {
        CCostExeprions list;
        CPPUNIT_ASSERT(list.TryParseText(u"01.03.26/1.5").IsOk());
        CPPUNIT_ASSERT(list.TryParseText(u"01.01.26/2;01.03.26/0.5;").IsOk());
        const std::string strExpected = std::to_string(T(2026, 1, 1)) + "=" + std::to_string(2.0) + ";" +
                                        std::to_string(T(2026, 3, 1)) + "=" + std::to_string(1.5) + ";" +
                                        std::to_string(T(2026, 3, 1)) + "=" + std::to_string(0.5) + ";";
        CPPUNIT_ASSERT_EQUAL_MESSAGE("date order, equal dates in text order", strExpected, Entries(list));
    }

    void testMalformedCostExceptions()
    {
        CCostExeprions list;
        const CStatus badDate = list.TryParseText(u"31.02.26/2;01.04.26/abc;01.05.26/3");
        CPPUNIT_ASSERT(!badDate.IsOk());
        CPPUNIT_ASSERT(badDate.Message().contains(u"31.02.26"));
        const std::string strExpected = std::to_string(T(2026, 4, 1)) + "=" + std::to_string(0.0) + ";" +
                                        std::to_string(T(2026, 5, 1)) + "=" + std::to_string(3.0) + ";";
        CPPUNIT_ASSERT_EQUAL_MESSAGE("bad date skipped, bad number 0", strExpected, Entries(list));
        CCostExeprions other;
        CPPUNIT_ASSERT(!other.TryParseText(u"01.04.26/abc").IsOk());
    }

    void testCyclesText()
    {
        CCycles cycles;
        const QString strText = u"01.07.26-14.07.26/3;15.07.26/12"_qs;
        CPPUNIT_ASSERT(cycles.TryParseText(strText).IsOk());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), cycles.GetCount());
        const CCycle* pFirst = cycles.GetHead();
        CPPUNIT_ASSERT_EQUAL(T(2026, 7, 1), pFirst->m_tFrom);
        CPPUNIT_ASSERT_EQUAL(T(2026, 7, 15), pFirst->m_tTo);
        CPPUNIT_ASSERT_EQUAL(14 * DAY, pFirst->m_nLength);
        CPPUNIT_ASSERT_EQUAL(std::string("3"), pFirst->m_strText.toStdString());
        CPPUNIT_ASSERT_EQUAL(strText.toStdString(), cycles.GetText().toStdString());

        const CStatus status = cycles.TryParseText(u"01.07.26-xx/3;02.08.26/4");
        CPPUNIT_ASSERT(!status.IsOk());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the list is replaced", std::string("02.08.26/4"), cycles.GetText().toStdString());
    }

    void testCostInRange()
    {
        CPeriodCosts costs;
        costs.AddTail(new CPeriodCost(0, 100, 50));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(25.0, costs.GetCostInRange(50, 200), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, costs.GetCostInRange(100, 200), 1e-9);
        costs.AddTail(new CPeriodCost(10, 10, 7));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(17.0, costs.GetCostInRange(0, 20), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(17.0, costs.GetItemValue(0, 0, 0, 20), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(15.0, costs.GetItemValue(0, 0, 0, 15), 1e-9); // 14.5 rounds away from 0
    }

    void testCostAtTime()
    {
        CCostExeprions costs;
        costs.m_dCost = 40;
        costs.ParseText(u"01.03.26/1.5;01.01.26/2;01.03.26/0.5");
        struct SCase {
            const char* pszName;
            qint64 t;
            double dExpected;
        };
        const SCase cases[] = {
            {"before the first entry: the base cost", T(2025, 12, 31), 40},
            {"on the first entry's day", T(2026, 1, 1), 80},
            {"the day before the next entry", T(2026, 2, 28) + DAY - 1, 80},
            {"same date: the later entry counts", T(2026, 3, 1), 20},
            {"long after", T(2030, 1, 1), 20},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dExpected, costs.GetCostAt(c.t), 1e-9);
        CCostExeprions empty;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, empty.GetCostAt(T(2026, 1, 1)), 1e-12);
    }

    // The cost chart asks the list through the chart item's value: the rounded cost in the
    // range, whatever the display type.
    void testPeriodCostsAsChartItem()
    {
        auto* pCosts = new CPeriodCosts;
        pCosts->AddTail(new CPeriodCost(0, 100, 50));
        pCosts->AddTail(new CPeriodCost(10, 10, 7));
        CDrawItems* pItem = pCosts;
        const SItemValueSource source;
        for (int nType = 0; nType <= 6; ++nType) {
            const std::string strName = "display type " + std::to_string(nType);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strName, 32.0, pItem->GetItemValue(source, nType, 0, 50, 2, 1001),
                                                 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strName, 15.0, pItem->GetItemValue(source, nType, 0, 15, 0, 0), 1e-9);
        }
        delete pItem; // frees the entries too
    }

    void testCostCurve()
    {
        CPeriodCosts costs;
        costs.AddTail(new CPeriodCost(0, 10 * DAY, 100));
        costs.AddTail(new CPeriodCost(5 * DAY, 15 * DAY, 50));
        costs.AddTail(new CPeriodCost(3 * DAY, 8 * DAY, 0)); // no amount, no points
        CResourceCosts curve;
        curve.BuildFromPeriodCosts(costs);
        CPPUNIT_ASSERT_EQUAL(std::string("0:0.000000;5:50.000000;10:125.000000;15:150.000000;"), Points(curve));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(150.0, curve.m_dMax, 1e-9);

        curve.ExtendTo(20 * DAY);
        CPPUNIT_ASSERT_EQUAL(std::string("0:0.000000;5:50.000000;10:125.000000;15:150.000000;20:150.000000;"),
                             Points(curve));
        curve.ExtendTo(18 * DAY);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), curve.GetCount());

        // A payment at one instant steps up within one second.
        CPeriodCosts payment;
        payment.AddTail(new CPeriodCost(2 * DAY, 2 * DAY, 30));
        curve.BuildFromPeriodCosts(payment);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), curve.GetCount());
        CPPUNIT_ASSERT_EQUAL(2 * DAY - 1, curve.GetHead()->m_tTime);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, curve.GetHead()->m_dValue, 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(30.0, curve.GetTail()->m_dValue, 1e-9);
    }

    void testResourceColorsArchive()
    {
        CResourceColors colors;
        colors.AddTail(new CResourceColor(2, 1207, 0x00FF00));
        colors.AddTail(new CResourceColor);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        colors.Write(ar);
        ar.Close();
        CPPUNIT_ASSERT_EQUAL(std::string("02000000"
                                         "b7040000"
                                         "02000000"
                                         "00ff0000"
                                         "00000000"
                                         "06000000"
                                         "ffffff00"),
                             file.GetData().toHex().toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCostCurveTest, "Model");
