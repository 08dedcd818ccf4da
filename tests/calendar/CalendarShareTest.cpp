// Calendars of one definition share their expanded day cache. Generated pools (weekday
// shifts with part-time and past-midnight days, exception days, teams and employees with
// absences and shift cycles, machines) are asked random queries in random order through
// the pool's resource calendars, so each query meets a cache that other calendars grew;
// every answer must equal that of a calendar of the same definition with a cache of its own.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 DAY = 86400;
constexpr qint64 tBase = 1546300800; // 2019-01-01

std::string Show(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(u"yyyy-MM-dd HH:mm:ss").toStdString();
}

QString DayText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(u"yyyy-MM-dd");
}

QString ShortDay(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

// One weekday's shifts: none, office hours, mornings only (part time), two shifts or a
// night shift that runs past midnight.
QString RandomShift(std::mt19937& random)
{
    static const char16_t* const s_shifts[] = {u"",
                                               u"08:00-12:00;13:00-17:00",
                                               u"08:00-12:00",
                                               u"06:00-14:00;14:00-22:00",
                                               u"22:00-06:00",
                                               u"07:30-11:45;12:15-16:10"};
    return QString::fromUtf16(s_shifts[random() % 6]);
}

// A pool calendar element with random weekdays and exception days over the years asked.
QByteArray CalendarXml(int nId, std::mt19937& random)
{
    QByteArray xml = "<calendar id=\"" + QByteArray::number(nId) + "\" name=\"C" + QByteArray::number(nId) +
                     "\" notes=\"\" code=\"C" + QByteArray::number(nId) + "\" rgb_color=\"16777215\"><week>";
    for (int nDay = 1; nDay <= 7; ++nDay) {
        const QString strShift =
            nDay == 1 || nDay == 7 ? (random() % 4 == 0 ? RandomShift(random) : QString()) : RandomShift(random);
        xml += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" + strShift.toUtf8() + "\"/>";
    }
    xml += "</week><exeption>";
    const int nDays = int(random() % 40);
    for (int i = 0; i < nDays; ++i) {
        const qint64 tDay = tBase + qint64(random() % (7 * 365)) * DAY;
        const unsigned nKind = random() % 3;
        xml += "<day date=\"" + DayText(tDay).toUtf8() + "\" shift=\"" +
               (nKind == 1 ? QByteArray("10:00-11:30") : QByteArray()) + "\" idref_dayweek=\"" +
               (nKind == 2 ? QByteArray::number(1 + int(random() % 7)) : QByteArray()) + "\"/>";
    }
    return xml + "</exeption></calendar>";
}

// Dated ranges "dd.mm.yy-dd.mm.yy/NAME;..." with names drawn by the function.
template <class Name> QString RangesText(std::mt19937& random, int nRanges, Name name)
{
    QStringList items;
    for (int i = 0; i < nRanges; ++i) {
        const qint64 tFirst = tBase + qint64(random() % (7 * 365)) * DAY;
        const qint64 tLast = tFirst + qint64(random() % 20) * DAY;
        items.append(ShortDay(tFirst) + u'-' + ShortDay(tLast) + u'/' + name());
    }
    return items.join(u';');
}

struct SResource {
    int nCalendar;
    int nType;
    int nId;
};

struct SPool {
    std::unique_ptr<CResourceReference> pPool;
    std::vector<SResource> resources;
};

// Three calendars; two teams (one with absences); employees that are plain, share one
// absence text, have absences of their own, follow shift cycles naming the other
// calendars, or sit in a team; machines.
SPool MakePool(std::mt19937& random)
{
    SPool pool;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">"
                     "<calendars max_id=\"3\">";
    for (int nId = 1; nId <= 3; ++nId)
        xml += CalendarXml(nId, random);
    xml += "</calendars><employee_roles max_id=\"11000\" step=\"1000\"/><teams max_id=\"11000\" step=\"1000\"/>"
           "<employees max_id=\"1100\" step=\"100\"/><materials max_id=\"11000\" step=\"1000\"/>"
           "<machine_roles max_id=\"11000\" step=\"1000\"/><machines max_id=\"1100\" step=\"100\"/>"
           "<categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    pool.pPool = std::make_unique<CResourceReference>();
    CResourceReference& reference = *pool.pPool;
    CPPUNIT_ASSERT(reference.m_pXmlDocument.LoadBytes(xml));
    reference.BuildCaches();

    const auto absenceName = [&random] { return QString(QChar(u"UKS"[random() % 3])); };
    const auto cycleName = [&random] { return QString::number(1 + int(random() % 3)); };
    const QString strSharedAbsences = RangesText(random, 4, absenceName);

    std::vector<int> teams;
    for (int nTeam = 0; nTeam < 2; ++nTeam) {
        CXmlNode group;
        const CXmlNode team = reference.AddResourceNode(typeResourceTeam, group);
        if (nTeam == 1)
            CResourceReference::SetNodeCalendarExeption(team, RangesText(random, 3, absenceName));
        teams.push_back(GetAttributIntXML(team, u"id", 0));
    }
    std::vector<CXmlNode> employees;
    for (int nEmployee = 0; nEmployee < 12; ++nEmployee) {
        CXmlNode group;
        const CXmlNode item = reference.AddResourceNode(typeResourceEmployee, group);
        const CXmlNode person = item.GetParentNode();
        switch (nEmployee % 6) {
        case 1:
        case 2:
            CResourceReference::SetNodeCalendarExeption(person, strSharedAbsences);
            break;
        case 3:
            CResourceReference::SetNodeCalendarExeption(person, RangesText(random, 1 + int(random() % 5), absenceName));
            break;
        case 4:
            CResourceReference::SetNodeCalendarCycle(person, RangesText(random, 1 + int(random() % 6), cycleName));
            break;
        case 5:
            CResourceReference::SetNodeTeamId(item, teams[size_t(random() % 2)]);
            break;
        default:
            break;
        }
        employees.push_back(item);
    }
    for (int nMachine = 0; nMachine < 3; ++nMachine) {
        CXmlNode group;
        pool.resources.push_back({1 + int(random() % 3), typeResourceMachine,
                                  GetAttributIntXML(reference.AddResourceNode(typeResourceMachine, group), u"id", 0)});
    }
    for (const CXmlNode& item : employees)
        pool.resources.push_back({1 + int(random() % 3), typeResourceEmployee, GetAttributIntXML(item, u"id", 0)});
    for (const int nTeam : teams)
        pool.resources.push_back({1 + int(random() % 3), typeResourceTeam, nTeam});
    reference.BuildCaches();
    return pool;
}

// The calendar the pool derives for a resource, made here with a cache of its own.
std::unique_ptr<CCalendar> OwnCalendar(CResourceReference& pool, const SResource& resource)
{
    auto pCalendar = std::make_unique<CCalendar>();
    pCalendar->CopyFrom(*pool.GetCalendar(resource.nCalendar, 1, typeProjectCategory, 0));
    if (resource.nType == typeResourceTeam || resource.nType == typeResourceEmployee) {
        pCalendar->AddAbsences(*pool.GetCalendarExeptionPeriods(resource.nType, resource.nId));
        pCalendar->AddCycles(*pool.GetCalendarCyclePeriods(resource.nType, resource.nId), &pool);
    }
    return pCalendar;
}

enum EQuery { StartAt, FinishAt, StartOf, FinishOf, Duration, PrimaryStart, PrimaryFinish, Quantitys, nQueries };

struct SAsked {
    EQuery query;
    qint64 t;
    qint64 nSecond;
    TYPETIMEALIGN align;
};

// The answer as text: a time, a duration or a curve's points.
std::string Answer(CCalendar& calendar, const CPeriods* pDisabled, const SAsked& q)
{
    switch (q.query) {
    case StartAt:
        return Show(calendar.GetStartTime(pDisabled, q.t));
    case FinishAt:
        return Show(calendar.GetFinishTime(pDisabled, q.t));
    case StartOf:
        return Show(calendar.GetStartTime(pDisabled, q.nSecond, q.t, 60, q.align));
    case FinishOf:
        return Show(calendar.GetFinishTime(pDisabled, q.nSecond, q.t, 60, q.align));
    case Duration:
        return std::to_string(calendar.GetDuration(pDisabled, q.t, q.nSecond));
    case PrimaryStart:
        return Show(calendar.GetPrimaryStartTime(pDisabled, q.t, q.align));
    case PrimaryFinish:
        return Show(calendar.GetPrimaryFinishTime(pDisabled, q.t, q.align));
    case Quantitys: {
        CResourceQuantitys curve;
        calendar.GetQuantitys(pDisabled, nullptr, curve, q.t, q.nSecond, 1.5);
        std::string strPoints;
        for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
            strPoints += std::to_string(p->m_nTime) + ':' + std::to_string(p->m_dValue) + ' ';
        return strPoints;
    }
    case nQueries:
        break;
    }
    return {};
}

SAsked RandomQuery(std::mt19937& random)
{
    SAsked q{EQuery(random() % nQueries), 0, 0, random() % 2 ? typeTimeAlignRight : typeTimeAlignLeft};
    // Mostly within the generated years; now and then decades away, so that the cache has
    // to grow far at either end.
    const unsigned nWhere = random() % 20;
    if (nWhere == 0)
        q.t = tBase - qint64(random() % 40) * 365 * DAY;
    else if (nWhere == 1)
        q.t = tBase + qint64(random() % 40) * 365 * DAY;
    else
        q.t = tBase + qint64(random() % (7 * 365)) * DAY + qint64(random() % 96) * 900;
    if (q.query == Duration || q.query == Quantitys)
        q.nSecond = q.t + qint64(random() % (q.query == Quantitys ? 60 : 400)) * DAY + qint64(random() % 96) * 900;
    else
        q.nSecond = random() % 8 == 0 ? 0 : qint64(random() % 400) * 900;
    return q;
}

} // namespace

class CCalendarShareTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarShareTest);
    CPPUNIT_TEST(testSameDefinition);
    CPPUNIT_TEST(testChangedCalendarLeavesTheSharedCache);
    CPPUNIT_TEST(testPoolCalendarsShareByDefinition);
    CPPUNIT_TEST(testGeneratedPoolsAnswerAsOwnCaches);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSameDefinition()
    {
        std::mt19937 random(7);
        SPool pool = MakePool(random);
        CCalendar& base = *pool.pPool->GetCalendar(1, 1, typeProjectCategory, 0);
        struct SCase {
            const char* pszName;
            void (*change)(CCalendar&, CResourceReference*);
            bool bSame;
        };
        const SCase cases[] = {
            {"a plain copy", [](CCalendar&, CResourceReference*) {}, true},
            {"empty absences and cycles",
             [](CCalendar& c, CResourceReference* p) {
                 c.AddAbsences(CMapPeriods());
                 c.AddCycles(CMapPeriods(), p);
             },
             true},
            {"another cache span", [](CCalendar& c, CResourceReference*) { c.m_nCacheSpan = 86400; }, false},
            {"a weekday changed",
             [](CCalendar& c, CResourceReference*) { c.m_arrWeek[3]->AddPeriod(23 * H, 24 * H, 1); }, false},
            {"an exception day added",
             [](CCalendar& c, CResourceReference*) { c.m_mapExeptions.SetAt(tBase - 1000 * DAY, new CPeriods); },
             false},
            {"an absence",
             [](CCalendar& c, CResourceReference*) {
                 CMapPeriods absences;
                 absences.ParseText(u"02.01.19/U");
                 c.AddAbsences(absences);
             },
             false},
            {"a shift cycle",
             [](CCalendar& c, CResourceReference* p) {
                 CMapPeriods cycles;
                 cycles.ParseText(u"02.01.19-09.01.19/2");
                 c.AddCycles(cycles, p);
             },
             false},
            {"an absence of another kind's name",
             [](CCalendar& c, CResourceReference*) {
                 CMapPeriods absences;
                 absences.ParseText(u"02.01.19/K");
                 c.AddAbsences(absences);
             },
             false},
        };
        for (const SCase& c : cases) {
            CCalendar calendar;
            calendar.CopyFrom(base);
            c.change(calendar, pool.pPool.get());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bSame, calendar.HasSameDefinition(base));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bSame, base.HasSameDefinition(calendar));
        }
        // The same cycles counted from another pool are not the same days.
        CMapPeriods cycles;
        cycles.ParseText(u"02.01.19-09.01.19/2");
        CCalendar a, b;
        a.CopyFrom(base);
        b.CopyFrom(base);
        a.AddCycles(cycles, pool.pPool.get());
        CResourceReference other;
        b.AddCycles(cycles, &other);
        CPPUNIT_ASSERT(!a.HasSameDefinition(b));
        b.AddCycles(CMapPeriods(), pool.pPool.get());
        CPPUNIT_ASSERT(a.HasSameDefinition(b));
    }

    void testChangedCalendarLeavesTheSharedCache()
    {
        // Office hours Monday to Friday.
        CCalendar base;
        base.m_arrWeek.SetSize(7);
        for (int i = 0; i < 7; ++i) {
            base.m_arrWeek[i] = new CPeriods;
            if (i >= 1 && i <= 5)
                base.m_arrWeek[i]->ParseTimeText(u"08:00-12:00;13:00-17:00");
        }
        CCalendar shared, changed, own;
        shared.CopyFrom(base);
        changed.CopyFrom(base);
        own.CopyFrom(base);
        changed.ShareCache(shared);
        CPPUNIT_ASSERT(changed.SharesCacheWith(shared));
        const qint64 tMonday = tBase + 6 * DAY; // 2019-01-07
        const qint64 tEnd = shared.GetFinishTime(nullptr, 100 * H, tMonday + 8 * H, 60, typeTimeAlignRight);
        CPPUNIT_ASSERT_EQUAL(Show(tBase + 22 * DAY + 12 * H), Show(tEnd)); // 12.5 working days

        // Ten days off for one of the two: it gets a cache of its own, the other keeps its
        // answers.
        CMapPeriods absences;
        absences.AddRange(tMonday, tMonday + 9 * DAY, u"U"_qs);
        changed.AddAbsences(absences);
        CPPUNIT_ASSERT(!changed.SharesCacheWith(shared));
        CPPUNIT_ASSERT_EQUAL(Show(tBase + 34 * DAY + 12 * H),
                             Show(changed.GetFinishTime(nullptr, 100 * H, tMonday + 8 * H, 60, typeTimeAlignRight)));
        CPPUNIT_ASSERT_EQUAL(Show(tEnd),
                             Show(shared.GetFinishTime(nullptr, 100 * H, tMonday + 8 * H, 60, typeTimeAlignRight)));
        CPPUNIT_ASSERT_EQUAL(Show(tEnd),
                             Show(own.GetFinishTime(nullptr, 100 * H, tMonday + 8 * H, 60, typeTimeAlignRight)));

        // ClearCache of a calendar that shares leaves the other's cache as it was.
        CCalendar third;
        third.CopyFrom(base);
        third.ShareCache(shared);
        third.ClearCache();
        CPPUNIT_ASSERT(!third.SharesCacheWith(shared));
        CPPUNIT_ASSERT(!shared.m_periodsCache->m_periods.IsEmpty());
        CPPUNIT_ASSERT(third.m_periodsCache->m_periods.IsEmpty());
        // The cache outlives the calendar that made it.
        auto pFirst = std::make_unique<CCalendar>();
        pFirst->CopyFrom(base);
        CCalendar second;
        second.CopyFrom(base);
        second.ShareCache(*pFirst);
        pFirst->GetStartTime(nullptr, tMonday);
        pFirst.reset();
        CPPUNIT_ASSERT_EQUAL(Show(tMonday + 7 * DAY + 8 * H), Show(second.GetStartTime(nullptr, tMonday + 5 * DAY)));
    }

    void testPoolCalendarsShareByDefinition()
    {
        std::mt19937 random(5);
        SPool pool = MakePool(random);
        CResourceReference& reference = *pool.pPool;
        // Every resource against every other one: they share exactly when their
        // definitions are the same.
        std::vector<CCalendar*> calendars;
        for (const SResource& r : pool.resources)
            calendars.push_back(reference.GetCalendar(r.nCalendar, 1, r.nType, r.nId));
        int nShared = 0;
        for (size_t i = 0; i < calendars.size(); ++i) {
            for (size_t j = 0; j < calendars.size(); ++j) {
                const std::string strPair = std::to_string(i) + "/" + std::to_string(j);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strPair, calendars[i]->HasSameDefinition(*calendars[j]),
                                             calendars[i]->SharesCacheWith(*calendars[j]));
                nShared += i != j && calendars[i]->SharesCacheWith(*calendars[j]) ? 1 : 0;
            }
        }
        CPPUNIT_ASSERT(nShared > 0);
        // A machine's calendar is a plain copy: it works on the pool calendar's own cache.
        const SResource& machine = pool.resources.front();
        CPPUNIT_ASSERT(reference.GetCalendar(machine.nCalendar, 1, machine.nType, machine.nId)
                           ->SharesCacheWith(*reference.GetCalendar(machine.nCalendar, 1, typeProjectCategory, 0)));
    }

    void testGeneratedPoolsAnswerAsOwnCaches()
    {
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            std::mt19937 random(nSeed);
            SPool pool = MakePool(random);
            CResourceReference& reference = *pool.pPool;
            std::vector<CCalendar*> shared;
            std::vector<std::unique_ptr<CCalendar>> own;
            for (const SResource& r : pool.resources) {
                shared.push_back(reference.GetCalendar(r.nCalendar, 1, r.nType, r.nId));
                own.push_back(OwnCalendar(reference, r));
                CPPUNIT_ASSERT(shared.back() != nullptr);
                CPPUNIT_ASSERT(shared.back()->HasSameDefinition(*own.back()));
                CPPUNIT_ASSERT(!shared.back()->SharesCacheWith(*own.back()));
            }
            for (int nQuery = 0; nQuery < 300; ++nQuery) {
                const size_t i = random() % shared.size();
                const SAsked q = RandomQuery(random);
                CPeriods disabled;
                if (random() % 4 == 0) {
                    qint64 tFrom = q.t - qint64(random() % 10) * DAY;
                    for (int k = 0; k < 3; ++k) {
                        const qint64 tStart = tFrom + qint64(random() % 200) * 900;
                        disabled.AddPeriod(tStart, tStart + qint64(1 + random() % 60) * 900, 1);
                        tFrom = tStart + 2 * DAY;
                    }
                }
                const CPeriods* pDisabled = disabled.IsEmpty() ? nullptr : &disabled;
                const std::string strWhere = "seed " + std::to_string(nSeed) + " query " + std::to_string(nQuery) +
                                             " kind " + std::to_string(int(q.query)) + " at " + Show(q.t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, Answer(*own[i], pDisabled, q), Answer(*shared[i], pDisabled, q));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarShareTest, "Model");
