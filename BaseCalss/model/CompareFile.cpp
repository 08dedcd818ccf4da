#include "BaseCalss/model/CompareFile.h"

#include <cstring>

void CCompareFile::Expect(const char* pExpected, qint64 nExpected)
{
    m_pExpected = pExpected;
    m_nExpected = nExpected;
    m_nPosition = 0;
    m_bEqual = true;
}

qint64 CCompareFile::Read(void*, qint64)
{
    return 0;
}

void CCompareFile::Write(const void* pBuffer, qint64 nCount)
{
    // Once a difference is found the rest is only counted.
    if (m_bEqual && (nCount > m_nExpected - m_nPosition ||
                     (nCount > 0 && std::memcmp(m_pExpected + m_nPosition, pBuffer, size_t(nCount)) != 0)))
        m_bEqual = false;
    m_nPosition += nCount;
}

qint64 CCompareFile::Seek(qint64 nOffset, int nFrom)
{
    m_bEqual = m_bEqual && nFrom == current && nOffset == 0;
    return m_nPosition;
}

void CCompareFile::SetLength(qint64)
{
    m_bEqual = false;
}
