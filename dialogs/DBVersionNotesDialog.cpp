#include "dialogs/DBVersionNotesDialog.h"

#include "controls/WindowPlacement.h"
#include "foundation/Settings.h"

#include <QPlainTextEdit>

CDBVersionNotesDialog::CDBVersionNotesDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CDBVersionNotesDialog::~CDBVersionNotesDialog() = default;

QPlainTextEdit* CDBVersionNotesDialog::GetNotesEdit() const
{
    return qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_NOTES));
}

bool CDBVersionNotesDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    QPlainTextEdit* pNotes = GetNotesEdit();
    if (!pNotes)
        return false;
    // Tab leaves the field; the notes hold text only.
    pNotes->setTabChangesFocus(true);
    pNotes->setPlainText(m_strNotes);
    SetAnchor(IDC_NOTES, 0, 0, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    if (!g_settings.Placement.DBVersionNotesDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.DBVersionNotesDialog);
    pNotes->setFocus();
    return false;
}

void CDBVersionNotesDialog::OnOK()
{
    if (const QPlainTextEdit* pNotes = GetNotesEdit())
        m_strNotes = pNotes->toPlainText();
    CVelmoraxDialog::OnOK();
}

void CDBVersionNotesDialog::done(int nResult)
{
    if (!m_bPlacementStored && GetNotesEdit()) {
        m_bPlacementStored = true;
        g_settings.Placement.DBVersionNotesDialog = GetWindowPlacementText(this);
    }
    CVelmoraxDialog::done(nResult);
}
