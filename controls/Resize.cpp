#include "controls/Resize.h"

#include "controls/WindowPlacement.h"
#include "platform/ui/DialogItem.h"

#include <QRegularExpression>
#include <QWidget>

namespace
{
void StoreRect(float arrRect[4], const QRect& rect)
{
    arrRect[0] = float(rect.left());
    arrRect[1] = float(rect.top());
    arrRect[2] = float(rect.left() + rect.width());
    arrRect[3] = float(rect.top() + rect.height());
}
} // namespace

CResize::CResize(QWidget* pOwner, int nFlags) : m_pOwner(pOwner), m_nFlags(nFlags) {}

CResize::~CResize()
{
    ClearItems();
}

CResize::CItem* CResize::FindItem(int nId) const
{
    for (const std::unique_ptr<CItem>& pItem : m_arrItems) {
        if (pItem->pControl && GetDlgCtrlID(pItem->pControl) == nId)
            return pItem.get();
    }
    return nullptr;
}

void CResize::SetAnchor(int nId, float fLeft, float fTop, float fRight, float fBottom)
{
    if (CItem* pItem = FindItem(nId)) {
        pItem->arrFactors[0] += fLeft;
        pItem->arrFactors[1] += fTop;
        pItem->arrFactors[2] += fRight;
        pItem->arrFactors[3] += fBottom;
        return;
    }
    QWidget* pControl = GetDlgItem(m_pOwner, nId);
    if (!pControl)
        return;
    AddItem(pControl, pControl->geometry(), fLeft, fTop, fRight, fBottom);
}

void CResize::AddItem(QWidget* pControl, const QRect& rect, float fLeft, float fTop, float fRight, float fBottom)
{
    auto pItem = std::make_unique<CItem>();
    pItem->pControl = pControl;
    pItem->arrFactors[0] = fLeft;
    pItem->arrFactors[1] = fTop;
    pItem->arrFactors[2] = fRight;
    pItem->arrFactors[3] = fBottom;
    StoreRect(pItem->arrRect, rect);
    m_arrItems.push_back(std::move(pItem));
}

void CResize::Init()
{
    ClearItems();
    if (!m_pOwner)
        return;
    m_rectOwner = m_pOwner->geometry();
    m_sizeMinTrack = m_rectOwner.size();
    // Only windows have a tracking size; a page keeps its layout free.
    if (m_pOwner->isWindow())
        m_pOwner->setMinimumSize(m_sizeMinTrack);
}

void CResize::OnGetMinMaxInfo(QSize& sizeMinTrack) const
{
    if (m_sizeMinTrack.width() > 0)
        sizeMinTrack.setWidth(m_sizeMinTrack.width());
    if (m_sizeMinTrack.height() > 0)
        sizeMinTrack.setHeight(m_sizeMinTrack.height());
}

void CResize::Resize(bool bForce)
{
    if (!m_pOwner)
        return;
    const QRect rectOwner = m_pOwner->geometry();
    if (m_arrItems.empty()) {
        // Nothing follows yet: controls anchored later are taken as they stand at this size.
        m_rectOwner = rectOwner;
        return;
    }
    const float dx = float(rectOwner.width() - m_rectOwner.width());
    const float dy = float(rectOwner.height() - m_rectOwner.height());
    // One batch: the owner repaints once after all controls moved. An owner whose updates are
    // already off (it is being resized inside its own parent's batch) is left alone: switching
    // them off explicitly would keep it from painting after the parent's batch ends.
    const bool bUpdates = m_pOwner->updatesEnabled();
    if (bUpdates)
        m_pOwner->setUpdatesEnabled(false);
    for (const std::unique_ptr<CItem>& pItem : m_arrItems) {
        const float arrNew[4] = {
            pItem->arrRect[0] + dx * pItem->arrFactors[0],
            pItem->arrRect[1] + dy * pItem->arrFactors[1],
            pItem->arrRect[2] + dx * pItem->arrFactors[2],
            pItem->arrRect[3] + dy * pItem->arrFactors[3],
        };
        const bool bSame = arrNew[0] == pItem->arrRect[0] && arrNew[1] == pItem->arrRect[1] &&
                           arrNew[2] == pItem->arrRect[2] && arrNew[3] == pItem->arrRect[3];
        if (bSame && !bForce)
            continue;
        for (int i = 0; i < 4; ++i)
            pItem->arrRect[i] = arrNew[i];
        if (pItem->pControl) {
            pItem->pControl->setGeometry(int(arrNew[0]), int(arrNew[1]), int(arrNew[2] - arrNew[0]),
                                         int(arrNew[3] - arrNew[1]));
        }
    }
    if (bUpdates)
        m_pOwner->setUpdatesEnabled(true);
    m_rectOwner = rectOwner;
}

void CResize::RefreshItemRects()
{
    for (const std::unique_ptr<CItem>& pItem : m_arrItems) {
        if (pItem->pControl)
            StoreRect(pItem->arrRect, pItem->pControl->geometry());
    }
}

void CResize::ClearItems()
{
    // The controls belong to their parent widgets; an item only refers to one.
    m_arrItems.clear();
}

void CResize::RemoveItem(const QWidget* pControl)
{
    std::erase_if(m_arrItems, [pControl](const std::unique_ptr<CItem>& pItem) { return pItem->pControl == pControl; });
}

bool CResize::ParsePlacement(const QString& strText, SWindowPlacement& placement, int& nDpi)
{
    // The numbers in the order they are written; reading stops at the first text that is
    // not a number, as a scanf over the format does.
    static const QRegularExpression reNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    qint64 arrValues[11] = {};
    int nCount = 0;
    qsizetype nPosition = 0;
    while (nCount < 11) {
        const QRegularExpressionMatch match = reNumber.match(QStringView(strText).mid(nPosition));
        if (!match.hasMatch())
            break;
        arrValues[nCount++] = match.captured(1).toLongLong();
        nPosition += match.capturedEnd(0);
        if (nCount < 11) {
            if (nPosition >= strText.size() || strText.at(nPosition) != QLatin1Char(','))
                break;
            ++nPosition;
        }
    }
    // The record is zeroed first and holds what was read, also when the text does not parse;
    // the resolution is known only from an eleventh number.
    placement.flags = quint32(arrValues[0]);
    placement.showCmd = quint32(arrValues[1]);
    placement.ptMinPosition = POINT{qint32(arrValues[2]), qint32(arrValues[3])};
    placement.ptMaxPosition = POINT{qint32(arrValues[4]), qint32(arrValues[5])};
    placement.rcNormalPosition =
        RECT{qint32(arrValues[6]), qint32(arrValues[7]), qint32(arrValues[8]), qint32(arrValues[9])};
    nDpi = nCount == 11 ? int(arrValues[10]) : 0;
    return nCount == 10 || nCount == 11;
}

void CResize::NormalizePlacement(SWindowPlacement& placement, int nSavedDpi, int nCurrentDpi, int nMinWidth,
                                 int nMinHeight)
{
    RECT& rect = placement.rcNormalPosition;
    rect = ScalePlacementRect(rect, nSavedDpi, nCurrentDpi);
    if (nMinWidth > 0 && rect.right - rect.left < nMinWidth)
        rect.right = rect.left + nMinWidth;
    if (nMinHeight > 0 && rect.bottom - rect.top < nMinHeight)
        rect.bottom = rect.top + nMinHeight;
}

void CResize::SetWindowPlacementText(const QString& strText)
{
    SWindowPlacement placement;
    int nSavedDpi = 0;
    if (!m_pOwner || !ParsePlacement(strText, placement, nSavedDpi))
        return;
    NormalizePlacement(placement, nSavedDpi, GetScreenDpi(), m_sizeMinTrack.width(), m_sizeMinTrack.height());
    RECT& rect = placement.rcNormalPosition;
    rect = FitRectToWorkArea(rect, GetNearestWorkArea(rect), m_sizeMinTrack);
    ApplyWindowPlacement(m_pOwner, placement);
}
