#pragma once

// The baseline comparison pages of a subproject's shared machine roles and machines: one
// row per resource that the pack shares in the baseline, now, or both; each value cell the
// baseline value over the current one. A side without the entry shows "-", a side whose
// pool is not there shows empty lines.
#include "dialogs/PlanResourcePage.h"

#include "foundation/XmlNode.h"

#include <QStringList>

#include <functional>

class CPack;
class CResourceReference;
class CResourceShared;

class CPlanPackResourcePage : public CPlanResourcePage
{
public:
    // One side of a row with an entry.
    struct SSide {
        const CResourceShared* pEntry = nullptr;
        CResourceReference* pPool = nullptr;
        qint64 nStep = 1;
        CXmlNode node;
        qint64 nDemandSeconds = 0;
        qint64 tFirst = 0;
    };

    CPlanPackResourcePage(unsigned nCaptionId, int nHelpId);
    ~CPlanPackResourcePage() override;

    void Load() override;
    QString GetColumnWidths() const override;
    void SetColumnWidths(const QString& strText) override;
    virtual void UpdateItem(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool, qint64 nPlanStep,
                            const CResourceShared* pCurrent, CResourceReference* pCurrentPool, qint64 nCurrentStep) = 0;

    // The seconds in which the curve of points (time, value) is above 0: the length from
    // each point to the next where the point's value is above 0.
    static qint64 DemandSeconds(const QList<QPair<qint64, double>>& points);
    // quantity x utilisation x rate x the demand rounded up to the step, per hour.
    static double DemandCost(int nQuantity, double dUtilization, double dRate, qint64 nDemandSeconds, qint64 nStep);
    // The share as a percent with one decimal and " %"; below 1 it never reads 100.
    static QString UtilizationText(double dUtilization);

protected:
    // Fills the row from both sides; texts gives the value columns of a side with an entry.
    void FillRow(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool, qint64 nPlanStep,
                 const CResourceShared* pCurrent, CResourceReference* pCurrentPool, qint64 nCurrentStep,
                 const std::function<QStringList(const SSide&)>& texts);
    // Texts shared by both pages.
    QString GroupName(const SSide& side) const;
    QString DemandHoursText(const SSide& side) const;
    QString CostText(const SSide& side) const;
    static QString TasksText(const SSide& side);

private:
    QString& WidthSetting() const;
};
