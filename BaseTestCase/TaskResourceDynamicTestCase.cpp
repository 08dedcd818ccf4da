#include "BaseTestCase/TaskResourceDynamicTestCase.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/SweepStride.h"
#include "Main/KalmoroView.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nDay = 86400;
constexpr int nKindCalendar = 6;
constexpr unsigned nMsgSaveChange = 1072;
constexpr int nRoleColumnQuantity = 4;
constexpr int nEmployeeColumnEfficiency = 8;
// Fixed days at each end of the span.
constexpr int nEndDays = 10;
// Every n-th working day between, by default.
constexpr int nDefaultStride = 5;

// The days the bounded walk enters, for the span they were chosen for.
struct SWalkDays {
    qint64 tFrom = 0;
    qint64 tTo = 0;
    std::set<qint64> days;
};
SWalkDays g_walkDays;

// Steps of the suite's tests so far, and the test that runs.
long long g_nSuiteSteps = 0;
std::string g_strTest;

qint64 Midnight(qint64 t)
{
    return t - t % nDay;
}

// Start and last day of each absence in an absence text ("dd.mm.yy[-dd.mm.yy];...").
std::vector<std::pair<qint64, qint64>> AbsenceRanges(const QString& strAbsences)
{
    std::vector<std::pair<qint64, qint64>> ranges;
    for (const QString& strPart : strAbsences.split(u';', Qt::SkipEmptyParts)) {
        const QStringList ends = strPart.trimmed().split(u'-');
        const qint64 tFirst = MakeDate(ends.value(0).trimmed());
        const qint64 tLast = ends.size() > 1 ? MakeDate(ends.value(1).trimmed()) : tFirst;
        if (tFirst != 0 && tLast != 0)
            ranges.emplace_back(tFirst, tLast);
    }
    return ranges;
}
} // namespace

bool CTaskResourceDynamicTestCase::IsFullWalk()
{
    return CSweepStride(nDefaultStride).IsFull();
}

void CTaskResourceDynamicTestCase::SetUpMatrix(unsigned nZoomCommand)
{
    CVirtualProjectTestCase::setUp();
    CreateVirtualTask();
    // Capacity-driven scheduling, written straight into the model: no undo step.
    m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
    SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nZoomCommand, 0), 0);
    PumpMessages();
    m_nWalkSteps = 0;
}

void CTaskResourceDynamicTestCase::tearDown()
{
    if (g_strTest.empty())
        return;
    g_nSuiteSteps += m_nWalkSteps;
    // On the progress line of the test: "NAME [STEPS ...] : OK".
    std::printf(" [%d walk steps, %s walk; %lld in the suite]", m_nWalkSteps, IsFullWalk() ? "full" : "bounded",
                g_nSuiteSteps);
    std::fflush(stdout);
    g_strTest.clear();
}

std::set<qint64> CTaskResourceDynamicTestCase::ChooseWalkDays(const std::vector<qint64>& workingDays,
                                                              const std::vector<std::pair<qint64, qint64>>& absences,
                                                              int nEndDays, int nStride)
{
    std::set<qint64> days;
    const int nCount = int(workingDays.size());
    const auto month = [](qint64 t) { return FormatDate(t, u"%Y%m"); };
    for (int i = 0; i < nCount; ++i) {
        const bool bEnd = i < nEndDays || i >= nCount - nEndDays;
        const bool bMonthEdge = i == 0 || i == nCount - 1 || month(workingDays[i - 1]) != month(workingDays[i]) ||
                                month(workingDays[i + 1]) != month(workingDays[i]);
        if (bEnd || bMonthEdge || (nStride > 0 && i % nStride == 0))
            days.insert(workingDays[i]);
    }
    const auto lastBefore = [&workingDays](qint64 t) -> const qint64* {
        const auto it = std::lower_bound(workingDays.begin(), workingDays.end(), t);
        return it == workingDays.begin() ? nullptr : &*(it - 1);
    };
    const auto firstFrom = [&workingDays](qint64 t) -> const qint64* {
        const auto it = std::lower_bound(workingDays.begin(), workingDays.end(), t);
        return it == workingDays.end() ? nullptr : &*it;
    };
    for (const auto& [tFirst, tLast] : absences) {
        for (const qint64* pDay :
             {lastBefore(tFirst), firstFrom(tFirst), lastBefore(tLast + nDay), firstFrom(tLast + nDay)})
            if (pDay)
                days.insert(*pDay);
    }
    return days;
}

bool CTaskResourceDynamicTestCase::IsWalkDay(qint64 tDay)
{
    const CSweepStride stride(nDefaultStride);
    if (stride.IsFull())
        return true;
    const qint64 tFrom = Midnight(GetProjectStart());
    const qint64 tTo = GetProjectFinish();
    if (g_walkDays.tFrom != tFrom || g_walkDays.tTo != tTo || g_walkDays.days.empty()) {
        CPack* pRoot = m_pKalmoroDoc->m_pBase->m_pMainPack;
        CResourceReference* pPool = pRoot->GetReference();
        const CCalendar* pCalendar =
            pPool ? pPool->GetCalendar(pRoot->GetCalendarId(true), 1, nKindCalendar, 0) : nullptr;
        if (!pCalendar)
            return true;
        std::vector<qint64> working;
        for (qint64 t = tFrom; t < tTo; t += nDay) {
            if (!pCalendar->GetDayPeriods(t).IsEmpty())
                working.push_back(t);
        }
        std::vector<std::pair<qint64, qint64>> absences;
        for (int nEmployee = 0; nEmployee < 21; ++nEmployee) {
            for (const auto& range : AbsenceRanges(GetEmployeeExceptions(nEmployee)))
                absences.push_back(range);
        }
        g_walkDays.tFrom = tFrom;
        g_walkDays.tTo = tTo;
        g_walkDays.days = ChooseWalkDays(working, absences, nEndDays, stride.GetStride());
    }
    return g_walkDays.days.count(Midnight(tDay)) > 0;
}

void CTaskResourceDynamicTestCase::RunVariant(int nVariant)
{
    switch (nVariant) {
    case 1:
        Variant1();
        break;
    case 2:
        Variant2();
        break;
    case 3:
        Variant3();
        break;
    case 4:
        Variant4();
        break;
    default:
        Variant5();
        break;
    }
}

void CTaskResourceDynamicTestCase::RunMatrixTest(const char* pszTest, int nVariant, int nType, EChange change)
{
    g_strTest = std::string(pszTest);
    SetTaskName(QStringLiteral("CTaskResourceDynamicTestCase::") + QString::fromLatin1(pszTest));
    RunVariant(nVariant);
    SelectTaskType(nType);
    SendWindowMessage(m_pKalmoroView, nMsgSaveChange, 0, 0);
    PumpMessages();
    switch (change) {
    case EChange::StartTime:
        SetTaskFinishTime(FormatDateTime(GetProjectFinish()));
        ApplyProperties();
        changeStartTime();
        break;
    case EChange::FinishTime:
        changeFinishTime();
        break;
    case EChange::Duration:
        changeDuration();
        break;
    }
}

void CTaskResourceDynamicTestCase::AssignRoles(std::initializer_list<int> indices)
{
    for (int nIndex : indices)
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex]);
}

void CTaskResourceDynamicTestCase::SetQuantity(int nIndex, const char* pszQuantity)
{
    SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex], nRoleColumnQuantity,
                    QString::fromLatin1(pszQuantity));
}

void CTaskResourceDynamicTestCase::AssignEmployees(std::initializer_list<int> indices)
{
    for (int nIndex : indices)
        AssignResource(typeResourceEmployee, m_nEmployeeId[nIndex]);
}

void CTaskResourceDynamicTestCase::SetEfficiency(int nIndex, const char* pszPercent)
{
    SetResourceCell(typeResourceEmployee, m_nEmployeeId[nIndex], nEmployeeColumnEfficiency,
                    QString::fromLatin1(pszPercent));
}

void CTaskResourceDynamicTestCase::CheckFigures(const char* pszLocation, std::initializer_list<SFigure> figures)
{
    for (const SFigure& check : figures) {
        switch (check.figure) {
        case EFigure::TaskLabourIntensity:
            SuiteAssertFigure(pszLocation, check.nLine, QStringLiteral("GetScaledTaskLabourIntensity()"),
                              GetScaledTaskLabourIntensity(), check.pszExpected);
            break;
        case EFigure::TaskDuration:
            SuiteAssertFigure(pszLocation, check.nLine, QStringLiteral("GetScaledTaskDuration()"),
                              GetScaledTaskDuration(), check.pszExpected);
            break;
        case EFigure::RoleUtilization:
            SuiteAssertResource(*this, pszLocation, check.nLine, EResourceReadBack::Utilization,
                                typeResourceEmployeeRole, "m_nEmployeeRoleId", check.nIndex,
                                m_nEmployeeRoleId[check.nIndex], check.pszExpected);
            break;
        case EFigure::Utilization:
        case EFigure::UtilizationAdd:
        case EFigure::LabourIntensity:
        case EFigure::LabourIntensityCompensator: {
            const EResourceReadBack readBack =
                check.figure == EFigure::Utilization       ? EResourceReadBack::Utilization
                : check.figure == EFigure::UtilizationAdd  ? EResourceReadBack::UtilizationAdd
                : check.figure == EFigure::LabourIntensity ? EResourceReadBack::LabourIntensity
                                                           : EResourceReadBack::LabourIntensityCompensator;
            SuiteAssertResource(*this, pszLocation, check.nLine, readBack, typeResourceEmployee, "m_nEmployeeId",
                                check.nIndex, m_nEmployeeId[check.nIndex], check.pszExpected);
            break;
        }
        }
    }
}

void CTaskResourceDynamicTestCase::EnterThirteenDaysForThree()
{
    SelectTaskType(typeFixedLabourIntensity);
    SetTaskLabourIntensity(QStringLiteral("13"));
    AssignRoles({2});
    SetQuantity(2, "3");
    AssignEmployees({8, 12, 14});
    SetDynamicRedistribution(true);
}
