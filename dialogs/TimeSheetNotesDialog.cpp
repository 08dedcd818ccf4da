#include "dialogs/TimeSheetNotesDialog.h"

#include <QPlainTextEdit>

CTimeSheetNotesDialog::CTimeSheetNotesDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CTimeSheetNotesDialog::~CTimeSheetNotesDialog() = default;

QPlainTextEdit* CTimeSheetNotesDialog::GetNotesEdit() const
{
    return qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_NOTES));
}

void CTimeSheetNotesDialog::DoDataExchange(bool bSave)
{
    CCustomDialog::DoDataExchange(bSave);
    QPlainTextEdit* pNotes = GetNotesEdit();
    if (bSave) {
        m_strLabel = GetItemText(IDC_LABEL);
        if (pNotes && pNotes->toPlainText() != m_strShown) {
            QString strNotes = pNotes->toPlainText();
            strNotes.replace(u'\n', QStringLiteral("\r\n"));
            m_strNotes = strNotes;
        }
    } else {
        SetItemText(IDC_LABEL, m_strLabel);
        m_strShown = m_strNotes;
        m_strShown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_strShown.replace(u'\r', u'\n');
        if (pNotes)
            pNotes->setPlainText(m_strShown);
    }
}

bool CTimeSheetNotesDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    QPlainTextEdit* pNotes = GetNotesEdit();
    if (!pNotes)
        return false;
    // Tab leaves the field; the note holds text only.
    pNotes->setTabChangesFocus(true);
    DoDataExchange(false);
    SetAnchor(IDC_HEADLINE, 0, 0, 1, 0);
    SetAnchor(IDC_LABEL, 0, 0, 1, 0);
    SetAnchor(IDC_NOTES, 0, 0, 1, 1);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    pNotes->setFocus();
    pNotes->moveCursor(QTextCursor::End);
    return false;
}

void CTimeSheetNotesDialog::OnOK()
{
    DoDataExchange(true);
    CCustomDialog::OnOK();
}
