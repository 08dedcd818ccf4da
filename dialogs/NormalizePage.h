#pragma once

// One page of the normalisation wizard: the differing records of one kind (or of the
// calendars) of the project, each with the pool record it becomes or the choice to add
// it to the pool; the target of the selected record is chosen in the combo box below.
#include "controls/VelmoraxPropertyPage.h"

#include <QList>

#include "dialogs/NormalizeMapping.h"

class QComboBox;
class QTreeWidget;

class CNormalizePage : public CVelmoraxPropertyPage
{
public:
    enum { IDC_TEXT = 17406, IDC_LIST = 17407, IDC_TARGET_TEXT = 17408, IDC_TARGET = 17409 };
    enum { nColumnId, nColumnCode, nColumnProject, nColumnTarget, nColumnCount };

    CNormalizePage(int nList, CNormalizeMapping& mapping, CResourceReference& pool, CResourceReference& projectPool);
    ~CNormalizePage() override;

    int GetList() const { return m_nList; }
    QTreeWidget* GetRecordList() const { return m_pList; }
    QComboBox* GetTargetCombo() const { return m_pTarget; }
    // The combo entry of a target (nAddToPool first, then the pool's records).
    int GetTargetIndex(int nTarget) const;
    // Sets the target of the record in the row (the row's text follows).
    void SetTarget(int nRow, int nTarget);

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;

private:
    void OnSelectRow();
    void OnChangeTarget(int nIndex);
    QString GetTargetText(int nTarget) const;

    int m_nList;
    CNormalizeMapping& m_mapping;
    CResourceReference& m_pool;
    CResourceReference& m_projectPool;
    QList<CNormalizeMapping::SRecord> m_listRecords;
    QTreeWidget* m_pList = nullptr;
    QComboBox* m_pTarget = nullptr;
    bool m_bFilling = false;
};
