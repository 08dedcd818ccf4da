#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/LabelLayout.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 nHour = 3600;

// A task with a payment cost of its own.
class CPaymentTask : public CTask
{
public:
    double m_dPayment = 0;
    double GetPaymentCost() const override { return m_dPayment; }
};

RECT WeekClip()
{
    return RECT{0, 0, int(7 * nDay), 200};
}

// The texts of the DrawText calls with their rectangles: "text@[l,t,r,b]".
QStringList DrawnTexts(const CRecordingDC& dc)
{
    QStringList list;
    for (const QString& strCall : dc.GetCalls(QStringLiteral("DrawText")))
        list << strCall.section(QLatin1Char('"'), 1, 1) + QLatin1Char('@') +
                    strCall.section(QLatin1Char(','), 1, 4).section(QLatin1Char(']'), 0, 0) + QLatin1Char(']');
    return list;
}
} // namespace

class CShapeDecorationsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShapeDecorationsTest);
    CPPUNIT_TEST(testLabelRects);
    CPPUNIT_TEST(testLabelFontLimits);
    CPPUNIT_TEST(testLabelsOfSubItemsSharingARow);
    CPPUNIT_TEST(testFloatLines);
    CPPUNIT_TEST(testPaymentLine);
    CPPUNIT_TEST(testFixTimeStripAndPins);
    CPPUNIT_TEST(testMilestoneLineAndDiamonds);
    CPPUNIT_TEST(testVarianceBars);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLabelRects()
    {
        // A bar from 100 to 200 in the label band [20, 41), a text of 30 x 12: h = 23.
        static const struct {
            const char* pszName;
            int nPosition;
            int d;
            QRect rectExpected;
        } cases[] = {
            {"4 inside at the start, low", 4, 0, QRect(100, 33, 53, 12)},
            {"0 left above", 0, 0, QRect(65, 18, 35, 12)},
            {"1 left below", 1, 0, QRect(65, 29, 35, 12)},
            {"2 right above", 2, 0, QRect(205, 18, 53, 12)},
            {"3 right below", 3, 0, QRect(205, 29, 53, 12)},
            {"5 left centred", 5, 0, QRect(65, 23, 35, 12)},
            {"6 right centred", 6, 0, QRect(205, 23, 53, 12)},
            {"0 of a milestone moves left", 0, 5, QRect(60, 18, 35, 12)},
            {"3 of a milestone moves right", 3, 5, QRect(210, 29, 53, 12)},
            {"5 of a milestone stays", 5, 5, QRect(65, 23, 35, 12)},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.rectExpected,
                                         CLabelLayout::GetLabelRect(c.nPosition, QSize(30, 12), 100, 200, 20, 41, c.d));
    }

    void testLabelFontLimits()
    {
        // Gantt row height 20: half of it for positions 0-4, all of it for 5 and 6.
        static const struct {
            int nPosition;
            int lfHeight;
            int nExpected;
        } cases[] = {
            {0, -12, -11}, {0, -10, -10}, {4, 11, -11}, {3, -9, -9}, {5, -12, -12}, {6, -25, -21}, {6, -20, -20},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("position " + std::to_string(c.nPosition) + ", " + std::to_string(c.lfHeight),
                                         c.nExpected, CLabelLayout::LimitFontHeight(c.nPosition, c.lfHeight, 20));
    }

    void testLabelsOfSubItemsSharingARow()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        // A and its sub item B share row 0. B starts an hour after A's finish (close enough
        // for A's right label to cover it), or a day later.
        static const struct {
            const char* pszName;
            qint64 nGap;
            bool bRightLabelOfA;
        } cases[] = {
            {"a later sub item's bar covers the right label", nHour, false},
            {"a later sub item far enough away", 4 * nDay, true},
        };
        for (const auto& c : cases) {
            CModelFixture fxCase;
            fxCase.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
            CTask* pA = fxCase.AddTask(fxCase.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
            CTask* pB = fxCase.AddTask(fxCase.Root(), 12, pA->m_timeFinish + c.nGap, 8 * nHour);
            pB->m_bSubItem = 1;
            pA->m_nRow = 0;
            pB->m_nRow = 0;
            for (CTask* pTask : {pA, pB}) {
                pTask->m_strTextPosition[2] = QStringLiteral("%name%");
                pTask->m_strTextPosition[4] = QStringLiteral("%name%");
            }
            CRecordingDC dc;
            pA->DrawTexts(dc, QPoint(), WeekClip(), 2, tOrigin);
            const QStringList listA = DrawnTexts(dc);
            dc.ClearCalls();
            pB->DrawTexts(dc, QPoint(), WeekClip(), 2, tOrigin);
            const QStringList listB = DrawnTexts(dc);
            // Position 4 is always written; the last shape of the row writes its right label.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.bRightLabelOfA ? 2 : 1), listA.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(2), listB.size());
            // The label inside the bar (position 4) starts at the bar's start.
            const int xA = int((pA->m_timeStart - tOrigin) / nHour);
            bool bInside = false;
            for (const QString& strLabel : listA)
                bInside = bInside || strLabel.startsWith(QStringLiteral("Task 11@[%1,").arg(xA));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bInside);
        }
        Q_UNUSED(config);
    }

    void testFloatLines()
    {
        CPainterSettings settings;
        CModelFixture fx;
        fx.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CPack* pPack = fx.AddPack(fx.Root(), 10, July2024(1), July2024(4));
        pPack->m_bFixTime = 1;
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * nHour, 8 * nHour);
        pTask->m_nRow = 1;
        pPack->m_nRow = 0;
        pTask->m_timeEarliestStart = July2024(1);
        const QString strPlus = QStringLiteral("pen=0/1/#008000");
        const QString strMinus = QStringLiteral("pen=0/1/#000080");
        static const struct {
            const char* pszName;
            qint64 tLatestFinish;
            double dPercent;
            const char* pszPen;
            int nLines;
        } cases[] = {
            {"latest finish keeps the fixed parent's finish", July2024(3), 0.5, "#008000", 3},
            {"latest finish after the fixed parent's finish", July2024(5), 0.5, "#000080", 3},
            {"a completed task draws none", July2024(3), 1.0, "", 0},
        };
        for (const auto& c : cases) {
            pTask->m_timeLatestFinish = c.tLatestFinish;
            pTask->m_dPercent = c.dPercent;
            CRecordingDC dc;
            pTask->DrawReserve(dc, QPoint(), WeekClip(), 2, tOrigin);
            const QStringList listLines = dc.GetCalls(QStringLiteral("LineTo"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nLines), listLines.size());
            for (const QString& strLine : listLines)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, strLine.endsWith(QLatin1String(c.pszPen)));
        }
        // Row 1 of 20 pixels: middle line 30, ticks from 30 - 6 + 1 to 30 + 6 - 1.
        pTask->m_timeLatestFinish = July2024(3);
        pTask->m_dPercent = 0.5;
        CRecordingDC dc;
        pTask->DrawReserve(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("MoveTo(0,30)"), QStringLiteral("MoveTo(0,25)"),
                                          QStringLiteral("MoveTo(47,25)")}),
                             dc.GetCalls(QStringLiteral("MoveTo")));
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("LineTo(48,30) ") + strPlus, QStringLiteral("LineTo(0,35) ") + strPlus,
                                          QStringLiteral("LineTo(47,35) ") + strPlus}),
                             dc.GetCalls(QStringLiteral("LineTo")));
        // A fixed-time pack draws none.
        dc.ClearCalls();
        pPack->m_timeEarliestStart = July2024(1);
        pPack->m_timeLatestFinish = July2024(4);
        pPack->DrawReserve(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
        Q_UNUSED(strMinus);
    }

    void testPaymentLine()
    {
        CPainterSettings settings;
        CModelFixture fx;
        fx.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
        auto* pTask = new CPaymentTask;
        pTask->m_nId = 11;
        pTask->m_timeStart = July2024(1) + 8 * nHour;
        pTask->m_timeFinish = July2024(2) + 17 * nHour;
        pTask->m_pParent = fx.Root();
        fx.Root()->m_tasks.AddTail(pTask);
        fx.Root()->RegisterShape(pTask);
        pTask->m_nRow = 2;
        CRecordingDC dc;
        pTask->DrawPayment(dc, QPoint(0, 10), WeekClip(), 2, July2024(1), false);
        CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
        pTask->m_dPayment = 1200;
        pTask->DrawPayment(dc, QPoint(0, 10), WeekClip(), 2, July2024(1), false);
        // Middle line 50 - 10; the payment date is the finish (x 41).
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("LineTo(41,190) pen=0/1/#800080"),
                                          QStringLiteral("LineTo(41,40) pen=0/1/#800080")}),
                             dc.GetCalls(QStringLiteral("LineTo")));
    }

    void testFixTimeStripAndPins()
    {
        CPainterSettings settings;
        CModelFixture fx;
        fx.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(2), 16 * nHour);
        pTask->m_nRow = 0;
        pTask->m_bFixTime = 1;
        CRecordingDC dc;
        pTask->DrawFixTime(dc, QPoint(), WeekClip(), 2, tOrigin);
        // From the start point to the finish point (one pixel's seconds right of the finish),
        // 2 pixels high, ending 2 pixels above the band's bottom.
        const int xStart = 24;
        const int xFinish = int((pTask->m_timeFinish - tOrigin + 3600) / 3600);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("FillSolidRect([%1,16,%2,18],%3)")
                                              .arg(xStart)
                                              .arg(xFinish)
                                              .arg(CRecordingDC::FormatColour(pTask->GetPartColor(2, 2, true)))}),
                             dc.GetCalls(QStringLiteral("FillSolidRect")));

        // Pins: the start pin in colorrefCritical for a negative reserve, the finish pin in the
        // darkened fill colour.
        dc.ClearCalls();
        pTask->m_bDBPreviousMissing = 1;
        pTask->m_bDBNextMissing = 1;
        pTask->m_timeDBReserveBefore = -3600;
        pTask->m_timeDBReserveAfter = 3600;
        pTask->DrawMissingLinks(dc, QPoint(), WeekClip(), 2, tOrigin);
        const QStringList listPolygons = dc.GetCalls(QStringLiteral("Polygon"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listPolygons.size());
        CPPUNIT_ASSERT_MESSAGE(listPolygons[0].toStdString(),
                               listPolygons[0].endsWith(QStringLiteral("brush=") +
                                                        CRecordingDC::FormatColour(g_settings.colorrefCritical)));
        CPPUNIT_ASSERT_MESSAGE(listPolygons[1].toStdString(),
                               listPolygons[1].endsWith(QStringLiteral("brush=") +
                                                        CRecordingDC::FormatColour(pTask->GetPartColor(2, 2, false))));
        // The start pin points down at the bar's start: the tip one pixel above the band top + 2.
        CPPUNIT_ASSERT_MESSAGE(listPolygons[0].toStdString(),
                               listPolygons[0].startsWith(QStringLiteral("Polygon(%1,1;%2,-3;%3,-3)").arg(xStart).arg(xStart - 4).arg(xStart + 4)));
    }

    void testMilestoneLineAndDiamonds()
    {
        CPainterSettings settings;
        CModelFixture fx;
        fx.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CPack* pPack = fx.AddPack(fx.Root(), 10, July2024(1), July2024(5));
        CTask* pMilestone = fx.AddTask(pPack, 11, July2024(3), 0);
        pPack->m_nRow = 3;
        const int x = 48;
        // In a resource view the drop line runs through the whole visible height.
        pMilestone->m_nRow = 1;
        CRecordingDC dc;
        pMilestone->DrawMilestoneLine(dc, QPoint(), WeekClip(), 4, tOrigin);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("MoveTo(%1,0)").arg(x)}), dc.GetCalls(QStringLiteral("MoveTo")));
        CPPUNIT_ASSERT_MESSAGE(dc.GetCalls(QStringLiteral("LineTo")).join(u' ').toStdString(),
                               dc.GetCalls(QStringLiteral("LineTo")).value(0).startsWith(QStringLiteral("LineTo(%1,200)").arg(x)));
        // In the Gantt view it stops at the diamond's top (middle 30 - d 5 + 1).
        dc.ClearCalls();
        pMilestone->DrawMilestoneLine(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("LineTo")).value(0).startsWith(QStringLiteral("LineTo(%1,26)").arg(x)));

        // Hidden in the closed pack: the diamond on the pack's row (middle 70), d = 5.
        pMilestone->m_nRow = -1;
        dc.ClearCalls();
        pMilestone->DrawMilestoneInPack(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dc.GetCalls(QStringLiteral("Polygon")).size());
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("Polygon"))[0].startsWith(
            QStringLiteral("Polygon(48,65;53,70;48,75;43,70)")));
        // In the timescale pane the diamond stands on the bottom edge (m = 18).
        dc.ClearCalls();
        pMilestone->DrawMilestoneInCalendar(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("Polygon")).value(0).startsWith(
            QStringLiteral("Polygon(48,18;43,13;48,8;53,13)")));
        // A milestone with a row of its own is not a hidden one.
        pMilestone->m_nRow = 1;
        dc.ClearCalls();
        pMilestone->DrawMilestoneInPack(dc, QPoint(), WeekClip(), 2, tOrigin);
        CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
    }

    void testVarianceBars()
    {
        CPainterSettings settings;
        CModelFixture fx;
        fx.Root()->GetConfig()->m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(2), 8 * nHour);
        pTask->m_nRow = 0;
        const int x1 = 24;
        const int x2 = int((pTask->m_timeFinish - tOrigin) / 3600);
        // Row height 31 in view 3: middle 15, e = 6; upper half [9, 16), lower half [15, 22).
        static const struct {
            const char* pszName;
            int nPlanState;
            bool bBaseline;
            int nTop;
            int nBottom;
        } cases[] = {
            {"unchanged baseline keeps its bottom", 0, true, 12, 16},
            {"unchanged current keeps its top", 0, false, 15, 19},
            {"moved: full upper half", 1, true, 9, 16},
            {"moved: full lower half", 1, false, 15, 22},
        };
        for (const auto& c : cases) {
            pTask->m_nPlanState = c.nPlanState;
            CRecordingDC dc;
            pTask->DrawVarianceBar(dc, QPoint(), WeekClip(), 3, tOrigin, c.bBaseline);
            const QStringList listRects = dc.GetCalls(QStringLiteral("Rectangle"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), listRects.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName,
                                         QStringLiteral("Rectangle([%1,%2,%3,%4])").arg(x1).arg(c.nTop).arg(x2).arg(c.nBottom),
                                         listRects[0].section(QLatin1Char(' '), 0, 0));
        }
        // Milestones: exactly 1.0 complete fills with colorrefPercent, 0.999 with the bar brush.
        CTask* pMilestone = fx.AddTask(fx.Root(), 12, July2024(3), 0);
        pMilestone->m_nRow = 1;
        g_settings.colorrefPercent = 0x00AA00;
        for (const double dPercent : {1.0, 0.999}) {
            pMilestone->m_dPercent = dPercent;
            CRecordingDC dc;
            pMilestone->DrawVarianceBar(dc, QPoint(), WeekClip(), 3, tOrigin, false);
            const QStringList listPolygons = dc.GetCalls(QStringLiteral("Polygon"));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), listPolygons.size());
            const COLORREF colourExpected = dPercent == 1.0 ? 0x00AA00 : pMilestone->GetPartColor(3, 10, true);
            CPPUNIT_ASSERT_MESSAGE(listPolygons[0].toStdString(),
                                   listPolygons[0].endsWith(QStringLiteral("brush=") + CRecordingDC::FormatColour(colourExpected)));
            // The current diamond in the lower half of row 1 (y 46 to 55 with the milestone's
            // extra pixel, e = 31 / 4), half-size min(31 / 8, 20 / 4) + 1 = 4, about x(start) 48.
            CPPUNIT_ASSERT_MESSAGE(listPolygons[0].toStdString(),
                                   listPolygons[0].startsWith(QStringLiteral("Polygon(48,46;52,50;48,54;44,50)")));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShapeDecorationsTest, "Draw");
