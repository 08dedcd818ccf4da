// The project archive: one recursive record per pack that carries the whole tree (sub-packs,
// tasks, links, groups, shared assignments, baselines) and, for a root, a header with the
// signature, the schema number and an optional pool copy. Schema 127 is written; schemas
// 8-127 are read through the archive's schema number, which the header sets.
//
// Reading builds into the pack it is called on and keeps the partial tree consistent at
// every step, so that a caller who reads into a fresh pack can simply delete it when the
// archive is refused: every child is attached to its owner as soon as its record is read,
// its parent pointer is its owner, and links and groups sit in the deepest pack that holds
// all their tasks (the pack whose destructor order keeps them valid).
#include "BaseCalss/model/Pack.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/MD5Context.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <QSet>

#include <memory>

namespace {

constexpr qint32 nSchemaWritten = 127;
constexpr quint32 nSchemaOldest = 8;
constexpr unsigned nSchemaTaskUuid = 63;
constexpr int nIdsBadSignature = 25675;
constexpr int nIdsSchemaTooNew = 25680;
constexpr int nIdsSchemaTooOld = 25685;
constexpr unsigned nIdsTooDeepToWrite = 27141;

// Packs nest by recursion, and a root's baselines carry trees of their own. A tree is read
// down to CPack::nMaxDepth, the depth every edit keeps to; all the frames of one read (a
// tree and the baseline trees within it) are bounded as well, so that no file, damaged or
// not, can nest records deeper than the stack allows.
constexpr int nMaxNestedFrames = 2 * (CPack::nMaxDepth + 1);
thread_local int t_nNesting = 0;

class CNestingGuard
{
public:
    CNestingGuard(CArchive& ar, int nDepth)
    {
        if (nDepth > CPack::nMaxDepth || t_nNesting >= nMaxNestedFrames)
            ar.ThrowException(CArchiveException::genericException, QStringLiteral("packs nested too deeply"));
        ++t_nNesting;
    }
    ~CNestingGuard() { --t_nNesting; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;
};

const QString& ProjectSignature()
{
    static const QString strSignature = QStringLiteral("VELMORAX-PRJ");
    return strSignature;
}

qint32 ReadInt32(CArchive& ar)
{
    qint32 nValue = 0;
    ar >> nValue;
    return nValue;
}

qint64 ReadZeroExtended32(CArchive& ar)
{
    quint32 nValue = 0;
    ar >> nValue;
    return qint64(nValue);
}

bool IsInSubtree(const CShape* pShape, const CPack* pPack)
{
    for (const CPack* pParent = pShape->m_pParent; pParent; pParent = pParent->m_pParent) {
        if (pParent == pPack)
            return true;
    }
    return false;
}

// --- header ----------------------------------------------------------------------------

void WriteHeader(CArchive& ar, const CPack& pack, bool bWithPool)
{
    ar << ProjectSignature() << nSchemaWritten;
    if (bWithPool) {
        ar << qint32(pack.m_nTypeReference);
        StoreProjectPool(ar, pack);
    }
}

// The signature and the schema number; the schema is read only after a matching signature.
CPack::EArchiveHeader ReadSignatureAndSchema(CArchive& ar, quint32& nSchema)
{
    QString strSignature;
    ar >> strSignature;
    if (strSignature != ProjectSignature())
        return CPack::EArchiveHeader::NotProject;
    nSchema = quint32(ReadInt32(ar));
    if (nSchema > quint32(nSchemaWritten))
        return CPack::EArchiveHeader::TooNew;
    if (nSchema < nSchemaOldest)
        return CPack::EArchiveHeader::TooOld;
    return CPack::EArchiveHeader::Project;
}

// False when the signature does not match (the pack is untouched); a schema outside 8-127
// is refused with a message and an exception.
bool ReadHeader(CArchive& ar, CPack& pack, bool bWithPool)
{
    quint32 nSchema = 0;
    switch (ReadSignatureAndSchema(ar, nSchema)) {
    case CPack::EArchiveHeader::NotProject:
        VelmMessageBoxId(nIdsBadSignature, MB_OK | MB_ICONEXCLAMATION);
        return false;
    case CPack::EArchiveHeader::TooNew:
        ar.SetSchema(nSchema);
        VelmMessageBoxId(nIdsSchemaTooNew, MB_OK | MB_ICONEXCLAMATION);
        throw CArchiveException(CArchiveException::badIndex);
    case CPack::EArchiveHeader::TooOld:
        ar.SetSchema(nSchema);
        VelmMessageBoxId(nIdsSchemaTooOld, MB_OK | MB_ICONEXCLAMATION);
        throw CArchiveException(CArchiveException::badIndex);
    case CPack::EArchiveHeader::Project:
        break;
    }
    ar.SetSchema(nSchema);
    if (nSchema < 23)
        pack.m_config->m_nStepTime = ReadZeroExtended32(ar);
    if (nSchema < 25) {
        pack.m_nPlanSelect = ReadZeroExtended32(ar);
        const qint64 timeStatus = ReadZeroExtended32(ar);
        if (nSchema >= 15)
            pack.m_timeStatus = timeStatus;
    }
    if (bWithPool) {
        pack.m_nTypeReference = nSchema >= 19 ? ReadInt32(ar) : 1;
        LoadProjectPool(ar, pack);
    }
    return true;
}

// --- the lists of a pack ---------------------------------------------------------------

// Without bWithLinks every link list is written empty.
void WritePack(CPack& pack, CArchive& ar, bool bWithPool, bool bWithBaselines, bool bWithLinks = true)
{
    if (!pack.m_pParent)
        WriteHeader(ar, pack, bWithPool);
    pack.SerializeSettings(ar);
    pack.CShape::Serialize(ar, nullptr);
    ar.WriteInt32Count(pack.m_packs.GetCount());
    for (CPack* pChild : pack.m_packs)
        WritePack(*pChild, ar, false, false, bWithLinks);
    pack.m_tasks.Serialize(ar, nullptr);
    if (bWithLinks)
        pack.m_serials.Serialize(ar, nullptr);
    else
        ar.WriteInt32Count(0);
    pack.m_incompatibls.Serialize(ar, nullptr);
    for (CResourceShareds& shareds : pack.m_resourceShareds)
        shareds.LoadArchive(ar, nullptr);
    if (bWithBaselines)
        pack.m_plans.Serialize(ar);
}

bool ReadPack(CPack& pack, CPack* pOwner, int nDepth, CArchive& ar, CMapShapes& mapShapes, bool bWithPool,
              bool bWithBaselines);

// nDepth is the pack's depth in the tree being read.
void ReadSubPacks(CPack& pack, int nDepth, CArchive& ar, CMapShapes& mapShapes)
{
    const int nCount = ar.ReadInt32Count(16);
    for (int n = 0; n < nCount; ++n) {
        auto pChild = std::make_unique<CPack>();
        // The parent is known before the record is read: its settings are read as a
        // sub-pack's.
        pChild->m_pParent = &pack;
        ReadPack(*pChild, &pack, nDepth + 1, ar, mapShapes, false, false);
        pack.m_packs.AddTail(pChild.release());
    }
}

void ReadTasks(CPack& pack, CArchive& ar, CMapShapes& mapShapes)
{
    const int nCount = ar.ReadInt32Count(16);
    // From schema 63 on every task record carries its uuid.
    const bool bUuidInRecord = ar.GetSchema() >= nSchemaTaskUuid;
    for (int n = 0; n < nCount; ++n) {
        auto pTask = bUuidInRecord ? std::make_unique<CTask>(CShape::SUuidFromReader{}) : std::make_unique<CTask>();
        pTask->Serialize(ar, &mapShapes);
        // The owner is the parent, whatever parent id the record names.
        pTask->m_pParent = &pack;
        CTask* pLoaded = pTask.release();
        pack.m_tasks.AddTail(pLoaded);
        mapShapes.SetAt(pLoaded->m_nId, pLoaded);
    }
}

// Obsolete corridor list of schemas below 17: read and dropped.
void SkipCorridors(CArchive& ar)
{
    const int nCount = ar.ReadInt32Count(16);
    for (int n = 0; n < nCount; ++n)
        SkipLegacyViewRecord(ar);
}

void ReadSerials(CPack& pack, CArchive& ar, const CMapShapes& mapShapes)
{
    const int nCount = ar.ReadInt32Count(16);
    for (int n = 0; n < nCount; ++n) {
        auto pSerial = std::make_unique<CSerial>();
        pSerial->Serialize(ar, &mapShapes);
        if (!pSerial->HasBothEnds()) {
            theLogger.Log(1, u"CPack::Serialize: link %d of %d dropped, an end does not resolve", n + 1, nCount);
            continue;
        }
        CPack* pOwner = pSerial->GetCommonPack();
        (pOwner ? pOwner : &pack)->m_serials.AddTail(pSerial.release());
    }
}

void ReadIncompatibls(CPack& pack, CArchive& ar, const CMapShapes& mapShapes)
{
    const int nCount = ar.ReadInt32Count(4);
    for (int n = 0; n < nCount; ++n) {
        auto pGroup = std::make_unique<CIncompatibl>();
        pGroup->Serialize(ar, &mapShapes);
        if (pGroup->m_tasks.IsEmpty()) {
            theLogger.Log(1, u"CPack::Serialize: group %d of %d dropped, no member resolves", n + 1, nCount);
            continue;
        }
        CPack* pOwner = pGroup->GetCommonPack();
        (pOwner ? pOwner : &pack)->m_incompatibls.AddTail(pGroup.release());
    }
}

// One list of shared assignments; tasks outside the pack's subtree are dropped, since only
// the pack's own tasks can share its resource.
void ReadResourceShareds(CPack& pack, int nKind, CArchive& ar, CMapShapes& mapShapes)
{
    CResourceShareds listRead;
    try {
        listRead.LoadArchive(ar, &mapShapes);
    } catch (...) {
        listRead.DeleteAll();
        throw;
    }
    for (CResourceShared* pShared : listRead) {
        CTasks outside;
        for (CTask* pTask : pShared->m_tasks) {
            if (!IsInSubtree(pTask, &pack))
                outside.AddTail(pTask);
        }
        for (CTask* pTask : outside) {
            theLogger.Log(1, u"CPack::Serialize: task %I64d is outside pack %I64d, dropped from a shared resource",
                          pTask->m_nId, pack.m_nId);
            pShared->m_tasks.Remove(pTask);
        }
        pack.m_resourceShareds[nKind].AddTail(pShared);
    }
    listRead.RemoveAll();
}

void PurgeStaleOpenItems(CPack& pack)
{
    if (!pack.m_config.IsMade())
        return; // the defaults name no open items
    pack.m_config.Get().PurgeOpenItems([&pack](QSet<QString>& setUuids) {
        setUuids.insert(pack.m_strUUID);
        CPacks packs;
        pack.GetAllPacks(packs);
        for (const CPack* pChild : packs)
            setUuids.insert(pChild->m_strUUID);
    });
}

// pOwner is the pack whose list receives this one (null for the pack the caller named, the
// top of the tree at depth 0).
bool ReadPack(CPack& pack, CPack* pOwner, int nDepth, CArchive& ar, CMapShapes& mapShapes, bool bWithPool,
              bool bWithBaselines)
{
    const CNestingGuard guard(ar, nDepth);
    if (mapShapes.IsEmpty()) {
        // The map never grows its table; size it for the shapes the archive can hold (a
        // shape record takes well over 256 bytes), so lookups stay short chains.
        const qint64 nBuckets = qBound(qint64(17), ar.GetBytesLeft() / 256, qint64(1048573));
        mapShapes.InitHashTable(int(nBuckets | 1));
        if (!ReadHeader(ar, pack, bWithPool))
            return false;
    }
    pack.SerializeSettings(ar);
    pack.CShape::Serialize(ar, &mapShapes);
    // The owner is the parent, whatever parent id the record names; set before the
    // children are read, since links and groups find their pack through the parents.
    if (pOwner)
        pack.m_pParent = pOwner;
    const unsigned nSchema = ar.GetSchema();
    ReadSubPacks(pack, nDepth, ar, mapShapes);
    ReadTasks(pack, ar, mapShapes);
    if (nSchema < 17)
        SkipCorridors(ar);
    ReadSerials(pack, ar, mapShapes);
    ReadIncompatibls(pack, ar, mapShapes);
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        if (nKind == typeResourceMachine && nSchema < 37)
            break;
        ReadResourceShareds(pack, nKind, ar, mapShapes);
    }
    if (bWithBaselines || nSchema < 79)
        pack.m_plans.Serialize(ar);
    pack.InvalidateIndex();
    PurgeStaleOpenItems(pack);
    return true;
}

bool SerializePackEntry(CPack* pPack, CArchive& ar, CMapShapes* pMapShapes, bool bWithPool, bool bWithBaselines)
{
    return pPack->Serialize(ar, pMapShapes, bWithPool, bWithBaselines);
}

// Baselines write and read their trees through the plan layer's hook.
const bool g_bPlanHookRegistered = [] {
    g_planTreeIo.pfnSerializePack = &SerializePackEntry;
    return true;
}();

} // namespace

bool CPack::Serialize(CArchive& ar, CMapShapes* pMapShapes, bool bWithPool, bool bWithBaselines)
{
    CTraceScope scope(u"CPack::Serialize");
    Q_UNUSED(g_bPlanHookRegistered);
    if (ar.IsStoring()) {
        // A tree the reader would refuse is never written, so a save leaves the old file.
        if (const int nLevels = GetLevelsBelow(); nLevels > nMaxDepth)
            ar.ThrowException(CArchiveException::genericException,
                              FormatResourceString(nIdsTooDeepToWrite, nLevels, nMaxDepth));
        WritePack(*this, ar, bWithPool, bWithBaselines);
        return true;
    }
    if (pMapShapes)
        return ReadPack(*this, nullptr, 0, ar, *pMapShapes, bWithPool, bWithBaselines);
    CMapShapes mapShapes;
    return ReadPack(*this, nullptr, 0, ar, mapShapes, bWithPool, bWithBaselines);
}

void CPack::StoreBaselineSource(CArchive& ar)
{
    CTraceScope scope(u"CPack::StoreBaselineSource");
    WritePack(*this, ar, true, false, false);
}

QString CPack::GetMD5()
{
    CTraceScope scope(u"CPack::GetMD5");
    // The digest ignores the selected baseline and the temporary sort keys.
    const qint64 nPlanSelect = m_nPlanSelect;
    m_nPlanSelect = 0;
    SetSortKeyAll(0);
    CMemFile file(524288);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        Serialize(ar, nullptr, false, false);
        ar.Close();
    } catch (...) {
        m_nPlanSelect = nPlanSelect;
        throw;
    }
    m_nPlanSelect = nPlanSelect;
    const QByteArray bytes = file.GetData();
    MD5Context context;
    const auto* pData = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Fed in slices: the context counts lengths in 32 bits.
    constexpr qsizetype nSlice = qsizetype(1) << 30;
    for (qsizetype nOffset = 0; nOffset < bytes.size(); nOffset += nSlice)
        context.Update(pData + nOffset, uint32_t(qMin(nSlice, bytes.size() - nOffset)));
    unsigned char digest[16];
    context.Final(digest);
    return MD5Context::DigestText(digest);
}

void CPack::SerializeClipboardSchema(CArchive& ar, CMapShapes& mapShapes)
{
    if (ar.IsStoring()) {
        ar << nSchemaWritten;
        return;
    }
    const quint32 nSchema = quint32(ReadInt32(ar));
    if (nSchema < nSchemaOldest || nSchema > quint32(nSchemaWritten))
        ar.ThrowException(CArchiveException::badIndex, QStringLiteral("clipboard schema out of range"));
    ar.SetSchema(nSchema);
    mapShapes.SetAt(-1, nullptr);
}

CPack::EArchiveHeader CPack::CheckArchiveHeader(CArchive& ar)
{
    quint32 nSchema = 0;
    try {
        return ReadSignatureAndSchema(ar, nSchema);
    } catch (const CArchiveException&) {
        return EArchiveHeader::NotProject;
    }
}
