#pragma once

// The timesheet of an employee selected in a resource view: one upper row per task that
// loads the employee (number, name), each with the employee's assignment on it, or with
// the assignment of another employment of the same person. The rows show the document's
// tasks themselves, so the booked field only shows here.
#include "dialogs/BaseTimeSheetPage.h"

class CTask;
class CResourceVirtual;

class CUseTimeSheetPage : public CBaseTimeSheetPage
{
public:
    static constexpr int nHelpId = 21915;

    CUseTimeSheetPage();
    ~CUseTimeSheetPage() override;

    void Load() override;
    int GetTypeResource() const override { return 2; }

    QString& LayoutSetting(bool bWidths, bool bLower) const override;

    // The employee's assignment on the task, else the first of another employment of the
    // same person (same pool group: id / step equal); null when the task has neither.
    static CResourceVirtual* FindAssignment(const CTask* pTask, int nEmployee, int nStep);
};
