#pragma once

// A file that takes what an archive writes and tells whether it is exactly the expected
// bytes, keeping no copy: asking whether a record would be written as it was before costs
// one pass over its bytes and no memory. The expected bytes belong to the caller and must
// outlive the comparison. Only the archive's own writing may move the position; any other
// seek or a change of length counts as a difference.
#include "platform/File.h"

#include <QByteArray>

class CCompareFile : public CFile
{
public:
    CCompareFile() = default;
    explicit CCompareFile(const QByteArray& expected) { Expect(expected); }
    // A temporary would be gone before the comparison.
    explicit CCompareFile(QByteArray&&) = delete;

    // Starts a new comparison at position 0.
    void Expect(const char* pExpected, qint64 nExpected);
    void Expect(const QByteArray& expected) { Expect(expected.constData(), expected.size()); }
    void Expect(QByteArray&&) = delete;
    // Whether everything written so far is exactly the expected bytes, all of them.
    bool IsEqual() const { return m_bEqual && m_nPosition == m_nExpected; }

    qint64 Read(void* pBuffer, qint64 nCount) override;
    void Write(const void* pBuffer, qint64 nCount) override;
    qint64 Seek(qint64 nOffset, int nFrom) override;
    qint64 GetPosition() const override { return m_nPosition; }
    qint64 GetLength() const override { return m_nPosition; }
    void SetLength(qint64 nNewLength) override;
    void Close() override {}
    void Abort() override {}

private:
    const char* m_pExpected = nullptr;
    qint64 m_nExpected = 0;
    qint64 m_nPosition = 0;
    bool m_bEqual = true;
};
