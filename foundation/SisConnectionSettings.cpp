#include "foundation/SisConnectionSettings.h"

#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/SettingsWriteReport.h"
#include "foundation/TraceScope.h"
#include "platform/NamedMutex.h"
#include "platform/SharedBlock.h"

#include <QMutex>
#include <QtEndian>

#include <array>
#include <cstring>

QString g_strWebUrl;
QString g_strUserName;
QString g_strPassword;
int g_nClientId = -1;

namespace
{
constexpr qint64 g_nBlockSize = 1564;
constexpr qsizetype g_nFieldChars = 260;
constexpr qsizetype g_nFieldBytes = g_nFieldChars * 2;
constexpr qsizetype g_nClientIdOffset = 3 * g_nFieldBytes;
constexpr int g_nMessageKeyNotCreated = 25785;

const QString g_strBlockName = QStringLiteral("Kalmoro.sis");
const QString g_strMutexName = QStringLiteral("Kalmoro.sis.mutex");

using CBlockBytes = std::array<uchar, g_nBlockSize>;

// The instance's hold on the shared block, kept open from start-up to exit so that the
// block lives as long as any instance runs. m_cs orders the threads of this process, the
// named mutex the processes.
struct SSharedSisBlock {
    QMutex m_cs;
    CSharedBlock m_block;
    CNamedMutex m_mutex;

    bool OpenExisting()
    {
        QMutexLocker locker(&m_cs);
        CloseLocked();
        if (m_block.Open(g_strBlockName, g_nBlockSize) && m_mutex.Open(g_strMutexName))
            return true;
        CloseLocked();
        return false;
    }

    bool CreateOrJoin()
    {
        QMutexLocker locker(&m_cs);
        CloseLocked();
        if (m_block.Create(g_strBlockName, g_nBlockSize) && m_mutex.Open(g_strMutexName))
            return true;
        CloseLocked();
        return false;
    }

    void Close()
    {
        QMutexLocker locker(&m_cs);
        CloseLocked();
    }

    void CloseLocked()
    {
        m_mutex.Close();
        m_block.Close();
    }

    // Writes the whole block; this also repairs a block whose last writer died inside.
    void Write(const CBlockBytes& bytes)
    {
        const CNamedMutex::ELockResult result = Lock();
        if (result != CNamedMutex::EAcquired && result != CNamedMutex::EAbandoned)
            return;
        std::memcpy(m_block.Data(), bytes.data(), bytes.size());
        Unlock();
    }

    CNamedMutex::ELockResult Lock()
    {
        QMutexLocker locker(&m_cs);
        if (!m_block.IsOpen() || !m_mutex.IsOpen())
            return CNamedMutex::EFailed;
        return m_mutex.Lock();
    }

    void Unlock()
    {
        QMutexLocker locker(&m_cs);
        m_mutex.Unlock();
    }
};

SSharedSisBlock g_sisBlock;

void PutText(CBlockBytes& bytes, qsizetype nOffset, const QString& strText)
{
    qsizetype nChars = qMin(strText.size(), g_nFieldChars - 1);
    // Never leave half of a surrogate pair at the cut.
    if (nChars < strText.size() && nChars > 0 && strText[nChars - 1].isHighSurrogate())
        --nChars;
    for (qsizetype i = 0; i < nChars; ++i)
        qToLittleEndian<quint16>(strText[i].unicode(), bytes.data() + nOffset + 2 * i);
}

QString GetText(const CBlockBytes& bytes, qsizetype nOffset)
{
    QString strText;
    for (qsizetype i = 0; i < g_nFieldChars; ++i) {
        const quint16 nChar = qFromLittleEndian<quint16>(bytes.data() + nOffset + 2 * i);
        if (nChar == 0)
            break;
        strText.append(QChar(nChar));
    }
    return strText;
}

CBlockBytes EncodeGlobals()
{
    CBlockBytes bytes{};
    PutText(bytes, 0, g_strWebUrl);
    PutText(bytes, g_nFieldBytes, g_strUserName);
    PutText(bytes, 2 * g_nFieldBytes, g_strPassword);
    qToLittleEndian<qint32>(g_nClientId, bytes.data() + g_nClientIdOffset);
    return bytes;
}

void DecodeGlobals(const CBlockBytes& bytes)
{
    g_strWebUrl = GetText(bytes, 0);
    g_strUserName = GetText(bytes, g_nFieldBytes);
    g_strPassword = GetText(bytes, 2 * g_nFieldBytes);
    g_nClientId = qFromLittleEndian<qint32>(bytes.data() + g_nClientIdOffset);
}

void PublishGlobals()
{
    if (g_sisBlock.CreateOrJoin())
        g_sisBlock.Write(EncodeGlobals());
}

void ReadGlobalsFromSettings()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER, KEY_READ);
    if (!key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), false))
        return;
    g_strUserName = key.ReadString(QStringLiteral("UserName"), g_strUserName);
    g_strPassword = key.ReadString(QStringLiteral("Password"), g_strPassword);
    g_nClientId = key.ReadInt(QStringLiteral("ClinetId"), g_nClientId);
    g_strWebUrl = key.ReadString(QStringLiteral("URLReference"), g_strWebUrl);
    while (g_strWebUrl.endsWith(QLatin1Char('/')))
        g_strWebUrl.chop(1);
}
} // namespace

bool LoadSisConnectionSettings()
{
    CTraceScope scope(u"LoadSisConnectionSettings");
    if (g_sisBlock.OpenExisting()) {
        const CNamedMutex::ELockResult result = g_sisBlock.Lock();
        if (result == CNamedMutex::EAcquired) {
            CBlockBytes bytes{};
            std::memcpy(bytes.data(), g_sisBlock.m_block.Data(), bytes.size());
            g_sisBlock.Unlock();
            DecodeGlobals(bytes);
            return true;
        }
        if (result == CNamedMutex::EAbandoned) {
            // Its last writer died inside: take the settings store's values and write
            // the block anew before anyone else can read the damaged one.
            ReadGlobalsFromSettings();
            const CBlockBytes bytes = EncodeGlobals();
            std::memcpy(g_sisBlock.m_block.Data(), bytes.data(), bytes.size());
            g_sisBlock.Unlock();
            return true;
        }
        g_sisBlock.Close();
    }
    ReadGlobalsFromSettings();
    PublishGlobals();
    return true;
}

bool SaveSisConnectionSettings()
{
    CTraceScope scope(u"SaveSisConnectionSettings");
    PublishGlobals();
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
    if (!key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), true)) {
        VelmMessageBoxId(g_nMessageKeyNotCreated, MB_OK | MB_ICONERROR);
        return false;
    }
    bool bWritten = key.WriteString(QStringLiteral("URLReference"), g_strWebUrl);
    bWritten = key.WriteString(QStringLiteral("UserName"), g_strUserName) && bWritten;
    bWritten = key.WriteInt(QStringLiteral("ClinetId"), g_nClientId) && bWritten;
    // The next instance started after the last one ends reads the connection from the file.
    return FlushSettingsOrReport(key, bWritten);
}

void CloseSisConnectionBlock()
{
    g_sisBlock.Close();
}
