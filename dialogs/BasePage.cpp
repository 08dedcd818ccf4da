#include "dialogs/BasePage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

bool g_bSwitchingPages = false;

namespace
{
constexpr int nIdReferenceButton = 15255;
constexpr unsigned nIdsReferenceOwnPool = 25910;
constexpr unsigned nIdsReferenceApplicationPool = 25915;
constexpr unsigned nIdsCalendarInherited = 25930;
constexpr unsigned nIdsPropertyNone = 25940;
constexpr unsigned nMsgPromptSaveChange = 1067;
constexpr unsigned nMsgEditReference = 1095;
} // namespace

CBasePage::CBasePage(int nTemplateId, unsigned nCaptionId, int nHelpId)
    : CVelmoraxPropertyPage(nTemplateId, nCaptionId, nHelpId, 17)
{
}

CBasePage::~CBasePage() = default;

bool CBasePage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_bCreated = true;
    // The window is initialised again each time the panel adds the page: connect once.
    auto* pReference = qobject_cast<QAbstractButton*>(FindItem(nIdReferenceButton));
    if (pReference && !pReference->property("referenceConnected").toBool()) {
        pReference->setProperty("referenceConnected", true);
        connect(pReference, &QAbstractButton::clicked, this, [this] { OnReference(); });
    }
    return true;
}

bool CBasePage::OnSetActive()
{
    if (!CVelmoraxPropertyPage::OnSetActive())
        return false;
    // The window the panel added again initialises its controls once more, after they
    // followed a size change made while the page was hidden (its resize event is still due).
    if (!m_bCreated) {
        Resize(false);
        OnInitDialog();
    }
    if (!g_bSwitchingPages) {
        Activate();
        if (!g_bSwitchingPages && m_bLoadPending)
            Load();
    }
    return true;
}

void CBasePage::resizeEvent(QResizeEvent* pEvent)
{
    // A page the panel added again still carries the anchors of its last showing: its
    // controls follow every size change meanwhile, so that the size its next initialisation
    // records is the one they are laid out for. Before the template is loaded nothing is
    // anchored and nothing moves.
    CVelmoraxPropertyPage::resizeEvent(pEvent);
    update();
}

bool CBasePage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        OnListNotify(nId, nCode);
        // Unhandled clicks never reach the sheet.
        pMessage->SetResult(1);
        return true;
    }
    return CVelmoraxPropertyPage::event(pEvent);
}

void CBasePage::GoToSelected(int nListId)
{
    auto* pList = Item<CVelmoraxListCtrlExt>(nListId);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0 || !m_pSuperDialog)
        return;
    m_pSuperDialog->GoToShape(qint64(pList->GetItemData(nRow)));
}

bool CBasePage::OnListNotify(int, int nCode)
{
    if (nCode == CVelmoraxListCtrlExt::LVEN_RETURN) {
        OnReturn();
        return true;
    }
    return false;
}

void CBasePage::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape was routed by the panel on its way in; the key ends here in every kind.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        return;
    }
    CVelmoraxPropertyPage::keyPressEvent(pEvent);
}

QWidget* CBasePage::FindItem(int nId) const
{
    return ::GetDlgItem(this, nId);
}

bool CBasePage::HasFocusIn(int nId) const
{
    QWidget* pItem = FindItem(nId);
    QWidget* pFocus = QApplication::focusWidget();
    return pItem && pFocus && (pFocus == pItem || pItem->isAncestorOf(pFocus));
}

CResourceReference* CBasePage::GetPool() const
{
    CPack* pMain = m_pSuperDialog ? m_pSuperDialog->GetRootPack() : nullptr;
    return pMain ? pMain->GetReference() : nullptr;
}

void CBasePage::PostToView(int nMessage, quint64 wParam) const
{
    if (m_pSuperDialog)
        m_pSuperDialog->PostToMainView(nMessage, wParam);
}

void CBasePage::OnReturn()
{
    PostToView(CSuperDialog::nMsgSaveChange);
}

namespace
{
// The pool mode of the panel's project: its parent's root mode, else its own.
int ReferenceMode(const CSuperDialog* pPanel)
{
    const CPack* pMain = pPanel ? pPanel->m_pMainPack : nullptr;
    if (!pMain)
        return 1;
    return pMain->m_pParent ? pMain->m_pParent->GetRootReferenceMode() : pMain->m_nReferenceMode;
}
} // namespace

void CBasePage::SetReferenceText()
{
    if (QWidget* pButton = FindItem(nIdReferenceButton)) {
        if (auto* pClick = qobject_cast<QAbstractButton*>(pButton))
            pClick->setText(LoadResourceString(ReferenceMode(m_pSuperDialog) == 0 ? nIdsReferenceOwnPool
                                                                                  : nIdsReferenceApplicationPool));
    }
}

void CBasePage::OnReference()
{
    if (!m_pSuperDialog)
        return;
    const int nId = GetLastId();
    m_pSuperDialog->SendToMainView(nMsgPromptSaveChange);
    if (ReferenceMode(m_pSuperDialog) == 0)
        m_pSuperDialog->PostToMainView(nMsgEditReference, quint64(GetTypeResource()), nId);
    else
        m_pSuperDialog->PostToMainFrame(nMsgEditReference, quint64(GetTypeResource()), nId);
}

bool CBasePage::SelectByData(QComboBox* pCombo, qint64 nValue)
{
    if (!pCombo)
        return false;
    for (int i = 0; i < pCombo->count(); ++i) {
        if (pCombo->itemData(i).toLongLong() == nValue) {
            pCombo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

qint64 CBasePage::GetSelectedData(const QComboBox* pCombo)
{
    if (!pCombo || pCombo->currentIndex() < 0)
        return 0;
    return pCombo->currentData().toLongLong();
}

void CBasePage::LoadCalendar(QComboBox* pCombo, CResourceReference* pPool, int nCalendarId, bool bInherited,
                             bool bEmpty)
{
    if (!pCombo)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    if (bInherited || bEmpty) {
        pCombo->addItem(bInherited ? LoadResourceString(nIdsCalendarInherited) : QString(), qint64(0));
        pCombo->setCurrentIndex(0);
    }
    if (!pPool)
        return;
    for (const CXmlNode& node : pPool->GetNodeList(QStringLiteral("calendars/calendar"))) {
        const int nId = std::max(0, CResourceReference::GetNodeId(node));
        pCombo->addItem(FormatCalendarText(node), qint64(nId));
        if (nId == nCalendarId)
            pCombo->setCurrentIndex(pCombo->count() - 1);
    }
}

void CBasePage::LoadProperty(QComboBox* pCombo, CResourceReference* pPool, int nKind, int nId)
{
    if (!pCombo)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    pCombo->addItem(LoadResourceString(nIdsPropertyNone), qint64(0));
    if (nId == 0)
        pCombo->setCurrentIndex(0);
    if (!pPool)
        return;
    if (nKind < 0 || nKind >= g_nPoolTableSize)
        return;
    for (const CXmlNode& node : pPool->GetNodeList(g_strItemPaths[nKind].toString())) {
        const int nItem = CResourceReference::GetNodeId(node);
        pCombo->addItem(pPool->GetResourceName(nKind, nItem, 1, 0), qint64(nItem));
        if (nItem == nId)
            pCombo->setCurrentIndex(pCombo->count() - 1);
    }
}

void CBasePage::LoadTypeProductivity(QComboBox* pCombo, int nType)
{
    if (!pCombo)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    for (int i = 0; i < 4; ++i)
        pCombo->addItem(LoadResourceString(26020 + unsigned(i)), qint64(i));
    SelectByData(pCombo, nType);
}

void CBasePage::LoadTypeFixed(QComboBox* pCombo, int nTypeFixed)
{
    if (!pCombo)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    for (int i = 0; i < 3; ++i)
        pCombo->addItem(GetTypeFixedText(i), qint64(i));
    SelectByData(pCombo, nTypeFixed);
}

void CBasePage::LoadFilter(QComboBox* pCombo, const QStringList& lstHistory)
{
    if (!pCombo)
        return;
    const QString strText = pCombo->currentText();
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    pCombo->addItems(lstHistory);
    if (!lstHistory.isEmpty() && strText.compare(lstHistory.first(), Qt::CaseInsensitive) != 0)
        pCombo->setEditText(lstHistory.first());
    else if (pCombo->isEditable())
        pCombo->setEditText(strText);
}
