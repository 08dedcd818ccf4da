#pragma once

// Second page of the position sheet: every task of the pack's subtree with its whole
// amount, the remainder no position has, and its share in each position, in the unit of the
// chosen split kind. Pack rows head their tasks and are not edited.
#include "dialogs/PositionPage.h"

#include <QtGlobal>

using COLORREF = quint32;

class CPack;
class CTask;

class CPositionTaskPage : public CPositionPage
{
public:
    static constexpr int nTemplateId = 20448;
    static constexpr int nHelpId = 21710;
    enum { IDC_TYPE_SPLIT = 15591 };
    enum { COL_NUMBER, COL_NAME, COL_WHOLE, COL_REST, COL_FIRST_POSITION };

    explicit CPositionTaskPage(CPositionSheet* pSheet);

    bool OnSetActive() override;
    void AddColumns();
    void ReloadItems();
    void AddPack(CPack* pPack, int nLevel);
    void AddTask(CTask* pTask, int nLevel);
    void OnSelchangeTypeSplit();

    // The sound of a share cut down to what remains; null: the system's beep.
    static void (*s_pfnBeep)();

protected:
    bool OnInitDialog() override;
    void OnListChange() override;

private:
    static void CellEditMode(int& nEditMode, int nRow, int nColumn, void* pContext);
    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
    CTask* FindTask(qint64 nId) const;
    // Column 3 of a task row from the sum of its shares.
    void SetRest(int nRow, const CTask* pTask, double dSum);
};
