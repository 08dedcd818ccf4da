// Editing-mode commands of the document: the insertion contexts handed to the view, a new
// subproject around the selection, moving shapes into and out of subprojects, scrolling the
// view to a date, the project in the properties panel and the saved-view dialogs. Most only
// set the interaction context and ask the view; the moves into a new subproject and out of
// a subproject change the tree themselves, each in one bracket.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ReserveWalkInPart.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QPoint>
#include <QSet>

#include <algorithm>

namespace
{
constexpr int nKindMoveInNewPack = 23234;
constexpr int nKindMoveOutPack = 23235;
// Insertion kinds of m_typeNewShape.
constexpr int nNewTask = 0;
constexpr int nNewFileTask = 2;
constexpr int nNewFilePack = 3;
constexpr int nNewDBTask = 4;
constexpr int nNewDBPack = 5;
constexpr int nNewPack = 6;
// The insertion position after the last row.
constexpr qint32 nInsertAfterLast = 99999;

quint64 PointerParam(const void* p)
{
    return quint64(reinterpret_cast<quintptr>(p));
}

// The line the first view's lookup writes before each message to the view.
void TraceFirstView()
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::GetFirstView");
}

bool IsVarianceView(int nTypeControl)
{
    return nTypeControl == 3 || nTypeControl == 16 || nTypeControl == 17;
}

// A pack that is not a project of a portfolio: none, the portfolio root or a combined
// project.
bool IsOutsideProjects(const CPack* pPack)
{
    return !pPack || pPack->m_bPortfolio || pPack->m_bCombine;
}

// Appends a shape that has left its pack as the pack's last child: the largest WBS code of
// the pack's tasks and sub-packs + 1, the first free network position of the pack; a pack
// keeps no pool of its own.
void AppendShapeToPack(CPack& pack, CShape* pShape)
{
    pShape->m_nWbsCode = pack.GetMaxChildWbsCode() + 1;
    const QPoint point = pack.GetFreePertPosition(0);
    pShape->m_pointPert.x = point.x();
    pShape->m_pointPert.y = point.y();
    if (pShape->IsPack()) {
        auto* pPack = static_cast<CPack*>(pShape);
        pPack->SetReference(2, nullptr);
        pack.m_packs.AddTail(pPack);
    } else {
        pack.m_tasks.AddTail(static_cast<CTask*>(pShape));
    }
    pShape->m_pParent = &pack;
    pack.RegisterShape(pShape);
}

// The selection without shapes whose ancestor is selected too, in outline order.
void CopySelectionOutline(const CShapes& listSelect, CPack* pMain, CShapes& listShapes)
{
    for (CShape* pShape : listSelect)
        listShapes.AddTail(pShape);
    listShapes.RemoveNestedShapes(pMain);
    SortShapesByOutline(listShapes);
}
} // namespace

qint64 CKalmoroDoc::GetStatusDate() const
{
    return GetProjectPack()->m_timeStatus;
}

void CKalmoroDoc::StartNewShape(int nTypeNewShape)
{
    CBase& base = *m_pBase;
    const int nTypeNewShapeBefore = base.m_typeNewShape;
    base.m_typeNewShape = nTypeNewShape;
    base.m_nInteractionWord[1] = GetStatusDate();
    base.m_nInteractionWord[2] = 0;
    base.m_nInteractionInt[3] = nInsertAfterLast;
    TraceFirstView();
    SendViewMessage(CDocumentView::nMsgNewShape, 0, false);
    base.m_typeNewShape = nTypeNewShapeBefore;
}

void CKalmoroDoc::ShowTimeInView(qint64 time)
{
    TraceFirstView();
    PostViewMessage(CDocumentView::nMsgShowTime, quint64(time));
    TraceFirstView();
    PostViewMessage(CDocumentView::nMsgUpdateCtrl, 0);
}

void CKalmoroDoc::OnStartProject()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartProject");
    CBase& base = *m_pBase;
    TraceFirstView();
    SendViewMessage(CDocumentView::nMsgResetSelectShape, 0, false);
    if (IsVarianceView(base.GetControl())) {
        CPack* pMain = base.m_pMainPack;
        const CPlan* pPlan = pMain->m_plans.FindPlan(pMain->m_nPlanSelect);
        TraceFirstView();
        if (m_pView)
            m_pView->SendMessageParams(CDocumentView::nMsgDialogPlan, pPlan ? PointerParam(&pPlan->m_pack) : 0,
                                       PointerParam(pMain));
        return;
    }
    TraceFirstView();
    SendViewMessage(CDocumentView::nMsgEditPack, PointerParam(base.m_pPack), false);
}

void CKalmoroDoc::OnStartNewTask()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartNewTask");
    StartNewShape(nNewTask);
}

void CKalmoroDoc::OnStartFileTask()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartFileTask");
    StartNewShape(nNewFileTask);
}

void CKalmoroDoc::OnStartDBTask()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartDBTask");
    StartNewShape(nNewDBTask);
}

void CKalmoroDoc::OnStartFilePack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartFilePack");
    StartNewShape(nNewFilePack);
}

void CKalmoroDoc::OnStartDBPack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartDBPack");
    StartNewShape(nNewDBPack);
}

void CKalmoroDoc::OnStartNewPack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartNewPack");
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    const qsizetype nSelected = pSelect ? pSelect->GetCount() : 0;
    if (nSelected == 0 || (nSelected == 1 && pSelect->GetHead()->IsPack()))
        StartNewShape(nNewPack);
    else
        OnStartShapeMoveInNewPack();
}

void CKalmoroDoc::OnStartShapeMoveInNewPack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShapeMoveInNewPack");
    CBase& base = *m_pBase;
    if (!base.m_pSelectShapes || base.m_pSelectShapes->IsEmpty())
        return;
    CPack* pMain = base.m_pMainPack;
    CShapes listShapes;
    CopySelectionOutline(*base.m_pSelectShapes, pMain, listShapes);
    // The project root has no parent to hold the new subproject.
    if (listShapes.IsEmpty() || !listShapes.GetHead()->m_pParent)
        return;
    CShape* pFirst = listShapes.GetHead();
    CPack* pParent = pFirst->m_pParent;
    // The new pack nests the shapes one level deeper.
    if (!AcceptsPackDepth(pParent->GetDepthWith(listShapes) + 1))
        return;
    if (!BeginCommand(nKindMoveInNewPack))
        return;
    qint64 nWbsCode = pFirst->m_nWbsCode;
    for (const CShape* pShape : listShapes)
        nWbsCode = std::min(nWbsCode, pShape->m_nWbsCode);
    CPack* pPack = pParent->NewPack(pMain, nWbsCode, QPoint(pFirst->m_pointPert.x, pFirst->m_pointPert.y),
                                    pFirst->m_timeStart, pFirst->m_timeFinish);
    pPack->m_bFixTime = 0;
    pPack->m_timeLastFinish = pFirst->m_timeFinish;
    if (listShapes.GetCount() == 1)
        pPack->m_strName = pFirst->m_strName;
    {
        // The move's forward pass runs after the tree has changed; its network serves the
        // bracket end's passes over the same tree (the bracket ends the keeping before a
        // roll-back or its idle work).
        CPassNetworkScope networks;
        // Where the bracket end walks the reserve pass over the memory in part (it writes every
        // task's path weights), the move's pass leaves the weights and redoes in part too.
        if (m_bFuseFloatPasses && CanWalkReserveInPart(nKindMoveInNewPack, pMain)) {
            MoveShapesIntoPack(listShapes, pPack, nullptr, -1);
            pMain->RehomeSerials();
            pMain->RehomeResourceShareds();
            PassRebuildMovedTree(pMain);
        } else {
            MoveShapesIntoPack(listShapes, pPack, pMain, -1);
        }
        EndCommand(nKindMoveInNewPack, false);
    }
    TraceFirstView();
    SendViewMessage(CDocumentView::nMsgEditShape, quint64(pPack->m_nId), false);
}

void CKalmoroDoc::OnStartNewConnect()
{
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    const qsizetype nSelected = pSelect ? pSelect->GetCount() : 0;
    if (nSelected > 1 || (nSelected == 1 && pSelect->GetHead()->IsPack())) {
        QList<CShape*> listShapes;
        for (CShape* pShape : *pSelect)
            listShapes.append(pShape);
        BuildConnects(listShapes);
        return;
    }
    PostViewMessage(CDocumentView::nMsgNewConnect, 0);
}

void CKalmoroDoc::OnStartShapeMoveInPack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShapeMoveInPack");
    CBase& base = *m_pBase;
    CPack* pMain = base.m_pMainPack;
    CPacks listAll;
    pMain->GetAllPacks(listAll);
    QSet<const CPack*> setRefused;
    const CShapes* pSelect = base.m_pSelectShapes;
    if (pSelect && !pSelect->IsEmpty()) {
        const CPack* pParent = pSelect->GetHead()->m_pParent;
        if (pParent && pParent != pMain)
            setRefused.insert(pParent);
        for (CShape* pShape : *pSelect) {
            if (!pShape->IsPack())
                continue;
            auto* pPack = static_cast<CPack*>(pShape);
            setRefused.insert(pPack);
            CPacks listBelow;
            pPack->GetAllPacks(listBelow);
            for (const CPack* pBelow : listBelow)
                setRefused.insert(pBelow);
        }
    }
    QList<CPack*> listOffered;
    for (CPack* pPack : listAll)
        if (!setRefused.contains(pPack))
            listOffered.append(pPack);

    CEditCommandDialogs* pDialogs = GetEditCommandDialogs();
    qint64 nChosenId = 0;
    if (!pDialogs || !pDialogs->SearchPack(nIdsMoveInPackTitle, listOffered, nChosenId))
        return;
    const auto it = std::find_if(listOffered.cbegin(), listOffered.cend(),
                                 [nChosenId](const CPack* pPack) { return pPack->m_nId == nChosenId; });
    if (it == listOffered.cend())
        return;
    TraceFirstView();
    SendViewMessage(CDocumentView::nMsgMoveInPack, PointerParam(*it), false);
}

void CKalmoroDoc::OnStartShapeMoveOutPack()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShapeMoveOutPack");
    CBase& base = *m_pBase;
    CPack* pMain = base.m_pMainPack;
    if (!base.m_pSelectShapes || base.m_pSelectShapes->IsEmpty())
        return;
    CShapes listSelect;
    CopySelectionOutline(*base.m_pSelectShapes, pMain, listSelect);

    if (pMain->m_bPortfolio) {
        // A shape may only move within a project: neither a project itself nor a shape
        // that would land beside the projects.
        for (const CShape* pShape : listSelect) {
            const CPack* pParent = pShape->m_pParent;
            if (IsOutsideProjects(pParent) || IsOutsideProjects(pParent->m_pParent)) {
                VelmMessageBoxId(int(nIdsMoveOutRefused), MB_ICONEXCLAMATION,
                                 LoadResourceString(m_bCombine ? nIdsPortfolioCombined : nIdsPortfolio));
                return;
            }
        }
    }
    // Only shapes below a subproject of the document's tree have a level to move up to.
    CShapes listShapes;
    for (CShape* pShape : listSelect) {
        const CPack* pParent = pShape->m_pParent;
        if (pParent && pParent != pMain && pParent->m_pParent && pMain->IsAncestorOf(pParent))
            listShapes.AddTail(pShape);
    }
    if (listShapes.IsEmpty())
        return;

    if (!BeginCommand(nKindMoveOutPack))
        return;
    ClearSubItemOfParents(listShapes);
    for (CShape* pShape : listShapes) {
        CPack* pParent = pShape->m_pParent;
        CPack* pGrandParent = pParent->m_pParent;
        pParent->RemoveShape(pShape);
        pShape->m_pParent = nullptr;
        AppendShapeToPack(*pGrandParent, pShape);
    }
    pMain->UpdateTimeFromChildren();
    pMain->RehomeSerials();
    pMain->RehomeResourceShareds();
    {
        // The bracket end's passes over the tree as it now stands keep their networks for the
        // next command (the bracket ends the keeping before a roll-back or its idle work).
        CPassNetworkScope networks;
        EndCommand(nKindMoveOutPack, false);
    }

    const int nControl = base.GetControl();
    const bool bViewShowsShape = (nControl >= 0 && nControl <= 3) || nControl == 16 || nControl == 17;
    const qint64 nId = listShapes.GetHead()->m_nId;
    if (listShapes.GetCount() == 1 && nId != -1 && bViewShowsShape) {
        if (m_pView)
            m_pView->PumpOneMessage();
        TraceFirstView();
        PostViewMessage(CDocumentView::nMsgEditShape, quint64(nId));
    }
}

void CKalmoroDoc::OnStartShowControlTime()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShowControlTime");
    ShowTimeInView(GetStatusDate());
}

void CKalmoroDoc::OnStartShowNow()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShowNow");
    ShowTimeInView(GetTodayModelTime());
}

void CKalmoroDoc::OnStartShowStart()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShowStart");
    ShowTimeInView(m_pBase->m_pMainPack->m_timeStart);
}

void CKalmoroDoc::OnStartShowFinish()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartShowFinish");
    ShowTimeInView(m_pBase->m_pMainPack->m_timeFinish);
}

void CKalmoroDoc::OnDialogInfo()
{
    SendViewMessage(CDocumentView::nMsgDialogInfo, 0, false);
}

void CKalmoroDoc::OnFavoritCreate()
{
    CTraceScope trace(u"CKalmoroDoc::OnFavoritCreate");
    CBase& base = *m_pBase;
    CEditCommandDialogs* pDialogs = GetEditCommandDialogs();
    if (!pDialogs)
        return;
    int nResult = 0;
    if (base.m_typeControl == CBase::nTypeControlFavorit) {
        const QString strShown = base.m_pFavorit ? base.m_pFavorit->m_strName : QString();
        int nChoice = -1;
        QString strName;
        if (pDialogs->NameFavoritExt(strShown, nChoice, strName) &&
            (nChoice == CEditCommandDialogs::nChoiceReplace || nChoice == CEditCommandDialogs::nChoiceNew))
            nResult = FavoritCreate(strName, nChoice == CEditCommandDialogs::nChoiceReplace);
    } else {
        QString strName = GetViewTypeText(base.GetControl());
        if (pDialogs->NameFavorit(strName))
            nResult = FavoritCreate(strName, false);
    }
    if (nResult)
        ShowFavoritHint();
}

void CKalmoroDoc::OnFavoritManage()
{
    CTraceScope trace(u"CKalmoroDoc::OnFavoritManage");
    CBase& base = *m_pBase;
    CEditCommandDialogs* pDialogs = GetEditCommandDialogs();
    if (!pDialogs)
        return;
    const CArrFavorit& arrFavorit = base.m_pMainPack->m_arrFavorit;
    CArrFavorit arrCopy;
    arrCopy.Copy(arrFavorit);
    const CFavorit* pCurrent = nullptr;
    if (base.m_typeControl == CBase::nTypeControlFavorit && base.m_pFavorit) {
        for (qsizetype i = 0; i < arrFavorit.GetSize(); ++i)
            if (arrFavorit.GetAt(i) == base.m_pFavorit)
                pCurrent = arrCopy.GetAt(i);
    }
    if (pDialogs->ManageFavorits(arrCopy, pCurrent) && FavoritApply(arrCopy, pCurrent))
        ShowFavoritHint();
}
