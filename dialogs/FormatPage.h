#pragma once

// The label texts the charts print around a task or subproject: a shape's seven own texts,
// or, for the project, the fourteen defaults (seven for tasks, seven for subprojects) that
// shapes use where their own text is empty. A second list offers every field code; a
// double click appends the code to the selected text.
#include "dialogs/BasePage.h"

class CFormatPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20445;
    static constexpr int nFieldCodes = 64;
    enum {
        IDC_FIELDS = 17312,
        IDC_FORMATS = 17305,
        IDC_BETWEEN = 19542,
    };

    CFormatPage();
    ~CFormatPage() override;

    void Load() override;
    bool Save() override;
    int GetHelpId() const override;
    void OnTextAddField();
    // The shape field codes in row order, and their descriptions.
    static const QStringList& GetFieldCodes();
    static QString GetFieldDescription(int nRow);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    // The groups the panel kind edits: 0 task texts, 1 subproject texts.
    QList<int> Groups() const;
};
