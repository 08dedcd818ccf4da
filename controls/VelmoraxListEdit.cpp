// CVelmoraxListCtrlExt: in-place editing. One cell at a time is the edit cell (row
// m_nEditItem, display position m_nEditColumn); the editor of its column lies over it.
// EndEdit with saving stores the checked text and tells the parent with LVEN_CHANGED.
#include "controls/VelmoraxListCtrlExt.h"

#include "foundation/DC.h"
#include "platform/ui/ThemeMetrics.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

int CVelmoraxListCtrlExt::GetCellEditMode(int nRow, int nPosition) const
{
    const CColumn* pColumn = m_arrColumns.value(GetColumnIndex(nPosition));
    if (!pColumn)
        return 0;
    int nEditMode = pColumn->m_nEditMode;
    if (m_pfnEditModeCallback && nRow != -1 && nPosition != -1)
        m_pfnEditModeCallback(nEditMode, nRow, GetColumnIndex(nPosition), m_pEditModeContext);
    return nEditMode;
}

bool CVelmoraxListCtrlExt::HasEditableColumn() const
{
    const int nShown = GetShownColumnCount();
    for (int nPosition = 0; nPosition < nShown; ++nPosition) {
        const int nMode = m_arrColumns[GetColumnIndex(nPosition)]->m_nEditMode;
        if (nMode == 2 || nMode == 3)
            return true;
    }
    return false;
}

CVelmoraxListCtrlExt::CColumn* CVelmoraxListCtrlExt::GetEditingColumn() const
{
    if (m_nEditItem < 0)
        return nullptr;
    CColumn* pColumn = m_arrColumns.value(GetColumnIndex(m_nEditColumn));
    return pColumn && pColumn->IsEditing() ? pColumn : nullptr;
}

// The nearest editable position from nFrom in the direction nStep (not nFrom itself).
int CVelmoraxListCtrlExt::FindEditablePosition(int nRow, int nFrom, int nStep) const
{
    const int nShown = GetShownColumnCount();
    for (int nPosition = nFrom + nStep; nPosition >= 0 && nPosition < nShown; nPosition += nStep) {
        if (IsCellEditable(nRow, nPosition))
            return nPosition;
    }
    return -1;
}

QRect CVelmoraxListCtrlExt::GetEditCellRect(int nRow, int nPosition) const
{
    QRect rectRow;
    if (!GetItemRect(nRow, rectRow, LVIR_BOUNDS))
        return QRect();
    int nLeft = rectRow.left();
    for (int p = 0; p < nPosition; ++p)
        nLeft += GetPositionWidth(p);
    QRect rect(nLeft + (nPosition > 0 ? 1 : 0), rectRow.top(), 0, rectRow.height() - 1);
    rect.setRight(nLeft + GetPositionWidth(nPosition) - 1);
    return rect;
}

// Scrolls horizontally, once, so that the cell shows (by the column's alignment).
void CVelmoraxListCtrlExt::ScrollCellIntoView(int nRow, int nPosition)
{
    const QRect rectCell = GetEditCellRect(nRow, nPosition);
    const QRect rectClient = viewport()->geometry();
    const int L = rectCell.left();
    const int R = rectCell.right() + 1;
    const int CL = rectClient.left();
    const int CR = rectClient.right() + 1;
    if (L >= CL && R <= CR)
        return;
    const CColumn* pColumn = m_arrColumns[GetColumnIndex(nPosition)];
    int nScroll = 0;
    if (pColumn->m_nFormat == LVCFMT_RIGHT)
        nScroll = R > CR ? R - CR : qMax(R - CR, L - CL);
    else if (L < CL)
        nScroll = L - CL;
    else
        nScroll = R > CR ? qMin(R - CR, L - CL) : qMax(R - CR, L - CL);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + nScroll);
}

void CVelmoraxListCtrlExt::EditCell(int nRow, int nPosition)
{
    EndEdit(true);
    setFocus();
    const int nCount = GetItemCount();
    nRow = nCount > 0 ? qBound(0, nRow, nCount - 1) : -1;
    nPosition = qBound(0, nPosition, qMax(0, GetShownColumnCount() - 1));
    if (nRow < 0)
        return;

    // The preferred column: the one the user last chose in a row keeps its place.
    const bool bEditable = IsCellEditable(nRow, nPosition);
    if (nRow != m_nEditItem) {
        if (bEditable && m_nLastEditColumn >= 0 && IsCellEditable(nRow, m_nLastEditColumn))
            nPosition = m_nLastEditColumn;
        else if (!bEditable)
            m_nLastEditColumn = m_nEditColumn;
    } else if (bEditable)
        m_nLastEditColumn = nPosition;

    int nTarget = nPosition;
    if (!IsCellEditable(nRow, nPosition)) {
        const bool bRight = m_nEditColumn < nPosition;
        nTarget = FindEditablePosition(nRow, nPosition, bRight ? 1 : -1);
        if (nTarget < 0)
            nTarget = FindEditablePosition(nRow, nPosition, bRight ? -1 : 1);
    }

    m_nEditItem = nRow;
    SetSelectedItem(nRow);
    EnsureVisible(nRow, true);
    if (nTarget < 0)
        return;
    CColumn* pColumn = m_arrColumns[GetColumnIndex(nTarget)];
    if (nTarget == m_nEditColumn && pColumn->IsEditing())
        return;
    m_nEditColumn = nTarget;
    ScrollCellIntoView(nRow, nTarget);
    const QRect rectCell = GetEditCellRect(nRow, nTarget);

    const int nColumn = GetColumnIndex(nTarget);
    const int nMode = GetCellEditMode(nRow, nTarget);
    LOGFONTW font = CDC::MakeLogFont(QApplication::font().family(), -12);
    if (m_pfnFontCallback)
        m_pfnFontCallback(font, false, nRow, nColumn, m_pFontContext);
    COLORREF colourBack = CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::Base));
    COLORREF colourText = CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::WindowText));
    if (m_pfnColorCallback)
        m_pfnColorCallback(colourBack, colourText, false, nRow, nColumn, m_pColorContext);
    FillRow(nRow);
    pColumn->CreateEditor(this, m_arrItems[nRow]->m_arrTexts.value(nColumn), nMode, pColumn->m_nFormat, font,
                          colourBack, colourText, rectCell);
    if (QWidget* pWindow = window(); pWindow != this)
        pWindow->installEventFilter(this);
}

bool CVelmoraxListCtrlExt::EndEdit(bool bSave)
{
    if (m_bInEndEdit)
        return false;
    m_bInEndEdit = true;
    if (CColumn* pColumn = GetEditingColumn()) {
        const int nRow = m_nEditItem;
        const int nColumn = GetColumnIndex(m_nEditColumn);
        if (bSave) {
            QString strText;
            if (!pColumn->GetEditText(strText))
                setFocus();
            else if (nRow < m_arrItems.size()) {
                FillRow(nRow);
                QString strOld = m_arrItems[nRow]->m_arrTexts.value(nColumn);
                if (pColumn->m_nKind == kindDecimal2)
                    strOld.remove(QLatin1Char(' '));
                if (strOld != strText) {
                    m_arrItems[nRow]->m_arrTexts[nColumn] = strText;
                    Notify(LVEN_CHANGED);
                }
            }
        } else
            setFocus();
        RedrawItems(nRow, nRow);
        // The list takes the focus back only from its own editor, not from a control the
        // user clicked meanwhile.
        const bool bHadFocus =
            pColumn->GetEditorHost() && pColumn->GetEditorHost()->isAncestorOf(QApplication::focusWidget());
        pColumn->DestroyEditor();
        if (bHadFocus || !QApplication::focusWidget())
            setFocus();
    }
    m_bInEndEdit = false;
    return true;
}

void CVelmoraxListCtrlExt::OnLButtonDown(const QPoint& point)
{
    const int nTop = GetTopIndex();
    const int nEnd = qMin(nTop + GetCountPerPage() + 1, GetItemCount());
    int nHit = -1;
    QRect rectRow;
    for (int nRow = nTop; nRow < nEnd && nHit < 0; ++nRow) {
        if (GetItemRect(nRow, rectRow, LVIR_BOUNDS) && rectRow.contains(point))
            nHit = nRow;
    }
    int nPosition = -1;
    if (nHit >= 0) {
        // Check boxes toggle on a click into their text rectangle.
        const int nShown = GetShownColumnCount();
        for (int p = 0; p < nShown; ++p) {
            const CColumn* pColumn = m_arrColumns[GetColumnIndex(p)];
            if (pColumn->m_nKind != kindCheckBox || pColumn->m_nEditMode != 3 ||
                !GetCellTextRect(nHit, p).contains(point))
                continue;
            EditCell(nHit, p);
            FillRow(nHit);
            int& nValue = m_arrItems[nHit]->m_arrValues[GetColumnIndex(p)];
            if (nValue == 0 || nValue == 1) {
                nValue = 1 - nValue;
                Notify(LVEN_CHANGED);
                RedrawItems(nHit, nHit);
            }
        }
        int x = rectRow.left();
        for (int p = 0; p < nShown && nPosition < 0; ++p) {
            x += GetPositionWidth(p);
            if (point.x() < x)
                nPosition = p;
        }
    }
    if (nHit >= 0 && nPosition >= 0) {
        m_nLastEditColumn = -1;
        EditCell(nHit, nPosition);
    } else {
        EndEdit(true);
        setFocus();
    }
    Notify(LVEN_LBUTTONDOWN);
}

bool CVelmoraxListCtrlExt::PreTranslateKey(QKeyEvent* pEvent)
{
    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    const bool bCtrl = pEvent->modifiers() & Qt::ControlModifier;
    const bool bOpen = GetEditingColumn() != nullptr;
    switch (pEvent->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (HasEditableColumn()) {
            const bool bBack = bShift || pEvent->key() == Qt::Key_Backtab;
            const int nBefore = m_nEditColumn;
            EditCell(m_nEditItem, m_nEditColumn + (bBack ? -1 : 1));
            if (!m_bTabStaysInList && m_nEditColumn == nBefore) {
                EndEdit(true);
                if (parent())
                    PostWindowMessage(parent(), WM_NEXTDLGCTL, bBack ? 1 : 0);
            }
            return true;
        }
        break;
    case Qt::Key_Up:
        if (!bCtrl && !bShift) {
            EditCell(m_nEditItem - 1, m_nEditColumn);
            return true;
        }
        break;
    case Qt::Key_Down:
        if (!bCtrl && !bShift) {
            EditCell(m_nEditItem + 1, m_nEditColumn);
            return true;
        }
        break;
    case Qt::Key_PageUp:
        EditCell(m_nEditItem - GetCountPerPage(), m_nEditColumn);
        return true;
    case Qt::Key_PageDown:
        EditCell(m_nEditItem + GetCountPerPage(), m_nEditColumn);
        return true;
    default:
        break;
    }
    if (pEvent->key() == Qt::Key_Escape && bOpen) {
        EndEdit(false);
        return true;
    }
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        if (m_nEditItem < 0)
            EditCell(m_nEditItem, m_nEditColumn);
        else if (bOpen)
            EndEdit(true);
        else
            EditCell(m_nEditItem, m_nEditColumn);
        Notify(LVEN_RETURN);
        return true;
    }
    if (pEvent->key() == Qt::Key_Space && !bOpen) {
        Notify(LVEN_SPACE);
        return true;
    }
    if (bOpen)
        return false; // the editor takes every other key
    switch (pEvent->key()) {
    case Qt::Key_End:
        EditCell(GetItemCount(), m_nEditColumn);
        return true;
    case Qt::Key_Home:
        EditCell(0, m_nEditColumn);
        return true;
    case Qt::Key_Insert:
        if (!bCtrl) {
            EditCell(m_nEditItem, m_nEditColumn);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void CVelmoraxListCtrlExt::keyPressEvent(QKeyEvent* pEvent)
{
    if (PreTranslateKey(pEvent))
        return;
    CListCtrl::keyPressEvent(pEvent);
}
