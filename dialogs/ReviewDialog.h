#pragma once

// Asks the user to rate the program, send feedback or be reminded later (template 20100).
// The dialog ends with the id of the pressed button (15355, 15356, 15357), or 2 when it is
// closed otherwise.
#include "controls/VelmoraxDialog.h"

class CReviewDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20100;
    enum { IDC_RATE = 15355, IDC_FEEDBACK = 15356, IDC_LATER = 15357 };

    explicit CReviewDialog(QWidget* pParent = nullptr);
    ~CReviewDialog() override;

    bool OnCmdMsg(int nId, int nCode) override;
};
