#include "dialogs/OptionExtendedPage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstring>

namespace
{
constexpr COptionExtendedPage::SOption g_arrViewTypes[] = {{2, 0}, {3, 0}, {16, 0}, {17, 0}, {0, 0}, {1, 0},  {4, 0},
                                                           {5, 0}, {6, 0}, {7, 0},  {8, 0},  {9, 0}, {12, 0}, {13, 0}};
constexpr COptionExtendedPage::SOption g_arrTaskPages[] = {{0, 26500}, {1, 26501},  {3, 26503},  {4, 26504},
                                                           {5, 26505}, {6, 26506},  {7, 26507},  {8, 26508},
                                                           {9, 26509}, {10, 26510}, {11, 26511}, {12, 26512}};
constexpr COptionExtendedPage::SOption g_arrPackPages[] = {{0, 26520}, {1, 26521}, {2, 26522}, {3, 26523}, {4, 26524},
                                                           {5, 26525}, {6, 26526}, {7, 26527}, {8, 26528}, {9, 26529}};
constexpr COptionExtendedPage::SOption g_arrConflicts[] = {{1, 23164}, {2, 23162}, {3, 23163}, {4, 23161}, {5, 23165}};
} // namespace

const COptionExtendedPage::SGroup COptionExtendedPage::s_arrGroups[4] = {
    {26490, g_arrViewTypes, int(std::size(g_arrViewTypes)), 2},
    {26491, g_arrTaskPages, int(std::size(g_arrTaskPages)), 0},
    {26492, g_arrPackPages, int(std::size(g_arrPackPages)), 0},
    {26493, g_arrConflicts, int(std::size(g_arrConflicts)), -1},
};

COptionExtendedPage::COptionExtendedPage() : CVelmoraxPropertyPage(nTemplateId, 0, nHelpId), m_settings(g_settings) {}

COptionExtendedPage::~COptionExtendedPage()
{
    delete m_pImages;
}

bool* COptionExtendedPage::GroupFlags(CSettings& settings, int nGroup, int& nCount)
{
    switch (nGroup) {
    case 1:
        nCount = CSettings::nViewTypes;
        return settings.bShowControl;
    case 2:
        nCount = CSettings::nDialogTaskPages;
        return settings.bShowDialogTask;
    case 3:
        nCount = CSettings::nDialogPackPages;
        return settings.bShowDialogPack;
    case 4:
        nCount = CSettings::nDialogConflictPages;
        return settings.bShowDialogConflict;
    default:
        nCount = 0;
        return nullptr;
    }
}

bool COptionExtendedPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    SetAnchor(IDC_BANNER, 0, 0, 1, 0);
    m_pList = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(this, IDC_LIST));
    if (!m_pList)
        return true;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
        // An always-on option shows the tick, dimmed: it cannot be changed.
        if (m_pImages->GetImageCount() > 2) {
            QImage strip(16 * m_pImages->GetImageCount(), 16, QImage::Format_ARGB32_Premultiplied);
            strip.fill(Qt::transparent);
            QPainter painter(&strip);
            for (int i = 0; i < m_pImages->GetImageCount(); ++i) {
                painter.setOpacity(i == nStateAlways ? 0.45 : 1.0);
                painter.drawImage(16 * i, 0, m_pImages->GetImage(i == nStateAlways ? nStateOn : i));
            }
            painter.end();
            m_pImages->CreateFromImage(strip, 16);
        }
    }
    m_pList->SetSmallImageList(m_pImages);
    // A click on a row's icon sets it like the keys do.
    m_pList->viewport()->installEventFilter(this);
    m_pList->DeleteAllColumns();
    const int nWidth = int(100 * g_settings.dDpiFactor);
    m_pList->AddColumnString(QString(), 0, CListCtrl::LVCFMT_LEFT, nWidth, CVelmoraxListCtrlExt::kindText, 0, true,
                             false, 0);
    for (int nGroup = 1; nGroup <= 4; ++nGroup) {
        const SGroup& group = s_arrGroups[nGroup - 1];
        int nCount = 0;
        const bool* pFlags = GroupFlags(m_settings, nGroup, nCount);
        const int nHeader = m_pList->AppendItem();
        m_pList->SetItemString(nHeader, 0, LoadResourceString(group.nHeaderId));
        m_pList->SetItemValue(nHeader, 0, nStateHeader);
        m_pList->SetItemData(nHeader, quint64(nGroup));
        for (int i = 0; i < group.nOptions; ++i) {
            const SOption& option = group.pOptions[i];
            const QString strText =
                option.nTextId != 0 ? LoadResourceString(option.nTextId) : GetViewTypeText(option.nIndex);
            const int nRow = m_pList->AppendItem();
            m_pList->SetItemString(nRow, 0, QStringLiteral("  ") + strText);
            const int nState = option.nIndex == group.nAlwaysOn ? nStateAlways
                               : pFlags[option.nIndex]          ? nStateOn
                                                                : nStateOff;
            m_pList->SetItemValue(nRow, 0, nState);
            m_pList->SetItemData(nRow, quint64(option.nIndex));
        }
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->StretchColumnToClient(0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

bool COptionExtendedPage::OnSetActive()
{
    // The column fills the list at the size the page shows.
    if (m_pList)
        m_pList->StretchColumnToClient(0);
    return CVelmoraxPropertyPage::OnSetActive();
}

void COptionExtendedPage::resizeEvent(QResizeEvent* pEvent)
{
    CVelmoraxPropertyPage::resizeEvent(pEvent);
    // Once the list has followed the page, its one column fills it again.
    QTimer::singleShot(0, this, [this] {
        if (m_pList && m_pList->viewport()->width() > 0)
            m_pList->SetPositionWidth(0, m_pList->viewport()->width());
    });
}

bool COptionExtendedPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_pList && pWatched == m_pList->viewport() && pEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        const QPoint point =
            static_cast<QMouseEvent*>(pEvent)->position().toPoint() + m_pList->viewport()->geometry().topLeft();
        const int nRow = m_pList->HitTreeImage(point);
        if (nRow >= 0) {
            m_pList->SetSelectedItem(nRow);
            m_pList->RequestOpenClose(nRow, -1);
            return true;
        }
    }
    return CVelmoraxPropertyPage::eventFilter(pWatched, pEvent);
}

void COptionExtendedPage::SetItemValue(int nRow, int nValue)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const int nState = m_pList->GetItemValue(nRow, 0);
    if (nState != nStateOff && nState != nStateOn)
        return;
    m_pList->SetItemValue(nRow, 0, nValue);
    m_pList->RedrawItems(nRow, nRow);
    for (int r = nRow; r >= 0; --r) {
        if (m_pList->GetItemValue(r, 0) != nStateHeader)
            continue;
        int nCount = 0;
        bool* pFlags = GroupFlags(m_settings, int(m_pList->GetItemData(r)), nCount);
        const int nIndex = int(m_pList->GetItemData(nRow));
        if (pFlags && nIndex >= 0 && nIndex < nCount)
            pFlags[nIndex] = nValue != 0;
        break;
    }
}

void COptionExtendedPage::OnListSetIconTrue()
{
    if (!m_pList)
        return;
    SetItemValue(m_pList->GetSelectedItem(), 1);
    m_pList->setFocus();
}

void COptionExtendedPage::OnListSetIconFalse()
{
    if (!m_pList)
        return;
    SetItemValue(m_pList->GetSelectedItem(), 0);
    m_pList->setFocus();
}

bool COptionExtendedPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && (nCode == nNotifySetTrue || nCode == nNotifySetFalse)) {
            if (nCode == nNotifySetTrue)
                OnListSetIconTrue();
            else
                OnListSetIconFalse();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxPropertyPage::event(pEvent);
}

void COptionExtendedPage::OnOK()
{
    CVelmoraxPropertyPage::OnOK();
    std::memcpy(g_settings.bShowControl, m_settings.bShowControl, sizeof(g_settings.bShowControl));
    std::memcpy(g_settings.bShowDialogTask, m_settings.bShowDialogTask, sizeof(g_settings.bShowDialogTask));
    std::memcpy(g_settings.bShowDialogPack, m_settings.bShowDialogPack, sizeof(g_settings.bShowDialogPack));
    // The conflict items 1 to 5; 0 and 6 are not offered.
    for (int i = 1; i <= 5; ++i)
        g_settings.bShowDialogConflict[i] = m_settings.bShowDialogConflict[i];
}
