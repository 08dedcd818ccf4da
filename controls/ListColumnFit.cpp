#include "controls/ListColumnFit.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/DC.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyleOptionHeader>

int CListColumnFit::TitleWidth(const QHeaderView& header, int nSection, const QFont& font)
{
    const QAbstractItemModel* pModel = header.model();
    if (!pModel)
        return 0;
    const QFontMetrics metrics(font);
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.orientation = header.orientation();
    option.state |= QStyle::State_Horizontal;
    option.section = nSection;
    option.fontMetrics = metrics;
    option.text = pModel->headerData(nSection, header.orientation(), Qt::DisplayRole).toString();
    option.sortIndicator = QStyleOptionHeader::SortDown;
    // The style's margins: what a wide section keeps beside its label.
    constexpr int nProbe = 1000;
    option.rect = QRect(0, 0, nProbe, qMax(header.height(), header.sizeHint().height()));
    const QRect rectLabel = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
    return metrics.horizontalAdvance(option.text) + (nProbe - rectLabel.width()) + 2;
}

QFont CListColumnFit::HeaderFont(const CVelmoraxListCtrlExt& list)
{
    const CVelmoraxHeaderCtrl& header = const_cast<CVelmoraxListCtrlExt&>(list).GetHeader();
    return header.IsCustomLayout() ? CDC::ToQFont(header.GetHeaderFont()) : header.font();
}

void CListColumnFit::Fit(CVelmoraxListCtrlExt& list, int nRows, int nMaxWidth)
{
    // The cells' font, as the rows are drawn without a font callback.
    const QFontMetrics metricsCell(CVelmoraxListCtrlExt::GetCellFont());
    const QFont fontHeader = HeaderFont(list);
    const int nStretched = list.GetStretchedColumn();
    bool bOthersWidened = false;
    int nStretchedTitle = 0;
    const int nShown = list.GetShownColumnCount();
    for (int nPosition = 0; nPosition < nShown; ++nPosition) {
        const int nColumn = list.GetColumnIndex(nPosition);
        if (nColumn < 0 || nColumn >= list.GetColumnCountExt())
            continue;
        const int nTitle = TitleWidth(list.GetHeader(), nColumn, fontHeader);
        int nNeed = nTitle;
        for (int nRow = 0; nRow < qMin(nRows, list.GetRowCount()); ++nRow)
            nNeed = qMax(nNeed, metricsCell.horizontalAdvance(list.GetItemText(nRow, nColumn)) + 10);
        const int nWidth = qMin(nNeed, nMaxWidth);
        if (nColumn == nStretched)
            nStretchedTitle = qMin(nTitle, nMaxWidth);
        if (list.GetColumnWidth(nColumn) < nWidth) {
            list.SetColumnWidth(nColumn, nWidth);
            bOthersWidened = bOthersWidened || nColumn != nStretched;
        }
    }
    // A column stretched to the client gives back what the others took, keeping its title
    // whole, so that a list that filled its client still does.
    if (bOthersWidened && nStretched >= 0 && list.IsColumnVisible(nStretched)) {
        list.StretchColumnToClient(nStretched);
        if (list.GetColumnWidth(nStretched) < nStretchedTitle) {
            list.GetColumn(nStretched)->m_nWidth = nStretchedTitle;
            list.SetColumnWidth(nStretched, nStretchedTitle);
        }
    }
}
