#include "platform/ui/ListCtrl.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <vector>

// The owner-data model: a row count and the column headings; cell texts are the list's.
class CListModel : public QAbstractTableModel
{
public:
    struct SColumn {
        QString strHeading;
        int nFormat;
    };

    explicit CListModel(CListCtrl* pList) : QAbstractTableModel(pList), m_pList(pList) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_nRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int nRole) const override
    {
        if (!index.isValid())
            return QVariant();
        if (nRole == Qt::DisplayRole)
            return m_pList->GetItemText(index.row(), index.column());
        return QVariant();
    }
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override
    {
        if (orientation != Qt::Horizontal || nSection < 0 || nSection >= int(m_columns.size()))
            return QVariant();
        if (nRole == Qt::DisplayRole)
            return m_columns[size_t(nSection)].strHeading;
        if (nRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(m_columns[size_t(nSection)].nFormat) | Qt::AlignVCenter);
        return QVariant();
    }

    static Qt::Alignment Alignment(int nFormat)
    {
        switch (nFormat & 3) {
        case CListCtrl::LVCFMT_RIGHT:
            return Qt::AlignRight;
        case CListCtrl::LVCFMT_CENTER:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
        }
    }

    void InsertColumn(int nCol, SColumn column)
    {
        beginInsertColumns(QModelIndex(), nCol, nCol);
        m_columns.insert(m_columns.begin() + nCol, std::move(column));
        endInsertColumns();
    }

    void RemoveColumn(int nCol)
    {
        beginRemoveColumns(QModelIndex(), nCol, nCol);
        m_columns.erase(m_columns.begin() + nCol);
        endRemoveColumns();
    }

    void SetRowCount(int nRows)
    {
        beginResetModel();
        m_nRows = nRows;
        endResetModel();
    }

    std::vector<SColumn> m_columns;
    int m_nRows = 0;

private:
    CListCtrl* m_pList;
};

namespace
{
// Hands every painted cell to the list's DrawCell.
class CListDelegate : public QStyledItemDelegate
{
public:
    explicit CListDelegate(CListCtrl* pList) : QStyledItemDelegate(pList), m_pList(pList) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        pPainter->save();
        m_pList->DrawCell(pPainter, index.row(), index.column(), option.rect, option.state & QStyle::State_Selected);
        pPainter->restore();
    }

private:
    CListCtrl* m_pList;
};
} // namespace

CListCtrl::CListCtrl(QWidget* pParent) : QTableView(pParent), m_pModel(new CListModel(this))
{
    setModel(m_pModel);
    setItemDelegate(new CListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

CListCtrl::~CListCtrl() = default;

int CListCtrl::InsertColumn(int nCol, const QString& strHeading, int nFormat, int nWidth)
{
    if (nCol < 0)
        return -1;
    nCol = std::min(nCol, GetColumnCount());
    // A selected row covers the new column too, as it did the others.
    const int nSelected = GetSelectedItem();
    m_nSelectedWithoutColumns = -1;
    m_pModel->InsertColumn(nCol, {strHeading, nFormat});
    horizontalHeader()->resizeSection(nCol, std::max(0, nWidth));
    if (nSelected >= 0 && nSelected < GetItemCount()) {
        if (GetColumnCount() == 1)
            SetSelectedItem(nSelected);
        else
            selectionModel()->select(m_pModel->index(nSelected, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return nCol;
}

bool CListCtrl::DeleteColumn(int nCol)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return false;
    const int nSelected = GetSelectedItem();
    m_pModel->RemoveColumn(nCol);
    if (GetColumnCount() == 0)
        m_nSelectedWithoutColumns = nSelected;
    return true;
}

int CListCtrl::GetColumnCount() const
{
    return int(m_pModel->m_columns.size());
}

int CListCtrl::GetColumnFormat(int nCol) const
{
    return nCol >= 0 && nCol < GetColumnCount() ? m_pModel->m_columns[size_t(nCol)].nFormat : LVCFMT_LEFT;
}

bool CListCtrl::SetColumnHeading(int nCol, const QString& strHeading)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return false;
    m_pModel->m_columns[size_t(nCol)].strHeading = strHeading;
    Q_EMIT m_pModel->headerDataChanged(Qt::Horizontal, nCol, nCol);
    return true;
}

bool CListCtrl::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return false;
    horizontalHeader()->resizeSection(nCol, std::max(0, nWidth));
    return true;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < GetColumnCount() ? horizontalHeader()->sectionSize(nCol) : 0;
}

bool CListCtrl::ShowColumn(int nCol, bool bShow)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return false;
    // Hiding a section loses its size in the header; keep it so the column comes back as wide.
    const int nWidth = horizontalHeader()->sectionSize(nCol);
    horizontalHeader()->setSectionHidden(nCol, !bShow);
    if (bShow && horizontalHeader()->sectionSize(nCol) == 0)
        horizontalHeader()->resizeSection(nCol, nWidth);
    return true;
}

bool CListCtrl::IsColumnShown(int nCol) const
{
    return nCol >= 0 && nCol < GetColumnCount() && !horizontalHeader()->isSectionHidden(nCol);
}

QList<int> CListCtrl::GetColumnOrderArray() const
{
    QList<int> order;
    for (int nVisual = 0; nVisual < GetColumnCount(); ++nVisual)
        order.append(horizontalHeader()->logicalIndex(nVisual));
    return order;
}

bool CListCtrl::SetColumnOrderArray(const QList<int>& order)
{
    const int nCount = GetColumnCount();
    if (order.size() != nCount)
        return false;
    std::vector<bool> seen(size_t(nCount), false);
    for (int nCol : order) {
        if (nCol < 0 || nCol >= nCount || seen[size_t(nCol)])
            return false;
        seen[size_t(nCol)] = true;
    }
    QHeaderView* pHeader = horizontalHeader();
    for (int nVisual = 0; nVisual < nCount; ++nVisual)
        pHeader->moveSection(pHeader->visualIndex(order[nVisual]), nVisual);
    return true;
}

void CListCtrl::SetItemCountEx(int nCount)
{
    const int nSelected = GetSelectedItem();
    m_pModel->SetRowCount(std::max(0, nCount));
    SetSelectedItem(nSelected >= 0 && nSelected < GetItemCount() ? nSelected : -1);
}

int CListCtrl::GetItemCount() const
{
    return m_pModel->m_nRows;
}

void CListCtrl::SetRowHeight(int nHeight)
{
    verticalHeader()->setDefaultSectionSize(std::max(1, nHeight));
}

int CListCtrl::GetRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

int CListCtrl::GetTopIndex() const
{
    const int nRow = rowAt(0);
    return nRow < 0 ? 0 : nRow;
}

int CListCtrl::GetCountPerPage() const
{
    return viewport()->height() / GetRowHeight();
}

int CListCtrl::FirstShownColumn() const
{
    for (int nVisual = 0; nVisual < GetColumnCount(); ++nVisual) {
        const int nCol = horizontalHeader()->logicalIndex(nVisual);
        if (!horizontalHeader()->isSectionHidden(nCol))
            return nCol;
    }
    return -1;
}

QRect CListCtrl::ToList(const QRect& rectViewport) const
{
    return rectViewport.translated(viewport()->geometry().topLeft());
}

QPoint CListCtrl::ToViewport(const QPoint& pointList) const
{
    return pointList - viewport()->geometry().topLeft();
}

bool CListCtrl::GetItemRect(int nItem, QRect& rect, int nCode) const
{
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    const int nFirst = FirstShownColumn();
    const int nTop = rowViewportPosition(nItem);
    const int nHeight = GetRowHeight();
    if (nCode == LVIR_BOUNDS || nFirst < 0) {
        int nLeft = 0;
        int nRight = 0;
        bool bAny = false;
        for (int nCol = 0; nCol < GetColumnCount(); ++nCol) {
            if (horizontalHeader()->isSectionHidden(nCol))
                continue;
            const int nX = columnViewportPosition(nCol);
            nLeft = bAny ? std::min(nLeft, nX) : nX;
            nRight = bAny ? std::max(nRight, nX + columnWidth(nCol)) : nX + columnWidth(nCol);
            bAny = true;
        }
        rect = ToList(QRect(nLeft, nTop, nRight - nLeft, nHeight));
        return true;
    }
    const QRect rectFirst(columnViewportPosition(nFirst), nTop, columnWidth(nFirst), nHeight);
    const int nImage = std::min(m_nImageWidth, rectFirst.width());
    if (nCode == LVIR_ICON)
        rect = ToList(QRect(rectFirst.left(), nTop, nImage, nHeight));
    else
        rect = ToList(rectFirst.adjusted(nImage, 0, 0, 0));
    return true;
}

bool CListCtrl::GetSubItemRect(int nItem, int nSubItem, int nCode, QRect& rect) const
{
    if (nItem < 0 || nItem >= GetItemCount() || !IsColumnShown(nSubItem))
        return false;
    QRect rectCell(columnViewportPosition(nSubItem), rowViewportPosition(nItem), columnWidth(nSubItem), GetRowHeight());
    const int nImage = nSubItem == FirstShownColumn() ? std::min(m_nImageWidth, rectCell.width()) : 0;
    if (nCode == LVIR_ICON)
        rectCell.setWidth(nImage);
    else if (nCode == LVIR_LABEL)
        rectCell.setLeft(rectCell.left() + nImage);
    rect = ToList(rectCell);
    return true;
}

bool CListCtrl::EnsureVisible(int nItem, bool bPartialOK)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    const int nTop = rowViewportPosition(nItem);
    const int nBottom = nTop + GetRowHeight();
    const int nView = viewport()->height();
    if (nTop >= 0 && nBottom <= nView)
        return true;
    if (bPartialOK && nBottom > 0 && nTop < nView)
        return true;
    // Scroll by whole rows: the row becomes the top row when it lies above, else the last
    // whole row of the page.
    QScrollBar* pBar = verticalScrollBar();
    const int nPerPage = std::max(1, GetCountPerPage());
    pBar->setValue(nTop < 0 ? nItem : std::max(0, nItem - nPerPage + 1));
    return true;
}

int CListCtrl::HitTest(const QPoint& point) const
{
    const QPoint pointViewport = ToViewport(point);
    if (!viewport()->rect().contains(pointViewport))
        return -1;
    return rowAt(pointViewport.y());
}

void CListCtrl::RedrawItems(int nFirst, int nLast)
{
    for (int nItem = std::max(nFirst, GetTopIndex()); nItem <= nLast && nItem < GetItemCount(); ++nItem) {
        const int nTop = rowViewportPosition(nItem);
        if (nTop >= viewport()->height())
            break;
        viewport()->update(QRect(0, nTop, viewport()->width(), GetRowHeight()));
    }
}

void CListCtrl::SetSelectedItem(int nItem)
{
    // Without columns the row is kept until the next column comes.
    m_nSelectedWithoutColumns = GetColumnCount() == 0 && nItem >= 0 && nItem < GetItemCount() ? nItem : -1;
    if (nItem < 0 || nItem >= GetItemCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_pModel->index(nItem, std::max(0, FirstShownColumn()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CListCtrl::GetSelectedItem() const
{
    if (GetColumnCount() == 0)
        return m_nSelectedWithoutColumns < GetItemCount() ? m_nSelectedWithoutColumns : -1;
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

QString CListCtrl::GetItemText(int /*nItem*/, int /*nSubItem*/) const
{
    return QString();
}

void CListCtrl::DrawCell(QPainter* pPainter, int nItem, int nSubItem, const QRect& rectCell, bool bSelected)
{
    const QPalette& pal = palette();
    pPainter->fillRect(rectCell, bSelected ? pal.highlight() : pal.base());
    pPainter->setPen(bSelected ? pal.highlightedText().color() : pal.text().color());
    QRect rectText = rectCell.adjusted(4, 0, -4, 0);
    if (nSubItem == FirstShownColumn())
        rectText.setLeft(rectText.left() + m_nImageWidth);
    const Qt::Alignment alignment = CListModel::Alignment(GetColumnFormat(nSubItem)) | Qt::AlignVCenter;
    const QString strText =
        pPainter->fontMetrics().elidedText(GetItemText(nItem, nSubItem), Qt::ElideRight, rectText.width());
    pPainter->drawText(rectText, int(alignment) | Qt::TextSingleLine, strText);
}
