#include "dialogs/QPTDialog.h"

#include "BaseCalss/model/Pack.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"

#include <QAbstractButton>
#include <QLabel>

CQPTDialog::CQPTDialog(const CPack* pPack, QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent), m_pPack(pPack) {}

CQPTDialog::CQPTDialog(const CPack* pPack, qint64 tInsertStart, bool bPackMode, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent), m_pPack(pPack), m_bInsertion(true), m_tInsertStart(tInsertStart),
      m_bPackMode(bPackMode)
{
}

CQPTDialog::~CQPTDialog() = default;

void CQPTDialog::SetItemText(int nId, const QString& strText) const
{
    if (auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(nId))) {
        pLabel->setText(strText);
        pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}

bool CQPTDialog::OnInitDialog()
{
    CTraceScope trace(u"CQPTDialog::OnInitDialog");
    const bool bFocus = CVelmoraxDialog::OnInitDialog();
    if (m_pPack) {
        SetItemText(IDC_NAME, m_pPack->m_strName);
        SetItemText(IDC_START, FormatDateTime(m_pPack->m_timeStart));
        SetItemText(IDC_FINISH, FormatDateTime(m_pPack->m_timeFinish));
        SetItemText(IDC_TASKS, QString::number(m_pPack->GetTaskCount()));
    }
    // The insertion's start and mode are given, not chosen here.
    for (int nId : {int(IDC_INSERT_START_LABEL), int(IDC_INSERT_START), int(IDC_PACK_MODE)}) {
        if (QWidget* pItem = GetDlgItem(nId))
            pItem->setVisible(m_bInsertion);
    }
    if (m_bInsertion) {
        SetItemText(IDC_INSERT_START, FormatDateTime(m_tInsertStart));
        if (auto* pMode = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_PACK_MODE))) {
            pMode->setChecked(m_bPackMode);
            pMode->setEnabled(false);
        }
    }
    SetAnchor(IDOK, 1, 1, 1, 1);
    SetAnchor(IDCANCEL, 1, 1, 1, 1);
    return bFocus;
}
