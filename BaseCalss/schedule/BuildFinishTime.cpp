// Sequential finish-time pass: the tasks of a pack carried out one after another.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Ascending sort key (the earliest start left by the passes), ties by ascending id.
bool IsBefore(const CTask* pFirst, const CTask* pSecond)
{
    if (pFirst->m_nSortKey != pSecond->m_nSortKey)
        return pFirst->m_nSortKey < pSecond->m_nSortKey;
    return pFirst->m_nId < pSecond->m_nId;
}

// Inserts before the first element that sorts after the task.
void InsertInOrder(CTasks& list, CTask* pTask)
{
    for (POSITION position = list.GetHeadPosition(); position;) {
        const POSITION current = position;
        if (IsBefore(pTask, list.GetNext(position))) {
            list.InsertBefore(current, pTask);
            return;
        }
    }
    list.AddTail(pTask);
}

void ChainTasks(CTask* pTask, std::vector<CTask*>& tasks)
{
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    PassChainTasks(chain, tasks);
}

bool IsChainReady(CTask* pTask)
{
    std::vector<CTask*> tasks;
    ChainTasks(pTask, tasks);
    for (const CTask* pMember : tasks)
        if (pMember->m_nScheduleMark != PassCountLinks(pMember->m_serialsPrevious, typeConnectSerial1FSW))
            return false;
    return true;
}

bool Overlaps(const CTask* pX, const CTask* pTask)
{
    return pX->m_timeStart != pX->m_timeFinish && pTask->m_timeStart != pTask->m_timeFinish &&
           pTask->m_timeStart < pX->m_timeFinish && pX->m_timeStart < pTask->m_timeFinish;
}

void QueueOutgoing(const CTask* pTask, std::vector<CSerial*>& queue)
{
    static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                typeConnectSerial4SF};
    for (int nType : types)
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == nType && pSerial->m_pFinish)
                queue.push_back(pSerial);
}

// Places one chosen task: from its earliest start, after every placed task it would
// overlap, but never past its latest finish.
void PlaceTask(CTask* pTask, const CTasks& listPlaced)
{
    qint64 e = pTask->m_timeEarliestStart;
    // Each round moves the task behind a placed task it overlapped; bounded by their number.
    const qsizetype nRounds = listPlaced.GetCount() + 2;
    for (qsizetype nRound = 0; nRound < nRounds; ++nRound) {
        pTask->ChangeStartTime(BuildMinStartTime(pTask, e));
        if (pTask->m_timeFinish > pTask->m_timeLatestFinish) {
            pTask->ChangeFinishTime(pTask->m_timeLatestFinish);
            pTask->AlignNoDelayChain(0);
            return;
        }
        pTask->AlignNoDelayChain(0);
        const CTask* pLastOverlap = nullptr;
        for (const CTask* pX : listPlaced)
            if (pX != pTask && Overlaps(pX, pTask))
                pLastOverlap = pX;
        if (pLastOverlap == nullptr)
            return;
        if (pLastOverlap->m_timeFinish == e)
            return; // no progress possible
        e = pLastOverlap->m_timeFinish;
    }
}

} // namespace

void ParsingFinishTime(CTasks& listTasks, CTasks& listPlaced, qint64 nGroup, SPassReport* pReport)
{
    CTraceScope scope(u"ParsingFinishTime");
    Q_UNUSED(pReport);
    QSet<const CTask*> setPlaced;
    for (const CTask* pTask : listPlaced)
        setPlaced.insert(pTask);

    CTasks listWaiting;
    for (CTask* pTask : listTasks)
        if (pTask->m_nScheduleMark <= 0 && !setPlaced.contains(pTask))
            listWaiting.AddTail(pTask);

    std::vector<CSerial*> queue;
    std::vector<CTask*> chainTasks;
    while (!listWaiting.IsEmpty() || !queue.empty()) {
        // Place the waiting tasks whose chain is ready, front to back.
        POSITION position = listWaiting.GetHeadPosition();
        bool bAny = false;
        while (position) {
            const POSITION current = position;
            CTask* pTask = listWaiting.GetNext(position);
            if (!IsChainReady(pTask))
                continue;
            listWaiting.RemoveAt(current);
            bAny = true;
            PlaceTask(pTask, listPlaced);
            if (!setPlaced.contains(pTask)) {
                InsertInOrder(listPlaced, pTask);
                setPlaced.insert(pTask);
            }
            QueueOutgoing(pTask, queue);
            CSerials chain;
            pTask->GetNoDelayChain(chain);
            for (CSerial* pSerial : chain) {
                CTask* pFinish = pSerial->m_pFinish;
                if (pFinish && !setPlaced.contains(pFinish)) {
                    InsertInOrder(listPlaced, pFinish);
                    setPlaced.insert(pFinish);
                    listWaiting.Remove(pFinish);
                    QueueOutgoing(pFinish, queue);
                }
            }
            position = listWaiting.GetHeadPosition();
        }
        if (queue.empty()) {
            if (!bAny && !listWaiting.IsEmpty()) {
                // No chain can become ready any more: place the rest in order.
                for (CTask* pTask : listWaiting) {
                    PlaceTask(pTask, listPlaced);
                    if (!setPlaced.contains(pTask)) {
                        InsertInOrder(listPlaced, pTask);
                        setPlaced.insert(pTask);
                    }
                }
                listWaiting.RemoveAll();
            }
            continue;
        }
        std::vector<CSerial*> links;
        links.swap(queue);
        for (CSerial* pSerial : links) {
            CTask* pFinish = pSerial->m_pFinish;
            if (--pFinish->m_nScheduleMark == 0 && pFinish->m_nViewOrder == nGroup && !setPlaced.contains(pFinish))
                InsertInOrder(listWaiting, pFinish);
        }
    }
}

qint64 BuildFinishTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport)
{
    CTraceScope scope(u"BuildFinishTime");
    if (pPack == nullptr)
        return timeStatus;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);

    BuildControlTime(pPack, timeStatus, nullptr, pReport);
    BuildLeftTime(pPack, 1, timeStatus, pReport);
    BuildRightTime(pPack, 1, pReport);

    QSet<const CTask*> setInside;
    pPack->m_nViewOrder = 0;
    {
        CShapes listShapes;
        pPack->GetAllShapes(listShapes);
        for (CShape* pShape : listShapes)
            pShape->m_nViewOrder = 0;
    }
    for (CTask* pTask : listTasks) {
        pTask->m_nViewOrder = 0;
        setInside.insert(pTask);
    }

    // Grouping: fixed chains and chains reaching out of the pack are anchors.
    qint64 nGroup = 1;
    QSet<const CSerial*> setCounted;
    std::vector<CTask*> pending;
    std::vector<CTask*> chainTasks;
    std::vector<CTask*> outsideAnchors;
    for (CTask* pTask : listTasks) {
        pTask->m_nSortKey = pTask->m_timeEarliestStart;
        pTask->m_nScheduleMark = pTask->m_serialsPrevious.GetCount();
        if (pTask->m_bFixTime) {
            ChainTasks(pTask, chainTasks);
            for (CTask* pMember : chainTasks)
                pMember->m_nViewOrder = nGroup;
            ++nGroup;
        }
        pending.clear();
        for (CSerial* pSerial : pTask->m_serialsPrevious) {
            if (pSerial->m_pStart == nullptr || setInside.contains(pSerial->m_pStart))
                continue;
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW) {
                ChainTasks(pSerial->m_pStart, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            } else {
                --pTask->m_nScheduleMark;
                setCounted.insert(pSerial);
            }
        }
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && pSerial->m_pFinish &&
                !setInside.contains(pSerial->m_pFinish)) {
                ChainTasks(pSerial->m_pFinish, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            }
        for (CTask* pMember : pending) {
            pMember->m_nViewOrder = nGroup;
            if (!setInside.contains(pMember))
                outsideAnchors.push_back(pMember);
        }
        if (!pending.empty())
            ++nGroup;
    }

    // Anchors: the grouped tasks, placed where they are.
    CTasks listPlaced;
    QSet<const CTask*> setAnchor;
    auto addAnchor = [&](CTask* pTask) {
        if (setAnchor.contains(pTask))
            return;
        setAnchor.insert(pTask);
        InsertInOrder(listPlaced, pTask);
    };
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder != 0)
            addAnchor(pTask);
    for (CTask* pTask : outsideAnchors)
        addAnchor(pTask);
    std::vector<CTask*> anchors;
    for (CTask* pTask : listPlaced)
        anchors.push_back(pTask);
    for (CTask* pAnchor : anchors)
        for (CSerial* pSerial : pAnchor->m_serialsNext)
            if (pSerial->m_pFinish && setInside.contains(pSerial->m_pFinish) && !setCounted.contains(pSerial)) {
                setCounted.insert(pSerial);
                --pSerial->m_pFinish->m_nScheduleMark;
            }

    // The ungrouped predecessors of each anchor form a group of their own.
    for (CTask* pAnchor : anchors) {
        CTasks listGroup;
        std::vector<CTask*> stack{pAnchor};
        QSet<const CTask*> setSeen{pAnchor};
        while (!stack.empty()) {
            CTask* pTask = stack.back();
            stack.pop_back();
            for (CSerial* pSerial : pTask->m_serialsPrevious) {
                CTask* pPrevious = pSerial->m_pStart;
                if (pPrevious == nullptr || setSeen.contains(pPrevious) || !setInside.contains(pPrevious) ||
                    pPrevious->m_nViewOrder != 0)
                    continue;
                setSeen.insert(pPrevious);
                stack.push_back(pPrevious);
                pPrevious->m_nViewOrder = nGroup;
                InsertInOrder(listGroup, pPrevious);
                ChainTasks(pPrevious, chainTasks);
                for (CTask* pMember : chainTasks)
                    if (pMember->m_nViewOrder == 0 && setInside.contains(pMember)) {
                        pMember->m_nViewOrder = nGroup;
                        InsertInOrder(listGroup, pMember);
                        if (!setSeen.contains(pMember)) {
                            setSeen.insert(pMember);
                            stack.push_back(pMember);
                        }
                    }
            }
        }
        if (!listGroup.IsEmpty())
            ParsingFinishTime(listGroup, listPlaced, nGroup, pReport);
        ++nGroup;
    }

    std::vector<CTask*> rest;
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder == 0)
            rest.push_back(pTask);
    std::stable_sort(rest.begin(), rest.end(), IsBefore);
    CTasks listRest;
    for (CTask* pTask : rest)
        listRest.AddTail(pTask);
    ParsingFinishTime(listRest, listPlaced, 0, pReport);

    qint64 timeLast = timeStatus;
    for (const CTask* pTask : listTasks)
        timeLast = std::max(timeLast, pTask->m_timeFinish);
    return timeLast;
}
