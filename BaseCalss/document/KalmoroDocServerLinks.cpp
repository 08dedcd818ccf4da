// What the document mirrors of the integration server beside the projects: the client's
// cross-project links, the stored documents of the open projects with the client's document
// folders, and the user's permissions; the links and documents commands, the view
// configuration as program or client default, and the enable rules of the server commands.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/DiskFile.h"

#include <QFileInfo>

namespace
{

constexpr unsigned nIdsFileUnreadable = 25834;
constexpr unsigned nIdsUploadFailed = 25835;
constexpr unsigned nIdsChangeFailed = 25836;
constexpr unsigned nIdsDeleteFailed = 25998;
constexpr int nKindLinks = 23282;
constexpr int nMsgReloadCtrlView = 0x0400 + 44;
constexpr qint64 nMaxSettingsStep = 3600;

const QString& SettingsKeyPath()
{
    static const QString strPath = QStringLiteral("SOFTWARE\\Velmorax\\Velmorax Project 10.0\\Settings");
    return strPath;
}

// The client setting of the server pool allows the client-default upload (2 or 3).
bool AllowsClientUpload(int nValue)
{
    return g_reference.IsDB() && (nValue == 2 || nValue == 3);
}

const CDmsDocument* FindDocument(const CArrayDBDocument& arr, int nProjectId, int nId)
{
    for (qsizetype i = 0; i < arr.GetSize(); ++i) {
        const CDmsDocument* pDocument = arr.GetAt(i);
        if (pDocument->m_nProjectId == nProjectId && pDocument->m_nId == nId)
            return pDocument;
    }
    return nullptr;
}

} // namespace

bool DBLoadLinks(int nClientId, CArrayLink& arrLinks)
{
    CTraceScope trace(u"DBLoadLinks");
    arrLinks.RemoveAll();
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"links");
    if (!pClient || !pClient->GetLinks(nClientId, document))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    for (CXmlNode element = root.GetFirstChild(); element; element = element.GetNextSibling()) {
        if (!element.IsElement() || element.GetNodeName() != u"link")
            continue;
        auto* pLink = new CSerial;
        pLink->m_nTypeLink = GetAttributIntXML(element, u"type_link", 0);
        pLink->m_nTypeDelay = GetAttributIntXML(element, u"type_delay", 0);
        pLink->m_nDelayTime = GetAttributInt64XML(element, u"delay_time", 0);
        pLink->m_dDelayRelative = GetAttributDoubleXML(element, u"delay_relative", 0.0);
        pLink->m_colorref = quint32(GetAttributInt64XML(element, u"rgb_color", 0));
        pLink->m_bBold = GetAttributBoolXML(element, u"bold", false) ? 1 : 0;
        pLink->m_strStartUuid = GetAttributStringXML(element, u"start_task_uuid", QString());
        pLink->m_strFinishUuid = GetAttributStringXML(element, u"finish_task_uuid", QString());
        pLink->m_nTimeStored = GetAttributDateTimeXML(element, u"start_date_time", 0);
        pLink->m_nTimeOtherEnd = GetAttributDateTimeXML(element, u"finish_date_time", 0);
        pLink->m_nStoredFlag = GetAttributBoolXML(element, u"confirmed", false) ? 1 : 0;
        arrLinks.Add(pLink);
    }
    return true;
}

CSerial* FindDBLink(const CPack& main, const QString& strStartUuid, const QString& strFinishUuid)
{
    for (CSerial* pSerial : main.m_sortSerials) {
        const QString strStart = pSerial->m_pStart ? pSerial->m_pStart->GetUUID() : pSerial->m_strStartUuid;
        const QString strFinish = pSerial->m_pFinish ? pSerial->m_pFinish->GetUUID() : pSerial->m_strFinishUuid;
        if (strStart == strStartUuid && strFinish == strFinishUuid)
            return pSerial;
    }
    return nullptr;
}

bool CKalmoroDoc::ReloadDBLinks()
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBLinks");
    if (!DBLoadLinks(m_nClientId, m_aDBLinks))
        return false;
    return AddDBLinks(true);
}

bool CKalmoroDoc::SaveDBLinks(CProgressPosition* pProgress)
{
    CTraceScope trace(u"CKalmoroDoc::SaveDBLinks");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    for (const CSerial* pLink : m_pBase->m_pMainPack->m_sortSerials) {
        if (!pLink->m_nStoredFlag || !pLink->m_pStart || !pLink->m_pFinish)
            continue;
        const qint64 tStart = pLink->GetStartAnchor();
        const qint64 tFinish = pLink->GetFinishAnchor();
        if (tFinish - tStart <= pLink->GetDelayTime())
            continue;
        if (pClient)
            pClient->SetLink(g_nClientId, pLink->m_pStart->m_strUUID, pLink->m_pFinish->m_strUUID, tStart, tFinish,
                             pLink->m_nTypeLink, pLink->m_nTypeDelay, pLink->GetDelayTime(), pLink->m_dDelayRelative,
                             pLink->m_colorref, pLink->m_bBold != 0);
    }
    if (pProgress)
        pProgress->SetPos(52);
    return true;
}

bool CKalmoroDoc::ReloadDBDmsFolders(int nClientId)
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBDmsFolders");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    m_pXMLFolders = CXmlDocument::Create();
    InitDocumentXML(m_pXMLFolders, u"folders");
    return pClient && pClient->GetDmsFolders(nClientId == -1 ? m_nClientId : nClientId, m_pXMLFolders);
}

bool CKalmoroDoc::ReloadDBClientPermissions(int nClientId)
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBClientPermissions");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    m_pXMLPermissions = CXmlDocument::Create();
    InitDocumentXML(m_pXMLPermissions, u"permissions");
    return pClient && pClient->GetPermissions(nClientId == -1 ? m_nClientId : nClientId, m_pXMLPermissions);
}

QString CKalmoroDoc::GetDmsProjectIds() const
{
    if (!m_pBase->m_pMainPack->m_bPortfolio)
        return QString::number(m_nProjectId);
    QStringList list;
    for (const quint32 nId : m_arrProjectId)
        list.append(QString::number(nId));
    return list.join(u' ');
}

bool CKalmoroDoc::ReloadDBDmsDocuments()
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBDmsDocuments");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    m_arrDBDocument.RemoveAll();
    if (!pClient || !pClient->LoadDmsDocuments(m_nClientId, GetDmsProjectIds(), m_arrDBDocument))
        return false;
    return AddDBDocuments();
}

bool CKalmoroDoc::UpdateDBDocuments(const CArrayDBDocument& arrEdited, const CArrayDBDocument& arrEarlier)
{
    CTraceScope trace(u"CKalmoroDoc::UpdateDBDocuments");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient)
        return false;
    for (qsizetype i = 0; i < arrEdited.GetSize(); ++i) {
        const CDmsDocument* pDocument = arrEdited.GetAt(i);
        if (!pDocument->m_strLocalFile.isEmpty()) {
            CDiskFile file;
            if (!file.Open(pDocument->m_strLocalFile, CFile::modeRead | CFile::typeBinary)) {
                McpMessageBoxText(FormatResourceString(nIdsFileUnreadable, pDocument->m_strLocalFile),
                                  MB_ICONWARNING | MB_OK);
                return false;
            }
            const QString strName = QFileInfo(pDocument->m_strLocalFile).fileName();
            const bool bSent =
                pDocument->m_nId == -1
                    ? pClient->AddDmsDocument(g_nClientId, pDocument->m_nProjectId, pDocument->m_nFolderId,
                                              pDocument->m_strParentUuid, &file, strName, pDocument->m_strDescription)
                    : pClient->UpdateDmsDocument(g_nClientId, pDocument->m_nProjectId, pDocument->m_nId, &file, strName,
                                                 pDocument->m_strDescription);
            file.Close();
            if (!bSent) {
                McpMessageBoxText(FormatResourceString(nIdsUploadFailed, pDocument->m_strName), MB_ICONWARNING | MB_OK);
                return false;
            }
            continue;
        }
        const CDmsDocument* pEarlier = FindDocument(arrEarlier, pDocument->m_nProjectId, pDocument->m_nId);
        if (pEarlier && *pEarlier != *pDocument &&
            !pClient->UpdateDmsDocumentParent(g_nClientId, pDocument->m_nProjectId, pDocument->m_nId,
                                              pDocument->m_nFolderId, pDocument->m_strDescription)) {
            McpMessageBoxText(FormatResourceString(nIdsChangeFailed, pDocument->m_strName), MB_ICONWARNING | MB_OK);
            return false;
        }
    }
    for (qsizetype i = 0; i < arrEarlier.GetSize(); ++i) {
        const CDmsDocument* pDocument = arrEarlier.GetAt(i);
        if (FindDocument(arrEdited, pDocument->m_nProjectId, pDocument->m_nId))
            continue;
        if (!pClient->DeleteDmsDocument(g_nClientId, pDocument->m_nProjectId, pDocument->m_nId)) {
            McpMessageBoxText(FormatResourceString(nIdsDeleteFailed, pDocument->m_strName), MB_ICONWARNING | MB_OK);
            return false;
        }
    }
    return true;
}

bool CKalmoroDoc::HasPermission(const QString& strName) const
{
    const CXmlNode root = m_pXMLPermissions.GetDocumentElement();
    if (root.IsNull())
        return false;
    // The name is a fixed role name of the program; quotes would end the XPath literal.
    const QString strLower = strName.toLower();
    if (strLower.contains(u'\''))
        return false;
    // The server may spell the names in capitals, as the program does: compared without case.
    return !root.SelectNodes(QStringLiteral("permission[ translate(@name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                                            "'abcdefghijklmnopqrstuvwxyz')='%1' ]")
                                 .arg(strLower))
                .IsEmpty();
}

// --- commands ------------------------------------------------------------------------------

void CKalmoroDoc::OnProjectSISLinks()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISLinks");
    if (!BeginCommand(nKindLinks))
        return;
    CPack* pMain = m_pBase->m_pMainPack;
    CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs();
    CLinkStates states;
    if (pDialogs && pDialogs->ShowLinksDialog(pMain, m_aDBLinks, states)) {
        // Only what the dialog changed goes to the server: a changed link is stored again, a
        // deleted one removed; the confirmation is the server's and never sent.
        if (CServerDocumentClient* pClient = GetServerDocumentClient()) {
            for (const CSerial* pLink : pMain->m_sortSerials) {
                const int nState = states.value(pLink, CServerDocumentDialogs::nLinkUnchanged);
                if (nState == CServerDocumentDialogs::nLinkUnchanged)
                    continue;
                if (nState == CServerDocumentDialogs::nLinkDeleted) {
                    pClient->DeleteLink(g_nClientId, pLink->m_strStartUuid, pLink->m_strFinishUuid);
                    continue;
                }
                if (!pLink->m_pStart || !pLink->m_pFinish)
                    continue;
                pClient->SetLink(g_nClientId, pLink->m_pStart->m_strUUID, pLink->m_pFinish->m_strUUID,
                                 pLink->GetStartAnchor(), pLink->GetFinishAnchor(), pLink->m_nTypeLink,
                                 pLink->m_nTypeDelay, pLink->GetDelayTime(), pLink->m_dDelayRelative, pLink->m_colorref,
                                 pLink->m_bBold != 0);
            }
        }
        ReloadDBLinks();
        EndCommand(nKindLinks, false);
        return;
    }
    EndCommand(nKindLinks, true);
    m_pBase->m_pCommandHistory->ClearUndo();
    m_pBase->m_pCommandHistory->ClearRedo();
}

void CKalmoroDoc::OnProjectSISDocuments()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISDocuments");
    CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs();
    CArrayDBDocument arrEdited;
    arrEdited.Copy(m_arrDBDocument);
    if (!pDialogs || !pDialogs->ShowDocumentsDialog(m_pBase->m_pMainPack, arrEdited))
        return;
    UpdateDBDocuments(arrEdited, m_arrDBDocument);
    ReloadDBDmsDocuments();
}

void CKalmoroDoc::OnProjectSettingsSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSettingsSave");
    g_configDefault.Copy(m_pBase->m_pMainPack->m_config.Peek());
    CRegistryKey key;
    if (!key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE))
        return;
    bool bWritten = key.SetKey(SettingsKeyPath(), true);
    if (bWritten) {
        g_configDefault.SaveReg(key);
        bWritten = key.Flush();
    } else
        key.NoteUnwritableKey();
    // The default stays in use for this run; the user learns which file did not take it and why.
    if (!bWritten)
        VelmMessageBoxText(CRegistryKey::TakeWriteError(), MB_ICONERROR);
}

void CKalmoroDoc::OnProjectSettingsLoad()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSettingsLoad");
    CRegistryKey key;
    if (key.SetRootKey(HKEY_CURRENT_USER, KEY_READ) && key.SetKey(SettingsKeyPath(), false))
        g_configDefault.LoadReg(key);
    CConfig& config = m_pBase->m_pMainPack->m_config.Get();
    config.Copy(g_configDefault);
    const qint64 nStep = std::min(g_reference.GetCalendarTimeStep(), nMaxSettingsStep);
    if (nStep > 0 && config.m_nStepTime > nStep)
        config.m_nStepTime = nStep;
    PostViewMessage(nMsgReloadCtrlView);
    UpdateStatusBar();
}

void CKalmoroDoc::OnProjectSISSettingSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISSettingSave");
    SaveClientConfig(m_pBase->m_pMainPack);
}

void CKalmoroDoc::OnProjectSISSignatureSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISSignatureSave");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient)
        return;
    for (int i = 0; i < 6; ++i)
        pClient->SetSignature(g_nClientId, i, m_pBase->m_pMainPack->m_strSignature[i]);
}

void CKalmoroDoc::OnProjectSISFavoritSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISFavoritSave");
    SaveClientFavorits(m_pBase->m_pMainPack->m_arrFavorit);
}

bool CKalmoroDoc::IsServerCommandEnabled(unsigned nId) const
{
    const bool bPortfolio = m_pBase->m_pMainPack->m_bPortfolio != 0;
    const bool bServerDocument = m_pBase->m_typeSource == CBase::nTypeSourceFileDB;
    switch (nId) {
    case 10088:
        return bServerDocument && bPortfolio;
    case 10089:
        return bServerDocument && HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_READ"));
    case 10085:
        return g_reference.IsDB() && bPortfolio;
    case 10086:
        return g_reference.IsDB() && !bPortfolio;
    case 10007:
        return AllowsClientUpload(g_reference.m_nProjectSettings);
    case 10008:
        return AllowsClientUpload(g_reference.m_nProjectSignature);
    case 10009:
        return AllowsClientUpload(g_reference.m_nProjectFavorit);
    default:
        return true;
    }
}
