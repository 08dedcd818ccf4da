#pragma once

// Edits the note of a time-sheet record: the record's name as the headline, a label naming
// what the note belongs to, and the note's text. The caller sets the three texts before
// DoModal and reads the note back after OK; Cancel leaves it as it was. A note comes back
// with CR LF line ends, the form the records keep; an untouched note comes back as it went in.
#include "dialogs/CustomDialog.h"

class QPlainTextEdit;

class CTimeSheetNotesDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20081;
    static constexpr int nHelpId = 21626;
    enum { IDC_NOTES = 16430 };

    CTimeSheetNotesDialog();
    ~CTimeSheetNotesDialog() override;

    // The record's name is the headline (m_strHeadline).
    QString m_strLabel;
    QString m_strNotes;

    QPlainTextEdit* GetNotesEdit() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool bSave) override;
    void OnOK() override;

private:
    // The note as the edit showed it when the dialog opened.
    QString m_strShown;
};
