#include "BaseCalss/files/CommandHistory.h"

#include "BaseCalss/files/ByteDelta.h"
#include "BaseCalss/files/CommandState.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/TaskRecordsAhead.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <memory>
#include <optional>
#include <utility>

bool CCommandHistory::s_bSelfTest = false;

namespace
{

constexpr int nArchiveBufferSize = 4096;

// The packs of a project in snapshot order: the direct sub-packs, then the descendants of
// each, and the root last.
void CollectSnapshotPacks(const CPack* pRoot, CPacks& list)
{
    pRoot->GetAllPacks(list);
    list.AddTail(const_cast<CPack*>(pRoot));
}

// The pack with that id: the root, or the first direct sub-pack subtree holding it.
CPack* FindPack(CPack* pRoot, qint64 nId)
{
    if (pRoot->m_nId == nId)
        return pRoot;
    for (CPack* pSub : pRoot->m_packs) {
        if (pSub->m_nId == nId)
            return pSub;
        CPacks descendants;
        pSub->GetAllPacks(descendants);
        for (CPack* pPack : descendants) {
            if (pPack->m_nId == nId)
                return pPack;
        }
    }
    return nullptr;
}

// A tree being read borrows the live root's pool; the pool goes back unless the tree is
// adopted, so that neither tree deletes a pool the other still uses.
class CPoolLoan
{
public:
    CPoolLoan(CPack* pFrom, CPack* pTo) : m_pFrom(pFrom), m_pTo(pTo)
    {
        m_pTo->m_pReference = m_pFrom->m_pReference;
        m_pTo->m_nReferenceMode = m_pFrom->m_nReferenceMode;
        m_pTo->m_nTypeReference = m_pFrom->m_nTypeReference;
    }
    ~CPoolLoan()
    {
        if (m_bAdopted)
            m_pFrom->m_pReference = nullptr;
        else
            m_pTo->m_pReference = nullptr;
    }
    CPoolLoan(const CPoolLoan&) = delete;
    CPoolLoan& operator=(const CPoolLoan&) = delete;
    void Adopt() { m_bAdopted = true; }

private:
    CPack* m_pFrom;
    CPack* m_pTo;
    bool m_bAdopted = false;
};

} // namespace

// --- baseline snapshot -------------------------------------------------------------------

CCommandHistory::CAccelerator::CAccelerator(CPack* pRoot) : m_file(nFileGrowBytes)
{
    CTraceScope trace(u"CCommandHistory::CAccelerator::CAccelerator");
    m_strKey = MakeKey(pRoot);
    CPacks packs;
    CollectSnapshotPacks(pRoot, packs);
    CPacks withPlans;
    for (CPack* pPack : packs) {
        if (!pPack->m_plans.IsEmpty())
            withPlans.AddTail(pPack);
    }
    CArchive ar(&m_file, CArchive::store, nArchiveBufferSize);
    ar.WriteInt32Count(withPlans.GetCount());
    for (CPack* pPack : withPlans) {
        ar << pPack->m_nId;
        pPack->m_plans.Serialize(ar);
    }
    ar.Close();
}

CCommandHistory::CAccelerator::~CAccelerator() = default;

void CCommandHistory::CAccelerator::RestorePlans(CPack* pRoot)
{
    CTraceScope trace(u"CCommandHistory::CAccelerator::RestorePlans");
    m_file.Seek(0, CFile::begin);
    CArchive ar(&m_file, CArchive::load, nArchiveBufferSize);
    const int nCount = ar.ReadInt32Count(12);
    for (int n = 0; n < nCount; ++n) {
        qint64 nId = 0;
        ar >> nId;
        CPlans plans;
        try {
            plans.Serialize(ar);
        } catch (...) {
            plans.RemoveAllDelete();
            throw;
        }
        CPack* pPack = FindPack(pRoot, nId);
        if (!pPack) {
            theLogger.Log(4000, u"CCommandHistory::CAccelerator::RestorePlans: pack %d no longer exists", nId);
            plans.RemoveAllDelete();
            continue;
        }
        pPack->m_plans.RemoveAllDelete();
        while (!plans.IsEmpty()) {
            CPlan* pPlan = plans.RemoveHead();
            pPlan->m_pack.RelinkParents();
            pPack->m_plans.AddTail(pPlan);
        }
    }
    ar.Close();
}

QString CCommandHistory::CAccelerator::MakeKey(const CPack* pRoot)
{
    CPacks packs;
    CollectSnapshotPacks(pRoot, packs);
    QString strKey;
    for (const CPack* pPack : packs) {
        for (const CPlan* pPlan : pPack->m_plans)
            strKey += QStringLiteral("%1:%2:%3;").arg(pPack->m_nId).arg(pPlan->m_nId).arg(pPlan->m_strUuid);
    }
    return strKey;
}

// --- step --------------------------------------------------------------------------------

CCommandHistory::CCommand::CCommand(int nKind, const SCommandState& state, CAccelerator* pAccelerator, QByteArray spare,
                                    std::vector<QByteArray>* pTaskBuffers)
    : m_nKind(nKind), m_file(nFileGrowBytes), m_pAccelerator(pAccelerator)
{
    CTraceScope trace(u"CCommandHistory::CCommand::CCommand");
    CPack* pRoot = state.m_pPack;
    m_nPackId = state.m_pCurrentPack ? state.m_pCurrentPack->m_nId : 0;
    m_nView = state.m_nView == SCommandState::nViewFavorit ? state.m_nFavoritView : state.m_nView;
    m_nWindowStart = state.m_timeWindowStart;
    m_nWindowFinish = state.m_timeWindowFinish;
    // Equal projects give equal bytes only with the temporary sort keys cleared.
    pRoot->SetSortKeyAll(0);
    if (!spare.isEmpty()) {
        // Written over in place: the file must be the buffer's only holder.
        m_file.Attach(spare, nFileGrowBytes);
        spare.clear();
        m_file.SetLength(0);
    }
    std::optional<CTaskRecordsAhead> ahead;
    if (pTaskBuffers)
        ahead.emplace(pRoot, *pTaskBuffers);
    CArchive ar(&m_file, CArchive::store, nArchiveBufferSize);
    pRoot->Serialize(ar, nullptr, false, m_pAccelerator == nullptr);
    ar.Close();
    ahead.reset();
    // The buffer cut to the archive, so that its bytes are shared, never copied, when read.
    m_file.Attach(m_file.Detach(), nFileGrowBytes);
    if (m_pAccelerator)
        ++m_pAccelerator->m_nUses;
}

void CCommandHistory::CCommand::Pack(const CCommand& newer)
{
    if (IsPacked() || newer.IsPacked())
        return;
    // Both archives are shared with the thread, never written again: a buffer reused while
    // the thread still reads it is copied first by its writer.
    m_pending = std::async(std::launch::async, [base = newer.m_file.GetData(), target = m_file.GetData()] {
        return CByteDelta::Make(base, target);
    });
}

QByteArray CCommandHistory::CCommand::Settle()
{
    if (!m_pending.valid())
        return {};
    m_delta = m_pending.get();
    m_bPacked = true;
    return m_file.Detach();
}

bool CCommandHistory::CCommand::Unpack(const CCommand& newer)
{
    if (m_pending.valid()) {
        // The archive is still here: the difference is not needed.
        m_pending.get();
        return true;
    }
    if (!m_bPacked)
        return true;
    QByteArray bytes;
    if (newer.m_bPacked || !CByteDelta::Apply(newer.m_file.GetData(), m_delta, bytes))
        return false;
    m_file.Attach(bytes, nFileGrowBytes);
    m_delta.clear();
    m_bPacked = false;
    return true;
}

QByteArray CCommandHistory::CCommand::TakeBuffer()
{
    if (m_pending.valid())
        m_pending.get();
    return m_bPacked ? QByteArray() : m_file.Detach();
}

CCommandHistory::CCommand::~CCommand()
{
    if (m_pending.valid())
        m_pending.wait();
    if (m_pAccelerator)
        --m_pAccelerator->m_nUses;
}

void CCommandHistory::CCommand::Undo(SCommandState& state)
{
    CTraceScope trace(u"CCommandHistory::CCommand::Undo");
    if (m_bPacked)
        throw CArchiveException(CArchiveException::badSchema, QString(), QStringLiteral("undo step not the newest"));
    CPack* pOld = state.m_pPack;
    auto pFresh = std::make_unique<CPack>();
    {
        CPoolLoan loan(pOld, pFresh.get());
        m_file.Seek(0, CFile::begin);
        CArchive ar(&m_file, CArchive::load, nArchiveBufferSize);
        CMapShapes mapShapes;
        if (!pFresh->Serialize(ar, &mapShapes, false, m_pAccelerator == nullptr))
            throw CArchiveException(CArchiveException::badSchema, QString(), QStringLiteral("undo step signature"));
        ar.Close();
        if (m_pAccelerator)
            m_pAccelerator->RestorePlans(pFresh.get());
        loan.Adopt();
    }
    CPack* pRoot = pFresh.release();
    pRoot->m_strPath = pOld->m_strPath;
    pRoot->m_bReadOnly = pOld->m_bReadOnly;
    state.m_pPack = pRoot;

    // The filters and the current shape pointed into the tree just replaced.
    for (CResourceFilter* pFilter : state.m_pFilters) {
        if (pFilter)
            pFilter->m_listShapes.RemoveAll();
    }
    state.m_pCurrentShape = nullptr;
    state.m_pCurrentPack = nullptr;
    delete pOld;

    state.m_pCurrentPack = m_nPackId == 0 ? pRoot : FindPack(pRoot, m_nPackId);
    state.m_timeMarkerStart = pRoot->m_timeStart;
    state.m_timeMarkerFinish = pRoot->m_timeFinish;
    state.m_timeMarkerStatus = pRoot->m_timeStatus;
    state.m_timeMarkerWindowStart = m_nWindowStart;
    state.m_timeMarkerWindowFinish = m_nWindowFinish;
    state.m_nView = m_nView;
    state.m_timeWindowStart = m_nWindowStart;
    state.m_timeWindowFinish = m_nWindowFinish;
}

// --- history -----------------------------------------------------------------------------

CCommandHistory::~CCommandHistory()
{
    ClearUndo();
    ClearRedo();
    ClearAccelerator();
}

void CCommandHistory::Add(int nKind, const SCommandState& state)
{
    CTraceScope trace(u"CCommandHistory::Add");
    const int nLimit = g_settings.Editor.nQuantityUndo;
    if (nLimit == 0 || nKind == nKindUndo || nKind == nKindRedo)
        return;
    // The difference started by the last step is long done by the next command: its buffer
    // takes the new step.
    Settle(m_listUndo);
    QByteArray spare = std::exchange(m_spare, {});
    if (spare.isEmpty() && !m_listUndo.IsEmpty() && !m_listUndo.GetTail()->IsPacked()) {
        // No buffer to reuse yet: one of the newest step's size and a growth step more, so
        // that the archive is not moved while it grows.
        spare = QByteArray(m_listUndo.GetTail()->m_file.GetLength() + nFileGrowBytes, Qt::Uninitialized);
    }
    Append(m_listUndo,
           new CCommand(nKind, state, GetAccelerator(state.m_pPack, nullptr), std::move(spare), &m_taskBuffers));
    Commit();
    m_listRedoHeld.AddTail(&m_listRedo);
    m_listRedo.RemoveAll();
    if (m_listUndo.GetCount() > nLimit || (s_bSelfTest && m_listUndo.GetCount() > nSelfTestSteps))
        m_pHeadHeld = m_listUndo.RemoveHead();
}

bool CCommandHistory::Drop()
{
    CTraceScope trace(u"CCommandHistory::Drop");
    if (m_listUndo.IsEmpty())
        return false;
    if (m_pHeadHeld)
        m_listUndo.AddHead(std::exchange(m_pHeadHeld, nullptr));
    DeleteNewest(m_listUndo);
    DeleteAll(m_listRedo);
    m_listRedo.AddTail(&m_listRedoHeld);
    m_listRedoHeld.RemoveAll();
    return true;
}

void CCommandHistory::Commit()
{
    DeleteAll(m_listRedoHeld);
    if (m_pHeadHeld) {
        KeepSpare(m_pHeadHeld->TakeBuffer());
        delete std::exchange(m_pHeadHeld, nullptr);
    }
}

bool CCommandHistory::Restore(CTypedPtrListPlus<CCommand*>& listFrom, CTypedPtrListPlus<CCommand*>& listTo,
                              SCommandState& state)
{
    if (listFrom.IsEmpty())
        return false;
    CCommand* pStep = listFrom.GetTail();
    // The lists change only once the step has been read: a step that fails leaves the
    // project and the history as they were.
    auto pCurrent =
        std::make_unique<CCommand>(pStep->m_nKind, state, GetAccelerator(state.m_pPack, pStep->m_pAccelerator),
                                   std::exchange(m_spare, {}), &m_taskBuffers);
    pStep->Undo(state);
    DeleteNewest(listFrom);
    Append(listTo, pCurrent.release());
    return true;
}

void CCommandHistory::DeleteNewest(CTypedPtrListPlus<CCommand*>& list)
{
    CCommand* pStep = list.RemoveTail();
    if (!list.IsEmpty() && !list.GetTail()->Unpack(*pStep)) {
        // Each older step is described by its newer one: none of them can be restored.
        theLogger.Log(2000, u"CCommandHistory: an older step could not be read, %d steps dropped",
                      int(list.GetCount()));
        DeleteAll(list);
    }
    KeepSpare(pStep->TakeBuffer());
    delete pStep;
}

void CCommandHistory::Append(CTypedPtrListPlus<CCommand*>& list, CCommand* pStep)
{
    if (!list.IsEmpty())
        list.GetTail()->Pack(*pStep);
    list.AddTail(pStep);
}

void CCommandHistory::Settle(CTypedPtrListPlus<CCommand*>& list)
{
    for (CCommand* pStep : list)
        KeepSpare(pStep->Settle());
}

void CCommandHistory::DeleteAll(CTypedPtrListPlus<CCommand*>& list)
{
    while (!list.IsEmpty()) {
        CCommand* pStep = list.RemoveHead();
        KeepSpare(pStep->TakeBuffer());
        delete pStep;
    }
}

void CCommandHistory::KeepSpare(QByteArray buffer)
{
    if (buffer.capacity() > m_spare.capacity())
        m_spare = std::move(buffer);
}

bool CCommandHistory::Undo(SCommandState& state)
{
    CTraceScope trace(u"CCommandHistory::Undo");
    return Restore(m_listUndo, m_listRedo, state);
}

bool CCommandHistory::Redo(SCommandState& state)
{
    CTraceScope trace(u"CCommandHistory::Redo");
    return Restore(m_listRedo, m_listUndo, state);
}

void CCommandHistory::ClearUndo()
{
    CTraceScope trace(u"CCommandHistory::ClearUndo");
    Commit();
    DeleteAll(m_listUndo);
}

void CCommandHistory::ClearRedo()
{
    CTraceScope trace(u"CCommandHistory::ClearRedo");
    Commit();
    DeleteAll(m_listRedo);
}

void CCommandHistory::ClearAccelerator()
{
    CTraceScope trace(u"CCommandHistory::ClearAccelerator");
    // Steps keep pointers to the snapshots: they go first.
    Commit();
    DeleteAll(m_listUndo);
    DeleteAll(m_listRedo);
    while (!m_listAccelerator.IsEmpty())
        delete m_listAccelerator.RemoveHead();
}

CCommandHistory::CAccelerator* CCommandHistory::GetAccelerator(CPack* pRoot, CAccelerator* pCandidate)
{
    const QString strKey = CAccelerator::MakeKey(pRoot);
    if (pCandidate && pCandidate->m_strKey == strKey)
        return pCandidate;
    if (!m_listAccelerator.IsEmpty() && m_listAccelerator.GetTail()->m_strKey == strKey)
        return m_listAccelerator.GetTail();
    auto* pAccelerator = new CAccelerator(pRoot);
    m_listAccelerator.AddTail(pAccelerator);
    return pAccelerator;
}
