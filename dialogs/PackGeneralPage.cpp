#include "dialogs/PackGeneralPage.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QAbstractButton>
#include <QComboBox>

namespace
{
constexpr qint64 nDaySeconds = 86400;
constexpr unsigned nIdsColorAutomatic = 29891;
constexpr unsigned nIdsNoPlan = 25943;
constexpr std::pair<qint64, unsigned> arrSteps[] = {{60, 25380},  {300, 25390},  {600, 25400},
                                                    {900, 25410}, {1800, 25420}, {3600, 25430}};
constexpr unsigned arrDurationUnitIds[] = {25431, 25432, 25434, 25435, 25436};

qint64 DayOf(qint64 t)
{
    return t - ((t % nDaySeconds) + nDaySeconds) % nDaySeconds;
}

qint64 SecondOf(qint64 t)
{
    return ((t % nDaySeconds) + nDaySeconds) % nDaySeconds;
}

void SetChecked(QWidget* pItem, bool bChecked)
{
    if (auto* pButton = qobject_cast<QAbstractButton*>(pItem)) {
        const QSignalBlocker block(pButton);
        pButton->setChecked(bChecked);
    }
}

bool IsChecked(QWidget* pItem)
{
    auto* pButton = qobject_cast<QAbstractButton*>(pItem);
    return pButton && pButton->isChecked();
}
} // namespace

CPackGeneralPage::CPackGeneralPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CPackGeneralPage::~CPackGeneralPage() = default;

CPack* CPackGeneralPage::Pack() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pPackCopy : nullptr;
}

CPack* CPackGeneralPage::OwningProject(CPack* pPack)
{
    if (!pPack)
        return nullptr;
    CPack* pParent = pPack->m_pParent;
    if (!pParent || pParent->m_bPortfolio || pParent->m_bCombine)
        return pPack;
    return pParent->GetProject();
}

bool CPackGeneralPage::AreProjectSettingsAllowed() const
{
    const int nType = m_pSuperDialog ? m_pSuperDialog->GetType() : -1;
    const CPack* pMain = m_pSuperDialog ? m_pSuperDialog->m_pMainPack : nullptr;
    return nType == 3 || (nType == 1 && !(pMain && pMain->m_bPortfolio));
}

bool CPackGeneralPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    for (int nId : {int(IDC_FIX_TIME), int(IDC_REDISTRIBUTION), int(IDC_EDIT_EFFORT), int(IDC_EDIT_PHYSICAL),
                    int(IDC_PRIMARY_COLOR)})
        SetChecked(FindItem(nId), false);
    SetChecked(FindItem(IDC_SCHEDULING_RESOURCES), true);
    for (const auto& [nId, nMode] : {std::pair{int(IDC_START_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_FINISH_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_STATUS_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_START_DATE), int(CVelmoraxDateTimeCtrl::modeDate)},
                                     std::pair{int(IDC_FINISH_DATE), int(CVelmoraxDateTimeCtrl::modeDate)},
                                     std::pair{int(IDC_STATUS_DATE), int(CVelmoraxDateTimeCtrl::modeDate)}}) {
        if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId)) {
            pPicker->m_nMode = nMode;
            pPicker->SetFormatText(pPicker->GetFormatText());
        }
    }
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR))
        pColour->EnableAutomaticButton(LoadResourceString(nIdsColorAutomatic), g_settings.Pack.colorrefFill);
    static const char* const pszConnected = "panelConnected";
    if (!property(pszConnected).toBool()) {
        setProperty(pszConnected, true);
        if (auto* pButton = Item<QAbstractButton>(IDC_FIX_TIME))
            connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangeFixTime(); });
        for (int nId : {int(IDC_SCHEDULING_RESOURCES), int(IDC_SCHEDULING_CALENDAR)}) {
            if (auto* pButton = Item<QAbstractButton>(nId))
                connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangeTrustedScheduling(); });
        }
    }
    return true;
}

void CPackGeneralPage::Load()
{
    m_bLoadPending = false;
    CPack* pPack = Pack();
    if (!pPack)
        return;
    const int nType = m_pSuperDialog->GetType();
    CPack* pMain = m_pSuperDialog->m_pMainPack;
    CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    qint64 nPoolStep = pPool ? pPool->GetCalendarTimeStep() : 3600;
    if (nPoolStep <= 0 || nPoolStep > 3600)
        nPoolStep = 3600;
    const bool bSettings = AreProjectSettingsAllowed();
    auto enable = [this](std::initializer_list<int> ids, bool bEnabled) {
        for (int nId : ids) {
            if (QWidget* pItem = FindItem(nId))
                pItem->setEnabled(bEnabled);
        }
    };
    auto show = [this](std::initializer_list<int> ids, bool bShown) {
        for (int nId : ids) {
            if (QWidget* pItem = FindItem(nId))
                pItem->setVisible(bShown);
        }
    };
    enable({IDC_CALENDAR, IDC_REFERENCE}, nType != 4);
    show({IDC_STATUS_LABEL, IDC_STATUS_TIME, IDC_STATUS_DATE}, nType != 4);
    enable({IDC_CATEGORY, IDC_STATUS, IDC_PRIORITY, IDC_PLAN, IDC_CUSTOMER}, nType == 1);
    show({IDC_FIX_TIME}, nType == 2);
    show({IDC_COLOR_LABEL, IDC_COLOR, IDC_PRIMARY_COLOR}, nType == 1 || nType == 2);
    enable({IDC_SCHEDULING_LABEL, IDC_SCHEDULING_RESOURCES, IDC_SCHEDULING_CALENDAR, IDC_REDISTRIBUTION}, nType == 1);
    enable({IDC_STEP, IDC_STATUS_TIME, IDC_STATUS_DATE, IDC_DURATION_UNIT, IDC_EFFORT_UNIT, IDC_EDIT_EFFORT,
            IDC_EDIT_PHYSICAL},
           bSettings);

    CPack* pProject = OwningProject(pPack);
    const qint64 tStatus = pProject ? pProject->m_timeStatus : 0;
    for (const auto& [nId, t] :
         {std::pair{int(IDC_START_DATE), pPack->m_timeStart}, std::pair{int(IDC_START_TIME), pPack->m_timeStart},
          std::pair{int(IDC_FINISH_DATE), pPack->m_timeFinish}, std::pair{int(IDC_FINISH_TIME), pPack->m_timeFinish},
          std::pair{int(IDC_STATUS_DATE), tStatus}, std::pair{int(IDC_STATUS_TIME), tStatus}}) {
        if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId)) {
            const QSignalBlocker block(pPicker);
            pPicker->SetTime(t);
        }
    }
    if (auto* pEdit = Item<QLineEdit>(IDC_PRIORITY))
        pEdit->setText(DoubleToText((pProject ? pProject->m_dPriority : 1.0) * 100.0));
    SetChecked(FindItem(IDC_FIX_TIME), pPack->m_bFixTime != 0);
    LoadCalendar(Item<QComboBox>(IDC_CALENDAR), pPool, pPack->m_nCalendarId, nType != 1, false);
    LoadProperty(Item<QComboBox>(IDC_CATEGORY), pPool, 6, pProject ? pProject->GetCategoryId() : 0);
    LoadProperty(Item<QComboBox>(IDC_STATUS), pPool, 7, pProject ? pProject->GetStatusId() : 0);
    LoadProperty(Item<QComboBox>(IDC_CUSTOMER), pPool, 8, pProject ? pProject->GetCustomerId() : 0);

    // Baselines of the project of the pack shown (not of the copy).
    if (auto* pCombo = Item<QComboBox>(IDC_PLAN)) {
        const QSignalBlocker block(pCombo);
        CPack* pShownProject = OwningProject(m_pSuperDialog->m_pPack);
        if (!pShownProject || pShownProject->m_plans.IsEmpty()) {
            pCombo->setEnabled(false);
        } else {
            pCombo->clear();
            pCombo->addItem(LoadResourceString(nIdsNoPlan), qint64(0));
            for (const CPlan* pPlan : pShownProject->m_plans)
                pCombo->addItem(pPlan->m_strName, pPlan->m_nId);
            if (!SelectByData(pCombo, pShownProject->m_nPlanSelect))
                pCombo->setCurrentIndex(0);
        }
    }
    if (auto* pCombo = Item<QComboBox>(IDC_STEP)) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (const auto& [nSeconds, nTextId] : arrSteps) {
            if (nSeconds <= nPoolStep)
                pCombo->addItem(LoadResourceString(nTextId), nSeconds);
        }
        const CConfig* pMainConfig = pMain ? pMain->GetConfig() : nullptr;
        SelectByData(pCombo, pMainConfig ? pMainConfig->m_nStepTime : 3600);
    }
    const CPack* pTop = pPack;
    while (pTop->m_pParent)
        pTop = pTop->m_pParent;
    const CConfig& config = pTop == pPack ? pPack->m_config.Peek() : *pTop->GetConfig();
    if (auto* pCombo = Item<QComboBox>(IDC_DURATION_UNIT)) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (unsigned nId : arrDurationUnitIds)
            pCombo->addItem(LoadResourceString(nId));
        pCombo->setCurrentIndex(std::clamp(config.m_nScalePosDuration, 0, 4));
    }
    if (auto* pCombo = Item<QComboBox>(IDC_EFFORT_UNIT)) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (unsigned i = 0; i < 5; ++i)
            pCombo->addItem(LoadResourceString(25437 + i));
        pCombo->setCurrentIndex(std::clamp(config.m_nScalePosVolume, 0, 4));
    }
    SetChecked(FindItem(IDC_EDIT_EFFORT), config.m_bEditLabourIntensity != 0);
    SetChecked(FindItem(IDC_EDIT_PHYSICAL), config.m_bEditPhysicalVolume != 0);

    const CPack* pScheduling = pPack;
    if (nType == 2 && pPack->m_pParent && !pPack->m_pParent->m_bPortfolio && !pPack->m_pParent->m_bCombine && pProject)
        pScheduling = pProject;
    SetChecked(FindItem(IDC_SCHEDULING_RESOURCES), pScheduling->m_bTrustedScheduling == 0);
    SetChecked(FindItem(IDC_SCHEDULING_CALENDAR), pScheduling->m_bTrustedScheduling != 0);
    SetChecked(FindItem(IDC_REDISTRIBUTION), pScheduling->m_bRedistributionDynamic != 0);

    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR)) {
        const COLORREF colour =
            pPack->m_colorrefFill == CShape::colorrefNone ? g_settings.Pack.colorrefFill : pPack->m_colorrefFill;
        pColour->EnableAutomaticButton(LoadResourceString(nIdsColorAutomatic), g_settings.Pack.colorrefFill);
        pColour->SetColor(colour == pColour->GetAutomaticColor() ? CVelmoraxColorButton::nNoColour : qint64(colour));
    }
    SetChecked(FindItem(IDC_PRIMARY_COLOR), pPack->m_bPrimaryColor != 0);
    SetReferenceText();
    OnChangeFixTime();
    OnChangeTrustedScheduling();
}

bool CPackGeneralPage::Save()
{
    CPack* pPack = Pack();
    if (!pPack)
        return true;
    // The start and finish times must lie on the chosen step.
    const qint64 nStep = GetSelectedData(Item<QComboBox>(IDC_STEP));
    for (int nId : {int(IDC_START_TIME), int(IDC_START_DATE), int(IDC_FINISH_TIME), int(IDC_FINISH_DATE)}) {
        auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId);
        if (pPicker && !pPicker->CheckStep(nStep))
            return false;
    }
    const int nType = m_pSuperDialog->GetType();
    pPack->m_nCalendarId = int(GetSelectedData(Item<QComboBox>(IDC_CALENDAR)));
    pPack->m_bFixTime = IsChecked(FindItem(IDC_FIX_TIME)) ? 1 : 0;
    auto dateTime = [this](int nDate, int nTime) {
        const auto* pDate = Item<CVelmoraxDateTimeCtrl>(nDate);
        const auto* pTime = Item<CVelmoraxDateTimeCtrl>(nTime);
        return (pDate ? DayOf(pDate->GetTime()) : 0) + (pTime ? SecondOf(pTime->GetTime()) : 0);
    };
    pPack->SetStartTime(dateTime(IDC_START_DATE, IDC_START_TIME));
    pPack->SetFinishTime(dateTime(IDC_FINISH_DATE, IDC_FINISH_TIME));
    if (pPack->m_timeFinish < pPack->m_timeStart)
        pPack->SetFinishTime(pPack->m_timeStart);
    if (nType == 1) {
        pPack->m_nCategoryId = int(GetSelectedData(Item<QComboBox>(IDC_CATEGORY)));
        pPack->m_nStatusId = int(GetSelectedData(Item<QComboBox>(IDC_STATUS)));
        pPack->m_nCustomerId = int(GetSelectedData(Item<QComboBox>(IDC_CUSTOMER)));
        if (auto* pEdit = Item<CVelmoraxDigitEdit>(IDC_PRIORITY))
            pPack->m_dPriority = pEdit->GetDouble() / 100.0;
        CPack* pShownProject = OwningProject(m_pSuperDialog->m_pPack);
        if (pShownProject && !pShownProject->m_plans.IsEmpty())
            pPack->m_nPlanSelect = GetSelectedData(Item<QComboBox>(IDC_PLAN));
        const int nMode = IsChecked(FindItem(IDC_SCHEDULING_CALENDAR)) ? 1 : 0;
        pPack->m_bTrustedScheduling = nMode;
        if (nMode == 0)
            pPack->m_bRedistributionDynamic = IsChecked(FindItem(IDC_REDISTRIBUTION)) ? 1 : 0;
    }
    if (AreProjectSettingsAllowed()) {
        pPack->m_timeStatus = std::max(dateTime(IDC_STATUS_DATE, IDC_STATUS_TIME), pPack->m_timeStart);
        CConfig& config = pPack->m_config.Get();
        config.m_nStepTime = nStep > 0 ? nStep : config.m_nStepTime;
        if (auto* pCombo = Item<QComboBox>(IDC_DURATION_UNIT))
            config.m_nScalePosDuration = std::max(0, pCombo->currentIndex());
        if (auto* pCombo = Item<QComboBox>(IDC_EFFORT_UNIT))
            config.m_nScalePosVolume = std::max(0, pCombo->currentIndex());
        config.m_bEditLabourIntensity = IsChecked(FindItem(IDC_EDIT_EFFORT)) ? 1 : 0;
        config.m_bEditPhysicalVolume = IsChecked(FindItem(IDC_EDIT_PHYSICAL)) ? 1 : 0;
    }
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR))
        pPack->m_colorrefFill = pColour->GetColor() < 0 ? CShape::colorrefNone : COLORREF(pColour->GetColor());
    pPack->m_bPrimaryColor = IsChecked(FindItem(IDC_PRIMARY_COLOR)) ? 1 : 0;
    return true;
}

int CPackGeneralPage::GetLastId() const
{
    const qint64 nSelected = GetSelectedData(Item<QComboBox>(IDC_CALENDAR));
    if (nSelected != 0)
        return int(nSelected);
    const CPack* pPack = Pack();
    const CPack* pParent = pPack ? pPack->m_pParent : nullptr;
    if (!pParent)
        return 0;
    if (pParent->m_nCalendarId != 0)
        return pParent->m_nCalendarId;
    return pParent->m_pParent ? pParent->m_pParent->GetCalendarId(true) : 0;
}

void CPackGeneralPage::OnChangeFixTime()
{
    const bool bEnabled = IsChecked(FindItem(IDC_FIX_TIME)) || (m_pSuperDialog && m_pSuperDialog->GetType() == 1);
    for (int nId : {int(IDC_START_DATE), int(IDC_START_TIME), int(IDC_FINISH_DATE), int(IDC_FINISH_TIME)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setEnabled(bEnabled);
    }
}

void CPackGeneralPage::OnChangeTrustedScheduling()
{
    // Redistribution belongs to scheduling over the resources' calendars (mode 0).
    const bool bByResources = !IsChecked(FindItem(IDC_SCHEDULING_CALENDAR));
    if (!bByResources)
        SetChecked(FindItem(IDC_REDISTRIBUTION), false);
    if (QWidget* pItem = FindItem(IDC_REDISTRIBUTION))
        pItem->setEnabled(bByResources && m_pSuperDialog && m_pSuperDialog->GetType() == 1);
}
