#include "controls/VelmoraxDialog.h"

#include "controls/DialogScreenFit.h"
#include "controls/DialogTemplateLoader.h"
#include "controls/HelpTarget.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>

namespace
{
QIcon LoadDialogIcon(int nIconId)
{
    for (const QString& strSuffix : {QStringLiteral(".png"), QStringLiteral(".ico"), QStringLiteral(".svg")}) {
        const QString strPath = QStringLiteral(":/kalmoro/images/%1").arg(nIconId) + strSuffix;
        if (QFile::exists(strPath))
            return QIcon(strPath);
    }
    return QIcon();
}
} // namespace

CVelmoraxDialog::CVelmoraxDialog(int nTemplateId, QWidget* pParent, int nHelpId)
    : QDialog(pParent), CResize(this, 1), m_nTemplateId(nTemplateId), m_nHelpId(nHelpId),
      m_iconDialog(LoadDialogIcon(kIconId)), m_timers([this](unsigned nId) { OnTimer(nId); })
{
}

CVelmoraxDialog::~CVelmoraxDialog()
{
    m_timers.KillAll();
    ClearItems();
}

bool CVelmoraxDialog::Create()
{
    if (m_bCreated)
        return true;
    if (!CDialogTemplateLoader::LoadInto(this, m_nTemplateId))
        return false;
    m_bCreated = true;
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* pButton : buttons) {
        if (::GetDlgCtrlID(pButton) != 0)
            ConnectButton(pButton);
    }
    OnInitDialog();
    return true;
}

qint64 CVelmoraxDialog::DoModal()
{
    if (!Create())
        return -1;
    if (m_bEnded)
        return m_nEndResult;
    const int nResult = exec();
    return m_bEnded ? m_nEndResult : nResult;
}

bool CVelmoraxDialog::OnInitDialog()
{
    CResize::Init();
    if (!m_iconDialog.isNull())
        setWindowIcon(m_iconDialog);
    if (g_bTestModeDialogs)
        SetTimer(kTestModeTimerId, unsigned(std::max(0, g_nTestModeDialogDelayMs)));
    return true;
}

void CVelmoraxDialog::EndDialog(int nResult)
{
    m_bEnded = true;
    m_nEndResult = nResult;
    done(nResult);
}

void CVelmoraxDialog::ShowHelp()
{
    OpenHelpTarget(m_nHelpId);
}

void CVelmoraxDialog::OpenHelpTarget(int nHelpId)
{
    CHelpTarget::Open(nHelpId);
}

bool CVelmoraxDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode != 0)
        return false;
    switch (nId) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    case kHelpCommandId:
        ShowHelp();
        return true;
    default:
        return false;
    }
}

void CVelmoraxDialog::OnOK()
{
    EndDialog(IDOK);
}

void CVelmoraxDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CVelmoraxDialog::OnTimer(unsigned nId)
{
    if (nId != kTestModeTimerId)
        return;
    CTraceScope scope(u"CVelmoraxDialog::OnTimer");
    KillTimer(kTestModeTimerId);
    LogListColumnWidths(this);
    const int nOk = g_nTestModeDialogOk--;
    EndDialog(nOk > 0 ? IDOK : IDCANCEL);
}

QWidget* CVelmoraxDialog::GetDlgItem(int nId) const
{
    return ::GetDlgItem(this, nId);
}

void CVelmoraxDialog::ConnectButton(QAbstractButton* pButton)
{
    if (!pButton)
        return;
    connect(pButton, &QAbstractButton::clicked, this, [this, pButton] { OnCmdMsg(::GetDlgCtrlID(pButton), 0); });
}

bool CVelmoraxDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
        switch (pMessage->GetMessage()) {
        case kRefreshItemRectsMessage:
            RefreshItemRects();
            pMessage->SetResult(1);
            return true;
        case WM_COMMAND: {
            const quintptr wParam = pMessage->GetWParam();
            pMessage->SetResult(OnCmdMsg(int(wParam & 0xFFFF), int((wParam >> 16) & 0xFFFF)) ? 0 : 1);
            return true;
        }
        case WM_TIMER:
            OnTimer(unsigned(pMessage->GetWParam()));
            return true;
        default:
            break;
        }
    }
    if (pEvent->type() == QEvent::Show && isWindow()) {
        // All of the dialog on its screen's available area, whatever the scale or the place
        // its owner left it at.
        const bool bDone = QDialog::event(pEvent);
        CDialogScreenFit::Fit(*this);
        return bDone;
    }
    if (pEvent->type() == QEvent::KeyPress) {
        // F1 is the Help button's key, also where the dialog shows no Help button.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_F1 && pKey->modifiers() == Qt::NoModifier) {
            pKey->accept();
            ShowHelp();
            return true;
        }
    }
    return QDialog::event(pEvent);
}

void CVelmoraxDialog::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    Resize(false);
}

void CVelmoraxDialog::accept()
{
    OnCmdMsg(IDOK, 0);
}

void CVelmoraxDialog::reject()
{
    OnCmdMsg(IDCANCEL, 0);
}
