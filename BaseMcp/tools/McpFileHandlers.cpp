#include "BaseMcp/tools/McpFileHandlers.h"

#include "BaseCalss/config/StringListExt.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"

#include <QFileInfo>

#include <utility>

namespace
{
constexpr unsigned nIdsNothingToUndo = 34422;
constexpr unsigned nIdsNothingToRedo = 34423;
constexpr unsigned nIdsProjectToPortfolioTool = 34424;
constexpr unsigned nIdsPortfolioToProjectTool = 34425;
constexpr unsigned nIdsFileMissing = 34426;
constexpr unsigned nIdsProjectOpenFailed = 34427;
constexpr unsigned nIdsPortfolioOpenFailed = 34428;
constexpr unsigned nIdsNeverSaved = 34429;
constexpr unsigned nIdsSavePortfolio = 34430;
constexpr unsigned nIdsSourceNotWritable = 34431;
constexpr unsigned nIdsPortfolioNoPath = 34432;
constexpr unsigned nIdsNoPortfolio = 34433;
constexpr unsigned nIdsPortfolioSaveFailed = 34434;
constexpr unsigned nIdsPortfolioSaveAs = 34435;
constexpr unsigned nIdsFileExists = 34436;
constexpr unsigned nIdsSaveFailed = 34437;
constexpr unsigned nIdsUnsavedChanges = 34285;
constexpr unsigned nIdsExportPortfolio = 34625;
constexpr unsigned nIdsExportFailed = 34626;
constexpr unsigned nIdsPortfolioWhileLoggedIn = 34627;
constexpr unsigned nIdsNotAFile = 34790;
constexpr unsigned nIdsNotReadable = 34791;
constexpr unsigned nCommandUndo = 57643;
constexpr unsigned nCommandRedo = 57644;

const QString g_strProjectExtension = QStringLiteral(".kpj");
const QString g_strPortfolioExtension = QStringLiteral(".kpp");
const QString g_strXmlExtension = QStringLiteral(".xml");

// Source kinds whose project this tool can write back to its file: project, template,
// project XML, Microsoft Project XML and test case.
bool IsWritableSource(int nSource)
{
    return nSource == 0 || nSource == 1 || nSource == 2 || nSource == 3 || nSource == 12;
}

bool IsPortfolio(const CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pMainPack->m_bPortfolio != 0;
}

void Fail(SMcpRequest* pRequest, const QString& strMessage)
{
    pRequest->strError = strMessage;
}

// A refusal after the document's own file operation failed: the tool's message, then what
// that operation said (which file, and the system's reason), taken out of the call's notes.
void FailWithReasons(CKalmoroDoc& doc, SMcpRequest* pRequest, const QString& strMessage)
{
    QString strText = strMessage;
    for (const QString& strNote : doc.m_strlstMcpHinweise)
        strText += u' ' + strNote;
    for (const QString& strBox : std::as_const(g_strlstMcpUnshownBoxes))
        strText += u' ' + strBox;
    doc.m_strlstMcpHinweise.RemoveAll();
    g_strlstMcpUnshownBoxes.clear();
    Fail(pRequest, strText);
}

// Reads the project file aside before the open document is given up for it, so that a file
// that cannot be read (no project file, a schema of another version, cut short) leaves the
// open project as it was. False with the message set.
bool ProjectFileReadable(CKalmoroDoc& doc, SMcpRequest* pRequest, const QString& strPath)
{
    if (CPortfolioFile::ReadProject(strPath))
        return true;
    FailWithReasons(doc, pRequest, CMcpText::Format(nIdsProjectOpenFailed, strPath));
    return false;
}

// Runs the document's undo or redo as the framework's command would reach it, and answers
// the command undone or redone with the state of both lists afterwards.
void StepHistory(CKalmoroDoc* pDoc, SMcpRequest* pRequest, bool bUndo)
{
    CCommandHistory* pHistory = pDoc->m_pBase->m_pCommandHistory;
    auto& list = bUndo ? pHistory->m_listUndo : pHistory->m_listRedo;
    if (list.IsEmpty()) {
        Fail(pRequest, CMcpText::Format(bUndo ? nIdsNothingToUndo : nIdsNothingToRedo));
        return;
    }
    const QString strCommand = LoadResourceString(unsigned(list.GetTail()->m_nKind));
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pDoc->OnCmdMsg(bUndo ? nCommandUndo : nCommandRedo, 0, false);
    if (bUndo)
        pDoc->OnEditUndo();
    else
        pDoc->OnEditRedo();
    CMcpJson result = CMcpJson::object();
    result["command"] = McpJsonString(strCommand);
    result["moreUndo"] = CMcpJson::boolean(pHistory->CanUndo());
    result["moreRedo"] = CMcpJson::boolean(pHistory->CanRedo());
    McpJsonAddStringList(result, u"note", pDoc->m_strlstMcpHinweise);
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pRequest->result = result;
}

// The path and the switch of a tool that writes a file: the path checked, an existing file
// only with the switch. False with the message set.
bool TargetPath(SMcpRequest* pRequest, QStringView strExtension, QString& strPath)
{
    strPath = McpArgString(pRequest->arguments, u"path");
    const bool bOverwrite = McpArgBool(pRequest->arguments, u"overwrite", false);
    QString strMessage;
    if (!McpAbsolutePathCheck(strPath, strExtension, strMessage)) {
        Fail(pRequest, strMessage);
        return false;
    }
    if (QFileInfo::exists(strPath) && !bOverwrite) {
        Fail(pRequest, CMcpText::Format(nIdsFileExists, strPath));
        return false;
    }
    return true;
}

// What a new file needs of the document before it is read: the old project's locks, server
// identity, read-only state and hint lists go.
void ReleaseForOpen(CKalmoroDoc& doc)
{
    doc.SetModifiedFlag(false);
    doc.m_pLock->CLock::Unlock();
    doc.ForgetServerDocument();
    doc.m_bReadOnly = 0;
    doc.m_strlstMcpHinweise.RemoveAll();
    doc.m_strlstSkipped.RemoveAll();
}
} // namespace

void McpJsonAddStringList(CMcpJson& object, QStringView strKey, const CStringListExt& list)
{
    QStringList texts;
    for (const QString& strText : list)
        texts.append(strText);
    McpJsonAddStringList(object, McpUtf8(strKey).c_str(), texts);
}

CMcpJson McpPortfolioProjectsJson(CKalmoroDoc& doc)
{
    CMcpJson projects = CMcpJson::array();
    CShapes children;
    doc.m_pBase->m_pMainPack->GetChildrenSorted(children);
    size_t nIndex = 0;
    for (CShape* pChild : children) {
        if (!pChild->IsPack())
            continue;
        CPack* pPack = static_cast<CPack*>(pChild);
        if (pPack->m_strUUID.isEmpty())
            pPack->EnsureUUIDs();
        CMcpJson project = McpElementJson(*pPack);
        QString strPath;
        doc.m_mapProjectFile.Lookup(pPack->m_nId, strPath);
        CLockExt* pLock = nullptr;
        const bool bHeld = doc.m_mapProjectLock.Lookup(pPack->m_nId, pLock) && pLock && pLock->IsLocked();
        project["path"] = McpJsonString(strPath);
        project["readOnly"] = CMcpJson::boolean(!bHeld);
        projects[nIndex++] = project;
    }
    return projects;
}

void McpFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest, bool bPortfolio)
{
    QString strPath = McpArgString(pRequest->arguments, u"path");
    const bool bDiscard = McpArgBool(pRequest->arguments, u"discardChanges", false);
    if (strPath.endsWith(bPortfolio ? g_strProjectExtension : g_strPortfolioExtension, Qt::CaseInsensitive)) {
        Fail(pRequest, CMcpText::Format(bPortfolio ? nIdsProjectToPortfolioTool : nIdsPortfolioToProjectTool, strPath));
        return;
    }
    QString strMessage;
    if (!McpAbsolutePathCheck(strPath, bPortfolio ? g_strPortfolioExtension : g_strProjectExtension, strMessage)) {
        Fail(pRequest, strMessage);
        return;
    }
    // Everything that can refuse the file is checked before the document is touched: a
    // directory or an unreadable file would otherwise leave a cleared document behind.
    const QFileInfo info(strPath);
    if (!info.exists()) {
        Fail(pRequest, CMcpText::Format(nIdsFileMissing, strPath));
        return;
    }
    if (!info.isFile()) {
        Fail(pRequest, CMcpText::Format(nIdsNotAFile, strPath));
        return;
    }
    if (!info.isReadable()) {
        Fail(pRequest, CMcpText::Format(nIdsNotReadable, strPath));
        return;
    }
    if (pDoc->IsModified() && !bDiscard) {
        Fail(pRequest, CMcpText::Format(nIdsUnsavedChanges));
        return;
    }

    if (!bPortfolio && !ProjectFileReadable(*pDoc, pRequest, strPath))
        return;

    const int nHandOver = g_nSourceHandOver;
    g_nSourceHandOver = bPortfolio ? CKalmoroDoc::nTypeSourcePortfolioDialog : CKalmoroDoc::nTypeSourceProject;
    ReleaseForOpen(*pDoc);
    const bool bOpened = pDoc->OnNewDocument() && pDoc->OnOpenDocument(strPath);
    g_nSourceHandOver = nHandOver;
    if (!bOpened) {
        FailWithReasons(*pDoc, pRequest,
                        CMcpText::Format(bPortfolio ? nIdsPortfolioOpenFailed : nIdsProjectOpenFailed, strPath));
        return;
    }
    pDoc->SetPathName(strPath, true);
    pDoc->SetModifiedFlag(false);
    CCommandHistory* pHistory = pDoc->m_pBase->m_pCommandHistory;
    pHistory->ClearUndo();
    pHistory->ClearRedo();
    pHistory->ClearAccelerator();
    if (CDocumentView* pView = pDoc->GetFirstView())
        pView->SendMessageParams(CDocumentView::nMsgChangeControl, quint64(pDoc->m_pBase->GetControl()), 0);
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    if (pMain->m_strUUID.isEmpty())
        pMain->EnsureUUIDs();

    CMcpJson result = McpElementJson(*pMain);
    result["path"] = McpJsonString(pDoc->GetPathName());
    result["portfolio"] = CMcpJson::boolean(pMain->m_bPortfolio != 0);
    if (pMain->m_bPortfolio) {
        result["projects"] = McpPortfolioProjectsJson(*pDoc);
        if (g_nClientId != -1)
            pDoc->m_strlstMcpHinweise.AddTail(CMcpText::Load(nIdsPortfolioWhileLoggedIn));
    }
    McpJsonAddStringList(result, u"skipped", pDoc->m_strlstSkipped);
    McpJsonAddStringList(result, u"note", pDoc->m_strlstMcpHinweise);
    pDoc->m_strlstSkipped.RemoveAll();
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pRequest->result = result;
}

void McpHistoryUndo(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    StepHistory(pDoc, pRequest, true);
}

void McpHistoryRedo(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    StepHistory(pDoc, pRequest, false);
}

void McpProjectFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpFileOpen(pDoc, pRequest, false);
}

void McpPortfolioFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpFileOpen(pDoc, pRequest, true);
}

void McpProjectFileSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const QString strPath = pDoc->GetPathName();
    if (strPath.isEmpty()) {
        Fail(pRequest, CMcpText::Format(nIdsNeverSaved));
        return;
    }
    if (IsPortfolio(*pDoc)) {
        Fail(pRequest, CMcpText::Format(nIdsSavePortfolio));
        return;
    }
    const int nSource = pDoc->m_pBase->m_typeSource;
    if (!IsWritableSource(nSource)) {
        Fail(pRequest, CMcpText::Format(nIdsSourceNotWritable, nSource));
        return;
    }
    pDoc->m_strlstMcpHinweise.RemoveAll();
    if (!pDoc->OnSaveDocument(strPath)) {
        FailWithReasons(*pDoc, pRequest, CMcpText::Format(nIdsSaveFailed, strPath, nSource));
        return;
    }
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pDoc->SetModifiedFlag(false);
    pRequest->result = CMcpJson::object();
    pRequest->result["path"] = McpJsonString(strPath);
}

void McpProjectFileSaveAs(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    if (IsPortfolio(*pDoc)) {
        Fail(pRequest, CMcpText::Format(nIdsPortfolioSaveAs));
        return;
    }
    QString strPath;
    if (!TargetPath(pRequest, g_strProjectExtension, strPath))
        return;
    int& nSource = pDoc->m_pBase->m_typeSource;
    const int nRemembered = nSource;
    nSource = CKalmoroDoc::nTypeSourceProject;
    pDoc->m_strlstMcpHinweise.RemoveAll();
    if (!pDoc->OnSaveDocument(strPath)) {
        nSource = nRemembered;
        FailWithReasons(*pDoc, pRequest, CMcpText::Format(nIdsSaveFailed, strPath, nRemembered));
        return;
    }
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pDoc->SetPathName(strPath, true);
    pDoc->SetModifiedFlag(false);
    pRequest->result = CMcpJson::object();
    pRequest->result["path"] = McpJsonString(pDoc->GetPathName());
}

void McpProjectFileExportXml(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    if (IsPortfolio(*pDoc)) {
        Fail(pRequest, CMcpText::Format(nIdsExportPortfolio));
        return;
    }
    QString strPath;
    if (!TargetPath(pRequest, g_strXmlExtension, strPath))
        return;
    QString strError;
    if (!pDoc->SaveSisXML(strPath, &strError)) {
        Fail(pRequest, CMcpText::Format(nIdsExportFailed, strPath, strError));
        return;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["path"] = McpJsonString(strPath);
}

void McpPortfolioProjectFilesSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    if (pDoc->GetPathName().isEmpty()) {
        Fail(pRequest, CMcpText::Format(nIdsPortfolioNoPath));
        return;
    }
    if (!IsPortfolio(*pDoc)) {
        Fail(pRequest, CMcpText::Format(nIdsNoPortfolio));
        return;
    }
    pDoc->m_strlstMcpHinweise.RemoveAll();
    if (!pDoc->SavePortfolio()) {
        FailWithReasons(*pDoc, pRequest, CMcpText::Format(nIdsPortfolioSaveFailed));
        return;
    }
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    const auto isMember = [pMain](qint64 nId) {
        if (pMain->m_nId == nId)
            return true;
        for (const CPack* pChild : pMain->m_packs)
            if (pChild->m_nId == nId || pChild->GetPackById(nId))
                return true;
        return false;
    };
    CMcpJson saved = CMcpJson::array();
    size_t nIndex = 0;
    const CMapFileName& files = pDoc->m_mapProjectFile;
    for (auto* pPair = files.PGetFirstAssoc(); pPair; pPair = files.PGetNextAssoc(pPair)) {
        CLockExt* pLock = nullptr;
        if (isMember(pPair->key) && pDoc->m_mapProjectLock.Lookup(pPair->key, pLock) && pLock && pLock->IsLocked())
            saved[nIndex++] = McpJsonString(pPair->value);
    }
    CMcpJson result = CMcpJson::object();
    result["path"] = McpJsonString(pDoc->GetPathName());
    result["portfolio"] = CMcpJson::boolean(true);
    result["saved"] = saved;
    McpJsonAddStringList(result, u"note", pDoc->m_strlstMcpHinweise);
    pDoc->m_strlstMcpHinweise.RemoveAll();
    pRequest->result = result;
}
