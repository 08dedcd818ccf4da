#pragma once

// The cost chart of the lower pane (kind 11): cumulative cost curves of the project over the
// shared time axis. Sixteen curves: 0-7 the planned series (from the selected baseline) and
// 8-15 the actual series (the current plan) of the same eight categories (all, other,
// personnel, material, machines, filtered, payments, late payments); series k and k + 8
// belong together. Value labels stand at the curves' ends, at the control time and at the
// payment steps, arranged so that they do not overlap. The value ruler (CRulerCtrl) at its
// left shows the scale in the cost unit.
//
// Units: a value v at y = bottom of the clip - (int)(v / scale); a time t at
// x = (int)((t - O) / s - scroll x).
#include "BaseCalss/calendar/ResourceCosts.h"
#include "foundation/WinRecords.h"
#include "platform/QArray.h"
#include "views/BaseCtrl.h"

#include <QString>

class CResourceFilter;
class CRulerCtrl;

class CCostCtrl : public CBaseCtrl
{
public:
    static constexpr int nSeries = 16;

    // A label: written left of its anchor when it fits (kind 0) or right of it (kind 1).
    class CText
    {
    public:
        int m_nKind = 0;
        RECT m_rect;
        int m_x = 0;
        int m_y = 0;
        QString m_strText;
    };
    struct SAnchorBefore {
        bool operator()(const CText& a, const CText& b) const
        {
            return a.m_y < b.m_y || (a.m_y == b.m_y && a.m_x < b.m_x);
        }
    };
    // The labels of one drawing, sortable by anchor.
    class CArrayText : public CQArray<CText, SAnchorBefore>
    {
    public:
        // Removes, from the last backwards, every label with the anchor and text of an earlier one.
        void RemoveDuplicates();
        // Sorts by anchor, then pushes overlapping labels down (never below nBottom) and then up.
        void Arrange(int nBottom);
    };
    // A payment step of the actual payments.
    class CRisk
    {
    public:
        qint64 m_time = 0;
        double m_dTotal = 0;
        double m_dPayment = 0;
        bool m_bTotalRising = false;
        bool m_bPaymentRising = false;
    };
    using CArrayRisk = CArray<CRisk>;

    explicit CCostCtrl(QWidget* pParent = nullptr);
    ~CCostCtrl() override;

    void SetRuler(CRulerCtrl* pRuler) { m_pRuler = pRuler; }
    CRulerCtrl* GetRuler() const { return m_pRuler; }

    void Reload() override;
    double GetValueRange() const override;
    void SetValueRange(double dMaximum, int nHeight) override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;

    // The scale for a maximum at a pane height: the smallest c = v x 10^i (v in 5, 10, 15,
    // 20, 25, 30, 40 ... 90; i 0-9) above the maximum stands at 90 % of the height. A height
    // of 0 or less keeps dPrevious; 0 becomes 0.01.
    static double ChooseScale(double dMaximum, int nHeight, double dPrevious);
    double GetScale() const { return m_dScale; }

    // The filter of a series category (0-7) made from the view's filter.
    static void MakeCategoryFilter(int nCategory, const CResourceFilter& view, CResourceFilter& filter);
    // The text id of a series' end label; bEqual for a plan that equals the actual.
    static unsigned GetLabelStringId(int nSeries, bool bEqual);

    CResourceCosts& GetCurve(int nSeries) { return m_curves[nSeries]; }
    const CResourceCosts& GetCurve(int nSeries) const { return m_curves[nSeries]; }
    // The labels of the last Draw, as written.
    const CArrayText& GetLastLabels() const { return m_lastLabels; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CResourceCosts m_curves[nSeries];
    double m_dScale = 1.0;
    CRulerCtrl* m_pRuler = nullptr;
    CArrayText m_lastLabels;
};
