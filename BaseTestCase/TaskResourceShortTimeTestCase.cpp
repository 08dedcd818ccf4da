// The TaskResourceShortTime suite: the dynamic variant matrix on the virtual project's default
// dates, a task of four working days (Monday 1 to Thursday 4 January 2035) in a month-long
// project shown on a day scale. Virtual employee 4 is away on 3, 4 and 8 January, virtual
// employee 6 on 18 January (after the task), virtual employee 7 on 3 to 5 and 8 to 10 January.
#include "BaseTestCase/TaskResourceShortTimeTestCase.h"

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskResourceShortTimeTestCase";
// Level 10 of the time zoom: days.
constexpr unsigned nIdZoomTimeDays = 11210;
} // namespace

void CTaskResourceShortTimeTestCase::setUp()
{
    SetUpMatrix(nIdZoomTimeDays);
}

// Fixed duration, one role of two persons and its two employees, one absent on two of the
// task's days.
void CTaskResourceShortTimeTestCase::Variant1()
{
    using F = EFigure;
    SelectTaskType(typeFixedDuration);
    AssignRoles({2});
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "8"},
                                  {__LINE__, F::TaskDuration, 0, "4"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "8"},
                                  {__LINE__, F::TaskDuration, 0, "4"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::UtilizationAdd, 8, "0"},
                                  {__LINE__, F::UtilizationAdd, 12, "0"},
                                  {__LINE__, F::LabourIntensity, 8, "4"},
                                  {__LINE__, F::LabourIntensity, 12, "4"},
                                  {__LINE__, F::LabourIntensityCompensator, 8, "0"},
                                  {__LINE__, F::LabourIntensityCompensator, 12, "0"},
                              });
    SetDynamicRedistribution(true);
    // Employee 4 works 1, 2 and 5 January; the task grows to five days.
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "8"},
                                  {__LINE__, F::TaskDuration, 0, "5"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::UtilizationAdd, 8, "0"},
                                  {__LINE__, F::UtilizationAdd, 12, "0"},
                                  {__LINE__, F::LabourIntensity, 8, "3"},
                                  {__LINE__, F::LabourIntensity, 12, "5"},
                                  {__LINE__, F::LabourIntensityCompensator, 8, "0"},
                                  {__LINE__, F::LabourIntensityCompensator, 12, "0"},
                              });
}

// Fixed labour intensity 9, one role of two persons, employee 4 at half efficiency.
void CTaskResourceShortTimeTestCase::Variant2()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("9"));
    AssignRoles({2});
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "9"},
                                  {__LINE__, F::TaskDuration, 0, "4.5"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "9"},
                                  {__LINE__, F::TaskDuration, 0, "4.5"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "4.5"},
                                  {__LINE__, F::LabourIntensity, 12, "4.5"},
                              });
    SetEfficiency(8, "50");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "9"},
                                  {__LINE__, F::TaskDuration, 0, "6"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "3"},
                                  {__LINE__, F::LabourIntensity, 12, "6"},
                              });
    SetDynamicRedistribution(true);
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "9"},
                                  {__LINE__, F::TaskDuration, 0, "7"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 8, "2"},
                                  {__LINE__, F::LabourIntensity, 12, "7"},
                              });
}

// Fixed labour intensity 18, two roles of two persons with two employees each.
void CTaskResourceShortTimeTestCase::Variant3()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("18"));
    AssignRoles({0, 2});
    SetQuantity(0, "2");
    SetQuantity(2, "2");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "18"},
                                  {__LINE__, F::TaskDuration, 0, "4.5"},
                                  {__LINE__, F::RoleUtilization, 0, "1.0"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({0, 2, 8, 12});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "18"},
                                  {__LINE__, F::TaskDuration, 0, "4.5"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "4.5"},
                                  {__LINE__, F::LabourIntensity, 2, "4.5"},
                                  {__LINE__, F::LabourIntensity, 8, "4.5"},
                                  {__LINE__, F::LabourIntensity, 12, "4.5"},
                              });
    SetEfficiency(8, "50");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "18"},
                                  {__LINE__, F::TaskDuration, 0, "6"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "4.5"},
                                  {__LINE__, F::LabourIntensity, 2, "4.5"},
                                  {__LINE__, F::LabourIntensity, 8, "3"},
                                  {__LINE__, F::LabourIntensity, 12, "6"},
                              });
    SetDynamicRedistribution(true);
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "18"},
                                  {__LINE__, F::TaskDuration, 0, "7"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "4.5"},
                                  {__LINE__, F::LabourIntensity, 2, "4.5"},
                                  {__LINE__, F::LabourIntensity, 8, "2"},
                                  {__LINE__, F::LabourIntensity, 12, "7"},
                              });
}

// Fixed labour intensity 20, roles of two and three persons, five employees.
void CTaskResourceShortTimeTestCase::Variant4()
{
    using F = EFigure;
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("20"));
    AssignRoles({0, 2});
    SetQuantity(0, "2");
    SetQuantity(2, "3");
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "20"},
                                  {__LINE__, F::TaskDuration, 0, "4"},
                                  {__LINE__, F::RoleUtilization, 0, "1.0"},
                                  {__LINE__, F::RoleUtilization, 2, "1.0"},
                              });
    AssignEmployees({0, 2, 8, 12, 14});
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "20"},
                                  {__LINE__, F::TaskDuration, 0, "4"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::Utilization, 14, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "4"},
                                  {__LINE__, F::LabourIntensity, 2, "4"},
                                  {__LINE__, F::LabourIntensity, 8, "4"},
                                  {__LINE__, F::LabourIntensity, 12, "4"},
                                  {__LINE__, F::LabourIntensity, 14, "4"},
                              });
    SetDynamicRedistribution(true);
    // The second role's 12 days end in the middle of Tuesday 9 January.
    CheckFigures(pszLocation, {
                                  {__LINE__, F::TaskLabourIntensity, 0, "20"},
                                  {__LINE__, F::TaskDuration, 0, "6.5"},
                                  {__LINE__, F::Utilization, 0, "1"},
                                  {__LINE__, F::Utilization, 2, "1"},
                                  {__LINE__, F::Utilization, 8, "1"},
                                  {__LINE__, F::Utilization, 12, "1"},
                                  {__LINE__, F::Utilization, 14, "1"},
                                  {__LINE__, F::LabourIntensity, 0, "4"},
                                  {__LINE__, F::LabourIntensity, 2, "4"},
                                  {__LINE__, F::LabourIntensity, 8, "3.5"},
                                  {__LINE__, F::LabourIntensity, 12, "6.5"},
                                  {__LINE__, F::LabourIntensity, 14, "2"},
                              });
}

void CTaskResourceShortTimeTestCase::Variant5()
{
    EnterThirteenDaysForThree();
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceShortTimeTestCase, "TaskResourceShortTime");
