#pragma once

// How far the project has come: task counts (complete, started, not started), the
// duration-weighted completion, the time reserve to the project's finish, and the front
// tasks (those whose predecessors are all complete) with their deviation from the status
// date. A double click shows a front task. Read-only.
#include "dialogs/BasePage.h"

class CPack;
class CTask;

class CInfoGeneralPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20170;
    static constexpr int nHelpId = 21210;
    enum {
        IDC_LIST = 17250,
        IDC_TASKS = 16640,
        IDC_COMPLETE = 16650,
        IDC_STARTED = 16670,
        IDC_NOT_STARTED = 16660,
        IDC_COMPLETION = 16530,
        IDC_RESERVE = 16690,
        IDC_UNIT = 18740,
    };

    CInfoGeneralPage();
    ~CInfoGeneralPage() override;

    void Load() override;
    void OnFrontTaskDblClick();
    // The front tasks among the collected tasks, in collection order: a breadth-first pass
    // from the tasks without predecessors through complete tasks only.
    static QList<const CTask*> FindFrontTasks(const QList<CTask*>& tasks);
    // Calendar seconds of a duration unit 0-4.
    static qint64 CalendarUnitSeconds(int nUnit);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    void SetText(int nId, const QString& strText);
};
