#include "dialogs/TaskGeneralPage.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "dialogs/StretchColumnOnResize.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlNode.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>

#include <cmath>

namespace
{
constexpr unsigned nIdsColorAutomatic = 29891;
constexpr unsigned nIdsHoursUnit = 24950;
constexpr unsigned nIdsCalendarSource = 26005;
constexpr qint64 nDaySeconds = 86400;

QAbstractButton* Button(const CBasePage* pPage, QWidget* pItem)
{
    (void)pPage;
    return qobject_cast<QAbstractButton*>(pItem);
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

void SetEnabled(QWidget* pItem, bool bEnabled)
{
    if (pItem)
        pItem->setEnabled(bEnabled);
}

// Whole days of a date field plus the seconds of the day of a time field.
qint64 DateAndTime(const CVelmoraxDateTimeCtrl* pDate, const CVelmoraxDateTimeCtrl* pTime, qint64 tDefault)
{
    if (!pDate || !pTime)
        return tDefault;
    const qint64 tDate = pDate->GetTime();
    const qint64 tTime = pTime->GetTime();
    return tDate - ((tDate % nDaySeconds) + nDaySeconds) % nDaySeconds +
           ((tTime % nDaySeconds) + nDaySeconds) % nDaySeconds;
}

void TaskCalendarRowColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    auto* pList = static_cast<CVelmoraxListCtrlExt*>(pContext);
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount() ||
        pList->GetItemString(nRow, 0).startsWith(QLatin1Char(' ')))
        return;
    const COLORREF colour = g_settings.colorrefHighlight;
    if (pList->GetSelectedItem() != nRow) {
        colourBack = colour;
        return;
    }
    colourBack = SelectedRowColor(colour);
}
} // namespace

CTaskGeneralPage::CTaskGeneralPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CTaskGeneralPage::~CTaskGeneralPage() = default;

CTask* CTaskGeneralPage::Task() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pTaskCopy : nullptr;
}

bool CTaskGeneralPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    SetChecked(FindItem(IDC_ARRANGE_START), true);
    for (int nId : {int(IDC_FIX_TIME), int(IDC_PRIMARY_CALENDAR), int(IDC_PRIMARY_START), int(IDC_SUB_ITEM)})
        SetChecked(FindItem(nId), false);
    for (const auto& [nId, nMode] : {std::pair{int(IDC_START_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_FINISH_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_START_DATE), int(CVelmoraxDateTimeCtrl::modeDate)},
                                     std::pair{int(IDC_FINISH_DATE), int(CVelmoraxDateTimeCtrl::modeDate)},
                                     std::pair{int(IDC_PAYMENT_DATE), int(CVelmoraxDateTimeCtrl::modeDate)}}) {
        if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId)) {
            pPicker->m_nMode = nMode;
            pPicker->SetFormatText(pPicker->GetFormatText());
        }
    }
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_EMPLOYEE_CALENDARS); pList && pList->GetColumnCountExt() == 0) {
        pList->m_pfnColorCallback = TaskCalendarRowColour;
        pList->m_pColorContext = pList;
        pList->AddColumnStringId(24160, 0, 0, 35, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24015, 1, 0, 135, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        // The hours and the source are written out ("40 hours", "Subproject calendar"): the
        // columns are wide enough to show them whole.
        pList->AddColumnStringId(24030, 2, 1, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24017, 3, 1, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24018, 4, 0, 140, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    }
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR))
        pColour->EnableAutomaticButton(LoadResourceString(nIdsColorAutomatic), g_settings.Task.colorrefFill);
    for (int nId : {int(IDC_PRIMARY_CALENDAR)})
        if (QWidget* pItem = FindItem(nId))
            pItem->show();
    for (int nId : {int(IDC_EXTRA_COST), int(IDC_PAYMENT_COST), int(IDC_PAYMENT_DELAY), int(IDC_PAYMENT_DATE)})
        SetEnabled(FindItem(nId), true);
    if (QWidget* pType = FindItem(IDC_EXTRA_COST_TYPE))
        pType->hide();
    for (int nId : {int(IDC_COST_LABEL), int(IDC_PAYMENT_LABEL)}) {
        if (auto* pLabel = qobject_cast<QLabel*>(FindItem(nId)))
            pLabel->setText(g_settings.Editor.strCostMetric);
    }
    // Notifications, once per window.
    static const char* const pszConnected = "panelConnected";
    if (!property(pszConnected).toBool()) {
        setProperty(pszConnected, true);
        for (int nId : {int(IDC_ARRANGE_START), int(IDC_ARRANGE_FINISH)}) {
            if (QAbstractButton* pButton = Button(this, FindItem(nId)))
                connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangeArrange(); });
        }
        if (QAbstractButton* pButton = Button(this, FindItem(IDC_PRIMARY_CALENDAR)))
            connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangePrimaryCalendar(); });
        if (QAbstractButton* pButton = Button(this, FindItem(IDC_MILESTONE)))
            connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangeMilestone(); });
        if (auto* pCombo = Item<QComboBox>(IDC_CALENDAR))
            connect(pCombo, &QComboBox::currentIndexChanged, this, [this] { OnSelectCalendar(); });
        if (auto* pEdit = Item<QLineEdit>(IDC_PERCENT))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangePercent(); });
        if (auto* pEdit = Item<QLineEdit>(IDC_PAYMENT_COST))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangePaymentCost(); });
    }
    return true;
}

int CTaskGeneralPage::GetArrange() const
{
    return IsChecked(FindItem(IDC_ARRANGE_FINISH)) ? 1 : 0;
}

double CTaskGeneralPage::PercentField() const
{
    const auto* pEdit = Item<CVelmoraxDigitEdit>(IDC_PERCENT);
    return pEdit ? pEdit->GetDouble() : 0.0;
}

double CTaskGeneralPage::PaymentCostField() const
{
    const auto* pEdit = Item<CVelmoraxDigitEdit>(IDC_PAYMENT_COST);
    return pEdit ? pEdit->GetDouble() : 0.0;
}

int CTaskGeneralPage::TaskCalendarId() const
{
    const CTask* pTask = Task();
    if (!pTask)
        return 0;
    if (pTask->m_nCalendarId != 0)
        return pTask->m_nCalendarId;
    return pTask->m_pParent ? pTask->m_pParent->GetCalendarId(true) : 0;
}

void CTaskGeneralPage::Load()
{
    m_bLoadPending = false;
    CTask* pTask = Task();
    if (!pTask)
        return;
    auto setText = [this](int nId, const QString& strText) {
        if (auto* pEdit = Item<QLineEdit>(nId)) {
            const QSignalBlocker block(pEdit);
            pEdit->setText(strText);
        }
    };
    setText(IDC_PERCENT, DoubleToText(RoundDouble(pTask->GetPercent() * 100.0, 2)));
    SetChecked(FindItem(IDC_FIX_TIME), pTask->m_bFixTime != 0);
    SetChecked(FindItem(IDC_PRIMARY_CALENDAR), pTask->m_bPrimaryCalendar != 0);
    SetChecked(FindItem(IDC_PRIMARY_START), pTask->m_bPrimaryStart != 0);
    SetChecked(FindItem(IDC_SUB_ITEM), pTask->m_bSubItem != 0);
    SetChecked(FindItem(IDC_ARRANGE_START), true);
    SetChecked(FindItem(IDC_ARRANGE_FINISH), false);
    for (const auto& [nId, t] :
         {std::pair{int(IDC_START_TIME), pTask->m_timeStart}, std::pair{int(IDC_START_DATE), pTask->m_timeStart},
          std::pair{int(IDC_FINISH_TIME), pTask->m_timeFinish}, std::pair{int(IDC_FINISH_DATE), pTask->m_timeFinish}}) {
        if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId)) {
            const QSignalBlocker block(pPicker);
            pPicker->SetTime(t);
        }
    }
    LoadTypeExtraCost();
    const CResource& resource = pTask->GetResource();
    setText(IDC_EXTRA_COST, DoubleToText(resource.GetExtraCost()));
    setText(IDC_PAYMENT_COST, DoubleToText(resource.GetPaymentCost()));
    setText(IDC_PAYMENT_DELAY,
            DoubleToText(RoundDouble(double(resource.GetPaymentDelay()) / double(nDelayDaySeconds), 2)));
    if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(IDC_PAYMENT_DATE)) {
        const QSignalBlocker block(pPicker);
        pPicker->SetTime(resource.GetPaymentDate());
    }
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR)) {
        const COLORREF colour =
            pTask->m_colorrefFill == CShape::colorrefNone ? g_settings.Task.colorrefFill : pTask->m_colorrefFill;
        pColour->EnableAutomaticButton(LoadResourceString(nIdsColorAutomatic), g_settings.Task.colorrefFill);
        pColour->SetColor(colour == pColour->GetAutomaticColor() ? CVelmoraxColorButton::nNoColour : qint64(colour));
    }
    CPack* pRoot = m_pSuperDialog->m_pMainPack;
    LoadCalendar(Item<QComboBox>(IDC_CALENDAR), pRoot ? pRoot->GetReference() : nullptr, pTask->m_nCalendarId, true,
                 false);
    // The sub-item switch needs a task right before this one among the pack's children.
    bool bSubItem = false;
    if (pTask->m_pParent) {
        CShapes children;
        pTask->m_pParent->GetChildrenSorted(children);
        const CShape* pBefore = nullptr;
        for (CShape* pChild : children) {
            if (pChild->m_nId == pTask->m_nId) {
                bSubItem = pBefore && !pBefore->IsPack();
                break;
            }
            pBefore = pChild;
        }
    }
    SetEnabled(FindItem(IDC_SUB_ITEM), bSubItem);
    LoadEmployeeCalendar();
    OnChangeArrange();
    UpdatePaymentDate();
    UpdatePaymentDelay();
    UpdateMilestone();
}

void CTaskGeneralPage::LoadTypeExtraCost()
{
    auto* pCombo = Item<QComboBox>(IDC_EXTRA_COST_TYPE);
    CTask* pTask = Task();
    if (!pCombo || !pTask)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    for (int i = 0; i < 4; ++i)
        pCombo->addItem(LoadResourceString(26360 + unsigned(i)), qint64(i));
    SelectByData(pCombo, pTask->GetResource().GetTypeExtraCost());
}

bool CTaskGeneralPage::Save()
{
    CTask* pTask = Task();
    if (!pTask)
        return true;
    // Validation: the kept time on the step, the percent within 0..100.
    m_bValidate = true;
    const qint64 nStep = pTask->GetStepTime();
    const int nArrange = GetArrange();
    auto* pCheckTime = Item<CVelmoraxDateTimeCtrl>(nArrange == 0 ? IDC_START_TIME : IDC_FINISH_TIME);
    m_bValidate = false;
    if (pCheckTime && !pCheckTime->CheckStep(nStep))
        return false;
    if (auto* pPercent = Item<CVelmoraxDigitEdit>(IDC_PERCENT); pPercent && !pPercent->CheckRange(0, 100))
        return false;

    pTask->m_nCalendarId = int(GetSelectedData(Item<QComboBox>(IDC_CALENDAR)));
    pTask->m_bFixTime = IsChecked(FindItem(IDC_FIX_TIME)) ? 1 : 0;
    pTask->m_bPrimaryCalendar = IsChecked(FindItem(IDC_PRIMARY_CALENDAR)) ? 1 : 0;
    pTask->m_bPrimaryStart = IsChecked(FindItem(IDC_PRIMARY_START)) ? 1 : 0;
    pTask->m_bSubItem = IsChecked(FindItem(IDC_SUB_ITEM)) ? 1 : 0;
    pTask->SetStartTime(DateAndTime(Item<CVelmoraxDateTimeCtrl>(IDC_START_DATE),
                                    Item<CVelmoraxDateTimeCtrl>(IDC_START_TIME), pTask->m_timeStart));
    pTask->SetFinishTime(DateAndTime(Item<CVelmoraxDateTimeCtrl>(IDC_FINISH_DATE),
                                     Item<CVelmoraxDateTimeCtrl>(IDC_FINISH_TIME), pTask->m_timeFinish));
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR))
        pTask->m_colorrefFill = pColour->GetColor() < 0 ? CShape::colorrefNone : COLORREF(pColour->GetColor());

    // Confirmed bookings of the employees widen the task at the kept end.
    CResourceVirtuals& employees = pTask->GetResource().EditResourceVirtuals(2);
    qint64 tFirst = 0;
    qint64 tLast = 0;
    bool bBookings = false;
    for (CResourceVirtual* pAssignment : employees) {
        const CPeriods& bookings = pAssignment->GetTimeSheets();
        if (!bookings.GetHead())
            continue;
        tFirst = bBookings ? std::min(tFirst, bookings.GetHead()->m_tStart) : bookings.GetHead()->m_tStart;
        tLast = bBookings ? std::max(tLast, bookings.GetTail()->m_tFinish) : bookings.GetTail()->m_tFinish;
        bBookings = true;
    }
    if (bBookings && nArrange == 0 && tFirst < pTask->m_timeStart) {
        pTask->SetStartTime(tFirst);
        for (int nId : {int(IDC_START_TIME), int(IDC_START_DATE)}) {
            if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId))
                pPicker->SetTime(tFirst);
        }
    } else if (bBookings && nArrange == 1 && tLast > pTask->m_timeFinish) {
        pTask->SetFinishTime(tLast);
        for (int nId : {int(IDC_FINISH_TIME), int(IDC_FINISH_DATE)}) {
            if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(nId))
                pPicker->SetTime(tLast);
        }
    }

    const double dPercent = PercentField();
    if (dPercent != RoundDouble(pTask->GetPercent() * 100.0, 2))
        pTask->SetPercent(dPercent / 100.0);
    m_pSuperDialog->SetTimeMode(nArrange != 0 ? 1 : 0);

    CResource& resource = pTask->GetResource();
    resource.SetTypeExtraCost(int(GetSelectedData(Item<QComboBox>(IDC_EXTRA_COST_TYPE))));
    if (auto* pEdit = Item<CVelmoraxDigitEdit>(IDC_EXTRA_COST))
        resource.SetExtraCost(pEdit->GetDouble());
    resource.SetPaymentCost(PaymentCostField());
    if (auto* pDelay = Item<CVelmoraxDigitEdit>(IDC_PAYMENT_DELAY)) {
        const double dSeconds = pDelay->GetDouble() * double(nDelayDaySeconds);
        qint64 nDelay = std::isfinite(dSeconds) && std::fabs(dSeconds) < 9.0e15 ? qint64(dSeconds) : 0;
        if (nStep > 0 && nDelay % nStep != 0)
            nDelay = (nDelay / nStep + (nDelay > 0 ? 1 : 0)) * nStep;
        resource.SetPaymentDelay(nDelay);
    }
    const bool bPaid = qint64(dPercent) == 100 && dPercent == 100.0 && resource.GetPaymentCost() != 0;
    const auto* pDate = Item<CVelmoraxDateTimeCtrl>(IDC_PAYMENT_DATE);
    resource.SetPaymentDate(bPaid && pDate ? pDate->GetTime() : 0);
    m_pSuperDialog->m_timeFrom = pTask->m_timeStart;
    return true;
}

bool CTaskGeneralPage::OnKillActive()
{
    // Leaving the page saves it; the page may be left whatever the answer.
    if (m_bCreated && !m_bLoadPending)
        Save();
    return true;
}

int CTaskGeneralPage::GetLastId() const
{
    const qint64 nSelected = GetSelectedData(Item<QComboBox>(IDC_CALENDAR));
    if (nSelected != 0)
        return int(nSelected);
    const CTask* pTask = Task();
    const CPack* pParent = pTask ? pTask->m_pParent : nullptr;
    if (!pParent)
        return 0;
    if (pParent->m_nCalendarId != 0)
        return pParent->m_nCalendarId;
    return pParent->m_pParent ? pParent->m_pParent->GetCalendarId(true) : 0;
}

void CTaskGeneralPage::OnChangeArrange()
{
    const bool bStart = GetArrange() == 0;
    SetEnabled(FindItem(IDC_START_TIME), bStart);
    SetEnabled(FindItem(IDC_START_DATE), bStart);
    SetEnabled(FindItem(IDC_FINISH_TIME), !bStart);
    SetEnabled(FindItem(IDC_FINISH_DATE), !bStart);
}

void CTaskGeneralPage::UpdatePaymentDelay()
{
    SetEnabled(FindItem(IDC_PAYMENT_DELAY), PaymentCostField() != 0);
}

void CTaskGeneralPage::UpdatePaymentDate()
{
    CTask* pTask = Task();
    const bool bPaid = PercentField() == 100.0 && PaymentCostField() != 0;
    if (bPaid && pTask && pTask->GetPercent() != 1.0) {
        if (auto* pPicker = Item<CVelmoraxDateTimeCtrl>(IDC_PAYMENT_DATE)) {
            const QSignalBlocker block(pPicker);
            pPicker->SetTime(pTask->GetPaymentDate(true));
        }
    }
    SetEnabled(FindItem(IDC_PAYMENT_DATE), bPaid);
}

void CTaskGeneralPage::UpdateMilestone()
{
    CTask* pTask = Task();
    SetChecked(FindItem(IDC_MILESTONE), pTask && pTask->GetDuration() == 0);
}

void CTaskGeneralPage::OnChangePercent()
{
    if (HasFocusIn(IDC_PERCENT))
        UpdatePaymentDate();
}

void CTaskGeneralPage::OnChangePaymentCost()
{
    if (!HasFocusIn(IDC_PAYMENT_COST))
        return;
    UpdatePaymentDate();
    UpdatePaymentDelay();
}

void CTaskGeneralPage::OnChangeMilestone()
{
    CTask* pTask = Task();
    if (!pTask || !HasFocusIn(IDC_MILESTONE) || !IsChecked(FindItem(IDC_MILESTONE)))
        return;
    pTask->SetDuration(0);
    pTask->GetResource().SetPhysicalVolume(0);
    pTask->SetLabourIntensity(0);
    m_pSuperDialog->UpdateResource(this);
}

void CTaskGeneralPage::OnChangePrimaryCalendar()
{
    if (CTask* pTask = Task())
        pTask->m_bPrimaryCalendar = IsChecked(FindItem(IDC_PRIMARY_CALENDAR)) ? 1 : 0;
    m_pSuperDialog->SetDuration();
    LoadEmployeeCalendar();
}

void CTaskGeneralPage::OnSelectCalendar()
{
    if (CTask* pTask = Task())
        pTask->m_nCalendarId = int(GetSelectedData(Item<QComboBox>(IDC_CALENDAR)));
    m_pSuperDialog->SetDuration();
    LoadEmployeeCalendar();
}

void CTaskGeneralPage::LoadEmployeeCalendar()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_EMPLOYEE_CALENDARS);
    CTask* pTask = Task();
    if (!pList || !pTask || pList->GetColumnCountExt() < 5)
        return;
    pList->EndEdit(false);
    pList->setUpdatesEnabled(false);
    pList->DeleteAllItems();
    CResourceReference* pPool = GetPool();
    const int nTaskCalendar = TaskCalendarId();
    int nKind = 2;
    const CResourceVirtuals* pAssignments = &pTask->GetResource().GetResourceVirtuals(2);
    if (pAssignments->IsEmpty()) {
        nKind = 1;
        pAssignments = &pTask->GetResource().GetResourceVirtuals(1);
    }
    // Calendar id -> resources on it, in assignment order; by id for a stable order.
    QMap<int, QList<int>> groups;
    for (CResourceVirtual* pAssignment : *pAssignments) {
        const int nId = pAssignment->GetId();
        const int nCalendar = pTask->m_bPrimaryCalendar || !pPool
                                  ? nTaskCalendar
                                  : pPool->GetResourceCalendarId(nTaskCalendar, nKind, nId);
        groups[nCalendar].append(nId);
    }
    if (groups.isEmpty())
        groups.insert(nTaskCalendar, {});
    const QString strHours = LoadResourceString(nIdsHoursUnit);
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const int nRow = pList->AppendItem();
        pList->SetItemString(nRow, 0, QString::number(it.key()));
        const CXmlNode calendar = pPool ? pPool->GetNodeCalendar(it.key()) : CXmlNode();
        if (!calendar.IsNull()) {
            pList->SetItemString(nRow, 1, CResourceReference::GetNodeName(calendar));
            const double dWeek = RoundDouble(double(CResourceReference::GetNodeWeekWorkTime(calendar)) / 3600.0, 2);
            pList->SetItemString(nRow, 2, DoubleToText(dWeek) + QLatin1Char(' ') + strHours);
            if (CCalendar* pCalendar = pPool->GetCalendar(it.key(), 1, 6, 0)) {
                const double dDay = RoundDouble(double(pCalendar->GetWorkSecondsPerDay()) / 3600.0, 2);
                pList->SetItemString(nRow, 3, DoubleToText(dDay) + QLatin1Char(' ') + strHours);
            }
        }
        for (int nId : it.value()) {
            const int nChild = pList->AppendItem();
            pList->SetItemString(nChild, 0, QStringLiteral(" "));
            pList->SetItemString(nChild, 1, pPool ? pPool->GetResourceName(nKind, nId, 1, 0) : QString::number(nId));
            pList->SetItemString(
                nChild, 4,
                LoadResourceString(nIdsCalendarSource + unsigned(pTask->GetResourceCalendarSource(nKind, nId))));
        }
    }
    pList->setUpdatesEnabled(true);
    CStretchColumnOnResize::Stretch(pList, 1, CStretchColumnOnResize::WidestCell(*pList, 1));
}
