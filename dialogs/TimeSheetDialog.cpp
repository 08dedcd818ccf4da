#include "dialogs/TimeSheetDialog.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QComboBox>
#include <QDateTime>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QTreeWidget>

namespace
{
constexpr unsigned arrColumnTitles[CTimeSheetDialog::nColumnCount] = {64188, 64189, 64190, 64191, 64192, 64193};
// The texts of the choices keep, apply, re-time links, delete links.
constexpr unsigned arrActionTexts[] = {64194, 64195, 64196, 64197};
constexpr int arrActions[] = {CTimeSheetDialog::nActionKeep, CTimeSheetDialog::nActionApply,
                              CTimeSheetDialog::nActionRetimeLinks, CTimeSheetDialog::nActionDeleteLinks};
constexpr int nRoleTask = Qt::UserRole;
constexpr int nRoleAction = Qt::UserRole + 1;
// A reported, not yet confirmed period of a time sheet.
constexpr int nValueReported = 2;

QString ActionText(int nAction)
{
    for (size_t i = 0; i < std::size(arrActions); ++i) {
        if (arrActions[i] == nAction)
            return LoadResourceString(arrActionTexts[i]);
    }
    return QString();
}

QString DateText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("dd.MM.yy hh:mm"));
}
} // namespace

CTimeSheetDialog::CTimeSheetDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent, nHelpId) {}

CTimeSheetDialog::~CTimeSheetDialog() = default;

bool CTimeSheetDialog::HasPendingEntries(const CTask* pTask)
{
    for (const CResourceVirtual* pVirtual :
         const_cast<CTask*>(pTask)->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        for (const CPeriod* p = pVirtual->GetTimeSheets().GetHead(); p; p = p->m_pNext) {
            if (p->m_nValue == nValueReported)
                return true;
        }
    }
    return false;
}

bool CTimeSheetDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_LIST));
    auto* pCombo = qobject_cast<QComboBox*>(GetDlgItem(IDC_ACTION));
    if (!m_pList || !pCombo)
        return false;
    QStringList titles;
    for (unsigned nTitle : arrColumnTitles)
        titles.append(LoadResourceString(nTitle));
    m_pList->setColumnCount(nColumnCount);
    m_pList->setHeaderLabels(titles);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const int nAction : arrActions)
        pCombo->addItem(ActionText(nAction), nAction);
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { OnSelect(); });
    connect(pCombo, &QComboBox::activated, this, [this, pCombo](int nIndex) {
        const CTask* pTask = GetTask(m_pList->currentItem());
        if (pTask)
            SetAction(pTask, pCombo->itemData(nIndex).toInt());
    });
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_ACTION_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_ACTION, 0, 1, 0, 1);
    SetAnchor(IDC_ALL, 0, 1, 0, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    Load();
    return true;
}

void CTimeSheetDialog::Load()
{
    m_pList->clear();
    if (!m_pPack)
        return;
    CTasks listTasks;
    m_pPack->GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        if (!HasPendingEntries(pTask))
            continue;
        auto* pRow = new QTreeWidgetItem(m_pList);
        pRow->setData(nColumnTask, nRoleTask, QVariant::fromValue<void*>(pTask));
        pRow->setText(nColumnTask, pTask->GetNumberText() + u' ' + pTask->m_strName);
        const int nAction = pTask->m_nTimeSheet != 0 ? pTask->m_nTimeSheet : nActionApply;
        pRow->setData(nColumnAction, nRoleAction, nAction);
        pRow->setText(nColumnAction, ActionText(nAction));
        qint64 nRowSeconds = 0;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
            const QString strEmployee = g_reference.GetResourceName(typeResourceEmployee, pVirtual->GetId(), 0, 0);
            for (const CPeriod* p = pVirtual->GetTimeSheets().GetHead(); p; p = p->m_pNext) {
                if (p->m_nValue != nValueReported)
                    continue;
                auto* pEntry = new QTreeWidgetItem(pRow);
                pEntry->setData(nColumnTask, nRoleTask, QVariant::fromValue<void*>(pTask));
                pEntry->setText(nColumnEmployee, strEmployee);
                pEntry->setText(nColumnStart, DateText(p->GetStartTime()));
                pEntry->setText(nColumnFinish, DateText(p->GetFinishTime()));
                const qint64 nSeconds = p->GetFinishTime() - p->GetStartTime();
                nRowSeconds += nSeconds;
                pEntry->setText(nColumnHours, DoubleToText(RoundDouble(double(nSeconds) / 3600.0, 2)));
                pEntry->setTextAlignment(nColumnHours, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        pRow->setText(nColumnHours, DoubleToText(RoundDouble(double(nRowSeconds) / 3600.0, 2)));
        pRow->setTextAlignment(nColumnHours, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pList->expandAll();
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pList->resizeColumnToContents(nColumn);
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
    OnSelect();
}

CTask* CTimeSheetDialog::GetTask(const QTreeWidgetItem* pItem) const
{
    return pItem ? static_cast<CTask*>(pItem->data(nColumnTask, nRoleTask).value<void*>()) : nullptr;
}

QTreeWidgetItem* CTimeSheetDialog::FindRow(const CTask* pTask) const
{
    for (int i = 0; m_pList && i < m_pList->topLevelItemCount(); ++i) {
        if (GetTask(m_pList->topLevelItem(i)) == pTask)
            return m_pList->topLevelItem(i);
    }
    return nullptr;
}

int CTimeSheetDialog::GetAction(const CTask* pTask) const
{
    const QTreeWidgetItem* pRow = FindRow(pTask);
    return pRow ? pRow->data(nColumnAction, nRoleAction).toInt() : nActionKeep;
}

void CTimeSheetDialog::SetAction(const CTask* pTask, int nAction)
{
    QTreeWidgetItem* pRow = FindRow(pTask);
    if (!pRow || ActionText(nAction).isNull())
        return;
    pRow->setData(nColumnAction, nRoleAction, nAction);
    pRow->setText(nColumnAction, ActionText(nAction));
    if (GetTask(m_pList->currentItem()) == pTask)
        OnSelect();
}

void CTimeSheetDialog::SetActionAll(int nAction)
{
    for (int i = 0; m_pList && i < m_pList->topLevelItemCount(); ++i)
        SetAction(GetTask(m_pList->topLevelItem(i)), nAction);
}

void CTimeSheetDialog::OnSelect()
{
    auto* pCombo = qobject_cast<QComboBox*>(GetDlgItem(IDC_ACTION));
    if (!pCombo)
        return;
    const CTask* pTask = GetTask(m_pList ? m_pList->currentItem() : nullptr);
    const QSignalBlocker block(pCombo);
    pCombo->setEnabled(pTask != nullptr);
    pCombo->setCurrentIndex(pTask ? pCombo->findData(GetAction(pTask)) : -1);
    if (QWidget* pAll = GetDlgItem(IDC_ALL))
        pAll->setEnabled(m_pList && m_pList->topLevelItemCount() > 0);
}

void CTimeSheetDialog::OnOK()
{
    CTraceScope trace(u"CTimeSheetDialog::OnOK");
    for (int i = 0; m_pList && i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pRow = m_pList->topLevelItem(i);
        if (CTask* pTask = GetTask(pRow))
            pTask->m_nTimeSheet = pRow->data(nColumnAction, nRoleAction).toInt();
    }
    CVelmoraxDialog::OnOK();
}

bool CTimeSheetDialog::OnCmdMsg(int nId, int nCode)
{
    if (nId == IDC_ALL) {
        // The choice shown applies to every listed task.
        const auto* pCombo = qobject_cast<const QComboBox*>(GetDlgItem(IDC_ACTION));
        if (pCombo && pCombo->currentIndex() >= 0)
            SetActionAll(pCombo->currentData().toInt());
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}
