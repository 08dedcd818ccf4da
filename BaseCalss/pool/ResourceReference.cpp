#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/FileSecurity.h"
#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/LockFiles.h"
#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SilentMode.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlFileError.h"
#include "foundation/XmlHelpers.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <optional>

#include <sys/stat.h>

CResourceReference g_reference;
int g_nReferenceVersion = 0;

namespace
{
// The empty pool: every kind root with its first "max_id" (ten steps) and its step.
constexpr char16_t g_strEmptyPool[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      u"<kalmoro_reference version=\"3\">"
                                      u"<calendars max_id=\"0\"/>"
                                      u"<employee_roles max_id=\"10000\" step=\"1000\"/>"
                                      u"<teams max_id=\"10000\" step=\"1000\"/>"
                                      u"<employees max_id=\"1000\" step=\"100\"/>"
                                      u"<materials max_id=\"10000\" step=\"1000\"/>"
                                      u"<machine_roles max_id=\"10000\" step=\"1000\"/>"
                                      u"<machines max_id=\"1000\" step=\"100\"/>"
                                      u"<categorys max_id=\"1000\" step=\"100\"/>"
                                      u"<statuses max_id=\"1000\" step=\"100\"/>"
                                      u"<customers max_id=\"1000\" step=\"100\"/>"
                                      u"</kalmoro_reference>";

constexpr int IDS_POOL_LOCKED = 25720;
constexpr int IDS_POOL_NOT_READABLE = 25740;
constexpr int IDS_POOL_READ_ONLY = 25750;
constexpr int IDS_POOL_ACCESS_DENIED = 25755;

// The last refusal of CheckWritable in this process.
QString g_strLastWritableMessage;

void ShowLoadError(const QString& strText)
{
    theLogger.Log(4000, u"%s", strText);
    if (!g_bSilent && !g_bSuppressMessageBoxes)
        VelmMessageBox(strText, MB_ICONERROR);
}

// Modification time in seconds; -1 when the file's status cannot be read.
qint64 FileTime(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (!info.exists())
        return -1;
    return info.lastModified().toSecsSinceEpoch();
}

bool IsReadOnly(const QFileInfo& info)
{
    // The permission bits only: the user test would pass for the superuser.
    constexpr QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & writeBits);
}

// A pool file never carries a document type declaration: one is refused before anything
// reads the tree, so declared entities are neither expanded nor fetched.
void CheckPoolDocument(const CXmlDocument& document)
{
    for (const CXmlNode& child : document.GetChildNodes()) {
        if (child.GetNodeType() == EXmlNodeType::DocumentType)
            throw CXmlError(Com::E_FAIL, QStringLiteral("A resource pool holds no document type declaration"),
                            QStringLiteral("kalmoro_reference"));
    }
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull() || root.GetNodeName().compare(u"kalmoro_reference", Qt::CaseInsensitive) != 0)
        throw CXmlError(Com::E_FAIL, QStringLiteral("The document element is not \"kalmoro_reference\""),
                        QStringLiteral("kalmoro_reference"));
}

// Writes the bytes to a temporary file beside the target (with the target's file mode) and
// renames it over the target, so a failed write leaves the old file whole. The file is never
// written in place: a folder that takes no new file refuses the save, and the old file stays
// byte for byte. The error names the file and the system's reason.
void WritePoolFileReplacing(const QString& strPath, const QByteArray& bytes)
{
    if (const int nError = WriteFileReplacingErrno(strPath, bytes))
        throw XmlFileWriteError(strPath, nError, QStringLiteral("CResourceReference"));
}

// The permission bits of a file; nothing when its status cannot be read.
std::optional<mode_t> FileMode(const QString& strPath)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(strPath).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 07777;
}
} // namespace

CResourceReference::CResourceReference()
{
    m_pXmlDocument = CXmlDocument::Create();
    if (m_pXmlDocument.IsNull())
        throw CXmlError(Com::E_POINTER, QStringLiteral("The pool document cannot be created"),
                        QStringLiteral("CResourceReference"));
    InitDocumentXML(m_pXmlDocument);
    if (!m_pXmlDocument.LoadXml(g_strEmptyPool))
        throw CXmlError(Com::E_OUTOFMEMORY, QStringLiteral("The empty pool cannot be loaded"),
                        QStringLiteral("CResourceReference"));
}

CResourceReference::~CResourceReference()
{
    if (m_lock.IsLocked())
        m_lock.CLock::Unlock();
    if (m_lock.m_bReferenceLocked || m_lock.m_bProjectLocked)
        m_lock.Unlock();
    ClearCaches();
}

int CResourceReference::LoadFile(const QString& strPath)
{
    CTraceScope scope(u"CResourceReference::LoadFile");
    const qint64 tFile = FileTime(strPath);
    if (tFile < 0)
        return false;

    // The file is read and upgraded in a document of its own that replaces ours only when
    // all went well; on any failure the pool stays as it was, caches included.
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.Load(strPath)) {
        ShowLoadError(document.GetParseError().FormatLoadErrorText(strPath));
        return false;
    }

    CXmlDocument previous = m_pXmlDocument;
    const int nPreviousVersion = g_nReferenceVersion;
    int nPreviousStep[g_nPoolKindCount];
    std::copy(std::begin(m_nStep), std::end(m_nStep), std::begin(nPreviousStep));
    bool bCachesTouched = false;
    QString strError;
    try {
        CheckPoolDocument(document);
        m_pXmlDocument = document;
        Upgrade();
        RepairIds();
        bCachesTouched = true;
        BuildCaches();
    } catch (const CXmlError& error) {
        strError = error.FormatLoadErrorText(strPath);
    } catch (const std::exception& error) {
        theLogger.Log(4000, u"CResourceReference::LoadFile %s", error.what());
        strError = CXmlError::FormatUnknownLoadErrorText(strPath);
    }
    if (!strError.isEmpty()) {
        m_pXmlDocument = previous;
        g_nReferenceVersion = nPreviousVersion;
        std::copy(std::begin(nPreviousStep), std::end(nPreviousStep), std::begin(m_nStep));
        if (bCachesTouched)
            BuildCaches();
        ShowLoadError(strError);
        return false;
    }
    m_strFileName = strPath;
    m_timeFile = tFile;
    return true;
}

int CResourceReference::SaveFile(const QString& strPath)
{
    CTraceScope scope(u"CResourceReference::SaveFile");
    QString strError;
    try {
        RemoveSearchAttributes();
        WritePoolFileReplacing(strPath, m_pXmlDocument.SaveToBytes());
        return true;
    } catch (const CXmlError& error) {
        strError = error.FormatLoadErrorText(strPath);
    } catch (const std::exception& error) {
        theLogger.Log(4000, u"CResourceReference::SaveFile %s", error.what());
        strError = CXmlError::FormatUnknownLoadErrorText(strPath);
    }
    ShowLoadError(strError);
    return false;
}

int CResourceReference::Save()
{
    CTraceScope scope(u"CResourceReference::Save");
    if (m_strFileName.isEmpty()) {
        // A server pool goes back to the server; the caller holds its lock from
        // CheckWritable. A pool without file or server has nowhere to go.
        return IsDB() ? SaveServerPool() : false;
    }
    if (!SaveFile(m_strFileName))
        return false;
    const qint64 tFile = FileTime(m_strFileName);
    if (tFile < 0)
        return false;
    m_timeFile = tFile;
    return true;
}

int CResourceReference::BackupFile()
{
    CTraceScope scope(u"CResourceReference::BackupFile");
    const QString strSuffix =
        QDateTime::currentDateTime().toString(QStringLiteral("'.'yyyy-MM-dd'T'HH_mm_ss'.bak'")).left(128);
    QByteArray bytes;
    if (m_strFileName.isEmpty() || !CRegularFile::ReadAll(m_strFileName, bytes))
        return false;
    // Written whole under a temporary name first: an older backup of the same second is
    // replaced only by a complete copy.
    // The copy is as private as the pool: it takes the pool's file mode.
    const std::optional<mode_t> nMode = FileMode(m_strFileName);
    QSaveFile backup(m_strFileName + strSuffix);
    if (!nMode || !backup.open(QIODevice::WriteOnly))
        return false;
    if (::fchmod(backup.handle(), *nMode) != 0)
        return false;
    if (backup.write(bytes) != bytes.size())
        return false;
    return backup.commit() ? true : false;
}

CResourceReference& CResourceReference::LoadFilteredCopy(const CXmlNode& source, const CResourceFilter& filter)
{
    CTraceScope scope(u"CResourceReference::LoadFilteredCopy");
    const CXmlDocument document =
        CPoolCopy::Read(source.GetXml(), QStringLiteral("CResourceReference::LoadFilteredCopy"));
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool copy has no document element"));

    const CMapResources& mapCalendars = filter.GetMapCalendars();
    int nValue = 0;
    for (const CXmlNode& calendar : root.SelectNodes(g_strCalendarPath)) {
        if (!mapCalendars.Lookup(GetNodeId(calendar), nValue))
            calendar.GetParentNode().RemoveChild(calendar);
    }
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        const CMapResources& mapKind = filter.GetMapResources(nType);
        for (const CXmlNode& item : root.SelectNodes(g_strItemPaths[nType])) {
            if (!mapKind.Lookup(GetNodeId(item), nValue))
                item.GetParentNode().RemoveChild(item);
        }
        RemoveNodesXML(root, g_strEmptyGroupPaths[nType]);
    }
    m_pXmlDocument = document;
    return *this;
}

void CResourceReference::AddKindToFilter(int nType, CResourceFilter& filter)
{
    if (nType < 0 || nType >= g_nPoolKindCount)
        return;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        return;
    for (const CXmlNode& item : root.SelectNodes(g_strItemPaths[nType]))
        filter.AddResource(nType, GetNodeId(item), 0);
}

int CResourceReference::IsResourceExists(int nType, int nId)
{
    return GetNodeResource(nType, nId).IsNull() ? false : true;
}

int CResourceReference::IsChangedOutside()
{
    const CResourceReference& reference = g_reference;
    if (!reference.m_strFileName.isEmpty()) {
        const qint64 tFile = FileTime(reference.m_strFileName);
        if (tFile < 0)
            return false;
        return tFile != reference.m_timeFile ? true : false;
    }
    if (reference.IsDB())
        return reference.IsServerPoolUpdated();
    return true;
}

int CResourceReference::CheckWritable()
{
    CTraceScope scope(u"CResourceReference::CheckWritable");
    CResourceReference& reference = g_reference;
    g_strLastWritableMessage.clear();
    if (!reference.m_strFileName.isEmpty()) {
        if (reference.m_lock.IsLocked())
            return false;
        const QString& strPath = reference.m_strFileName;
        const QFileInfo info(strPath);
        QString strMessage;
        if (!info.exists())
            strMessage = FormatResourceString(IDS_POOL_NOT_READABLE, strPath);
        else if (IsReadOnly(info))
            strMessage = FormatResourceString(IDS_POOL_READ_ONLY, strPath);
        else if (g_bAccessCheck && IsFileWriteDenied(strPath))
            strMessage = FormatResourceString(IDS_POOL_ACCESS_DENIED, strPath);
        else {
            const QString strLockPath = GetLockFilePath(strPath);
            if (reference.m_lock.Lock(strLockPath, g_bAccessCheck != 0, true))
                return true;
            strMessage = FormatResourceString(IDS_POOL_LOCKED, ReadFirstLineOfFile(strLockPath));
        }
        g_strLastWritableMessage = strMessage;
        theLogger.Log(4000, u"%s", strMessage);
        if (!g_bSilent && !g_bSuppressMessageBoxes)
            VelmMessageBox(strMessage, MB_ICONWARNING);
        return false;
    }
    if (reference.IsDB())
        return reference.LockServerPool();
    return true;
}

QString CResourceReference::GetLastWritableMessage()
{
    return g_strLastWritableMessage;
}
