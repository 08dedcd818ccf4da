#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/TimeLine.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"

#include <QPainter>

#include <functional>

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 nHour = 3600;

// A small project for the painters: a pack with a fixed time, a task with labels, float,
// fixed time, cross-project pins and a baseline state, a linked successor, a milestone and
// a milestone hidden in a closed pack.
struct SPainterProject {
    CModelFixture fx;
    CPack* pPack = nullptr;
    CPack* pClosed = nullptr;
    CTask* pTask = nullptr;
    CTask* pNext = nullptr;
    CTask* pMilestone = nullptr;
    CTask* pHidden = nullptr;
    CCurveTask* pDemand = nullptr;
    CMapPeriods mapAbsences;
    CProgressLine line;
    CControlConfig layout;

    SPainterProject()
    {
        fx.Root()->GetConfig()->m_nScalePosTime = 10;
        fx.Root()->GetConfig()->m_nScalePosVolume = 1;
        pPack = fx.AddPack(fx.Root(), 10, July2024(1), July2024(6));
        pPack->m_bFixTime = 1;
        pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * nHour, 16 * nHour);
        pNext = fx.AddTask(pPack, 12, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pTask, pNext);
        pMilestone = fx.AddTask(pPack, 13, July2024(4) + 12 * nHour, 0);
        pClosed = fx.AddPack(fx.Root(), 20, July2024(2), July2024(5));
        pHidden = fx.AddTask(pClosed, 21, July2024(3), 0);
        pPack->m_nRow = 0;
        pTask->m_nRow = 1;
        pNext->m_nRow = 2;
        pMilestone->m_nRow = 3;
        pClosed->m_nRow = 4;
        pTask->m_bFixTime = 1;
        pTask->m_timeEarliestStart = July2024(1);
        pTask->m_timeLatestFinish = July2024(3);
        pTask->m_dPercent = 0.5;
        pTask->m_nPlanState = 1;
        pTask->m_bDBPreviousMissing = 1;
        pTask->m_bDBNextMissing = 1;
        pTask->m_resource.SetPaymentCost(100.0);
        for (int i = 0; i < CShape::nTextPositions; ++i)
            pTask->m_strTextPosition[i] = QStringLiteral("%name%");
        pDemand = AddCurveTask(fx, 30, July2024(2) + 8 * nHour, July2024(2) + 16 * nHour);
        pDemand->m_listCurrent = {{July2024(2) + 8 * nHour, 1.0}, {July2024(2) + 16 * nHour, 0.0}};
        pDemand->m_nRow = 5;
        mapAbsences.AddRange(July2024(2), July2024(2), QStringLiteral("Leave"));
        line.AddTail(new CDiff{1, nDay});
        line.AddTail(new CDiff{2, -nDay});
    }
    ~SPainterProject() { line.FreeAll(); }
};

// A state no painter sets on its own: dashed wide pen, a brush, a large serif font, odd
// colours, opaque background, a clip and a current position.
void SetDistinctState(CDC& dc)
{
    dc.SelectPen(CDC::MakeLogPen(PS_DASH, 3, 0x123456));
    dc.SelectBrush(0x654321);
    LOGFONTW font = CDC::MakeLogFont(QStringLiteral("Liberation Serif"), -17, 700);
    font.lfUnderline = 1;
    dc.SelectFont(font);
    dc.SetTextColor(0x0A0B0C);
    dc.SetBkColor(0x0C0B0A);
    dc.SetBkMode(OPAQUE);
    dc.IntersectClipRect(QRect(5, 5, 600, 150));
    dc.MoveTo(QPoint(7, 9));
}
} // namespace

class CPainterStateTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPainterStateTest);
    CPPUNIT_TEST(testEveryPainterLeavesTheContextAsItFoundIt);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryPainterLeavesTheContextAsItFoundIt()
    {
        CPainterSettings settings;
        g_settings.bDraw3D = true;
        SPainterProject p;
        CConfig& config = *p.fx.Root()->GetConfig();
        const qint64 tOrigin = July2024(1);
        const RECT rectClip{0, 0, int(7 * nDay), 200};
        const QPoint pointScroll(0, 0);
        CTimeLine marker(CTimeLine::nKindStart, 10);
        marker.m_time = July2024(2);
        using FnPaint = std::function<void(CDC&)>;
        const struct {
            const char* pszName;
            FnPaint fnPaint;
        } painters[] = {
            {"DrawNonWorkingTime", [&](CDC& dc) {
                 CCalendar::DrawNonWorkingTime(dc, pointScroll, rectClip, config, &p.layout, 2, 6, tOrigin,
                                               p.fx.Calendar(), true, July2024(6) + 3600);
             }},
            {"DrawWeekends", [&](CDC& dc) {
                 CCalendar::DrawWeekends(dc, pointScroll, config, p.fx.Calendar(), 0xEEEEEE, 0, 100, July2024(6),
                                         July2024(7), tOrigin);
             }},
            {"DrawNow", [&](CDC& dc) {
                 CCalendar::DrawNow(dc, pointScroll, config, p.fx.Calendar(), 0xCFFFF4, 0, 100, July2024(6),
                                    July2024(7), tOrigin, July2024(6) + 3600);
             }},
            {"DrawStopTime", [&](CDC& dc) {
                 CCalendar::DrawStopTime(dc, pointScroll, rectClip, config, 2, 1, July2024(2), July2024(4), true,
                                         tOrigin);
             }},
            {"DrawAbsences", [&](CDC& dc) {
                 p.mapAbsences.DrawAbsences(dc, pointScroll, rectClip, config, 2, true, 1, false, tOrigin);
             }},
            {"DrawCellText", [&](CDC& dc) {
                 CCalendar::DrawCellText(dc, RECT{0, 0, 40, 30}, RECT{10, 0, 60, 30}, QStringLiteral("8\n-"), 0x112233,
                                         true, true);
             }},
            {"CTimeLine::Draw", [&](CDC& dc) { marker.Draw(dc, pointScroll, rectClip, config, 2, tOrigin); }},
            {"CProgressLine::Draw", [&](CDC& dc) {
                 p.line.Draw(dc, pointScroll, rectClip, config, 3, tOrigin, July2024(3));
             }},
            {"DrawTexts", [&](CDC& dc) { p.pTask->DrawTexts(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawReserve", [&](CDC& dc) { p.pTask->DrawReserve(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawPayment", [&](CDC& dc) { p.pTask->DrawPayment(dc, pointScroll, rectClip, 2, tOrigin, true); }},
            {"DrawFixTime", [&](CDC& dc) { p.pTask->DrawFixTime(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawMissingLinks", [&](CDC& dc) { p.pTask->DrawMissingLinks(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawMilestoneLine", [&](CDC& dc) { p.pMilestone->DrawMilestoneLine(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawMilestoneInPack", [&](CDC& dc) { p.pHidden->DrawMilestoneInPack(dc, pointScroll, rectClip, 2, tOrigin); }},
            {"DrawMilestoneInCalendar", [&](CDC& dc) {
                 p.pMilestone->DrawMilestoneInCalendar(dc, pointScroll, rectClip, 2, tOrigin);
             }},
            {"DrawVarianceBar baseline", [&](CDC& dc) {
                 p.pTask->DrawVarianceBar(dc, pointScroll, rectClip, 3, tOrigin, true);
             }},
            {"DrawVarianceBar current", [&](CDC& dc) {
                 p.pTask->DrawVarianceBar(dc, pointScroll, rectClip, 3, tOrigin, false);
             }},
            {"DrawVarianceValues", [&](CDC& dc) {
                 p.pDemand->DrawVarianceValues(dc, pointScroll, rectClip, 16, tOrigin, p.layout, true);
             }},
            {"DrawLinkRange", [&](CDC& dc) { p.pNext->DrawLinkRange(dc, pointScroll, rectClip, 4, tOrigin); }},
            {"DrawTableValues", [&](CDC& dc) {
                 p.pDemand->DrawTableValues(dc, pointScroll, rectClip, 4, tOrigin, nullptr);
             }},
        };
        for (const auto& painter : painters) {
            QImage image = MakePainterCanvas(640, 200);
            QPainter qpainter(&image);
            QStringList listCalls;
            QString strBefore;
            QString strAfter;
            {
                CRecordingDC dc(&qpainter);
                SetDistinctState(dc);
                strBefore = DescribeDCState(dc);
                dc.ClearCalls();
                painter.fnPaint(dc);
                listCalls = dc.GetCalls();
                strAfter = DescribeDCState(dc);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.pszName, strBefore, strAfter);
            // The case paints something, so the comparison is not empty.
            bool bDrew = false;
            for (const QString& strCall : listCalls)
                bDrew = bDrew || !(strCall.startsWith(QLatin1String("SaveDC")) || strCall.startsWith(QLatin1String("RestoreDC")));
            CPPUNIT_ASSERT_MESSAGE(painter.pszName, bDrew);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPainterStateTest, "Draw");
