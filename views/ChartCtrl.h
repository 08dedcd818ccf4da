#pragma once

// The load chart of the lower pane (kind 10): over the time axis of the chart above, how much
// of a resource is demanded and how much is available, for the selected resource entry or
// resource-structure row, or for all entries of the capacity data when nothing is selected.
// Five step functions of time are rebuilt by Reload from the document's capacity data and
// drawn as filled steps and level lines; the value ruler (CRulerCtrl) at its left shows the
// scale.
//
// Units: a time t is drawn at x = (int)((t - O) / s - scroll x), O the time origin and s the
// seconds per pixel of the zoom level; a value v at y = bottom - (int)(v / scale).
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "views/BaseCtrl.h"

#include <QList>

class CConfig;
class CRulerCtrl;
class CResourceInfo;

class CChartCtrl : public CBaseCtrl
{
public:
    explicit CChartCtrl(QWidget* pParent = nullptr);
    ~CChartCtrl() override;

    void SetRuler(CRulerCtrl* pRuler) { m_pRuler = pRuler; }
    CRulerCtrl* GetRuler() const { return m_pRuler; }

    void Reload() override;
    double GetValueRange() const override;
    void SetValueRange(double dMaximum, int nHeight) override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;

    // The scale for a maximum at a pane height: the smallest c = v x 10^i (v in 10, 15, 20,
    // 25, 30, 40 ... 90; i 0-9) above the maximum stands at 90 % of the height. A height of
    // 0 or less keeps dPrevious; 0 becomes 0.01.
    static double ChooseScale(double dMaximum, int nHeight, double dPrevious);
    double GetScale() const { return m_dScale; }

    // The curves of the last Reload.
    const CResourceQuantitys& GetOverflow() const { return m_overflow; }
    const CResourceQuantitys& GetHiring() const { return m_hiring; }
    const CResourceQuantitys& GetOffer() const { return m_offer; }
    const CResourceQuantitys& GetDemand() const { return m_demand; }
    const CResourceQuantitys& GetAll() const { return m_all; }
    // The summed capacity of the members of the selected entries (capacity views).
    const CResourceQuantitys& GetCapacity() const { return m_capacity; }

    // The highest value of a curve over all time, at least 0.
    static double GetCurvePeak(const CResourceQuantitys& curve);
    // Pointwise: every value above v becomes v.
    static void CapAt(CResourceQuantitys& curve, double v);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool IsCapacityView() const;
    bool IsAllShown() const;
    // A = values per time step (resource view 5 or 6).
    void ReloadStepValues(int nResourceView, const QList<CResourceInfo*>& entries);
    // The members' quantities of an entry added to offer and demand (capped by the display
    // mode), and the entry's demand capped by the members' sum added to hiring and demand.
    void AddMembers(const CResourceInfo& entry, int nDisplayMode, CResourceQuantitys* pCappedDemand);
    void ReloadAllCurve();
    // A level line per cell of the finest scale row: dLevel(from, to) gives the cell's level.
    template <class Level>
    void DrawLevelLine(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, int nBottom, COLORREF colour,
                       const Level& level) const;
    void DrawPeakTexts(CDC& dc, const QPoint& pointScroll, const QRect& rectClip, qint64 tFrom, qint64 tTo,
                       int nBottom) const;

    CResourceQuantitys m_overflow;
    CResourceQuantitys m_hiring;
    CResourceQuantitys m_offer;
    CResourceQuantitys m_demand;
    CResourceQuantitys m_all;
    CResourceQuantitys m_capacity;
    double m_dScale = 1.0;
    CRulerCtrl* m_pRuler = nullptr;
};
