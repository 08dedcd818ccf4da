#include "views/LinkOverpaint.h"

#include "BaseCalss/draw/SerialStrokes.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

bool CLinkOverpaint::IsExact(CDC& dc)
{
    QPainter* pPainter = dc.GetPainter();
    if (!pPainter || dc.IsPrinting() || dc.GetMapMode() != MM_TEXT || dynamic_cast<CRecordingDC*>(&dc))
        return false;
    const QPaintEngine* pEngine = pPainter->paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster)
        return false;
    if (pPainter->opacity() != 1.0 || pPainter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // A one-pixel pen stays one device pixel wide under a scaled device (a high-density
    // screen) where a filled run would not.
    const QPaintDevice* pDevice = pPainter->device();
    if (!pDevice || pDevice->devicePixelRatio() != 1.0)
        return false;
    for (const QTransform& transform : {pPainter->combinedTransform(), pPainter->deviceTransform()}) {
        if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
            transform.dy() != std::floor(transform.dy()))
            return false;
    }
    return true;
}

QPoint CLinkOverpaint::GetDeviceOffset(const CDC& dc)
{
    return dc.LPtoDP(QPoint(0, 0));
}

void CLinkOverpaint::GetRuns(const CSerialStrokes& strokes, QPoint pointOffset, std::vector<QRect>& runs,
                             bool& bOnlyRuns)
{
    runs.clear();
    bOnlyRuns = strokes.IsSegmentsOnly() && strokes.IsThin();
    if (!strokes.IsThin())
        return;
    for (int n = 0; n < strokes.GetSegmentCount(); ++n) {
        QRect run;
        if (!CSerialStrokes::GetLineRun(pointOffset, strokes.GetSegment(n), run))
            bOnlyRuns = false;
        else if (!run.isNull())
            runs.push_back(run);
    }
}

bool CLinkOverpaint::IsCovered(const std::vector<QRect>& runs) const
{
    for (const QRect& run : runs) {
        if (run.width() != 1)
            return false;
        const auto it = m_columns.find(run.left());
        if (it == m_columns.end())
            return false;
        const std::vector<std::pair<int, int>>& spans = it->second;
        // The last span starting at or above the run's top must reach its bottom.
        auto itSpan = std::upper_bound(spans.begin(), spans.end(), run.top(),
                                       [](int nTop, const std::pair<int, int>& span) { return nTop < span.first; });
        if (itSpan == spans.begin() || std::prev(itSpan)->second < run.bottom())
            return false;
    }
    return true;
}

void CLinkOverpaint::Add(const std::vector<QRect>& runs)
{
    for (const QRect& run : runs) {
        if (run.width() != 1)
            continue;
        std::vector<std::pair<int, int>>& spans = m_columns[run.left()];
        int nTop = run.top();
        int nBottom = run.bottom();
        // The spans that overlap or touch the run merge with it.
        auto itFirst = std::lower_bound(spans.begin(), spans.end(), nTop, [](const std::pair<int, int>& span, int n) {
            return qint64(span.second) < qint64(n) - 1;
        });
        auto itLast = itFirst;
        while (itLast != spans.end() && qint64(itLast->first) <= qint64(nBottom) + 1) {
            nTop = std::min(nTop, itLast->first);
            nBottom = std::max(nBottom, itLast->second);
            ++itLast;
        }
        itFirst = spans.erase(itFirst, itLast);
        spans.insert(itFirst, {nTop, nBottom});
    }
}

void CLinkOverpaint::AddUncovered(const QRect& run, std::vector<QRect>& pieces) const
{
    if (run.isEmpty())
        return;
    const auto it = run.width() == 1 ? m_columns.find(run.left()) : m_columns.end();
    if (it == m_columns.end()) {
        pieces.push_back(run);
        return;
    }
    const std::vector<std::pair<int, int>>& spans = it->second;
    // The spans that overlap the run, from the last one starting at or above its top on.
    auto itSpan = std::upper_bound(spans.begin(), spans.end(), run.top(),
                                   [](int nTop, const std::pair<int, int>& span) { return nTop < span.first; });
    if (itSpan != spans.begin())
        --itSpan;
    qint64 nNext = run.top();
    for (; itSpan != spans.end() && itSpan->first <= run.bottom(); ++itSpan) {
        if (itSpan->second < nNext)
            continue;
        if (itSpan->first > nNext)
            pieces.push_back(QRect(run.left(), int(nNext), 1, int(itSpan->first - nNext)));
        nNext = qint64(itSpan->second) + 1;
    }
    if (nNext <= run.bottom())
        pieces.push_back(QRect(run.left(), int(nNext), 1, int(run.bottom() - nNext + 1)));
}

void CLinkOverpaint::GetUncovered(const CSerialStrokes& strokes, QPoint pointOffset, std::vector<QRect>& pieces,
                                  std::vector<int>& starts) const
{
    for (int n = 0; n < strokes.GetSegmentCount(); ++n) {
        starts.push_back(int(pieces.size()));
        QRect run;
        if (strokes.IsThin() && CSerialStrokes::GetLineRun(pointOffset, strokes.GetSegment(n), run))
            AddUncovered(run, pieces);
    }
    starts.push_back(int(pieces.size()));
}
