#include "platform/ui/CmdUI.h"

#include "platform/ui/CmdTarget.h"

CCmdUI::CCmdUI(unsigned nId) : m_nId(nId) {}

CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(bool bOn)
{
    m_enabled = bOn;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_check = nCheck < 0 ? 0 : (nCheck > 2 ? 1 : nCheck);
    m_bRadio = false;
}

void CCmdUI::SetRadio(bool bOn)
{
    m_check = bOn ? 1 : 0;
    m_bRadio = true;
}

void CCmdUI::SetText(const QString& strText)
{
    m_text = strText;
}

bool CCmdUI::DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler)
{
    m_enabled.reset();
    m_check.reset();
    m_bRadio = false;
    m_text.reset();
    if (!pTarget)
        return false;
    if (pTarget->OnCmdMsg(m_nId, CN_UPDATE_COMMAND_UI, this, false))
        return true;
    if (bDisableIfNoHandler && !m_enabled)
        Enable(pTarget->HasCommandHandler(m_nId));
    return false;
}

bool CCmdUI::IsDisabled(CCmdTarget* pTarget, unsigned nId)
{
    if (!pTarget || nId == 0)
        return false;
    CCmdUI cmdUI(nId);
    return cmdUI.DoUpdate(pTarget, false) && cmdUI.GetEnabled() && !*cmdUI.GetEnabled();
}
