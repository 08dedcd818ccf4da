#include "views/GanttCtrl.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/draw/SerialRoutes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "excel/ExcelCell.h"
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelWorksheet.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "views/ExportSweep.h"
#include "views/GanttChartLayers.h"
#include "views/GanttChartShapes.h"

#include <QPaintEvent>
#include <QPainter>

#include <vector>

CGanttCtrl::CGanttCtrl(int nViewType, QWidget* pParent)
    : CModelCtrl(nViewType, pParent), m_pRoutes(std::make_unique<CSerialRoutes>())
{
}

CGanttCtrl::~CGanttCtrl() = default;

bool CGanttCtrl::CanDraw() const
{
    const CBase* pBase = GetBase();
    return pBase && pBase->m_pMainPack && pBase->m_pPack && pBase->m_pMainPack->GetReference();
}

QSize CGanttCtrl::GetScrollExtent(bool bWithMargin) const
{
    QSize size = CBaseCtrl::GetScrollExtent(bWithMargin);
    const CBase* pBase = GetBase();
    const CPack* pPack = pBase ? pBase->m_pPack : nullptr;
    const CConfig* pConfig = GetConfig();
    const int nType = GetTypeCtrl();
    if (!pPack || !pConfig)
        return size;
    if (!CGanttChartShapes::IsRowView(nType)) {
        // The network's corridors and boxes: down to the lowest of them.
        int nHeight = pPack->GetExtent(nType, GetScrollOrigin()).height();
        if (bWithMargin)
            nHeight += pConfig->GetRowHeight(nType);
        size.setHeight(qMax(size.height(), int(double(nHeight) / GetVerticalFactor())));
        return size;
    }
    // The bottom edge of the lowest shape: its row band's bottom. One walk over the subtree,
    // no lists of its shapes made.
    int nLastRow = pPack->m_nRow;
    std::vector<const CPack*> stack{pPack};
    while (!stack.empty()) {
        const CPack* pAt = stack.back();
        stack.pop_back();
        for (const CTask* pTask : pAt->m_tasks)
            nLastRow = qMax(nLastRow, pTask->m_nRow);
        for (const CPack* pSub : pAt->m_packs) {
            nLastRow = qMax(nLastRow, pSub->m_nRow);
            stack.push_back(pSub);
        }
    }
    const int H = pConfig->GetRowHeight(nType);
    int nHeight = CGanttChartShapes::GetFirstRowOffset(nType) + (nLastRow + 1) * H;
    if (bWithMargin)
        nHeight += H;
    size.setHeight(qMax(size.height(), int(double(nHeight) / GetVerticalFactor())));
    return size;
}

void CGanttCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    if (!CanDraw())
        return;
    {
        CDC dc(&painter);
        Draw(dc, GetScrollPosition(), pEvent->rect());
    }
    DrawOverlay(painter);
}

void CGanttCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    if (!CanDraw())
        return;
    CGanttChartLayers layers(*this, dc, pointScroll, rectClip);
    layers.SetRoutes(m_pRoutes.get());
    layers.Draw();
}

namespace
{
constexpr int nExportScaleRow = 2;

// The effort of the task in [a, b) under the filter, added to the sum.
void AddTaskQuantitys(CResourceQuantitys& sum, const CTask* pTask, const CResourceFilter& filter, qint64 a, qint64 b)
{
    const STimeWindow window{a, b};
    CResourceQuantitys curve;
    pTask->GetQuantitys(curve, &filter, &window, 1.0, 0);
    sum.Add(curve);
}

void WriteFigure(ExcelWorksheet& sheet, int nRow, int nColumn, double dVolume, qint64 nUnitSeconds,
                 ExcelCellFormat* pFormat)
{
    if (dVolume == 0.0 || nUnitSeconds <= 0)
        return;
    ExcelCell* pCell = sheet.Cell(nRow + 2, nColumn);
    pCell->SetDouble(RoundDouble(dVolume / double(nUnitSeconds), 1));
    if (pFormat)
        pCell->SetFormat(*pFormat);
}
} // namespace

void CGanttCtrl::CollectExportData(ExcelWorksheet& sheet, std::span<ExcelCellFormat* const> formats, int nFirstColumn)
{
    CBase* pBase = GetBase();
    CPack* pFilterPack = pBase ? pBase->m_pPack : nullptr;
    const CConfig* pConfig = GetConfig();
    if (!pFilterPack || !pConfig)
        return;
    ExcelCellFormat* pHeader = formats.size() > 0 ? formats[0] : nullptr;
    ExcelCellFormat* pNormal = formats.size() > 1 ? formats[1] : nullptr;
    ExcelCellFormat* pBold = formats.size() > 2 ? formats[2] : nullptr;

    // The filter: as the view shows it; when it selects no resource at all, employee roles,
    // teams and employees in full and no materials or machines. (A filter of materials only
    // keeps its materials.) The three kinds are listed from the pool, so that a filter that
    // lists no entries of them still selects them all.
    CResourceFilter filter;
    if (const CResourceFilter* pViewFilter = pBase->GetFilter())
        filter = *pViewFilter;
    if (!filter.IsResourceKindSelected()) {
        CResourceReference* pPool = pFilterPack->GetReference();
        for (int nKind = typeResourceEmployeeRole; nKind <= typeResourceEmployee; ++nKind) {
            if (pPool)
                filter.AddAllOfKind(nKind, pPool);
            else
                filter.SelectAll(nKind, 1);
        }
        for (int nKind = typeResourceMaterial; nKind <= typeResourceMachine; ++nKind)
            filter.SelectAll(nKind, 0);
    }

    qint64 tFrom = pFilterPack->GetStartTime();
    qint64 tTo = pFilterPack->GetLastFinishTime();
    if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
        tFrom = pBase->m_pSnippet[0];
        tTo = pBase->m_pSnippet[1];
    }

    const int nViewType = GetTypeCtrl();
    const CGanttChartShapes shapes(pFilterPack, nViewType, CGanttChartShapes::SAllRows{});
    const qint64 nUnitSeconds = pBase->m_pMainPack ? pBase->m_pMainPack->GetVolumeUnitSeconds() : 0;
    const qint64 nStep = qMax<qint64>(1, CConfig::GetScaleStep(nExportScaleRow, pConfig->GetScalePosTime()));

    qint64 a = pConfig->GetPrevScaleTime(tFrom, nExportScaleRow);
    qint64 b = pConfig->GetNextScaleTime(tFrom, nExportScaleRow);
    // A start on a boundary of a calendar cell gives an empty first period: it gets no column.
    if (b <= a) {
        a = b;
        b = pConfig->GetNextScaleTime(b + nStep, nExportScaleRow);
    }
    for (int nColumn = nFirstColumn; a < tTo && a < b; ++nColumn) {
        ExcelCell* pHeaderCell = sheet.Cell(0, nColumn);
        pHeaderCell->SetText(GetTimeText(a, nExportScaleRow));
        if (pHeader)
            pHeaderCell->SetFormat(*pHeader);
        if (nViewType == 2) {
            for (const CPack* pPack : shapes.GetPacks()) {
                if (pPack->m_nRow < 0 || !pPack->IsOverlapping(a, b))
                    continue;
                CTasks tasks;
                pPack->GetAllTasks(tasks);
                CResourceQuantitys sum;
                for (const CTask* pTask : tasks) {
                    if (pTask->IsOverlapping(a, b))
                        AddTaskQuantitys(sum, pTask, filter, a, b);
                }
                WriteFigure(sheet, pPack->m_nRow, nColumn, sum.GetVolume(a, b), nUnitSeconds, pBold);
            }
            for (const CTask* pTask : shapes.GetTasks()) {
                if (pTask->m_nRow < 0 || !pTask->IsOverlapping(a, b))
                    continue;
                CResourceQuantitys sum;
                AddTaskQuantitys(sum, pTask, filter, a, b);
                WriteFigure(sheet, pTask->m_nRow, nColumn, sum.GetVolume(a, b), nUnitSeconds, pNormal);
            }
        }
        a = b;
        b = pConfig->GetNextScaleTime(b + nStep, nExportScaleRow);
        CExportSweep::Report(a - tFrom, tTo - tFrom);
    }
}
