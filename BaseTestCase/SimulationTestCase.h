#pragma once

// The base of the suites that drive the running program the way a user does: it finds the
// main frame, the main view and the document, and changes the model only through the
// properties panel (g_pSuperDialog), the Gantt list of the main view and the panel's apply
// message. Each helper moves the keyboard focus to the control it drives, puts a value into
// it or clicks it, and then empties the event queue (PumpMessages), so that every signal,
// posted message and command the user's action causes has run before the next helper
// starts. Controls are found by their control ids (the "ctrlId" of the dialog templates).
//
// The read-backs take the panel's working copy of the shown task, in the project's duration
// and work units, rounded (halves away from zero) so that a suite compares them exactly with
// decimal literals. Nothing here is owned: the frame, view, document and panel live on.
// Everything runs on the user-interface thread, inside a test that the self-test mode runs.
#include <cppunit/TestCase.h>

#include <QString>

class CBasePage;
class CKalmoroDoc;
class CKalmoroView;
class CMainFrame;
class CResourceVirtual;
class CTask;
class QWidget;

class CSimulationTestCase : public CppUnit::TestCase
{
public:
    // The kinds the suites write (TYPERESOURCE).
    static constexpr int typeResourceEmployeeRole = 0;
    static constexpr int typeResourceTeam = 1;
    static constexpr int typeResourceEmployee = 2;
    static constexpr int typeResourceMachineRole = 4;
    static constexpr int typeResourceMachine = 5;

    // Control ids of the panel and its pages that the helpers drive.
    enum {
        IDC_TYPE_FIXED = 15580,
        IDC_TASK_NAME = 16420,
        IDC_LABOUR_INTENSITY = 16999,
        IDC_DURATION = 16240,
        IDC_START_DATE = 16890,
        IDC_START_TIME = 16910,
        IDC_ARRANGE_FINISH = 17421,
        IDC_FINISH_DATE = 16380,
        IDC_FINISH_TIME = 16400,
        IDC_REDISTRIBUTION_DYNAMIC = 15431,
        IDC_DELAY_TYPE = 15594,
        IDC_DELAY = 16141,
        IDC_PRIVATE = 17279,
        IDC_ENABLE = 17220,
        IDC_SELECTED = 17260,
    };

    // The application's main window and its active view and document; a conversion that
    // fails stores none.
    void AttachToMainFrame();
    // Makes the main frame the active window (the keyboard focus lives there).
    void ActivateMainFrame();
    // Runs everything waiting in the event queue (posted events, timers due, deferred
    // deletes) until it is empty; it does not wait for more.
    static void PumpMessages();
    // Waits that many milliseconds, then lets the application idle (PumpMessages).
    static void IdleFor(int nMilliseconds);
    // The wait of IdleFor; tests put one in that records instead of sleeping. Answers the
    // previous one.
    using WaitFunction = void (*)(int nMilliseconds);
    static WaitFunction SetWaitFunction(WaitFunction pfnWait);

    // Pages of the panel's sheet.
    CBasePage* ActivateFirstPage();
    // The resource page of that TYPERESOURCE kind; the active one stays when it already
    // serves the kind (and is not page 0).
    CBasePage* ActivatePage(int nTypeResource);

    // Panel fields.
    void SelectTaskType(int nType);
    void SetTaskName(const QString& strText);
    void SetTaskLabourIntensity(const QString& strText);
    void SetTaskDuration(const QString& strText);
    // Date texts "dd.mm.yy hh:mm".
    void SetTaskStartTime(const QString& strText);
    void SetTaskFinishTime(const QString& strText);
    void SetDynamicRedistribution(bool bState);

    // The link page (it must be the active page).
    void SelectLinkDelayType(int nType);
    void SetLinkDelay(const QString& strText);

    // Resource pages.
    void AssignResource(int nTypeResource, int nId);
    void SetResourceCell(int nTypeResource, int nId, int nColumn, const QString& strText);

    // The cell of the given column in the Gantt list's selected row; the list applies it at
    // once.
    void EditSelectedRowCell(int nColumn, const QString& strText);

    // Applies the panel's pending changes to the model (message 1072) and pumps.
    void ApplyProperties();

    // Read-backs of the panel's working copy.
    double GetScaledTaskDuration() const;
    double GetScaledTaskLabourIntensity() const;
    double GetScaledTaskDurationDone() const;
    double GetScaledTaskLabourIntensityDone() const;
    double GetScaledTaskDurationUnDone() const;
    double GetScaledTaskLabourIntensityUnDone() const;
    double GetScaledResourceLabourIntensity(int nTypeResource, int nId) const;
    double GetScaledResourceLabourIntensityCompensator(int nTypeResource, int nId) const;
    double GetResourceEfficiency(int nTypeResource, int nId) const;
    double GetResourceUtilization(int nTypeResource, int nId) const;
    // The assignment's quantity, a whole number.
    double GetResourceQuantity(int nTypeResource, int nId) const;
    double GetResourceUtilizationAdd(int nTypeResource, int nId) const;
    double GetResourceReady(int nTypeResource, int nId) const;

    // The program's main window: the main frame among the top-level windows, the visible
    // one first.
    static CMainFrame* FindMainFrame();
    // The panel's working copy of the shown task; fails the test when the panel shows none.
    static CTask& PanelTask();

    CMainFrame* m_pMainFrame = nullptr;
    CKalmoroView* m_pKalmoroView = nullptr;
    CKalmoroDoc* m_pKalmoroDoc = nullptr;

protected:
    // A control of the panel itself, or of its active page.
    static QWidget* PanelControl(int nId);
    static QWidget* ActivePageControl(int nId);
    // Focus, then a press and release of the left button on the control.
    static void Click(QWidget* pControl);
    static void SetEditText(QWidget* pEdit, const QString& strText);
    // The date and time-of-day controls of the active page both to t, then pumps.
    static void SetDateAndTime(int nDateId, int nTimeId, qint64 t);
    // The assignment the read-backs need; fails the test when the task has none.
    static const CResourceVirtual& Assignment(int nTypeResource, int nId);
    // The work unit of the root pack the panel keeps for the shown task, in seconds.
    static double WorkUnitSeconds();
    // The duration and work units of the working copy's root pack, in seconds.
    static double DurationUnitSeconds();
    static double TaskWorkUnitSeconds();
};
