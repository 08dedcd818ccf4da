#include "dialogs/AssistantSheet.h"

#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/model/Pack.h"
#include "controls/WindowPlacement.h"
#include "dialogs/AssistantEmployeePage.h"
#include "dialogs/AssistantEmployeeRolePage.h"
#include "dialogs/AssistantMachinePage.h"
#include "dialogs/AssistantMachineRolePage.h"
#include "dialogs/AssistantTaskPage.h"
#include "foundation/Settings.h"

#include <algorithm>

CAssistantSheet::CAssistantSheet(int nType, QWidget* pParent)
    : CVelmoraxPropertySheet(nCaptionFirst + unsigned(std::clamp(nType, 0, 5)), pParent),
      m_nType(std::clamp(nType, 0, 5))
{
    SetWizardMode();
    switch (m_nType) {
    case 0:
    case 1:
        m_pageResource = std::make_unique<CAssistantEmployeePage>(this);
        break;
    case 2:
    case 3:
        m_pageResource = std::make_unique<CAssistantMachinePage>(this);
        break;
    default:
        break;
    }
    m_pageTask = std::make_unique<CAssistantTaskPage>(this);
    if (m_nType == 0)
        m_pageCandidate = std::make_unique<CAssistantEmployeeRolePage>(this);
    else if (m_nType == 2)
        m_pageCandidate = std::make_unique<CAssistantMachineRolePage>(this);
    if (m_pageResource)
        AddPage(m_pageResource.get());
    AddPage(m_pageTask.get());
    if (m_pageCandidate)
        AddPage(m_pageCandidate.get());
}

CAssistantSheet::~CAssistantSheet()
{
    m_pageCandidate.reset();
    m_pageTask.reset();
    m_pageResource.reset();
}

void CAssistantSheet::SetPack(CPack* pPack)
{
    if (pPack)
        pPack->SetScheduleMarkAll(0);
    m_pOwnSession = std::make_unique<CAssistantSession>(pPack, m_nType);
    m_pSession = m_pOwnSession.get();
}

void CAssistantSheet::SetSession(CAssistantSession* pSession)
{
    m_pOwnSession.reset();
    m_pSession = pSession;
}

bool CAssistantSheet::OnInitDialog()
{
    CVelmoraxPropertySheet::OnInitDialog();
    if (!g_settings.Placement.AssistantSheet.isEmpty())
        SetWindowPlacementText(g_settings.Placement.AssistantSheet);
    return true;
}

void CAssistantSheet::done(int nResult)
{
    if (!m_bPlacementStored) {
        m_bPlacementStored = true;
        g_settings.Placement.AssistantSheet = GetWindowPlacementText(this);
    }
    CVelmoraxPropertySheet::done(nResult);
    if (nResult == ID_WIZFINISH && m_pOwnSession)
        m_pOwnSession->Finish();
}
