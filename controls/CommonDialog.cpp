#include "controls/CommonDialog.h"

#include "controls/UnattendedAnswers.h"
#include "foundation/MessageBox.h"
#include "foundation/UnattendedMode.h"

#include <QTimer>

#include <memory>

CCommonDialog::~CCommonDialog() = default;

int CCommonDialog::DoModal()
{
    std::unique_ptr<QDialog> pDialog(MakeDialog(m_pParent));
    if (!pDialog)
        return IDCANCEL;
    bool bUnattendedOk = false;
    if (g_bTestModeDialogs) {
        QDialog* pRaw = pDialog.get();
        QTimer::singleShot(std::max(0, g_nTestModeDialogDelayMs), pRaw, [pRaw, &bUnattendedOk] {
            bUnattendedOk = CUnattendedAnswers::TakeDialogOk();
            pRaw->done(bUnattendedOk ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    const int nResult = pDialog->exec();
    if (nResult != QDialog::Accepted)
        return IDCANCEL;
    if (bUnattendedOk)
        TakeUnattendedAnswer();
    else
        ReadAnswer(pDialog.get());
    return IDOK;
}
