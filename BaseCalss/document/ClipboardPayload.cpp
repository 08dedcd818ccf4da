#include "BaseCalss/document/ClipboardPayload.h"

#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <QSet>

namespace
{

constexpr int nArchiveBuffer = 4096;
constexpr qint64 nGrowBytes = 4096;

// The smallest record of a nested pack or a task is far larger; this only keeps a forged
// count from allocating before the archive's own checks see the data end.
constexpr qint64 nMinShapeBytes = 16;

void CollectTasks(const CPack* pPack, QSet<const CTask*>& tasks)
{
    CTasks all;
    pPack->GetAllTasks(all);
    for (const CTask* pTask : all)
        tasks.insert(pTask);
}

} // namespace

qint64 CClipboardPayload::s_nLimit = 0;

CClipboardPayload::CClipboardPayload() = default;

CClipboardPayload::~CClipboardPayload()
{
    Clear();
}

QByteArray CClipboardPayload::Write(const QList<CPack*>& listPacks, const QList<CTask*>& listTasks,
                                    const CSerials& serials, const CIncompatibls& groups,
                                    const CResourceReference& pool)
{
    CMemFile file(nGrowBytes);
    // A limit makes a fixed buffer of that size, which refuses the bytes past it.
    if (s_nLimit > 0) {
        file.Attach(QByteArray(s_nLimit, '\0'));
        file.SetLength(0);
    }
    CArchive ar(&file, CArchive::store, nArchiveBuffer);
    CMapShapes mapUnused;
    CPack::SerializeClipboardSchema(ar, mapUnused);
    ar << qint32(listPacks.size());
    for (CPack* pPack : listPacks)
        pPack->Serialize(ar, nullptr, false, false);
    ar << qint32(listTasks.size());
    for (CTask* pTask : listTasks)
        pTask->Serialize(ar, nullptr);
    const_cast<CSerials&>(serials).Serialize(ar, nullptr);
    const_cast<CIncompatibls&>(groups).Serialize(ar, nullptr);
    ArchiveStoreReference(ar, pool);
    ar.Close();
    return file.GetData();
}

void CClipboardPayload::Read(const QByteArray& bytes)
{
    Clear();
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load, nArchiveBuffer);
    try {
        if (bytes.size() > nMaxBytes)
            ar.ThrowException(CArchiveException::genericException, QStringLiteral("clipboard data too large"));
        CMapShapes mapShapes;
        CPack::SerializeClipboardSchema(ar, mapShapes);
        const int nPacks = ar.ReadInt32Count(nMinShapeBytes);
        for (int n = 0; n < nPacks; ++n) {
            auto* pPack = new CPack;
            m_listPacks.append(pPack);
            if (!pPack->Serialize(ar, &mapShapes, false, false))
                ar.ThrowException(CArchiveException::badClass, QStringLiteral("clipboard pack refused"));
        }
        const int nTasks = ar.ReadInt32Count(nMinShapeBytes);
        for (int n = 0; n < nTasks; ++n) {
            auto* pTask = new CTask;
            m_listTasks.append(pTask);
            pTask->Serialize(ar, &mapShapes);
            mapShapes.SetAt(pTask->m_nId, pTask);
        }
        m_serials.Serialize(ar, &mapShapes);
        m_groups.Serialize(ar, &mapShapes);
        m_pPool = std::make_unique<CResourceReference>();
        ArchiveLoadReference(ar, *m_pPool);
        if (ar.GetBytesLeft() != 0)
            ar.ThrowException(CArchiveException::genericException, QStringLiteral("data after the clipboard pool"));
        CheckConsistent();
        ar.Close();
    } catch (...) {
        ar.Abort();
        Clear();
        throw;
    }
}

// What the archive readers accept one record at a time but a copy never writes: a link that
// joins a task to itself or leaves the read elements, a group whose members are not all its
// own.
void CClipboardPayload::CheckConsistent() const
{
    QSet<const CTask*> tasks;
    for (const CPack* pPack : m_listPacks)
        CollectTasks(pPack, tasks);
    for (const CTask* pTask : m_listTasks)
        tasks.insert(pTask);
    auto refuse = [](const char* pszWhat) {
        throw CArchiveException(CArchiveException::genericException, QString(), QString::fromLatin1(pszWhat));
    };
    for (const CSerial* pSerial : m_serials) {
        if (pSerial->m_pStart == pSerial->m_pFinish || !tasks.contains(pSerial->m_pStart) ||
            !tasks.contains(pSerial->m_pFinish))
            refuse("a clipboard link does not join two copied tasks");
    }
    for (const CIncompatibl* pGroup : m_groups) {
        for (const CTask* pTask : pGroup->m_tasks) {
            if (pTask->m_pIncompatibl != pGroup)
                refuse("a clipboard group shares a task");
        }
    }
}

void CClipboardPayload::Release()
{
    m_listPacks.clear();
    m_listTasks.clear();
    m_serials.RemoveAll();
    m_groups.RemoveAll();
    m_pPool.reset();
}

void CClipboardPayload::Clear()
{
    // Groups and links first: they point into the tasks.
    for (CIncompatibl* pGroup : m_groups)
        delete pGroup;
    m_groups.RemoveAll();
    for (CSerial* pSerial : m_serials)
        delete pSerial;
    m_serials.RemoveAll();
    for (CTask* pTask : m_listTasks)
        delete pTask;
    m_listTasks.clear();
    for (CPack* pPack : m_listPacks)
        delete pPack;
    m_listPacks.clear();
    m_pPool.reset();
}
