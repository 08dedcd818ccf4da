#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RtfResource.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace
{

// The first pack below pPack with the id, sub-packs before their own sub-packs (the order
// GetPackById searches in); a walk of the packs alone, so no index of the tree is built.
CPack* FindPackBelow(const CPack* pPack, qint64 nPackId)
{
    for (CPack* pChild : pPack->m_packs) {
        if (pChild->m_nId == nPackId)
            return pChild;
        if (CPack* pFound = FindPackBelow(pChild, nPackId))
            return pFound;
    }
    return nullptr;
}

// The lock record's owner format from the resource module, keeping the built-in one when
// the module lacks the text.
class CDocumentLock : public CLockExt
{
public:
    explicit CDocumentLock(const QString& strFormat)
    {
        if (!strFormat.isEmpty())
            m_strOwnerFormat = strFormat;
    }
};

bool IsGanttListView(int nViewType)
{
    return (nViewType >= 0 && nViewType <= 3) || nViewType == 14 || nViewType == 16 || nViewType == 17;
}

// Name cut for the title: 33 characters or more become the first 33 and "...".
QString TitleName(const QString& strName)
{
    return TruncateTextEllipsis(strName, CKalmoroDoc::nTitleNameLength);
}

} // namespace

CKalmoroDoc::CKalmoroDoc()
{
    CTraceScope trace(u"CKalmoroDoc::CKalmoroDoc");
    m_pLock = new CDocumentLock(LoadResourceString(nIdsOwnerFormat));
    m_pBase = new CBase;

    CPack* pMain = m_pBase->m_pMainPack;
    const qint64 timeNow = GetNowModelTime();
    pMain->m_timeUpdate = timeNow;
    pMain->m_timeStart = GetTodayModelTime();
    pMain->m_timeFinish = pMain->m_timeStart + nNewProjectSeconds;
    pMain->SetReference(1, &g_reference);
    pMain->m_nCalendarId = g_reference.GetFirstCalendarId();
    pMain->m_strSignature[0] = LoadRtfResource(nRtfHeaderFooter);
    pMain->m_bFixTime = 1;
    pMain->m_config.Get().Copy(g_configDefault);
    pMain->AdjustStepTimeToReference();

    m_pXMLFolders = CXmlDocument::Create();
    InitDocumentXML(m_pXMLFolders, u"folders");
    m_pXMLPermissions = CXmlDocument::Create();
    InitDocumentXML(m_pXMLPermissions, u"permissions");
}

CKalmoroDoc::~CKalmoroDoc()
{
    CTraceScope trace(u"CKalmoroDoc::~CKalmoroDoc");
    if (m_pBase->m_pResourceInfos == m_pBase->m_pResourceInfosTestCaseExpect)
        m_pBase->m_pResourceInfos = m_pBase->m_pResourceInfosSave;
    delete m_pBase;
    m_pBase = nullptr;
    delete m_pLock;
    m_pLock = nullptr;
    m_mapProjectLock.RemoveAllDelete();
    if (!m_strAutoSaveFile.isEmpty())
        CAutoSaveBackup::Delete(m_strAutoSaveFile);
    m_arrDBDocument.RemoveAll();
}

// --- framework document -----------------------------------------------------------------

void CKalmoroDoc::SetPathName(const QString& strPath, bool bAddToMRU)
{
    CTraceScope trace(u"CKalmoroDoc::SetPathName");
    CMainFrameLink* pFrame = GetMainFrameLink();
    const int nSource = m_pBase->m_typeSource;
    if (nSource == 0) {
        m_strPathName = strPath;
        m_strTitle = QFileInfo(strPath).fileName();
        const bool bProjectFile = strPath.endsWith(QStringLiteral(".kpj"), Qt::CaseInsensitive) ||
                                  strPath.endsWith(QStringLiteral(".kpp"), Qt::CaseInsensitive);
        if (bAddToMRU && bProjectFile && pFrame)
            pFrame->AddToRecentFileList(strPath);
    } else if (nSource == CBase::nTypeSourceFileDB || nSource == 7) {
        m_strPathName = strPath;
        try {
            m_strTitle = GetSisDocumentReferencePart(g_strWebUrl, strPath, 10);
        } catch (...) {
            m_strTitle = strPath;
        }
        if (bAddToMRU && nSource == CBase::nTypeSourceFileDB && pFrame)
            pFrame->AddToRecentFileList(strPath);
    } else {
        // An imported file is not where the project is saved: the project only takes its
        // name.
        m_strPathName.clear();
        if (!strPath.isEmpty())
            m_strTitle = QFileInfo(strPath).completeBaseName();
    }
    UpdateTitle();
}

void CKalmoroDoc::SetModifiedFlag(bool bModified)
{
    const bool bReadOnlyPortfolio = m_pBase->m_pMainPack->m_bPortfolio && m_bReadOnly;
    const bool bWasModified = IsModified();
    m_bModified = bModified && !g_bTestMode && !bReadOnlyPortfolio;
    // The caption marks unsaved changes.
    if (IsModified() != bWasModified)
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->RecalcCaption(m_strTitle);
}

bool CKalmoroDoc::IsModified() const
{
    return !m_bReadOnly && m_bModified;
}

// --- services ---------------------------------------------------------------------------

void CKalmoroDoc::UpdateTitle()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateTitle");
    CPack* pMain = m_pBase->m_pMainPack;
    QString strPath;
    for (CPack* pPack = m_pBase->m_pPack; pPack && pPack->m_pParent; pPack = pPack->m_pParent)
        strPath = QStringLiteral("/") + pPack->GetNumberText() + u' ' + TitleName(pPack->m_strName) + strPath;

    QString strTitle;
    const int nSource = m_pBase->m_typeSource;
    if (nSource == CBase::nTypeSourceFileDB || nSource == 7) {
        strTitle = pMain->m_strName + strPath;
        if (nSource == 7) {
            const QString strSuffix = QStringLiteral(" (") + LoadResourceString(nIdsServerTemplate) + u')';
            if (!strTitle.contains(strSuffix))
                strTitle += strSuffix;
        }
    } else {
        const qsizetype nDash = m_strTitle.indexOf(QStringLiteral(" - "));
        strTitle = (nDash < 0 ? m_strTitle : m_strTitle.left(nDash)) + QStringLiteral(" - [") +
                   TitleName(pMain->m_strName) + strPath + u']';
    }
    m_strTitle = strTitle;
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->RecalcCaption(m_strTitle);
}

int CKalmoroDoc::GetProjectId(qint64 nPackId) const
{
    if (!m_pBase->m_pMainPack->m_bPortfolio)
        return m_nProjectId;
    qint32 nProjectId = -1;
    return m_mapProjectId.Lookup(nPackId, nProjectId) ? nProjectId : -1;
}

qint64 CKalmoroDoc::McpMessageBox(unsigned nTextId, quint32 nFlags, const QString* pstrArgument)
{
    CTraceScope trace(u"CKalmoroDoc::McpMessageBox");
    if (IsMcpCallRunning()) {
        m_strlstMcpHinweise.AddTail(pstrArgument ? FormatResourceString(nTextId, *pstrArgument)
                                                 : LoadResourceString(nTextId));
        if (!IsMcpCallPublishingBoxes())
            return IDOK;
    }
    return pstrArgument ? VelmMessageBoxId(int(nTextId), nFlags, *pstrArgument)
                        : VelmMessageBoxId(int(nTextId), nFlags);
}

qint64 CKalmoroDoc::McpMessageBoxText(const QString& strText, quint32 nFlags)
{
    if (IsMcpCallRunning()) {
        m_strlstMcpHinweise.AddTail(strText);
        if (!IsMcpCallPublishingBoxes())
            return IDOK;
    }
    return VelmMessageBoxText(strText, nFlags);
}

bool CKalmoroDoc::AcceptsPackDepth(int nDepth)
{
    if (nDepth <= CPack::nMaxDepth)
        return true;
    theLogger.Log(1000, u"CKalmoroDoc: refused, packs would nest %d levels deep", nDepth);
    McpMessageBoxText(FormatResourceString(nIdsPackTooDeep, nDepth, CPack::nMaxDepth), MB_OK | MB_ICONWARNING);
    return false;
}

void CKalmoroDoc::EditShapeById(qint64 nId)
{
    CTraceScope trace(u"CKalmoroDoc::EditShapeById");
    if (nId == -1)
        return;
    CShape* pShape =
        m_pBase->m_pMainPack->m_nId == nId ? m_pBase->m_pMainPack : m_pBase->m_pMainPack->GetShapeById(nId);
    if (!pShape)
        return;
    SendViewMessage(pShape->IsPack() ? CDocumentView::nMsgEditPack : CDocumentView::nMsgEditTask,
                    quint64(reinterpret_cast<quintptr>(pShape)), false);
}

CPack* CKalmoroDoc::FindProjectPack(qint64 nPackId) const
{
    CPack* pMain = m_pBase->m_pMainPack;
    if (pMain->m_nId == nPackId)
        return pMain;
    for (CPack* pSub : pMain->m_packs) {
        if (pSub->m_nId == nPackId)
            return pSub;
        if (CPack* pFound = FindPackBelow(pSub, nPackId))
            return pFound;
    }
    return nullptr;
}

CPack* CKalmoroDoc::GetProjectPack() const
{
    CPack* pMain = m_pBase->m_pMainPack;
    CPack* pParent = pMain->m_pParent;
    if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine) {
        if (CPack* pProject = pParent->GetProject())
            return pProject;
    }
    return pMain;
}

bool CKalmoroDoc::UpdateReadOnly()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateReadOnly");
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        if (!m_arrReadOnlyId.contains(quint32(pPair->value)))
            continue;
        if (CPack* pPack = FindProjectPack(pPair->key))
            pPack->m_bReadOnly = 1;
    }
    return true;
}

bool CKalmoroDoc::UpdateMD5()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateMD5");
    m_mapProjectMD5.RemoveAll();
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        if (CPack* pPack = FindProjectPack(pPair->key))
            m_mapProjectMD5.SetAt(pPair->key, pPack->GetMD5());
    }
    return true;
}

bool CKalmoroDoc::IsProjectLock(qint64 nPackId) const
{
    qint32 nProjectId = 0;
    if (!m_mapProjectId.Lookup(nPackId, nProjectId))
        return false;
    const QString strList = u' ' + m_pLock->m_strProjectIds + u' ';
    return strList.contains(QStringLiteral(" %1 ").arg(nProjectId));
}

// --- tree-expansion memory ----------------------------------------------------------------

namespace
{

// The open-items list of the current view, or null when the view keeps none.
CStringListExt* OpenItemsList(const CBase& base)
{
    if (IsGanttListView(base.GetControl()))
        return &base.GetControlConfig(false)->m_lstOpenItems;
    if (base.GetControlConfig(false)->m_typeControlAdd == 14)
        return &base.GetControlConfig(true)->m_lstOpenItems;
    return nullptr;
}

} // namespace

bool CKalmoroDoc::SaveOpenItems()
{
    CTraceScope trace(u"CKalmoroDoc::SaveOpenItems");
    CStringListExt* pList = OpenItemsList(*m_pBase);
    if (!pList)
        return true;
    pList->RemoveAll();
    CPacks packs;
    m_pBase->m_pMainPack->GetAllPacks(packs);
    for (const CPack* pPack : packs) {
        if (pPack->m_bExpanded)
            pList->AddTail(pPack->m_strUUID);
    }
    return true;
}

bool CKalmoroDoc::LoadOpenItems()
{
    CTraceScope trace(u"CKalmoroDoc::LoadOpenItems");
    const CStringListExt* pList = OpenItemsList(*m_pBase);
    if (!pList)
        return true;
    // Top down: a pack that is not listed is closed with everything below it, and nothing
    // below it is opened again by its own entry.
    std::vector<CPack*> stack;
    for (CPack* pSub : m_pBase->m_pMainPack->m_packs)
        stack.push_back(pSub);
    while (!stack.empty()) {
        CPack* pPack = stack.back();
        stack.pop_back();
        // UUIDs are compared exactly: a pack whose UUID differs only in case is another pack.
        if (!pList->GetList().contains(pPack->m_strUUID, Qt::CaseSensitive)) {
            pPack->SetExpanded(false);
            continue;
        }
        pPack->m_bExpanded = 1;
        for (CPack* pSub : pPack->m_packs)
            stack.push_back(pSub);
    }
    return true;
}
