// Search, view filter and sub-item groups of a shape.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/InvalidArgException.h"

namespace {

bool ContainsLower(const QString& strText, const QString& strWord)
{
    return strText.toLower().contains(strWord);
}

} // namespace

// The texts are tried in a fixed order and the first hit ends the search for a word; each
// text is lower-cased per word, so a miss costs O(words x texts).
bool CShape::IsTextMatch(const QString& strText) const
{
    const QStringList words = strText.split(u' ', Qt::SkipEmptyParts);
    for (const QString& strRawWord : words) {
        const QString strWord = strRawWord.toLower();
        bool bFound = ContainsLower(m_strName, strWord) || ContainsLower(m_strCode, strWord)
            || ContainsLower(m_strNotes, strWord) || ContainsLower(GetNumberText(), strWord);
        for (int i = 0; !bFound && i < nUserFields; ++i)
            bFound = ContainsLower(GetUserFieldText(i, true), strWord);
        for (qsizetype i = 0; !bFound && i < m_arrDBDocument.GetSize(); ++i) {
            const CDmsDocument* pDocument = m_arrDBDocument.GetAt(i);
            bFound = ContainsLower(pDocument->m_strName, strWord) || ContainsLower(pDocument->m_strDescription, strWord);
        }
        if (!bFound)
            return false;
    }
    return true;
}

bool CShape::IsFilterIntersect(CResourceReference* pReference, const CResourceFilter& filter,
                               const STimeWindow* pWindow, const QString& strFilterText) const
{
    if (filter.m_listShapes.Contains(const_cast<CShape*>(this)))
        return true;
    if (!strFilterText.isEmpty() && !IsTextMatch(strFilterText))
        return false;
    if (IsTimeWindowSet(pWindow) && (m_timeStart >= pWindow->tTo || GetLastFinishTime() <= pWindow->tFrom))
        return false;
    if (filter.m_bHideTaskCompleted && !(GetPercent() < 1.0))
        return false;
    if (filter.IsProjectKindSelected()) {
        const CPack* pProject = GetProject();
        if (!pProject || !pProject->IsInProjectFilter(filter))
            return false;
    }
    if (filter.IsResourceKindSelected()) {
        return IsAnyResourceInFilter(filter)
            || IsIndirectResourceInFilter(pReference, typeResourceEmployeeRole, filter)
            || IsIndirectResourceInFilter(pReference, typeResourceTeam, filter)
            || IsIndirectResourceInFilter(pReference, typeResourceMachineRole, filter);
    }
    return true;
}

namespace {

// (sort key, id) of a shape, the order of a sub-item group.
bool IsGroupKeyLess(const CShape* pFirst, const CShape* pSecond)
{
    if (pFirst->m_nSortKey != pSecond->m_nSortKey)
        return pFirst->m_nSortKey < pSecond->m_nSortKey;
    return pFirst->m_nId < pSecond->m_nId;
}

// Appends after a smaller last element, else inserts before the first greater one.
void InsertGroupMember(CShapes& listShapes, CShape* pShape)
{
    if (listShapes.IsEmpty() || IsGroupKeyLess(listShapes.GetTail(), pShape)) {
        listShapes.AddTail(pShape);
        return;
    }
    for (POSITION position = listShapes.GetHeadPosition(); position;) {
        const POSITION current = position;
        if (IsGroupKeyLess(pShape, listShapes.GetNext(position))) {
            listShapes.InsertBefore(current, pShape);
            return;
        }
    }
    listShapes.AddTail(pShape);
}

// The shape after the task among its parent's tasks, the parent's sub-packs and the shapes
// below them: the smallest WBS code above the task's own (codes from 2^32 - 1 up are not
// numbered positions and are skipped); the first one found wins a tie.
const CShape* FindNextByWbsCode(const CShape* pTask, const CPack* pParent)
{
    constexpr qint64 nNoPosition = 4294967295;
    CShapes candidates;
    for (CTask* pSibling : pParent->m_tasks)
        candidates.AddTail(pSibling);
    for (CPack* pPack : pParent->m_packs) {
        candidates.AddTail(pPack);
        pPack->GetAllShapes(candidates);
    }
    const CShape* pNext = nullptr;
    for (const CShape* pCandidate : std::as_const(candidates)) {
        const qint64 nCode = pCandidate->m_nWbsCode;
        if (nCode <= pTask->m_nWbsCode || nCode >= nNoPosition)
            continue;
        if (!pNext || nCode < pNext->m_nWbsCode)
            pNext = pCandidate;
    }
    return pNext;
}

} // namespace

void CShape::GetWithSubItems(CShapes& listShapes)
{
    listShapes.AddTail(this);
    if (IsPack() || !m_pParent)
        return;
    const CShape* pNext = FindNextByWbsCode(this, m_pParent);
    if (!m_bSubItem && !(pNext && pNext->m_bSubItem))
        return;

    CShapes children;
    m_pParent->GetChildrenSorted(children);
    const POSITION positionSelf = children.Find(this);
    if (!positionSelf)
        throw CInvalidArgException(QStringLiteral("shape is not among its parent's children"));

    POSITION position = positionSelf;
    children.GetNext(position);
    while (position) {
        CShape* pChild = children.GetNext(position);
        if (!pChild->m_bSubItem)
            break;
        InsertGroupMember(listShapes, pChild);
    }

    if (!m_bSubItem)
        return;
    position = positionSelf;
    children.GetPrev(position);
    while (position) {
        CShape* pChild = children.GetPrev(position);
        InsertGroupMember(listShapes, pChild);
        if (!pChild->m_bSubItem)
            break; // the head of the group
    }
}
