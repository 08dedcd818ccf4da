// The filter commands: the filter dialog, and clearing the filters wholly or part by part.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/FilterDialog.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

namespace
{

constexpr int nKindFilter = 23291;
constexpr int nMsgScrollHome = 1102;     // +78: wParam 1 left, lParam 1 top
constexpr int nMsgCheckStructure = 1143; // +119
// The time-scaled view types whose scroll position follows a new period.
constexpr int s_timeScaledViews[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 19};

// The filter's stored form: its flags and every entry with its value.
QByteArray FilterBytes(const CResourceFilter& filter)
{
    CMemFile file(1024);
    CArchive ar(&file, CArchive::store);
    ArchiveStoreResourceFilter(ar, filter);
    ar.Close();
    return file.GetData();
}

} // namespace

bool CDocumentEditCommands::IsFilterActive() const
{
    const CBase& base = *m_doc.m_pBase;
    const CResourceFilter* pFilter = base.GetFilter();
    return (pFilter && pFilter->IsActive()) || (base.m_pSnippet[0] != 0 && base.m_pSnippet[1] != 0) ||
           !base.m_strFilterText.isEmpty() || (base.m_pPack && base.m_pPack != base.m_pMainPack);
}

void CDocumentEditCommands::OnStartFilter()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartFilter");
    CBase& base = *m_doc.m_pBase;
    CPack* pViewPack = base.m_pPack ? base.m_pPack : base.m_pMainPack;
    SFilterDialogData data;
    data.pMainPack = base.m_pMainPack;
    data.pPack = pViewPack;
    data.timeStart = base.m_pSnippet[0];
    data.timeFinish = base.m_pSnippet[1];
    data.strText = base.m_strFilterText;
    if (const CResourceFilter* pFilter = base.GetFilter())
        data.filter = *pFilter;
    CFilterDialog* pDialog = GetFilterDialog();
    if (pDialog && pDialog->Edit(base.GetControl(), data) && m_doc.BeginCommand(nKindFilter)) {
        // OK on the values the view has already changes nothing.
        const CResourceFilter* pFilter = base.GetFilter();
        if ((data.pPack ? data.pPack : base.m_pMainPack) == pViewPack && data.strText == base.m_strFilterText &&
            data.timeStart == base.m_pSnippet[0] && data.timeFinish == base.m_pSnippet[1] &&
            (!pFilter || FilterBytes(data.filter) == FilterBytes(*pFilter))) {
            m_doc.EndCommandUnchanged(nKindFilter);
            if (CDocumentView* pView = m_doc.GetFirstView())
                pView->PostMessage(nMsgCheckStructure, 0);
            return;
        }
        if (data.pPack != pViewPack)
            if (CDocumentView* pView = m_doc.GetFirstView())
                pView->SendMessageParams(nMsgScrollHome, 1, 1);
        base.m_strFilterText = data.strText;
        base.m_pPack = data.pPack ? data.pPack : base.m_pMainPack;
        base.m_pSnippet[0] = data.timeStart;
        base.m_pSnippet[1] = data.timeFinish;
        if (CResourceFilter* pFilter = base.GetFilter()) {
            *pFilter = data.filter;
            pFilter->SetDirty();
        }
        base.m_pLineSnippetStart->m_time = base.m_pSnippet[0];
        base.m_pLineSnippetFinish->m_time = base.m_pSnippet[1];
        if (base.m_pSnippet[0] != 0 && base.m_pSnippet[1] != 0) {
            const double dSecondsPerPixel = base.m_pMainPack->GetConfig()->GetSecondsPerPixel();
            const int x = int((base.m_pSnippet[0] - base.m_pPack->m_timeStart) / dSecondsPerPixel);
            for (int nType : s_timeScaledViews)
                base.m_ptScroll[nType].setX(x);
        }
        m_doc.EndCommand(nKindFilter, false);
    }
    if (CDocumentView* pView = m_doc.GetFirstView())
        pView->PostMessage(nMsgCheckStructure, 0);
}

void CDocumentEditCommands::OnStartFilterDeleteAll()
{
    m_doc.ResourceFilterDelete(true, true, true, true, true);
}

void CDocumentEditCommands::OnStartFilterDeletePeriod()
{
    m_doc.ResourceFilterDelete(true, false, false, false, false);
}

void CDocumentEditCommands::OnStartFilterDeleteResource()
{
    m_doc.ResourceFilterDelete(false, true, false, false, false);
}

void CDocumentEditCommands::OnStartFilterDeletePack()
{
    m_doc.ResourceFilterDelete(false, false, true, false, false);
}

void CDocumentEditCommands::OnStartFilterDeleteTask()
{
    m_doc.ResourceFilterDelete(false, false, false, true, false);
}

void CDocumentEditCommands::OnStartFilterDeleteText()
{
    m_doc.ResourceFilterDelete(false, false, false, false, true);
}
