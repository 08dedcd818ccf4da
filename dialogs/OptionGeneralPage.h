#pragma once

// The options sheet's general page: the five default folders, the visual theme, the
// calendar and chart switches, and the editing values and defaults of new tasks. It edits a
// copy of the settings record taken when it is built and writes its fields back on OK.
//
// The default duration and the critical-path sensitivity show in whole hours. A field the
// user left as shown keeps its stored seconds on OK, so a default duration of 9000 s stays
// 9000 s rather than becoming the 7200 s its shown "2" stands for.
#include "controls/VelmoraxPropertyPage.h"
#include "foundation/Settings.h"

#include <QString>

class COptionGeneralPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20240;
    static constexpr int nHelpId = 21974;
    enum {
        IDC_PATH_FIRST = 17050,   // 17050-17054
        IDC_BROWSE_FIRST = 15245, // 15245-15249
        IDC_THEME = 15597,
        IDC_RESERVE = 15403,
        IDC_UPDATE_CONTROL_TIME = 15454,
        IDC_DRAW_WEEKEND = 15402,
        IDC_DRAW_HOLIDAY = 15397,
        IDC_DRAW_RULER_MAP = 15400,
        IDC_DRAW_MAX_QUANTITY = 15401,
        IDC_DRAW_CHART_ALL = 15440,
        IDC_ADJUST_REFERENCE = 15435,
        IDC_PRIMARY_CALENDAR = 15419,
        IDC_PRIMARY_START = 15420,
        IDC_READ_ONLY_GRAY = 15439,
        IDC_CHECK_UPDATE = 15433,
        IDC_VERSION_NOTES = 15424,
        IDC_AUTO_SAVE_TIME = 16685,
        IDC_COST_METRIC = 16050,
        IDC_QUANTITY_UNDO = 16680,
        IDC_YEAR_FTE = 17088,
        IDC_CRITICAL_SENSITIVITY = 16683,
        IDC_DURATION = 16240,
        IDC_TYPE_FIXED = 15580,
    };
    static constexpr int nFolders = 5;
    static constexpr unsigned nIdsThemeFirst = 29830; // 29830-29832: themes 19-21

    COptionGeneralPage();
    ~COptionGeneralPage() override;

    // Commands 15245-15249: the folder picker for folder nIndex.
    void OnBrowse(int nIndex);

    bool OnKillActive() override;
    void OnOK() override;

    CSettings m_settings;
    QString m_strFolders[nFolders];
    int m_nTheme = 0; // entry of the theme list: theme - 19
    qint64 m_nDurationHours = 0;
    qint64 m_nSensitivityHours = 0;

protected:
    bool OnInitDialog() override;

private:
    bool UpdateData(bool bSave);
    // The hours shown when the page was built: a field still showing them keeps its
    // stored seconds.
    qint64 m_nDurationHoursShown = 0;
    qint64 m_nSensitivityHoursShown = 0;
};
