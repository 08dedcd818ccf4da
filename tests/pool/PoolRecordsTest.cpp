#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDate>

#include <random>

namespace
{
// One element with the given attributes ("name=value" pairs separated by "|").
CXmlNode MakeElement(const CXmlDocument& document, const char* pszAttributes)
{
    const CXmlNode element = document.CreateElement(u"record");
    document.GetDocumentElement().AppendChild(element);
    for (const QString& strPair : QString::fromUtf8(pszAttributes).split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype nEquals = strPair.indexOf(u'=');
        element.SetAttribute(strPair.left(nEquals), strPair.mid(nEquals + 1));
    }
    return element;
}

CXmlDocument NewDocument()
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"kalmoro_reference");
    return document;
}

qint64 Day(int nYear, int nMonth, int nDay)
{
    return MakeModelTime(nYear, nMonth, nDay);
}
} // namespace

class CPoolRecordsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolRecordsTest);
    CPPUNIT_TEST(testReferenceReaders);
    CPPUNIT_TEST(testFactorsAndCost);
    CPPUNIT_TEST(testReferenceWriters);
    CPPUNIT_TEST(testColour);
    CPPUNIT_TEST(testPersonName);
    CPPUNIT_TEST(testListTextRoundTrips);
    CPPUNIT_TEST(testListParsing);
    CPPUNIT_TEST(testListDatesAgainstCalendar);
    CPPUNIT_TEST(testExceptionDayMap);
    CPPUNIT_TEST(testWeekWorkTime);
    CPPUNIT_TEST(testMissingAttributeRaises);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReferenceReaders()
    {
        struct SCase {
            const char* pszName;
            const char* pszAttributes;
            int nExpected;
        };
        static const SCase cases[] = {
            {"empty reference", "idref_team=", -1},
            {"absent reference", "", -1},
            {"zero survives reading", "idref_team=0", 0},
            {"id", "idref_team=11001", 11001},
        };
        const CXmlDocument document = NewDocument();
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected,
                                         CResourceReference::GetNodeTeamId(MakeElement(document, c.pszAttributes)));
        const CXmlNode empty = MakeElement(document, "");
        CPPUNIT_ASSERT_EQUAL(0, CResourceReference::GetNodeId(empty));
        CPPUNIT_ASSERT_EQUAL(0, CResourceReference::GetNodeMaxId(empty));
        CPPUNIT_ASSERT_EQUAL(-1, CResourceReference::GetNodeCalendarId(empty));
        CPPUNIT_ASSERT_EQUAL(-1, CResourceReference::GetNodeEmployeeRoleId(empty));
        CPPUNIT_ASSERT_EQUAL(-1, CResourceReference::GetNodeMachineRoleId(empty));
        CPPUNIT_ASSERT_EQUAL(0, CResourceReference::GetNodeTypeProductivity(empty));
        CPPUNIT_ASSERT(CResourceReference::GetNodeNotes(empty).isEmpty());
    }

    void testFactorsAndCost()
    {
        struct SCase {
            const char* pszName;
            const char* pszValue;
            double dEfficiency;
            double dCost;
        };
        static const SCase cases[] = {
            {"zero", "0", 1.0, 0.0}, {"negative", "-2", 1.0, -2.0}, {"not a number", "abc", 1.0, 0.0},
            {"empty", "", 1.0, 0.0}, {"half", "0.5", 0.5, 0.5},     {"negative cost kept", "-3", 1.0, -3.0},
        };
        const CXmlDocument document = NewDocument();
        for (const SCase& c : cases) {
            const QByteArray attributes =
                QByteArray("efficiency=") + c.pszValue + "|productivity=" + c.pszValue + "|cost=" + c.pszValue;
            const CXmlNode element = MakeElement(document, attributes.constData());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dEfficiency, CResourceReference::GetNodeEfficiency(element));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dEfficiency, CResourceReference::GetNodeProductivity(element));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dCost, CResourceReference::GetNodeCost(element));
        }
        const CXmlNode absent = MakeElement(document, "");
        CPPUNIT_ASSERT_EQUAL(1.0, CResourceReference::GetNodeEfficiency(absent));
        CPPUNIT_ASSERT_EQUAL(0.0, CResourceReference::GetNodeCost(absent));
    }

    void testReferenceWriters()
    {
        struct SCase {
            const char* pszName;
            int nId;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"id", 11001, "11001"},
            {"zero never survives a write", 0, ""},
            {"none", -1, ""},
        };
        const CXmlDocument document = NewDocument();
        const CXmlNode element =
            MakeElement(document, "idref_calendar=5|idref_team=5|idref_employee_role=5|idref_machine_role=5");
        for (const SCase& c : cases) {
            CResourceReference::SetNodeCalendarId(element, c.nId);
            CResourceReference::SetNodeTeamId(element, c.nId);
            CResourceReference::SetNodeEmployeeRoleId(element, c.nId);
            CResourceReference::SetNodeMachineRoleId(element, c.nId);
            for (const char16_t* pszAttribute :
                 {u"idref_calendar", u"idref_team", u"idref_employee_role", u"idref_machine_role"})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                             GetAttributStringXML(element, pszAttribute).toStdString());
        }
        const CXmlNode person = MakeElement(document, "work_start_date=|work_finish_date=|name=|rang=");
        CResourceReference::SetNodeWorkStartDate(person, Day(2024, 3, 1) + 3600);
        CResourceReference::SetNodeWorkFinishDate(person, Day(2024, 12, 31));
        CResourceReference::SetNodeName(person, QStringLiteral("A\x1d"
                                                               "B"));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-03-01"), GetAttributStringXML(person, u"work_start_date").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("2024-12-31"),
                             GetAttributStringXML(person, u"work_finish_date").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("AB"), CResourceReference::GetNodeName(person).toStdString());
    }

    void testColour()
    {
        const CXmlDocument document = NewDocument();
        const CXmlNode calendar = MakeElement(document, "rgb_color=0");
        CResourceReference::SetNodeRgbColor(calendar, 4294967295u);
        CPPUNIT_ASSERT_EQUAL(std::string("4294967295"), GetAttributStringXML(calendar, u"rgb_color").toStdString());
        CPPUNIT_ASSERT_EQUAL(4294967295u, CResourceReference::GetNodeRgbColor(calendar));
        CPPUNIT_ASSERT_EQUAL(16777215u, CResourceReference::GetNodeRgbColor(MakeElement(document, "")));
        // A 64-bit value keeps its low 32 bits.
        CPPUNIT_ASSERT_EQUAL(255u, CResourceReference::GetNodeRgbColor(MakeElement(document, "rgb_color=4294967551")));
    }

    void testPersonName()
    {
        struct SCase {
            const char* pszAttributes;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"first_name=X|last_name=Y", "Y, X"},
            {"first_name=|last_name=Y", "Y"},
            {"first_name=X|last_name=", "X"},
            {"", ""},
        };
        const CXmlDocument document = NewDocument();
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszAttributes, std::string(c.pszExpected),
                CResourceReference::GetNodePersonName(MakeElement(document, c.pszAttributes)).toStdString());
    }

    void testListTextRoundTrips()
    {
        struct SCase {
            const char* pszName;
            int nList; // 0 exceptions, 1 cycles, 2 costs
            const char* pszText;
        };
        static const SCase cases[] = {
            {"exceptions", 0, "01.07.24-14.07.24/U;03.10.24"},
            {"exception of one day with type", 0, "24.12.24/K"},
            {"cycle without calendar ends in a slash", 1, "01.01.24-31.01.24/"},
            {"cycles", 1, "01.01.24-31.01.24/7;01.02.24/8"},
            {"costs", 2, "01.03.24/1.5;01.01.25/2"},
            {"empty", 0, ""},
        };
        const CXmlDocument document = NewDocument();
        for (const SCase& c : cases) {
            const CXmlNode record = MakeElement(document, "");
            const QString strText = QString::fromUtf8(c.pszText);
            QString strBack;
            switch (c.nList) {
            case 0:
                CResourceReference::SetNodeCalendarExeption(record, strText);
                strBack = CResourceReference::GetNodeCalendarExeption(record);
                break;
            case 1:
                CResourceReference::SetNodeCalendarCycle(record, strText);
                strBack = CResourceReference::GetNodeCalendarCycle(record);
                break;
            default:
                CResourceReference::SetNodeCostExeption(record, strText);
                strBack = CResourceReference::GetNodeCostExeption(record);
                break;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strText.toStdString(), strBack.toStdString());
        }
    }

    void testListParsing()
    {
        const CXmlDocument document = NewDocument();
        const CXmlNode record = MakeElement(document, "");
        CResourceReference::SetNodeCalendarExeption(record, QStringLiteral("01.07.24-14.07.24/U"));
        // Replaced whole, the new list is the last child; reading stops at the first empty entry.
        CResourceReference::SetNodeCalendarExeption(record, QStringLiteral("01.07.24-14.07.24/U;;03.10.24"));
        CPPUNIT_ASSERT_EQUAL(1, record.SelectNodes(u"calendar_exeptions").GetLength());
        const CXmlNodeList entries = record.SelectNodes(u"calendar_exeptions/calendar_exeption");
        CPPUNIT_ASSERT_EQUAL(1, entries.GetLength());
        QStringList attributes;
        for (const CXmlNode& attribute : entries.GetItem(0).GetAttributes())
            attributes.append(attribute.GetNodeName() + u'=' + attribute.GetNodeValue());
        CPPUNIT_ASSERT_EQUAL(std::string("start_date=2024-07-01 finish_date=2024-07-14 type=U"),
                             attributes.join(u' ').toStdString());

        struct SCase {
            const char* pszName;
            const char* pszText;
            const char* pszStart;
            const char* pszFinish;
        };
        static const SCase cases[] = {
            {"trailing separator", "01.07.24;", "2024-07-01", "2024-07-01"},
            {"one-digit fields are not read", "1.7.24", "1970-01-01", "1970-01-01"},
            {"year 69 is 2069", "01.01.69", "2069-01-01", "2069-01-01"},
            {"year 70 is 1970", "02.01.70", "1970-01-02", "1970-01-02"},
            {"month 13", "01.13.24", "1970-01-01", "1970-01-01"},
            {"31 February is refused, not rolled into March", "31.02.24", "1970-01-01", "1970-01-01"},
            {"29 February of a leap year", "29.02.24", "2024-02-29", "2024-02-29"},
            {"29 February of another year", "29.02.23", "1970-01-01", "1970-01-01"},
            {"31 April", "31.04.24-02.05.24", "1970-01-01", "2024-05-02"},
            {"finish before start is kept", "10.07.24-01.07.24", "2024-07-10", "2024-07-01"},
        };
        for (const SCase& c : cases) {
            CResourceReference::SetNodeCalendarExeption(record, QString::fromUtf8(c.pszText));
            const CXmlNode entry = record.SelectSingleNode(u"calendar_exeptions/calendar_exeption");
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !entry.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszStart),
                                         GetAttributStringXML(entry, u"start_date").toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFinish),
                                         GetAttributStringXML(entry, u"finish_date").toStdString());
        }

        // Cost exceptions: the coefficient as written, the date part not split at "-".
        CResourceReference::SetNodeCostExeption(record, QStringLiteral("01.03.24-05.03.24/x1,5/ignored"));
        const CXmlNode cost = record.SelectSingleNode(u"cost_exeptions/cost_exeption");
        CPPUNIT_ASSERT_EQUAL(std::string("2024-03-01"), GetAttributStringXML(cost, u"date").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("x1,5"), GetAttributStringXML(cost, u"coefficient").toStdString());
    }

    // Generated day, month and year pairs: a date is read exactly when the calendar has it
    // (QDate), and written back as the same text; every other one gives 1970-01-01.
    void testListDatesAgainstCalendar()
    {
        const CXmlDocument document = NewDocument();
        const CXmlNode record = MakeElement(document, "");
        std::mt19937 random(3102);
        std::uniform_int_distribution<int> day(0, 33), month(0, 13), year(0, 99);
        for (int n = 0; n < 2000; ++n) {
            const int nDay = day(random), nMonth = month(random), nYear = year(random);
            const QString strText = QString::asprintf("%02d.%02d.%02d", nDay, nMonth, nYear);
            const QDate date(nYear < 70 ? 2000 + nYear : 1900 + nYear, nMonth, nDay);
            CResourceReference::SetNodeCostExeption(record, strText + QStringLiteral("/1.5"));
            const CXmlNode entry = record.SelectSingleNode(u"cost_exeptions/cost_exeption");
            const QString strExpected = date.isValid() ? date.toString(u"yyyy-MM-dd") : QStringLiteral("1970-01-01");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), strExpected.toStdString(),
                                         GetAttributStringXML(entry, u"date").toStdString());
            if (date.isValid())
                CPPUNIT_ASSERT_EQUAL((strText + QStringLiteral("/1.5")).toStdString(),
                                     CResourceReference::GetNodeCostExeption(record).toStdString());
        }
    }

    void testExceptionDayMap()
    {
        const CXmlDocument document = NewDocument();
        const CXmlNode record = MakeElement(document, "");
        QMap<qint64, QString> days;
        days.insert(Day(2024, 7, 1), QStringLiteral("U"));
        days.insert(Day(2024, 7, 2), QStringLiteral("U"));
        days.insert(Day(2024, 7, 3), QStringLiteral("U"));
        days.insert(Day(2024, 7, 5), QStringLiteral("U"));
        days.insert(Day(2024, 7, 6), QStringLiteral("K"));
        CResourceReference::SetNodeCalendarExeptionMap(record, days);
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.24-03.07.24/U;05.07.24/U;06.07.24/K"),
                             CResourceReference::GetNodeCalendarExeption(record).toStdString());
        // A key off the day grid still gets its own exception.
        days.insert(Day(2024, 7, 8) + 3600, QStringLiteral("U"));
        CResourceReference::SetNodeCalendarExeptionMap(record, days);
        CPPUNIT_ASSERT_EQUAL(4, record.SelectNodes(u"calendar_exeptions/calendar_exeption").GetLength());
        CResourceReference::SetNodeCalendarExeptionMap(record, {});
        CPPUNIT_ASSERT_EQUAL(1, record.SelectNodes(u"calendar_exeptions").GetLength());
        CPPUNIT_ASSERT(CResourceReference::GetNodeCalendarExeption(record).isEmpty());
    }

    void testWeekWorkTime()
    {
        CResourceReference reference;
        const CXmlNode calendar = reference.NewCalendar();
        // A new calendar: 8 hours Monday to Friday.
        CPPUNIT_ASSERT_EQUAL(qint64(5 * 8 * 3600), CResourceReference::GetNodeWeekWorkTime(calendar));
        // A night shift runs over midnight.
        calendar.SelectSingleNode(u"week/dayweek[ @id='1' ]").SetAttribute(u"shift", u"22:00-06:00");
        CPPUNIT_ASSERT_EQUAL(qint64(5 * 8 * 3600 + 8 * 3600), CResourceReference::GetNodeWeekWorkTime(calendar));
        // A 24-hour shift counts the whole day, as the calendar reader counts it.
        calendar.SelectSingleNode(u"week/dayweek[ @id='7' ]").SetAttribute(u"shift", u"00:00-00:00");
        CPPUNIT_ASSERT_EQUAL(qint64(6 * 8 * 3600 + 86400), CResourceReference::GetNodeWeekWorkTime(calendar));
        // A missing weekday is a day without work, never an error.
        calendar.SelectSingleNode(u"week").RemoveChild(calendar.SelectSingleNode(u"week/dayweek[ @id='7' ]"));
        CPPUNIT_ASSERT_EQUAL(qint64(6 * 8 * 3600), CResourceReference::GetNodeWeekWorkTime(calendar));
        calendar.RemoveChild(calendar.SelectSingleNode(u"week"));
        CPPUNIT_ASSERT_EQUAL(qint64(0), CResourceReference::GetNodeWeekWorkTime(calendar));
    }

    void testMissingAttributeRaises()
    {
        const CXmlDocument document = NewDocument();
        const CXmlNode element = MakeElement(document, "");
        CPPUNIT_ASSERT_THROW(CResourceReference::SetNodeTeamId(element, 5), CXmlError);
        CPPUNIT_ASSERT_THROW(CResourceReference::SetNodeName(element, QStringLiteral("x")), CXmlError);
        CPPUNIT_ASSERT_THROW(CResourceReference::GetNodeId(CXmlNode()), CXmlError);
        CPPUNIT_ASSERT_THROW(CResourceReference::GetNodeCalendarExeption(CXmlNode()), CXmlError);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolRecordsTest, "Pool");
