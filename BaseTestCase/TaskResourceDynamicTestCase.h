#pragma once

// The dynamic variant matrix: the abstract base of the TaskResourceLongTime and
// TaskResourceShortTime suites. Each of its 45 tests builds one of five assignment variants
// on the virtual task in the properties panel (the concrete suite supplies the variants and
// checks their figures), switches the task to one fixing mode (all fixed, fixed duration,
// fixed labour intensity), applies the panel and then walks the start, the finish or the
// duration through the project span, asserting after every step that the task shows exactly
// what was entered. Every variant ends with dynamic redistribution on.
//
// A default run walks a fixed subset of the working days of the span: the first and last ten,
// the working days on either side of every absence boundary, the first and last of every
// month, and every fifth working day between. VELM_SELFTEST_SWEEP=full walks every working
// day (a number n walks every n-th day besides the fixed ones). Each test prints the number
// of steps it took, with the suite's running total.
#include "BaseTestCase/VirtualProjectTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

class CTaskResourceDynamicTestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskResourceDynamicTestCase);
    CPPUNIT_TEST(testVariant1ChangeStartTimeFixedAll);
    CPPUNIT_TEST(testVariant2ChangeStartTimeFixedAll);
    CPPUNIT_TEST(testVariant3ChangeStartTimeFixedAll);
    CPPUNIT_TEST(testVariant4ChangeStartTimeFixedAll);
    CPPUNIT_TEST(testVariant5ChangeStartTimeFixedAll);
    CPPUNIT_TEST(testVariant1ChangeStartTimeFixedDuration);
    CPPUNIT_TEST(testVariant2ChangeStartTimeFixedDuration);
    CPPUNIT_TEST(testVariant3ChangeStartTimeFixedDuration);
    CPPUNIT_TEST(testVariant4ChangeStartTimeFixedDuration);
    CPPUNIT_TEST(testVariant5ChangeStartTimeFixedDuration);
    CPPUNIT_TEST(testVariant1ChangeStartTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant2ChangeStartTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant3ChangeStartTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant4ChangeStartTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant5ChangeStartTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant1ChangeFinishTimeFixedAll);
    CPPUNIT_TEST(testVariant2ChangeFinishTimeFixedAll);
    CPPUNIT_TEST(testVariant3ChangeFinishTimeFixedAll);
    CPPUNIT_TEST(testVariant4ChangeFinishTimeFixedAll);
    CPPUNIT_TEST(testVariant5ChangeFinishTimeFixedAll);
    CPPUNIT_TEST(testVariant1ChangeFinishTimeFixedDuration);
    CPPUNIT_TEST(testVariant2ChangeFinishTimeFixedDuration);
    CPPUNIT_TEST(testVariant3ChangeFinishTimeFixedDuration);
    CPPUNIT_TEST(testVariant4ChangeFinishTimeFixedDuration);
    CPPUNIT_TEST(testVariant5ChangeFinishTimeFixedDuration);
    CPPUNIT_TEST(testVariant1ChangeFinishTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant2ChangeFinishTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant3ChangeFinishTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant4ChangeFinishTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant5ChangeFinishTimeFixedLabourIntensity);
    CPPUNIT_TEST(testVariant1ChangeDurationFixedAll);
    CPPUNIT_TEST(testVariant2ChangeDurationFixedAll);
    CPPUNIT_TEST(testVariant3ChangeDurationFixedAll);
    CPPUNIT_TEST(testVariant4ChangeDurationFixedAll);
    CPPUNIT_TEST(testVariant5ChangeDurationFixedAll);
    CPPUNIT_TEST(testVariant1ChangeDurationFixedDuration);
    CPPUNIT_TEST(testVariant2ChangeDurationFixedDuration);
    CPPUNIT_TEST(testVariant3ChangeDurationFixedDuration);
    CPPUNIT_TEST(testVariant4ChangeDurationFixedDuration);
    CPPUNIT_TEST(testVariant5ChangeDurationFixedDuration);
    CPPUNIT_TEST(testVariant1ChangeDurationFixedLabourIntensity);
    CPPUNIT_TEST(testVariant2ChangeDurationFixedLabourIntensity);
    CPPUNIT_TEST(testVariant3ChangeDurationFixedLabourIntensity);
    CPPUNIT_TEST(testVariant4ChangeDurationFixedLabourIntensity);
    CPPUNIT_TEST(testVariant5ChangeDurationFixedLabourIntensity);
    CPPUNIT_TEST_SUITE_END_ABSTRACT();

public:
    // The task-type codes of the fixing modes (item data of the panel's task-type list).
    enum { typeFixedDuration = 0, typeFixedLabourIntensity = 1, typeFixedAll = 2 };
    enum class EChange { StartTime, FinishTime, Duration };

    // The variants: each enters its assignments on the panel's working copy, checks its
    // figures, ends with dynamic redistribution on and does not apply the panel.
    virtual void Variant1() = 0;
    virtual void Variant2() = 0;
    virtual void Variant3() = 0;
    virtual void Variant4() = 0;
    virtual void Variant5() = 0;

    // The bounded walk's choice of days (see above).
    bool IsWalkDay(qint64 tDay) override;
    void tearDown() override;

    // Whether this run walks every working day of the span.
    static bool IsFullWalk();
    // The days a bounded walk enters, of the working days given (midnights, ascending): the
    // first and last nEndDays, the first and last working day of every month, every
    // nStride-th working day from the first, and for every absence (its first and last day)
    // the working days just before and after each of its two boundaries.
    static std::set<qint64> ChooseWalkDays(const std::vector<qint64>& workingDays,
                                           const std::vector<std::pair<qint64, qint64>>& absences, int nEndDays,
                                           int nStride);

#define VELM_DYNAMIC_MATRIX_TEST(N, K, M)                                                                              \
    void testVariant##N##Change##K##Fixed##M()                                                                         \
    {                                                                                                                  \
        RunMatrixTest("testVariant" #N "Change" #K "Fixed" #M, N, typeFixed##M, EChange::K);                           \
    }
    VELM_DYNAMIC_MATRIX_TEST(1, StartTime, All)
    VELM_DYNAMIC_MATRIX_TEST(2, StartTime, All)
    VELM_DYNAMIC_MATRIX_TEST(3, StartTime, All)
    VELM_DYNAMIC_MATRIX_TEST(4, StartTime, All)
    VELM_DYNAMIC_MATRIX_TEST(5, StartTime, All)
    VELM_DYNAMIC_MATRIX_TEST(1, StartTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(2, StartTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(3, StartTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(4, StartTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(5, StartTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(1, StartTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(2, StartTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(3, StartTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(4, StartTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(5, StartTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(1, FinishTime, All)
    VELM_DYNAMIC_MATRIX_TEST(2, FinishTime, All)
    VELM_DYNAMIC_MATRIX_TEST(3, FinishTime, All)
    VELM_DYNAMIC_MATRIX_TEST(4, FinishTime, All)
    VELM_DYNAMIC_MATRIX_TEST(5, FinishTime, All)
    VELM_DYNAMIC_MATRIX_TEST(1, FinishTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(2, FinishTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(3, FinishTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(4, FinishTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(5, FinishTime, Duration)
    VELM_DYNAMIC_MATRIX_TEST(1, FinishTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(2, FinishTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(3, FinishTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(4, FinishTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(5, FinishTime, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(1, Duration, All)
    VELM_DYNAMIC_MATRIX_TEST(2, Duration, All)
    VELM_DYNAMIC_MATRIX_TEST(3, Duration, All)
    VELM_DYNAMIC_MATRIX_TEST(4, Duration, All)
    VELM_DYNAMIC_MATRIX_TEST(5, Duration, All)
    VELM_DYNAMIC_MATRIX_TEST(1, Duration, Duration)
    VELM_DYNAMIC_MATRIX_TEST(2, Duration, Duration)
    VELM_DYNAMIC_MATRIX_TEST(3, Duration, Duration)
    VELM_DYNAMIC_MATRIX_TEST(4, Duration, Duration)
    VELM_DYNAMIC_MATRIX_TEST(5, Duration, Duration)
    VELM_DYNAMIC_MATRIX_TEST(1, Duration, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(2, Duration, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(3, Duration, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(4, Duration, LabourIntensity)
    VELM_DYNAMIC_MATRIX_TEST(5, Duration, LabourIntensity)
#undef VELM_DYNAMIC_MATRIX_TEST

protected:
    // One figure a variant checks: the read-back, the id-array entry it concerns, the expected
    // value as the suite writes it, and the source line reported on failure.
    enum class EFigure {
        TaskLabourIntensity,
        TaskDuration,
        RoleUtilization,
        Utilization,
        UtilizationAdd,
        LabourIntensity,
        LabourIntensityCompensator,
    };
    struct SFigure {
        int nLine;
        EFigure figure;
        int nIndex;
        const char* pszExpected;
    };
    // Checks the figures in order; the first that differs fails the test at pszLocation.
    void CheckFigures(const char* pszLocation, std::initializer_list<SFigure> figures);
    // Panel steps of the variants.
    void AssignRoles(std::initializer_list<int> indices);
    void SetQuantity(int nIndex, const char* pszQuantity);
    void AssignEmployees(std::initializer_list<int> indices);
    void SetEfficiency(int nIndex, const char* pszPercent);
    // Variant 5 of both suites, set-up only: 13 days of work for one role of three persons,
    // its three employees, dynamic redistribution on.
    void EnterThirteenDaysForThree();

    // The set-up both suites share: the virtual project and task, capacity-driven scheduling,
    // the time scale of the zoom command nZoomCommand (11207 week, 11210 day).
    void SetUpMatrix(unsigned nZoomCommand);
    // One test of the matrix.
    void RunMatrixTest(const char* pszTest, int nVariant, int nType, EChange change);

private:
    void RunVariant(int nVariant);
};
