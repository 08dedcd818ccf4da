#include "dialogs/StretchColumnOnResize.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/DC.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace
{
constexpr int nCellMargins = 8;
} // namespace

CStretchColumnOnResize::CStretchColumnOnResize(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor)
    : QObject(pList), m_pList(pList), m_nColumn(nColumn), m_nFloor(nFloor)
{
    // The viewport has its new size when its own resize arrives; the list's comes earlier.
    pList->viewport()->installEventFilter(this);
}

void CStretchColumnOnResize::Install(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor)
{
    if (!pList)
        return;
    // By dynamic_cast: without a meta-object of its own the class would match any child in
    // findChildren.
    for (QObject* pChild : pList->children()) {
        auto* pOther = dynamic_cast<CStretchColumnOnResize*>(pChild);
        if (pOther && pOther->m_nColumn == nColumn) {
            pOther->m_nFloor = nFloor;
            return;
        }
    }
    new CStretchColumnOnResize(pList, nColumn, nFloor);
}

void CStretchColumnOnResize::Stretch(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor)
{
    if (!pList || nColumn < 0 || nColumn >= pList->GetColumnCountExt() || pList->AreWidthsStored() ||
        pList->m_bTrackWidths)
        return;
    pList->StretchColumnToClient(nColumn);
    CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetColumn(nColumn);
    const int nLeast = std::max(pColumn->m_nDefaultWidth, nFloor);
    if (pColumn->m_nWidth >= nLeast)
        return;
    pColumn->m_nWidth = nLeast;
    if (pColumn->m_bVisible)
        pList->SetColumnWidth(nColumn, nLeast);
    pList->UpdateColumnTooltips();
}

QFont CStretchColumnOnResize::CellFont()
{
    // As the list's cell painter chooses it.
    const int nPixels = QApplication::font().pixelSize();
    return CDC::ToQFont(CDC::MakeLogFont(QApplication::font().family(), -std::max(1, nPixels > 0 ? nPixels : 12)));
}

int CStretchColumnOnResize::CellWidth(const QFontMetrics& metrics, const QString& strText)
{
    return metrics.horizontalAdvance(strText) + nCellMargins;
}

int CStretchColumnOnResize::WidestCell(const CVelmoraxListCtrlExt& list, int nColumn)
{
    const QFontMetrics metrics(CellFont());
    int nWidest = 0;
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
        const QString strText = list.GetItemString(nRow, nColumn);
        if (!strText.isEmpty())
            nWidest = std::max(nWidest, CellWidth(metrics, strText));
    }
    return nWidest;
}

bool CStretchColumnOnResize::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pList->viewport() && pEvent->type() == QEvent::Resize)
        Stretch(m_pList, m_nColumn, m_nFloor);
    return false;
}
