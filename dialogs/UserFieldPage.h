#pragma once

// The twenty user fields of the selected task, subproject or project as a list: number, name,
// value. The project's page edits names and values; a task's or subproject's page only the
// values, and a field that the project computes (its project text holds a "%") is shown grey
// with the project's template text and cannot be edited there.
#include "dialogs/BasePage.h"
#include "foundation/Settings.h"

class CShape;

class CUserFieldPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20430;
    static constexpr int IDC_LIST = 17302;

    CUserFieldPage();
    ~CUserFieldPage() override;

    void Load() override;
    bool Save() override;
    int GetHelpId() const override;
    // Writes the selected row's cells into the working copy.
    void OnUserFieldChange();
    // Whether field nIndex is computed for the shown task or subproject (grey and locked).
    bool IsLocked(int nIndex) const;

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    CShape* Shape() const;
    static void UserFieldCellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                    void* pContext);
    static void UserFieldCellEditMode(int& nEditMode, int nRow, int nColumn, void* pContext);
};
