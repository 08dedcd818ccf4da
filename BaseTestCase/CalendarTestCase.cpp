// The Calendar suite: the working-time arithmetic of CCalendar on one fixed calendar (a
// five-day week with a lunch break, 01.01.07 without work) queried against nine disabled
// periods around the turn of the year 2006/07.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SweepStride.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QString>

#include <string>

namespace
{
constexpr qint64 SECOND_IN_HOUR = 3600;

qint64 T(const char16_t* pszText)
{
    return MakeDateTime(QStringView(pszText));
}

std::string Show(qint64 t)
{
    return FormatDateTime(t).toStdString();
}

const char16_t* const s_pszShift = u"08:00-12:00;13:00-17:00";
const char16_t* const s_pszDisabled = u"01.12.06 13:00-02.12.06 12:00;06.12.06 10:00-07.12.06 16:00;"
                                      u"08.12.06 15:00-11.12.06 10:00;14.12.06 11:00-14.12.06 14:00;15.12.06;"
                                      u"18.12.06 01:00-18.12.06 22:00;26.12.06;04.01.07 13:00-05.01.07 12:00;"
                                      u"26.01.07";

// One query of a time with an alignment and the time it must give.
struct STimeCheck {
    const char16_t* pszTime;
    TYPETIMEALIGN align;
    const char16_t* pszExpected;
};

// A range [from, to) and the other end of the same working time.
struct SRangeCheck {
    const char16_t* pszFrom;
    const char16_t* pszTo;
};
} // namespace

class CCalendarTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CCalendarTestCase);
    CPPUNIT_TEST(testGetPrimaryStartTime);
    CPPUNIT_TEST(testGetPrimaryFinishTime);
    CPPUNIT_TEST(testGetStartTime);
    CPPUNIT_TEST(testGetFinishTime);
    CPPUNIT_TEST(testGetDuration);
    CPPUNIT_TEST(testGetResourceQuantity);
    CPPUNIT_TEST_SUITE_END();

public:
    ~CCalendarTestCase() override
    {
        m_periodsExtra.RemoveAll();
        m_periodsDisable.RemoveAll();
    }

    void setUp() override
    {
        m_calendar.m_arrWeek.SetSize(7);
        for (int i = 0; i < 7; ++i) {
            auto* pPeriods = new CPeriods();
            pPeriods->ParseTimeText(i == 0 || i == 6 ? QStringView() : QStringView(s_pszShift));
            m_calendar.m_arrWeek[i] = pPeriods;
        }
        m_calendar.m_mapExeptions[MakeDate(u"01.01.07")] = new CPeriods();
        m_calendar.ClearCache();
        m_periodsDisable.ParseDateText(s_pszDisabled);
        CPPUNIT_ASSERT_EQUAL(9, m_periodsDisable.GetCount());
    }

    void testGetPrimaryStartTime()
    {
        static const STimeCheck checks[] = {
            {u"01.01.07 00:00", typeTimeAlignRight, u"02.01.07 08:00"},
            {u"02.01.07 09:00", typeTimeAlignRight, u"03.01.07 08:00"},
            {u"03.01.07 07:00", typeTimeAlignRight, u"03.01.07 08:00"},
            {u"04.01.07 00:00", typeTimeAlignRight, u"04.01.07 08:00"},
            {u"04.01.07 09:00", typeTimeAlignRight, u"08.01.07 08:00"},
            {u"04.01.07 12:30", typeTimeAlignRight, u"08.01.07 08:00"},
            {u"01.01.07 00:00", typeTimeAlignLeft, u"29.12.06 08:00"},
            {u"02.01.07 07:00", typeTimeAlignLeft, u"29.12.06 08:00"},
            {u"02.01.07 09:00", typeTimeAlignLeft, u"02.01.07 08:00"},
            {u"03.01.07 07:00", typeTimeAlignLeft, u"02.01.07 08:00"},
            {u"04.01.07 00:00", typeTimeAlignLeft, u"03.01.07 08:00"},
            {u"04.01.07 09:00", typeTimeAlignLeft, u"04.01.07 08:00"},
            {u"04.01.07 12:30", typeTimeAlignLeft, u"04.01.07 08:00"},
            {u"07.01.07 23:00", typeTimeAlignLeft, u"04.01.07 08:00"},
        };
        for (const STimeCheck& check : checks) {
            CheckTime(Name("primary start", check), T(check.pszExpected),
                      m_calendar.GetPrimaryStartTime(&m_periodsDisable, T(check.pszTime), check.align));
        }
    }

    void testGetPrimaryFinishTime()
    {
        static const STimeCheck checks[] = {
            {u"01.01.07 00:00", typeTimeAlignLeft, u"29.12.06 17:00"},
            {u"02.01.07 09:00", typeTimeAlignLeft, u"29.12.06 17:00"},
            {u"03.01.07 07:00", typeTimeAlignLeft, u"02.01.07 17:00"},
            {u"04.01.07 00:00", typeTimeAlignLeft, u"03.01.07 17:00"},
            {u"04.01.07 12:30", typeTimeAlignLeft, u"03.01.07 17:00"},
            {u"05.01.07 09:00", typeTimeAlignLeft, u"03.01.07 17:00"},
            {u"08.01.07 09:00", typeTimeAlignLeft, u"05.01.07 17:00"},
            {u"09.01.07 09:00", typeTimeAlignLeft, u"08.01.07 17:00"},
            {u"01.01.07 00:00", typeTimeAlignRight, u"02.01.07 17:00"},
            {u"02.01.07 09:00", typeTimeAlignRight, u"02.01.07 17:00"},
            {u"03.01.07 07:00", typeTimeAlignRight, u"03.01.07 17:00"},
            {u"04.01.07 00:00", typeTimeAlignRight, u"05.01.07 17:00"},
            {u"05.01.07 21:00", typeTimeAlignRight, u"08.01.07 17:00"},
            {u"08.01.07 09:00", typeTimeAlignRight, u"08.01.07 17:00"},
            {u"09.01.07 09:00", typeTimeAlignRight, u"09.01.07 17:00"},
        };
        for (const STimeCheck& check : checks) {
            CheckTime(Name("primary finish", check), T(check.pszExpected),
                      m_calendar.GetPrimaryFinishTime(&m_periodsDisable, T(check.pszTime), check.align));
        }
    }

    void testGetStartTime()
    {
        // The next working instant; the alignment is not used.
        static const STimeCheck checksAt[] = {
            {u"01.01.07 00:00", typeTimeAlignRight, u"02.01.07 08:00"},
            {u"02.01.07 09:00", typeTimeAlignRight, u"02.01.07 09:00"},
            {u"02.01.07 12:30", typeTimeAlignRight, u"02.01.07 13:00"},
            {u"03.01.07 07:00", typeTimeAlignRight, u"03.01.07 08:00"},
            {u"04.01.07 00:00", typeTimeAlignRight, u"04.01.07 08:00"},
            {u"04.01.07 12:30", typeTimeAlignRight, u"05.01.07 13:00"},
            {u"05.01.07 09:00", typeTimeAlignRight, u"05.01.07 13:00"},
            {u"05.01.07 18:00", typeTimeAlignRight, u"08.01.07 08:00"},
        };
        for (const STimeCheck& check : checksAt) {
            CheckTime(Name("start at", check), T(check.pszExpected),
                      m_calendar.GetStartTime(&m_periodsDisable, T(check.pszTime)));
        }
        // The start of 24 working hours that end at the time.
        static const STimeCheck checksOf[] = {
            {u"01.01.07 00:00", typeTimeAlignLeft, u"27.12.06 08:00"},
            {u"02.01.07 13:00", typeTimeAlignLeft, u"27.12.06 13:00"},
            {u"02.01.07 12:30", typeTimeAlignLeft, u"27.12.06 13:00"},
            {u"02.01.07 12:00", typeTimeAlignLeft, u"27.12.06 13:00"},
            {u"04.01.07 17:00", typeTimeAlignLeft, u"29.12.06 13:00"},
            {u"05.01.07 12:00", typeTimeAlignLeft, u"29.12.06 13:00"},
            {u"05.01.07 13:00", typeTimeAlignLeft, u"29.12.06 13:00"},
            {u"05.01.07 17:00", typeTimeAlignLeft, u"02.01.07 08:00"},
            {u"08.01.07 09:00", typeTimeAlignLeft, u"02.01.07 09:00"},
        };
        for (const STimeCheck& check : checksOf) {
            CheckTime(Name("start of a day's work", check), T(check.pszExpected),
                      m_calendar.GetStartTime(&m_periodsDisable, SECOND_IN_DAY, T(check.pszTime), SECOND_IN_MINUTE,
                                              check.align));
        }
    }

    void testGetFinishTime()
    {
        // The last working moment; the alignment is not used.
        static const STimeCheck checksAt[] = {
            {u"01.01.07 00:00", typeTimeAlignLeft, u"29.12.06 17:00"},
            {u"02.01.07 09:00", typeTimeAlignLeft, u"02.01.07 09:00"},
            {u"02.01.07 12:30", typeTimeAlignLeft, u"02.01.07 12:00"},
            {u"03.01.07 07:00", typeTimeAlignLeft, u"02.01.07 17:00"},
            {u"04.01.07 00:00", typeTimeAlignLeft, u"03.01.07 17:00"},
            {u"04.01.07 12:30", typeTimeAlignLeft, u"04.01.07 12:00"},
            {u"05.01.07 09:00", typeTimeAlignLeft, u"04.01.07 12:00"},
            {u"05.01.07 12:30", typeTimeAlignLeft, u"04.01.07 12:00"},
            {u"05.01.07 18:00", typeTimeAlignLeft, u"05.01.07 17:00"},
            {u"07.01.07 18:00", typeTimeAlignLeft, u"05.01.07 17:00"},
        };
        for (const STimeCheck& check : checksAt) {
            CheckTime(Name("finish at", check), T(check.pszExpected),
                      m_calendar.GetFinishTime(&m_periodsDisable, T(check.pszTime)));
        }
        for (const SRangeCheck& check : s_finishOf) {
            const STimeCheck named{check.pszFrom, typeTimeAlignRight, check.pszTo};
            CheckTime(Name("finish of a day's work", named), T(check.pszTo),
                      m_calendar.GetFinishTime(&m_periodsDisable, SECOND_IN_DAY, T(check.pszFrom), SECOND_IN_MINUTE,
                                               typeTimeAlignRight));
        }
    }

    void testGetDuration()
    {
        static const SRangeCheck ranges[] = {
            {u"27.12.06 08:00", u"01.01.07 00:00"}, {u"27.12.06 13:00", u"02.01.07 13:00"},
            {u"27.12.06 13:00", u"02.01.07 12:30"}, {u"27.12.06 13:00", u"02.01.07 12:00"},
            {u"29.12.06 13:00", u"04.01.07 17:00"}, {u"29.12.06 13:00", u"05.01.07 12:00"},
            {u"29.12.06 13:00", u"05.01.07 13:00"}, {u"02.01.07 08:00", u"05.01.07 17:00"},
            {u"02.01.07 09:00", u"08.01.07 09:00"},
        };
        for (const SRangeCheck* pTable : {ranges, s_finishOf}) {
            for (int i = 0; i < 9; ++i) {
                const SRangeCheck& range = pTable[i];
                const std::string strName = Show(T(range.pszFrom)) + " - " + Show(T(range.pszTo));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    strName, SECOND_IN_DAY,
                    m_calendar.GetDuration(&m_periodsDisable, T(range.pszFrom), T(range.pszTo)));
            }
        }
    }

    // Two months in steps of 10, 15 and 30 minutes: primary starts fall on 08:00 and primary
    // finishes on 17:00, every placement of a working duration (both directions, both
    // alignments, and back again) holds exactly that duration, and the working-time curve
    // between its ends lasts as long.
    void testGetResourceQuantity()
    {
        static const qint64 arrSteps[] = {60, 300, 600, 900, 1800, 3600};
        const qint64 tFrom = T(u"01.12.06 00:00");
        const qint64 tTo = T(u"31.01.07 00:00");
        // A default run checks every s_nSweepStride-th point of each pass (the full sweep under
        // VELM_SELFTEST_SWEEP=full).
        const CSweepStride stride(s_nSweepStride);
        qint64 nStep = 600;
        for (int nPass = 0;; ++nPass) {
            long long nPoint = 0;
            for (qint64 t = tFrom; t < tTo; t += nStep, ++nPoint) {
                CSelfTestEnd::CheckStep();
                if (stride.Visits(nPoint, nPass))
                    CheckTimePoint(t, nStep);
            }
            int nNext = 0;
            while (nNext < 5 && arrSteps[nNext] != nStep)
                ++nNext;
            if (nNext >= 5 || arrSteps[nNext + 1] == 3600)
                break;
            nStep = arrSteps[nNext + 1];
        }
    }

private:
    // The times themselves are compared; the message shows them as texts, with the
    // difference in seconds, which the minute-wide texts would hide.
    static void CheckTime(const std::string& strName, qint64 tExpected, qint64 tActual)
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": expected " + Show(tExpected) + ", got " + Show(tActual) + " (" +
                                         std::to_string(tActual - tExpected) + " s off)",
                                     tExpected, tActual);
    }

    static std::string Name(const char* pszQuery, const STimeCheck& check)
    {
        return std::string(pszQuery) + " of " + QString::fromUtf16(check.pszTime).toStdString() +
               (check.align == typeTimeAlignLeft ? " aligned left" : " aligned right");
    }

    // The texts of a failure are built only when a check fails: the sweep makes millions.
    void CheckTimePoint(qint64 t, qint64 nStep)
    {
        CPeriods* pDisabled = &m_periodsDisable;
        const auto at = [t, nStep] { return " at " + Show(t) + " (step " + std::to_string(nStep) + " s)"; };
        const qint64 ulPrimaryStartTimeAlignRight = m_calendar.GetPrimaryStartTime(pDisabled, t, typeTimeAlignRight);
        const qint64 ulPrimaryStartTimeAlignLeft = m_calendar.GetPrimaryStartTime(pDisabled, t, typeTimeAlignLeft);
        if (ulPrimaryStartTimeAlignRight % SECOND_IN_DAY != SECOND_IN_HOUR * 8)
            CPPUNIT_FAIL("primary start aligned right" + at() + ": " + Show(ulPrimaryStartTimeAlignRight));
        if (ulPrimaryStartTimeAlignLeft % SECOND_IN_DAY != SECOND_IN_HOUR * 8)
            CPPUNIT_FAIL("primary start aligned left" + at() + ": " + Show(ulPrimaryStartTimeAlignLeft));
        const qint64 ulPrimaryFinishTimeAlignRight = m_calendar.GetPrimaryFinishTime(pDisabled, t, typeTimeAlignRight);
        const qint64 ulPrimaryFinishTimeAlignLeft = m_calendar.GetPrimaryFinishTime(pDisabled, t, typeTimeAlignLeft);
        if (ulPrimaryFinishTimeAlignRight % SECOND_IN_DAY != SECOND_IN_HOUR * 17)
            CPPUNIT_FAIL("primary finish aligned right" + at() + ": " + Show(ulPrimaryFinishTimeAlignRight));
        if (ulPrimaryFinishTimeAlignLeft % SECOND_IN_DAY != SECOND_IN_HOUR * 17)
            CPPUNIT_FAIL("primary finish aligned left" + at() + ": " + Show(ulPrimaryFinishTimeAlignLeft));

        for (qint64 nDuration = 0; nDuration <= SECOND_IN_DAY; nDuration += nStep) {
            qint64 nStartTime[4];
            qint64 nFinishTime[4];
            nStartTime[0] = m_calendar.GetStartTime(pDisabled, nDuration, t, nStep, typeTimeAlignLeft);
            nStartTime[1] = m_calendar.GetStartTime(pDisabled, nDuration, t, nStep, typeTimeAlignRight);
            nFinishTime[2] = m_calendar.GetFinishTime(pDisabled, nDuration, t, nStep, typeTimeAlignLeft);
            nFinishTime[3] = m_calendar.GetFinishTime(pDisabled, nDuration, t, nStep, typeTimeAlignRight);
            nFinishTime[0] = m_calendar.GetFinishTime(pDisabled, nDuration, nStartTime[0], nStep, typeTimeAlignLeft);
            nFinishTime[1] = m_calendar.GetFinishTime(pDisabled, nDuration, nStartTime[1], nStep, typeTimeAlignRight);
            nStartTime[2] = m_calendar.GetStartTime(pDisabled, nDuration, nFinishTime[2], nStep, typeTimeAlignLeft);
            nStartTime[3] = m_calendar.GetStartTime(pDisabled, nDuration, nFinishTime[3], nStep, typeTimeAlignRight);
            for (int n = 0; n < 4; ++n) {
                const auto placement = [&] {
                    return "placement " + std::to_string(n) + " of " + std::to_string(nDuration) + " s" + at() + ": " +
                           Show(nStartTime[n]) + " - " + Show(nFinishTime[n]);
                };
                const qint64 nWorked = m_calendar.GetDuration(pDisabled, nStartTime[n], nFinishTime[n]);
                if (nWorked != nDuration)
                    CPPUNIT_FAIL(placement() + " holds " + std::to_string(nWorked) + " s");
                if (nStartTime[n] == nFinishTime[n])
                    continue;
                const qint64 nStart = m_calendar.GetStartTime(pDisabled, nStartTime[n]);
                const qint64 nFinish = m_calendar.GetFinishTime(pDisabled, nFinishTime[n]);
                CResourceQuantitys quantitys;
                m_calendar.GetQuantitys(pDisabled, &m_periodsExtra, quantitys, nStart, nFinish, 1.0);
                if (quantitys.GetDuration() != nDuration)
                    CPPUNIT_FAIL("the curve of " + placement() + " lasts " + std::to_string(quantitys.GetDuration()) +
                                 " s");
            }
        }
    }

    static const SRangeCheck s_finishOf[9];
    static constexpr int s_nSweepStride = 8;

    CCalendar m_calendar;
    CPeriods m_periodsDisable;
    CPeriods m_periodsExtra;
};

// Starts of 24 working hours and where they are used up.
const SRangeCheck CCalendarTestCase::s_finishOf[9] = {
    {u"27.12.06 00:00", u"29.12.06 17:00"}, {u"27.12.06 09:00", u"02.01.07 09:00"},
    {u"27.12.06 12:00", u"02.01.07 12:00"}, {u"29.12.06 12:00", u"04.01.07 12:00"},
    {u"29.12.06 13:00", u"04.01.07 12:00"}, {u"02.01.07 08:00", u"05.01.07 17:00"},
    {u"02.01.07 09:00", u"08.01.07 09:00"}, {u"04.01.07 08:00", u"09.01.07 17:00"},
    {u"04.01.07 12:00", u"10.01.07 12:00"},
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarTestCase, "Calendar");
