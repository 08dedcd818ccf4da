// The main view's delete and edit requests from the panes, the panel and the document.
#include "Main/KalmoroView.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/document/ForgetShapes.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/TraceScope.h"
#include "platform/ui/PreTranslateChain.h"
#include "platform/ui/WindowMessage.h"
#include "server/ApiClient.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSet>

namespace
{
bool HasModifier()
{
    return (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}
} // namespace

void CKalmoroView::RegisterEditMessages()
{
    OnMessage(nMsgDeleteTask, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape && !pShape->IsPack() ? OnDeleteTask(static_cast<CTask*>(pShape)) : 0;
    });
    OnMessage(nMsgDeletePack, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape && pShape->IsPack() ? OnDeletePack(static_cast<CPack*>(pShape)) : 0;
    });
    // A request named by ids that arrives while another command is under way (its bracket
    // painting the window) waits for that command's end; the ids still name the element then.
    OnMessage(nMsgDeleteSerial, [this](quintptr wParam, qintptr lParam) -> qintptr {
        const bool bIdForm = ElementParams::IsSerialIdForm(quint64(lParam));
        if (bIdForm && m_pDocument && m_pDocument->IsCommandOpen()) {
            const QPointer<CKalmoroView> pThis(this);
            m_pDocument->RunWhenIdle([pThis, wParam, lParam] {
                if (pThis)
                    SendWindowMessage(pThis.data(), nMsgDeleteSerial, wParam, lParam);
            });
            return 1;
        }
        CPack* pRoot = GetBase() ? GetBase()->m_pMainPack : nullptr;
        CSerial* pSerial = bIdForm ? ElementParams::FindSerial(pRoot, wParam, quint64(lParam)) : SerialInTree(wParam);
        return pSerial ? OnDeleteSerial(pSerial) : 0;
    });
    OnMessage(nMsgDeleteIncompatibl, [this](quintptr wParam, qintptr lParam) -> qintptr {
        const bool bIdForm = quint64(lParam) == ElementParams::nGroupTag;
        if (bIdForm && m_pDocument && m_pDocument->IsCommandOpen()) {
            const QPointer<CKalmoroView> pThis(this);
            m_pDocument->RunWhenIdle([pThis, wParam, lParam] {
                if (pThis)
                    SendWindowMessage(pThis.data(), nMsgDeleteIncompatibl, wParam, lParam);
            });
            return 1;
        }
        CPack* pRoot = GetBase() ? GetBase()->m_pMainPack : nullptr;
        CIncompatibl* pGroup = bIdForm ? ElementParams::FindGroup(pRoot, wParam) : GroupInTree(wParam);
        return pGroup ? OnDeleteIncompatibl(pGroup) : 0;
    });
    OnMessage(nMsgDeleteGroup, [this](quintptr, qintptr) { return OnDeleteGroup(); });
    OnMessage(nMsgEditPack, [this](quintptr wParam, qintptr lParam) -> qintptr {
        // The project itself is taken as it stands when the request arrives.
        CShape* pShape = lParam == VIEW_EDITPACK_PROJECT && GetBase() ? GetBase()->m_pMainPack : ShapeFromParam(wParam);
        return pShape && pShape->IsPack() ? OnEditPack(static_cast<CPack*>(pShape)) : 0;
    });
    OnMessage(nMsgEditTask, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape && !pShape->IsPack() ? OnEditTask(static_cast<CTask*>(pShape)) : 0;
    });
    OnMessage(nMsgEditShape, [this](quintptr wParam, qintptr) { return OnEditShape(qint64(wParam)); });
    OnMessage(nMsgEditCalendar, [](quintptr, qintptr) -> qintptr { return 1; });
    OnMessage(nMsgEditGrid, [this](quintptr, qintptr) { return OnEditGrid(); });
    OnMessage(nMsgMoveShapeGNT, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape ? OnMoveShapeGNT(pShape) : 0;
    });
    OnMessage(nMsgMoveShapeStartGNT, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape ? OnMoveShapeStartGNT(pShape) : 0;
    });
    OnMessage(nMsgMoveShapeFinishGNT, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape ? OnMoveShapeFinishGNT(pShape) : 0;
    });
    OnMessage(nMsgMoveShapePRT, [this](quintptr wParam, qintptr lParam) -> qintptr {
        return OnMoveShapePRT(int(qint32(wParam)), int(qint32(lParam)));
    });
    OnMessage(nMsgMoveControlTime, [this](quintptr wParam, qintptr) { return OnMoveControlTime(qint64(wParam)); });
    OnMessage(nMsgMoveFinishTime, [this](quintptr wParam, qintptr) { return OnMoveFinishTime(qint64(wParam)); });
    OnMessage(nMsgMovePeriodTime,
              [this](quintptr wParam, qintptr lParam) { return OnMovePeriodTime(qint64(wParam), qint64(lParam)); });
    // The click on a shape is sent while the button goes down: the modifiers are those of
    // that press.
    OnMessage(nMsgCheckSelect, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = wParam ? ShapeFromParam(wParam) : nullptr;
        if (wParam && !pShape)
            return 1;
        return OnCheckSelect(pShape, HasModifier());
    });
    OnMessage(nMsgShowShape, [this](quintptr wParam, qintptr) -> qintptr {
        CShape* pShape = ShapeFromParam(wParam);
        return pShape ? OnShowShape(pShape) : 1;
    });
    OnMessage(nMsgShowTime, [this](quintptr wParam, qintptr) { return OnShowTime(qint64(wParam)); });
    CPreTranslateChain::Install();
}

CShape* CKalmoroView::ShapeFromParam(quintptr nShape) const
{
    if (CShape* pShape = ShapeInTree(nShape))
        return pShape;
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nShape == 0)
        return nullptr;
    if (pRoot->m_nId == qint64(nShape))
        return pRoot;
    return pRoot->GetShapeById(qint64(nShape));
}

void CKalmoroView::ForgetShapes(const CShapes& listGone)
{
    if (CBase* pBase = GetBase())
        ::ForgetShapes(*pBase, listGone);
}

qintptr CKalmoroView::OnDeleteTask(CTask* pTask)
{
    CTraceScope trace(u"CKalmoroView::OnDeleteTask");
    if (!m_pDocument || !pTask || !pTask->m_pParent || !m_pDocument->BeginCommand(nCommandKindDeleteTask))
        return 0;
    CShapes gone;
    gone.AddTail(pTask);
    ForgetShapes(gone);
    pTask->m_pParent->RemoveShape(pTask);
    delete pTask;
    return m_pDocument->EndCommand(nCommandKindDeleteTask, false) ? 1 : 0;
}

qintptr CKalmoroView::OnDeletePack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroView::OnDeletePack");
    // The project itself is never deleted.
    if (!m_pDocument || !pPack || !pPack->m_pParent || !m_pDocument->BeginCommand(nCommandKindDeletePack))
        return 0;
    CShapes gone;
    gone.AddTail(pPack);
    ForgetShapes(gone);
    pPack->m_pParent->RemoveShape(pPack);
    delete pPack;
    return m_pDocument->EndCommand(nCommandKindDeletePack, false) ? 1 : 0;
}

qintptr CKalmoroView::OnDeleteSerial(CSerial* pSerial)
{
    CTraceScope trace(u"CKalmoroView::OnDeleteSerial");
    CBase* pBase = GetBase();
    if (!m_pDocument || !pBase || !pSerial || pSerial->m_nTypeLink < 0 || pSerial->m_nTypeLink > 4)
        return 0;
    const int nKind = nCommandKindDeleteSerial + pSerial->m_nTypeLink;
    const bool bServerLink = !pSerial->m_strStartUuid.isEmpty() && !pSerial->m_strFinishUuid.isEmpty();
    if (bServerLink &&
        !g_apiClient.DeleteLink(m_pDocument->m_nClientId, pSerial->m_strStartUuid, pSerial->m_strFinishUuid))
        return 0;
    if (!m_pDocument->BeginCommand(nKind))
        return 0;
    if (pBase->m_pEditSerial == pSerial)
        pBase->ClearEditPointers();
    if (bServerLink) {
        if (!m_pDocument->AddDBLinks(false)) {
            m_pDocument->EndCommand(nKind, true);
            return 0;
        }
    } else {
        CPack* pCommon = pSerial->GetCommonPack();
        (pCommon ? pCommon : pBase->m_pMainPack)->RemoveSerial(pSerial);
        delete pSerial;
    }
    return m_pDocument->EndCommand(nKind, false) ? 1 : 0;
}

qintptr CKalmoroView::OnDeleteIncompatibl(CIncompatibl* pGroup)
{
    CTraceScope trace(u"CKalmoroView::OnDeleteIncompatibl");
    CBase* pBase = GetBase();
    if (!m_pDocument || !pBase || !pGroup || !m_pDocument->BeginCommand(nCommandKindDeleteIncompatibl))
        return 0;
    if (pBase->m_pEditIncompatibl == pGroup)
        pBase->ClearEditPointers();
    CPack* pCommon = pGroup->GetCommonPack();
    CIncompatibls& list = (pCommon ? pCommon : pBase->m_pMainPack)->m_incompatibls;
    if (POSITION pos = list.Find(pGroup))
        list.RemoveAt(pos);
    delete pGroup;
    return m_pDocument->EndCommand(nCommandKindDeleteIncompatibl, false) ? 1 : 0;
}

qintptr CKalmoroView::OnDeleteGroup()
{
    CTraceScope trace(u"CKalmoroView::OnDeleteGroup");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->IsEmpty())
        return 0;
    CShapes listDelete;
    for (CShape* pShape : *pBase->m_pSelectShapes)
        if (pShape != pRoot)
            listDelete.AddTail(pShape);
    listDelete.RemoveNestedShapes(pRoot);
    if (listDelete.IsEmpty() || !m_pDocument->BeginCommand(nCommandKindDeleteGroup))
        return 0;
    ClearSubItemOfParents(listDelete);
    ForgetShapes(listDelete);
    for (CShape* pShape : listDelete) {
        if (pShape->m_pParent)
            pShape->m_pParent->RemoveShape(pShape);
        delete pShape;
    }
    return m_pDocument->EndCommand(nCommandKindDeleteGroup, false) ? 1 : 0;
}

qintptr CKalmoroView::OnEditPack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroView::OnEditPack");
    CBase* pBase = GetBase();
    if (!m_pDocument || !pBase || !pPack)
        return 0;
    if (pPack == pBase->m_pPack) {
        SendWindowMessage(this, nMsgSelectionDrop);
        if (m_pBaseWnd)
            SendWindowMessage(m_pBaseWnd, nMsgSelectionDrop);
        if (pBase->m_pSelectShapes)
            pBase->m_pSelectShapes->RemoveAll();
    } else {
        OnCheckSelect(pPack, false);
        OnShowShape(pPack);
    }
    m_pDocument->DialogPack(pPack);
    return 1;
}

qintptr CKalmoroView::OnEditTask(CTask* pTask)
{
    CTraceScope trace(u"CKalmoroView::OnEditTask");
    CBase* pBase = GetBase();
    if (!m_pDocument || !pBase || !pTask)
        return 0;
    if (!pBase->m_pSelectShapes || !pBase->m_pSelectShapes->Find(pTask))
        OnCheckSelect(pTask, false);
    OnShowShape(pTask);
    m_pDocument->DialogTask(pTask);
    return 1;
}

qintptr CKalmoroView::OnEditShape(qint64 nId)
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nId == 0)
        return 1;
    CShape* pShape = pRoot->m_nId == nId ? pRoot : pRoot->GetShapeById(nId);
    if (pShape)
        SendWindowMessage(this, pShape->IsPack() ? nMsgEditPack : nMsgEditTask, quintptr(nId));
    return 1;
}

qintptr CKalmoroView::OnEditGrid()
{
    if (m_pBaseWnd)
        PostWindowMessage(m_pBaseWnd, nMsgEditGrid);
    return 1;
}
