#include "BaseCalss/model/MoveShapes.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

#include <QSet>

#include <algorithm>

#include <vector>

void ClearSubItemOfParents(CShapes& listShapes)
{
    CTraceScope trace(u"ClearSubItemOfParents");
    QSet<const CShape*> setSelected;
    for (const CShape* pShape : listShapes)
        setSelected.insert(pShape);
    for (CShape* pShape : listShapes) {
        if (!pShape->m_pParent)
            continue;
        CShapes listGroup;
        pShape->GetWithSubItems(listGroup);
        if (listGroup.GetCount() < 2)
            continue;
        std::vector<CShape*> group;
        for (CShape* pMember : listGroup)
            group.push_back(pMember);
        const auto self = std::find(group.begin(), group.end(), pShape);
        if (self == group.end())
            continue;
        const size_t nSelf = size_t(self - group.begin());
        for (size_t i = nSelf + 1; i < group.size(); ++i) {
            if (!setSelected.contains(group[i])) {
                group[i]->m_bSubItem = 0;
                break;
            }
        }
        for (size_t i = nSelf; i-- > 0;) {
            if (!setSelected.contains(group[i])) {
                group[i + 1]->m_bSubItem = 0;
                break;
            }
        }
    }
}

namespace
{
void JoinPack(CShape* pShape, CPack* pTarget)
{
    if (pShape->IsPack()) {
        auto* pPack = static_cast<CPack*>(pShape);
        if (pPack->m_nReferenceMode == 0 && pPack->m_pReference != &g_reference)
            delete pPack->m_pReference;
        pPack->m_pReference = nullptr;
        pPack->m_nReferenceMode = 2;
        pTarget->m_packs.AddTail(pPack);
    } else {
        pTarget->m_tasks.AddTail(static_cast<CTask*>(pShape));
    }
    pShape->m_pParent = pTarget;
    pTarget->RegisterShape(pShape);
}
} // namespace

void MoveShapesIntoPack(CShapes& listShapes, CPack* pTarget, CPack* pSource, int nPosition)
{
    CTraceScope trace(u"MoveShapesIntoPack");
    if (!pTarget)
        return;
    ClearSubItemOfParents(listShapes);
    for (CShape* pShape : listShapes) {
        if (pShape->m_pParent)
            pShape->m_pParent->RemoveShape(pShape);
    }

    if (nPosition >= 0) {
        CShapes listChildren;
        pTarget->GetChildrenSorted(listChildren);
        qint64 nCode = 1;
        qsizetype nIndex = 0;
        const auto numberMoved = [&] {
            for (CShape* pShape : listShapes)
                pShape->m_nWbsCode = nCode++;
        };
        for (CShape* pChild : listChildren) {
            if (nIndex++ == nPosition)
                numberMoved();
            pChild->m_nWbsCode = nCode++;
        }
        if (nPosition >= listChildren.GetCount())
            numberMoved();
    } else {
        // One after another, so that no two moved shapes share a code.
        qint64 nLargest = pTarget->GetMaxChildWbsCode();
        for (CShape* pShape : listShapes)
            pShape->m_nWbsCode = ++nLargest;
    }

    // Each shape joins before the next looks for a free position, so none share one.
    for (CShape* pShape : listShapes) {
        const QPoint point = pTarget->GetFreePertPosition(0);
        pShape->m_pointPert = POINT{qint32(point.x()), qint32(point.y())};
        JoinPack(pShape, pTarget);
    }

    if (pSource)
        SettleMovedShapes(pSource);
}

void SettleMovedShapes(CPack* pSource)
{
    pSource->RehomeSerials();
    pSource->RehomeResourceShareds();
    pSource->RebuildTime(0, true);
}
