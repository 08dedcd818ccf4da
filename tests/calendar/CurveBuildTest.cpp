// The builders of step curves against plain versions written here, over generated inputs:
// a calendar's working time laid into a curve (walked along its period cache) against the
// day-by-day rules, and merges started from the curve's search for the first point at or
// after a time (from both ends and the last merge) against the merge from the first point
// and against a sum of step functions kept in a plain array (which also checks the curve's
// own storage of points through removals and reuse).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "foundation/CivilTime.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 DAY = 86400;
constexpr qint64 tBase = 1735689600; // 2025-01-01

using CRandom = std::mt19937_64;

qint64 Pick(CRandom& random, qint64 n)
{
    return qint64(random() % quint64(n));
}

// "time:value:count" per point, so that a failing case shows both curves.
std::string Show(const CResourceQuantitys& curve)
{
    std::string strText;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        strText +=
            std::to_string(p->m_nTime) + ':' + std::to_string(p->m_dValue) + ':' + std::to_string(p->m_nCount) + ' ';
    return strText;
}

void CheckEqual(const std::string& strCase, const CResourceQuantitys& expected, const CResourceQuantitys& actual)
{
    if (!expected.IsEqualPoints(actual))
        CPPUNIT_FAIL(strCase + "\nexpected " + Show(expected) + "\nactual   " + Show(actual));
    // The links agree with the count in both directions.
    int nCount = 0;
    const CResourceQuantity* pPrev = nullptr;
    for (const CResourceQuantity* p = actual.GetFirst(); p; pPrev = p, p = p->m_pNext) {
        if (p->m_pPrev != pPrev)
            CPPUNIT_FAIL(strCase + " links at point " + std::to_string(nCount));
        ++nCount;
    }
    CPPUNIT_ASSERT_MESSAGE(strCase + " last", actual.GetLast() == pPrev);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " count", nCount, actual.GetCount());
}

// Up to three shifts on the quarter hour inside [from, to) of a day, ascending, apart.
void AddRandomShifts(CRandom& random, CPeriods& day)
{
    qint64 t = Pick(random, 3) == 0 ? 0 : Pick(random, 40) * 900;
    for (int n = int(Pick(random, 4)); n > 0 && t < DAY; --n) {
        const qint64 tFinish = std::min(DAY, t + (1 + Pick(random, 24)) * 900);
        day.AddTail(t, tFinish, 1);
        t = tFinish + (Pick(random, 3) == 0 ? 0 : (1 + Pick(random, 16)) * 900);
    }
}

// A week of random shifts with holidays and odd days in the first two years after tBase.
void FillRandomCalendar(CRandom& random, CCalendar& calendar)
{
    calendar.m_arrWeek.SetSize(7);
    for (int i = 0; i < 7; ++i) {
        calendar.m_arrWeek[i] = new CPeriods;
        if (Pick(random, 5) != 0)
            AddRandomShifts(random, *calendar.m_arrWeek[i]);
    }
    for (int n = int(Pick(random, 60)); n > 0; --n) {
        const qint64 tDay = tBase + Pick(random, 730) * DAY;
        if (calendar.m_mapExeptions.GetDay(tDay))
            continue;
        auto* pDay = new CPeriods;
        if (Pick(random, 2) == 0)
            AddRandomShifts(random, *pDay);
        calendar.m_mapExeptions.SetAt(tDay, pDay);
    }
    calendar.ClearCache();
}

// Ascending, apart, some of them weeks long, so that walks pass many working periods.
void FillRandomDisabled(CRandom& random, qint64 tFrom, qint64 tTo, CPeriods& disabled)
{
    qint64 t = tFrom - Pick(random, 5) * DAY;
    for (int n = int(Pick(random, 12)); n > 0 && t < tTo; --n) {
        t += Pick(random, 20 * DAY / 900) * 900;
        const qint64 nLength = Pick(random, 4) == 0 ? Pick(random, 30) * DAY : (1 + Pick(random, 40)) * 900;
        disabled.AddTail(t, t + nLength + 900, 1);
        t += nLength + 900 + 900;
    }
}

// Appends [x, e) at dRate as a calendar curve does: a piece starting where the last point
// lies raises that point.
void AppendPlainPiece(CResourceQuantitys& curve, qint64 x, qint64 e, double dRate)
{
    CResourceQuantity* pLast = curve.GetLast();
    if (pLast && pLast->m_nTime >= x)
        pLast->m_dValue += dRate;
    else
        curve.AddTail(x, dRate);
    if (curve.GetLast()->m_nTime < e)
        curve.AddTail(e, 0);
}

// The working time of [tFrom, tTo) from the calendar's rule for each day, without the
// disabled periods, after the time sheets (as CCalendar::GetQuantitys lays it out).
void PlainCalendarCurve(const CCalendar& calendar, const CPeriods& disabled, const CPeriods& sheets,
                        CResourceQuantitys& curve, qint64 tFrom, qint64 tTo, double dRate)
{
    if (!sheets.IsEmpty()) {
        sheets.AddToQuantitys(curve, 1.0);
        if (!curve.IsEmpty())
            tFrom = curve.GetLast()->m_nTime;
    }
    for (qint64 tDay = FloorDiv(tFrom, DAY) * DAY; tDay < tTo; tDay += DAY) {
        for (const CPeriod* p = calendar.GetDayPeriods(tDay).GetHead(); p; p = p->m_pNext) {
            qint64 x = std::max(tFrom, tDay + p->m_tStart);
            const qint64 f = std::min(tTo, tDay + p->m_tFinish);
            for (const CPeriod* q = disabled.GetHead(); q && x < f; q = q->m_pNext) {
                if (q->m_tFinish <= x)
                    continue;
                if (q->m_tStart >= f)
                    break;
                if (q->m_tStart > x)
                    AppendPlainPiece(curve, x, q->m_tStart, dRate);
                x = std::max(x, q->m_tFinish);
            }
            if (x < f)
                AppendPlainPiece(curve, x, f, dRate);
        }
    }
}

// One step function of one to four steps in [t, t + nLength), ending at 0 or not.
void FillRandomPiece(CRandom& random, qint64 t, qint64 nLength, CResourceQuantitys& piece)
{
    const int nSteps = 1 + int(Pick(random, 4));
    for (int n = 0; n < nSteps; ++n) {
        const double dValue = Pick(random, 3) == 0 ? double(Pick(random, 5)) * 0.25 : double(random() % 1000) / 7.0;
        piece.AddTail(t + nLength * n / nSteps, dValue, 1 + int(Pick(random, 2)));
    }
    if (Pick(random, 5) != 0)
        piece.AddTail(t + nLength, 0.0);
}

struct SPoint {
    qint64 nTime;
    double dValue;
    int nCount;
};
using CModel = std::vector<SPoint>;

CModel ToModel(const CResourceQuantitys& curve)
{
    CModel model;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        model.push_back({p->m_nTime, p->m_dValue, p->m_nCount});
    return model;
}

// model + dFactor x piece from the piece's first time to its last over the union of their
// times: a time of both sums values and counts, a time of one adds the other's value in
// force; points after the piece's last time stay as they are.
void ModelAdd(CModel& model, const CModel& piece, double dFactor)
{
    CModel result;
    size_t i = 0;
    for (; i < model.size() && model[i].nTime < piece.front().nTime; ++i)
        result.push_back(model[i]);
    double dOwn = i > 0 ? model[i - 1].dValue : 0.0;
    double dOther = 0.0;
    for (size_t j = 0; j < piece.size();) {
        if (i < model.size() && model[i].nTime < piece[j].nTime) {
            result.push_back({model[i].nTime, model[i].dValue + dOther * dFactor, model[i].nCount});
            dOwn = model[i++].dValue;
        } else if (i < model.size() && model[i].nTime == piece[j].nTime) {
            result.push_back(
                {model[i].nTime, model[i].dValue + piece[j].dValue * dFactor, model[i].nCount + piece[j].nCount});
            dOwn = model[i++].dValue;
            dOther = piece[j++].dValue;
        } else {
            result.push_back({piece[j].nTime, dOwn + dFactor * piece[j].dValue, piece[j].nCount});
            dOther = piece[j++].dValue;
        }
    }
    result.insert(result.end(), model.begin() + std::ptrdiff_t(i), model.end());
    model = result;
}

// CResourceQuantitys::Clip on the array.
void ModelClip(CModel& model, qint64 tFrom, qint64 tTo)
{
    bool bRemoved = false;
    double dValue = 0.0;
    while (!model.empty() && model.front().nTime <= tFrom) {
        dValue = model.front().dValue;
        bRemoved = true;
        model.erase(model.begin());
    }
    if (bRemoved && dValue > 0)
        model.insert(model.begin(), {tFrom, dValue, 1});
    while (!model.empty() && model.back().nTime >= tTo)
        model.pop_back();
    if (!model.empty() && model.back().dValue > 0)
        model.push_back({tTo, 0.0, 1});
}

void CheckModel(const std::string& strCase, const CModel& model, const CResourceQuantitys& curve)
{
    const CModel actual = ToModel(curve);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " points of the array", model.size(), actual.size());
    for (size_t i = 0; i < model.size(); ++i) {
        if (model[i].nTime == actual[i].nTime && model[i].dValue == actual[i].dValue &&
            model[i].nCount == actual[i].nCount)
            continue;
        const std::string strPoint = strCase + " point " + std::to_string(i);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strPoint + " time", model[i].nTime, actual[i].nTime);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strPoint + " value", model[i].dValue, actual[i].dValue);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strPoint + " count", model[i].nCount, actual[i].nCount);
    }
}

CResourceQuantity* PlainFirstAtOrAfter(const CResourceQuantitys& curve, qint64 t)
{
    CResourceQuantity* p = curve.GetFirst();
    while (p && p->m_nTime < t)
        p = p->m_pNext;
    return p;
}

// The index of a point in its list, -1 for null (a readable failure message).
int Position(const CResourceQuantitys& curve, const CResourceQuantity* pPoint)
{
    int n = 0;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext, ++n) {
        if (p == pPoint)
            return n;
    }
    return -1;
}
} // namespace

class CCurveBuildTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCurveBuildTest);
    CPPUNIT_TEST(testCalendarCurveAgainstDayRules);
    CPPUNIT_TEST(testMergesFromTheSearchAgainstPlainMerge);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCalendarCurveAgainstDayRules()
    {
        CRandom random(31);
        for (int nCalendar = 0; nCalendar < 40; ++nCalendar) {
            CCalendar calendar;
            FillRandomCalendar(random, calendar);
            for (int nQuery = 0; nQuery < 25; ++nQuery) {
                const qint64 tFrom = tBase + Pick(random, 300 * DAY / 900) * 900;
                const qint64 tTo = tFrom + Pick(random, Pick(random, 4) == 0 ? 200 * DAY : 20 * DAY) / 900 * 900;
                const double dRate = Pick(random, 2) == 0 ? 1.0 : double(1 + Pick(random, 1000)) / 3.0;
                CPeriods disabled;
                FillRandomDisabled(random, tFrom, tTo, disabled);
                CPeriods sheets;
                if (Pick(random, 6) == 0)
                    sheets.AddTail(tFrom - 2 * DAY, tFrom + Pick(random, 5 * DAY), 1);
                CResourceQuantitys expected;
                CResourceQuantitys actual;
                // A curve that already reaches tFrom: its last point is raised by a piece there.
                if (Pick(random, 4) == 0) {
                    for (CResourceQuantitys* pCurve : {&expected, &actual}) {
                        pCurve->AddTail(tFrom - DAY, 0.5);
                        pCurve->AddTail(tFrom, 0.0);
                    }
                }
                const std::string strCase = "calendar " + std::to_string(nCalendar) + " query " +
                                            std::to_string(nQuery) + " [" + std::to_string(tFrom) + ", " +
                                            std::to_string(tTo) + ")";
                PlainCalendarCurve(calendar, disabled, sheets, expected, tFrom, tTo, dRate);
                calendar.GetQuantitys(&disabled, &sheets, actual, tFrom, tTo, dRate);
                CheckEqual(strCase, expected, actual);
            }
        }
    }

    void testMergesFromTheSearchAgainstPlainMerge()
    {
        CRandom random(47);
        for (int nRound = 0; nRound < 300; ++nRound) {
            // 0: pieces laid forward in time, 1: backward, 2: anywhere.
            const int nOrder = nRound % 3;
            CResourceQuantitys actual;
            CResourceQuantitys expected;
            CModel model;
            qint64 t = nOrder == 1 ? 1000000 : 0;
            for (int nPiece = 0; nPiece < 60; ++nPiece) {
                const std::string strCase = "round " + std::to_string(nRound) + " piece " + std::to_string(nPiece);
                // At least a second per step, so that the piece's times are strictly ascending.
                const qint64 nLength = 4 + Pick(random, 400);
                if (nOrder == 0)
                    t += Pick(random, 300) - 20;
                else if (nOrder == 1)
                    t -= Pick(random, 300) + 20;
                else
                    t = Pick(random, 20000);
                CResourceQuantitys piece;
                FillRandomPiece(random, t, nLength, piece);
                const double dFactor = Pick(random, 3) == 0 ? -1.0 : 1.0;
                const qint64 tFirst = piece.GetFirst()->m_nTime;
                actual.Add(actual.FindFirstAtOrAfter(tFirst), piece.GetFirst(), dFactor, tFirst, INT64_MAX);
                expected.Add(piece, dFactor, tFirst);
                ModelAdd(model, ToModel(piece), dFactor);
                CheckEqual(strCase, expected, actual);
                CheckModel(strCase, model, actual);

                // Searches anywhere agree with a walk from the front.
                for (int nSearch = 0; nSearch < 4; ++nSearch) {
                    const qint64 tSearch = t + Pick(random, 1200) - 600;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " search at " + std::to_string(tSearch),
                                                 Position(actual, PlainFirstAtOrAfter(actual, tSearch)),
                                                 Position(actual, actual.FindFirstAtOrAfter(tSearch)));
                }
                // Edits between merges, the point the last merge ended at included.
                const qint64 nEdit = Pick(random, 20);
                if (nEdit == 0 && actual.GetCount() > 2) {
                    const int nAt = int(Pick(random, actual.GetCount()));
                    for (CResourceQuantitys* pCurve : {&actual, &expected}) {
                        CResourceQuantity* p = pCurve->GetFirst();
                        for (int n = 0; n < nAt; ++n)
                            p = p->m_pNext;
                        pCurve->RemovePoint(p);
                    }
                    model.erase(model.begin() + nAt);
                } else if (nEdit == 1) {
                    actual.Clip(t - 2000, t + 2000);
                    expected.Clip(t - 2000, t + 2000);
                    ModelClip(model, t - 2000, t + 2000);
                } else if (nEdit == 2) {
                    // The storage of the points is handed out again.
                    actual.RemoveAll();
                    expected.RemoveAll();
                    model.clear();
                }
                CheckEqual(strCase + " edited", expected, actual);
                CheckModel(strCase + " edited", model, actual);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCurveBuildTest, "Model");
