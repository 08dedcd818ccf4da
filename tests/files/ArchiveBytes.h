#pragma once

// Little-endian bytes of an archive, written field by field, for the byte fixtures of
// older file schemas.
#include <QByteArray>
#include <QString>

#include <cppunit/TestAssert.h>

class CArchiveBytes
{
public:
    CArchiveBytes& I32(qint32 nValue) { return Raw(&nValue, 4); }
    CArchiveBytes& U32(quint32 nValue) { return Raw(&nValue, 4); }
    CArchiveBytes& I64(qint64 nValue) { return Raw(&nValue, 8); }
    CArchiveBytes& D(double dValue) { return Raw(&dValue, 8); }
    CArchiveBytes& Byte(quint8 nValue) { return Raw(&nValue, 1); }
    CArchiveBytes& U16(quint16 nValue) { return Raw(&nValue, 2); }
    // The wide text form (short texts only): 0xFF, 0xFFFE, one length byte, UTF-16LE.
    CArchiveBytes& Text(const QString& strText)
    {
        CPPUNIT_ASSERT(strText.size() < 255);
        Byte(0xFF).U16(0xFFFE).Byte(quint8(strText.size()));
        return Raw(strText.utf16(), strText.size() * 2);
    }
    // The narrow text form: length (one byte, or 0xFF and 16 bits), then the bytes.
    CArchiveBytes& Narrow(const QByteArray& bytes)
    {
        if (bytes.size() < 255)
            Byte(quint8(bytes.size()));
        else
            Byte(0xFF).U16(quint16(bytes.size()));
        m_data.append(bytes);
        return *this;
    }
    CArchiveBytes& Texts(int nCount, const QString& strText = QString())
    {
        for (int i = 0; i < nCount; ++i)
            Text(strText);
        return *this;
    }

    QByteArray m_data;

private:
    CArchiveBytes& Raw(const void* pData, qsizetype nSize)
    {
        m_data.append(static_cast<const char*>(pData), nSize);
        return *this;
    }
};
