#pragma once

// What the painter suites share: the settings they change, restored after each test with
// fixed fonts and pens; a white 96-dpi canvas; the state of a device context as one
// comparable text; and pixel helpers of the rendered checks.
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/TimeWindow.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <QList>
#include <QPair>

#include <cppunit/extensions/HelperMacros.h>

#include "tests/ModelFixture.h"

// Lists of texts in the assertions of the painter suites.
template <> struct CppUnit::assertion_traits<QStringList> {
    static bool equal(const QStringList& x, const QStringList& y) { return x == y; }
    static std::string toString(const QStringList& x) { return "[" + x.join(QStringLiteral(" | ")).toStdString() + "]"; }
};

class CPainterSettings
{
public:
    CPainterSettings() : m_saved(g_settings)
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Layout.nHeightItem = 20;
        g_settings.Layout.nHeightCrowd = 20;
        g_settings.nGanttListRowHeight = 0;
        g_settings.Table.logfontList = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -12);
        g_settings.Table.logfontResource = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -11);
        g_settings.Task.logfontOut = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -9);
        g_settings.Pack.logfontOut = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -9);
        g_settings.Calendar.logpenNet = CDC::MakeLogPen(PS_SOLID, 1, 0xC0C0C0);
        g_settings.Calendar.logpenControlTime = CDC::MakeLogPen(PS_SOLID, 1, 0x00FF00);
        g_settings.Calendar.logpenStartTime = CDC::MakeLogPen(PS_SOLID, 1, 0xFF0000);
        g_settings.Calendar.logpenFinishTime = CDC::MakeLogPen(PS_SOLID, 1, 0x0000FF);
        g_settings.Calendar.logpenPeriodTime = CDC::MakeLogPen(PS_SOLID, 1, 0x00FFFF);
        g_settings.logpenReservePlus = CDC::MakeLogPen(PS_SOLID, 1, 0x008000);
        g_settings.logpenReserveMinus = CDC::MakeLogPen(PS_SOLID, 1, 0x000080);
        g_settings.logpenPayment = CDC::MakeLogPen(PS_SOLID, 1, 0x800080);
        g_settings.Calendar.bDrawWeekend = true;
        g_settings.bDrawNowTime = true;
        g_settings.bDraw3D = false;
    }
    ~CPainterSettings() { g_settings = m_saved; }
    CPainterSettings(const CPainterSettings&) = delete;
    CPainterSettings& operator=(const CPainterSettings&) = delete;

private:
    CSettings m_saved;
};

// A white 96-dpi image, the canvas of the rendered checks.
inline QImage MakePainterCanvas(int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

inline QRgb ToRgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Everything a painter may change on a context, as one text: pen, brush, font, colours,
// background mode, mapping, clip box, current position and the depth of saved states.
inline QString DescribeDCState(CDC& dc)
{
    const LOGPEN pen = dc.GetPen();
    const LOGFONTW font = dc.GetFont();
    const qint64 nBrush = dc.SelectNullBrush();
    if (nBrush < 0)
        dc.SelectNullBrush();
    else
        dc.SelectBrush(COLORREF(nBrush));
    const int nBkMode = dc.SetBkMode(OPAQUE);
    dc.SetBkMode(nBkMode);
    const QPoint pointCurrent = dc.MoveTo(QPoint());
    dc.MoveTo(pointCurrent);
    const int nDepth = dc.SaveDC();
    dc.RestoreDC(nDepth);
    const QRect rectClip = dc.GetClipBox();
    return QStringLiteral("pen %1/%2/%3 brush %4 font %5/%6/%7/%8 text %9 bk %10 mode %11 map %12 clip %13,%14,%15,%16 "
                          "at %17,%18 depth %19")
        .arg(pen.lopnStyle)
        .arg(pen.lopnWidth.x)
        .arg(pen.lopnColor)
        .arg(nBrush)
        .arg(QString::fromUtf16(font.lfFaceName))
        .arg(font.lfHeight)
        .arg(font.lfWeight)
        .arg(font.lfUnderline)
        .arg(dc.GetTextColor())
        .arg(dc.GetBkColor())
        .arg(nBkMode)
        .arg(dc.GetMapMode())
        .arg(rectClip.left())
        .arg(rectClip.top())
        .arg(rectClip.width())
        .arg(rectClip.height())
        .arg(pointCurrent.x())
        .arg(pointCurrent.y())
        .arg(nDepth);
}

// Columns of the row y whose pixel has the colour.
inline QList<int> ColumnsOfColour(const QImage& image, int y, QRgb rgb)
{
    QList<int> list;
    for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
            list << x;
    }
    return list;
}

// A task whose baseline and current demand curves are given: the variance cells read them.
class CCurveTask : public CTask
{
public:
    // (time, rate) steps of the two curves.
    QList<QPair<qint64, double>> m_listPlan;
    QList<QPair<qint64, double>> m_listCurrent;

    void GetPlanQuantitys(CResourceQuantitys& curve) const override { Fill(curve, m_listPlan); }
    void GetRemainingQuantitys(CResourceQuantitys& curve, int) const override { Fill(curve, m_listCurrent); }
    void GetQuantitys(CResourceQuantitys& curve, const CResourceFilter*, const STimeWindow* pWindow, double,
                      int) const override
    {
        Fill(curve, m_listCurrent);
        if (IsTimeWindowSet(pWindow))
            curve.Clip(pWindow->tFrom, pWindow->tTo);
    }

private:
    static void Fill(CResourceQuantitys& curve, const QList<QPair<qint64, double>>& list)
    {
        for (const auto& step : list)
            curve.AddTail(step.first, step.second);
    }
};

inline CCurveTask* AddCurveTask(CModelFixture& fx, qint64 nId, qint64 tStart, qint64 tFinish)
{
    auto* pTask = new CCurveTask;
    pTask->m_nId = nId;
    pTask->m_nWbsCode = fx.Root()->m_tasks.GetCount() + 1;
    pTask->m_timeStart = tStart;
    pTask->m_timeFinish = tFinish;
    pTask->m_pParent = fx.Root();
    fx.Root()->m_tasks.AddTail(pTask);
    fx.Root()->RegisterShape(pTask);
    return pTask;
}
