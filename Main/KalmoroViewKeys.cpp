// The main view's command routing and the keys and mouse buttons it sees before the panes:
// Escape, Delete, F5, the wheel, and the click replayed after the panel's question.
#include "Main/KalmoroView.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/TaskInfo.h"
#include "Main/MainFrm.h"
#include "controls/RibbonBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

namespace
{
bool IsTableView(int nType)
{
    return (nType >= 4 && nType <= 9) || nType == 12 || nType == 13;
}

// A chart pane running a gesture takes Escape itself (it cancels the gesture).
bool IsTrackingPane(QObject* pReceiver)
{
    for (QObject* p = pReceiver; p; p = p->parent())
        if (const auto* pPane = dynamic_cast<const CBaseCtrl*>(p))
            return pPane->IsTracking();
    return false;
}

// Where a command leaves the keyboard focus: on a command source of the frame (a ribbon
// control, the application button, the status bar), on the frame itself or nowhere, the
// keys would no longer reach the view; the chart takes them again. A pane of the view, the
// properties panel and any other window keep it.
bool FocusLeftOnCommandSource(const QWidget* pFocus, const CKalmoroView& view)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(view.window());
    if (!pFrame || !view.isVisible())
        return false;
    if (!pFocus || pFocus == pFrame)
        return true;
    if (pFocus->window() != pFrame)
        return false;
    for (const QWidget* pSource :
         {static_cast<const QWidget*>(pFrame->GetRibbonBar()), static_cast<const QWidget*>(pFrame->GetStatusBar())})
        if (pSource && (pSource == pFocus || pSource->isAncestorOf(pFocus)))
            return true;
    return false;
}

void ReturnFocusToChart(const QPointer<CKalmoroView>& pView)
{
    if (!pView)
        return;
    // A command that opened a dialog or a menu: once it is closed and the focus is back in
    // the frame, look again.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QObject::connect(
            qApp, &QApplication::focusChanged, pView, [pView] { ReturnFocusToChart(pView); }, Qt::SingleShotConnection);
        return;
    }
    if (!FocusLeftOnCommandSource(QApplication::focusWidget(), *pView))
        return;
    if (CBaseWnd* pWindow = pView->GetViewWindow()) {
        CBaseCtrl* pChart = pWindow->GetChartCtrl();
        if (pChart && pChart->isVisible())
            pChart->setFocus(Qt::OtherFocusReason);
        else
            pWindow->setFocus(Qt::OtherFocusReason);
    }
}

// A text editor (a list cell's in-place editor among them) keeps Escape and Delete for its
// own text: a Delete there must never delete the selected tasks.
bool IsTextInput(QObject* pReceiver)
{
    return qobject_cast<QLineEdit*>(pReceiver) || qobject_cast<QAbstractSpinBox*>(pReceiver) ||
           qobject_cast<QTextEdit*>(pReceiver) || qobject_cast<QPlainTextEdit*>(pReceiver) ||
           (qobject_cast<QComboBox*>(pReceiver) && static_cast<QComboBox*>(pReceiver)->isEditable());
}
} // namespace

void CKalmoroView::BeforeCommand(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    if (nCode != 0 || bProbe)
        return;
    theLogger.Log(8000, u"< %s", u"CKalmoroView::OnCmdMsg");
    if (m_pBaseWnd)
        if (CBaseCtrl* pLeft = m_pBaseWnd->GetLeftCtrl())
            SendWindowMessage(pLeft, nMsgEndListEdit, 1);
    if (m_pDocument)
        m_pDocument->PromptSaveChange();
    if (!pExtra &&
        std::find(std::begin(nIdsNotLastCommand), std::end(nIdsNotLastCommand), nId) == std::end(nIdsNotLastCommand))
        g_nLastCommandId = int(nId);
    // After the command, wherever it was chosen, the keys go to the chart again: looked at
    // once what the command posted (the panes' reload among it) has run.
    QMetaObject::invokeMethod(
        this,
        [pView = QPointer<CKalmoroView>(this)] {
            if (pView)
                QMetaObject::invokeMethod(
                    pView, [pView] { ReturnFocusToChart(pView); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool CKalmoroView::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    CBase* pBase = GetBase();
    if (!pBase)
        return CMessageWnd::PreTranslateMessage(pReceiver, pEvent);
    switch (pEvent->type()) {
    case QEvent::KeyPress: {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Escape || nKey == Qt::Key_Delete) && IsTextInput(pReceiver))
            return false;
        if (nKey == Qt::Key_Escape) {
            if (IsTrackingPane(pReceiver))
                return false;
            if (pBase->m_pSelectShapes && !pBase->m_pSelectShapes->IsEmpty()) {
                if (m_pBaseWnd)
                    SendWindowMessage(m_pBaseWnd, nMsgSelectionDrop);
                pBase->m_pSelectShapes->RemoveAll();
            } else if (g_settings.Editor.bDialogHideOnEscape) {
                PostWindowMessage(this, nMsgHideSuperDialog);
            }
            return true;
        }
        if (nKey == Qt::Key_Delete) {
            if (!pBase->m_pSelectShapes || pBase->m_pSelectShapes->IsEmpty())
                return false;
            PostWindowMessage(this, nMsgDeleteGroup);
            return true;
        }
        if (nKey == Qt::Key_F5) {
            ToggleExpectedCapacity();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pEvent == m_pReplayPress) {
            m_pReplayPress = nullptr;
            return false;
        }
        if ((pMouse->button() != Qt::LeftButton && pMouse->button() != Qt::RightButton) || !m_pDocument)
            break;
        const unsigned nAnswer = m_pDocument->PromptSaveChange();
        if (nAnswer == 3)
            return true;
        if (nAnswer == 1 || nAnswer == 2) {
            if (auto* pTarget = qobject_cast<QWidget*>(pReceiver)) {
                ReplayClick(pTarget, pMouse->position().toPoint());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (pEvent == m_pReplayRelease)
            m_pReplayRelease = nullptr;
        break;
    case QEvent::Wheel:
        // The view window scrolls for whatever child of the view the wheel turned over.
        if (m_pBaseWnd && pReceiver != m_pBaseWnd) {
            QCoreApplication::sendEvent(m_pBaseWnd, pEvent);
            return true;
        }
        break;
    default:
        break;
    }
    return CMessageWnd::PreTranslateMessage(pReceiver, pEvent);
}

void CKalmoroView::ReplayClick(QWidget* pTarget, QPoint point)
{
    // Posted, not pumped here: the question box's loop has ended, and no bracket may start
    // inside a nested loop. A right click comes back as a left click.
    const QPointF local(point);
    const QPointF global = pTarget->mapToGlobal(local);
    auto* pPress =
        new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    auto* pRelease =
        new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_pReplayPress = pPress;
    m_pReplayRelease = pRelease;
    QCoreApplication::postEvent(pTarget, pPress);
    QCoreApplication::postEvent(pTarget, pRelease);
}

void CKalmoroView::ToggleExpectedCapacity()
{
    CBase* pBase = GetBase();
    CResourceInfos* pExpect = pBase ? pBase->m_pResourceInfosTestCaseExpect : nullptr;
    if (!pExpect)
        return;
    QString strText;
    if (pBase->m_pResourceInfos != pExpect) {
        const bool bEqual = pBase->m_pResourceInfos && pBase->m_pResourceInfos->IsEqual(*pExpect);
        strText = bEqual ? QStringLiteral("soll ok") : QStringLiteral("soll FAILURE");
        pBase->m_pResourceInfosSave = pBase->m_pResourceInfos;
        pBase->m_pResourceInfos = pExpect;
        const int nType = pBase->GetControl();
        const CControlConfig* pLayout = pBase->GetControlConfig(!IsTableView(nType));
        const CControlConfig* pFirst = pBase->GetControlConfig(false);
        CPack* pPack = pBase->m_pPack ? pBase->m_pPack : pBase->m_pMainPack;
        if (pLayout && pFirst) {
            pExpect->BuildResourceNodes(CStructureHelper::Instance().GetStructureTypes(
                                            nType, pLayout->m_typeStructure, pLayout->m_nStructureCombination),
                                        pPack);
            for (CResourceInfo* pInfo : *pExpect)
                AssignOverlapLanes(pInfo->m_taskInfos, pFirst->m_bGroupTask != 0);
        }
    } else {
        strText = QStringLiteral("ist");
        pBase->m_pResourceInfos = pBase->m_pResourceInfosSave;
        pBase->m_pResourceInfosSave = nullptr;
    }
    if (auto* pFrame = dynamic_cast<CMainFrame*>(window()))
        pFrame->SetInformationText(strText);
    PostWindowMessage(this, nMsgReloadCtrl);
}
