#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "foundation/PeriodText.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <map>

#include <random>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr qint64 H = 3600;

qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
}

using CRanges = std::vector<std::pair<qint64, qint64>>;

CRanges Ranges(const CPeriods& periods)
{
    CRanges ranges;
    for (const CPeriod* p = periods.GetHead(); p; p = p->GetNext())
        ranges.emplace_back(p->GetStartTime(), p->GetFinishTime());
    return ranges;
}

std::string Text(const CRanges& ranges)
{
    std::string strText;
    for (const auto& [tStart, tFinish] : ranges)
        strText += "[" + std::to_string(tStart) + "," + std::to_string(tFinish) + ")";
    return strText;
}

QByteArray Stored(CPeriods& periods)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    periods.Serialize(ar);
    ar.Close();
    return file.GetData();
}
} // namespace

class CPeriodsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPeriodsTest);
    CPPUNIT_TEST(testAddPeriod);
    CPPUNIT_TEST(testParseTimeText);
    CPPUNIT_TEST(testShiftLengthsAgree);
    CPPUNIT_TEST(testParseDateTextRoundTrip);
    CPPUNIT_TEST(testMalformedTextsRefused);
    CPPUNIT_TEST(testTimeStep);
    CPPUNIT_TEST(testEqualAndCopy);
    CPPUNIT_TEST(testMapParseText);
    CPPUNIT_TEST(testMapRunsAgainstDays);
    CPPUNIT_TEST(testMapLongRanges);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveOldSchemas);
    CPPUNIT_TEST(testTruncatedArchiveRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAddPeriod()
    {
        struct SCase {
            const char* pszName;
            CRanges adds;
            CRanges expected;
        };
        const SCase cases[] = {
            {"overlap of two shifts",
             {{8 * H, 12 * H}, {13 * H, 17 * H}, {11 * H, 14 * H}},
             {{8 * H, 11 * H}, {11 * H, 12 * H}, {12 * H, 13 * H}, {13 * H, 14 * H}, {14 * H, 17 * H}}},
            {"before a period starting at its end",
             {{13 * H, 17 * H}, {8 * H, 13 * H}},
             {{8 * H, 13 * H}, {13 * H, 17 * H}}},
            {"inside an existing period",
             {{8 * H, 17 * H}, {10 * H, 12 * H}},
             {{8 * H, 10 * H}, {10 * H, 12 * H}, {12 * H, 17 * H}}},
            {"equal to an existing period", {{8 * H, 12 * H}, {8 * H, 12 * H}}, {{8 * H, 12 * H}}},
            {"spanning two periods",
             {{8 * H, 9 * H}, {10 * H, 11 * H}, {7 * H, 12 * H}},
             {{7 * H, 8 * H}, {8 * H, 9 * H}, {9 * H, 10 * H}, {10 * H, 11 * H}, {11 * H, 12 * H}}},
            {"appended after the last", {{8 * H, 9 * H}, {9 * H, 10 * H}}, {{8 * H, 9 * H}, {9 * H, 10 * H}}},
            {"an empty range adds nothing", {{8 * H, 9 * H}, {5 * H, 5 * H}, {7 * H, 6 * H}}, {{8 * H, 9 * H}}},
        };
        for (const SCase& c : cases) {
            CPeriods periods;
            for (const auto& [a, b] : c.adds)
                periods.AddPeriod(a, b, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Text(c.expected), Text(Ranges(periods)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(c.expected.size()), periods.GetCount());
        }
    }

    void testParseTimeText()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            CRanges expected;
        };
        const SCase cases[] = {
            {"two shifts", u"08:00-12:00;13:00-17:00", {{8 * H, 12 * H}, {13 * H, 17 * H}}},
            {"past midnight", u"22:00-06:00", {{22 * H, 30 * H}}},
            {"whole day", u"00:00-24:00", {{0, 24 * H}}},
            {"same start and end is a whole day", u"08:00-08:00", {{8 * H, 32 * H}}},
            {"out of order belongs to the next day", u"13:00-17:00;08:00-12:00", {{13 * H, 17 * H}, {32 * H, 36 * H}}},
            {"a start alone gives nothing", u"08:00", {}},
            {"an empty item ends the text", u"08:00-12:00;;13:00-17:00", {{8 * H, 12 * H}}},
            {"text after a second dash is ignored", u"08:00-12:00-13:00", {{8 * H, 12 * H}}},
            {"empty text", u"", {}},
        };
        for (const SCase& c : cases) {
            CPeriods periods;
            periods.ParseTimeText(c.pszText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Text(c.expected), Text(Ranges(periods)));
        }
    }

    void testParseDateTextRoundTrip()
    {
        const QString strText = u"01.12.06 13:00-02.12.06 12:00;15.12.06;20.12.06-22.12.06;26.12.06"_qs;
        CPeriods periods;
        CPPUNIT_ASSERT(periods.TryParseDateText(strText).IsOk());
        const CRanges expected = {{T(2006, 12, 1, 13), T(2006, 12, 2, 12)},
                                  {T(2006, 12, 15), T(2006, 12, 16)},
                                  {T(2006, 12, 20), T(2006, 12, 23)},
                                  {T(2006, 12, 26), T(2006, 12, 27)}};
        CPPUNIT_ASSERT_EQUAL(Text(expected), Text(Ranges(periods)));
        CPPUNIT_ASSERT_EQUAL(strText.toStdString(), periods.GetText(true).toStdString());

        // A second parse replaces the periods; a trailing ";" is harmless.
        CPPUNIT_ASSERT(periods.TryParseDateText(u"03.01.07;").IsOk());
        CPPUNIT_ASSERT_EQUAL(Text({{T(2007, 1, 3), T(2007, 1, 4)}}), Text(Ranges(periods)));
    }

    void testMalformedTextsRefused()
    {
        struct SCase {
            const char* pszName;
            bool bTimeText;
            const char16_t* pszText;
            const char* pszInMessage;
            int nKept;
        };
        const SCase cases[] = {
            {"shift without end", true, u"08:00;13:00-17:00", "\"08:00\"", 1},
            {"shift with bad minutes", true, u"12:60-13:00", "12:60-13:00", 0},
            {"shift with letters", true, u"ab:cd-12:00;13:00-17:00", "ab:cd", 1},
            {"date range with a bad day", false, u"32.12.06;15.12.06", "32.12.06", 1},
            {"date range backwards", false, u"05.12.06-01.12.06", "05.12.06-01.12.06", 0},
            {"date ranges out of order", false, u"15.12.06;10.12.06", "10.12.06", 2},
        };
        for (const SCase& c : cases) {
            CPeriods periods;
            const CStatus status =
                c.bTimeText ? periods.TryParseTimeText(c.pszText) : periods.TryParseDateText(c.pszText);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !status.IsOk());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, status.Message().contains(QString::fromUtf8(c.pszInMessage)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nKept, periods.GetCount());
        }
    }

    void testTimeStep()
    {
        struct SCase {
            const char* pszName;
            CRanges periods;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"whole hours", {{8 * H, 12 * H}}, 3600},
            {"quarter hour", {{8 * H + 900, 12 * H}}, 900},
            {"half hour", {{8 * H, 12 * H + 1800}}, 1800},
            {"ten minutes", {{8 * H + 600, 12 * H}}, 600},
            {"seven minutes", {{8 * H + 420, 12 * H}}, 60},
            {"not a whole minute", {{8 * H + 30, 12 * H}}, 60},
            {"empty", {}, 3600},
            {"before 1970", {{-3 * H - 900, -H}}, 900},
        };
        for (const SCase& c : cases) {
            CPeriods periods;
            for (const auto& [a, b] : c.periods)
                periods.AddTail(a, b, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, periods.GetTimeStep());
        }
        CMapPeriods map;
        CPPUNIT_ASSERT_EQUAL(qint64(3600), map.GetTimeStep());
        map[0] = new CPeriods;
        map[0]->AddTail(8 * H + 300, 9 * H, 1);
        map[86400] = new CPeriods;
        map[86400]->AddTail(8 * H + 1800, 9 * H, 1);
        CPPUNIT_ASSERT_EQUAL(qint64(300), map.GetTimeStep());
    }

    // Generated shift texts: the calendar's weekday list covers as many seconds as the
    // shift-length helper counts, and as a plain count of the ranges gives (an end not
    // after its start runs over midnight); the list stays ordered and without overlaps.
    void testShiftLengthsAgree()
    {
        std::mt19937 random(16);
        std::uniform_int_distribution<int> hour(0, 24), minute(0, 3), count(0, 4);
        for (int nRun = 0; nRun < 500; ++nRun) {
            QStringList items;
            qint64 nPlain = 0;
            const int nItems = count(random);
            for (int i = 0; i < nItems; ++i) {
                const int nFrom = qMin(hour(random) * 60 + minute(random) * 15, 23 * 60 + 45);
                const int nTo = hour(random) * 60 + (hour(random) < 24 ? minute(random) * 15 : 0);
                const int nToClamped = qMin(nTo, 24 * 60);
                items.append(QString::asprintf("%02d:%02d-%02d:%02d", nFrom / 60, nFrom % 60, nToClamped / 60,
                                               nToClamped % 60));
                nPlain += (nToClamped > nFrom ? nToClamped - nFrom : nToClamped + 24 * 60 - nFrom) * 60;
            }
            const QString strText = items.join(u';');
            CPeriods periods;
            CPPUNIT_ASSERT(periods.TryParseTimeText(strText).IsOk());
            qint64 nCovered = 0;
            for (const CPeriod* p = periods.GetHead(); p; p = p->GetNext()) {
                CPPUNIT_ASSERT(p->m_tStart < p->m_tFinish);
                if (p->GetNext())
                    CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), p->m_tFinish <= p->GetNext()->m_tStart);
                nCovered += p->m_tFinish - p->m_tStart;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), nPlain, nCovered);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), nPlain, FormatWorkingTimes(strText));
        }
    }

    void testEqualAndCopy()
    {
        CPeriods first, second;
        first.AddTail(8 * H, 12 * H, 1);
        second.AddTail(8 * H, 12 * H, 0);
        CPPUNIT_ASSERT_MESSAGE("values are not compared", first.IsEqual(second));
        second.m_strName = u"U"_qs;
        CPPUNIT_ASSERT_MESSAGE("names are", !first.IsEqual(second));
        second.Copy(first);
        CPPUNIT_ASSERT(second.IsEqual(first));
        second.AddPeriod(13 * H, 17 * H, 1);
        CPPUNIT_ASSERT(!first.IsEqual(second));
    }

    void testMapParseText()
    {
        CMapPeriods map;
        CPPUNIT_ASSERT(map.TryParseText(u"01.07.26-14.07.26/U").IsOk());
        CPPUNIT_ASSERT_EQUAL(qint64(14), map.GetDayCount());
        for (qint64 t = T(2026, 7, 1); t <= T(2026, 7, 14); t += 86400) {
            const CPeriods* pDay = map.GetDay(t);
            CPPUNIT_ASSERT(pDay && pDay->IsEmpty());
            CPPUNIT_ASSERT_EQUAL(std::string("U"), pDay->m_strName.toStdString());
        }
        map.ParseText(u"03.07.26/K;20.07.26/K/extra");
        CPPUNIT_ASSERT_MESSAGE("the first item wins", map.GetDay(T(2026, 7, 3))->m_strName == u"U");
        CPPUNIT_ASSERT_EQUAL(std::string("K"), map.GetDay(T(2026, 7, 20))->m_strName.toStdString());

        const CStatus backwards = map.TryParseText(u"10.08.26-01.08.26/U");
        CPPUNIT_ASSERT(!backwards.IsOk());
        CPPUNIT_ASSERT(!map.GetDay(T(2026, 8, 5)));
        const CStatus bad = map.TryParseText(u"31.02.26/U;01.09.26/U");
        CPPUNIT_ASSERT(!bad.IsOk());
        CPPUNIT_ASSERT(bad.Message().contains(u"31.02.26"));
        CPPUNIT_ASSERT_MESSAGE("the good item after a bad one", map.GetDay(T(2026, 9, 1)));
        CPPUNIT_ASSERT_MESSAGE("no entry at 1970 for a bad date", !map.GetDay(0));

        CMapPeriods copy;
        copy.Append(map);
        CPPUNIT_ASSERT_EQUAL(map.GetDayCount(), copy.GetDayCount());
        CPPUNIT_ASSERT(copy.GetDay(T(2026, 7, 20))->IsEqual(*map.GetDay(T(2026, 7, 20))));
    }

    // Generated items and single days against a plain map of days (the first entry of a
    // day wins when parsing; Append lets the other map's days win): every day of the
    // window gives the same list name, the day counts and the covered runs agree.
    void testMapRunsAgainstDays()
    {
        std::mt19937 random(1616);
        const qint64 tBase = T(2026, 1, 1);
        std::uniform_int_distribution<int> day(0, 59), length(0, 12), items(0, 6), name(0, 3);
        const auto itemText = [](qint64 tFirst, qint64 tLast, const QString& strName) {
            const QString strFirst = QDateTime::fromSecsSinceEpoch(tFirst, Qt::UTC).toString(u"dd.MM.yy");
            const QString strLast = QDateTime::fromSecsSinceEpoch(tLast, Qt::UTC).toString(u"dd.MM.yy");
            return (tFirst == tLast ? strFirst : strFirst + u'-' + strLast) + u'/' + strName;
        };
        const auto fill = [&](CMapPeriods& map, std::map<qint64, QString>& plain) {
            QStringList texts;
            for (int n = items(random); n > 0; --n) {
                const qint64 tFirst = tBase + day(random) * 86400;
                const qint64 tLast = tFirst + (length(random) - 2) * 86400; // sometimes backwards
                const QString strName = QString::number(name(random));
                texts.append(itemText(tFirst, tLast, strName));
                for (qint64 t = tFirst; t <= tLast; t += 86400)
                    plain.emplace(t, strName); // the first entry of a day wins
            }
            map.ParseText(texts.join(u';'));
        };
        for (int nRun = 0; nRun < 300; ++nRun) {
            CMapPeriods first, second;
            std::map<qint64, QString> plainFirst, plainSecond;
            // Single days of the hash part come before the parsed items.
            const qint64 tSingle = tBase + day(random) * 86400;
            first[tSingle] = new CPeriods;
            first[tSingle]->m_strName = u"S"_qs;
            plainFirst.emplace(tSingle, u"S"_qs);
            fill(first, plainFirst);
            fill(second, plainSecond);
            std::map<qint64, QString> plainJoined = plainFirst;
            for (const auto& [t, strName] : plainSecond)
                plainJoined[t] = strName; // the appended map's days win
            CMapPeriods joined;
            joined.Append(first);
            joined.Append(second);
            for (const auto& [pMap, pPlain] : {std::pair(&first, &plainFirst), std::pair(&second, &plainSecond),
                                               std::pair(&joined, &plainJoined)}) {
                CPPUNIT_ASSERT_EQUAL(qint64(pPlain->size()), pMap->GetDayCount());
                std::vector<std::pair<qint64, qint64>> runs;
                for (qint64 t = tBase - 86400; t <= tBase + 80 * 86400; t += 86400) {
                    const auto it = pPlain->find(t);
                    const CPeriods* pDay = pMap->GetDay(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRun), it != pPlain->end(), pDay != nullptr);
                    if (pDay) {
                        CPPUNIT_ASSERT_EQUAL(it->second.toStdString(), pDay->m_strName.toStdString());
                        if (!runs.empty() && runs.back().second + 86400 == t)
                            runs.back().second = t;
                        else
                            runs.emplace_back(t, t);
                    }
                }
                CPPUNIT_ASSERT(runs == pMap->GetCoveredDays(tBase - 86400, tBase + 80 * 86400));
            }
        }
    }

    // A range of a hundred years is one run: parsed, looked up and copied at once.
    void testMapLongRanges()
    {
        CMapPeriods map;
        CPPUNIT_ASSERT(map.TryParseText(u"01.01.70-31.12.69/U;15.06.24/K").IsOk());
        CPPUNIT_ASSERT_EQUAL(qint64(36525), map.GetDayCount());
        CPPUNIT_ASSERT_EQUAL(std::string("U"), map.GetDay(0)->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("U"), map.GetDay(T(2069, 12, 31))->m_strName.toStdString());
        CPPUNIT_ASSERT_MESSAGE("the first item wins", map.GetDay(T(2024, 6, 15))->m_strName == u"U");
        CPPUNIT_ASSERT(!map.GetDay(T(2070, 1, 1)));
        CPPUNIT_ASSERT(!map.GetDay(-86400));
        CMapPeriods copy;
        copy.Append(map);
        CPPUNIT_ASSERT_EQUAL(qint64(36525), copy.GetDayCount());
        QString strLong;
        for (int nYear = 0; nYear < 100; ++nYear)
            strLong += QString::asprintf("01.01.%02d-31.12.%02d/U;", nYear, nYear);
        CMapPeriods years;
        years.ParseText(strLong);
        CPPUNIT_ASSERT_EQUAL(qint64(36525), years.GetDayCount());
    }

    void testArchiveRoundTrip()
    {
        CPeriods periods;
        periods.AddTail(T(1969, 12, 31, 22), T(1970, 1, 1, 6), 1);
        periods.AddTail(T(2007, 1, 2, 8), T(2007, 1, 2, 12), 0);
        const QByteArray bytes = Stored(periods);
        CPPUNIT_ASSERT_EQUAL(qsizetype(4 + 2 * 20), bytes.size());

        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CPeriods read;
        read.AddTail(0, 1, 1); // read periods are appended
        read.Serialize(ar);
        CPPUNIT_ASSERT_EQUAL(3, read.GetCount());
        CPPUNIT_ASSERT_EQUAL(Text(Ranges(periods)), Text(Ranges(read)).substr(std::string("[0,1)").size()));
        CPPUNIT_ASSERT_EQUAL(0, read.GetTail()->m_nValue);
    }

    void testArchiveOldSchemas()
    {
        struct SCase {
            const char* pszName;
            unsigned nSchema;
            bool bWide;
        };
        const SCase cases[] = {{"schema 75", 75, true}, {"schema 47", 47, true}, {"schema 46", 46, false}};
        for (const SCase& c : cases) {
            CMemFile out;
            {
                CArchive ar(&out, CArchive::store);
                ar << qint32(1);
                if (c.bWide)
                    ar << qint64(T(2007, 1, 2, 8)) << qint64(T(2007, 1, 2, 12));
                else
                    ar << quint32(T(2007, 1, 2, 8)) << quint32(T(2007, 1, 2, 12));
                ar.Close();
            }
            CMemFile file(out.GetData());
            CArchive ar(&file, CArchive::load);
            ar.SetSchema(c.nSchema);
            CPeriods read;
            read.Serialize(ar);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Text({{T(2007, 1, 2, 8), T(2007, 1, 2, 12)}}), Text(Ranges(read)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, read.GetHead()->m_nValue);
        }
    }

    void testTruncatedArchiveRefused()
    {
        CPeriods periods;
        periods.AddTail(T(2007, 1, 2, 8), T(2007, 1, 2, 12), 1);
        periods.AddTail(T(2007, 1, 2, 13), T(2007, 1, 2, 17), 1);
        const QByteArray bytes = Stored(periods);
        QByteArray huge = bytes;
        huge[3] = char(0x7F); // a count far beyond the bytes left
        for (const QByteArray& bad : {bytes.left(bytes.size() - 1), bytes.left(2), huge}) {
            CMemFile file(bad);
            CArchive ar(&file, CArchive::load);
            CPeriods read;
            int nCause = -1;
            try {
                read.Serialize(ar);
            } catch (const CArchiveException& e) {
                nCause = e.m_cause;
            }
            CPPUNIT_ASSERT(nCause == CArchiveException::endOfFile || nCause == CArchiveException::genericException);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPeriodsTest, "Model");
