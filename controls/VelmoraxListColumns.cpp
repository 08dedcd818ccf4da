// CVelmoraxListCtrlExt: the column classes, the definition of columns, display positions,
// layout texts, header tooltips, the column menu and the column-width diagnostics.
#include "controls/VelmoraxListCtrlExt.h"

#include "controls/Menu.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "platform/InvalidArgException.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// One entry of a layout text: empty is 0; otherwise an optional sign and decimal digits,
// nothing else. False for anything else, which makes the whole text unusable.
bool ParseLayoutEntry(const QString& strPiece, int& nValue)
{
    const QString str = strPiece.trimmed();
    if (str.isEmpty()) {
        nValue = 0;
        return true;
    }
    qsizetype i = (str.at(0) == QLatin1Char('-') || str.at(0) == QLatin1Char('+')) ? 1 : 0;
    if (i == str.size() || str.size() - i > 10)
        return false;
    for (qsizetype j = i; j < str.size(); ++j) {
        if (!str.at(j).isDigit() || str.at(j).unicode() > 0x7F)
            return false;
    }
    bool bOk = false;
    const qlonglong n = str.toLongLong(&bOk);
    if (!bOk || n < INT_MIN || n > INT_MAX)
        return false;
    nValue = int(n);
    return true;
}

// The entries of a layout text, split at every comma; false when one is not a number.
bool ParseLayoutText(const QString& strText, QList<int>& arrEntries)
{
    arrEntries.clear();
    const QStringList pieces = strText.split(QLatin1Char(','));
    for (const QString& strPiece : pieces) {
        int nValue = 0;
        if (!ParseLayoutEntry(strPiece, nValue))
            return false;
        arrEntries.append(nValue);
    }
    return true;
}

QString JoinLayoutText(const QList<int>& arrEntries)
{
    QString strText;
    for (int n : arrEntries)
        strText += QString::number(n) + QLatin1Char(',');
    if (strText.endsWith(QLatin1Char(',')))
        strText.chop(1);
    return strText;
}
} // namespace

// --- column classes ---

CVelmoraxListCtrlExt::CColumn::CColumn(const QString& strTitle, int nFormat, int nWidth, int nKind, int nEditMode,
                                       bool bVisible, bool bOptional)
    : m_bVisible(bVisible), m_bOptional(bOptional), m_strTitle(strTitle), m_nFormat(nFormat), m_nWidth(nWidth),
      m_nDefaultWidth(nWidth), m_nKind(nKind), m_nEditMode(nEditMode), m_nCellEditMode(nEditMode)
{
}

CVelmoraxListCtrlExt::CColumn::~CColumn() = default;

int CVelmoraxListCtrlExt::CColumn::TextToInt(const QString& strText) const
{
    return ReadLeadingInt(strText);
}

double CVelmoraxListCtrlExt::CColumn::TextToDouble(const QString& strText) const
{
    // The "C" locale's reading: the process's own locale (a German desktop's) would read
    // "1.5" as 1.
    return ReadRunTimeDouble(strText);
}

QString CVelmoraxListCtrlExt::CColumn::DoubleToText(double dValue) const
{
    if (m_nKind == kindDecimal2)
        return QString::asprintf("%.2f", dValue);
    const QString strText = ::DoubleToText(dValue);
    return m_nKind == kindDecimalSigned && dValue > 0 ? QLatin1Char('+') + strText : strText;
}

QString CVelmoraxListCtrlExt::CColumn::IntToText(qint32 nValue) const
{
    return m_nKind == kindIntegerSigned && nValue > 0 ? QStringLiteral("+%1").arg(nValue) : QString::number(nValue);
}

CVelmoraxListCtrlExt::CColumnString::CColumnString(const QString& strTitle, int nFormat, int nWidth, int nKind,
                                                   int nEditMode, bool bVisible, bool bOptional, int nMaxLength)
    : CColumn(strTitle, nFormat, nWidth, nKind, nEditMode, bVisible, bOptional), m_nMaxLength(nMaxLength)
{
}

CVelmoraxListCtrlExt::CColumnLong::CColumnLong(const QString& strTitle, int nFormat, int nWidth, int nEditMode,
                                               bool bVisible, bool bOptional, int nMin, int nMax)
    : CColumnString(strTitle, nFormat, nWidth, kindInteger, nEditMode, bVisible, bOptional, 25), m_nMin(nMin),
      m_nMax(nMax)
{
}

CVelmoraxListCtrlExt::CColumnDouble::CColumnDouble(const QString& strTitle, int nFormat, int nWidth, int nKind,
                                                   int nEditMode, bool bVisible, bool bOptional, double dMin,
                                                   double dMax)
    : CColumnString(strTitle, nFormat, nWidth, nKind, nEditMode, bVisible, bOptional, 25), m_dMin(dMin), m_dMax(dMax)
{
}

CVelmoraxListCtrlExt::CColumnDateTime::CColumnDateTime(const QString& strTitle, int nFormat, int nWidth, int nKind,
                                                       int nEditMode, bool bVisible, bool bOptional, qint64 nStep)
    : CColumn(strTitle, nFormat, nWidth, nKind, nEditMode, bVisible, bOptional), m_nStep(nStep),
      m_nPickerMode(PickerModeOf(nKind))
{
}

int CVelmoraxListCtrlExt::CColumnDateTime::PickerModeOf(int nKind)
{
    switch (nKind) {
    case kindDateTime:
        return 2;
    case kindWeek:
        return 3;
    case kindTime:
        return 1;
    default:
        return 0;
    }
}

CVelmoraxListCtrlExt::CColumnComboBox::CColumnComboBox(const QString& strTitle, int nWidth, int nEditMode,
                                                       const QStringList& arrChoices)
    : CColumn(strTitle, LVCFMT_LEFT, nWidth, kindText, nEditMode, true, false), m_arrChoices(arrChoices)
{
}

QString CVelmoraxListCtrlExt::CColumnComboBox::GetChoice(int nIndex) const
{
    return m_arrChoices.value(nIndex);
}

int CVelmoraxListCtrlExt::CColumnComboBox::FindChoice(const QString& strText) const
{
    return int(m_arrChoices.indexOf(strText));
}

CVelmoraxListCtrlExt::CColumnCustom::CColumnCustom(const QString& strTitle, int nFormat, int nWidth, int nEditMode,
                                                   bool bVisible, bool bOptional)
    : CColumn(strTitle, nFormat, nWidth, kindCustom, nEditMode, bVisible, bOptional)
{
}

CVelmoraxListCtrlExt::CColumnBool::CColumnBool(const QString& strTitle, int nFormat, int nWidth, int nEditMode,
                                               bool bVisible, bool bOptional)
    : CColumn(strTitle, nFormat, nWidth, kindCheckBox, nEditMode, bVisible, bOptional)
{
}

// --- defining columns ---

int CVelmoraxListCtrlExt::ScaledWidth(int nWidth) const
{
    return int(std::lround(double(nWidth) * m_dWidthFactor));
}

int CVelmoraxListCtrlExt::LowerWidthBound(const CColumn* pColumn) const
{
    const int nFloor = int(40.0 * g_settings.Editor.dScaleStep * g_settings.dDpiFactor);
    return qMin(pColumn->m_nDefaultWidth, nFloor);
}

// The substrate holds one column per column object, in column index order; a hidden column
// is a hidden section and the display order is the header's.
bool CVelmoraxListCtrlExt::InsertListColumn(CColumn* pColumn, int)
{
    m_arrColumns.append(pColumn);
    const int nColumn = int(m_arrColumns.size()) - 1;
    const int nInserted = InsertColumn(nColumn, pColumn->m_strTitle, pColumn->m_nFormat, pColumn->m_nWidth);
    ShowColumn(nColumn, pColumn->m_bVisible);
    if (!pColumn->m_bVisible)
        return true;
    UpdateColumnTooltips();
    return nInserted >= 0;
}

bool CVelmoraxListCtrlExt::AppendColumn(CColumn* pColumn)
{
    return InsertListColumn(pColumn, int(m_arrColumns.size()));
}

bool CVelmoraxListCtrlExt::AddColumnString(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind,
                                           int nEditMode, bool bVisible, bool bOptional, int nMaxLength)
{
    return InsertListColumn(
        new CColumnString(strTitle, nFormat, ScaledWidth(nWidth), nKind, nEditMode, bVisible, bOptional, nMaxLength),
        nPosition);
}

bool CVelmoraxListCtrlExt::AddColumnStringId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind,
                                             int nEditMode, bool bVisible, bool bOptional, int nMaxLength)
{
    return AddColumnString(LoadResourceString(nTitleId), nPosition, nFormat, nWidth, nKind, nEditMode, bVisible,
                           bOptional, nMaxLength);
}

bool CVelmoraxListCtrlExt::AddColumnLong(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int, int nEditMode,
                                         bool bVisible, bool bOptional, int nMin, int nMax)
{
    return InsertListColumn(new CColumnLong(LoadResourceString(nTitleId), nFormat, ScaledWidth(nWidth), nEditMode,
                                            bVisible, bOptional, nMin, nMax),
                            nPosition);
}

bool CVelmoraxListCtrlExt::AddColumnDouble(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind,
                                           int nEditMode, bool bVisible, bool bOptional, double dMin, double dMax)
{
    return InsertListColumn(
        new CColumnDouble(strTitle, nFormat, ScaledWidth(nWidth), nKind, nEditMode, bVisible, bOptional, dMin, dMax),
        nPosition);
}

bool CVelmoraxListCtrlExt::AddColumnDoubleId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind,
                                             int nEditMode, bool bVisible, bool bOptional, double dMin, double dMax)
{
    return AddColumnDouble(LoadResourceString(nTitleId), nPosition, nFormat, nWidth, nKind, nEditMode, bVisible,
                           bOptional, dMin, dMax);
}

bool CVelmoraxListCtrlExt::AddColumnDateTime(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind,
                                             int nEditMode, bool bVisible, bool bOptional, qint64 nStep)
{
    if (nKind < kindDateTime || nKind > kindTime)
        return false;
    return InsertListColumn(
        new CColumnDateTime(strTitle, nFormat, ScaledWidth(nWidth), nKind, nEditMode, bVisible, bOptional, nStep),
        nPosition);
}

bool CVelmoraxListCtrlExt::AddColumnDateTimeId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind,
                                               int nEditMode, bool bVisible, bool bOptional, qint64 nStep)
{
    return AddColumnDateTime(LoadResourceString(nTitleId), nPosition, nFormat, nWidth, nKind, nEditMode, bVisible,
                             bOptional, nStep);
}

bool CVelmoraxListCtrlExt::AddColumnComboBox(unsigned nTitleId, int nPosition, int, int nWidth, int, int nEditMode,
                                             bool, bool, const QStringList& arrChoices)
{
    return InsertListColumn(
        new CColumnComboBox(LoadResourceString(nTitleId), ScaledWidth(nWidth), nEditMode, arrChoices), nPosition);
}

bool CVelmoraxListCtrlExt::AddColumnBoolOrCustom(const QString& strTitle, int nPosition, int nFormat, int nWidth,
                                                 int nKind, int nEditMode, bool bVisible, bool bOptional)
{
    if (nKind == kindCheckBox)
        return InsertListColumn(new CColumnBool(strTitle, nFormat, ScaledWidth(nWidth), nEditMode, bVisible, bOptional),
                                nPosition);
    if (nKind == kindCustom)
        return InsertListColumn(
            new CColumnCustom(strTitle, nFormat, ScaledWidth(nWidth), nEditMode, bVisible, bOptional), nPosition);
    return false;
}

bool CVelmoraxListCtrlExt::AddColumnBoolOrCustomId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind,
                                                   int nEditMode, bool bVisible, bool bOptional)
{
    return AddColumnBoolOrCustom(LoadResourceString(nTitleId), nPosition, nFormat, nWidth, nKind, nEditMode, bVisible,
                                 bOptional);
}

// --- column information ---

CVelmoraxListCtrlExt::CColumn* CVelmoraxListCtrlExt::GetColumn(int nColumn) const
{
    CheckColumn(nColumn);
    return m_arrColumns[nColumn];
}

QString CVelmoraxListCtrlExt::GetColumnMetric(int nColumn) const
{
    return GetColumn(nColumn)->m_strMetric;
}

void CVelmoraxListCtrlExt::SetColumnTitle(int nColumn, const QString& strTitle)
{
    CColumn* pColumn = GetColumn(nColumn);
    pColumn->m_strTitle = strTitle;
    if (pColumn->m_bVisible)
        SetColumnHeading(nColumn, strTitle);
    UpdateColumnTooltips();
}

void CVelmoraxListCtrlExt::SetColumnDescription(int nColumn, unsigned nStringId)
{
    SetColumnDescriptionText(nColumn, LoadResourceString(nStringId));
}

void CVelmoraxListCtrlExt::SetColumnDescriptionText(int nColumn, const QString& strDescription)
{
    GetColumn(nColumn)->m_strDescription = strDescription;
    UpdateColumnTooltips();
}

bool CVelmoraxListCtrlExt::IsColumnVisible(int nColumn) const
{
    return GetColumn(nColumn)->m_bVisible;
}

QList<int> CVelmoraxListCtrlExt::GetDisplayOrder() const
{
    if (m_arrOrder.size() == m_arrColumns.size())
        return m_arrOrder;
    QList<int> arrOrder;
    for (int i = 0; i < m_arrColumns.size(); ++i)
        arrOrder.append(i);
    return arrOrder;
}

int CVelmoraxListCtrlExt::GetColumnIndex(int nPosition) const
{
    int nShown = 0;
    for (int nColumn : GetDisplayOrder()) {
        if (!m_arrColumns[nColumn]->m_bVisible)
            continue;
        if (nShown == nPosition)
            return nColumn;
        ++nShown;
    }
    return 0;
}

int CVelmoraxListCtrlExt::GetDisplayIndex(int nColumn) const
{
    const QList<int> arrOrder = GetDisplayOrder();
    const qsizetype nPlace = arrOrder.indexOf(nColumn);
    const qsizetype nEnd = nPlace < 0 ? nColumn : nPlace;
    int nShown = 0;
    for (qsizetype i = 0; i < nEnd && i < arrOrder.size(); ++i) {
        if (m_arrColumns[arrOrder[i]]->m_bVisible)
            ++nShown;
    }
    return nShown;
}

int CVelmoraxListCtrlExt::GetShownColumnCount() const
{
    int nShown = 0;
    for (const CColumn* pColumn : m_arrColumns)
        nShown += pColumn->m_bVisible ? 1 : 0;
    return nShown;
}

int CVelmoraxListCtrlExt::GetPositionWidth(int nPosition) const
{
    return GetColumnWidth(GetColumnIndex(nPosition));
}

void CVelmoraxListCtrlExt::SetPositionWidth(int nPosition, int nWidth)
{
    SetColumnWidth(GetColumnIndex(nPosition), nWidth);
}

int CVelmoraxListCtrlExt::GetTotalColumnWidth() const
{
    int nTotal = 0;
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (m_arrColumns[i]->m_bVisible)
            nTotal += GetColumnWidth(i);
    }
    return nTotal;
}

void CVelmoraxListCtrlExt::RebuildColumns()
{
    const QList<int> arrOrder = GetDisplayOrder();
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        const CColumn* pColumn = m_arrColumns[i];
        ShowColumn(i, pColumn->m_bVisible);
        SetColumnHeading(i, pColumn->m_strTitle);
        if (pColumn->m_bVisible)
            SetColumnWidth(i, pColumn->m_nWidth);
    }
    SetColumnOrderArray(arrOrder);
    UpdateColumnTooltips();
}

void CVelmoraxListCtrlExt::ReadWidthsFromHeader()
{
    const int nShown = GetShownColumnCount();
    for (int nPosition = 0; nPosition < nShown; ++nPosition)
        m_arrColumns[GetColumnIndex(nPosition)]->m_nWidth = GetPositionWidth(nPosition);
}

void CVelmoraxListCtrlExt::ToggleColumnVisible(int nColumn)
{
    CColumn* pColumn = GetColumn(nColumn);
    ReadWidthsFromHeader();
    if (m_nEditItem != -1 && GetColumnIndex(m_nEditColumn) >= nColumn)
        m_nEditColumn += pColumn->m_bVisible ? -1 : 1;
    pColumn->m_bVisible = !pColumn->m_bVisible;
    RebuildColumns();
    PostNotify(LVEN_COLUMNSCHANGED);
    PostNotify(LVEN_COLUMNTOGGLED);
}

void CVelmoraxListCtrlExt::StoreColumnWidths()
{
    m_bWidthsStored = true;
    ReadWidthsFromHeader();
    UpdateColumnTooltips();
    PostNotify(LVEN_COLUMNSCHANGED);
}

void CVelmoraxListCtrlExt::StretchColumnToClient(int nColumn)
{
    if (m_bWidthsStored || m_bTrackWidths)
        return;
    CColumn* pColumn = GetColumn(nColumn);
    m_nStretchedColumn = nColumn;
    int nAvailable = viewport()->width();
    if (!verticalScrollBar()->isVisible())
        nAvailable -= GetScrollBarReserve();
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (i != nColumn && m_arrColumns[i]->m_bVisible)
            nAvailable -= GetColumnWidth(i);
    }
    pColumn->m_nWidth = qMax(nAvailable, LowerWidthBound(pColumn));
    if (pColumn->m_bVisible)
        SetColumnWidth(nColumn, pColumn->m_nWidth);
    UpdateColumnTooltips();
}

LOGFONTW CVelmoraxListCtrlExt::GetCellLogFont()
{
    const QFont font = QApplication::font();
    return CDC::MakeLogFont(font.family(), -qMax(1, font.pixelSize() > 0 ? font.pixelSize() : 12));
}

QFont CVelmoraxListCtrlExt::GetCellFont()
{
    return CDC::ToQFont(GetCellLogFont());
}

int CVelmoraxListCtrlExt::GetScrollBarReserve() const
{
    return qMax(g_settings.nScrollBarWidth, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// --- header tooltips ---

void CVelmoraxListCtrlExt::UpdateColumnTooltips()
{
    m_arrHeaderTools.clear();
    int nLeft = -horizontalScrollBar()->value();
    const int nHeight = m_pHeader->height();
    const int nShown = GetShownColumnCount();
    for (int nPosition = 0; nPosition < nShown; ++nPosition) {
        const int nWidth = m_arrColumns[GetColumnIndex(nPosition)]->m_nWidth;
        m_arrHeaderTools.append(QRect(nLeft, 0, nWidth, nHeight));
        nLeft += nWidth;
    }
}

QRect CVelmoraxListCtrlExt::GetHeaderToolRect(int nToolId) const
{
    return m_arrHeaderTools.value(nToolId - 1);
}

QString CVelmoraxListCtrlExt::GetHeaderToolText(int nToolId) const
{
    if (nToolId < 1 || nToolId > m_arrHeaderTools.size())
        return QString();
    const CColumn* pColumn = m_arrColumns[GetColumnIndex(nToolId - 1)];
    const QString strName = pColumn->m_strDescription.isEmpty() ? pColumn->m_strTitle : pColumn->m_strDescription;
    if (pColumn->m_strMetric.isEmpty())
        return strName;
    return QStringLiteral("%1 [%2]").arg(strName, pColumn->m_strMetric);
}

// --- layout texts ---

QString CVelmoraxListCtrlExt::GetColumnWidthsText()
{
    if (!m_bWidthsStored && !m_bTrackWidths)
        return QString();
    ReadWidthsFromHeader();
    QList<int> arrWidths;
    for (const CColumn* pColumn : m_arrColumns)
        arrWidths.append(int(std::lround(double(pColumn->m_nWidth) / m_dWidthFactor)));
    return JoinLayoutText(arrWidths);
}

void CVelmoraxListCtrlExt::SetColumnWidthsText(const QString& strText)
{
    QList<int> arrEntries;
    if (strText.isEmpty() || !ParseLayoutText(strText, arrEntries) || arrEntries.size() != m_arrColumns.size())
        return;
    // A negative width is no stored layout: the text is refused as a whole.
    for (int n : arrEntries) {
        if (n < 0)
            return;
    }
    m_bWidthsStored = true;
    const int nCap = ScaledWidth(nMaxStoredWidth);
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        CColumn* pColumn = m_arrColumns[i];
        const int nWidth = qMax(ScaledWidth(arrEntries[i]), LowerWidthBound(pColumn));
        pColumn->m_nWidth = nWidth >= nCap ? nCap : nWidth;
    }
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (m_arrColumns[i]->m_bVisible)
            SetColumnWidth(i, m_arrColumns[i]->m_nWidth);
    }
    UpdateColumnTooltips();
}

QString CVelmoraxListCtrlExt::GetColumnVisibilityText() const
{
    QList<int> arrFlags;
    for (const CColumn* pColumn : m_arrColumns)
        arrFlags.append(pColumn->m_bVisible ? 1 : 0);
    return JoinLayoutText(arrFlags);
}

void CVelmoraxListCtrlExt::SetColumnVisibilityText(const QString& strText)
{
    QList<int> arrEntries;
    if (strText.isEmpty() || !ParseLayoutText(strText, arrEntries))
        return;
    for (int n : arrEntries) {
        if (n != 0 && n != 1)
            return;
    }
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (m_arrColumns[i]->m_bOptional)
            m_arrColumns[i]->m_bVisible = arrEntries.value(i, 0) == 1;
    }
    RebuildColumns();
}

QString CVelmoraxListCtrlExt::GetColumnOrderText() const
{
    return JoinLayoutText(GetDisplayOrder());
}

bool CVelmoraxListCtrlExt::SetColumnOrderText(const QString& strText)
{
    QList<int> arrEntries;
    if (!ParseLayoutText(strText, arrEntries))
        return false;
    for (int n : arrEntries) {
        if (n < 0 || n >= m_arrColumns.size())
            return false;
    }
    QList<int> arrOrder;
    for (int n : arrEntries) {
        if (!arrOrder.contains(n))
            arrOrder.append(n);
    }
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (!arrOrder.contains(i))
            arrOrder.append(i);
    }
    m_arrOrder = arrOrder;
    RebuildColumns();
    return true;
}

// --- column menu ---

QList<CVelmoraxListCtrlExt::SColumnMenuEntry> CVelmoraxListCtrlExt::BuildColumnMenu() const
{
    QList<SColumnMenuEntry> arrEntries;
    bool bAnyOptional = false;
    for (int i = 0; i < m_arrColumns.size() && i < 100; ++i) {
        const CColumn* pColumn = m_arrColumns[i];
        if (!pColumn->m_bVisible && !pColumn->m_bOptional)
            continue;
        QString strText = pColumn->m_strTitle;
        if (!pColumn->m_strMetric.isEmpty())
            strText += QStringLiteral(" (") + pColumn->m_strMetric + QLatin1Char(')');
        if (pColumn->m_strDescription.contains(strText))
            strText = pColumn->m_strDescription;
        arrEntries.append({nColumnCommandFirst + i, strText, pColumn->m_bVisible, pColumn->m_bOptional});
        bAnyOptional = bAnyOptional || pColumn->m_bOptional;
    }
    if (!bAnyOptional)
        arrEntries.clear();
    return arrEntries;
}

void CVelmoraxListCtrlExt::OnHeaderRClick(const QPoint& pointGlobal)
{
    EndEdit(true);
    if (m_pfnMenuCallback) {
        int nMenuId = -1;
        m_pfnMenuCallback(nMenuId, m_pMenuContext);
        if (nMenuId != -1) {
            CMenu menu;
            if (menu.LoadMenu(unsigned(nMenuId)) && menu.GetSubMenu(0))
                CMenu::TrackPopupMenu(menu.GetSubMenu(0), 0, pointGlobal, parent());
            return;
        }
    }
    const QList<SColumnMenuEntry> arrEntries = BuildColumnMenu();
    if (arrEntries.isEmpty())
        return;
    int nCommand = 0;
    if (m_fnTrackColumnMenu)
        nCommand = m_fnTrackColumnMenu(arrEntries, pointGlobal);
    else {
        QMenu menu(this);
        for (const SColumnMenuEntry& entry : arrEntries) {
            QAction* pAction = menu.addAction(entry.strText);
            pAction->setCheckable(true);
            pAction->setChecked(entry.bChecked);
            pAction->setEnabled(entry.bEnabled);
            pAction->setData(entry.nCommand);
        }
        if (QAction* pChosen = menu.exec(pointGlobal))
            nCommand = pChosen->data().toInt();
    }
    if (nCommand >= nColumnCommandFirst && nCommand <= nColumnCommandLast)
        OnColumnCommand(nCommand);
}

void CVelmoraxListCtrlExt::OnColumnCommand(int nCommand)
{
    const int nColumn = nCommand - nColumnCommandFirst;
    if (nColumn >= 0 && nColumn < m_arrColumns.size())
        ToggleColumnVisible(nColumn);
}

// --- column-width diagnostics ---

SListColumnWidthLog& GetListColumnWidthLog()
{
    static SListColumnWidthLog log;
    return log;
}

void LogListColumnWidths(const QWidget* pWindow)
{
    if (!pWindow)
        return;
    SListColumnWidthLog& log = GetListColumnWidthLog();
    const QString strWindow = pWindow->windowTitle();
    for (CVelmoraxListCtrlExt* pList : CVelmoraxListCtrlExt::GetRegisteredLists()) {
        if (!pWindow->isAncestorOf(pList) || pList->GetShownColumnCount() == 0)
            continue;
        const QString strKey = QStringLiteral("%1|%2").arg(strWindow).arg(pList->GetDlgCtrlID());
        if (log.arrKeys.contains(strKey))
            continue;
        log.arrKeys.append(strKey);
        const int nReserve = pList->verticalScrollBar()->isVisible() ? 0 : pList->GetScrollBarReserve();
        const int nColumns = pList->GetTotalColumnWidth();
        const int nClient = pList->viewport()->width();
        const int nAir = nClient - nColumns - nReserve;
        const QString strLine = QString::asprintf(
            "%s [ID %d]: Spalten %d px, Clientbreite %d px, Rollbalken-Reserve %d px, Luft %d px, Skalierung %.2f",
            strWindow.toUtf8().constData(), pList->GetDlgCtrlID(), nColumns, nClient, nReserve, nAir,
            g_settings.dDpiFactor);
        if (nAir < 0) {
            log.arrLines.append(strLine + QStringLiteral(" - UEBERBREITE"));
            log.arrTooWideLines.append(strLine);
            log.arrTooWideIds.append(pList->GetDlgCtrlID());
        } else
            log.arrLines.append(strLine);
    }
}
