#pragma once

// The time-sheet entries the server reported for the tasks of a pack and not yet taken in:
// one row per task with such entries (its reported periods below it, with the employee,
// the period and the hours) and a choice per task of what the following time-sheet pass
// does: leave the entries pending, take them in, or take them in and re-time or delete the
// links that the booked work then breaks. OK writes the choices into the tasks' time-sheet
// flags; Cancel leaves the flags as they were.
#include "controls/VelmoraxDialog.h"

class CPack;
class CTask;
class QTreeWidget;
class QTreeWidgetItem;

class CTimeSheetDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20014;
    static constexpr int nHelpId = 21626;
    enum { IDC_LIST = 17530, IDC_ACTION = 17531, IDC_ACTION_TEXT = 17532, IDC_ALL = 17533 };
    enum { nColumnTask, nColumnEmployee, nColumnStart, nColumnFinish, nColumnHours, nColumnAction, nColumnCount };
    // The choices, as the time-sheet flag of a task holds them.
    static constexpr int nActionKeep = 0;
    static constexpr int nActionApply = 1;
    static constexpr int nActionRetimeLinks = 3;
    static constexpr int nActionDeleteLinks = 4;

    explicit CTimeSheetDialog(QWidget* pParent = nullptr);
    ~CTimeSheetDialog() override;

    // The pack whose tasks are listed (not owned; set before the dialog runs).
    CPack* m_pPack = nullptr;

    // Whether a task has reported entries not yet taken in.
    static bool HasPendingEntries(const CTask* pTask);

    QTreeWidget* GetList() const { return m_pList; }
    CTask* GetTask(const QTreeWidgetItem* pItem) const;
    // The choice for the task of the row (a top-level row or an entry below it).
    int GetAction(const CTask* pTask) const;
    void SetAction(const CTask* pTask, int nAction);
    // The choice for every listed task.
    void SetActionAll(int nAction);

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void Load();
    void OnSelect();
    QTreeWidgetItem* FindRow(const CTask* pTask) const;

    QTreeWidget* m_pList = nullptr;
};
