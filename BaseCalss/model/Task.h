#pragma once

// A task or milestone of the project tree.
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/model/Serials.h"

class CArchive;
class CIncompatibl;
class CMapShapes;
class CXmlNode;

class CTask : public CShape
{
public:
    // --- task ---
    // A new task: no links, no group, percent 0, both calendar switches off and an empty
    // resource record, so a milestone until a duration is set.
    CTask();
    // The same with an empty uuid, for a reader that sets it.
    explicit CTask(SUuidFromReader);
    // Deletes the task's links (from their owning packs), dissolves its incompatibility
    // group and leaves the shared assignments of its ancestors.
    ~CTask() override;
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    // Incoming links (this task is their finish task) and outgoing links (start task).
    // The links belong to the deepest pack holding both ends. Most tasks have one or two
    // links on a side: each node of these lists is an allocation of its own.
    static constexpr int nLinkBlock = 1;
    CSerials m_serialsPrevious{nLinkBlock};
    CSerials m_serialsNext{nLinkBlock};
    // The incompatibility group, or null; the group's own list agrees.
    CIncompatibl* m_pIncompatibl = nullptr;
    // Percent complete as a fraction 0.0-1.0 (XML "percent").
    double m_dPercent = 0.0;
    // Non-zero while timesheet bookings wait for the timesheet pass (XML "time_sheet").
    qint32 m_nTimeSheet = 0;
    // The task's calendar governs its resources (XML "primary_calendar").
    qint32 m_bPrimaryCalendar = 0;
    // Starts align to the beginning of a working period (XML "primary_start").
    qint32 m_bPrimaryStart = 0;
    // Visit flag of the scheduling passes (4: critical); not part of the XML element.
    qint32 m_nBuildMark = 0;
    // Effort, duration, costs and the assignments of the task.
    CResource m_resource;
    // Working values of the scheduling passes (chain duration and volume before and after
    // the task); not part of the XML element.
    double m_dDurationBefore = 0.0;
    double m_dDurationAfter = 0.0;
    double m_dVolumeBefore = 0.0;
    double m_dVolumeAfter = 0.0;

    CResource& GetResource() { return m_resource; }
    const CResource& GetResource() const { return m_resource; }
    // The project pack's customer id.
    int GetCustomerId() const;
    QString GetPhysicalMetric() const;
    double GetPhysicalNorm() const;
    // Physical volume minus the part done (volume times percent).
    double GetPhysicalVolumeRemaining() const;
    // The incoming (outgoing) links as "<number of the other task><type and delay>",
    // joined by ", ".
    QString GetPreviousText() const;
    QString GetNextText() const;
    // Capacity-driven project, dynamic redistribution on for the project or the task, and at
    // least one employee assigned.
    bool IsRedistributionDynamic() const;
    // The task of the same UUID in the selected (else merged) baseline; null when none.
    CTask* GetPlanTask() const;

    // Setters. Each changes the task only; the caller runs the scheduling it needs.
    // Duration and effort are rounded up to a multiple of the step time.
    int SetDuration(qint64 nDuration);
    int SetDurationInUnits(double dValue);
    void SetLabourIntensity(qint64 nLabourIntensity);
    void SetLabourIntensityInUnits(double dValue);
    void SetPhysicalNorm(double dNorm);
    // Clamps to [0, 1]; reaching 1.0 fixes the payment date, leaving 1.0 releases it.
    void SetPercent(double dPercent);
    // SetPercent, then raises predecessors and lowers successors as the link types demand.
    void SetPercentPropagate(double dPercent);
    // Percent from reported progress, by the record's fixed type.
    void SetPercentFromProgress(qint64 nDurationDone, qint64 nLabourIntensityDone, bool bUseDuration,
                                bool bUseLabourIntensity);

    // Working copies: assigns the shape's and the task's fields (links and group shared,
    // not copied); compares them.
    void Copy(const CTask& other);
    bool IsEqual(const CTask& other) const;

    // Project XML element "task" appended to parent; nHorizon goes through to the resource
    // writer (planned time sheets). LoadXML resolves references through the id map.
    CXmlNode SaveXML(const CXmlNode& parent, qint64 nHorizon = 0);
    void LoadXML(const CXmlNode& node, CMapShapes& mapShapes);

    // The task's archive record: shape record, task fields, resource record. Older forms
    // are read by the archive's schema.
    void Serialize(CArchive& ar, CMapShapes* pMapShapes);

    // Answers to the shape interface (slots of the times are with the task times).
    bool HitTestBar(const QPoint& point, int nViewType, qint64 tOrigin) const override;
    bool HitTestStart(const QPoint& point, int nViewType, qint64 tOrigin) const override;
    bool HitTestFinish(const QPoint& point, int nViewType, qint64 tOrigin) const override;
    double GetPaymentCost() const override;
    qint64 GetPaymentDelay() const override;
    qint64 GetPaymentDate(bool bAddDelay) const override;
    int GetPrtH() const override;
    int GetPrtV1() const override;
    int GetPrtV2() const override;
    int GetGntV1() const override;
    int GetGntV2() const override;
    COLORREF GetColorrefFontIn() const override;
    COLORREF GetColorrefFontOut() const override;
    // The font settings with the height scaled by the zoom and the DPI factor.
    LOGFONTW GetLogfontIn() const override;
    LOGFONTW GetLogfontOut() const override;
    double GetPercent() const override { return m_dPercent; }
    qint64 GetLabourIntensity() const override;
    qint64 GetLabourIntensityCompensator() const override;
    qint64 GetLastFinishTime() const override { return m_timeFinish; }
    int GetBuildMark() const override { return m_nBuildMark; }
    bool IsPack() const override { return false; }
    CConfig* GetConfig() const override;
    qint64 GetDuration() const override;
    int GetCategoryId() const override;
    int GetStatusId() const override;
    CResourceReference* GetReference() const override;
    bool IsPlanDifferent() const override;
    bool IsResourceTypeEmpty(int nKind) const override;
    bool IsAnyResourceInFilter(const CResourceFilter& filter) const override;
    bool IsIndirectResourceInFilter(CResourceReference* pReference, int nKind,
                                    const CResourceFilter& filter) const override;
    bool IsResourceOverload(const CResourceFilter* pFilter) const override;
    // The base match on the task and then on each ancestor.
    bool IsTextMatch(const QString& strText) const override;
    void CollectEmployeeTimes(CMapPlus<int, qint64>& mapStart, CMapPlus<int, qint64>& mapFinish) const override;
    void AddResourcesToFilter(CResourceFilter& filter, int nMode) const override;
    double GetCost(const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode) const override;
    void GetQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, const STimeWindow* pWindow,
                      double dFactor, int nFlag) const override;
    void GetWorkQuantitys(CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const override;
    void GetPlanQuantitys(CResourceQuantitys& curve) const override;
    void GetRemainingQuantitys(CResourceQuantitys& curve, int nFlag) const override;
    double GetEmployeeBalance(const CResourceFilter* pFilter, int nValue) const override;
    double GetMachineBalance(const CResourceFilter* pFilter) const override;
    void GetPlanPeriodCosts(CPeriodCosts& list) const override;
    void GetPeriodCosts(CPeriodCosts& list, int nFlag) const override;
    int GetConflictState(int nKind) const override;
    QString GetConflictText(int nKind) const override;
    void RenewUUID() override;
    // Empties both link lists (the links stay), clears the group and the parent, so that
    // deleting a working copy leaves the live links and groups alone.
    void ClearContents(bool bDelete = true) override;

private:
    // Rounds a duration or effort up to a multiple of the step time.
    qint64 RoundUpToStep(qint64 nValue) const;
    // Seconds of x units, rounded to the nearest whole minute.
    static qint64 UnitsToSeconds(double dValue, qint64 nUnitSeconds);
    void PropagateBackward(double dPercent);
    void PropagateForward(double dPercent);
    // Whether the task has an incoming (outgoing) finish_start_no_delay link.
    bool HasNoDelayPrevious() const;
    bool HasNoDelayNext() const;
    // The steps of AlignNoDelayChain: the chain after the task follows it; the whole chain
    // from its end backward, then from its front forward (up to the task pStopAfter).
    void FollowNoDelayForward(int bOtherLinks);
    void AlignWholeNoDelayChain(int bOtherLinks, const CTask* pStopAfter);

public:
    // The drag handle zone of a bar [nLeft, nRight) x [nTop, nBottom) in chart units
    // (x seconds after the time origin, y pixels): at the start (bStart) or the finish,
    // for a crowd height of nHeight pixels and dSecondsPerPixel of the time scale.
    static bool IsInHandleZone(const QPoint& point, qint64 nLeft, qint64 nRight, qint64 nTop, qint64 nBottom,
                               int nHeight, double dSecondsPerPixel, bool bStart);

    // --- end of task ---

    // --- tasktime ---
    // Times, durations and progress (TaskTime.cpp, TaskProgress.cpp). Every calendar
    // question goes, in deadline-driven projects, to the pool calendar of the task's
    // inherited calendar id alone and, in capacity-driven ones, to the resource record with
    // the calendars of the assigned employees (else teams). Times are model time, durations
    // working seconds.

    // Admissible start and finish of a wished time.
    qint64 GetValidStartTime(qint64 t);
    qint64 GetValidFinishTime(qint64 t);
    // Start that keeps the finish of the work begun at the admissible start; finish that
    // keeps the start of the work ending at the admissible finish.
    qint64 GetCalendarBalanceStartTime1(qint64 t);
    qint64 GetCalendarBalanceFinishTime1(qint64 t);
    // Start of the task's work ending at tFinish; finish of the work begun at tStart. Always
    // over the resource calendars.
    qint64 GetCalendarBalanceStartTime2(qint64 tFinish, int nDirection);
    qint64 GetCalendarBalanceFinishTime2(qint64 tStart, int nDirection);
    // t aligned to the start of a working period of the resource calendars (nFlag 1 the
    // earliest over the resources, 0 the latest).
    qint64 GetPrimaryStartTime(qint64 t, int nFlag);
    // Working seconds of the task in [tFrom, tTo).
    qint64 GetWorkDuration(qint64 tFrom, qint64 tTo);

    // Time at which the fraction dPercent of the work is done; time from which dPercent of
    // the work remains until the finish.
    qint64 GetTimeAtPercent(double dPercent);
    qint64 GetTimeAtRemainingPercent(double dPercent);
    // Slot 28: the time the progress has reached.
    qint64 GetProgressTime() const override;
    // Slot 25: effort done, seconds.
    qint64 GetLabourIntensityDone() const override;

    // Moves keep the duration; RebuildDuration recomputes it from the effort.
    void ChangeStartTime(qint64 t);
    void ChangeFinishTime(qint64 t);
    void RebuildDuration(qint64 tStart, qint64 tFinish);
    // Refreshes the assignments after a move.
    void UpdateResourceTimes();

    // Dynamic redistribution: whether the employees of one role would not end (nFlag 0, t
    // is the start) or begin (nFlag 1, t is the finish) together, and the redistribution.
    bool IsRedistributionNeeded(qint64 t, int nFlag);
    void RedistributeDynamic(qint64 t, int nFlag);

    // Appends the chain of finish_start_no_delay links through the task, in chain order.
    void GetNoDelayChain(class CSerials& list);
    // Whether the task has a finish_start_no_delay link on either side.
    bool HasNoDelayLink() const { return HasNoDelayPrevious() || HasNoDelayNext(); }
    // Closes the no-delay chain through the task; bOtherLinks also honours the other links
    // of the tasks moved.
    void AlignNoDelayChain(int bOtherLinks);
    // Moves the task where AlignNoDelayChain(0) leaves it, for a plain chain (no member with
    // two no-delay links on one side) whose members move by their calendars alone: the moves
    // that cannot change this task's place are left out, so the other members may be left
    // anywhere.
    void AlignNoDelayChainForOwnPlace();
    // Moves the task until its progress time lies at or just before t.
    void AlignProgressTime(qint64 t);
    // Latest end of work implied by the timesheet bookings; 0 without employees.
    qint64 GetTimeSheetFinishTime();

    // Slots 36 and 37: working seconds of a typical day and of a week.
    qint64 GetWorkSecondsPerDay() const override;
    qint64 GetWorkSecondsPerWeek() const override;
    // Which calendar a resource works on in this task: 0 its own, 1 its team's, 2 the
    // task's, 3 the parent pack's, 4 the one inherited from above.
    int GetResourceCalendarSource(int nType, int nId) const;
    // Applies an external patch element ("name", "code", dates, "percent", "resource").
    void LoadPatchXML(const class CXmlNode& element);
    // Paints in the task's Gantt row the absence days of the resources that carry its work:
    // its employees, else its teams, collected into one map, so that a day shows once.
    // Nothing for a task without a row.
    void DrawCalendarExeptions(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                               int nViewType, bool bText, qint64 tOrigin) const;

    // Whether any employee assignment holds timesheet entries: such a task is not moved.
    bool HasEmployeeTimeSheet() const;
    // Deadline-driven ("trusted_scheduling") project.
    bool IsTrustedScheduling() const;
    // The project's step time, seconds (3600 without a configuration).
    qint64 GetStepTime() const;

private:
    // The pool calendar of the task's inherited calendar id, or null.
    class CCalendar* GetProjectCalendar() const;
    qint64 CalendarStartTime(qint64 t) const;
    qint64 CalendarFinishTime(qint64 t) const;
    qint64 CalendarPrimaryStartTime(qint64 t, int nFlag) const;
    qint64 CalendarStartOfDuration(qint64 nDuration, qint64 tFinish, qint64 nStep, int nAlign) const;
    qint64 CalendarFinishOfDuration(qint64 nDuration, qint64 tStart, qint64 nStep, int nAlign) const;
    // The tail of both moves: the duration from the assignments under dynamic
    // redistribution, then the assignments' times.
    void CompleteMove();
    // Start of B for a no-delay link L into it, raised by B's other incoming links.
    qint64 NoDelayStartOf(class CSerial* pSerial, int bOtherLinks);
    // Finish of A for a no-delay link L out of it, lowered by A's other outgoing links.
    qint64 NoDelayFinishOf(class CSerial* pSerial, int bOtherLinks);

public:
    // --- end of tasktime ---

    // --- serial ---
    // --- end of serial ---

    // --- lead ---
    // Shifts the task, keeping its work, so that its progress time lies at or just before t.
    void MoveProgressToTime(qint64 t);
    // Seconds of work of the task for the filter (null: all): the resource record's work
    // volume plus the task's share of the shared machines (else machine roles) above it.
    qint64 GetWorkVolume(const CResourceFilter* pFilter) const;
    // Each employee assignment takes the utilisation of its role's assignment (1.0 when the
    // task has none); the role volumes are divided anew and the duration follows.
    void UpdateEmployeeRoleFactors();
    // --- end of lead ---

    // --- taskres ---
    // The task's resources, demand curves and costs beyond the shape interface
    // (TaskResources.cpp, TaskQuantitys.cpp). Curves and lists handed in are only added to.

    // The shared assignments that carry the task: those of the machine kind (5) in the
    // parent pack or any ancestor whose task list holds the task, else those of the
    // machine-role kind (4); the kind found, or -1 with none.
    int GetTaskShareds(QList<const class CResourceShared*>& list) const;
    // Volume of the assignments passing the filter (null: all) plus the task's share of
    // each shared assignment of GetTaskShareds that the filter selects under its kind.
    qint64 GetFilterVolume(const CResourceFilter* pFilter) const;
    // The cost items of the task up to the time dFraction of its work is done: the
    // record's items and the shared assignments' costs spread over the working stretches,
    // the item that spans the cut prorated.
    void CollectPeriodCosts(CPeriodCosts& list, const CResourceFilter* pFilter, double dFraction) const;
    // Adds the demand of the shared assignments of the parent and every ancestor that the
    // filter selects (kinds 0-5 with a selection) within the window (null: all time).
    void GetParentSharedQuantitys(CResourceQuantitys& curve, const CResourceFilter& filter,
                                  const STimeWindow* pWindow) const;
    void GetSharedQuantitys(CResourceQuantitys& curve, const CResourceFilter& filter, const STimeWindow* pWindow) const
    {
        GetParentSharedQuantitys(curve, filter, pWindow);
    }
    // Adds the demand for the filter spread over the float window [earliest start, latest
    // finish] times dFactor, leaning to the side with less work in the no-delay chain.
    void GetOptimizationQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, double dFactor);
    void GetSpreadQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, double dFactor)
    {
        GetOptimizationQuantitys(curve, pFilter, dFactor);
    }
    // Employees having the role minus the role's demand, substitutes left out, in the
    // project's effort unit; 0.0 without demand or within 60 seconds.
    double GetRoleVolume(int nRoleId) const;
    // Kind 0: the employee-role assignments derived anew from the employees' roles; kind 4:
    // the machine-role assignments from the machines. Other kinds do nothing.
    void RebuildRolesFromResources(int nKind);
    // Whether an employee assignment holds at least one time-sheet entry.
    bool IsResourceTimeSheet() const;
    // --- end of taskres ---

    // --- conflict ---
    // Conflicts (TaskConflict.cpp). Kinds: 1 late against the status date, 2 resource
    // overload, 3 effort cannot be met, 4 staffing shortfall, 5 shortfall of assigned
    // staff, 6 negative reserve of a link to another project; 7 asks for any of them in the
    // order 1, 3, 2, 4, 5, 6. GetConflictState, GetConflictText and IsResourceOverload are
    // the shape interface's (declared above).

    // The days of the task on which the resource (kind, id) does not work although the
    // project calendar does, the employee's work start and end cutting into the task, or
    // else the resource calendar's name when its week differs; items separated by "\r".
    QString GetResourceCalendarConflictText(int nKind, int nId) const;
    // One line per other task using the resource (kind, id) during the task: its dates,
    // its project in parentheses when that is not this one, its number and name.
    QString GetResourceUsageConflictText(int nKind, int nId) const;

    // Splitting (TaskSplit.cpp). Split kinds: 0 percent, 1 physical quantity, 2 effort,
    // 3 duration, 4 cost; the ratio is the first part's share, 0.0-1.0.
    struct SSplitPoint {
        qint64 time = 0;
        double dRatio = 0.0;
    };
    QString GetSplitUnitText(int nKind) const;
    // The ratio of a value entered in the kind's measure.
    double GetSplitRatio(int nKind, double dValue) const;
    // The first part's value at the ratio, 2 decimals, with the unit when bUnit is set;
    // empty when the kind has no measure on this task.
    QString GetSplitValueText(int nKind, double dRatio, bool bUnit) const;
    // Whether a split at the ratio leaves a second part worth having.
    bool CanSplit(int nKind, double dRatio) const;
    // The points after the progress time where the work resumes after a pause, each with
    // the share of working time before it; at most nMax (0: all). Empties the list first.
    void GetSplitPoints(QList<SSplitPoint>& arrPoints, int nMax) const;
    // Cuts the task: this task keeps the share dRatio (the booked part when an employee has
    // booked time), the returned new task takes the rest, follows it, carries the same
    // UUID, its successors and its group; bConnect links the two parts finish_start.
    CTask* Split(double dRatio, bool bConnect, bool bSubItem);

private:
    bool HasConflict(int nKind) const;
    QString GetLateConflictText() const;
    QString GetOverloadConflictText() const;
    QString GetEffortConflictText() const;
    QString GetEmployeeShortfallText() const;
    QString GetMachineShortfallText() const;
    void SplitProportional(CTask* pSecond, double dRatio);
    void SplitBooked(CTask* pSecond);
    void SplitLowerVolumes(CTask* pSecond, double dRatio);

public:
    // --- end of conflict ---
};
