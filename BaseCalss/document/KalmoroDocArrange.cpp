// Arrangement commands of the document: moving the selected shape up or down among its
// siblings.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/Logger.h"

namespace
{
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
