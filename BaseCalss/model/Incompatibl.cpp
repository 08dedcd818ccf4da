#include "BaseCalss/model/Incompatibl.h"

#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Geometry.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"

CGroup::~CGroup() = default;

void CGroup::RemoveAll()
{
    m_tasks.RemoveAll();
}

CPack* CGroup::GetCommonPack() const
{
    return m_tasks.GetCommonPack();
}

CIncompatibl::~CIncompatibl()
{
    for (CTask* pTask : m_tasks) {
        if (pTask->m_pIncompatibl == this)
            pTask->m_pIncompatibl = nullptr;
    }
    m_tasks.RemoveAll();
}

void CIncompatibl::AddTask(CTask* pTask)
{
    if (!pTask)
        return;
    // A task belongs to at most one group, and a group lists a task once.
    if (pTask->m_pIncompatibl && pTask->m_pIncompatibl != this)
        pTask->m_pIncompatibl->RemoveTask(pTask);
    pTask->m_pIncompatibl = this;
    if (!m_tasks.Contains(pTask))
        m_tasks.AddTail(pTask);
}

void CIncompatibl::RemoveTask(CTask* pTask)
{
    if (!pTask)
        return;
    m_tasks.Remove(pTask);
    if (pTask->m_pIncompatibl == this)
        pTask->m_pIncompatibl = nullptr;
}

LOGPEN CIncompatibl::GetLogPen() const
{
    return g_settings.logpenIncompatibl;
}

void CIncompatibl::SortByFinish()
{
    CTasks sorted;
    while (!m_tasks.IsEmpty()) {
        CTask* pTask = m_tasks.RemoveHead();
        pTask->m_nSortKey = pTask->m_timeFinish;
        if (!sorted.IsEmpty()) {
            const CTask* pLast = sorted.GetTail();
            const bool bSmaller = pTask->m_timeFinish < pLast->m_timeFinish ||
                                  (pTask->m_timeFinish == pLast->m_timeFinish && pTask->m_nId < pLast->m_nId);
            if (bSmaller) {
                for (POSITION position = sorted.GetHeadPosition(); position;) {
                    const POSITION current = position;
                    const CTask* pOther = sorted.GetNext(position);
                    if (pOther->m_timeFinish > pTask->m_timeFinish ||
                        (pOther->m_timeFinish == pTask->m_timeFinish && pOther->m_nId > pTask->m_nId)) {
                        sorted.InsertBefore(current, pTask);
                        pTask = nullptr;
                        break;
                    }
                }
            }
        }
        if (pTask)
            sorted.AddTail(pTask);
    }
    m_tasks.AddTail(&sorted);
}

void CIncompatibl::SaveXML(const CXmlNode& parent) const
{
    const CXmlNode element = parent.AppendChild(parent.GetOwnerDocument().CreateElement(u"incompatible"));
    CShapes shapes;
    for (CTask* pTask : m_tasks)
        shapes.AddTail(pTask);
    SetAttributStringXML(element, u"idrefs_tasks", shapes.GetIdsText());
}

void CIncompatibl::LoadXML(const CXmlNode& element, const CMapShapes& mapShapes)
{
    CTasks tasks;
    tasks.ParseIdsText(GetAttributStringXML(element, u"idrefs_tasks"), mapShapes);
    for (CTask* pTask : tasks)
        AddTask(pTask);
}

void CIncompatibl::Serialize(CArchive& ar, const CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(m_tasks.GetCount());
        for (const CTask* pTask : m_tasks)
            ar << qint64(pTask->m_nId);
        ar << qint64(m_nGroupValue);
        return;
    }
    const unsigned nSchema = ar.GetSchema();
    const int nCount = ar.ReadInt32Count(4);
    for (int n = 0; n < nCount; ++n) {
        qint64 nId = 0;
        if (nSchema < 47) {
            quint32 nValue = 0;
            ar >> nValue;
            nId = qint64(nValue);
        } else {
            ar >> nId;
        }
        // Up to schema 64 negative ids were stored as unsigned 32-bit values, as in the
        // shape records they must match.
        if (nSchema <= 64 && nId >= 2147483648LL)
            nId -= 4294967296LL;
        CShape* pShape = pMapShapes ? pMapShapes->FindShape(nId) : nullptr;
        if (pShape && !pShape->IsPack())
            AddTask(static_cast<CTask*>(pShape));
    }
    m_nGroupValue = 0;
    if (nSchema >= 47) {
        ar >> m_nGroupValue;
    } else if (nSchema >= 9) {
        quint32 nValue = 0;
        ar >> nValue;
        m_nGroupValue = qint64(nValue);
    }
}

void CIncompatibls::Serialize(CArchive& ar, const CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        for (CIncompatibl* pGroup : *this)
            pGroup->Serialize(ar, pMapShapes);
        return;
    }
    const int nCount = ar.ReadInt32Count(4);
    for (int n = 0; n < nCount; ++n) {
        auto* pGroup = new CIncompatibl;
        try {
            pGroup->Serialize(ar, pMapShapes);
        } catch (...) {
            delete pGroup;
            throw;
        }
        if (pGroup->m_tasks.IsEmpty()) {
            // None of its members resolved: a group without tasks belongs to no pack.
            theLogger.Log(1, u"CIncompatibls::Serialize: group %d of %d dropped, no member resolves", n + 1, nCount);
            delete pGroup;
            continue;
        }
        AddTail(pGroup);
    }
}

void CIncompatibls::RemoveAllDelete()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CIncompatibl::GetAnchorPoint(QPoint& point, CTask* pTask, int nViewType, qint64 nOffset) const
{
    point = QPoint();
    if (!pTask)
        return;
    pTask->GetFinishPoint(point, nViewType, nOffset, 0, false);
}

bool CIncompatibl::IsTaskShown(const CTask* pTask, int nViewType)
{
    if (!pTask)
        return false;
    if (nViewType == 0 || nViewType == 1)
        return !pTask->m_pParent || pTask->m_pParent->IsExpanded();
    if (nViewType == 2 || nViewType == 3 || nViewType == 14)
        return pTask->m_nRow != -1;
    return false;
}

bool CIncompatibl::HitTest(QPoint point1, QPoint point2, int nViewType, qint64 tOrigin) const
{
    if (point1 == point2)
        return false;
    const CTask* pPrevious = nullptr;
    for (CTask* pTask : m_tasks) {
        if (!IsTaskShown(pTask, nViewType)) {
            pPrevious = nullptr;
            continue;
        }
        if (pPrevious) {
            QPoint pointFrom;
            QPoint pointTo;
            GetAnchorPoint(pointFrom, const_cast<CTask*>(pPrevious), nViewType, tOrigin);
            GetAnchorPoint(pointTo, pTask, nViewType, tOrigin);
            if (SegmentsIntersect(point1, point2, pointFrom, pointTo))
                return true;
        }
        pPrevious = pTask;
    }
    return false;
}
