// Copy, cut and paste of tasks and packs through the element clipboard.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ClipboardPayload.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/document/ForgetShapes.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/WinRecords.h"
#include "platform/ArchiveException.h"

#include <QSet>
#include <QSize>

#include <algorithm>
#include <climits>

namespace
{

constexpr int nKindCut = 23210;
constexpr int nKindPaste = 23251;
constexpr unsigned nIdsCommandUndone = 31651;
constexpr int nPoolKindsChecked = 6; // employee role, team, employee, material, machine role, machine

// The project span in which the pool part must agree with the project's pool.
void GetProjectSpan(const CPack* pMain, qint64& tFrom, qint64& tTo)
{
    tFrom = pMain->m_timeStart;
    tTo = std::max(pMain->m_timeFinish, pMain->GetLastFinishTime());
}

struct SOrderEntry {
    CShape* pShape;
    qint64 nSortKey;
    qint64 nWbsCode;
};

} // namespace

bool CDocumentEditCommands::OnEditCopy()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditCopy");
    CBase& base = *m_doc.m_pBase;
    CPack* pMain = base.m_pMainPack;

    // Marks of an earlier use go; the copy flags live only as long as this copy.
    pMain->SetSortKeyAll(0);
    QSet<const CShape*> copied;

    CSerials serialsAll;
    pMain->GetAllSerials(serialsAll, 6, false);
    CIncompatibls groupsAll;
    pMain->GetAllIncompatibls(groupsAll);

    base.m_pSelectShapes->RemoveNestedShapes(pMain);

    qint32& nRowNew = base.m_nInteractionInt[3];
    qint64& timeNewStart = base.m_nInteractionWord[1];
    nRowNew = 0;
    timeNewStart = 0;
    CResourceFilter filter;
    QList<CPack*> listPacks;
    QList<CTask*> listTasks;
    for (CShape* pShape : *base.m_pSelectShapes) {
        pShape->m_nSortKey = pShape->m_nRow;
        if (pShape->m_nRow > nRowNew) {
            nRowNew = pShape->m_nRow;
            timeNewStart = pShape->m_timeFinish;
        }
        copied.insert(pShape);
        pShape->AddResourcesToFilter(filter, 0);
        if (pShape->IsPack()) {
            auto* pPack = static_cast<CPack*>(pShape);
            listPacks.append(pPack);
            CShapes subtree;
            pPack->GetAllShapes(subtree);
            for (const CShape* pInner : subtree)
                copied.insert(pInner);
        } else {
            listTasks.append(static_cast<CTask*>(pShape));
        }
    }

    // A link or group inside a copied pack travels with that pack.
    CSerials serials;
    for (CSerial* pSerial : serialsAll) {
        if (copied.contains(pSerial->m_pStart) && copied.contains(pSerial->m_pFinish) &&
            !copied.contains(pSerial->GetCommonPack()))
            serials.AddTail(pSerial);
    }
    CIncompatibls groups;
    for (CIncompatibl* pGroup : groupsAll) {
        bool bAll = !pGroup->m_tasks.IsEmpty();
        for (const CTask* pTask : pGroup->m_tasks)
            bAll = bAll && copied.contains(pTask);
        if (bAll && !copied.contains(pGroup->GetCommonPack()))
            groups.AddTail(pGroup);
    }

    CResourceReference* pPool = pMain->GetReference();
    if (!pPool)
        pPool = &g_reference;
    filter.AddReferencedEntries(pPool, nullptr, 0);
    CResourceReference poolPart;
    poolPart.LoadFilteredCopy(pPool->m_pXmlDocument.AsNode(), filter);
    poolPart.RemoveSearchAttributes();

    QByteArray bytes;
    try {
        bytes = CClipboardPayload::Write(listPacks, listTasks, serials, groups, poolPart);
    } catch (const CException& error) {
        const QString strError = error.GetErrorMessage();
        theLogger.Log(2000, u"CKalmoroDoc::OnEditCopy: the elements could not be written: %s", strError);
        m_doc.McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
        return false;
    }
    CElementClipboard* pClipboard = GetElementClipboard();
    if (pClipboard && pClipboard->Open()) {
        pClipboard->SetPayload(bytes);
        pClipboard->Close();
    }
    return true;
}

void CDocumentEditCommands::OnEditCut()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditCut");
    CShapes listNested;
    for (CShape* pShape : *m_doc.m_pBase->m_pSelectShapes)
        listNested.AddTail(pShape);
    listNested.RemoveNestedShapes(m_doc.m_pBase->m_pMainPack);
    // The project itself is never cut.
    CShapes listShapes;
    for (CShape* pShape : listNested)
        if (pShape->m_pParent)
            listShapes.AddTail(pShape);
    // Elements whose payload could not be written are not deleted.
    if (!OnEditCopy() || !m_doc.BeginCommand(nKindCut))
        return;
    ClearSubItemOfParents(listShapes);
    ForgetShapes(*m_doc.m_pBase, listShapes);
    for (CShape* pShape : listShapes) {
        pShape->m_pParent->RemoveShape(pShape);
        delete pShape;
    }
    m_doc.EndCommand(nKindCut, false);
}

void CDocumentEditCommands::OnEditPaste()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditPaste");
    CBase& base = *m_doc.m_pBase;
    CPack* pMain = base.m_pMainPack;
    CPack* pView = base.m_pPack ? base.m_pPack : pMain;
    CElementClipboard* pClipboard = GetElementClipboard();
    if (!pClipboard || !pClipboard->Open())
        return;

    CPack* pTarget = nullptr;
    qint64 nWbsFirst = 0;
    const int nType = base.GetControl();
    if (nType == 0 || nType == 1) {
        // The insertion point: x in the low, y in the high half of the first word.
        const int y = int(qint32(quint64(base.m_nInteractionWord[0]) >> 32));
        pTarget = pView->GetPackAtCorridorY(y);
        if (!pTarget)
            pTarget = pView;
        qint64 nLargest = 0;
        for (const CTask* pTask : pTarget->m_tasks)
            nLargest = std::max(nLargest, pTask->m_nWbsCode);
        for (const CPack* pPack : pTarget->m_packs)
            nLargest = std::max(nLargest, pPack->m_nWbsCode);
        nWbsFirst = nLargest + 1;
    } else {
        const int nRow = base.m_nInteractionInt[3];
        const qint64 time = base.m_nInteractionWord[1];
        pTarget = pMain->FindPackAboveRow(nRow, time);
        if (!pTarget)
            pTarget = pMain;
        nWbsFirst = pTarget->GetInsertWbsCode(nRow, time);
    }
    if (pTarget->m_bPortfolio) {
        pClipboard->Close();
        const QString strKind =
            LoadResourceString(m_doc.m_bCombine ? CKalmoroDoc::nIdsPortfolioCombined : CKalmoroDoc::nIdsPortfolio);
        m_doc.McpMessageBox(nIdsPastePortfolio, MB_ICONWARNING | MB_OK, &strKind);
        return;
    }
    if (!m_doc.BeginCommand(nKindPaste)) {
        pClipboard->Close();
        return;
    }

    QByteArray bytes;
    const bool bOffered = pClipboard->GetPayload(bytes);
    pClipboard->Close();
    CClipboardPayload payload;
    try {
        if (!bOffered)
            throw CArchiveException(CArchiveException::endOfFile);
        payload.Read(bytes);
    } catch (const CArchiveException& error) {
        theLogger.Log(2000, u"CKalmoroDoc::OnEditPaste: the clipboard data cannot be read (%s)", error.m_strDetail);
        m_doc.McpMessageBox(nIdsPasteUnreadable, MB_ICONWARNING | MB_OK);
        m_doc.EndCommand(nKindPaste, true);
        return;
    }

    // The pool part must agree with the project's pool over the project span.
    CResourceReference* pPool = pMain->GetReference();
    if (!pPool)
        pPool = &g_reference;
    qint64 tFrom = 0;
    qint64 tTo = 0;
    GetProjectSpan(pMain, tFrom, tTo);
    bool bDiffers = false;
    for (int nKind = 0; nKind < nPoolKindsChecked && !bDiffers; ++nKind) {
        CListDiffId listDiff;
        pPool->GetDiffResources(nKind, *payload.m_pPool, tFrom, tTo, listDiff);
        bDiffers = !listDiff.isEmpty();
    }
    if (!bDiffers) {
        CListDiffId listDiff;
        pPool->GetDiffCalendars(*payload.m_pPool, tFrom, tTo, listDiff);
        bDiffers = !listDiff.isEmpty();
    }
    if (bDiffers) {
        m_doc.McpMessageBox(nIdsPastePoolDiffers, MB_ICONWARNING | MB_OK);
        m_doc.EndCommand(nKindPaste, true);
        return;
    }
    int nDeepest = pTarget->GetDepth();
    for (const CPack* pPack : payload.m_listPacks)
        nDeepest = std::max(nDeepest, pTarget->GetDepthWith(*pPack));
    if (!m_doc.AcceptsPackDepth(nDeepest)) {
        m_doc.EndCommand(nKindPaste, true);
        return;
    }

    // Placement below what the network shows.
    const QSize extent = pView->GetExtent(0);
    int nMinX = INT_MAX;
    int nMinY = INT_MAX;
    auto takeMin = [&](const CShape* pShape) {
        nMinX = std::min(nMinX, int(pShape->m_pointPert.x));
        nMinY = std::min(nMinY, int(pShape->m_pointPert.y));
    };
    for (const CTask* pTask : payload.m_listTasks)
        takeMin(pTask);
    for (const CPack* pPack : payload.m_listPacks)
        takeMin(pPack);
    const auto& editor = g_settings.Editor;
    const int nStepV = std::max(1, editor.nStepShapePRTV);
    const int dx = nMinX == INT_MAX ? 0 : editor.nStepStartShapePRTH - nMinX;
    const int dy = nMinY == INT_MAX ? 0 : (extent.height() / nStepV) * nStepV + editor.nStepStartShapePRTV - nMinY;

    qint64 nNextId = pMain->GetMaxId() + 1;

    const qint64 nPasted = payload.m_listTasks.size() + payload.m_listPacks.size();
    for (CTask* pTask : pTarget->m_tasks)
        if (pTask->m_nWbsCode >= nWbsFirst)
            pTask->m_nWbsCode += nPasted;
    for (CPack* pPack : pTarget->m_packs)
        if (pPack->m_nWbsCode >= nWbsFirst)
            pPack->m_nWbsCode += nPasted;

    QList<SOrderEntry> order;
    QList<CShapeHelperInt> ids;
    for (CTask* pTask : payload.m_listTasks) {
        pTask->m_pParent = pTarget;
        pTarget->m_tasks.AddTail(pTask);
        base.m_pSelectShapes->AddTail(pTask);
        order.append({pTask, pTask->m_nSortKey, pTask->m_nWbsCode});
        ids.append(CShapeHelperInt(pTask, pTask->m_nId));
    }
    for (CPack* pPack : payload.m_listPacks) {
        pPack->m_pParent = pTarget;
        if (pPack->m_nReferenceMode == 0 && pPack->m_pReference && pPack->m_pReference != &g_reference)
            delete pPack->m_pReference;
        pPack->m_pReference = nullptr;
        pPack->m_nReferenceMode = 2;
        pTarget->m_packs.AddTail(pPack);
        base.m_pSelectShapes->AddTail(pPack);
        order.append({pPack, pPack->m_nSortKey, pPack->m_nWbsCode});
        ids.append(CShapeHelperInt(pPack, pPack->m_nId));
        CShapes subtree;
        pPack->GetAllShapes(subtree);
        for (CShape* pInner : subtree)
            ids.append(CShapeHelperInt(pInner, pInner->m_nId));
    }
    CSerials serials;
    for (CSerial* pSerial : payload.m_serials)
        serials.AddTail(pSerial);
    CIncompatibls groups;
    for (CIncompatibl* pGroup : payload.m_groups)
        groups.AddTail(pGroup);
    payload.Release();

    std::stable_sort(order.begin(), order.end(), [](const SOrderEntry& a, const SOrderEntry& b) {
        if (a.nSortKey != b.nSortKey)
            return a.nSortKey < b.nSortKey;
        if (a.nWbsCode != b.nWbsCode)
            return a.nWbsCode < b.nWbsCode;
        return ShapeOutlineLess(a.pShape, b.pShape);
    });
    std::stable_sort(ids.begin(), ids.end());
    qint64 nWbs = nWbsFirst;
    for (const SOrderEntry& entry : order) {
        entry.pShape->m_pointPert.x += dx;
        entry.pShape->m_pointPert.y += dy;
        entry.pShape->m_nWbsCode = nWbs++;
    }
    for (const CShapeHelperInt& entry : ids) {
        entry.m_pShape->m_nId = nNextId++;
        entry.m_pShape->RenewUUID();
    }
    pMain->InvalidateIndex();

    for (CSerial* pSerial : serials)
        pView->AddSerial(pSerial);
    for (CIncompatibl* pGroup : groups)
        pView->m_incompatibls.AddTail(pGroup);
    pMain->RehomeSerials();
    pMain->RebuildTime(3, true);
    m_doc.EndCommand(nKindPaste, false);
}
