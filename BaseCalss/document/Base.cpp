#include "BaseCalss/document/Base.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/Settings.h"

namespace
{

// Grip size of a time line: Editor.dScaleStep x display scale x Layout.nHeightCrowd, halved
// (toward zero) for every kind but the status date.
int TimeLineSize(int nKind)
{
    const int nSize = int(g_settings.Editor.dScaleStep * g_dDpiScaleX * g_settings.Layout.nHeightCrowd);
    return nKind == CTimeLine::nKindControl ? nSize : nSize / 2;
}

bool IsResourceOrCapacityView(int nViewType)
{
    return (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
}

} // namespace

CBase::CBase()
{
    ResetInteraction();
    m_typeSource = g_nSourceHandOver == nTypeSourceFileDB ? nTypeSourceFileDB : 0;
    m_pMainPack = new CPack;
    m_pPack = m_pMainPack;
    m_pSnippet = new qint64[2]{0, 0};
    m_pFilterTask = new CResourceFilter;
    m_pFilterResource = new CResourceFilter;
    m_pFilterFavorit = new CResourceFilter;
    m_pFilterAdd = new CResourceFilter;
    m_pLineStart = new CTimeLine(CTimeLine::nKindStart, TimeLineSize(CTimeLine::nKindStart));
    m_pLineFinish = new CTimeLine(CTimeLine::nKindFinish, TimeLineSize(CTimeLine::nKindFinish));
    m_pLineControl = new CTimeLine(CTimeLine::nKindControl, TimeLineSize(CTimeLine::nKindControl));
    m_pLineSnippetStart = new CTimeLine(CTimeLine::nKindSnippetStart, TimeLineSize(CTimeLine::nKindSnippetStart));
    m_pLineSnippetFinish =
        new CTimeLine(CTimeLine::nKindSnippetFinish, TimeLineSize(CTimeLine::nKindSnippetFinish));
    m_pProgressLine = new CProgressLine;
    m_pSelectShapes = new CShapes;
    m_pCommandHistory = new CCommandHistory;
}

CBase::~CBase()
{
    DeleteCapacityData();
    if (m_pSelectShapes)
        m_pSelectShapes->RemoveAll();
    if (m_pProgressLine)
        m_pProgressLine->FreeAll();
    delete[] m_pSnippet;
    delete m_pFilterTask;
    delete m_pFilterResource;
    delete m_pFilterFavorit;
    delete m_pFilterAdd;
    delete m_pMainPack;
    delete m_pLineStart;
    delete m_pLineFinish;
    delete m_pLineControl;
    delete m_pLineSnippetStart;
    delete m_pLineSnippetFinish;
    delete m_pSelectShapes;
    delete m_pCommandHistory;
    delete m_pProgressLine;
}

void CBase::ResetInteraction()
{
    for (qint64& nWord : m_nInteractionWord)
        nWord = 0;
    for (qint32& nInt : m_nInteractionInt)
        nInt = 0;
    for (qint64& nWord : m_nInteractionMore)
        nWord = 0;
    m_nInteractionInt[1] = 0xFFFFFF;
    m_nInteractionInt[3] = -1;
}

void CBase::ClearEditPointers()
{
    m_pEditPack = nullptr;
    m_pEditTask = nullptr;
    m_pEditSerial = nullptr;
    m_pEditIncompatibl = nullptr;
}

void CBase::ForgetTreePointers()
{
    ClearEditPointers();
    m_pSelectShapes->RemoveAll();
    for (CResourceFilter* pFilter : {m_pFilterTask, m_pFilterResource, m_pFilterFavorit, m_pFilterAdd})
        if (pFilter)
            pFilter->m_listShapes.RemoveAll();
    m_pResourceNode = nullptr;
    m_pResourceInfo = nullptr;
    m_pFavorit = nullptr;
    DropOwnCapacityData();
}

CControlConfig* CBase::GetControlConfig(bool bAdd) const
{
    const int nType = qBound(0, m_typeControl, CConfig::nControls - 1);
    CConfig& config = m_pMainPack->m_config.Get();
    return bAdd ? &config.m_arrControlConfigAdd[nType] : &config.m_arrControlConfig[nType];
}

CResourceFilter* CBase::GetFilter() const
{
    if (m_typeControl == nTypeControlFavorit)
        return m_pFilterFavorit;
    if (IsResourceOrCapacityView(m_typeControl))
        return m_pFilterResource;
    return m_pFilterTask;
}

bool CBase::IsChartAllVisible() const
{
    if (IsResourceRowSelected())
        return false;
    if (g_settings.bDrawChartAll)
        return true;
    const int nControl = GetControl();
    return nControl == 12 || nControl == 13;
}

void CBase::SetAddControlConfig(int nViewType, int nAddViewType)
{
    if (nAddViewType == CControlConfig::nViewTypeNone || nViewType < 0 || nViewType >= CConfig::nControls ||
        nAddViewType < 0 || nAddViewType >= CConfig::nControls)
        return;
    CConfig& config = m_pMainPack->m_config.Get();
    CControlConfig& add = config.m_arrControlConfigAdd[nViewType];
    if (add.m_typeControl != nAddViewType)
        add.Copy(config.m_arrControlConfig[nAddViewType]);
    add.m_typeControl = nAddViewType;
}

SCommandState CBase::GetCommandState() const
{
    SCommandState state;
    state.m_pPack = m_pMainPack;
    state.m_pCurrentPack = m_pPack;
    state.m_nView = m_typeControl;
    state.m_nFavoritView = m_typeControlBase;
    state.m_timeWindowStart = m_pSnippet[0];
    state.m_timeWindowFinish = m_pSnippet[1];
    state.m_pFilters[0] = m_pFilterTask;
    state.m_pFilters[1] = m_pFilterResource;
    state.m_pFilters[2] = m_pFilterFavorit;
    state.m_pFilters[3] = m_pFilterAdd;
    state.m_timeMarkerStart = m_pLineStart->m_time;
    state.m_timeMarkerFinish = m_pLineFinish->m_time;
    state.m_timeMarkerStatus = m_pLineControl->m_time;
    state.m_timeMarkerWindowStart = m_pLineSnippetStart->m_time;
    state.m_timeMarkerWindowFinish = m_pLineSnippetFinish->m_time;
    return state;
}

qsizetype CBase::GetFavoritIndex() const
{
    if (!m_pFavorit)
        return -1;
    for (qsizetype i = 0; i < m_pMainPack->m_arrFavorit.GetSize(); ++i) {
        if (m_pMainPack->m_arrFavorit.GetAt(i) == m_pFavorit)
            return i;
    }
    return -1;
}

void CBase::SetCommandState(const SCommandState& state, qsizetype nFavorit)
{
    const bool bNewTree = state.m_pPack != m_pMainPack;
    m_pMainPack = state.m_pPack;
    m_pPack = state.m_pCurrentPack;
    m_typeControl = state.m_nView;
    m_pSnippet[0] = state.m_timeWindowStart;
    m_pSnippet[1] = state.m_timeWindowFinish;
    m_pLineStart->m_time = state.m_timeMarkerStart;
    m_pLineFinish->m_time = state.m_timeMarkerFinish;
    m_pLineControl->m_time = state.m_timeMarkerStatus;
    m_pLineSnippetStart->m_time = state.m_timeMarkerWindowStart;
    m_pLineSnippetFinish->m_time = state.m_timeMarkerWindowFinish;
    if (!bNewTree)
        return;
    // Whatever pointed into the tree just replaced.
    ForgetTreePointers();
    m_pFavorit = nFavorit >= 0 && nFavorit < m_pMainPack->m_arrFavorit.GetSize()
                     ? m_pMainPack->m_arrFavorit.GetAt(nFavorit)
                     : nullptr;
}
