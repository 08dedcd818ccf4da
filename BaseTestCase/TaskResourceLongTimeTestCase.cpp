// The TaskResourceLongTime suite: the dynamic variant matrix on a task of three months of 2036
// (1 January 08:00 to 1 April 17:00, 66 working days) in a year-long project shown on a week
// scale, with virtual employees absent for whole months. Virtual employee 4 is away in
// February, April and May, virtual employee 7 in March, May, July and August.
#include "BaseTestCase/TaskResourceLongTimeTestCase.h"

#include "foundation/DateTimeText.h"

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskResourceLongTimeTestCase";
// Level 7 of the time zoom: weeks.
constexpr unsigned nIdZoomTimeWeeks = 11207;
} // namespace

qint64 CTaskResourceLongTimeTestCase::GetProjectStart()
{
    return MakeDateTime(u"01.01.36 00:00");
}

qint64 CTaskResourceLongTimeTestCase::GetProjectFinish()
{
    return MakeDateTime(u"01.01.37 00:00");
}

qint64 CTaskResourceLongTimeTestCase::GetTaskStart()
{
    return MakeDateTime(u"01.01.36 08:00");
}

qint64 CTaskResourceLongTimeTestCase::GetTaskFinish()
{
    return MakeDateTime(u"01.04.36 17:00");
}

QString CTaskResourceLongTimeTestCase::GetEmployeeExceptions(int nIndex)
{
    switch (nIndex) {
    case 4:
        return QStringLiteral("01.02.36-01.03.36;01.04.36-01.06.36");
    case 7:
        return QStringLiteral("01.03.36-01.04.36;01.05.36-01.06.36;01.07.36-01.09.36");
    default:
        return QString();
    }
}

void CTaskResourceLongTimeTestCase::setUp()
{
    SetUpMatrix(nIdZoomTimeWeeks);
}

// Fixed duration, one role of two persons and its two employees, one absent in February.
void CTaskResourceLongTimeTestCase::Variant1()
{
    using F = EFigure;
    SelectTaskType(typeFixedDuration);
    AssignRoles({2});
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "132"},
                                  {__LINE__, F::TaskDuration, 0, "66"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "132"},
                                  {__LINE__, F::TaskDuration, 0, "66"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::UtilizationAdd, 8, "0"},
                                  {__LINE__, F::UtilizationAdd, 12, "0"},
                                  {__LINE__, F::LabourIntensity, 8, "66"},
                                  {__LINE__, F::LabourIntensity, 12, "66"},
                                  {__LINE__, F::LabourIntensityCompensator, 8, "0"},
                                  {__LINE__, F::LabourIntensityCompensator, 12, "0"},
                              });
    SetDynamicRedistribution(true);
    // Employee 4 keeps January and March (23 + 21), the task grows to 1 May.
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "132"},
                                  {__LINE__, F::TaskDuration, 0, "88"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::UtilizationAdd, 8, "0"},
                                  {__LINE__, F::UtilizationAdd, 12, "0"},
                                  {__LINE__, F::LabourIntensity, 8, "44"},
                                  {__LINE__, F::LabourIntensity, 12, "88"},
                                  {__LINE__, F::LabourIntensityCompensator, 8, "0"},
                                  {__LINE__, F::LabourIntensityCompensator, 12, "0"},
                              });
}

// Fixed labour intensity 99, one role of two persons, employee 4 at half efficiency.
void CTaskResourceLongTimeTestCase::Variant2()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("99"));
    AssignRoles({2});
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "99"},
                                  {__LINE__, F::TaskDuration, 0, "49.5"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "99"},
                                  {__LINE__, F::TaskDuration, 0, "49.5"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "49.5"},
                                  {__LINE__, F::LabourIntensity, 12, "49.5"},
                              });
    SetEfficiency(8, "50");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "99"},
                                  {__LINE__, F::TaskDuration, 0, "66"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "33"},
                                  {__LINE__, F::LabourIntensity, 12, "66"},
                              });
    SetDynamicRedistribution(true);
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "99"},
                                  {__LINE__, F::TaskDuration, 0, "77"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "22"},
                                  {__LINE__, F::LabourIntensity, 12, "77"},
                              });
}

// Fixed labour intensity 198, two roles of two persons with two employees each.
void CTaskResourceLongTimeTestCase::Variant3()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("198"));
    AssignRoles({0, 2});
    SetQuantity(0, "2");
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "198"},
                                  {__LINE__, F::TaskDuration, 0, "49.5"},
                                  {__LINE__, F::RoleUtilization, 0, "1.0"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({0, 2, 8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "198"},
                                  {__LINE__, F::TaskDuration, 0, "49.5"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "49.5"},
                                  {__LINE__, F::LabourIntensity, 2, "49.5"},
                                  {__LINE__, F::LabourIntensity, 8, "49.5"},
                                  {__LINE__, F::LabourIntensity, 12, "49.5"},
                              });
    SetEfficiency(8, "50");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "198"},
                                  {__LINE__, F::TaskDuration, 0, "66"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "49.5"},
                                  {__LINE__, F::LabourIntensity, 2, "49.5"},
                                  {__LINE__, F::LabourIntensity, 8, "33"},
                                  {__LINE__, F::LabourIntensity, 12, "66"},
                              });
    SetDynamicRedistribution(true);
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "198"},
                                  {__LINE__, F::TaskDuration, 0, "77"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "49.5"},
                                  {__LINE__, F::LabourIntensity, 2, "49.5"},
                                  {__LINE__, F::LabourIntensity, 8, "22"},
                                  {__LINE__, F::LabourIntensity, 12, "77"},
                              });
}

// Fixed labour intensity 200, roles of two and three persons, five employees, employees 4 and
// 7 absent in different months.
void CTaskResourceLongTimeTestCase::Variant4()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("200"));
    AssignRoles({0, 2});
    SetQuantity(0, "2");
    SetQuantity(2, "3");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "200"},
                                  {__LINE__, F::TaskDuration, 0, "40"},
                                  {__LINE__, F::RoleUtilization, 0, "1.0"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({0, 2, 8, 12, 14});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "200"},
                                  {__LINE__, F::TaskDuration, 0, "40"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::Utilization, 14, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "40"},
                                  {__LINE__, F::LabourIntensity, 2, "40"},
                                  {__LINE__, F::LabourIntensity, 8, "40"},
                                  {__LINE__, F::LabourIntensity, 12, "40"},
                                  {__LINE__, F::LabourIntensity, 14, "40"},
                              });
    SetDynamicRedistribution(true);
    // The second role's 120 days end half-way through Friday 7 March.
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "200"},
                                  {__LINE__, F::TaskDuration, 0, "48.5"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::Utilization, 14, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "40"},
                                  {__LINE__, F::LabourIntensity, 2, "40"},
                                  {__LINE__, F::LabourIntensity, 8, "27.5"},
                                  {__LINE__, F::LabourIntensity, 12, "48.5"},
                                  {__LINE__, F::LabourIntensity, 14, "44"},
                              });
}

// Thirteen days for one role of three persons and its three employees; set-up only.
void CTaskResourceLongTimeTestCase::Variant5()
{
    EnterThirteenDaysForThree();
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceLongTimeTestCase, "TaskResourceLongTime");
