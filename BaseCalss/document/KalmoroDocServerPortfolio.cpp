// Server portfolios: the projects of a portfolio record of the integration server loaded in
// one request as project packs below a portfolio main pack, locked on the server when
// writable, saved back in one request; and the small documents that carry a client's or a
// portfolio's view configuration, saved views and signatures.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/DetachedMember.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/SaveErrorText.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "foundation/DateTimeText.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <memory>

namespace
{

constexpr unsigned nIdsLockRefused = 26683;
constexpr unsigned nIdsProjectsLeftOut = 26541;
constexpr int nKindPortfolio = 23298;
constexpr int nMsgLoadTestCase = 1151;

QString IdsText(const QList<quint32>& list)
{
    QStringList texts;
    for (const quint32 nId : list)
        texts.append(QString::number(nId));
    return texts.join(u' ');
}

QString XmlDateTime(qint64 time)
{
    return FormatIsoDateTime(time);
}

void SortPacksByOutline(CPack* pPack, QList<CPack*>& list)
{
    CShapes shapes;
    for (CPack* pSub : pPack->m_packs)
        shapes.AddTail(pSub);
    SortShapesByOutline(shapes);
    for (CShape* pShape : shapes)
        list.append(static_cast<CPack*>(pShape));
}

} // namespace

// --- configuration documents ---------------------------------------------------------------

bool CKalmoroDoc::SaveClientConfig(CPack* pPack)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"config");
    pPack->m_config.Peek().SaveXML(document.GetDocumentElement());
    return pClient && pClient->SetConfig(g_nClientId, document);
}

bool CKalmoroDoc::SaveClientFavorits(const CArrFavorit& arrFavorit)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"favorits");
    arrFavorit.SaveXML(document.GetDocumentElement());
    return pClient && pClient->SetFavorites(g_nClientId, document);
}

QList<quint32> CKalmoroDoc::OrderProjectIds(const QList<quint32>& listIds, const QString& strOrder)
{
    QList<quint32> listRest = listIds;
    QList<quint32> listOrdered;
    for (const QString& strId : strOrder.split(u' ', Qt::SkipEmptyParts)) {
        bool bOk = false;
        const int nId = strId.toInt(&bOk);
        if (!bOk)
            continue;
        const qsizetype nIndex = listRest.indexOf(quint32(nId));
        if (nIndex < 0)
            continue;
        listOrdered.append(listRest.takeAt(nIndex));
    }
    return listOrdered + listRest;
}

bool CKalmoroDoc::LoadPortfolioConfig(int nClientId, int nPortfolioId, CPack* pPack, QList<quint32>& listIds)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!pClient || !pClient->GetPortfolioConfig(nClientId, nPortfolioId, document))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        return false;
    pPack->m_config.Get().LoadXML(root);
    listIds = OrderProjectIds(listIds, GetAttributStringXML(root, u"portfolio_order_ids", QString()));
    return true;
}

QString CKalmoroDoc::GetPortfolioOrderText(CPack* pPack, const CMapProjectId& mapProjectId)
{
    QString strOrder;
    const auto append = [&](const CPack* pProject) {
        qint32 nProjectId = 0;
        if (mapProjectId.Lookup(pProject->m_nId, nProjectId))
            strOrder += QString::number(nProjectId) + u' ';
    };
    QList<CPack*> listSubs;
    SortPacksByOutline(pPack, listSubs);
    for (CPack* pSub : listSubs) {
        if (pSub->m_bCombine) {
            QList<CPack*> listInner;
            SortPacksByOutline(pSub, listInner);
            for (const CPack* pInner : listInner)
                append(pInner);
        } else {
            append(pSub);
        }
    }
    return strOrder.trimmed();
}

bool CKalmoroDoc::SavePortfolioConfig(int nClientId, int nPortfolioId, CPack* pPack, const CMapProjectId& mapProjectId)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"config");
    const CXmlNode root = document.GetDocumentElement();
    pPack->m_config.Peek().SaveXML(root);
    SetAttributStringXML(root, u"portfolio_order_ids", GetPortfolioOrderText(pPack, mapProjectId));
    return pClient && pClient->SetPortfolioConfig(nClientId, nPortfolioId, document);
}

bool CKalmoroDoc::SavePortfolioSignatures(int nClientId, int nPortfolioId, CPack* pPack)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    for (int i = 0; i < 6; ++i) {
        if (pClient && !pPack->m_strSignature[i].isEmpty())
            pClient->SetPortfolioSignature(nClientId, nPortfolioId, i, pPack->m_strSignature[i]);
    }
    return true;
}

bool CKalmoroDoc::SavePortfolioFavorits(int nClientId, int nPortfolioId, const CArrFavorit& arrFavorit)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"favorits");
    arrFavorit.SaveXML(document.GetDocumentElement());
    return pClient && pClient->SetPortfolioFavorites(nClientId, nPortfolioId, document);
}

bool CKalmoroDoc::LoadPortfolioFavorits(int nClientId, int nPortfolioId, CArrFavorit& arrFavorit)
{
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!pClient || !pClient->GetPortfolioFavorites(nClientId, nPortfolioId, document))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        return false;
    arrFavorit.LoadXML(root);
    return true;
}

// --- opening, loading and saving -----------------------------------------------------------

bool CKalmoroDoc::OnOpenDBPortfolio(int nClientId, int nPortfolioId, int bLoadPlans, const QString& strName,
                                    const QList<quint32>& listProjectIds, const QList<quint32>& listReadOnlyIds,
                                    int nTypeLock, int nKind, int bLoadTestCase)
{
    CTraceScope trace(u"CKalmoroDoc::OnOpenDBPortfolio");
    m_nClientId = nClientId;
    m_nPortfolioId = nPortfolioId;
    m_bLoadPlans = bLoadPlans;
    m_strPortfolioName = strName;
    m_nProjectId = -1;
    m_arrProjectId = listProjectIds;
    m_arrReadOnlyId = listReadOnlyIds;
    m_nTypeLock = nTypeLock;
    m_bCombine = nKind == SisKindCombine ? 1 : 0;
    m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    const bool bResult = ReloadDBPortfolio(pProgress.get(), 100, false);
    if (bLoadTestCase)
        PostViewMessage(nMsgLoadTestCase);
    SetPathName(FormatSisDocumentReference(g_strWebUrl, m_bCombine ? SisKindCombine : SisKindPortfolio, m_nClientId,
                                           m_nPortfolioId, m_strPortfolioName, m_nTypeLock, m_bLoadPlans, 0, -1, -1, 0,
                                           0),
                true);
    if (pProgress)
        pProgress->Close();
    return bResult;
}

bool CKalmoroDoc::ReloadDBPortfolio(CProgressPosition* pProgress, int nRange, bool bKeepDisplay)
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBPortfolio");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    CPack* pMain = m_pBase->m_pMainPack;
    const qint64 nCurrentId = m_pBase->m_pPack ? m_pBase->m_pPack->m_nId : pMain->m_nId;
    CArrFavorit arrFavorit;
    arrFavorit.Copy(pMain->m_arrFavorit);
    const qint64 timeStatus = pMain->m_timeStatus;
    const auto progress = [&](int nPercent) {
        if (pProgress)
            pProgress->SetPos(nPercent * nRange / 100);
    };

    if (!BeginCommand(nKindPortfolio))
        return false;
    m_mapPlanSelect.RemoveAll();
    m_mapPlanTemp.RemoveAll();
    m_mapProjectChanged.RemoveAll();
    m_mapProjectId.RemoveAll();
    m_mapPortfolioId.RemoveAll();
    m_mapVersionId.RemoveAll();
    m_mapCombineVersionId.RemoveAll();
    m_pLock->Unlock();
    SendViewMessage(CDocumentView::nMsgResetSelectShape);

    m_pBase->ForgetTreePointers();
    m_pBase->m_pPack = pMain;
    pMain->ClearContents(true);
    pMain->m_timeStatus = 0;
    pMain->m_strName = m_strPortfolioName;
    pMain->m_bPortfolio = 1;
    pMain->InvalidateIndex();

    LoadPortfolioConfig(m_nClientId, m_nPortfolioId, pMain, m_arrProjectId);
    for (int i = 0; i < 6 && pClient; ++i) {
        QString strText;
        if (pClient->GetPortfolioSignature(m_nClientId, m_nPortfolioId, i, strText))
            pMain->m_strSignature[i] = strText;
    }
    if (bKeepDisplay)
        pMain->m_arrFavorit.Copy(arrFavorit);
    else
        LoadPortfolioFavorits(m_nClientId, m_nPortfolioId, pMain->m_arrFavorit);
    progress(10);

    const QString strAll = IdsText(m_arrProjectId);
    QString strLockError;
    if (m_nTypeLock == 0 && pClient) {
        if (!m_pLock->m_bProjectLocked) {
            QList<quint32> listWritable;
            for (const quint32 nId : m_arrProjectId) {
                if (!m_arrReadOnlyId.contains(nId))
                    listWritable.append(nId);
            }
            QString strWritable = IdsText(listWritable);
            m_pLock->m_nClientId = m_nClientId;
            m_pLock->m_nProjectId = -1;
            m_pLock->m_strProjectIds = strWritable;
            if (m_nClientId != -1 && !strWritable.isEmpty()) {
                std::vector<int> arrConflicts;
                if (pClient->LockProjects(m_nClientId, strWritable, &strLockError, &arrConflicts)) {
                    m_pLock->m_strProjectIds = strWritable;
                    m_pLock->m_bProjectLocked = strWritable.isEmpty() ? 0 : 1;
                }
                for (const int nId : arrConflicts) {
                    if (!m_arrReadOnlyId.contains(quint32(nId)))
                        m_arrReadOnlyId.append(quint32(nId));
                }
            }
        }
    }
    progress(20);

    SPrepareResults results;
    QString strFailed;
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (pClient && !m_arrProjectId.isEmpty() &&
        pClient->GetProjects(m_nClientId, m_bLoadPlans != 0, strAll, document) &&
        !document.GetDocumentElement().IsNull()) {
        const CXmlNode root = document.GetDocumentElement();
        for (qsizetype i = 0; i < m_arrProjectId.size();) {
            const int nProjectId = int(m_arrProjectId[i]);
            const CXmlNode element =
                root.SelectSingleNode(QStringLiteral("kalmoro[ @project_id = '%1' ]").arg(nProjectId));
            if (element.IsNull()) {
                ++i;
                continue;
            }
            auto pPack = std::make_unique<CPack>();
            int nVersionId = -1;
            bool bRead = false;
            try {
                ReadServerProject(element, pPack.get(), nVersionId);
                bRead = ArrangeNumber(pPack.get());
            } catch (const CXmlError&) {
                bRead = false;
            }
            bool bChanged = false;
            if (bRead) {
                const CXmlDocument packDocument = CXmlDocument::Create();
                InitDocumentXML(packDocument);
                packDocument.AppendChild(packDocument.ImportNode(element, true));
                // An accepted pack now belongs to the main pack.
                if (PreparePack(&packDocument, pPack.get(), bChanged, results, g_settings.bAdjustReference)) {
                    CPack* pJoined = pPack.release();
                    m_mapProjectId.SetAt(pJoined->m_nId, nProjectId);
                    if (bChanged)
                        m_mapProjectChanged.SetAt(pJoined->m_nId, nProjectId);
                    m_mapVersionId.SetAt(nProjectId, nVersionId);
                    ++i;
                    continue;
                }
            }
            strFailed += pPack->m_strName + u'\n';
            m_pLock->UnlockProject(nProjectId);
            m_arrProjectId.removeAt(i);
        }
    }
    progress(90);
    KeepReadOnly();

    ReloadDBLinks();
    ReloadDBDmsFolders(-1);
    ReloadDBDmsDocuments();
    if (!m_bCombine)
        ReloadDBCombineProject();

    QList<CPack*> listOrdered;
    SortPacksByOutline(pMain, listOrdered);
    qint64 nWbsCode = 0;
    for (CPack* pPack : listOrdered)
        pPack->m_nWbsCode = ++nWbsCode;
    pMain->SortChildren();

    ReloadDBClientPermissions(-1);
    UpdateReadOnly();

    PrepareLinks(results);
    for (CPack* pMoved : results.listMoved) {
        qint32 nProjectId = -1;
        if (m_mapProjectId.Lookup(pMoved->m_nId, nProjectId))
            m_mapProjectChanged.SetAt(pMoved->m_nId, nProjectId);
    }
    PrepareMainPack(results);

    if (bKeepDisplay) {
        pMain->m_timeStatus = timeStatus;
        m_pBase->m_pLineControl->m_time = timeStatus;
    }
    CPack* pCurrent = FindProjectPack(nCurrentId);
    m_pBase->m_pPack = pCurrent ? pCurrent : pMain;

    if (!strLockError.isEmpty()) {
        LimitMessageText(strLockError);
        McpMessageBoxText(FormatResourceString(nIdsLockRefused, strLockError), MB_ICONWARNING | MB_OK);
    }
    if (!strFailed.isEmpty())
        McpMessageBoxText(FormatResourceString(nIdsProjectsLeftOut, strFailed), MB_ICONWARNING | MB_OK);

    UpdateMD5();
    AddDBLinks(false);
    AddDBDocuments();
    LoadOpenItems();
    progress(100);
    EndCommand(nKindPortfolio, false);
    if (!m_mapProjectChanged.IsEmpty())
        SetModifiedFlag(true);
    return true;
}

void CKalmoroDoc::KeepReadOnly()
{
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        CPack* pPack = FindProjectPack(pPair->key);
        if (pPack && pPack->m_bReadOnly && !m_arrReadOnlyId.contains(quint32(pPair->value)))
            m_arrReadOnlyId.append(quint32(pPair->value));
    }
}

bool CKalmoroDoc::SaveDBPortfolio(CProgressPosition* pProgress, const QString& strNotes)
{
    CTraceScope trace(u"CKalmoroDoc::SaveDBPortfolio");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient)
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    SavePortfolioConfig(m_nClientId, m_nPortfolioId, pMain, m_mapProjectId);
    SavePortfolioSignatures(m_nClientId, m_nPortfolioId, pMain);
    SavePortfolioFavorits(m_nClientId, m_nPortfolioId, pMain->m_arrFavorit);
    const qint64 nDepth = TimeSheetDepthSeconds(pClient->GetPresetShiftDeep());

    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"block");
    const CXmlNode block = document.GetDocumentElement();
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        const qint64 nPackId = pPair->key;
        const int nProjectId = pPair->value;
        if (m_arrReadOnlyId.contains(quint32(nProjectId)))
            continue;
        CPack* pPack = pMain->m_nId == nPackId ? pMain : pMain->GetPackById(nPackId);
        if (!pPack)
            continue;
        QString strMD5;
        m_mapProjectMD5.Lookup(nPackId, strMD5);
        qint32 nChanged = 0;
        if (pPack->GetMD5() == strMD5 && !m_mapProjectChanged.Lookup(nPackId, nChanged))
            continue;
        CPack* pParent = pPack->m_pParent;
        QString strError;
        {
            const CDetachedMember detached(pPack, pMain, pParent ? pParent : pMain, nPackId);
            const CXmlNode element = block.AppendChild(document.CreateElement(u"kalmoro"));
            SetAttributIntXML(element, u"version", 13);
            SetAttributIntXML(element, u"project_id", nProjectId);
            qint32 nVersionId = -1;
            m_mapVersionId.Lookup(nProjectId, nVersionId);
            SetAttributIntXML(element, u"version_id", nVersionId);
            SetAttributStringXML(element, u"deadline_datetime", XmlDateTime(pPack->m_timeStatus));
            SetAttributStringXML(element, u"update_datetime", XmlDateTime(pPack->m_timeUpdate));
            SetAttributStringXML(element, u"read_datetime", XmlDateTime(pPack->m_timeRead));
            pPack->SetViewOrderAll(0);
            try {
                SaveProjectXml(pPack, element, true, nDepth);
                for (const char16_t* pszPath :
                     {u"subproject//time_sheet[ @confirmed = 1 ]", u"plans//time_sheet[ @confirmed = 0 ]"}) {
                    for (const CXmlNode node : element.SelectNodes(pszPath))
                        node.GetParentNode().RemoveChild(node);
                }
            } catch (const CXmlError& error) {
                theLogger.Log(1000, u"CKalmoroDoc::SaveDBPortfolio: %s", error.GetDescription());
                strError = FormatSaveErrorText(GetPathName(), error);
            }
        }
        // No project went to the server: the portfolio stays as it is, marked as changed.
        if (!strError.isEmpty()) {
            McpMessageBoxText(strError, MB_ICONERROR | MB_OK);
            return false;
        }
    }
    if (!pClient->SetProjects(m_nClientId, strNotes, &m_strPortfolioName, document))
        return false;
    if (pProgress)
        pProgress->SetPos(50);
    SetModifiedFlag(false);
    return true;
}

bool CKalmoroDoc::SaveDBPortfolioCore(CProgressPosition* pProgress, const QString& strNotes)
{
    CTraceScope trace(u"CKalmoroDoc::SaveDBPortfolioCore");
    if (!SaveDBPortfolio(pProgress, strNotes) || !SaveDBLinks(pProgress))
        return false;
    if (!IsMcpCallRunning()) {
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->ReloadResourcePoolFile(false);
    }
    if (!ReloadDBPortfolio(pProgress, 100, true))
        return false;
    SetModifiedFlag(false);
    return true;
}
