#pragma once

// First page of a baseline comparison (a task, panel kind 6, or a subproject, kind 7): the
// start, finish, duration, physical metric and volume, and effort of the element in the
// baseline beside its current values and the difference; cells that differ get the
// difference colour. A task only in the baseline or only in the project shows its own
// column coloured and no differences. Read-only.
#include "dialogs/BasePage.h"

class CShape;
class QLineEdit;

class CPlanGeneralPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20310;
    static constexpr int nHelpId = 21330;
    enum {
        IDC_START_PLAN = 16610,
        IDC_START = 16360,
        IDC_START_DIFF = 16230,
        IDC_FINISH_PLAN = 16590,
        IDC_FINISH = 16340,
        IDC_FINISH_DIFF = 16200,
        IDC_DURATION_PLAN = 16550,
        IDC_DURATION = 16300,
        IDC_DURATION_DIFF = 16160,
        IDC_METRIC_PLAN = 17000,
        IDC_METRIC = 17003,
        IDC_VOLUME_PLAN = 17001,
        IDC_VOLUME = 17004,
        IDC_VOLUME_DIFF = 17006,
        IDC_EFFORT_PLAN = 17002,
        IDC_EFFORT = 17005,
        IDC_EFFORT_DIFF = 17007,
        IDC_DURATION_LABEL = 18650,
        IDC_DURATION_UNIT = 18740,
        IDC_METRIC_LABEL = 19180,
        IDC_VOLUME_LABEL = 19170,
        IDC_START_UNIT = 19200,
        IDC_FINISH_UNIT = 19210,
        IDC_EFFORT_UNIT = 19220,
    };

    CPlanGeneralPage();
    ~CPlanGeneralPage() override;

    void Load() override;

    // The normal colours (white background) or the difference colours of a field.
    static void SetFieldColours(QLineEdit* pEdit, bool bDifference);
    // Whether the field has the difference colours.
    static bool HasDifferenceColours(const QLineEdit* pEdit);
    // The name of a duration unit (minutes, hours, days, weeks).
    static unsigned UnitNameId(int nUnit);
    // Calendar seconds of a duration unit.
    static qint64 CalendarUnitSeconds(int nUnit);

protected:
    bool OnInitDialog() override;

private:
    QLineEdit* Field(int nId) const;
    void SetField(int nId, const QString& strText);
    void Colour(std::initializer_list<int> ids, bool bDifference);
};
