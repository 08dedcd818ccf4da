#include "foundation/MessageBoxPolicy.h"

#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"

namespace
{
constexpr int kCaptionAbort = 24800;
constexpr int kCaptionCancel = 24810;
constexpr int kCaptionOptionShow = 24820;
constexpr int kCaptionOption = 24830;
constexpr int kCaptionHelp = 24840;
constexpr int kCaptionNo = 24860;
constexpr int kCaptionYes = 24890;
} // namespace

CMessageBoxPolicy::CMessageBoxPolicy(quint32 nFlags, int nMessageId) : m_nFlags(nFlags), m_nMessageId(nMessageId)
{
    BuildButtons();
}

void CMessageBoxPolicy::BuildButtons()
{
    const SMessageBoxButton ok{IDOK, g_arrMessageBoxButtonStrings[MessageBoxSlotOk]};
    const SMessageBoxButton cancel{IDCANCEL, kCaptionCancel};
    const SMessageBoxButton retry{IDRETRY, g_arrMessageBoxButtonStrings[MessageBoxSlotRetry]};
    switch (m_nFlags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        m_arrButtons = {ok, cancel};
        m_nDefaultId = IDOK;
        m_nCloseId = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        m_arrButtons = {
            {IDABORT, kCaptionAbort}, retry, {IDIGNORE, g_arrMessageBoxButtonStrings[MessageBoxSlotIgnore]}};
        m_nDefaultId = IDABORT;
        m_nCloseId = -1;
        break;
    case MB_YESNOCANCEL:
        m_arrButtons = {{IDYES, kCaptionYes}, {IDNO, kCaptionNo}, cancel};
        m_nDefaultId = IDYES;
        m_nCloseId = IDCANCEL;
        break;
    case MB_YESNO:
        m_arrButtons = {{IDYES, kCaptionYes}, {IDNO, kCaptionNo}};
        m_nDefaultId = IDYES;
        m_nCloseId = -1;
        break;
    case MB_RETRYCANCEL:
        m_arrButtons = {retry, cancel};
        m_nDefaultId = IDRETRY;
        m_nCloseId = IDCANCEL;
        break;
    default: // MB_OK and the sets this box does not know
        m_arrButtons = {ok};
        m_nDefaultId = IDOK;
        m_nCloseId = IDOK;
        break;
    }
    if (m_nFlags & MB_HELP)
        m_arrButtons.append({IDHELP, kCaptionHelp});
}

bool CMessageBoxPolicy::HasButton(int nCommandId) const
{
    for (const SMessageBoxButton& button : m_arrButtons) {
        if (button.nCommandId == nCommandId)
            return true;
    }
    return false;
}

quint32 CMessageBoxPolicy::GetIcon() const
{
    const quint32 nIcon = m_nFlags & MB_ICONMASK;
    switch (nIcon) {
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK:
        return nIcon;
    default:
        return 0;
    }
}

bool CMessageBoxPolicy::OffersOption() const
{
    const quint32 nOption = m_nFlags & MB_DONTASK_MASK;
    const bool bOptionKind = nOption == MB_DONTASK || nOption == MB_DONTASK_SHOW || nOption == MB_DONTASK_SLOT;
    return bOptionKind && m_nMessageId != 0;
}

int CMessageBoxPolicy::GetOptionCaptionId() const
{
    if (!OffersOption())
        return -1;
    switch (m_nFlags & MB_DONTASK_MASK) {
    case MB_DONTASK:
        return kCaptionOption;
    case MB_DONTASK_SHOW:
        return kCaptionOptionShow;
    default:
        return g_arrMessageBoxButtonStrings[MessageBoxSlotOption];
    }
}

bool CMessageBoxPolicy::IsOptionTicked() const
{
    return (m_nFlags & MB_DONTASK_CHECKED) != 0;
}

std::optional<int> CMessageBoxPolicy::FindRememberedAnswer() const
{
    if (!OffersOption())
        return std::nullopt;
    const auto it = g_mapMessageBoxResult.find(m_nMessageId);
    if (it == g_mapMessageBoxResult.end())
        return std::nullopt;
    return it->second;
}

void CMessageBoxPolicy::RememberAnswer(int nAnswer) const
{
    if (OffersOption())
        g_mapMessageBoxResult[m_nMessageId] = nAnswer;
}

CMessageBoxPolicy::SCommandResult CMessageBoxPolicy::HandleCommand(int nCommandId, int nNotifyCode) const
{
    if (nNotifyCode != 0 || nCommandId == kOptionControlId || nCommandId == -1)
        return {ActionPass, 0};
    if (nCommandId == IDHELP)
        return {ActionHelp, 0};
    // Escape and the window's Close send IDCANCEL. A box whose Close is greyed and that
    // has no Cancel button (Yes/No, Abort/Retry/Ignore) must be answered with one of its
    // buttons: a caller asking Yes or No never gets an answer that is neither.
    if (nCommandId == IDCANCEL && m_nCloseId == -1 && !HasButton(IDCANCEL))
        return {ActionIgnore, 0};
    return {ActionEnd, nCommandId};
}

bool CMessageBoxPolicy::UsesSelfTestTimer() const
{
    return g_bTestModeDialogs;
}

unsigned CMessageBoxPolicy::GetAutoCloseMilliseconds() const
{
    if (g_nMessageBoxAutoCloseMode == 0 || g_nMessageBoxAutoCloseSeconds <= 0)
        return 0;
    return unsigned(g_nMessageBoxAutoCloseSeconds) * 1000u;
}

int CMessageBoxPolicy::GetObserverAutoCloseSeconds() const
{
    return GetAutoCloseMilliseconds() > 0 ? g_nMessageBoxAutoCloseSeconds : 0;
}

int CMessageBoxPolicy::GetAutoCloseAnswer(int nMode) const
{
    if (nMode == 2 && m_nDefaultId != -1)
        return m_nDefaultId;
    for (int nCandidate : {IDCANCEL, IDNO, IDABORT, IDOK}) {
        if (HasButton(nCandidate))
            return nCandidate;
    }
    return m_arrButtons.isEmpty() ? IDOK : m_arrButtons.first().nCommandId;
}
