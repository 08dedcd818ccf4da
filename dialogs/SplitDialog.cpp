#include "dialogs/SplitDialog.h"

#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/WindowPlacement.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

void (*CSplitDialog::s_pfnBeep)() = nullptr;

namespace
{
// Combo texts by kind.
constexpr unsigned arrKindTexts[CSplitDialog::nKinds] = {26390, 26393, 26392, 26391, 26394};
constexpr unsigned arrColumnTitles[CSplitDialog::nKinds] = {24466, 24292, 24164, 24090, 24046};
} // namespace

CSplitDialog::CSplitDialog(const CTask* pTask, QList<double>* pSplitUnits)
    : CVelmoraxDialog(nTemplateId, nullptr, nHelpId), m_pTask(pTask), m_pSplitUnits(pSplitUnits)
{
}

CSplitDialog::~CSplitDialog() = default;

QList<double> CSplitDialog::ReadShares(const QString& strSplit, const CTask& task, int nKind)
{
    QString strText = strSplit;
    strText.replace(QLatin1Char(' '), QLatin1Char(';'));
    QList<double> list;
    double dSum = 0.0;
    if (!strText.isEmpty()) {
        for (const QStringView strPart : QStringView(strText).split(u';')) {
            if (strPart.isEmpty())
                break;
            const double dRatio = task.GetSplitRatio(nKind, ReadRunTimeDouble(strPart));
            if (!(dRatio > 0.0))
                continue;
            if (dSum + dRatio <= 1.0) {
                list.append(dRatio);
                dSum += dRatio;
            } else {
                if (s_pfnBeep)
                    s_pfnBeep();
                else
                    QApplication::beep();
                break;
            }
        }
    }
    if (task.CanSplit(nKind, dSum))
        list.append(1.0 - dSum);
    return list;
}

void CSplitDialog::LoadTypeSplit(QComboBox* pCombo)
{
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    for (const unsigned nText : arrKindTexts)
        pCombo->addItem(LoadResourceString(nText));
    pCombo->setCurrentIndex(std::clamp(g_settings.TypeSplit.SplitDialog, 0, nKinds - 1));
}

bool CSplitDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    auto* pType = dynamic_cast<QComboBox*>(GetDlgItem(IDC_TYPE));
    if (!m_pList || !pType || !m_pTask || !m_pSplitUnits)
        return false;
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, 45, CVelmoraxListCtrlExt::kindId, 0, true, false, 0);
    for (int nKind = 0; nKind < nKinds; ++nKind)
        m_pList->AddColumnStringId(arrColumnTitles[nKind], nKind + 1, CListCtrl::LVCFMT_RIGHT, 90,
                                   CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    LoadTypeSplit(pType);
    connect(pType, &QComboBox::currentIndexChanged, this, [this] { OnChangeTypeSplit(); });
    if (auto* pSplit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_SPLIT)))
        connect(pSplit, &QLineEdit::textChanged, this, [this] {
            if (!m_bFilling)
                OnChangeSplit();
        });
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    if (!g_settings.Placement.SplitDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.SplitDialog);
    if (!g_settings.ColumnWidths.SplitDialog.isEmpty())
        m_pList->SetColumnWidthsText(g_settings.ColumnWidths.SplitDialog);
    UpdateData(false);
    OnChangeTypeSplit();
    return true;
}

bool CSplitDialog::UpdateData(bool bSave)
{
    const std::pair<int, int*> boxes[] = {{IDC_CONNECT, &g_settings.Connect.SplitDialog},
                                          {IDC_SUB_ITEM, &g_settings.SubItem.SplitDialog}};
    for (const auto& [nId, pValue] : boxes) {
        if (auto* pBox = qobject_cast<QAbstractButton*>(GetDlgItem(nId))) {
            if (bSave)
                *pValue = pBox->isChecked() ? 1 : 0;
            else
                pBox->setChecked(*pValue != 0);
        }
    }
    auto* pSplit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_SPLIT));
    if (bSave) {
        if (pSplit)
            m_strSplit = pSplit->text();
    } else {
        m_bFilling = true;
        if (pSplit && pSplit->text() != m_strSplit)
            pSplit->setText(m_strSplit);
        m_bFilling = false;
        if (auto* pUnit = dynamic_cast<QLabel*>(GetDlgItem(IDC_UNIT)))
            pUnit->setText(m_strUnit);
    }
    return true;
}

void CSplitDialog::OnChangeTypeSplit()
{
    if (!UpdateData(true))
        return;
    if (auto* pType = dynamic_cast<QComboBox*>(GetDlgItem(IDC_TYPE)))
        g_settings.TypeSplit.SplitDialog = std::max(0, pType->currentIndex());
    m_strUnit = m_pTask->GetSplitUnitText(g_settings.TypeSplit.SplitDialog);
    m_strSplit.clear();
    UpdateData(false);
    OnChangeSplit();
}

void CSplitDialog::OnChangeSplit()
{
    if (!m_pList || !UpdateData(true))
        return;
    *m_pSplitUnits = ReadShares(m_strSplit, *m_pTask, g_settings.TypeSplit.SplitDialog);
    m_pList->setUpdatesEnabled(false);
    m_pList->DeleteAllItems();
    for (int i = 0; i < int(m_pSplitUnits->size()); ++i) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemString(nRow, 0, QString::number(i + 1));
        for (int nKind = 0; nKind < nKinds; ++nKind)
            m_pList->SetItemString(nRow, nKind + 1, m_pTask->GetSplitValueText(nKind, m_pSplitUnits->at(i), true));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->setUpdatesEnabled(true);
}

void CSplitDialog::done(int nResult)
{
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        if (nResult == 1)
            UpdateData(true);
        if (m_pList)
            g_settings.ColumnWidths.SplitDialog = m_pList->GetColumnWidthsText();
        g_settings.Placement.SplitDialog = GetWindowPlacementText(this);
    }
    CVelmoraxDialog::done(nResult);
}
