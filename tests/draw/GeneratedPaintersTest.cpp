// Generated charts against independent checks. Over random shapes, times (far ones among
// them), view types, clips and scroll positions: every painter of the calendar, marker,
// label, indicator and variance layers leaves the device context as it found it, keeps to
// the band it owns, never wraps a far time to the other side, and a marker or progress line
// stays inside the clip; the labels a row writes are exactly those a plain layout of the row
// allows, so none covers a neighbour's bar unless the rules let it.
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 nHour = 3600;
// 9999-12-31 23:59:59 UTC.
constexpr qint64 tYear9999 = 253402300799;
constexpr qint64 tMax = std::numeric_limits<qint64>::max();
constexpr qint64 tMin = std::numeric_limits<qint64>::min();
// What a far time may reach beyond the clamped pixel range: ticks, diamonds, labels.
constexpr int nOverreach = 2000;

// The extreme coordinates (inclusive) a drawing call touches.
struct SBox {
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

// A recording context that also keeps the geometry of every drawing call, and the texts of
// DrawText with their rectangles.
class CGeometryDC : public CRecordingDC
{
public:
    struct SText {
        QString strText;
        QRect rect;
    };
    explicit CGeometryDC(QPainter* pPainter) : CRecordingDC(pPainter) {}

    std::vector<SBox> m_vecBoxes;
    // A horizontal or vertical line's ends in drawing order.
    std::vector<std::pair<QPoint, QPoint>> m_vecLines;
    std::vector<SText> m_vecTexts;

    void Forget()
    {
        m_vecBoxes.clear();
        m_vecLines.clear();
        m_vecTexts.clear();
        ClearCalls();
    }

    void LineTo(QPoint point) override
    {
        const QPoint pointFrom = State().pointCurrent;
        AddPoints({pointFrom, point});
        m_vecLines.emplace_back(pointFrom, point);
        CRecordingDC::LineTo(point);
    }
    void Polyline(const QPoint* pPoints, int nCount) override
    {
        AddPoints(std::vector<QPoint>(pPoints, pPoints + nCount));
        CRecordingDC::Polyline(pPoints, nCount);
    }
    void Polygon(const QPoint* pPoints, int nCount) override
    {
        AddPoints(std::vector<QPoint>(pPoints, pPoints + nCount));
        CRecordingDC::Polygon(pPoints, nCount);
    }
    void Rectangle(const QRect& rect) override
    {
        AddRect(rect);
        CRecordingDC::Rectangle(rect);
    }
    void Ellipse(const QRect& rect) override
    {
        AddRect(rect);
        CRecordingDC::Ellipse(rect);
    }
    void FillSolidRect(const QRect& rect, COLORREF colour) override
    {
        AddRect(rect);
        CRecordingDC::FillSolidRect(rect, colour);
    }
    void TextOut(QPoint point, const QString& strText) override
    {
        AddRect(QRect(point, GetTextExtent(strText)));
        CRecordingDC::TextOut(point, strText);
    }
    int DrawText(const QString& strText, QRect& rect, unsigned nFormat) override
    {
        AddRect(rect);
        m_vecTexts.push_back(SText{strText, rect});
        return CRecordingDC::DrawText(strText, rect, nFormat);
    }
    void SetPixel(QPoint point, COLORREF colour) override
    {
        AddPoints({point});
        CRecordingDC::SetPixel(point, colour);
    }

private:
    void AddPoints(const std::vector<QPoint>& vecPoints)
    {
        if (vecPoints.empty())
            return;
        SBox box{vecPoints[0].x(), vecPoints[0].y(), vecPoints[0].x(), vecPoints[0].y()};
        for (const QPoint& point : vecPoints) {
            box.nLeft = std::min(box.nLeft, point.x());
            box.nTop = std::min(box.nTop, point.y());
            box.nRight = std::max(box.nRight, point.x());
            box.nBottom = std::max(box.nBottom, point.y());
        }
        m_vecBoxes.push_back(box);
    }
    // An empty rectangle paints nothing.
    void AddRect(const QRect& rect)
    {
        if (rect.width() > 0 && rect.height() > 0)
            m_vecBoxes.push_back(SBox{rect.left(), rect.top(), rect.left() + rect.width() - 1,
                                      rect.top() + rect.height() - 1});
    }
};

// A task with a payment of its own.
class CPayingTask : public CTask
{
public:
    double m_dPayment = 0;
    double GetPaymentCost() const override { return m_dPayment; }
};

// x of a time the plain way, 128-bit so nothing wraps, clamped to the pixel range.
int PlainPixel(qint64 t, qint64 tOrigin, double dSecondsPerPixel, int nScrollX)
{
    const double x = double(static_cast<__int128>(t) - static_cast<__int128>(tOrigin)) / dSecondsPerPixel - nScrollX;
    const double dLimit = CChartGeometry::nPixelLimit;
    return int(std::clamp(x, -dLimit, dLimit));
}

// Whether t - origin lies in [left, right], 128-bit.
bool PlainInRange(qint64 t, qint64 tOrigin, qint64 nLeft, qint64 nRight)
{
    const __int128 d = static_cast<__int128>(t) - static_cast<__int128>(tOrigin);
    return d >= nLeft && d <= nRight;
}

std::string Describe(const char* pszPainter, int nRound, int nViewType, const QString& strWhat)
{
    return std::string(pszPainter) + ", round " + std::to_string(nRound) + ", view " + std::to_string(nViewType) +
           ": " + strWhat.toStdString();
}

// Random model times: mostly near the origin, some far in either direction.
qint64 RandomTime(std::mt19937& random, qint64 tOrigin, bool bFar)
{
    if (bFar) {
        switch (random() % 6) {
        case 0:
            return tYear9999;
        case 1:
            return tMax;
        case 2:
            return tMin;
        case 3:
            return -tYear9999;
        default:
            break;
        }
    }
    return tOrigin + qint64(random() % quint32(60 * nDay)) - 20 * nDay;
}

// The label of position i the plain way: beside the bar [x1, x2] in the label band [t, b).
QRect PlainLabelRect(int i, QSize sizeText, int x1, int x2, int t, int b, int d)
{
    const int nTop = t - 2;
    const int nBottom = b;
    const int h = nBottom - nTop;
    const int w = sizeText.width();
    const int c = sizeText.height();
    int nLeft = 0;
    int nRight = 0;
    if (i == 4) {
        nLeft = x1;
        nRight = x1 + w + h;
    } else if (i == 0 || i == 1 || i == 5) {
        nRight = x1 - (i == 5 ? 0 : d);
        nLeft = nRight - h / 4 - w;
    } else {
        nLeft = x2 + h / 4 + (i == 6 ? 0 : d);
        nRight = nLeft + w + h;
    }
    int nRectTop = nTop;
    if (i == 1 || i == 3)
        nRectTop = nBottom - c;
    else if (i == 4)
        nRectTop = nBottom - c / 2 - 2;
    else if (i == 5 || i == 6)
        nRectTop = nTop + (nBottom - c - nTop) / 2;
    return QRect(nLeft, nRectTop, nRight - nLeft, c);
}

bool PlainStrictOverlap(int aLeft, int aTop, int aRight, int aBottom, int bLeft, int bTop, int bRight, int bBottom)
{
    return aLeft < bRight && bLeft < aRight && aTop < bBottom && bTop < aBottom;
}

QString RectText(const QRect& rect)
{
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}
} // namespace

class CGeneratedPaintersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGeneratedPaintersTest);
    CPPUNIT_TEST(testGeneratedShapesAndClips);
    CPPUNIT_TEST(testGeneratedMarkersAndProgressLines);
    CPPUNIT_TEST(testGeneratedLabelsAgainstAPlainLayout);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random rows of tasks with random (partly far) times, random view types, clips and
    // scroll positions, through every shape painter and the row-wise calendar painters.
    void testGeneratedShapesAndClips()
    {
        std::mt19937 random(1046);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CPainterSettings settings;
            g_settings.bDraw3D = random() % 2 == 0;
            g_settings.Layout.nHeightItem = 14 + int(random() % 20);
            CModelFixture fx;
            CConfig& config = *fx.Root()->GetConfig();
            config.m_nScalePosTime = int(random() % 22);
            const qint64 tOrigin = July2024(1) - qint64(random() % 20) * nDay;
            const bool bFarRound = nRound % 3 == 2;
            CPack* pPack = fx.AddPack(fx.Root(), 10, tOrigin, tOrigin + 30 * nDay);
            pPack->m_nRow = 0;
            pPack->m_bFixTime = random() % 2;
            std::vector<CTask*> vecTasks;
            for (int i = 0; i < 8; ++i) {
                auto* pTask = new CPayingTask;
                pTask->m_nId = 100 + i;
                pTask->m_strName = QStringLiteral("Task %1").arg(i);
                pTask->m_nWbsCode = i + 1;
                pTask->m_pParent = pPack;
                pPack->m_tasks.AddTail(pTask);
                pPack->RegisterShape(pTask);
                qint64 tA = RandomTime(random, tOrigin, bFarRound);
                qint64 tB = random() % 5 == 0 ? tA : RandomTime(random, tOrigin, bFarRound);
                if (tB < tA)
                    std::swap(tA, tB);
                pTask->m_timeStart = tA;
                pTask->m_timeFinish = tB;
                qint64 tC = RandomTime(random, tOrigin, bFarRound);
                qint64 tD = RandomTime(random, tOrigin, bFarRound);
                if (tD < tC)
                    std::swap(tC, tD);
                pTask->m_timeEarliestStart = tC;
                pTask->m_timeLatestFinish = tD;
                pTask->m_nRow = random() % 6 == 0 ? -1 : 1 + i;
                pTask->m_bFixTime = random() % 2;
                // Partial progress asks the calendar for the progress time, which far times
                // would make it cache across the whole 64-bit range: none or all there.
                pTask->m_dPercent = bFarRound ? double(random() % 2) : double(random() % 3) / 2.0;
                pTask->m_nPlanState = int(random() % 2);
                pTask->m_bDBPreviousMissing = random() % 2;
                pTask->m_bDBNextMissing = random() % 2;
                pTask->m_timeDBReserveBefore = qint64(random() % 3) - 1;
                pTask->m_timeDBReserveAfter = qint64(random() % 3) - 1;
                pTask->m_dPayment = random() % 2 == 0 ? 0.0 : 100.0;
                for (int j = 0; j < CShape::nTextPositions; ++j)
                    pTask->m_strTextPosition[j] = random() % 2 == 0 ? QStringLiteral("%name%") : QString();
                vecTasks.push_back(pTask);
            }
            if (!bFarRound) {
                for (int k = 0; k < 4; ++k) {
                    const int a = int(random() % vecTasks.size());
                    const int b = int(random() % vecTasks.size());
                    if (a != b)
                        fx.AddLink(vecTasks[a], vecTasks[b], int(random() % 3));
                }
            }
            CMapPeriods mapAbsences;
            mapAbsences.AddRange(tOrigin + qint64(random() % 20) * nDay, tOrigin + qint64(20 + random() % 10) * nDay,
                                 QStringLiteral("Leave"));
            CControlConfig layout;

            const int nViewType = int(random() % 18);
            const int nClipLeft = int(random() % quint32(30 * nDay)) - int(10 * nDay);
            const int nClipTop = int(random() % 150);
            const RECT rectClip{nClipLeft, nClipTop, nClipLeft + int(nHour + random() % quint32(40 * nDay)),
                                nClipTop + 1 + int(random() % 200)};
            const QPoint pointScroll(int(random() % 400) - 200, int(random() % 60));
            const int nRowHeight = config.GetRowHeight(nViewType);
            const int g = config.GetRowHeight(2);
            // Views whose rows have a height of their own; the others (the networks and
            // their kin) have rows one pixel high, which no row painter's drawing fits.
            const bool bRowView = (nViewType >= 2 && nViewType <= 9) || (nViewType >= 12 && nViewType <= 14) ||
                                  nViewType == 16 || nViewType == 17;
            const int nOffset = CConfig::GetFirstRowOffset(nViewType);
            // The row band of the geometry shared by the painters, pixels: [top, bottom).
            const auto bandOf = [&](int nRow, bool bWithOffset) {
                const int nTop = (bWithOffset ? nOffset : 0) + nRow * nRowHeight;
                return std::make_pair(nTop - pointScroll.y(), nTop + nRowHeight - pointScroll.y());
            };
            const auto rowMeetsClip = [&](int nRow, bool bWithOffset) {
                const int nTop = (bWithOffset ? nOffset : 0) + nRow * nRowHeight;
                return nRow >= 0 && nTop < rectClip.bottom && nTop + nRowHeight > rectClip.top;
            };

            // Painter, the band its drawing must keep to (top and bottom, inclusive) or none.
            struct SCase {
                const char* pszName;
                std::function<void(CDC&)> fnPaint;
                bool bBand;
                int nBandTop;
                int nBandBottom;
                // Whether it must draw nothing (no row, or a row outside the clip).
                bool bNothing;
            };
            std::vector<SCase> vecCases;
            const auto rowCase = [&](const char* pszName, int nRow, bool bWithOffset, int nAbove, int nBelow,
                                     std::function<void(CDC&)> fnPaint) {
                const auto band = bandOf(nRow, bWithOffset);
                vecCases.push_back(SCase{pszName, std::move(fnPaint), nRow >= 0 && bRowView, band.first - nAbove,
                                         band.second - 1 + nBelow, !rowMeetsClip(nRow, bWithOffset)});
            };
            const auto freeCase = [&](const char* pszName, std::function<void(CDC&)> fnPaint) {
                vecCases.push_back(SCase{pszName, std::move(fnPaint), false, 0, 0, false});
            };
            for (CTask* pTask : vecTasks) {
                const int nRow = pTask->m_nRow;
                const qint64 tFirst = RandomTime(random, tOrigin, bFarRound);
                const qint64 tLast = RandomTime(random, tOrigin, bFarRound);
                rowCase("DrawStopTime", nRow, true, 0, 0, [&, pTask, tFirst, tLast](CDC& dc) {
                    CCalendar::DrawStopTime(dc, pointScroll, rectClip, config, nViewType, pTask->m_nRow, tFirst, tLast,
                                            false, tOrigin);
                });
                rowCase("DrawAbsences", nRow, true, 0, 0, [&, pTask](CDC& dc) {
                    mapAbsences.DrawAbsences(dc, pointScroll, rectClip, config, nViewType, true, pTask->m_nRow, true,
                                             tOrigin);
                });
                // The label band reaches 2 pixels above the row and 1 below; the label inside
                // at the start hangs up to half its text height lower, the centred ones may be
                // taller than the band (fonts up to the Gantt row height g).
                rowCase("DrawTexts", nRow, true, 2 + g / 4, 1 + g / 2,
                        [&, pTask](CDC& dc) { pTask->DrawTexts(dc, pointScroll, rectClip, nViewType, tOrigin); });
                rowCase("DrawReserve", nRow, true, 0, 0,
                        [&, pTask](CDC& dc) { pTask->DrawReserve(dc, pointScroll, rectClip, nViewType, tOrigin); });
                rowCase("DrawFixTime", nRow, true, 0, 0,
                        [&, pTask](CDC& dc) { pTask->DrawFixTime(dc, pointScroll, rectClip, nViewType, tOrigin); });
                // The pins stand above the bar, in the row above.
                rowCase("DrawMissingLinks", nRow, true, nRowHeight, 0, [&, pTask](CDC& dc) {
                    pTask->DrawMissingLinks(dc, pointScroll, rectClip, nViewType, tOrigin);
                });
                // Down to the clip's bottom from its row.
                rowCase("DrawPayment", nRow, true, 0, rectClip.bottom + nRowHeight, [&, pTask](CDC& dc) {
                    pTask->DrawPayment(dc, pointScroll, rectClip, nViewType, tOrigin, false);
                });
                rowCase("DrawVarianceBar baseline", nRow, false, 0, 0, [&, pTask](CDC& dc) {
                    pTask->DrawVarianceBar(dc, pointScroll, rectClip, nViewType, tOrigin, true);
                });
                rowCase("DrawVarianceBar current", nRow, false, 0, 0, [&, pTask](CDC& dc) {
                    pTask->DrawVarianceBar(dc, pointScroll, rectClip, nViewType, tOrigin, false);
                });
                freeCase("DrawMilestoneLine",
                         [&, pTask](CDC& dc) { pTask->DrawMilestoneLine(dc, pointScroll, rectClip, nViewType, tOrigin); });
                freeCase("DrawMilestoneInPack", [&, pTask](CDC& dc) {
                    pTask->DrawMilestoneInPack(dc, pointScroll, rectClip, nViewType, tOrigin);
                });
                freeCase("DrawMilestoneInCalendar", [&, pTask](CDC& dc) {
                    pTask->DrawMilestoneInCalendar(dc, pointScroll, rectClip, nViewType, tOrigin);
                });
                if (!bFarRound) {
                    // The value cells walk the scale across what is visible; the link range
                    // asks the scheduling passes.
                    rowCase("DrawTableValues", nRow, false, 0, 0, [&, pTask](CDC& dc) {
                        pTask->DrawTableValues(dc, pointScroll, rectClip, nViewType, tOrigin, nullptr);
                    });
                    rowCase("DrawLinkRange", nRow, true, 0, 0,
                            [&, pTask](CDC& dc) { pTask->DrawLinkRange(dc, pointScroll, rectClip, nViewType, tOrigin); });
                }
            }
            freeCase("DrawNonWorkingTime", [&](CDC& dc) {
                CCalendar::DrawNonWorkingTime(dc, pointScroll, rectClip, config, &layout, nViewType, 9, tOrigin,
                                              fx.Calendar(), true, tOrigin + qint64(random() % 30) * nDay);
            });

            QImage image = MakePainterCanvas(400, 300);
            QPainter qpainter(&image);
            CGeometryDC dc(&qpainter);
            dc.SelectPen(CDC::MakeLogPen(PS_DASH, 3, 0x123456));
            dc.SelectBrush(0x654321);
            dc.SetTextColor(0x0A0B0C);
            dc.SetBkMode(OPAQUE);
            dc.IntersectClipRect(QRect(3, 4, 390, 280));
            dc.MoveTo(QPoint(7, 9));
            const QString strBefore = DescribeDCState(dc);
            for (const SCase& c : vecCases) {
                dc.Forget();
                c.fnPaint(dc);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(c.pszName, nRound, nViewType, QStringLiteral("state")), strBefore,
                                             DescribeDCState(dc));
                if (c.bNothing)
                    CPPUNIT_ASSERT_MESSAGE(Describe(c.pszName, nRound, nViewType, QStringLiteral("drew beside its row")),
                                           dc.m_vecBoxes.empty());
                for (const SBox& box : dc.m_vecBoxes) {
                    const QString strBox =
                        QStringLiteral("%1,%2..%3,%4").arg(box.nLeft).arg(box.nTop).arg(box.nRight).arg(box.nBottom);
                    CPPUNIT_ASSERT_MESSAGE(Describe(c.pszName, nRound, nViewType, QStringLiteral("wrapped ") + strBox),
                                           box.nLeft >= -CChartGeometry::nPixelLimit - nOverreach &&
                                               box.nRight <= CChartGeometry::nPixelLimit + nOverreach);
                    if (c.bBand)
                        CPPUNIT_ASSERT_MESSAGE(Describe(c.pszName, nRound, nViewType,
                                                        QStringLiteral("left band %1..%2: ")
                                                                .arg(c.nBandTop)
                                                                .arg(c.nBandBottom) +
                                                            strBox),
                                               box.nTop >= c.nBandTop && box.nBottom <= c.nBandBottom);
                }
            }
            // Lines that run from an earlier time to a later one run left to right, however
            // far the times: the float line and the variance bar of every task.
            const double dSecondsPerPixel = config.GetSecondsPerPixel();
            for (CTask* pTask : vecTasks) {
                dc.Forget();
                pTask->DrawReserve(dc, pointScroll, rectClip, nViewType, tOrigin);
                if (!dc.m_vecLines.empty()) {
                    const auto& line = dc.m_vecLines.front();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe("DrawReserve", nRound, nViewType, QStringLiteral("start")),
                                                 PlainPixel(pTask->m_timeEarliestStart, tOrigin, dSecondsPerPixel,
                                                            pointScroll.x()),
                                                 line.first.x());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe("DrawReserve", nRound, nViewType, QStringLiteral("finish")),
                                                 PlainPixel(pTask->m_timeLatestFinish, tOrigin, dSecondsPerPixel,
                                                            pointScroll.x()),
                                                 line.second.x());
                }
            }
        }
    }

    // Random markers and progress lines with deviations of any size: a marker is drawn
    // exactly when its time lies in the clip, at its own x; a progress line keeps to the clip.
    void testGeneratedMarkersAndProgressLines()
    {
        std::mt19937 random(4601);
        for (int nRound = 0; nRound < 200; ++nRound) {
            CPainterSettings settings;
            g_settings.bDraw3D = random() % 2 == 0;
            CModelFixture fx;
            CConfig& config = *fx.Root()->GetConfig();
            config.m_nScalePosTime = int(random() % 22);
            const double dSecondsPerPixel = config.GetSecondsPerPixel();
            const qint64 tOrigin = July2024(1) - qint64(random() % 20) * nDay;
            const int nViewType = 2 + int(random() % 2);
            const int nClipLeft = int(random() % quint32(30 * nDay)) - int(10 * nDay);
            const int nClipTop = int(random() % 100);
            const RECT rectClip{nClipLeft, nClipTop, nClipLeft + int(random() % quint32(40 * nDay)),
                                nClipTop + int(random() % 300)};
            const QPoint pointScroll(int(random() % 400) - 200, int(random() % 60));
            QImage image = MakePainterCanvas(300, 300);
            QPainter qpainter(&image);
            CGeometryDC dc(&qpainter);
            const QString strBefore = DescribeDCState(dc);

            CTimeLine marker(1 + int(random() % 5), 10);
            marker.m_time = RandomTime(random, tOrigin, random() % 3 == 0);
            dc.Forget();
            marker.Draw(dc, pointScroll, rectClip, config, nViewType, tOrigin);
            const std::string strMarker = "marker, round " + std::to_string(nRound);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMarker, strBefore, DescribeDCState(dc));
            const bool bInClip = PlainInRange(marker.m_time, tOrigin, rectClip.left, rectClip.right);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMarker, bInClip, !dc.m_vecLines.empty());
            if (bInClip) {
                const int x = PlainPixel(marker.m_time, tOrigin, dSecondsPerPixel, pointScroll.x());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMarker, x, dc.m_vecLines.front().first.x());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMarker, x, dc.m_vecLines.front().second.x());
            }

            CProgressLine line;
            const int nEntries = int(random() % 6);
            int nRow = 0;
            for (int i = 0; i < nEntries; ++i) {
                nRow += 1 + int(random() % 3);
                qint64 nDifference = qint64(random() % quint32(8 * nDay)) - 4 * nDay;
                if (random() % 4 == 0)
                    nDifference = random() % 2 == 0 ? tMax : tMin + 1;
                line.AddTail(new CDiff{nRow, nDifference});
            }
            const qint64 tStatus = RandomTime(random, tOrigin, random() % 4 == 0);
            dc.Forget();
            line.Draw(dc, pointScroll, rectClip, config, 3, tOrigin, tStatus);
            line.FreeAll();
            const std::string strLine = "progress line, round " + std::to_string(nRound);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine, strBefore, DescribeDCState(dc));
            // The clip in pixels; a shaded line has a halo of a pixel on each side.
            const int nLeft = PlainPixel(tOrigin + rectClip.left, tOrigin, dSecondsPerPixel, pointScroll.x()) - 2;
            const int nRight = PlainPixel(tOrigin + rectClip.right, tOrigin, dSecondsPerPixel, pointScroll.x()) + 2;
            const int nTop = rectClip.top - pointScroll.y() - 2;
            const int nBottom = rectClip.bottom - pointScroll.y() + 2;
            for (const SBox& box : dc.m_vecBoxes)
                CPPUNIT_ASSERT_MESSAGE(strLine + QStringLiteral(": %1,%2..%3,%4 outside %5,%6..%7,%8")
                                                     .arg(box.nLeft)
                                                     .arg(box.nTop)
                                                     .arg(box.nRight)
                                                     .arg(box.nBottom)
                                                     .arg(nLeft)
                                                     .arg(nTop)
                                                     .arg(nRight)
                                                     .arg(nBottom)
                                                     .toStdString(),
                                       box.nLeft >= nLeft && box.nRight <= nRight && box.nTop >= nTop &&
                                           box.nBottom <= nBottom);
            // The line reaches the clip's bottom on the status date when that is visible.
            if (PlainInRange(tStatus, tOrigin, rectClip.left, rectClip.right - 1) && rectClip.bottom > rectClip.top &&
                nEntries == 0) {
                const int x = PlainPixel(tStatus, tOrigin, dSecondsPerPixel, pointScroll.x());
                bool bDown = false;
                for (const SBox& box : dc.m_vecBoxes)
                    bDown = bDown || (box.nLeft <= x && box.nRight >= x && box.nBottom >= nBottom - 3);
                CPPUNIT_ASSERT_MESSAGE(strLine + " reaches the bottom", bDown);
            }
        }
    }

    // Rows of a task and its sub items with random times, texts, fonts and row heights: the
    // labels written are exactly those a plain layout allows, each where it computes.
    void testGeneratedLabelsAgainstAPlainLayout()
    {
        std::mt19937 random(2144);
        const QString strLetters = QStringLiteral("abcdefghijkMWi ");
        for (int nRound = 0; nRound < 40; ++nRound) {
            CPainterSettings settings;
            g_settings.Layout.nHeightItem = 12 + int(random() % 24);
            g_settings.Table.logfontList.lfHeight = -int(8 + random() % 14);
            g_settings.Task.logfontOut.lfHeight = -int(6 + random() % 26);
            const double s = g_settings.Editor.dScaleStep * g_settings.dDpiFactor;
            const int g = std::max(int(g_settings.Layout.nHeightItem * s),
                                   int(-g_settings.Table.logfontList.lfHeight * s) + 2);
            CModelFixture fx;
            CConfig& config = *fx.Root()->GetConfig();
            config.m_nScalePosTime = 9 + int(random() % 6);
            const double dSecondsPerPixel = config.GetSecondsPerPixel();
            const qint64 tOrigin = July2024(1);
            const QPoint pointScroll(int(random() % 200) - 100, int(random() % 30));
            const RECT rectClip{-int(10 * nDay), 0, int(40 * nDay), 2000};
            const int nRowHeight = config.GetRowHeight(2);

            // Rows 0 to 3, each a task followed by up to three sub items; times distinct
            // (in minutes) so that the orders by start and by finish are total.
            std::vector<std::vector<CTask*>> vecRows;
            std::vector<qint64> vecUsed;
            const auto distinct = [&](qint64 t) {
                while (std::find(vecUsed.begin(), vecUsed.end(), t) != vecUsed.end())
                    t += 60;
                vecUsed.push_back(t);
                return t;
            };
            qint64 nId = 100;
            for (int nRow = 0; nRow < 4; ++nRow) {
                std::vector<CTask*> vecRow;
                const int nMembers = 1 + int(random() % 4);
                for (int k = 0; k < nMembers; ++k) {
                    CTask* pTask = fx.AddTask(fx.Root(), nId++, tOrigin, 0);
                    const qint64 tStart = distinct(tOrigin + qint64(random() % quint32(20 * 24)) * nHour);
                    pTask->m_timeStart = tStart;
                    pTask->m_timeFinish =
                        random() % 5 == 0 ? tStart : distinct(tStart + 60 * qint64(1 + random() % (4 * 24 * 60)));
                    pTask->m_nRow = nRow;
                    pTask->m_bSubItem = k > 0 ? 1 : 0;
                    for (int i = 0; i < CShape::nTextPositions; ++i) {
                        if (random() % 3 == 0)
                            continue;
                        QString strText = QStringLiteral(" t%1p%2").arg(pTask->m_nId).arg(i);
                        const int nLength = int(random() % 12);
                        for (int j = 0; j < nLength; ++j)
                            strText += strLetters[int(random() % strLetters.size())];
                        pTask->m_strTextPosition[i] = strText + QStringLiteral("  ");
                    }
                    vecRow.push_back(pTask);
                }
                vecRows.push_back(vecRow);
            }

            QImage image = MakePainterCanvas(200, 200);
            QPainter qpainter(&image);
            CGeometryDC dc(&qpainter);
            const auto pixel = [&](qint64 t) { return PlainPixel(t, tOrigin, dSecondsPerPixel, pointScroll.x()); };
            for (const std::vector<CTask*>& vecRow : vecRows) {
                for (CTask* pTask : vecRow) {
                    dc.Forget();
                    pTask->DrawTexts(dc, pointScroll, rectClip, 2, tOrigin);
                    QStringList listDrawn;
                    for (const CGeometryDC::SText& text : dc.m_vecTexts)
                        listDrawn << text.strText + QLatin1Char('@') + RectText(text.rect);

                    // The plain layout.
                    QStringList listExpected;
                    const int t = pTask->m_nRow * nRowHeight - pointScroll.y();
                    const int b = t + nRowHeight + 1;
                    const int x1 = pixel(pTask->m_timeStart);
                    const int x2 = pixel(pTask->GetLastFinishTime());
                    const int d = pTask->IsMilestone() ? pTask->GetMilestoneSize(2) : 0;
                    for (int i = 0; i < CShape::nTextPositions; ++i) {
                        const QString strText =
                            pTask->ExpandPlaceholders(pTask->GetTextPosition(i, false), false).trimmed();
                        if (strText.isEmpty())
                            continue;
                        LOGFONTW font = pTask->GetLogfontOut();
                        const int m = i >= 5 ? g : g / 2;
                        if (std::abs(font.lfHeight) > m)
                            font.lfHeight = -(m + 1);
                        dc.SaveDC();
                        dc.SelectFont(font);
                        const QRect rect = PlainLabelRect(i, dc.GetTextExtent(strText), x1, x2, t, b, d);
                        dc.RestoreDC(-1);
                        // Order of the row for the position: by start for 0 and 1, by finish
                        // for the others (4 to 6 keep the order of 2 and 3).
                        const bool bByStart = i <= 1;
                        const bool bLeft = i == 0 || i == 1 || i == 5;
                        bool bFirst = true;
                        bool bLast = true;
                        for (const CTask* pOther : vecRow) {
                            if (pOther == pTask)
                                continue;
                            const qint64 tOther = bByStart ? pOther->m_timeStart : pOther->m_timeFinish;
                            const qint64 tOwn = bByStart ? pTask->m_timeStart : pTask->m_timeFinish;
                            bFirst = bFirst && tOwn < tOther;
                            bLast = bLast && tOwn > tOther;
                        }
                        bool bWrite = i == 4 || (bLeft ? bFirst : bLast);
                        if (!bWrite) {
                            const int nTestLeft = bLeft ? rect.left() : x1;
                            const int nTestRight = bLeft ? x2 : rect.left() + rect.width();
                            bWrite = true;
                            for (const CTask* pOther : vecRow) {
                                if (pOther == pTask)
                                    continue;
                                RECT rectOther;
                                pOther->GetRect(rectOther, 2, CShape::nRectWhole, tOrigin, false);
                                const int nOtherLeft = int(rectOther.left / dSecondsPerPixel - pointScroll.x());
                                const int nOtherRight = int(rectOther.right / dSecondsPerPixel - pointScroll.x());
                                if (PlainStrictOverlap(nTestLeft, rect.top(), nTestRight, rect.top() + rect.height(),
                                                       nOtherLeft, rectOther.top - pointScroll.y(), nOtherRight,
                                                       rectOther.bottom - pointScroll.y()))
                                    bWrite = false;
                            }
                        }
                        if (bWrite)
                            listExpected << strText + QLatin1Char('@') + RectText(rect);
                    }
                    listDrawn.sort();
                    listExpected.sort();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound) + ", task " +
                                                     std::to_string(pTask->m_nId),
                                                 listExpected, listDrawn);
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGeneratedPaintersTest, "Draw");
