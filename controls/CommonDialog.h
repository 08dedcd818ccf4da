#pragma once

#include <QDialog>
#include <QPointer>

// What the file, font, colour and print dialogs share: a modal run that answers IDOK or
// IDCANCEL, and in the unattended mode (g_bTestModeDialogs) a timer that ends the shown
// dialog after g_nTestModeDialogDelayMs with OK while g_nTestModeDialogOk counts down,
// taking the queued answer (CUnattendedAnswers), else with Cancel.
class CCommonDialog
{
public:
    virtual ~CCommonDialog();
    CCommonDialog(const CCommonDialog&) = delete;
    CCommonDialog& operator=(const CCommonDialog&) = delete;

    // IDOK or IDCANCEL.
    int DoModal();

protected:
    explicit CCommonDialog(QWidget* pParent) : m_pParent(pParent) {}

    // The Qt dialog to run, made for this run and owned by the caller of DoModal.
    virtual QDialog* MakeDialog(QWidget* pParent) = 0;
    // The dialog ended with OK through the user: read the answer from it.
    virtual void ReadAnswer(QDialog* pDialog) = 0;
    // The dialog ended with OK in the unattended mode: take the queued answer, if any.
    virtual void TakeUnattendedAnswer() = 0;

private:
    QPointer<QWidget> m_pParent;
};
