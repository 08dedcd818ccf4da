#include "dialogs/OptionGeneralPage.h"

#include "controls/FolderDialog.h"
#include "controls/VelmoraxVisualTheme.h"
#include "dialogs/BasePage.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/DefaultFolders.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QComboBox>

#include <climits>

namespace
{
constexpr qint64 nHour = 3600;

QString* GlobalFolder(int nIndex)
{
    static QString* const arrFolders[COptionGeneralPage::nFolders] = {
        &g_strPathReports, &g_strPathTemplates, &g_strPathProjects, &g_strPathPortfolios, &g_strPathDocuments};
    return arrFolders[nIndex];
}

// The switch setting of a check box of the page.
bool& SwitchOf(CSettings& settings, int nId)
{
    switch (nId) {
    case COptionGeneralPage::IDC_RESERVE:
        return settings.Builder.bReserve;
    case COptionGeneralPage::IDC_UPDATE_CONTROL_TIME:
        return settings.Calendar.bUpdateControlTime;
    case COptionGeneralPage::IDC_DRAW_WEEKEND:
        return settings.Calendar.bDrawWeekend;
    case COptionGeneralPage::IDC_DRAW_HOLIDAY:
        return settings.Calendar.bDrawHoliday;
    case COptionGeneralPage::IDC_DRAW_RULER_MAP:
        return settings.bDrawRulerMap;
    case COptionGeneralPage::IDC_DRAW_MAX_QUANTITY:
        return settings.bDrawMaxQuantity;
    case COptionGeneralPage::IDC_DRAW_CHART_ALL:
        return settings.bDrawChartAll;
    case COptionGeneralPage::IDC_ADJUST_REFERENCE:
        return settings.bAdjustReference;
    case COptionGeneralPage::IDC_PRIMARY_CALENDAR:
        return settings.Default.bPrimaryCalendar;
    case COptionGeneralPage::IDC_PRIMARY_START:
        return settings.Default.bPrimaryStart;
    case COptionGeneralPage::IDC_READ_ONLY_GRAY:
        return settings.Editor.bReadOnlyColorGray;
    case COptionGeneralPage::IDC_CHECK_UPDATE:
        return settings.bCheckUpdate;
    default:
        return settings.bVersionNotes;
    }
}

// The check boxes in the order they are read.
constexpr int g_arrSwitches[] = {
    COptionGeneralPage::IDC_RESERVE,          COptionGeneralPage::IDC_UPDATE_CONTROL_TIME,
    COptionGeneralPage::IDC_DRAW_WEEKEND,     COptionGeneralPage::IDC_DRAW_HOLIDAY,
    COptionGeneralPage::IDC_DRAW_RULER_MAP,   COptionGeneralPage::IDC_DRAW_MAX_QUANTITY,
    COptionGeneralPage::IDC_DRAW_CHART_ALL,   COptionGeneralPage::IDC_ADJUST_REFERENCE,
    COptionGeneralPage::IDC_PRIMARY_CALENDAR, COptionGeneralPage::IDC_PRIMARY_START,
    COptionGeneralPage::IDC_READ_ONLY_GRAY,   COptionGeneralPage::IDC_CHECK_UPDATE,
    COptionGeneralPage::IDC_VERSION_NOTES,
};
} // namespace

COptionGeneralPage::COptionGeneralPage() : CVelmoraxPropertyPage(nTemplateId, 0, nHelpId), m_settings(g_settings)
{
    for (int i = 0; i < nFolders; ++i)
        m_strFolders[i] = *GlobalFolder(i);
    m_nTheme = CVelmoraxVisualTheme::GetTheme() - CVelmoraxVisualTheme::nThemeFirst;
    m_nDurationHours = m_settings.Default.nDuration / nHour;
    m_nSensitivityHours = m_settings.Editor.nCriticalPathSensitivity / nHour;
    m_nDurationHoursShown = m_nDurationHours;
    m_nSensitivityHoursShown = m_nSensitivityHours;
}

COptionGeneralPage::~COptionGeneralPage() = default;

bool COptionGeneralPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    if (auto* pTheme = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_THEME))) {
        pTheme->clear();
        for (unsigned i = 0; i < 3; ++i)
            pTheme->addItem(LoadResourceString(nIdsThemeFirst + i));
    }
    for (int nId = 19610; nId <= 19614; ++nId)
        SetAnchor(nId, 0, 0, 1, 0);
    if (auto* pFixed = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_TYPE_FIXED)))
        CBasePage::LoadTypeFixed(pFixed, m_settings.Default.nTypeResourceFixed);
    for (int i = 0; i < nFolders; ++i) {
        if (auto* pButton = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_BROWSE_FIRST + i)))
            connect(pButton, &QAbstractButton::clicked, this, [this, i] { OnBrowse(i); });
    }
    UpdateData(false);
    return true;
}

bool COptionGeneralPage::UpdateData(bool bSave)
{
    auto* pTheme = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_THEME));
    auto* pFixed = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_TYPE_FIXED));
    if (!bSave) {
        if (pTheme)
            pTheme->setCurrentIndex(m_nTheme);
        for (int i = 0; i < nFolders; ++i)
            COptionPageFields::SetText(this, IDC_PATH_FIRST + i, m_strFolders[i]);
        for (int nId : g_arrSwitches)
            COptionPageFields::SetCheck(this, nId, SwitchOf(m_settings, nId));
        COptionPageFields::SetText(this, IDC_AUTO_SAVE_TIME, QString::number(m_settings.Editor.nAutoSaveTime));
        COptionPageFields::SetText(this, IDC_COST_METRIC, m_settings.Editor.strCostMetric);
        COptionPageFields::SetText(this, IDC_QUANTITY_UNDO, QString::number(m_settings.Editor.nQuantityUndo));
        COptionPageFields::SetText(this, IDC_YEAR_FTE, QString::number(m_settings.Editor.nYearFTE));
        COptionPageFields::SetText(this, IDC_CRITICAL_SENSITIVITY, QString::number(m_nSensitivityHours));
        if (pFixed)
            CBasePage::SelectByData(pFixed, m_settings.Default.nTypeResourceFixed);
        COptionPageFields::SetText(this, IDC_DURATION, QString::number(m_nDurationHours));
        return true;
    }
    // Every number is read before anything is taken, so a refused field changes nothing.
    qint64 nAutoSave = m_settings.Editor.nAutoSaveTime;
    qint64 nUndo = m_settings.Editor.nQuantityUndo;
    qint64 nFte = m_settings.Editor.nYearFTE;
    qint64 nSensitivity = m_nSensitivityHours;
    qint64 nDuration = m_nDurationHours;
    if (!COptionPageFields::ReadInteger(this, IDC_AUTO_SAVE_TIME, nAutoSave, true, INT_MIN, INT_MAX) ||
        !COptionPageFields::ReadInteger(this, IDC_QUANTITY_UNDO, nUndo, true, 1, 1000) ||
        !COptionPageFields::ReadInteger(this, IDC_YEAR_FTE, nFte, true, 1, 8760) ||
        !COptionPageFields::ReadInteger(this, IDC_CRITICAL_SENSITIVITY, nSensitivity, true, 0, 8760) ||
        !COptionPageFields::ReadInteger(this, IDC_DURATION, nDuration, true, 0, 8760))
        return false;
    if (pTheme && pTheme->currentIndex() >= 0)
        m_nTheme = pTheme->currentIndex();
    for (int i = 0; i < nFolders; ++i)
        m_strFolders[i] = COptionPageFields::GetText(this, IDC_PATH_FIRST + i);
    for (int nId : g_arrSwitches)
        SwitchOf(m_settings, nId) = COptionPageFields::GetCheck(this, nId);
    m_settings.Editor.nAutoSaveTime = int(nAutoSave);
    m_settings.Editor.strCostMetric = COptionPageFields::GetText(this, IDC_COST_METRIC);
    m_settings.Editor.nQuantityUndo = int(nUndo);
    m_settings.Editor.nYearFTE = int(nFte);
    m_nSensitivityHours = nSensitivity;
    m_nDurationHours = nDuration;
    if (pFixed && pFixed->currentIndex() >= 0)
        m_settings.Default.nTypeResourceFixed = int(CBasePage::GetSelectedData(pFixed));
    return true;
}

void COptionGeneralPage::OnBrowse(int nIndex)
{
    if (nIndex < 0 || nIndex >= nFolders || !UpdateData(true))
        return;
    CFolderDialog dialog(m_strFolders[nIndex], this);
    if (dialog.DoModal() == 1)
        m_strFolders[nIndex] = dialog.GetFolderPath();
    UpdateData(false);
}

bool COptionGeneralPage::OnKillActive()
{
    return !IsCreated() || UpdateData(true);
}

void COptionGeneralPage::OnOK()
{
    CVelmoraxPropertyPage::OnOK();
    CVelmoraxVisualTheme::SetTheme(m_nTheme + CVelmoraxVisualTheme::nThemeFirst);
    for (int i = 0; i < nFolders; ++i)
        *GlobalFolder(i) = m_strFolders[i];
    for (int nId : g_arrSwitches)
        SwitchOf(g_settings, nId) = SwitchOf(m_settings, nId);
    g_settings.Default.nTypeResourceFixed = m_settings.Default.nTypeResourceFixed;
    // Hours as shown at the start keep the stored seconds (whole hours would drop the rest).
    g_settings.Default.nDuration =
        m_nDurationHours == m_nDurationHoursShown ? m_settings.Default.nDuration : m_nDurationHours * nHour;
    g_settings.Editor.nAutoSaveTime = m_settings.Editor.nAutoSaveTime;
    g_settings.Editor.strCostMetric = m_settings.Editor.strCostMetric;
    g_settings.Editor.nQuantityUndo = m_settings.Editor.nQuantityUndo;
    g_settings.Editor.nCriticalPathSensitivity = m_nSensitivityHours == m_nSensitivityHoursShown
                                                     ? m_settings.Editor.nCriticalPathSensitivity
                                                     : m_nSensitivityHours * nHour;
    g_settings.Editor.nYearFTE = m_settings.Editor.nYearFTE;
}
