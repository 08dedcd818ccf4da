// The unit of work on the resource pool: open, save, close, the pool description, and the
// switch of the program-wide pool to a pool file.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/DefaultFolders.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"

#include <QFileInfo>

#include <memory>

namespace
{
constexpr int nViewChangeResource = 1027;
constexpr int nPoolFormatVersion = 5;

// A new, unchanged document: no path and no change since it was made.
bool IsCurrentDocumentEmpty(CKalmoroDoc* pDoc)
{
    return pDoc && pDoc->GetPathName().isEmpty() && !pDoc->IsModified();
}

// The save of the open unit of work; leaves an error text on failure.
void SaveWorkUnit(CKalmoroDoc* pDoc, SMcpRequest& request, bool bConfirm)
{
    CResourceReference* pCopy = McpPoolWorkCopy();
    if (!pCopy) {
        request.strError = CMcpText::Load(34440);
        return;
    }
    if (CResourceReference::IsChangedOutside()) {
        request.strError = CMcpText::Load(34441);
        return;
    }
    SResourcePoolChangeReport report;
    const bool bAccepted = CheckResourcePoolChanges(pDoc, pCopy, &report);
    const QString strTexts = report.Joined();
    if (!bAccepted) {
        request.strError = CMcpText::Format(34442, strTexts);
        return;
    }
    if (!report.IsEmpty() && !bConfirm) {
        request.strError = CMcpText::Format(34443, strTexts);
        return;
    }
    CDocumentView* pView = pDoc ? pDoc->GetFirstView() : nullptr;
    if (pView) {
        pView->SendMessage(CDocumentView::nMsgDialogInfo, 0, false);
        pView->SendMessage(CDocumentView::nMsgResetSelectShape, 0, false);
    }
    // The working copy is written first (a file through a temporary file renamed over the
    // pool file, a server pool as one upload); only a complete write makes it the pool in
    // use, so a failed one leaves the pool in use, its file and the project as they were.
    if (!pCopy->Save()) {
        request.strError = CMcpText::Load(34444);
        return;
    }
    g_reference.CopyFrom(*pCopy);
    g_reference.m_strClientName = pCopy->m_strClientName;
    if (g_reference.IsDB()) {
        // The upload made a new version; the pool in use takes it so that the next save of
        // the unit does not count its own upload as a change made outside.
        CResourceReference uploaded;
        if (uploaded.LoadFromServer(g_reference.m_nClientId))
            g_reference.m_nVersionId = uploaded.m_nVersionId;
    }
    g_reference.Upgrade();
    g_reference.BuildCaches();
    pCopy->CopyFrom(g_reference);
    pCopy->BuildCaches();
    if (pView)
        pView->SendMessage(nViewChangeResource, 0, false);
    if (pDoc && pDoc->m_pBase)
        pDoc->ApplyResourcePoolChange();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel())
        pPanel->ClearResource();
    request.result = McpPoolDescriptionJson();
    if (g_reference.IsDB())
        request.result["versionId"] = CMcpJson::number(g_reference.m_nVersionId);
    if (!strTexts.isEmpty())
        request.result["note"] = McpJsonString(strTexts);
}
} // namespace

void McpToolPoolGet(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = McpPoolDescriptionJson();
}

void McpToolPoolEditOpen(CKalmoroDoc*, SMcpRequest* pRequest)
{
    const bool bDiscard = McpArgBool(pRequest->arguments, u"discardChanges", false);
    if (McpPoolWorkCopy()) {
        if (!bDiscard) {
            pRequest->strError = CMcpText::Load(34438);
            return;
        }
        McpPoolWorkUnitDiscard();
    }
    if (!CResourceReference::CheckWritable()) {
        pRequest->strError = CMcpText::Load(34439);
        return;
    }
    auto pCopy = std::make_unique<CResourceReference>();
    pCopy->CopyFrom(g_reference);
    pCopy->m_strClientName = g_reference.m_strClientName;
    pCopy->BuildCaches();
    McpPoolWorkUnitAdopt(pCopy.release());
    pRequest->result = McpPoolDescriptionJson();
}

void McpToolPoolEditSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SaveWorkUnit(pDoc, *pRequest, McpArgBool(pRequest->arguments, u"confirm", false));
}

void McpToolPoolEditClose(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const bool bSave = McpArgBool(pRequest->arguments, u"save", false);
    if (!McpPoolWorkCopy()) {
        pRequest->strError = CMcpText::Load(34445);
        return;
    }
    if (bSave) {
        SaveWorkUnit(pDoc, *pRequest, false);
        if (!pRequest->strError.isEmpty())
            return;
    }
    McpPoolWorkUnitDiscard();
    pRequest->result = McpPoolDescriptionJson();
}

void McpToolPoolFileSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    QString strPath = McpArgString(pRequest->arguments, u"path");
    if (McpPoolWorkCopy()) {
        pRequest->strError = CMcpText::Load(34446);
        return;
    }
    if (!McpAbsolutePathCheck(strPath, u".xml", pRequest->strError))
        return;
    if (!IsCurrentDocumentEmpty(pDoc)) {
        pRequest->strError = CMcpText::Load(34447);
        return;
    }
    if (!QFileInfo::exists(strPath)) {
        pRequest->strError = CMcpText::Format(34426, strPath);
        return;
    }
    if (!IsReferenceFile(strPath)) {
        pRequest->strError = CMcpText::Format(34448, strPath);
        return;
    }
    {
        CResourceReference candidate;
        if (!candidate.LoadFile(strPath)) {
            pRequest->strError = CMcpText::Format(34449, strPath);
            return;
        }
        if (g_nReferenceVersion != nPoolFormatVersion) {
            pRequest->strError = CMcpText::Format(34450, g_nReferenceVersion, nPoolFormatVersion);
            return;
        }
    }
    g_strFileReference = strPath;
    CloseSisConnectionBlock();
    g_nClientId = -1;
    SaveReferenceFileSetting();
    if (!g_reference.LoadFile(strPath)) {
        pRequest->strError = CMcpText::Format(34449, strPath);
        return;
    }
    g_reference.m_nClientId = -1;
    g_reference.m_nVersionId = -1;
    g_reference.m_strClientName.clear();
    CMainFrameLink* pFrame = GetMainFrameLink();
    if (pFrame)
        pFrame->PostStartupPoolStatus();
    if (pDoc && pDoc->m_pBase)
        pDoc->m_pBase->m_typeSource = 0;
    if (pFrame)
        pFrame->ReloadGlobalPortfolio(true);
    if (CPropertiesPanel* pPanel = GetPropertiesPanel())
        pPanel->ClearResource();
    pRequest->result = McpPoolDescriptionJson();
}
