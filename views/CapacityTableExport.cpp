// The capacity table's time columns of the Excel export: one column per cell of the third
// timescale row over the filtered project (or the analysis period), rows in the order the
// resource list shows them, so that every figure lands beside its list row.
#include "views/CapacityTableCtrl.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "excel/ExcelCell.h"
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelWorksheet.h"
#include "foundation/NumberText.h"
#include "views/ExportSweep.h"

#include <algorithm>
#include <map>

namespace
{
constexpr int nExportScaleRow = 2;

// A filter that selects exactly one resource.
void SelectOnlyResource(CResourceFilter& filter, int nKind, int nId)
{
    filter.Reset();
    for (int k = 0; k < 6; ++k)
        filter.GetMapResources(k).RemoveAll();
    if (nKind >= 0 && nKind < 6)
        filter.AddResource(nKind, nId, 1);
    filter.m_bDirty = 1;
}

// A figure of a cell text: a number ("," read as ".") or, for an empty text, an empty cell.
void SetFigure(ExcelCell* pCell, const QString& strText)
{
    if (!pCell)
        return;
    if (strText.isEmpty())
        pCell->SetText(QString());
    else
        pCell->SetDouble(ParseDecimalText(QString(strText).replace(u',', u'.')));
}

void SetFormat(ExcelCell* pCell, ExcelCellFormat* pFormat)
{
    if (pCell && pFormat)
        pCell->SetFormat(*pFormat);
}
} // namespace

void CTableCtrl::CollectExportData(ExcelWorksheet& sheet, std::span<ExcelCellFormat* const> formats, int nFirstColumn)
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const CControlConfig* pLayout = GetLayout();
    if (!pBase || !pConfig || !pLayout || !pBase->m_pPack || !pBase->m_pMainPack || !pBase->m_pResourceInfos)
        return;
    auto format = [&](size_t i) { return i < formats.size() ? formats[i] : nullptr; };
    ExcelCellFormat* pHeader = format(0);
    ExcelCellFormat* pNormal = format(1);
    ExcelCellFormat* pBold = format(2);
    ExcelCellFormat* pRed = format(3);
    ExcelCellFormat* pRedBold = format(4);
    ExcelCellFormat* pBlue = format(5);

    CResourceInfos& infos = *pBase->m_pResourceInfos;
    CPack* pMain = pBase->m_pMainPack;
    CPack* pFilterPack = pBase->m_pPack;
    CResourceReference* pPool = pMain->GetReference();
    const int nType = GetTypeCtrl();
    const int nViewType = pBase->GetControl();
    const bool bCapacity = nViewType == 12 || nViewType == 13;
    const int nDisplay = pLayout->m_nResourceView;
    const int nRowKind = infos.m_nRowKind;
    const int C = infos.m_nMemberKind;
    SItemValueSource source;
    pMain->GetItemValueSource(source);

    QList<CResourceNode*> rows = GetStructureRows();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CResourceNode* p, const CResourceNode* q) { return p->m_nRow < q->m_nRow; });
    // The sheet row of a list row: in the capacity views every structure row above it takes
    // one sheet row more.
    std::map<int, int> structureBefore;
    {
        int nBefore = 0;
        for (const CResourceNode* pNode : rows)
            structureBefore.emplace(pNode->m_nRow, nBefore++);
    }
    auto sheetRow = [&](int nListRow) {
        if (!bCapacity)
            return 2 + nListRow;
        auto it = structureBefore.lower_bound(nListRow);
        const int nBefore = it == structureBefore.end() ? int(structureBefore.size()) : it->second;
        return 2 + nListRow + nBefore;
    };

    qint64 tFrom = pFilterPack->GetStartTime();
    qint64 tTo = pFilterPack->GetLastFinishTime();
    if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
        tFrom = pBase->m_pSnippet[0];
        tTo = pBase->m_pSnippet[1];
    }
    const qint64 nStep = qMax<qint64>(1, CConfig::GetScaleStep(nExportScaleRow, pConfig->GetScalePosTime()));
    qint64 a = pConfig->GetPrevScaleTime(tFrom, nExportScaleRow);
    qint64 b = pConfig->GetNextScaleTime(tFrom, nExportScaleRow);
    // A start on a boundary of a calendar cell gives an empty first period: it gets no column.
    if (b <= a) {
        a = b;
        b = pConfig->GetNextScaleTime(b + nStep, nExportScaleRow);
    }
    for (int nColumn = nFirstColumn; a < tTo && a < b; ++nColumn) {
        if (ExcelCell* pCell = sheet.Cell(0, nColumn)) {
            pCell->SetText(GetTimeText(a, nExportScaleRow));
            SetFormat(pCell, pHeader);
        }
        for (CResourceNode* pNode : rows) {
            const int nSheetRow = sheetRow(pNode->m_nRow);
            QString strText;
            int nState = 0;
            pNode->GetCellText(strText, nState, infos, pMain, *pLayout, nType, a, b);
            if (bCapacity) {
                const qsizetype nBreak = strText.indexOf(u'\n');
                const QString strLine1 = nBreak < 0 ? strText : strText.left(nBreak);
                QString strLine2 = nBreak < 0 ? QString() : strText.mid(nBreak + 1);
                strLine2 = strLine2.left(strLine2.indexOf(u'\n'));
                ExcelCell* pFirst = sheet.Cell(nSheetRow, nColumn);
                SetFigure(pFirst, strLine1);
                ExcelCell* pSecond = sheet.Cell(nSheetRow + 1, nColumn);
                SetFigure(pSecond, strLine2);
                ExcelCellFormat* pFormat = nState == 0 ? pNormal : nState == 1 ? pRed : nState == 3 ? pBlue : nullptr;
                // Cell pointers are valid only until the grid grows: take them again.
                SetFormat(sheet.Cell(nSheetRow, nColumn), pFormat);
                SetFormat(sheet.Cell(nSheetRow + 1, nColumn), pFormat);
            } else {
                const int nLoad = pNode->GetCellState(infos, pPool, nullptr, *pLayout, a, b);
                ExcelCell* pCell = sheet.Cell(nSheetRow, nColumn);
                SetFigure(pCell, strText);
                SetFormat(pCell, nLoad == 5 || nLoad == 6 ? pRedBold : pNormal);
            }
            if (!pNode->IsExpanded() || !pNode->m_pInfo)
                continue;
            const CResourceInfo& info = *pNode->m_pInfo;
            int k = 0;
            for (const CTaskInfo* pTaskInfo : info.m_taskInfos) {
                const int nLine = pTaskInfo->m_nLane >= 0 ? pTaskInfo->m_nLane : k;
                ++k;
                const CTask* pTask = pTaskInfo->m_pTask;
                if (!pTask || !(pTask->GetStartTime() < b && pTask->GetFinishTime() > a))
                    continue;
                CResourceFilter filter;
                SelectOnlyResource(filter, nRowKind, pTaskInfo->m_nResourceId);
                CResourceQuantitys curve;
                const STimeWindow window{a, b};
                pTask->GetQuantitys(curve, &filter, &window, 1.0, 0);
                const double dValue = RoundDouble(curve.GetItemValue(source, nDisplay, a, b, 6, -1), 1);
                if (dValue == 0)
                    continue;
                for (const int nListRow : {GetChartRow(*pNode, nLine), GetValueRow(*pNode, nLine)}) {
                    if (nListRow < 0)
                        continue;
                    if (ExcelCell* pCell = sheet.Cell(sheetRow(nListRow), nColumn)) {
                        // Tasks that share a packed line add up in its row.
                        const double dBefore = pCell->Kind() == ExcelCell::kindDouble ? pCell->Double() : 0.0;
                        pCell->SetDouble(dBefore + dValue);
                        SetFormat(pCell, pNormal);
                    }
                }
            }
            const QList<int> providers = GetProviderIds(info);
            for (int i = 0; i < providers.size(); ++i) {
                const int nListRow = GetCapacityRow(*pNode, i);
                if (nListRow < 0)
                    continue;
                const int c = providers[i];
                const CResourceQuantitysCache* pCurve = info.GetMemberQuantitys(c);
                const double dValue = pCurve ? pCurve->GetItemValue(source, nDisplay, a, b, C, c) : 0.0;
                const int nCapacityState = pNode->GetMemberCellState(infos, pPool, nullptr, *pLayout, c, a, b);
                ExcelCell* pCell = sheet.Cell(sheetRow(nListRow), nColumn);
                SetFigure(pCell, FormatOneDecimal(dValue, false));
                SetFormat(pCell, nCapacityState == 1                          ? pBold
                                 : nCapacityState == 5 || nCapacityState == 6 ? pRedBold
                                                                              : pNormal);
            }
        }
        a = b;
        b = pConfig->GetNextScaleTime(b + nStep, nExportScaleRow);
        CExportSweep::Report(a - tFrom, tTo - tFrom);
    }
}
