// Arrangement and assistant commands of the document: renumbering, the WBS arrangements,
// moving the selected shape up or down among its siblings, the resource-assignment assistant.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/document/AssistantSheetRunner.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/OutlineKeys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WaitCursor.h"

namespace
{
constexpr int nKindAssistant = 23203; // + the mode 0-5
constexpr int nKindMoveWbsDown = 23259;
constexpr int nKindMoveWbsUp = 23260;
} // namespace

void CKalmoroDoc::OnStartShapeMoveWBSCodeUp()
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::OnStartShapeMoveWBSCodeUp");
    MoveSelectedWbsCode(false);
    theLogger.Log(5000, u" >%s", u"CKalmoroDoc::OnStartShapeMoveWBSCodeUp");
}

void CKalmoroDoc::OnStartShapeMoveWBSCodeDown()
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::OnStartShapeMoveWBSCodeDown");
    MoveSelectedWbsCode(true);
    theLogger.Log(5000, u" >%s", u"CKalmoroDoc::OnStartShapeMoveWBSCodeDown");
}

namespace
{
constexpr int nKindArrangeNumber = 23201;
constexpr int nKindWbsNet = 23256;
constexpr int nKindWbsNumber = 23257;
constexpr int nKindWbsTime = 23258;
constexpr int nKindWbsCode = 23279;
constexpr int nKindWbsName = 23280;

void EndArrangeCommand(CKalmoroDoc& doc, const CPack& main, int nKind, const std::vector<qint64>& keysBefore)
{
    // The tree was in that order and numbering already.
    if (OrderKeys(main) == keysBefore)
        doc.EndCommandUnchanged(nKind);
    else
        doc.EndCommand(nKind, false);
}
} // namespace

void CKalmoroDoc::OnBuildArrangeNumber()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildArrangeNumber");
    if (!BeginCommand(nKindArrangeNumber))
        return;
    CWaitCursor wait;
    CPack* pMain = m_pBase->m_pMainPack;
    const std::vector<qint64> keysBefore = OrderKeys(*pMain);
    pMain->RenumberWbsCodes();
    // A portfolio keeps the numbers of its projects.
    if (!pMain->m_bPortfolio) {
        ArrangeNumber(pMain);
        pMain->SortChildren();
    }
    EndArrangeCommand(*this, *pMain, nKindArrangeNumber, keysBefore);
}

void CKalmoroDoc::RunWbsArrangeCommand(int nKind, int nMode)
{
    if (!BeginCommand(nKind))
        return;
    CWaitCursor wait;
    const std::vector<qint64> keysBefore = OrderKeys(*m_pBase->m_pMainPack);
    ArrangeWBS(nMode);
    EndArrangeCommand(*this, *m_pBase->m_pMainPack, nKind, keysBefore);
}

void CKalmoroDoc::OnBuildWBSArrangeNet()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildWBSArrangeNet");
    RunWbsArrangeCommand(nKindWbsNet, 0);
}

void CKalmoroDoc::OnBuildWBSArrangeTime()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildWBSArrangeTime");
    RunWbsArrangeCommand(nKindWbsTime, 1);
}

void CKalmoroDoc::OnBuildWBSArrangeNumber()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildWBSArrangeNumber");
    RunWbsArrangeCommand(nKindWbsNumber, 2);
}

void CKalmoroDoc::OnBuildWBSArrangeCode()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildWBSArrangeCode");
    RunWbsArrangeCommand(nKindWbsCode, 3);
}

void CKalmoroDoc::OnBuildWBSArrangeName()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildWBSArrangeName");
    RunWbsArrangeCommand(nKindWbsName, 4);
}

void CKalmoroDoc::MoveSelectedWbsCode(bool bDown)
{
    CShapes* pSelect = m_pBase->m_pSelectShapes;
    if (!pSelect || pSelect->GetCount() != 1)
        return;
    CShape* pShape = pSelect->GetHead();
    CPack* pParent = pShape->m_pParent;
    if (!pParent)
        return;
    // The siblings in WBS order first: that sets the sort keys the group is ordered by.
    CShapes listSiblings;
    pParent->GetChildrenSorted(listSiblings);
    CShapes listGroup;
    pShape->GetWithSubItems(listGroup);
    if (listSiblings.IsEmpty() || listGroup.IsEmpty())
        return;
    if (bDown ? listSiblings.GetTail() == listGroup.GetTail() : listSiblings.GetHead() == listGroup.GetHead())
        return;
    const int nKind = bDown ? nKindMoveWbsDown : nKindMoveWbsUp;
    if (!BeginCommand(nKind))
        return;
    pParent->MoveShapeOrder(pShape, bDown);
    EndCommand(nKind, false);
}

namespace
{
// The assistant finished with nothing to do.
constexpr unsigned nIdsAssistantNothingDone = 26633;
} // namespace

void CKalmoroDoc::BuildAssistant(CPack* pPack, int nMode)
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::BuildAssistant");
    if (nMode < 0 || nMode > 5 || !pPack)
        return;
    const int nKind = nKindAssistant + nMode;
    if (!BeginCommand(nKind))
        return;
    // The assistant starts from schedule mark 0 over the pack's tree.
    pPack->SetScheduleMarkAll(0);
    CAssistantSession session(pPack, nMode);
    IAssistantSheetRunner* pSheet = GetAssistantSheetRunner();
    const bool bFinished = pSheet && pSheet->DoModal(session) == IAssistantSheetRunner::nResultFinish;
    const bool bWasModified = IsModified();
    const bool bDone = bFinished && session.Finish() > 0;
    if (bFinished)
        pPack->RebuildTime(3, true);
    // A cancelled assistant is rolled back with its partial work; one that found nothing to
    // do leaves the project's change mark as it was.
    EndCommand(nKind, !bFinished);
    if (bFinished && !bDone)
        SetModifiedFlag(bWasModified);
    if (bFinished && !bDone) {
        if (IsMcpCallRunning() && !IsMcpCallPublishingBoxes())
            g_strCommandMessages = LoadResourceString(nIdsAssistantNothingDone);
        else
            VelmMessageBoxId(int(nIdsAssistantNothingDone), MB_ICONINFORMATION | MB_OK);
    }
    theLogger.Log(5000, u" >%s", u"CKalmoroDoc::BuildAssistant");
}

void CKalmoroDoc::RunAssistantCommand(int nMode)
{
    CBase& base = *m_pBase;
    BuildAssistant(base.m_pPack ? base.m_pPack : base.m_pMainPack, nMode);
}

void CKalmoroDoc::OnBuildAssistantAddEmployee()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantAddEmployee");
    RunAssistantCommand(0);
}

void CKalmoroDoc::OnBuildAssistantRemoveEmployee()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantRemoveEmployee");
    RunAssistantCommand(1);
}

void CKalmoroDoc::OnBuildAssistantAddMachine()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantAddMachine");
    RunAssistantCommand(2);
}

void CKalmoroDoc::OnBuildAssistantRemoveMachine()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantRemoveMachine");
    RunAssistantCommand(3);
}

void CKalmoroDoc::OnBuildAssistantKeepEmployeeRole()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantKeepEmployeeRole");
    RunAssistantCommand(4);
}

void CKalmoroDoc::OnBuildAssistantKeepMachineRole()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAssistantKeepMachineRole");
    RunAssistantCommand(5);
}
