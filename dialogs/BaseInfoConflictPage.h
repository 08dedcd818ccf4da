#pragma once

// One kind of conflict of the project's tasks as a list: late tasks (1), overloaded
// resources (2), lost resources (3), negative balances (4) and balances of kinds assigned
// directly (5). Cells carrying a shortfall are coloured; a double click shows the task.
// Read-only. Each kind keeps its own column layout for the program's run.
#include "dialogs/BasePage.h"
#include "foundation/ColorHls.h"

class CPack;
class CTask;

class CBaseInfoConflictPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20174;
    enum { IDC_LIST = 17260 };
    enum {
        COL_TEXT,
        COL_NUMBER,
        COL_NAME,
        COL_CODE,
        COL_STATUS,
        COL_EFFORT,
        COL_COMPENSATOR,
        COL_DURATION,
        COL_START,
        COL_START_DATE,
        COL_START_WEEK,
        COL_FINISH,
        COL_FINISH_DATE,
        COL_FINISH_WEEK,
        COL_EMPLOYEE_BALANCE,
        COL_MACHINE_BALANCE,
        COL_COUNT
    };

    CBaseInfoConflictPage(unsigned nCaptionId, int nHelpId);
    ~CBaseInfoConflictPage() override;

    void Load() override;
    void OnFrontTaskDblClick();
    int GetTypeConflict() const { return m_typeConflict; }

    // The program-wide layout of the page's kind.
    virtual QString GetColumnWidths() const;
    virtual void SetColumnWidths(const QString& strText);
    virtual QString GetColumnVisibles() const;
    virtual void SetColumnVisibles(const QString& strText);
    virtual int GetSortColumn() const;
    virtual void SetSortColumn(int nColumn);
    virtual bool GetSortAscending() const;
    virtual void SetSortAscending(bool bAscending);
    // Keeps the list's layout in the program-wide values (the window's end does it too).
    void StoreLayout();

    // The panel's current pack, the project for the information kind.
    static CPack* CurrentPack(const CSuperDialog* pSuperDialog);
    // The tasks of the pack: its own, then every task below each subpack in list order.
    static QList<CTask*> CollectTasks(const CPack* pPack);

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool OnListNotify(int nCtrlId, int nCode) override;

    int m_typeConflict = 7;

private:
    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
};
