#pragma once

// The baseline comparison pages of a task, one per resource kind: a row for every resource
// of the kind assigned to the task in the baseline, now, or both. An assignment of one side
// is matched with the other side's assignment of the same resource id; a side without the
// task, the assignment or a pool shows "-" in every value column.
#include "dialogs/PlanResourcePage.h"

#include "foundation/XmlNode.h"

#include <QStringList>

#include <functional>

class CResourceReference;
class CResourceVirtual;
class CTask;

class CPlanTaskResourcePage : public CPlanResourcePage
{
public:
    // One side of a row with an assignment: its task, pool, assignment and pool item.
    struct SSide {
        const CTask* pTask = nullptr;
        CResourceReference* pPool = nullptr;
        const CResourceVirtual* pAssignment = nullptr;
        CXmlNode node;
    };

    CPlanTaskResourcePage(unsigned nCaptionId, int nHelpId);
    ~CPlanTaskResourcePage() override;

    void Load() override;
    QString GetColumnWidths() const override;
    void SetColumnWidths(const QString& strText) override;
    virtual void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                            CResourceReference* pCurrentPool) = 0;

    // The "name" of the element that encloses the item.
    static QString GroupName(const SSide& side);
    // The item's cost rate at the task's start, with its cost exceptions.
    static QString CostRateText(const SSide& side, int nKind);
    // The assignment's cost.
    static QString CostText(const SSide& side, int nKind);
    // The display name of a referenced record with its id; empty for no reference.
    static QString ReferenceName(const SSide& side, int nKind, int nId);

protected:
    // Fills the row from both sides; texts gives the value columns of a side.
    void FillRow(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                 CResourceReference* pCurrentPool, const std::function<QStringList(const SSide&)>& texts);

private:
    QString& WidthSetting() const;
};
