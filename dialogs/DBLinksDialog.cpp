#include "dialogs/DBLinksDialog.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ArrayLink.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxDigitEdit.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <cmath>

namespace
{
constexpr unsigned arrColumnTitles[CDBLinksDialog::nColumnCount] = {64170, 64171, 64172, 64173, 64174,
                                                                    64175, 64176, 64177, 64178};
constexpr unsigned nIdsYes = 64179;
constexpr unsigned nIdsNo = 64180;
constexpr unsigned nIdsUnitPercent = 64181;
constexpr int nRoleLink = Qt::UserRole;
// Beyond this a delay is no longer a date difference the model can hold.
constexpr double dMaxDelaySeconds = 100.0 * 365.0 * 86400.0;

QString NumberName(const CShape* pShape)
{
    return pShape ? pShape->GetNumberText() + QLatin1Char(' ') + pShape->m_strName : QString();
}

// The project of a task: its parent pack, or the project of the grandparent when that is
// neither a portfolio nor a combined-project container.
const CShape* TaskProject(const CTask* pTask)
{
    const CPack* pParent = pTask ? pTask->m_pParent : nullptr;
    if (!pParent)
        return nullptr;
    const CPack* pGrand = pParent->m_pParent;
    if (pGrand && !pGrand->m_bPortfolio && !pGrand->m_bCombine) {
        if (const CPack* pProject = pGrand->GetProject())
            return pProject;
    }
    return pParent;
}

QString UnitText(qint64 nSeconds, qint64 nUnit)
{
    return DoubleToText(RoundDouble(double(nSeconds) / double(nUnit), 2));
}
} // namespace

CDBLinksDialog::CDBLinksDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CDBLinksDialog::~CDBLinksDialog() = default;

bool CDBLinksDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_LIST));
    m_pType = qobject_cast<QComboBox*>(GetDlgItem(IDC_TYPE));
    if (!m_pList || !m_pType)
        return false;
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(nColumnCount);
    QStringList titles;
    for (unsigned nTitle : arrColumnTitles)
        titles.append(LoadResourceString(nTitle));
    m_pList->setHeaderLabels(titles);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { OnSelect(); });
    for (int k = 0; k < 5; ++k)
        m_pType->addItem(GetSerialTypeName(k), k);
    connect(m_pType, &QComboBox::activated, this,
            [this](int nIndex) { SetTypeLink(m_pType->itemData(nIndex).toInt()); });
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DELAY)))
        connect(pEdit, &QLineEdit::editingFinished, this, [this, pEdit] { SetDelayText(pEdit->text()); });
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_DELETE, 1, 0, 1, 0);
    SetAnchor(IDC_TYPE_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_TYPE, 0, 1, 0, 1);
    SetAnchor(IDC_DELAY_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_DELAY, 0, 1, 0, 1);
    SetAnchor(IDC_UNIT_TEXT, 0, 1, 0, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    Load();
    return true;
}

qint64 CDBLinksDialog::GetCalendarUnit() const
{
    const CConfig* pConfig = m_pMainPack ? m_pMainPack->GetConfig() : nullptr;
    const int nScale = pConfig ? pConfig->m_nScalePosDuration : 3;
    if (nScale <= 0)
        return 60;
    if (nScale == 1)
        return 3600;
    return nScale <= 3 ? 86400 : 604800;
}

qint64 CDBLinksDialog::GetWorkingUnit() const
{
    const qint64 nUnit = m_pMainPack ? m_pMainPack->GetDurationUnitSeconds() : 0;
    return nUnit > 0 ? nUnit : 86400;
}

qint64 CDBLinksDialog::GetUnit(const CSerial& link) const
{
    return link.m_nTypeDelay == typeDelayCalendar ? GetWorkingUnit() : GetCalendarUnit();
}

QString CDBLinksDialog::DelayText(const CSerial& link, qint64 nCalendarUnit, qint64 nWorkingUnit)
{
    if (link.m_nTypeDelay == typeDelayRelative)
        return DoubleToText(RoundDouble(link.m_dDelayRelative * 100.0, 2));
    return UnitText(link.m_nDelayTime, link.m_nTypeDelay == typeDelayCalendar ? nWorkingUnit : nCalendarUnit);
}

QString CDBLinksDialog::DelayText(const CSerial& link) const
{
    return DelayText(link, GetCalendarUnit(), GetWorkingUnit());
}

const CSerial* CDBLinksDialog::FindRecord(const CArrayLink& arrLinks, const CSerial& link)
{
    for (qsizetype i = 0; i < arrLinks.GetSize(); ++i) {
        const CSerial* pRecord = arrLinks.GetAt(i);
        if (pRecord->m_strStartUuid == link.m_strStartUuid && pRecord->m_strFinishUuid == link.m_strFinishUuid)
            return pRecord;
    }
    return nullptr;
}

void CDBLinksDialog::FillRow(QTreeWidgetItem* pItem, const CSerial& link) const
{
    pItem->setText(nColumnStartProject, NumberName(TaskProject(link.m_pStart)));
    pItem->setText(nColumnStart, NumberName(link.m_pStart));
    pItem->setText(nColumnFinishProject, NumberName(TaskProject(link.m_pFinish)));
    pItem->setText(nColumnFinish, NumberName(link.m_pFinish));
    pItem->setText(nColumnType, GetSerialTypeName(link.m_nTypeLink));
    const QString strPercent = LoadResourceString(nIdsUnitPercent);
    const QString strSuffix = link.m_nTypeDelay == typeDelayRelative ? u' ' + strPercent : QString();
    pItem->setText(nColumnDelay, DelayText(link) + strSuffix);
    const CSerial* pRecord = m_pDBLinks ? FindRecord(*m_pDBLinks, link) : nullptr;
    pItem->setText(nColumnServerDelay, pRecord ? DelayText(*pRecord) + strSuffix : QString());
    pItem->setText(nColumnGap, link.m_pStart && link.m_pFinish
                                   ? UnitText(link.GetFinishAnchor() - link.GetStartAnchor(), GetCalendarUnit())
                                   : QString());
    pItem->setText(nColumnConfirmed, LoadResourceString(link.m_nStoredFlag ? nIdsYes : nIdsNo));
    for (int nColumn : {int(nColumnDelay), int(nColumnServerDelay), int(nColumnGap)})
        pItem->setTextAlignment(nColumn, Qt::AlignRight | Qt::AlignVCenter);
    QFont font = pItem->font(0);
    font.setBold(GetState(&link) == CServerDocumentDialogs::nLinkChanged);
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        pItem->setFont(nColumn, font);
}

void CDBLinksDialog::Load()
{
    if (!m_pList)
        return;
    const CSerial* pSelected = GetSelected();
    m_bFilling = true;
    m_pList->clear();
    QTreeWidgetItem* pCurrent = nullptr;
    if (m_pMainPack) {
        for (CSerial* pLink : m_pMainPack->m_sortSerials) {
            if (GetState(pLink) == CServerDocumentDialogs::nLinkDeleted)
                continue;
            auto* pItem = new QTreeWidgetItem(m_pList);
            pItem->setData(0, nRoleLink, QVariant::fromValue<void*>(pLink));
            FillRow(pItem, *pLink);
            if (pLink == pSelected)
                pCurrent = pItem;
        }
    }
    if (!pCurrent && m_pList->topLevelItemCount() > 0)
        pCurrent = m_pList->topLevelItem(0);
    m_pList->setCurrentItem(pCurrent);
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pList->resizeColumnToContents(nColumn);
    m_bFilling = false;
    OnSelect();
}

int CDBLinksDialog::GetState(const CSerial* pLink) const
{
    return m_pStates ? m_pStates->value(pLink, CServerDocumentDialogs::nLinkUnchanged)
                     : CServerDocumentDialogs::nLinkUnchanged;
}

void CDBLinksDialog::SetState(const CSerial* pLink, int nState)
{
    if (m_pStates)
        m_pStates->insert(pLink, nState);
}

CSerial* CDBLinksDialog::GetLink(const QTreeWidgetItem* pItem) const
{
    return pItem ? static_cast<CSerial*>(pItem->data(0, nRoleLink).value<void*>()) : nullptr;
}

CSerial* CDBLinksDialog::GetSelected() const
{
    return m_pList ? GetLink(m_pList->currentItem()) : nullptr;
}

void CDBLinksDialog::OnSelect()
{
    if (m_bFilling)
        return;
    const CSerial* pLink = GetSelected();
    if (m_pType) {
        const QSignalBlocker block(m_pType);
        m_pType->setCurrentIndex(pLink ? m_pType->findData(pLink->m_nTypeLink) : -1);
        m_pType->setEnabled(pLink != nullptr);
    }
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DELAY))) {
        const QSignalBlocker block(pEdit);
        pEdit->setText(pLink ? DelayText(*pLink) : QString());
        pEdit->setEnabled(pLink != nullptr);
    }
    if (auto* pUnit = qobject_cast<QLabel*>(GetDlgItem(IDC_UNIT_TEXT))) {
        pUnit->setText(pLink && pLink->m_nTypeDelay == typeDelayRelative ? LoadResourceString(nIdsUnitPercent)
                                                                         : QString());
    }
    if (QWidget* pDelete = GetDlgItem(IDC_DELETE))
        pDelete->setEnabled(pLink != nullptr);
}

void CDBLinksDialog::SetTypeLink(int nTypeLink)
{
    CSerial* pLink = GetSelected();
    if (!pLink || nTypeLink < typeConnectSerial0FS || nTypeLink > typeConnectSerial4SF ||
        pLink->m_nTypeLink == nTypeLink)
        return;
    CTraceScope trace(u"CDBLinksDialog::SetTypeLink");
    pLink->m_nTypeLink = nTypeLink;
    SetState(pLink, CServerDocumentDialogs::nLinkChanged);
    FillRow(m_pList->currentItem(), *pLink);
    OnSelect();
}

void CDBLinksDialog::SetDelayText(const QString& strText)
{
    CSerial* pLink = GetSelected();
    if (!pLink || strText == DelayText(*pLink))
        return;
    CVelmoraxDigitEdit reader;
    reader.setText(strText);
    const double dValue = reader.GetDouble();
    if (pLink->m_nTypeDelay == typeDelayRelative) {
        const double dShare = dValue / 100.0;
        if (!std::isfinite(dShare) || dShare == pLink->m_dDelayRelative) {
            OnSelect();
            return;
        }
        pLink->m_dDelayRelative = dShare;
    } else {
        const double dSeconds = std::round(dValue * double(GetUnit(*pLink)));
        if (!std::isfinite(dSeconds) || std::fabs(dSeconds) > dMaxDelaySeconds ||
            qint64(dSeconds) == pLink->m_nDelayTime) {
            OnSelect();
            return;
        }
        pLink->m_nDelayTime = qint64(dSeconds);
    }
    CTraceScope trace(u"CDBLinksDialog::SetDelayText");
    SetState(pLink, CServerDocumentDialogs::nLinkChanged);
    FillRow(m_pList->currentItem(), *pLink);
    // The editors show what the link now holds.
    OnSelect();
}

void CDBLinksDialog::OnDelete()
{
    CSerial* pLink = GetSelected();
    if (!pLink)
        return;
    CTraceScope trace(u"CDBLinksDialog::OnDelete");
    SetState(pLink, CServerDocumentDialogs::nLinkDeleted);
    const int nRow = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    m_bFilling = true;
    delete m_pList->takeTopLevelItem(nRow);
    m_bFilling = false;
    const int nCount = m_pList->topLevelItemCount();
    m_pList->setCurrentItem(nCount > 0 ? m_pList->topLevelItem(std::min(nRow, nCount - 1)) : nullptr);
    OnSelect();
}

void CDBLinksDialog::OnOK()
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DELAY)); pEdit && pEdit->isEnabled())
        SetDelayText(pEdit->text());
    CVelmoraxDialog::OnOK();
}

bool CDBLinksDialog::OnCmdMsg(int nId, int nCode)
{
    if (nId == IDC_DELETE) {
        OnDelete();
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}
