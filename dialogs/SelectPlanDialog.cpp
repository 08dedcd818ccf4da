#include "dialogs/SelectPlanDialog.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "foundation/ResourceStrings.h"

#include <QComboBox>

CSelectPlanDialog::CSelectPlanDialog(int nTemplate, int nHelpId, const CPack* pPack, const QString& strName)
    : CVelmoraxDialog(nTemplate, nullptr, nHelpId), m_nTemplate(nTemplate), m_pPack(pPack), m_strName(strName)
{
}

CSelectPlanDialog::~CSelectPlanDialog() = default;

bool CSelectPlanDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    auto* pBox = dynamic_cast<QComboBox*>(GetDlgItem(IDC_NAME));
    if (!pBox)
        return true;
    if (m_nTemplate == nTemplateSelect) {
        pBox->addItem(LoadResourceString(nIdsNoPlan), QVariant(qint64(0)));
        pBox->setCurrentIndex(0);
    }
    if (m_pPack) {
        for (const CPlan* pPlan : m_pPack->m_plans) {
            pBox->addItem(pPlan->m_strName, QVariant(pPlan->m_nId));
            if (m_nTemplate == nTemplateSelect && pPlan->m_nId == m_pPack->m_nPlanSelect)
                pBox->setCurrentIndex(pBox->count() - 1);
        }
    }
    if (m_nTemplate != nTemplateSelect)
        pBox->setCurrentIndex(-1);
    if (pBox->isEditable())
        pBox->setEditText(m_strName);
    return true;
}

void CSelectPlanDialog::OnOK()
{
    if (auto* pBox = dynamic_cast<QComboBox*>(GetDlgItem(IDC_NAME))) {
        m_strName = pBox->currentText();
        const int nIndex = pBox->currentIndex();
        // A typed name that matches no entry selects none.
        if (nIndex >= 0 && (!pBox->isEditable() || pBox->itemText(nIndex) == pBox->currentText()))
            m_nId = pBox->itemData(nIndex).toLongLong();
    }
    EndDialog(1);
}
