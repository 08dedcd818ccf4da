#pragma once

// The timesheet of the task in the panel: one upper row per employee assignment of the
// working copy (id, person, code). Bookings made here go into the working copy and reach
// the document with the panel's OK like every other change of the task.
#include "dialogs/BaseTimeSheetPage.h"

class CTaskTimeSheetPage : public CBaseTimeSheetPage
{
public:
    static constexpr int nHelpId = 21482;

    CTaskTimeSheetPage();
    ~CTaskTimeSheetPage() override;

    void Load() override;
    int GetLastId() const override { return 0; }
    int GetTypeResource() const override { return 6; }
    void Activate() override {}
    bool IsBookingEditable() const override { return true; }

    // The layouts are shared by every task timesheet page while the program runs.
    QString& LayoutSetting(bool bWidths, bool bLower) const override;
};
