// CVelmoraxListCtrlExt: sorting the rows by a column, by the column's kind.
//
// A sort computes one key per row once (text conversion and date parsing never run inside
// the comparisons), then reorders the row pointers of m_arrItems: O(n log n) comparisons
// of ready keys. Equal keys may change their order.
#include "controls/VelmoraxListCtrlExt.h"

#include "foundation/DateTimeText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
int CompareValues(auto a, auto b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString WithoutBlanks(const QString& strText)
{
    QString str = strText;
    str.remove(QLatin1Char(' '));
    return str;
}
} // namespace

// The sort keys of one column: one sort item per row, holding the row and its key.
class CVelmoraxListCtrlExt::CSortClass
{
public:
    class CSortItem
    {
    public:
        explicit CSortItem(CVirtualItem* pItem) : m_pItem(pItem) {}
        virtual ~CSortItem() = default;
        // Ascending comparison of two items of the same class: < 0, 0 or > 0.
        virtual int Compare(const CSortItem& other) const = 0;
        CVirtualItem* m_pItem;
    };

    // Kinds 1 and 9: the 32-bit value, -1 for an empty text.
    class CSortItemLong : public CSortItem
    {
    public:
        CSortItemLong(CVirtualItem* pItem, const CColumn& column, const QString& strText)
            : CSortItem(pItem), m_nKey(strText.isEmpty() ? -1 : column.TextToInt(strText))
        {
        }
        int Compare(const CSortItem& other) const override
        {
            return CompareValues(m_nKey, static_cast<const CSortItemLong&>(other).m_nKey);
        }
        qint32 m_nKey;
    };

    // Kinds 2, 3 and 10: the value of the text without blanks, -1.0 for an empty text.
    class CSortItemDouble : public CSortItem
    {
    public:
        CSortItemDouble(CVirtualItem* pItem, const CColumn& column, const QString& strText)
            : CSortItem(pItem), m_dKey(strText.isEmpty() ? -1.0 : column.TextToDouble(WithoutBlanks(strText)))
        {
        }
        // A text that reads as not-a-number ("nan") sorts before every number, so that the
        // order stays a consistent one for the sort.
        int Compare(const CSortItem& other) const override
        {
            const double dOther = static_cast<const CSortItemDouble&>(other).m_dKey;
            const bool bNan = std::isnan(m_dKey);
            const bool bOtherNan = std::isnan(dOther);
            if (bNan || bOtherNan)
                return CompareValues(!bNan, !bOtherNan);
            return CompareValues(m_dKey, dOther);
        }
        double m_dKey;
    };

    // Kinds 4 to 7: 64-bit keys (model times, seconds, week numbers), -1 for an empty text.
    class CSortItemInt64 : public CSortItem
    {
    public:
        CSortItemInt64(CVirtualItem* pItem, qint64 nKey) : CSortItem(pItem), m_nKey(nKey) {}
        int Compare(const CSortItem& other) const override
        {
            return CompareValues(m_nKey, static_cast<const CSortItemInt64&>(other).m_nKey);
        }
        qint64 m_nKey;
    };

    class CSortItemDateTime : public CSortItemInt64
    {
    public:
        CSortItemDateTime(CVirtualItem* pItem, const QString& strText)
            : CSortItemInt64(pItem, strText.isEmpty() ? -1 : MakeDateTime(strText))
        {
        }
    };

    class CSortItemDate : public CSortItemInt64
    {
    public:
        CSortItemDate(CVirtualItem* pItem, const QString& strText)
            : CSortItemInt64(pItem, strText.isEmpty() ? -1 : MakeDate(strText))
        {
        }
    };

    // A week text that does not begin with digits gives 0.
    class CSortItemWeek : public CSortItemInt64
    {
    public:
        CSortItemWeek(CVirtualItem* pItem, const CColumn& column, const QString& strText)
            : CSortItemInt64(pItem, strText.isEmpty() ? -1 : qint64(column.TextToInt(strText)))
        {
        }
    };

    class CSortItemTime : public CSortItemInt64
    {
    public:
        CSortItemTime(CVirtualItem* pItem, const QString& strText)
            : CSortItemInt64(pItem, strText.isEmpty() ? -1 : ParseTimeText(strText))
        {
        }
    };

    // Kind 11: ids compared part by part at "." by their integer values; a text that runs
    // out of parts (or meets an empty part) first sorts first: 1.2 < 1.10 < 1.10.1 < 2.
    class CSortItemId : public CSortItem
    {
    public:
        CSortItemId(CVirtualItem* pItem, const CColumn& column, const QString& strText)
            : CSortItem(pItem), m_strKey(strText), m_pColumn(&column)
        {
        }
        int Compare(const CSortItem& other) const override
        {
            const QString& strOther = static_cast<const CSortItemId&>(other).m_strKey;
            if (m_strKey == strOther)
                return 0;
            const QStringList parts = m_strKey.split(QLatin1Char('.'));
            const QStringList partsOther = strOther.split(QLatin1Char('.'));
            for (qsizetype i = 0;; ++i) {
                const bool bEnd = i >= parts.size() || parts[i].isEmpty();
                const bool bOtherEnd = i >= partsOther.size() || partsOther[i].isEmpty();
                if (bEnd || bOtherEnd)
                    return CompareValues(!bEnd, !bOtherEnd);
                const int nCompare =
                    CompareValues(m_pColumn->TextToInt(parts[i]), m_pColumn->TextToInt(partsOther[i]));
                if (nCompare != 0)
                    return nCompare;
            }
        }
        QString m_strKey;
        const CColumn* m_pColumn;
    };

    // Kind 12: the row's per-cell value in the column.
    class CSortItemImage : public CSortItem
    {
    public:
        CSortItemImage(CVirtualItem* pItem, int nValue) : CSortItem(pItem), m_nKey(nValue) {}
        int Compare(const CSortItem& other) const override
        {
            return CompareValues(m_nKey, static_cast<const CSortItemImage&>(other).m_nKey);
        }
        int m_nKey;
    };

    // Kinds 0, 8 and 13: the text, compared without case.
    class CSortItemString : public CSortItem
    {
    public:
        CSortItemString(CVirtualItem* pItem, const QString& strText) : CSortItem(pItem), m_strKey(strText) {}
        int Compare(const CSortItem& other) const override
        {
            return CompareValues(
                QString::compare(m_strKey, static_cast<const CSortItemString&>(other).m_strKey, Qt::CaseInsensitive),
                0);
        }
        QString m_strKey;
    };

    CSortClass(CVelmoraxListCtrlExt& list, int nColumn) : m_list(list), m_nKind(list.m_arrColumns[nColumn]->m_nKind)
    {
        const CColumn& column = *list.m_arrColumns[nColumn];
        const int nRows = int(qMin<qsizetype>(list.GetItemCount(), list.m_arrItems.size()));
        m_arrItems.reserve(size_t(nRows));
        for (int nRow = 0; nRow < nRows; ++nRow) {
            CVirtualItem* pItem = list.m_arrItems[nRow];
            std::unique_ptr<CSortItem> pSortItem = MakeItem(pItem, column, nColumn);
            if (!pSortItem)
                return;
            m_arrItems.push_back(std::move(pSortItem));
        }
    }

    // Reorders the list's rows; false for a kind that is not sorted.
    bool Sort(bool bDescending)
    {
        if (m_nKind > kindCustom || m_arrItems.empty())
            return m_nKind <= kindCustom;
        std::sort(m_arrItems.begin(), m_arrItems.end(), [bDescending](const auto& pA, const auto& pB) {
            return bDescending ? pB->Compare(*pA) < 0 : pA->Compare(*pB) < 0;
        });
        for (size_t i = 0; i < m_arrItems.size(); ++i)
            m_list.m_arrItems[qsizetype(i)] = m_arrItems[i]->m_pItem;
        return true;
    }

private:
    std::unique_ptr<CSortItem> MakeItem(CVirtualItem* pItem, const CColumn& column, int nColumn) const
    {
        const QString& strText = pItem->m_arrTexts.value(nColumn);
        switch (m_nKind) {
        case kindInteger:
        case kindIntegerSigned:
            return std::make_unique<CSortItemLong>(pItem, column, strText);
        case kindDecimal:
        case kindDecimal2:
        case kindDecimalSigned:
            return std::make_unique<CSortItemDouble>(pItem, column, strText);
        case kindDateTime:
            return std::make_unique<CSortItemDateTime>(pItem, strText);
        case kindDate:
            return std::make_unique<CSortItemDate>(pItem, strText);
        case kindWeek:
            return std::make_unique<CSortItemWeek>(pItem, column, strText);
        case kindTime:
            return std::make_unique<CSortItemTime>(pItem, strText);
        case kindId:
            return std::make_unique<CSortItemId>(pItem, column, strText);
        case kindCheckBox:
            return std::make_unique<CSortItemImage>(pItem, pItem->m_arrValues.value(nColumn, -1));
        case kindText:
        case kindPeriodList:
        case kindCustom:
            return std::make_unique<CSortItemString>(pItem, strText);
        default:
            return nullptr;
        }
    }

    CVelmoraxListCtrlExt& m_list;
    int m_nKind;
    std::vector<std::unique_ptr<CSortItem>> m_arrItems;
};

void CVelmoraxListCtrlExt::SortRows(int nColumn, bool bSort)
{
    CheckColumn(nColumn);
    FillPendingRows();
    CSortClass sort(*this, nColumn);
    sort.Sort(bSort);
}

void CVelmoraxListCtrlExt::ResetEditItemAfterSort()
{
    // The list has single selection: there is never a second selected row.
    m_nEditItem = -1;
}

void CVelmoraxListCtrlExt::ShowSortMark()
{
    for (int nColumn = 0; nColumn < m_arrColumns.size(); ++nColumn) {
        const int nState = m_arrColumns[nColumn]->m_nSortState;
        if (nState == 0 || nState == 1) {
            // The sort flag is the header's ascending argument.
            m_pHeader->setSortIndicatorShown(true);
            m_pHeader->setSortIndicator(nColumn, nState == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    m_pHeader->setSortIndicatorShown(false);
    m_pHeader->setSortIndicator(-1, Qt::AscendingOrder);
}

void CVelmoraxListCtrlExt::SortByColumn(int nColumn, bool bSort)
{
    CheckColumn(nColumn);
    EndEdit(true);
    for (int c = 0; c < m_arrColumns.size(); ++c) {
        if (c != nColumn)
            m_arrColumns[c]->m_nSortState = 2;
    }
    SortRows(nColumn, bSort);
    ResetEditItemAfterSort();
    m_arrColumns[nColumn]->m_nSortState = bSort ? 0 : 1;
    ShowSortMark();
}

bool CVelmoraxListCtrlExt::Resort()
{
    int nSorted = -1;
    for (int nColumn = 0; nColumn < m_arrColumns.size() && nSorted < 0; ++nColumn) {
        const CColumn* pColumn = m_arrColumns[nColumn];
        if (pColumn->m_bVisible && (pColumn->m_nSortState == 0 || pColumn->m_nSortState == 1))
            nSorted = nColumn;
    }
    if (nSorted < 0)
        return false;
    EndEdit(true);
    SortRows(nSorted, m_arrColumns[nSorted]->m_nSortState == 0);
    ResetEditItemAfterSort();
    RedrawItems(0, GetItemCount());
    viewport()->update();
    return true;
}

int CVelmoraxListCtrlExt::GetSortColumn() const
{
    for (int nColumn = 0; nColumn < m_arrColumns.size(); ++nColumn) {
        if (m_arrColumns[nColumn]->m_nSortState == 0 || m_arrColumns[nColumn]->m_nSortState == 1)
            return nColumn;
    }
    return 0;
}

bool CVelmoraxListCtrlExt::IsSortDescending() const
{
    for (const CColumn* pColumn : m_arrColumns) {
        if (pColumn->m_nSortState == 0 || pColumn->m_nSortState == 1)
            return pColumn->m_nSortState == 0;
    }
    return false;
}

void CVelmoraxListCtrlExt::OnHeaderItemClick(int nPosition)
{
    if (!m_bHeaderSort) {
        ShowSortMark();
        return;
    }
    const int nColumn = GetColumnIndex(nPosition);
    CheckColumn(nColumn);
    EndEdit(true);
    const int nState = m_arrColumns[nColumn]->m_nSortState;
    const bool bSort = nState != 0;
    if (m_pfnSortCallback)
        m_pfnSortCallback(nPosition, bSort, m_pSortContext, m_arrColumns[nColumn]->m_nKind);
    else
        SortRows(nColumn, bSort);
    viewport()->update();
    ResetEditItemAfterSort();
    for (int c = 0; c < m_arrColumns.size(); ++c) {
        if (c != nColumn)
            m_arrColumns[c]->m_nSortState = 2;
    }
    m_arrColumns[nColumn]->m_nSortState = nState == 0 ? 1 : 0;
    ShowSortMark();
}
