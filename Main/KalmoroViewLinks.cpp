// The main view's link requests: a new dependency link or incompatibility group between
// two tasks, and a link's new type.
#include "Main/KalmoroView.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "server/ApiClient.h"

#include <cstring>

namespace
{
constexpr int nKindIncompatibl = 5;
constexpr unsigned nIdsSameGroup = 25650;
constexpr unsigned nIdsOtherGroups = 25660;
constexpr unsigned nIdsNoDelayLinks = 25670;
constexpr unsigned nIdsProgress = 25760;
constexpr unsigned nIdsCrossKind = 25774;
constexpr unsigned nIdsCrossNotServer = 25864;
constexpr unsigned nIdsCrossNoUuid = 25831;
constexpr unsigned nIdsPortfolio = 31611;
constexpr unsigned nIdsPortfolioCombined = 31610;
constexpr unsigned nIdsChooseStart = 25470;
constexpr unsigned nIdsChooseFinish = 25460;

int CountNoDelay(const CSerials& serials)
{
    int nCount = 0;
    for (const CSerial* pSerial : serials)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            ++nCount;
    return nCount;
}

// The task a link end names; for a pack (its own tasks) or none (every task of the project)
// the one the user chooses under the title nTitleId; null when none is chosen.
CTask* ChooseLinkEnd(CPack* pRoot, CShape* pShape, unsigned nTitleId)
{
    if (pShape && !pShape->IsPack())
        return static_cast<CTask*>(pShape);
    QList<CTask*> listTasks;
    if (pShape) {
        for (CTask* pTask : static_cast<CPack*>(pShape)->m_tasks)
            listTasks.append(pTask);
    } else {
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            listTasks.append(pTask);
    }
    CEditCommandDialogs* pDialogs = GetEditCommandDialogs();
    qint64 nChosenId = -1;
    if (!pDialogs || !pDialogs->SearchTask(nTitleId, listTasks, nChosenId))
        return nullptr;
    for (CTask* pTask : listTasks)
        if (pTask->m_nId == nChosenId)
            return pTask;
    return nullptr;
}

quint32 LinkColor(const SLinkValues& values)
{
    return values.nColor == -1 ? 0xFFFFFFu : quint32(values.nColor);
}

// A link between two projects of a server portfolio: stored on the server first, then taken
// into the project by reloading the server's links, in the bracket of the link's type. Returns
// the link with the bracket open; null when refused, with the bracket closed and the server
// left as it was.
CSerial* NewServerLink(CKalmoroDoc& doc, CPack& root, CTask* pStart, CTask* pFinish, int nKind, qint64 nDelay,
                       const SLinkValues& values)
{
    const QString strStartUuid = pStart->GetUUID();
    const QString strFinishUuid = pFinish->GetUUID();
    if (strStartUuid.isEmpty() || strFinishUuid.isEmpty()) {
        const QString strType = GetSerialTypeName(nKind);
        doc.McpMessageBox(nIdsCrossNoUuid, MB_ICONWARNING, &strType);
        return nullptr;
    }
    if (!g_apiClient.SetLink(doc.m_nClientId, strStartUuid, strFinishUuid, CSerial::GetStartAnchor(pStart, nKind),
                             CSerial::GetFinishAnchor(pFinish, nKind), nKind, typeDelayAbsolute, nDelay,
                             values.dDelayRelative, LinkColor(values), values.bBold))
        return nullptr;
    const int nCommand = CKalmoroView::nCommandKindNewSerial + nKind;
    if (!doc.BeginCommand(nCommand)) {
        g_apiClient.DeleteLink(doc.m_nClientId, strStartUuid, strFinishUuid);
        return nullptr;
    }
    CSerial* pSerial = doc.ReloadDBLinks() ? FindDBLink(root, strStartUuid, strFinishUuid) : nullptr;
    if (!pSerial) {
        // Neither side keeps half of the link: the server's goes again, the project's list of
        // server links follows, and the bracket restores the project.
        g_apiClient.DeleteLink(doc.m_nClientId, strStartUuid, strFinishUuid);
        doc.ReloadDBLinks();
        doc.EndCommand(nCommand, true);
    }
    return pSerial;
}

// The tasks of a task's group, or the task alone.
QList<CTask*> GroupOrTask(CTask* pTask)
{
    QList<CTask*> list;
    if (pTask->m_pIncompatibl) {
        for (CTask* pMember : pTask->m_pIncompatibl->m_tasks)
            list.append(pMember);
    } else {
        list.append(pTask);
    }
    return list;
}
} // namespace

qint64 CKalmoroView::RoundDelayToStep(qint64 nDelay, qint64 nStep)
{
    // A positive delay that is not a whole number of steps is raised to the next one.
    if (nStep <= 0 || nDelay <= 0 || nDelay % nStep == 0)
        return nDelay;
    return (nDelay / nStep + 1) * nStep;
}

CShape* CKalmoroView::ShapeInTree(quintptr nShape) const
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nShape == 0)
        return nullptr;
    if (nShape == reinterpret_cast<quintptr>(static_cast<CShape*>(pRoot)))
        return pRoot;
    CPacks packs;
    pRoot->GetAllPacks(packs);
    for (CPack* pPack : packs)
        if (reinterpret_cast<quintptr>(static_cast<CShape*>(pPack)) == nShape)
            return pPack;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (CTask* pTask : tasks)
        if (reinterpret_cast<quintptr>(static_cast<CShape*>(pTask)) == nShape)
            return pTask;
    return nullptr;
}

CSerial* CKalmoroView::SerialInTree(quintptr nSerial, bool bServerLinks) const
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nSerial == 0)
        return nullptr;
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(pRoot);
    for (CPack* pPack : packs) {
        for (CSerial* pSerial : pPack->m_serials)
            if (reinterpret_cast<quintptr>(pSerial) == nSerial)
                return pSerial;
        if (bServerLinks)
            for (CSerial* pSerial : pPack->m_sortSerials)
                if (reinterpret_cast<quintptr>(pSerial) == nSerial)
                    return pSerial;
    }
    return nullptr;
}

CIncompatibl* CKalmoroView::GroupInTree(quintptr nGroup) const
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nGroup == 0)
        return nullptr;
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(pRoot);
    for (CPack* pPack : packs)
        for (CIncompatibl* pGroup : pPack->m_incompatibls)
            if (reinterpret_cast<quintptr>(pGroup) == nGroup)
                return pGroup;
    return nullptr;
}

qintptr CKalmoroView::OnNewConnect(CShape* pStartShape, CShape* pFinishShape)
{
    CTraceScope trace(u"CKalmoroView::OnNewConnect");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || !m_pDocument)
        return 0;
    // An end that is no task is chosen from the tasks of the pack named, or of the project.
    CTask* pStart = ChooseLinkEnd(pRoot, pStartShape, nIdsChooseStart);
    if (!pStart)
        return 0;
    CTask* pFinish = ChooseLinkEnd(pRoot, pFinishShape, nIdsChooseFinish);
    if (!pFinish || pStart == pFinish)
        return 0;
    const SLinkValues values = SLinkValues::Read(*pBase);
    const int nKind = values.nKind;
    if (nKind < 0 || nKind > nKindIncompatibl)
        return 0;
    qint64 nDelay = values.nDelay;
    int nTypeDelay = values.nTypeDelay;

    const bool bCrossProject = pRoot->m_bPortfolio && pStart->GetProject() != pFinish->GetProject();
    if (bCrossProject) {
        const QString strPortfolio =
            LoadResourceString(m_pDocument->m_bCombine ? nIdsPortfolioCombined : nIdsPortfolio);
        if (pBase->m_typeSource != 6) {
            m_pDocument->McpMessageBox(nIdsCrossNotServer, MB_ICONWARNING, &strPortfolio);
            return 0;
        }
        if (nKind == typeConnectSerial1FSW || nKind == nKindIncompatibl) {
            m_pDocument->McpMessageBox(nIdsCrossKind, MB_ICONWARNING, &strPortfolio);
            return 0;
        }
        // The server keeps the delay in calendar seconds; a successor that lies before its
        // predecessor keeps its place through a negative delay.
        nTypeDelay = typeDelayAbsolute;
        const qint64 tStartAnchor = CSerial::GetStartAnchor(pStart, nKind);
        const qint64 tFinishAnchor = CSerial::GetFinishAnchor(pFinish, nKind);
        if (tFinishAnchor < tStartAnchor)
            nDelay = tFinishAnchor - tStartAnchor;
    }

    if (nKind != nKindIncompatibl) {
        SSerialCheckMessage check;
        if (!pRoot->CheckNewSerial(pStart, pFinish, nKind, check)) {
            m_pDocument->McpMessageBoxText(check.GetText(), MB_ICONWARNING);
            return 0;
        }
        const int nCommand = nCommandKindNewSerial + nKind;
        CSerial* pSerial = nullptr;
        if (bCrossProject) {
            pSerial = NewServerLink(*m_pDocument, *pRoot, pStart, pFinish, nKind, nDelay, values);
            if (!pSerial)
                return 0;
        } else {
            if (!m_pDocument->BeginCommand(nCommand))
                return 0;
            pSerial = new CSerial(pStart, pFinish, nKind);
            if (nTypeDelay == typeDelayRelative) {
                pSerial->m_dDelayRelative = values.dDelayRelative;
            } else {
                CConfig* pConfig = pStart->GetConfig();
                pSerial->m_nDelayTime = RoundDelayToStep(nDelay, pConfig ? pConfig->m_nStepTime : 0);
            }
            pSerial->m_nTypeDelay = nTypeDelay;
            pSerial->m_colorref = LinkColor(values);
            pSerial->m_bBold = values.bBold ? 1 : 0;
            CPack* pCommon = pSerial->GetCommonPack();
            (pCommon ? pCommon : pRoot)->AddSerial(pSerial);
        }
        pRoot->RebuildTime(3, true);
        SendWindowMessage(this, nMsgEditSerial, reinterpret_cast<quintptr>(pSerial));
        return m_pDocument->EndCommand(nCommand, false) ? 1 : 0;
    }

    // An incompatibility group.
    CIncompatibl* pGroupStart = pStart->m_pIncompatibl;
    CIncompatibl* pGroupFinish = pFinish->m_pIncompatibl;
    if (pGroupStart && pGroupFinish) {
        m_pDocument->McpMessageBox(pGroupStart == pGroupFinish ? nIdsSameGroup : nIdsOtherGroups, MB_ICONWARNING);
        return 0;
    }
    for (const CSerials* pList :
         {&pStart->m_serialsPrevious, &pStart->m_serialsNext, &pFinish->m_serialsPrevious, &pFinish->m_serialsNext}) {
        if (const int nCount = CountNoDelay(*pList); nCount > 0) {
            const QString strCount = QString::number(nCount);
            m_pDocument->McpMessageBox(nIdsNoDelayLinks, MB_ICONWARNING, &strCount);
            return 0;
        }
    }
    bool bProgress = false;
    for (const QList<CTask*>& list : {GroupOrTask(pStart), GroupOrTask(pFinish)}) {
        for (CTask* pTask : list) {
            if (pTask->m_dPercent != 0.0) {
                const QString strName = pTask->m_strName;
                m_pDocument->McpMessageBox(nIdsProgress, MB_ICONWARNING, &strName);
                bProgress = true;
            }
        }
    }
    if (bProgress)
        return 0;
    if (!m_pDocument->BeginCommand(nCommandKindNewIncompatibl))
        return 0;
    CIncompatibl* pGroup = pGroupStart ? pGroupStart : pGroupFinish;
    if (pGroup) {
        CPack* pOld = pGroup->GetCommonPack();
        CIncompatibls& listOld = (pOld ? pOld : pRoot)->m_incompatibls;
        if (POSITION pos = listOld.Find(pGroup))
            listOld.RemoveAt(pos);
        pGroup->AddTask(pGroupStart ? pFinish : pStart);
    } else {
        pGroup = new CIncompatibl;
        pGroup->AddTask(pStart);
        pGroup->AddTask(pFinish);
    }
    pGroup->SortByFinish();
    CPack* pCommon = pGroup->GetCommonPack();
    (pCommon ? pCommon : pRoot)->m_incompatibls.AddTail(pGroup);
    pRoot->RebuildTime(3, true);
    SendWindowMessage(this, nMsgEditIncompatibl, reinterpret_cast<quintptr>(pGroup));
    return m_pDocument->EndCommand(nCommandKindNewIncompatibl, false) ? 1 : 0;
}

qintptr CKalmoroView::OnChangeSerialType(CSerial* pSerial, int nTypeLink)
{
    CTraceScope trace(u"CKalmoroView::OnChangeSerialType");
    CBase* pBase = GetBase();
    if (!pSerial || !pBase || !pBase->m_pMainPack || nTypeLink < 0 || nTypeLink > 4)
        return 0;
    if (!m_pDocument->BeginCommand(nCommandKindChangeSerialType))
        return 0;
    // The type the link has already: nothing to change.
    if (pSerial->m_nTypeLink == nTypeLink) {
        m_pDocument->EndCommandUnchanged(nCommandKindChangeSerialType);
        return 1;
    }
    pSerial->m_nTypeLink = nTypeLink;
    pBase->m_pMainPack->RebuildTime(3, true);
    return m_pDocument->EndCommand(nCommandKindChangeSerialType, false) ? 1 : 0;
}
