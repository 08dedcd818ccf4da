#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroView.h"

CKalmoroViewCommands::CKalmoroViewCommands(CKalmoroView* pView, CKalmoroDoc* pDocument)
    : m_pView(pView), m_pDocument(pDocument)
{
    MapBuildCommands();
    MapInsertCommands();
    MapDrawCommands();
    MapProgressCommands();
    MapLinkCommands();
    MapSubprojectCommands();
    MapOutlineCommands();
    MapBaselineCommands();
    MapSharedCommands();
    MapEditCommands();
    MapFilterCommands();
}

CKalmoroViewCommands::~CKalmoroViewCommands() = default;

bool CKalmoroViewCommands::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    if (!m_pDocument || !m_pDocument->m_pBase)
        return false;
    if (nCode == CN_COMMAND && !bProbe) {
        if (!CCmdTarget::OnCmdMsg(nId, nCode, pExtra, true))
            return false;
        m_pDocument->PromptSaveChange();
    }
    return CCmdTarget::OnCmdMsg(nId, nCode, pExtra, bProbe);
}

bool CKalmoroViewCommands::RunForDocument(unsigned nId, bool bProbe)
{
    if (!m_pDocument || !m_pDocument->m_pBase)
        return false;
    return CCmdTarget::OnCmdMsg(nId, CN_COMMAND, nullptr, bProbe);
}

CBase* CKalmoroViewCommands::Base() const
{
    return m_pDocument ? m_pDocument->m_pBase : nullptr;
}

int CKalmoroViewCommands::ViewType() const
{
    return Base()->GetControl();
}

int CKalmoroViewCommands::RawViewType() const
{
    return Base()->m_typeControl;
}
