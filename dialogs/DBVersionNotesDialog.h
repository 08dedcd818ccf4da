#pragma once

// Asks for the notes of a version about to be saved on the integration server; after OK the
// notes text is readable.
#include "controls/VelmoraxDialog.h"

#include <QString>

class QPlainTextEdit;

class CDBVersionNotesDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20143;
    enum { IDC_NOTES = 17620 };

    explicit CDBVersionNotesDialog(QWidget* pParent = nullptr);
    ~CDBVersionNotesDialog() override;

    // The notes: shown when the dialog opens, the typed text after OK.
    QString m_strNotes;

    QPlainTextEdit* GetNotesEdit() const;

    void done(int nResult) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool m_bPlacementStored = false;
};
