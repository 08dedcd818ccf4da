#include "dialogs/PlanGeneralPage.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace
{
constexpr int arrFields[] = {
    CPlanGeneralPage::IDC_START_PLAN,    CPlanGeneralPage::IDC_START,       CPlanGeneralPage::IDC_START_DIFF,
    CPlanGeneralPage::IDC_FINISH_PLAN,   CPlanGeneralPage::IDC_FINISH,      CPlanGeneralPage::IDC_FINISH_DIFF,
    CPlanGeneralPage::IDC_DURATION_PLAN, CPlanGeneralPage::IDC_DURATION,    CPlanGeneralPage::IDC_DURATION_DIFF,
    CPlanGeneralPage::IDC_METRIC_PLAN,   CPlanGeneralPage::IDC_METRIC,      CPlanGeneralPage::IDC_VOLUME_PLAN,
    CPlanGeneralPage::IDC_VOLUME,        CPlanGeneralPage::IDC_VOLUME_DIFF, CPlanGeneralPage::IDC_EFFORT_PLAN,
    CPlanGeneralPage::IDC_EFFORT,        CPlanGeneralPage::IDC_EFFORT_DIFF,
};

// What one side of the comparison shows.
struct SSide {
    const CShape* pShape = nullptr;
    qint64 nDuration = 0;
    qint64 tStart = 0;
    qint64 tFinish = 0;
    double dEffort = 0.0;
    QString strMetric;
    double dVolume = 0.0;
};

double InUnits(qint64 nSeconds, qint64 nUnit)
{
    return RoundDouble(double(nSeconds) / double(nUnit > 0 ? nUnit : 1), 2);
}

// Durations and efforts are counted in the units of the shape's root pack, as the other
// pages count them.
const CShape& RootOf(const CShape& shape)
{
    const CPack* pRoot = shape.GetRootPack();
    return pRoot ? static_cast<const CShape&>(*pRoot) : shape;
}
} // namespace

CPlanGeneralPage::CPlanGeneralPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CPlanGeneralPage::~CPlanGeneralPage() = default;

unsigned CPlanGeneralPage::UnitNameId(int nUnit)
{
    if (nUnit <= 0)
        return 24960;
    if (nUnit == 1)
        return 24950;
    return nUnit <= 3 ? 24920 : 24921;
}

qint64 CPlanGeneralPage::CalendarUnitSeconds(int nUnit)
{
    if (nUnit <= 0)
        return 60;
    if (nUnit == 1)
        return 3600;
    return nUnit <= 3 ? 86400 : 604800;
}

void CPlanGeneralPage::SetFieldColours(QLineEdit* pEdit, bool bDifference)
{
    if (!pEdit)
        return;
    QPalette palette = pEdit->palette();
    const QColor colourBack = bDifference ? CDC::ToQColor(g_settings.colorrefDifferenz) : QColor(Qt::white);
    palette.setColor(QPalette::Base, colourBack);
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::ButtonText));
    pEdit->setPalette(palette);
    pEdit->setProperty("velmDifference", bDifference);
}

bool CPlanGeneralPage::HasDifferenceColours(const QLineEdit* pEdit)
{
    return pEdit && pEdit->property("velmDifference").toBool();
}

QLineEdit* CPlanGeneralPage::Field(int nId) const
{
    return Item<QLineEdit>(nId);
}

void CPlanGeneralPage::SetField(int nId, const QString& strText)
{
    if (QLineEdit* pEdit = Field(nId))
        pEdit->setText(strText);
}

void CPlanGeneralPage::Colour(std::initializer_list<int> ids, bool bDifference)
{
    for (const int nId : ids)
        SetFieldColours(Field(nId), bDifference);
}

bool CPlanGeneralPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    for (const int nId : arrFields) {
        if (QLineEdit* pEdit = Field(nId))
            pEdit->setReadOnly(true);
    }
    m_bCreated = true;
    return true;
}

void CPlanGeneralPage::Load()
{
    m_bLoadPending = false;
    if (!m_pSuperDialog)
        return;
    const int nKind = m_pSuperDialog->GetType();
    const bool bTask = nKind != 7;
    const CPack* pMain = m_pSuperDialog->GetRootPack();
    const CConfig* pConfig = pMain ? pMain->GetConfig() : nullptr;
    const bool bPhysical = bTask && pConfig && pConfig->m_bEditPhysicalVolume;
    // 1. Rows by kind.
    for (const int nId : {int(IDC_DURATION_LABEL), int(IDC_DURATION_UNIT), int(IDC_DURATION_PLAN), int(IDC_DURATION),
                          int(IDC_DURATION_DIFF)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setVisible(bTask);
    }
    // The column heads of the task rows go with them.
    for (QLabel* pHead : findChildren<QLabel*>()) {
        if (pHead->property("taskOnly").toBool())
            pHead->setVisible(bTask);
    }
    for (const int nId : {int(IDC_METRIC_LABEL), int(IDC_VOLUME_LABEL), int(IDC_METRIC_PLAN), int(IDC_METRIC),
                          int(IDC_VOLUME_PLAN), int(IDC_VOLUME), int(IDC_VOLUME_DIFF)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setVisible(bPhysical);
    }
    // 2. Unit labels.
    const int nDurationUnit = pConfig ? pConfig->m_nScalePosDuration : 3;
    const int nVolumeUnit = pConfig ? pConfig->m_nScalePosVolume : 3;
    for (const int nId : {int(IDC_START_UNIT), int(IDC_FINISH_UNIT)}) {
        if (auto* pLabel = Item<QLabel>(nId))
            pLabel->setText(LoadResourceString(UnitNameId(nDurationUnit)));
    }
    if (auto* pLabel = Item<QLabel>(IDC_DURATION_UNIT))
        pLabel->setText(g_settings.strUnitTexts[0][std::clamp(nDurationUnit, 0, 4)]);
    if (auto* pLabel = Item<QLabel>(IDC_EFFORT_UNIT))
        pLabel->setText(g_settings.strUnitTexts[1][std::clamp(nVolumeUnit, 0, 4)]);
    // 3. Empty and normal.
    for (const int nId : arrFields) {
        SetField(nId, QString());
        SetFieldColours(Field(nId), false);
    }
    // 4. Both columns.
    SSide sides[2];
    sides[0].pShape = m_pSuperDialog->m_pPlanShape;
    sides[1].pShape = m_pSuperDialog->m_pCurrentShape;
    const int arrColumns[2][6] = {
        {IDC_DURATION_PLAN, IDC_METRIC_PLAN, IDC_VOLUME_PLAN, IDC_START_PLAN, IDC_FINISH_PLAN, IDC_EFFORT_PLAN},
        {IDC_DURATION, IDC_METRIC, IDC_VOLUME, IDC_START, IDC_FINISH, IDC_EFFORT},
    };
    for (int n = 0; n < 2; ++n) {
        SSide& side = sides[n];
        const CShape* pShape = side.pShape;
        if (!pShape)
            continue;
        const int* pIds = arrColumns[n];
        if (bTask && !pShape->IsPack()) {
            const auto* pTask = static_cast<const CTask*>(pShape);
            side.nDuration = pTask->GetDuration();
            side.strMetric = pTask->GetResource().GetPhysicalMetric();
            side.dVolume = pTask->GetResource().GetPhysicalVolume();
            SetField(pIds[0], DoubleToText(InUnits(side.nDuration, RootOf(*pShape).GetDurationUnitSeconds())));
            SetField(pIds[1], side.strMetric);
            SetField(pIds[2], DoubleToText(side.dVolume));
        }
        side.tStart = pShape->GetStartTime();
        side.tFinish =
            pShape->IsPack() ? pShape->GetLastFinishTime() : static_cast<const CTask*>(pShape)->GetFinishTime();
        side.dEffort = InUnits(pShape->GetLabourIntensity(), RootOf(*pShape).GetVolumeUnitSeconds());
        SetField(pIds[3], FormatDateTime(side.tStart));
        SetField(pIds[4], FormatDateTime(side.tFinish));
        SetField(pIds[5], DoubleToText(side.dEffort));
    }
    // 5. One side only: its column coloured, no differences.
    if (!sides[0].pShape || !sides[1].pShape) {
        for (int n = 0; n < 2; ++n) {
            if (sides[n].pShape)
                Colour({arrColumns[n][0], arrColumns[n][1], arrColumns[n][2], arrColumns[n][3], arrColumns[n][4],
                        arrColumns[n][5]},
                       true);
        }
        return;
    }
    const SSide& b = sides[0];
    const SSide& c = sides[1];
    // 6. Duration, metric and volume of a task.
    if (bTask) {
        if (b.nDuration != c.nDuration) {
            Colour({IDC_DURATION_PLAN, IDC_DURATION, IDC_DURATION_DIFF}, true);
            const double dUnit = double(std::max<qint64>(1, RootOf(*c.pShape).GetDurationUnitSeconds()));
            SetField(IDC_DURATION_DIFF,
                     FormatSignedDifference(double(b.nDuration) / dUnit, double(c.nDuration) / dUnit));
        }
        if (b.strMetric != c.strMetric)
            Colour({IDC_METRIC_PLAN, IDC_METRIC}, true);
        if (b.dVolume != c.dVolume) {
            Colour({IDC_VOLUME_PLAN, IDC_VOLUME, IDC_VOLUME_DIFF}, true);
            SetField(IDC_VOLUME_DIFF,
                     b.strMetric == c.strMetric ? FormatSignedDifference(b.dVolume, c.dVolume) : QStringLiteral("?"));
        }
    }
    // 7. Effort.
    if (b.dEffort != c.dEffort) {
        Colour({IDC_EFFORT_PLAN, IDC_EFFORT, IDC_EFFORT_DIFF}, true);
        SetField(IDC_EFFORT_DIFF, FormatSignedDifference(b.dEffort, c.dEffort));
    }
    // 8, 9. Start and finish in calendar units of the project's duration unit.
    const double dCalendar = double(CalendarUnitSeconds(nDurationUnit));
    if (b.tStart != c.tStart) {
        Colour({IDC_START_PLAN, IDC_START, IDC_START_DIFF}, true);
        SetField(IDC_START_DIFF, FormatSignedDifference(double(b.tStart) / dCalendar, double(c.tStart) / dCalendar));
    }
    if (b.tFinish != c.tFinish) {
        Colour({IDC_FINISH_PLAN, IDC_FINISH, IDC_FINISH_DIFF}, true);
        SetField(IDC_FINISH_DIFF, FormatSignedDifference(double(b.tFinish) / dCalendar, double(c.tFinish) / dCalendar));
    }
}
