#pragma once

// Second page of a baseline comparison (task or subproject): the total cost, the cost of
// each resource kind and the payment cost in the baseline beside the current ones, with the
// differences; what differs gets the difference colour. For a task whose staffing moved
// between kinds (a role then, an employee now; a machine role then, a machine now) one
// extra field compares across the kinds in place of the three or two kind differences.
// Read-only.
#include "dialogs/BasePage.h"

class CShape;
class QLineEdit;

class CPlanCostPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20315;
    static constexpr int nHelpId = 21335;
    enum {
        IDC_TOTAL_PLAN = 16580,
        IDC_TOTAL = 16330,
        IDC_TOTAL_DIFF = 16190,
        IDC_PAYMENT_PLAN = 17085,
        IDC_PAYMENT = 17086,
        IDC_PAYMENT_DIFF = 17087,
        IDC_PERSONNEL_ACROSS = 16220,
        IDC_MACHINES_ACROSS = 16225,
    };
    // Baseline, current and difference field of each resource kind 0-5.
    static constexpr int arrKindFields[6][3] = {
        {16600, 16350, 16210}, {16605, 16355, 16215}, {16560, 16310, 16170},
        {16570, 16320, 16180}, {16540, 16290, 16150}, {16545, 16295, 16155},
    };

    struct SCosts {
        double dTotal = 0.0;
        double arrKinds[6] = {};
        double dPayment = 0.0;
    };

    CPlanCostPage();
    ~CPlanCostPage() override;

    void Load() override;

    // The costs of a task or pack as the page compares them.
    static SCosts GetCosts(const CShape& shape);
    // Personnel kind of a task: the highest of employee (2), team (1), employee role (0) with
    // a direct assignment, 0 without; machine kind: 5 with a machine assigned, else 4.
    static int GetPersonnelKind(const CShape& shape);
    static int GetMachineKind(const CShape& shape);

protected:
    bool OnInitDialog() override;

private:
    QLineEdit* Field(int nId) const;
    void SetField(int nId, const QString& strText);
    void Colour(std::initializer_list<int> ids, bool bDifference);
    void Show(int nId, bool bShow);
    // Cross-kind comparison of one group (personnel or machines).
    void CompareAcross(int nPlanKind, int nCurrentKind, const SCosts& b, const SCosts& c, int nAcrossId,
                       std::initializer_list<int> kinds);
};
