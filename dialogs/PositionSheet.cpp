#include "dialogs/PositionSheet.h"

#include "controls/WindowPlacement.h"
#include "dialogs/PositionPackPage.h"
#include "dialogs/PositionTaskPage.h"
#include "foundation/Settings.h"

CPositionSheet::CPositionSheet() : CVelmoraxPropertySheet(nCaptionId)
{
    SetWizardMode();
    m_pagePack = std::make_unique<CPositionPackPage>(this);
    m_pageTask = std::make_unique<CPositionTaskPage>(this);
    AddPage(m_pagePack.get());
    AddPage(m_pageTask.get());
}

CPositionSheet::~CPositionSheet()
{
    m_pageTask.reset();
    m_pagePack.reset();
}

bool CPositionSheet::OnInitDialog()
{
    CVelmoraxPropertySheet::OnInitDialog();
    if (!g_settings.Placement.PositionSheet.isEmpty())
        SetWindowPlacementText(g_settings.Placement.PositionSheet);
    return true;
}

void CPositionSheet::done(int nResult)
{
    if (!m_bPlacementStored) {
        m_bPlacementStored = true;
        g_settings.Placement.PositionSheet = GetWindowPlacementText(this);
    }
    CVelmoraxPropertySheet::done(nResult);
}
