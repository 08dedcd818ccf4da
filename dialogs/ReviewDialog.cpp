#include "dialogs/ReviewDialog.h"

CReviewDialog::CReviewDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CReviewDialog::~CReviewDialog() = default;

bool CReviewDialog::OnCmdMsg(int nId, int nCode)
{
    if (nId == IDC_RATE || nId == IDC_FEEDBACK || nId == IDC_LATER) {
        EndDialog(nId);
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}
