// The CalendarCycle suite: three employees whose shift cycles rotate weekly through an early,
// a late and a night shift calendar; each employee's derived calendar must give, over almost
// a year, exactly the working-time curve that the rotation implies.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QStringList>

namespace
{
constexpr qint64 nWeek = 604800;
constexpr qint64 nDay = 86400;

const char16_t* const s_arrShifts[4] = {u"06:00-14:00;14:00-22:00;22:00-06:00", u"06:00-14:00", u"14:00-22:00",
                                        u"22:00-06:00"};
// Start and end of the shift of rotation position 0, 1 and 2; the night shift ends the next day.
const char16_t* const s_arrShiftStart[3] = {u" 06:00", u" 14:00", u" 22:00"};
const char16_t* const s_arrShiftEnd[3] = {u" 14:00", u" 22:00", u" 06:00"};

bool operator==(const CResourceQuantitys& a, const CResourceQuantitys& b)
{
    return a.IsEqualPoints(b);
}
} // namespace

class CCalendarCycleTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CCalendarCycleTestCase);
    CPPUNIT_TEST(testGetResourceQuantity);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nStartTime = MakeDateTime(u"03.01.22 00:00");
        m_nFinishTime = MakeDateTime(u"01.01.23 00:00");
        for (int i = 0; i < 4; ++i) {
            const CXmlNode calendar = m_reference.NewCalendar();
            m_nCalendarId[i] = GetAttributIntXML(calendar, u"id", 0);
            UpdateAttributStringXML(calendar, u"name", FormatText(u"Calendar-%d", i));
            for (int j = 1; j <= 7; ++j) {
                const CXmlNode day = calendar.SelectSingleNode(FormatText(u"week/dayweek[ @id = '%d' ]", j));
                if (!day.IsNull() && j != 1 && j != 7)
                    UpdateAttributStringXML(day, u"shift", QStringView(s_arrShifts[i]));
            }
        }
        for (int n = 0; n < 3; ++n) {
            CXmlNode group;
            const CXmlNode employee = m_reference.AddResourceNode(2, group);
            m_nEmployeeId[n] = GetAttributIntXML(employee, u"id", 0);
            const CXmlNode person = employee.GetParentNode();
            UpdateAttributStringXML(person, u"first_name", FormatText(u"First-%d", n));
            UpdateAttributStringXML(person, u"last_name", FormatText(u"Last-%d", n));
            QStringList arrCycles;
            int k = 0;
            for (qint64 w = m_nStartTime; w < m_nFinishTime; w += nWeek, ++k) {
                arrCycles += FormatText(u"%s-%s/%d", FormatDateTime(w), FormatDateTime(w + 518400),
                                        m_nCalendarId[(n + k) % 3 + 1]);
            }
            CResourceReference::SetNodeCalendarCycle(person, arrCycles.join(u';'));
        }
        m_reference.BuildCaches();
    }

    void testGetResourceQuantity()
    {
        for (int n = 0; n < 3; ++n) {
            CResourceQuantitys resourceQuantitys1;
            CResourceQuantitys resourceQuantitys2;
            CPeriods periods1;
            CPeriods periods2;
            int k = 0;
            for (qint64 w = m_nStartTime; w < m_nFinishTime - nWeek; w += nWeek, ++k) {
                const int nShift = (n + k) % 3;
                for (int j = 0; j < 7; ++j) {
                    const qint64 d = w + j * nDay;
                    const int nWeekDay = FormatDate(d, u"%w").toInt() + 1; // Sunday 1 .. Saturday 7
                    if (nWeekDay == 1 || nWeekDay == 7)
                        continue;
                    const QString strDate = FormatDate(d, u"%d.%m.%y");
                    resourceQuantitys1.AddTail(MakeDateTime(strDate + QString::fromUtf16(s_arrShiftStart[nShift])), 1.0,
                                               1);
                    resourceQuantitys1.AddTail(MakeDateTime(strDate + QString::fromUtf16(s_arrShiftEnd[nShift])) +
                                                   (nShift == 2 ? nDay : 0),
                                               0.0, 1);
                }
            }
            CPPUNIT_ASSERT_EQUAL(510, resourceQuantitys1.GetCount());
            CCalendar* pCalendar = m_reference.GetCalendar(m_nCalendarId[0], 0, 2, m_nEmployeeId[n]);
            CPPUNIT_ASSERT(pCalendar != nullptr);
            pCalendar->GetQuantitys(&periods1, &periods2, resourceQuantitys2, m_nStartTime, m_nFinishTime - nWeek, 1.0);
            CPPUNIT_ASSERT_MESSAGE(FormatText(u"employee %d", n).toStdString(),
                                   resourceQuantitys1 == resourceQuantitys2);
        }
    }

private:
    CResourceReference m_reference;
    int m_nCalendarId[4] = {};
    int m_nEmployeeId[3] = {};
    qint64 m_nStartTime = 0;
    qint64 m_nFinishTime = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarCycleTestCase, "CalendarCycle");
