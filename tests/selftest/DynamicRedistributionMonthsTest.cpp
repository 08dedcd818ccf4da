// The dynamic redistribution of the long-time variants below the panel: the virtual pool's
// calendars and employees (absent for whole months of 2036), one employee record set on the
// resource record of a task starting on Tuesday 1 January 2036 08:00, and the forward finish
// query with dynamic redistribution on. Figures in working days of eight hours.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
constexpr qint64 nHour = 3600;
constexpr qint64 nWorkDay = 8 * nHour;
constexpr qint64 nStep = 3600;

int IdOf(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"id", 0);
}

// The pool the long-time suite builds: an unnamed and a "Default" calendar (Monday to
// Friday, eight hours), one employee role and the employees with the given absences.
struct SMonthsPool {
    CResourceReference pool;
    int nCalendar = 0;
    int nRole = 0;
    std::vector<int> employees;

    explicit SMonthsPool(const std::vector<QString>& absences)
    {
        AddTestCalendar(pool, QString(), QString());
        nCalendar = IdOf(AddTestCalendar(pool, QStringLiteral("Default"), QString()));
        nRole = IdOf(AddTestEmployeeRole(pool, QStringLiteral("Betonbauer"), QStringLiteral("Polier/in")));
        int n = 0;
        for (const QString& strAbsences : absences) {
            employees.push_back(IdOf(AddTestEmployee(pool, QStringLiteral("E%1").arg(n), QStringLiteral("V%1").arg(n),
                                                     nRole, 1.0, strAbsences, 0)));
            ++n;
        }
        pool.Upgrade();
        pool.BuildCaches();
    }
};

CResourceVirtual* AddEmployee(CResource& resource, int nId, qint64 nVolume, double dEfficiency = 1.0)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(dEfficiency);
    pVirtual->SetVolume(nVolume);
    resource.EditResourceVirtuals(typeResourceEmployee).AddTail(pVirtual);
    return pVirtual;
}

qint64 Days(double d)
{
    return qint64(d * double(nWorkDay));
}

const QString strAbsentFebAprMay = QStringLiteral("01.02.36-01.03.36;01.04.36-01.06.36");
const QString strAbsentMarMayJulAug = QStringLiteral("01.03.36-01.04.36;01.05.36-01.06.36;01.07.36-01.09.36");
} // namespace

class CDynamicRedistributionMonthsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDynamicRedistributionMonthsTest);
    CPPUNIT_TEST(testTwoEmployeesOneAbsentInFebruary);
    CPPUNIT_TEST(testHalfEfficiency);
    CPPUNIT_TEST(testThreeEmployeesAbsentInDifferentMonths);
    CPPUNIT_TEST(testGeneratedAbsencesKeepTheWork);
    CPPUNIT_TEST_SUITE_END();

public:
    // 132 days for employee 4 (away in February) and employee 6: 44 and 88, to 1 May.
    void testTwoEmployeesOneAbsentInFebruary()
    {
        SMonthsPool months({strAbsentFebAprMay, QString()});
        CResource resource;
        resource.SetTypeFixed(typeFixedDuration);
        CResourceVirtual* pAbsent = AddEmployee(resource, months.employees[0], Days(66));
        CResourceVirtual* pPresent = AddEmployee(resource, months.employees[1], Days(66));
        const qint64 tFinish = Finish(months, resource);
        CPPUNIT_ASSERT_EQUAL(std::string("01.05.36 17:00"), FormatDateTime(tFinish).toStdString());
        CPPUNIT_ASSERT_EQUAL(Days(44), pAbsent->GetVolume());
        CPPUNIT_ASSERT_EQUAL(Days(88), pPresent->GetVolume());
    }

    // 99 days at 50 % and 100 %: the absent half-rate employee yields 22 of its 44 days, the
    // other works 77, to 16 April.
    void testHalfEfficiency()
    {
        SMonthsPool months({strAbsentFebAprMay, QString()});
        CResource resource;
        resource.SetTypeFixed(typeFixedLabourIntensity);
        CResourceVirtual* pAbsent = AddEmployee(resource, months.employees[0], Days(33), 0.5);
        CResourceVirtual* pPresent = AddEmployee(resource, months.employees[1], Days(66));
        const qint64 tFinish = Finish(months, resource);
        CPPUNIT_ASSERT_EQUAL(std::string("16.04.36 17:00"), FormatDateTime(tFinish).toStdString());
        CPPUNIT_ASSERT_EQUAL(Days(22), pAbsent->GetVolume());
        CPPUNIT_ASSERT_EQUAL(Days(77), pPresent->GetVolume());
    }

    // 120 days for three: away in February (27.5), never away (48.5), away from March (44);
    // the work ends half-way through Friday 7 March.
    void testThreeEmployeesAbsentInDifferentMonths()
    {
        SMonthsPool months({strAbsentFebAprMay, QString(), strAbsentMarMayJulAug});
        CResource resource;
        resource.SetTypeFixed(typeFixedLabourIntensity);
        CResourceVirtual* pFebruary = AddEmployee(resource, months.employees[0], Days(40));
        CResourceVirtual* pPresent = AddEmployee(resource, months.employees[1], Days(40));
        CResourceVirtual* pMarch = AddEmployee(resource, months.employees[2], Days(40));
        const qint64 tFinish = Finish(months, resource);
        CPPUNIT_ASSERT_EQUAL(std::string("07.03.36"), FormatDate(tFinish).toStdString());
        CPPUNIT_ASSERT_EQUAL(Days(27.5), pFebruary->GetVolume());
        CPPUNIT_ASSERT_EQUAL(Days(48.5), pPresent->GetVolume());
        CPPUNIT_ASSERT_EQUAL(Days(44), pMarch->GetVolume());
        // The employee's own calendar holds its absences: 44 working days up to the finish.
        CCalendar* pCalendar =
            CResource::GetVirtualCalendar(&months.pool, months.nCalendar, 0, typeResourceEmployee, pMarch->GetId());
        CPPUNIT_ASSERT(pCalendar != nullptr);
        CPPUNIT_ASSERT_EQUAL(Days(44), pCalendar->GetDuration(nullptr, MakeDateTime(u"01.01.36 08:00"), tFinish));
    }

    // Generated whole-month absences and volumes: the role's work is kept to the hour, and
    // nobody gets more than its working time outside its absences up to the common finish.
    void testGeneratedAbsencesKeepTheWork()
    {
        std::mt19937 random(90);
        static const char* const s_months[] = {"01.02.36", "01.03.36", "01.04.36", "01.05.36",
                                               "01.06.36", "01.07.36", "01.08.36", "01.09.36"};
        for (int nRound = 0; nRound < 12; ++nRound) {
            const int nEmployees = 2 + int(random() % 3);
            std::vector<QString> absences;
            for (int e = 0; e < nEmployees; ++e) {
                // At most one absence of one or two months; the first employee is never away.
                if (e == 0 || random() % 3 == 0) {
                    absences.push_back(QString());
                    continue;
                }
                const int m = int(random() % 6);
                absences.push_back(QStringLiteral("%1-%2").arg(QString::fromLatin1(s_months[m]),
                                                               QString::fromLatin1(s_months[m + 1 + random() % 2])));
            }
            SMonthsPool months(absences);
            CResource resource;
            resource.SetTypeFixed(typeFixedLabourIntensity);
            qint64 nTotal = 0;
            std::vector<CResourceVirtual*> virtuals;
            for (int e = 0; e < nEmployees; ++e) {
                const qint64 nVolume = Days(5 + int(random() % 60));
                nTotal += nVolume;
                virtuals.push_back(AddEmployee(resource, months.employees[size_t(e)], nVolume));
            }
            const qint64 tStart = MakeDateTime(u"01.01.36 08:00");
            const qint64 tFinish = Finish(months, resource);
            qint64 nSum = 0;
            for (int e = 0; e < nEmployees; ++e) {
                CResourceVirtual* pVirtual = virtuals[size_t(e)];
                nSum += pVirtual->GetVolume();
                CCalendar* pCalendar = CResource::GetVirtualCalendar(&months.pool, months.nCalendar, 0,
                                                                     typeResourceEmployee, pVirtual->GetId());
                CPPUNIT_ASSERT(pCalendar != nullptr);
                const qint64 nAvailable = pCalendar->GetDuration(&pVirtual->GetCalendarDisables(), tStart, tFinish);
                const std::string strName = "round " + std::to_string(nRound) + ", employee " + std::to_string(e);
                CPPUNIT_ASSERT_MESSAGE(strName, pVirtual->GetVolume() <= nAvailable + nStep);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound), nTotal, nSum);
        }
    }

private:
    static qint64 Finish(SMonthsPool& months, CResource& resource)
    {
        return resource.GetFinishTime(&months.pool, months.nCalendar, 0, MakeDateTime(u"01.01.36 08:00"), 0, nStep, 1,
                                      1, 1.0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDynamicRedistributionMonthsTest, "SelfTest");
