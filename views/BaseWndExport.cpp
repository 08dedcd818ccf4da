// The Excel export of a view window: the list pane's shown columns in display order, in the
// capacity views one column naming the two lines of a structure row, then the time columns
// of the chart pane (CBaseCtrl::CollectExportData). Rows 0 and 1 are the headers (title and
// unit); the rows of the list follow from row 2 in list order. Dates are written as date
// values (Excel's day numbers) under the column's date format, so a reader sees dates.
#include "views/BaseWnd.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/SaveProgress.h"
#include "controls/MultiEditListCtrlExt.h"
#include "excel/ExcelCell.h"
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelFormatManager.h"
#include "excel/ExcelWorkbook.h"
#include "excel/ExcelWorksheet.h"
#include "foundation/DateTimeText.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/ListCtrl.h"
#include "views/BaseCtrl.h"
#include "views/BaseListCtrl.h"
#include "views/ExportSweep.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace
{
constexpr unsigned nIdsLineColumn = 28805;
constexpr unsigned nIdsLineDemand = 28806;
constexpr unsigned nIdsLineBalance = 28807;
constexpr unsigned nIdsExportFailed = 28809;
constexpr unsigned nIdsSheetTooLarge = 28811;
// Where the progress stands after the list's cells and after the chart's periods.
constexpr int nListTo = 40;
constexpr int nChartTo = 90;
constexpr uint16_t nColorBlack = 0;
constexpr uint16_t nColorRed = 2;
constexpr uint16_t nColorBlue = 4;
constexpr uint16_t nColorFill = 7;
// Horizontal alignment of the XF record (vertical alignment top is 0 in bits 4 to 6).
constexpr uint8_t nAlignLeft = 1;
constexpr uint8_t nAlignCentre = 2;
constexpr uint8_t nAlignRight = 3;
// Fill pattern "solid" (bits 26 to 31 of the border word) and the pattern background.
constexpr uint32_t nSolidPattern = 1u << 26;
constexpr uint16_t nPatternBackground = 0x41 << 7;

void Describe(ExcelCellFormat& format, uint16_t nWeight, uint16_t nColor, const QString& strNumberFormat,
              uint8_t nAlignment)
{
    ExcelFont font;
    font.strName = QStringLiteral("Arial");
    font.nHeight = 200;
    font.nWeight = nWeight;
    font.nColor = nColor;
    format.SetFont(font);
    format.SetNumberFormat(strNumberFormat);
    format.SetAlignment(nAlignment);
}

QString NumberFormatOfKind(int nKind)
{
    switch (nKind) {
    case 0:
    case 11:
    case 13:
        return QStringLiteral("@");
    case 1:
    case 6:
    case 9:
        return QStringLiteral("0");
    case 2:
    case 3:
    case 10:
        return QStringLiteral("0.00");
    case 4:
        return QStringLiteral("M/D/YY h:mm");
    case 5:
        return QStringLiteral("M/D/YY");
    case 7:
        return QStringLiteral("h:mm:ss");
    default:
        return QStringLiteral("General");
    }
}

uint8_t AlignmentOfFormat(int nFormat)
{
    switch (nFormat & 3) {
    case CListCtrl::LVCFMT_RIGHT:
        return nAlignRight;
    case CListCtrl::LVCFMT_CENTER:
        return nAlignCentre;
    default:
        return nAlignLeft;
    }
}

QString WithoutBlanksAndApostrophes(QString strText)
{
    strText.remove(u' ');
    strText.remove(u'\'');
    return strText;
}

// Excel's day number of the model's 1 January 1970 (days counted from 30 December 1899).
constexpr double dExcelEpochDay = 25569.0;
constexpr double dSecondsPerDay = 86400.0;

// The value of a date cell as Excel keeps dates: days since its epoch, the time of day as
// the fraction (a time column only the fraction). False when the text is no date.
bool DateValueOfKind(const QString& strText, int nKind, double& dValue)
{
    std::optional<qint64> time = TryParseDateTimeTextLoose(strText);
    if (!time && nKind == 7)
        time = TryParseTimeText(strText);
    if (!time)
        return false;
    const double dDays = double(*time) / dSecondsPerDay;
    dValue = nKind == 7 ? dDays - std::floor(dDays) : dDays + dExcelEpochDay;
    return true;
}

void SetCellText(ExcelWorksheet& sheet, int nRow, int nColumn, const QString& strText, ExcelCellFormat& format)
{
    if (ExcelCell* pCell = sheet.Cell(nRow, nColumn)) {
        pCell->SetText(strText);
        pCell->SetFormat(format);
    }
}
} // namespace

bool CBaseWnd::ExportExcel(const QString& strFileName)
{
    CTraceScope trace(u"CBaseWnd::ExportExcel");
    const int nViewType = m_pBase ? m_pBase->GetControl() : -1;
    const bool bCapacity = nViewType == 12 || nViewType == 13;
    CBaseCtrl* pChart = GetChartCtrl();
    const int nChartType = pChart ? pChart->GetTypeCtrl() : -1;
    auto* pListPane = dynamic_cast<CBaseListCtrl*>(GetListCtrl());

    // The sheet row of each list row (rows 0 and 1 are the headers): a structure row of a
    // capacity view takes two.
    int nColumns = 0;
    int nRows = 0;
    std::vector<int> sheetRows;
    std::vector<int> openStates;
    int nSheetRow = 2;
    if (pListPane) {
        const CMultiEditListCtrlExt& list = pListPane->GetList();
        nColumns = list.GetShownColumnCount();
        nRows = list.GetItemCount();
        if (nChartType == 2 || nChartType == 14)
            nRows -= 3;
        for (int r = 0; r < nRows; ++r) {
            const int nOpen = list.GetItemImage(r);
            sheetRows.push_back(nSheetRow);
            openStates.push_back(nOpen);
            nSheetRow += bCapacity && nOpen != -1 ? 2 : 1;
        }
    }
    const int nFirstChartColumn = bCapacity ? nColumns + 1 : nColumns;
    // A sheet of an xls file has room for 65536 rows and 256 columns: a larger view is
    // refused before any of the work, with the reason.
    const auto refuseTooLarge = [&strFileName](int nSheetRows, int nSheetColumns) {
        VelmMessageBoxText(FormatResourceString(nIdsSheetTooLarge, strFileName, nSheetRows, nSheetColumns,
                                                ExcelWorkbook::kMaxSavedRows, ExcelWorkbook::kMaxSavedColumns),
                           MB_OK | MB_ICONERROR);
        return false;
    };
    if (nSheetRow > ExcelWorkbook::kMaxSavedRows || nFirstChartColumn > ExcelWorkbook::kMaxSavedColumns)
        return refuseTooLarge(nSheetRow, nFirstChartColumn);

    // A large view's export takes seconds: the status bar shows its progress, the list's
    // cells first, then the chart's periods and the file.
    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    int nShown = -1;
    const auto report = [&pProgress, &nShown](int nFrom, int nTo, qint64 nDone, qint64 nCount) {
        if (!pProgress)
            return;
        const int nPos = nCount > 0 ? nFrom + int(qint64(nTo - nFrom) * qMin(nDone, nCount) / nCount) : nTo;
        if (nPos != nShown)
            pProgress->SetPos(nShown = nPos);
    };
    const auto closeProgress = [&pProgress] {
        if (pProgress)
            pProgress->Close();
    };
    report(0, 0, 0, 0);
    ExcelWorkbook workbook;
    workbook.New();
    const std::shared_ptr<ExcelWorksheet> pSheet = workbook.GetWorksheet(0);
    ExcelFormatManager manager(workbook);
    ExcelWorksheet& sheet = *pSheet;

    ExcelCellFormat headerDate(manager), label(manager), normal(manager), bold(manager), red(manager), redBold(manager),
        blue(manager), fill(manager);
    Describe(headerDate, 700, nColorBlack, QStringLiteral("M/D/YY"), nAlignRight);
    headerDate.SetRotation(90);
    Describe(label, 700, nColorBlack, QStringLiteral("@"), nAlignCentre);
    Describe(normal, 400, nColorBlack, QStringLiteral("@"), nAlignRight);
    Describe(bold, 700, nColorBlack, QStringLiteral("@"), nAlignRight);
    Describe(red, 400, nColorRed, QStringLiteral("@"), nAlignRight);
    Describe(redBold, 700, nColorRed, QStringLiteral("@"), nAlignRight);
    Describe(blue, 400, nColorBlue, QStringLiteral("@"), nAlignRight);
    Describe(fill, 400, nColorBlack, QStringLiteral("@"), nAlignRight);
    fill.SetBorderColors(nSolidPattern);
    fill.SetFill(uint16_t(nColorFill | nPatternBackground));

    if (pListPane) {
        const CMultiEditListCtrlExt& list = pListPane->GetList();
        for (int i = 0; i < nColumns; ++i) {
            const int c = list.GetColumnIndex(i);
            const CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(c);
            if (!pColumn)
                continue;
            const int k = pColumn->m_nKind;
            const QString strNumberFormat = NumberFormatOfKind(k);
            const uint8_t nAlignment = AlignmentOfFormat(pColumn->m_nFormat);
            std::vector<std::unique_ptr<ExcelCellFormat>> formats;
            for (const auto& [nWeight, nColor] : {std::pair<uint16_t, uint16_t>{700, nColorBlack},
                                                  {400, nColorBlack},
                                                  {400, nColorRed},
                                                  {400, nColorRed}}) {
                formats.push_back(std::make_unique<ExcelCellFormat>(manager));
                Describe(*formats.back(), nWeight, nColor, strNumberFormat, nAlignment);
            }
            SetCellText(sheet, 0, i, pColumn->m_strTitle, *formats[0]);
            SetCellText(sheet, 1, i, list.GetColumnMetric(c), *formats[1]);
            for (int r = 0; r < nRows; ++r) {
                QString strText = list.GetItemText(r, c);
                if (i == 0)
                    strText.replace(u' ', QStringLiteral("    "));
                int nFormat = openStates[size_t(r)] == -1 ? 1 : 0;
                const bool bMinus = strText.contains(u'-');
                const int nSpan = bCapacity && openStates[size_t(r)] != -1 ? 2 : 1;
                for (int s = 0; s < nSpan; ++s) {
                    ExcelCell* pCell = sheet.Cell(sheetRows[size_t(r)] + s, i);
                    if (!pCell)
                        continue;
                    int nIndex = nFormat;
                    if (!strText.isEmpty()) {
                        switch (k) {
                        case 0:
                        case 11:
                        case 13:
                        case 14:
                            pCell->SetText(strText);
                            break;
                        case 1:
                        case 6:
                        case 9:
                            pCell->SetInteger(pColumn->TextToInt(WithoutBlanksAndApostrophes(strText)));
                            if (bMinus)
                                nIndex += 2;
                            break;
                        case 2:
                        case 3:
                        case 10:
                            pCell->SetDouble(ParseDecimalText(WithoutBlanksAndApostrophes(strText)));
                            // The employee view's column 21 is red only while column 22 is empty.
                            if (bMinus && !(nChartType == 6 && c == 21 && !list.GetItemText(r, 22).isEmpty()))
                                nIndex += 2;
                            break;
                        case 4:
                        case 5:
                        case 7: {
                            // A date the reader sees as a date: the number under the column's
                            // date format; a text that is no date stays as it is.
                            double dValue = 0.0;
                            if (DateValueOfKind(strText, k, dValue))
                                pCell->SetDouble(dValue);
                            else
                                pCell->SetText(strText);
                            break;
                        }
                        default:
                            break;
                        }
                    }
                    pCell->SetFormat(*formats[size_t(nIndex)]);
                }
                report(0, nListTo, qint64(i) * nRows + r + 1, qint64(nColumns) * nRows);
            }
        }
        if (bCapacity) {
            SetCellText(sheet, 0, nColumns, LoadResourceString(nIdsLineColumn), label);
            const QString strDemand = LoadResourceString(nIdsLineDemand);
            const QString strBalance = LoadResourceString(nIdsLineBalance);
            for (int r = 0; r < nRows; ++r) {
                if (openStates[size_t(r)] == -1)
                    continue;
                SetCellText(sheet, sheetRows[size_t(r)], nColumns, strDemand, normal);
                SetCellText(sheet, sheetRows[size_t(r)] + 1, nColumns, strBalance, normal);
            }
        }
    }
    report(0, nListTo, 1, 1);
    if (pChart) {
        ExcelCellFormat* const fixed[] = {&headerDate, &normal, &bold, &red, &redBold, &blue, &fill};
        const CExportSweep sweep(pProgress.get(), nListTo, nChartTo);
        pChart->CollectExportData(sheet, fixed, nFirstChartColumn);
    }
    report(0, nChartTo, 1, 1);
    // The chart's periods are known only once collected: too many of them are refused
    // before the file is touched.
    if (!workbook.FitsLimits()) {
        closeProgress();
        return refuseTooLarge(sheet.RowCount(), sheet.ColumnCount());
    }
    const bool bSaved = workbook.SaveAs(strFileName);
    report(0, 100, 1, 1);
    closeProgress();
    if (!bSaved) {
        // A file that cannot be written is reported, never passed over in silence.
        VelmMessageBoxText(
            AppendFileErrorReason(FormatResourceString(nIdsExportFailed, strFileName), workbook.GetFileError(), true),
            MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
