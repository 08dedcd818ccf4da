#pragma once

// Ticks any number of tasks of a list, for example the tasks that share a resource. The
// ticks live in the dialog; after OK the caller takes the ticked tasks.
#include "dialogs/CustomDialog.h"

#include <QList>

class CIconEditListCtrlExt;
class CImageList;
class CTask;

class CSelectTaskDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20060;
    static constexpr int nHelpId = 21800;
    enum { IDC_LIST = 17290 };

    CSelectTaskDialog();
    ~CSelectTaskDialog() override;

    QList<CTask*> m_tasks;
    // The tick of each task of m_tasks, same order.
    QList<int> m_arrSelect;

    // Ticks the tasks whose number text equals one of the ";"-separated parts; clears the
    // other ticks first.
    void SetValue(const QString& strValue);
    QList<CTask*> GetTicked() const;
    void LoadItems();
    void SetStatus(int nRow, int nValue);
    CIconEditListCtrlExt* GetList() const { return m_pList; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    int GetListId() const override { return IDC_LIST; }
    bool event(QEvent* pEvent) override;

private:
    CIconEditListCtrlExt* m_pList = nullptr;
    CImageList* m_pImages = nullptr;
};
