#pragma once

// The assistant's role page (employee roles or machine roles): per offered resource, highest
// cost first, the chosen tasks that ask for its role, each with the candidate's state there:
// whether the role is short and by how many units, whether the resource is on the task
// already or another item of its id block is, how available it is over the task and whether
// it works on another task at that time. A row whose role is short and which the resource is
// not on yet has a check box: the ticked rows are the pairs the assistant assigns, in list
// order. With none ticked it fills the roles by priority by itself.
#include "dialogs/AssistantPage.h"

#include <QList>
#include <QPair>

class CTask;

class CAssistantCandidatePage : public CAssistantPage
{
public:
    enum {
        COL_CHECK,
        COL_NUMBER,
        COL_TASK,
        COL_ROLE,
        COL_RESOURCE,
        COL_STATUS,
        COL_MISSING,
        COL_AVAILABILITY,
        COL_BUSY
    };

    CAssistantCandidatePage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId);

    bool OnSetActive() override;
    void AddColumns();
    void ReloadItems();
    // The row of a (task, resource id) pair, -1 when not listed.
    int FindRow(const CTask* pTask, int nId) const;
    const QList<QPair<CTask*, int>>& GetRowPairs() const { return m_listRows; }

protected:
    void OnListChange() override;

private:
    QList<QPair<CTask*, int>> m_listRows;
};
