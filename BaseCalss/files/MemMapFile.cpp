#include "BaseCalss/files/MemMapFile.h"

#include "foundation/TraceScope.h"
#include "platform/NamedMutex.h"
#include "platform/SharedBlock.h"

#include <cerrno>

CMemMapFile::CMemMapFile() = default;

CMemMapFile::~CMemMapFile()
{
    Close();
}

bool CMemMapFile::Create(const QString& strName, const QString& strMutexName, qint64 nSize)
{
    CTraceScope scope(u"CMemMapFile::Create");
    return Attach(strName, strMutexName, nSize, true);
}

bool CMemMapFile::Open(const QString& strName, const QString& strMutexName, qint64 nSize)
{
    CTraceScope scope(u"CMemMapFile::Open");
    return Attach(strName, strMutexName, nSize, false);
}

bool CMemMapFile::Attach(const QString& strName, const QString& strMutexName, qint64 nSize, bool bCreate)
{
    QMutexLocker locker(&m_cs);
    CloseLocked();
    m_hMapping = std::make_unique<CSharedBlock>();
    bool bOk = bCreate ? m_hMapping->Create(strName, nSize) : m_hMapping->Open(strName, nSize);
    if (bOk) {
        m_pData = m_hMapping->Data();
        m_hMutex = std::make_unique<CNamedMutex>();
        bOk = m_hMutex->Open(strMutexName);
    }
    if (!bOk) {
        const int nError = errno;
        CloseLocked();
        errno = nError;
    }
    return bOk;
}

void* CMemMapFile::Lock(int nTimeoutMs)
{
    QMutexLocker locker(&m_cs);
    if (!m_pData || !m_hMutex) {
        errno = EINVAL;
        return nullptr;
    }
    switch (m_hMutex->Lock(nTimeoutMs)) {
    case CNamedMutex::EAcquired:
        return m_pData;
    case CNamedMutex::EAbandoned:
        m_hMutex->Unlock();
        errno = EOWNERDEAD;
        return nullptr;
    case CNamedMutex::ETimedOut:
        errno = ETIMEDOUT;
        return nullptr;
    case CNamedMutex::EFailed:
        break;
    }
    return nullptr;
}

void CMemMapFile::Unlock()
{
    QMutexLocker locker(&m_cs);
    if (m_hMutex)
        m_hMutex->Unlock();
}

void CMemMapFile::Close()
{
    QMutexLocker locker(&m_cs);
    CloseLocked();
}

bool CMemMapFile::IsOpen() const
{
    QMutexLocker locker(&m_cs);
    return m_pData != nullptr;
}

void CMemMapFile::CloseLocked()
{
    if (m_hMutex) {
        m_hMutex->Close();
        m_hMutex.reset();
    }
    if (m_pData) {
        m_hMapping->Flush();
        m_pData = nullptr;
    }
    if (m_hMapping) {
        m_hMapping->Close();
        m_hMapping.reset();
    }
}
