#include "dialogs/PlanCostPage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "dialogs/PlanGeneralPage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"

#include <QLineEdit>

namespace
{
QString Money(double dValue)
{
    return FormatTwoDecimals(dValue, {}, true);
}
} // namespace

CPlanCostPage::CPlanCostPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CPlanCostPage::~CPlanCostPage() = default;

QLineEdit* CPlanCostPage::Field(int nId) const
{
    return Item<QLineEdit>(nId);
}

void CPlanCostPage::SetField(int nId, const QString& strText)
{
    if (QLineEdit* pEdit = Field(nId))
        pEdit->setText(strText);
}

void CPlanCostPage::Colour(std::initializer_list<int> ids, bool bDifference)
{
    for (const int nId : ids)
        CPlanGeneralPage::SetFieldColours(Field(nId), bDifference);
}

void CPlanCostPage::Show(int nId, bool bShow)
{
    if (QWidget* pItem = FindItem(nId))
        pItem->setVisible(bShow);
}

bool CPlanCostPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        pEdit->setReadOnly(true);
    m_bCreated = true;
    return true;
}

CPlanCostPage::SCosts CPlanCostPage::GetCosts(const CShape& shape)
{
    // The shape's own resources in the filter: the total with every kind and the extra
    // costs, then one kind at a time without them.
    SCosts costs;
    costs.dTotal = shape.GetResourceCost(true, true, true, true, true, true, true, 0, nullptr);
    for (int nKind = 0; nKind < 6; ++nKind)
        costs.arrKinds[nKind] = shape.GetResourceCost(false, nKind == 0, nKind == 1, nKind == 2, nKind == 3, nKind == 4,
                                                      nKind == 5, 0, nullptr);
    costs.dPayment = shape.GetPaymentCost();
    return costs;
}

int CPlanCostPage::GetPersonnelKind(const CShape& shape)
{
    if (shape.IsPack())
        return 0;
    const CResource& resource = static_cast<const CTask&>(shape).GetResource();
    for (const int nKind : {2, 1, 0}) {
        if (!resource.GetResourceVirtuals(nKind).IsEmpty())
            return nKind;
    }
    return 0;
}

int CPlanCostPage::GetMachineKind(const CShape& shape)
{
    if (shape.IsPack())
        return 4;
    return static_cast<const CTask&>(shape).GetResource().GetResourceVirtuals(5).IsEmpty() ? 4 : 5;
}

void CPlanCostPage::CompareAcross(int nPlanKind, int nCurrentKind, const SCosts& b, const SCosts& c, int nAcrossId,
                                  std::initializer_list<int> kinds)
{
    const bool bAcross = nPlanKind != nCurrentKind;
    if (bAcross) {
        // The cells that only mirror the kind's absence on the other side stay plain.
        Colour({arrKindFields[nPlanKind][1], arrKindFields[nCurrentKind][0]}, false);
        if (b.arrKinds[nPlanKind] != c.arrKinds[nCurrentKind]) {
            Colour({nAcrossId}, true);
            SetField(nAcrossId, FormatSignedCostDifference(b.arrKinds[nPlanKind], c.arrKinds[nCurrentKind]));
        }
    }
    Show(nAcrossId, bAcross);
    for (const int nKind : kinds)
        Show(arrKindFields[nKind][2], !bAcross);
}

void CPlanCostPage::Load()
{
    m_bLoadPending = false;
    if (!m_pSuperDialog)
        return;
    const bool bTask = m_pSuperDialog->GetType() != 7;
    const CShape* arrShapes[2] = {m_pSuperDialog->m_pPlanShape, m_pSuperDialog->m_pCurrentShape};
    // 1. Empty and normal.
    QList<int> fields = {IDC_TOTAL_PLAN, IDC_TOTAL,        IDC_TOTAL_DIFF,       IDC_PAYMENT_PLAN,
                         IDC_PAYMENT,    IDC_PAYMENT_DIFF, IDC_PERSONNEL_ACROSS, IDC_MACHINES_ACROSS};
    for (const auto& row : arrKindFields)
        fields << row[0] << row[1] << row[2];
    for (const int nId : fields) {
        SetField(nId, QString());
        Colour({nId}, false);
    }
    for (const auto& row : arrKindFields)
        Show(row[2], true);
    // 2. The columns.
    SCosts costs[2];
    for (int n = 0; n < 2; ++n) {
        if (!arrShapes[n])
            continue;
        costs[n] = GetCosts(*arrShapes[n]);
        SetField(n == 0 ? IDC_TOTAL_PLAN : IDC_TOTAL, Money(costs[n].dTotal));
        for (int nKind = 0; nKind < 6; ++nKind)
            SetField(arrKindFields[nKind][n], Money(costs[n].arrKinds[nKind]));
        SetField(n == 0 ? IDC_PAYMENT_PLAN : IDC_PAYMENT, Money(costs[n].dPayment));
    }
    // 3. One side only: its total and kind fields coloured, no differences.
    if (!arrShapes[0] || !arrShapes[1]) {
        for (int n = 0; n < 2; ++n) {
            if (!arrShapes[n])
                continue;
            Colour({n == 0 ? int(IDC_TOTAL_PLAN) : int(IDC_TOTAL)}, true);
            for (const auto& row : arrKindFields)
                Colour({row[n]}, true);
        }
        Show(IDC_PERSONNEL_ACROSS, false);
        Show(IDC_MACHINES_ACROSS, false);
        return;
    }
    const SCosts& b = costs[0];
    const SCosts& c = costs[1];
    // 4. Row by row.
    if (b.dTotal != c.dTotal) {
        Colour({IDC_TOTAL_PLAN, IDC_TOTAL, IDC_TOTAL_DIFF}, true);
        SetField(IDC_TOTAL_DIFF, FormatSignedCostDifference(b.dTotal, c.dTotal));
    }
    if (b.dPayment != c.dPayment) {
        Colour({IDC_PAYMENT_PLAN, IDC_PAYMENT, IDC_PAYMENT_DIFF}, true);
        SetField(IDC_PAYMENT_DIFF, FormatSignedCostDifference(b.dPayment, c.dPayment));
    }
    for (int nKind = 0; nKind < 6; ++nKind) {
        if (b.arrKinds[nKind] == c.arrKinds[nKind])
            continue;
        Colour({arrKindFields[nKind][0], arrKindFields[nKind][1], arrKindFields[nKind][2]}, true);
        SetField(arrKindFields[nKind][2], FormatSignedCostDifference(b.arrKinds[nKind], c.arrKinds[nKind]));
    }
    // 5, 6. Across the kinds, for a task only.
    if (bTask) {
        CompareAcross(GetPersonnelKind(*arrShapes[0]), GetPersonnelKind(*arrShapes[1]), b, c, IDC_PERSONNEL_ACROSS,
                      {0, 1, 2});
        CompareAcross(GetMachineKind(*arrShapes[0]), GetMachineKind(*arrShapes[1]), b, c, IDC_MACHINES_ACROSS, {4, 5});
    } else {
        Show(IDC_PERSONNEL_ACROSS, false);
        Show(IDC_MACHINES_ACROSS, false);
    }
}
