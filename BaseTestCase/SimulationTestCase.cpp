#include "BaseTestCase/SimulationTestCase.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/BasePage.h"
#include "dialogs/BaseResourcePage.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/TaskResourcePage.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <cppunit/TestAssert.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QThread>

#include <algorithm>

namespace
{
// Messages the helpers send or post.
constexpr unsigned nMsgChangeControl = 1025;
constexpr unsigned nMsgRecalcListWidth = 1031;
constexpr unsigned nMsgSaveChange = 1072;
constexpr unsigned nGanttContextCategory = 28002;
constexpr int nViewGantt = 2;

// Selects the first entry whose item data is the value; the combo box's change signal is
// its selection notification. False when no entry carries the value.
bool SelectByItemData(QComboBox* pCombo, qint64 nValue)
{
    if (!pCombo)
        return false;
    pCombo->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < pCombo->count(); ++i) {
        if (pCombo->itemData(i).toLongLong() == nValue) {
            pCombo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// The first row of an assignment list whose assignment has the id, -1 when none.
int FindAssignmentRow(const CTaskResourcePage& page, int nId)
{
    const CVelmoraxListCtrlExt* pList = page.GetSelectedList();
    for (int nRow = 0; pList && nRow < pList->GetRowCount(); ++nRow) {
        if (const CResourceVirtual* pAssignment = page.GetRowAssignment(nRow);
            pAssignment && pAssignment->GetId() == nId)
            return nRow;
    }
    return -1;
}

// Writes the text into the open cell editor of the list, if one is open.
void SetCellEditorText(CVelmoraxListCtrlExt& list, const QString& strText)
{
    CVelmoraxListCtrlExt::CColumn* pColumn = list.GetEditingColumn();
    QWidget* pEditor = pColumn ? pColumn->GetEditorWnd() : nullptr;
    if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
        pEdit->setText(strText);
    else if (auto* pCombo = qobject_cast<QComboBox*>(pEditor))
        pCombo->setCurrentText(strText);
}

double Rounded(double dValue, int nDecimals)
{
    return RoundDouble(dValue, nDecimals);
}
} // namespace

CMainFrame* CSimulationTestCase::FindMainFrame()
{
    CMainFrame* pHidden = nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pFrame = dynamic_cast<CMainFrame*>(pWidget);
        if (!pFrame)
            continue;
        if (pFrame->isVisible())
            return pFrame;
        if (!pHidden)
            pHidden = pFrame;
    }
    return pHidden;
}

void CSimulationTestCase::AttachToMainFrame()
{
    m_pMainFrame = FindMainFrame();
    m_pKalmoroView = m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
    m_pKalmoroDoc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr;
    ActivateMainFrame();
}

void CSimulationTestCase::ActivateMainFrame()
{
    // The panel takes a typed figure only from the control with the keyboard focus, which a
    // window has only while it is the active one. A desktop without a window manager (a bare
    // X server) activates nothing by itself; the answer of the display server is waited for,
    // a few seconds at most.
    if (!m_pMainFrame || !m_pMainFrame->isVisible() || QApplication::activeWindow() == m_pMainFrame)
        return;
    m_pMainFrame->activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != m_pMainFrame && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

namespace
{
void SleepFor(int nMilliseconds)
{
    QThread::msleep(unsigned(std::max(0, nMilliseconds)));
}

CSimulationTestCase::WaitFunction g_pfnWait = &SleepFor;
} // namespace

CSimulationTestCase::WaitFunction CSimulationTestCase::SetWaitFunction(WaitFunction pfnWait)
{
    const WaitFunction pfnPrevious = g_pfnWait;
    g_pfnWait = pfnWait ? pfnWait : &SleepFor;
    return pfnPrevious;
}

void CSimulationTestCase::IdleFor(int nMilliseconds)
{
    g_pfnWait(nMilliseconds);
    PumpMessages();
}

void CSimulationTestCase::PumpMessages()
{
    // A round that dispatches nothing ends the pump. Bounded, so that a timer that fires in
    // every round cannot hold it. A termination signal ends the test here.
    CSelfTestEnd::CheckStep();
    QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
    for (int nRound = 0; nRound < 256; ++nRound) {
        QCoreApplication::sendPostedEvents();
        if (!pDispatcher || !pDispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
    QCoreApplication::sendPostedEvents();
}

CTask& CSimulationTestCase::PanelTask()
{
    CTask* pTask = g_pSuperDialog ? g_pSuperDialog->GetTaskCopyForEdit() : nullptr;
    CPPUNIT_ASSERT_MESSAGE("the properties panel shows no task", pTask != nullptr);
    return *pTask;
}

QWidget* CSimulationTestCase::PanelControl(int nId)
{
    return g_pSuperDialog ? g_pSuperDialog->Control(nId) : nullptr;
}

QWidget* CSimulationTestCase::ActivePageControl(int nId)
{
    CBasePage* pPage = g_pSuperDialog ? g_pSuperDialog->GetActivePage() : nullptr;
    return pPage ? GetDlgItem(pPage, nId) : nullptr;
}

namespace
{
// Where a press and release click the control. A button reacts anywhere in its window, a
// check box or radio button only over its indicator and label (the style's click area,
// centred vertically in the control): there its middle, elsewhere the corner (0, 0).
QPointF ClickPoint(const QWidget& control)
{
    QStyle::SubElement element;
    if (qobject_cast<const QCheckBox*>(&control))
        element = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<const QRadioButton*>(&control))
        element = QStyle::SE_RadioButtonClickRect;
    else
        return QPointF(0, 0);
    const auto& button = static_cast<const QAbstractButton&>(control);
    QStyleOptionButton option;
    option.initFrom(&control);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect rectClick = control.style()->subElementRect(element, &option, &control);
    return rectClick.isValid() ? QPointF(rectClick.center()) : QPointF(0, 0);
}
} // namespace

void CSimulationTestCase::Click(QWidget* pControl)
{
    if (!pControl)
        return;
    pControl->setFocus(Qt::MouseFocusReason);
    const QPointF point = ClickPoint(*pControl);
    const QPointF pointGlobal = pControl->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, pointGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pControl, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, pointGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pControl, &release);
}

void CSimulationTestCase::SetEditText(QWidget* pEdit, const QString& strText)
{
    auto* pLineEdit = qobject_cast<QLineEdit*>(pEdit);
    if (!pLineEdit)
        return;
    // The panel takes a typed figure only while its edit has the focus.
    pLineEdit->setFocus(Qt::OtherFocusReason);
    pLineEdit->setText(strText);
}

CBasePage* CSimulationTestCase::ActivateFirstPage()
{
    if (!g_pSuperDialog)
        return nullptr;
    if (g_pSuperDialog->GetActiveIndex() != 0)
        g_pSuperDialog->SetActivePage(0);
    PumpMessages();
    return g_pSuperDialog->GetActivePage();
}

CBasePage* CSimulationTestCase::ActivatePage(int nTypeResource)
{
    if (!g_pSuperDialog)
        return nullptr;
    const int nActive = g_pSuperDialog->GetActiveIndex();
    CBasePage* pActive = g_pSuperDialog->GetActivePage();
    if (nActive == 0 || !pActive || pActive->GetTypeResource() != nTypeResource) {
        for (int i = 1; i < g_pSuperDialog->GetPageCount() && i <= nTypeResource + 1; ++i) {
            if (g_pSuperDialog->GetPage(i)->GetTypeResource() == nTypeResource) {
                g_pSuperDialog->SetActivePage(i);
                break;
            }
        }
    }
    PumpMessages();
    return g_pSuperDialog->GetActivePage();
}

void CSimulationTestCase::SelectTaskType(int nType)
{
    if (!SelectByItemData(qobject_cast<QComboBox*>(PanelControl(IDC_TYPE_FIXED)), nType))
        return;
    PumpMessages();
}

void CSimulationTestCase::SetTaskName(const QString& strText)
{
    SetEditText(PanelControl(IDC_TASK_NAME), strText);
    PumpMessages();
}

void CSimulationTestCase::SetTaskLabourIntensity(const QString& strText)
{
    SetEditText(PanelControl(IDC_LABOUR_INTENSITY), strText);
    PumpMessages();
}

void CSimulationTestCase::SetTaskDuration(const QString& strText)
{
    SetEditText(PanelControl(IDC_DURATION), strText);
    PumpMessages();
}

void CSimulationTestCase::SetDateAndTime(int nDateId, int nTimeId, qint64 t)
{
    CBasePage* pPage = g_pSuperDialog ? g_pSuperDialog->GetActivePage() : nullptr;
    // Each control keeps its part: the date control the day, the time control the time of day.
    for (int nId : {nDateId, nTimeId}) {
        if (auto* pControl = dynamic_cast<CVelmoraxDateTimeCtrl*>(pPage ? GetDlgItem(pPage, nId) : nullptr)) {
            pControl->setFocus(Qt::OtherFocusReason);
            pControl->SetTime(t);
        }
    }
    PumpMessages();
}

void CSimulationTestCase::SetTaskStartTime(const QString& strText)
{
    ActivateFirstPage();
    SetDateAndTime(IDC_START_DATE, IDC_START_TIME, MakeDateTime(strText));
}

void CSimulationTestCase::SetTaskFinishTime(const QString& strText)
{
    ActivateFirstPage();
    Click(ActivePageControl(IDC_ARRANGE_FINISH));
    PumpMessages();
    SetDateAndTime(IDC_FINISH_DATE, IDC_FINISH_TIME, MakeDateTime(strText));
}

void CSimulationTestCase::SetDynamicRedistribution(bool bState)
{
    CBasePage* pPage = ActivatePage(typeResourceEmployee);
    auto* pBox = qobject_cast<QAbstractButton*>(pPage ? GetDlgItem(pPage, IDC_REDISTRIBUTION_DYNAMIC) : nullptr);
    if (!pBox || pBox->isChecked() == bState)
        return;
    Click(pBox);
    PumpMessages();
}

void CSimulationTestCase::SelectLinkDelayType(int nType)
{
    if (!SelectByItemData(qobject_cast<QComboBox*>(ActivePageControl(IDC_DELAY_TYPE)), nType))
        return;
    PumpMessages();
}

void CSimulationTestCase::SetLinkDelay(const QString& strText)
{
    SetEditText(ActivePageControl(IDC_DELAY), strText);
    PumpMessages();
}

void CSimulationTestCase::AssignResource(int nTypeResource, int nId)
{
    auto* pPage = dynamic_cast<CTaskResourcePage*>(ActivatePage(nTypeResource));
    if (!pPage)
        return;
    // A ticked role restricts the offered resources: cleared, the whole pool is offered.
    if (CIconEditListCtrlExt* pPrivate = pPage->GetPrivateList()) {
        for (int nRow = 0; nRow < pPrivate->GetRowCount(); ++nRow) {
            if (!pPage->IsPrivateTicked(nRow))
                continue;
            pPrivate->setFocus(Qt::OtherFocusReason);
            pPage->SetPrivateTicked(nRow, false);
            pPrivate->RedrawItems(nRow, nRow);
            pPage->ReloadItemsEnable();
        }
    }
    PumpMessages();
    CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
    int nFound = -1;
    for (int nRow = 0; pEnable && nRow < pEnable->GetRowCount() && nFound < 0; ++nRow) {
        if (CBaseResourcePage::GetRowId(*pEnable, nRow) == nId)
            nFound = nRow;
    }
    if (nFound < 0)
        return;
    pEnable->SetSelectedItem(nFound);
    PumpMessages();
    pPage->OnEnableDblClick();
    PumpMessages();
}

void CSimulationTestCase::SetResourceCell(int nTypeResource, int nId, int nColumn, const QString& strText)
{
    auto* pPage = dynamic_cast<CTaskResourcePage*>(ActivatePage(nTypeResource));
    if (!pPage || !pPage->GetSelectedList())
        return;
    const int nRow = FindAssignmentRow(*pPage, nId);
    if (nRow < 0)
        return;
    CIconEditListCtrlExt& list = *pPage->GetSelectedList();
    list.setFocus(Qt::OtherFocusReason);
    list.EditCell(nRow, 0);
    list.EndEdit(false);
    PumpMessages();
    list.EditCell(nRow, list.GetDisplayIndex(nColumn));
    PumpMessages();
    SetCellEditorText(list, strText);
    list.EndEdit(true);
    PumpMessages();
}

void CSimulationTestCase::EditSelectedRowCell(int nColumn, const QString& strText)
{
    if (m_pMainFrame)
        m_pMainFrame->ShowViewContextCategory(nGanttContextCategory);
    if (m_pKalmoroView)
        SendWindowMessage(m_pKalmoroView, nMsgChangeControl, nViewGantt, 0);
    PumpMessages();
    CBaseWnd* pWindow = m_pKalmoroView ? m_pKalmoroView->GetViewWindow() : nullptr;
    auto* pPane = dynamic_cast<CBaseListCtrl*>(pWindow ? pWindow->GetListCtrl() : nullptr);
    if (!pPane)
        return;
    CVelmoraxListCtrlExt& list = pPane->GetList();
    const int nRow = list.GetSelectedItem();
    list.EditCell(nRow, 0);
    list.EndEdit(false);
    PumpMessages();
    if (!list.IsColumnVisible(nColumn)) {
        if (CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(nColumn))
            pColumn->m_bVisible = true;
        list.RebuildColumns();
        SendWindowMessage(pWindow, nMsgRecalcListWidth, 0, 3);
        PumpMessages();
    }
    list.EditCell(nRow, list.GetDisplayIndex(nColumn));
    PumpMessages();
    SetCellEditorText(list, strText);
    list.EndEdit(true);
    PumpMessages();
}

void CSimulationTestCase::ApplyProperties()
{
    if (m_pKalmoroView)
        PostWindowMessage(m_pKalmoroView, nMsgSaveChange, 0, 0);
    PumpMessages();
}

// The units of a task figure are those of the task's root pack (the working copy's own
// without a parent): one working day of the project calendar, whichever calendars the
// assigned employees work by.
double CSimulationTestCase::DurationUnitSeconds()
{
    const CTask& task = PanelTask();
    const CShape* pRoot = task.m_pParent ? static_cast<const CShape*>(task.m_pParent->GetRootPack()) : &task;
    const qint64 nUnit = pRoot->GetDurationUnitSeconds();
    CPPUNIT_ASSERT_MESSAGE("the project's duration unit is empty", nUnit > 0);
    return double(nUnit);
}

double CSimulationTestCase::TaskWorkUnitSeconds()
{
    const CTask& task = PanelTask();
    const CShape* pRoot = task.m_pParent ? static_cast<const CShape*>(task.m_pParent->GetRootPack()) : &task;
    const qint64 nUnit = pRoot->GetVolumeUnitSeconds();
    CPPUNIT_ASSERT_MESSAGE("the project's work unit is empty", nUnit > 0);
    return double(nUnit);
}

double CSimulationTestCase::GetScaledTaskDuration() const
{
    return Rounded(double(PanelTask().GetDuration()) / DurationUnitSeconds(), 2);
}

double CSimulationTestCase::GetScaledTaskLabourIntensity() const
{
    return Rounded(double(PanelTask().GetLabourIntensity()) / TaskWorkUnitSeconds(), 2);
}

double CSimulationTestCase::GetScaledTaskDurationDone() const
{
    return Rounded(double(PanelTask().GetDurationDone()) / DurationUnitSeconds(), 2);
}

double CSimulationTestCase::GetScaledTaskLabourIntensityDone() const
{
    return Rounded(double(PanelTask().GetLabourIntensityDone()) / TaskWorkUnitSeconds(), 2);
}

// The whole and the done part each rounded, then the difference rounded.
double CSimulationTestCase::GetScaledTaskDurationUnDone() const
{
    return Rounded(GetScaledTaskDuration() - GetScaledTaskDurationDone(), 2);
}

double CSimulationTestCase::GetScaledTaskLabourIntensityUnDone() const
{
    return Rounded(GetScaledTaskLabourIntensity() - GetScaledTaskLabourIntensityDone(), 2);
}

const CResourceVirtual& CSimulationTestCase::Assignment(int nTypeResource, int nId)
{
    const CResourceVirtual* pAssignment = PanelTask().GetResource().FindResourceVirtual(nTypeResource, nId);
    CPPUNIT_ASSERT_MESSAGE(
        QStringLiteral("the task has no assignment of kind %1 and id %2").arg(nTypeResource).arg(nId).toStdString(),
        pAssignment != nullptr);
    return *pAssignment;
}

double CSimulationTestCase::WorkUnitSeconds()
{
    const CPack* pRoot = g_pSuperDialog ? g_pSuperDialog->GetRootPack() : nullptr;
    const qint64 nUnit = pRoot ? pRoot->GetVolumeUnitSeconds() : PanelTask().GetVolumeUnitSeconds();
    CPPUNIT_ASSERT_MESSAGE("the project's work unit is empty", nUnit > 0);
    return double(nUnit);
}

double CSimulationTestCase::GetScaledResourceLabourIntensity(int nTypeResource, int nId) const
{
    return Rounded(double(Assignment(nTypeResource, nId).GetVolume()) / WorkUnitSeconds(), 2);
}

double CSimulationTestCase::GetScaledResourceLabourIntensityCompensator(int, int nId) const
{
    return Rounded(double(Assignment(typeResourceEmployee, nId).GetVolumeCompensator()) / WorkUnitSeconds(), 2);
}

double CSimulationTestCase::GetResourceEfficiency(int, int nId) const
{
    return Rounded(Assignment(typeResourceEmployee, nId).GetEfficiency(), 3);
}

double CSimulationTestCase::GetResourceUtilization(int nTypeResource, int nId) const
{
    return Rounded(Assignment(nTypeResource, nId).GetUtilization(), 3);
}

double CSimulationTestCase::GetResourceQuantity(int nTypeResource, int nId) const
{
    return double(Assignment(nTypeResource, nId).GetQuantity());
}

double CSimulationTestCase::GetResourceUtilizationAdd(int, int nId) const
{
    return Rounded(Assignment(typeResourceEmployee, nId).GetUtilizationAdd(), 3);
}

double CSimulationTestCase::GetResourceReady(int, int nId) const
{
    const CTask& task = PanelTask();
    CResourceReference* pPool = m_pKalmoroDoc && m_pKalmoroDoc->m_pBase->m_pMainPack
                                    ? m_pKalmoroDoc->m_pBase->m_pMainPack->GetReference()
                                    : nullptr;
    CPPUNIT_ASSERT_MESSAGE("the project has no pool", pPool != nullptr);
    const double dFactor =
        pPool->GetAvailabilityFactor(typeResourceEmployee, nId, task.GetStartTime(), task.GetFinishTime(),
                                     task.GetCalendarId(true), task.m_bPrimaryCalendar);
    return Rounded(dFactor, 3);
}
