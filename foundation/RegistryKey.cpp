#include "foundation/RegistryKey.h"

#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QVariant>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "stored binary values are little-endian in-memory images");

namespace
{
const QString g_strOrganization = QStringLiteral("Velmorax");
const QString g_strApplication = QStringLiteral("Velmorax Project 10.0");
const QString g_strOtherGroup = QStringLiteral("%Other");
// Marks a key that was created but holds nothing yet, so that it still exists.
const QString g_strKeyMarker = QStringLiteral("%Key");
// The value without a name.
const QString g_strDefaultValue = QStringLiteral("%Default");
constexpr unsigned nIdsSettingsNotSaved = 34771;

bool IsAcceptedRoot(HKEY hRootKey)
{
    return hRootKey == HKEY_CLASSES_ROOT || hRootKey == HKEY_CURRENT_USER || hRootKey == HKEY_LOCAL_MACHINE ||
           hRootKey == HKEY_USERS;
}

bool WantsWrite(REGSAM samAccess)
{
    return (samAccess & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
}

// One store per root for the life of the process. QSettings keeps a file's pending changes
// in memory shared by every QSettings object on it; writing the file costs a full rewrite
// (tens of milliseconds), so writes of a lazy accessor are written once, when the accessor
// that made them goes away, instead of once per value.
struct SStores {
    QHash<HKEY, QSettings*> stores;
    QSet<HKEY> dirty;
};

SStores& Stores()
{
    // Never destroyed: QSettings objects must not outlive Qt's own statics at exit, and
    // every accessor writes its changes before it goes.
    static SStores* pStores = new SStores;
    return *pStores;
}

QSettings* CreateStore(HKEY hRootKey)
{
    switch (hRootKey) {
    case HKEY_CURRENT_USER:
        return new QSettings(QSettings::IniFormat, QSettings::UserScope, g_strOrganization, g_strApplication);
    case HKEY_LOCAL_MACHINE:
        return new QSettings(QSettings::IniFormat, QSettings::SystemScope, g_strOrganization, g_strApplication);
    case HKEY_CLASSES_ROOT:
        return new QSettings(QSettings::IniFormat, QSettings::UserScope, g_strOrganization, QStringLiteral("Classes"));
    case HKEY_USERS:
        return new QSettings(QSettings::IniFormat, QSettings::UserScope, g_strOrganization, QStringLiteral("Users"));
    default:
        return nullptr;
    }
}

int g_nStoreRefreshes = 0;

// The store of a root; with bRefresh brought up to date with the file when it holds no
// changes of ours (another instance may have written it). A refresh costs a dozen file
// system calls, so an accessor asks for it once, not for every value.
QSettings* OpenStore(HKEY hRootKey, bool bRefresh)
{
    SStores& stores = Stores();
    QSettings* pStore = stores.stores.value(hRootKey);
    if (!pStore) {
        pStore = CreateStore(hRootKey);
        if (!pStore)
            return nullptr;
        // Each root is its own store: the current user's never shows the machine's values.
        pStore->setFallbacksEnabled(false);
        stores.stores.insert(hRootKey, pStore);
    } else if (bRefresh && !stores.dirty.contains(hRootKey)) {
        ++g_nStoreRefreshes;
        pStore->sync();
    }
    return pStore;
}

// A key or value name as a QSettings key: "/" and "\" would split it into groups.
QString EncodeName(QStringView strName)
{
    QString strResult;
    strResult.reserve(strName.size());
    for (QChar ch : strName) {
        if (ch == u'%')
            strResult += u"%25";
        else if (ch == u'/')
            strResult += u"%2F";
        else if (ch == u'\\')
            strResult += u"%5C";
        else
            strResult += ch;
    }
    return strResult;
}

QString EncodeValueName(const QString& strName)
{
    return strName.isEmpty() ? g_strDefaultValue : EncodeName(strName);
}

// The QSettings group of a key path: the program key is the top of the file.
QString GroupOfKey(const QString& strKey)
{
    const QStringList components = strKey.split(u'\\', Qt::SkipEmptyParts);
    static const QString programKey[] = {QStringLiteral("SOFTWARE"), g_strOrganization, g_strApplication};
    qsizetype nFirst = 0;
    bool bProgramKey = components.size() >= 3;
    for (int i = 0; bProgramKey && i < 3; ++i)
        bProgramKey = components[i].compare(programKey[i], Qt::CaseInsensitive) == 0;
    QStringList groups;
    if (bProgramKey)
        nFirst = 3;
    else
        groups.append(g_strOtherGroup);
    for (qsizetype i = nFirst; i < components.size(); ++i)
        groups.append(EncodeName(components[i]));
    return groups.join(u'/');
}

QString JoinPath(const QString& strGroup, const QString& strKey)
{
    return strGroup.isEmpty() ? strKey : strGroup + u'/' + strKey;
}

QString ValuePath(const QString& strGroup, const QString& strName)
{
    return JoinPath(strGroup, EncodeValueName(strName));
}

bool KeyExists(QSettings& store, const QString& strGroup)
{
    if (store.contains(JoinPath(strGroup, g_strKeyMarker)))
        return true;
    store.beginGroup(strGroup);
    QStringList groups = store.childGroups();
    const bool bHasKeys = !store.childKeys().isEmpty();
    store.endGroup();
    if (strGroup.isEmpty())
        groups.removeAll(g_strOtherGroup);
    return bHasKeys || !groups.isEmpty();
}

// Keeps the settings file private to the user: it holds server addresses, user names and
// paths.
void RestrictToOwner(const QSettings& store)
{
    const QString strFile = store.fileName();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::exists(strFile) && (QFile::permissions(strFile) & others))
        QFile::setPermissions(strFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Creates the missing folders of a path owner-only, one by one from the top, so that the
// umask never opens them to others.
void CreateOwnerOnlyFolders(const QString& strFolder)
{
    const QStringList components = strFolder.split(u'/', Qt::SkipEmptyParts);
    QString strPath;
    for (const QString& strComponent : components) {
        strPath += u'/' + strComponent;
        const QByteArray path = QFile::encodeName(strPath);
        if (mkdir(path.constData(), 0700) == 0)
            chmod(path.constData(), 0700); // the umask may have taken bits of the owner
    }
}

// The user's folder of a store, created owner-only before anything else (even the question
// whether the file may be written) creates it under the umask. The machine's folder is the
// administrator's.
void PrepareOwnerOnlyFolder(HKEY hRootKey, const QString& strFile)
{
    if (hRootKey == HKEY_LOCAL_MACHINE || strFile.isEmpty() || QFileInfo::exists(strFile))
        return;
    CreateOwnerOnlyFolders(QFileInfo(strFile).absolutePath());
}

// The user's settings file is created empty and owner-only before its first write: the
// writer replaces an existing file keeping its mode, so no moment shows the file to others.
void PrepareOwnerOnlyFile(HKEY hRootKey, const QString& strFile)
{
    if (hRootKey == HKEY_LOCAL_MACHINE || strFile.isEmpty() || QFileInfo::exists(strFile))
        return;
    CreateOwnerOnlyFolders(QFileInfo(strFile).absolutePath());
    const QByteArray path = QFile::encodeName(strFile);
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        fchmod(fd, 0600);
        close(fd);
    }
}

QString WriteFailureText(const QString& strFile, int nError)
{
    return FormatResourceString(nIdsSettingsNotSaved, strFile, FileErrorReason(nError, true));
}

// The text of the last write of a store that failed, until it is taken.
QString& LastWriteError()
{
    static QString s_strError;
    return s_strError;
}

bool WriteStore(HKEY hRootKey, QSettings& store)
{
    const QString strFile = store.fileName();
    PrepareOwnerOnlyFile(hRootKey, strFile);
    // QSettings says only that its write failed, never why. The file system is asked first
    // whether a replacing write of the file can go through (and after a failed write, why
    // not); a write that would fail is not tried, and the changes stay in memory.
    int nError = ProbeFileWrite(strFile);
    if (nError == 0) {
        store.sync();
        if (store.status() != QSettings::NoError) {
            nError = ProbeFileWrite(strFile);
            if (nError == 0)
                nError = EIO;
        }
    }
    // Changes that could not be written stay pending: no refresh may sync them past the
    // check above, and the next write tries again.
    if (nError != 0) {
        Stores().dirty.insert(hRootKey);
        LastWriteError() = WriteFailureText(strFile, nError);
        return false;
    }
    Stores().dirty.remove(hRootKey);
    RestrictToOwner(store);
    return true;
}

// A change made: written now, or (lazy) when the accessor goes.
bool Commit(HKEY hRootKey, QSettings& store, bool bLazy)
{
    if (!bLazy)
        return WriteStore(hRootKey, store);
    Stores().dirty.insert(hRootKey);
    return true;
}

void WriteChangedStores()
{
    SStores& stores = Stores();
    const QSet<HKEY> dirty = stores.dirty;
    for (HKEY hRootKey : dirty)
        WriteStore(hRootKey, *stores.stores.value(hRootKey));
}

// The bytes a value holds: a binary value as it is, a text as UTF-16 with its terminating
// zero (what the typed reads see when handed a string value).
bool ValueBytes(const QVariant& value, QByteArray& bytes)
{
    if (value.typeId() == QMetaType::QByteArray) {
        bytes = value.toByteArray();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString strText = value.toString();
        bytes = QByteArray(reinterpret_cast<const char*>(strText.utf16()), (strText.size() + 1) * 2);
        return true;
    }
    return false;
}

} // namespace

CRegistryKey::CRegistryKey() = default;

bool CRegistryKey::Flush()
{
    LastWriteError().clear();
    WriteChangedStores();
    return LastWriteError().isEmpty();
}

void CRegistryKey::NoteUnwritableKey()
{
    QSettings* pStore = Store();
    if (!pStore)
        return;
    const QString strFile = pStore->fileName();
    const int nError = ProbeFileWrite(strFile);
    LastWriteError() = WriteFailureText(strFile, nError != 0 ? nError : EACCES);
}

QString CRegistryKey::TakeWriteError()
{
    return std::exchange(LastWriteError(), QString());
}

CRegistryKey::~CRegistryKey()
{
    WriteChangedStores();
    m_hRootKey = HKEY_CURRENT_USER;
    m_samAccess = KEY_ALL_ACCESS;
    m_bLazy = 1;
    m_strKey.clear();
}

int CRegistryKey::GetStoreRefreshCount()
{
    return g_nStoreRefreshes;
}

QSettings* CRegistryKey::Store() const
{
    const bool bRefresh = m_hFreshRoot != m_hRootKey;
    QSettings* pStore = OpenStore(m_hRootKey, bRefresh);
    if (pStore && bRefresh) {
        PrepareOwnerOnlyFolder(m_hRootKey, pStore->fileName());
        m_hFreshRoot = m_hRootKey;
        m_bWritable = pStore->isWritable();
    }
    return pStore;
}

bool CRegistryKey::SetRootKey(HKEY hRootKey, REGSAM samAccess)
{
    if (!IsAcceptedRoot(hRootKey))
        return false;
    m_hRootKey = hRootKey;
    m_samAccess = samAccess;
    return true;
}

bool CRegistryKey::SetKey(const QString& strKey, bool bCreate)
{
    if (strKey.isEmpty()) {
        m_strKey.clear();
        return true;
    }
    QSettings* pStore = Store();
    if (!pStore) {
        m_nLastError = ErrorInvalidHandle;
        return false;
    }
    if ((bCreate || WantsWrite(m_samAccess)) && !m_bWritable) {
        m_nLastError = ErrorAccessDenied;
        return false;
    }
    const QString strGroup = GroupOfKey(strKey);
    if (!KeyExists(*pStore, strGroup)) {
        if (!bCreate) {
            m_nLastError = ErrorFileNotFound;
            return false;
        }
        pStore->setValue(JoinPath(strGroup, g_strKeyMarker), QString());
        if (!Commit(m_hRootKey, *pStore, m_bLazy != 0)) {
            m_nLastError = ErrorWriteFault;
            return false;
        }
    }
    m_nLastError = ErrorSuccess;
    m_strKey = strKey;
    return true;
}

bool CRegistryKey::HasValue(const QString& strName) const
{
    QSettings* pStore = Store();
    if (!pStore || (WantsWrite(m_samAccess) && !m_bWritable))
        return false;
    return pStore->contains(ValuePath(GroupOfKey(m_strKey), strName));
}

bool CRegistryKey::DeleteSettingsKey(const QString& strKey)
{
    QSettings* pStore = Store();
    if (!pStore || (WantsWrite(m_samAccess) && !m_bWritable))
        return true;
    const QString strGroup = GroupOfKey(strKey);
    if (!KeyExists(*pStore, strGroup))
        return true;
    pStore->beginGroup(strGroup);
    QStringList subkeys = pStore->childGroups();
    if (strGroup.isEmpty())
        subkeys.removeAll(g_strOtherGroup);
    if (!subkeys.isEmpty() || !m_bWritable) {
        pStore->endGroup();
        return false;
    }
    if (strGroup.isEmpty()) {
        for (const QString& strName : pStore->childKeys())
            pStore->remove(strName);
    } else {
        pStore->remove(QString());
    }
    pStore->endGroup();
    return Commit(m_hRootKey, *pStore, m_bLazy != 0);
}

bool CRegistryKey::DeleteSettingsTree(const QString& strKey)
{
    QSettings* pStore = Store();
    if (!pStore) {
        m_nLastError = ErrorInvalidHandle;
        return false;
    }
    const QString strGroup = GroupOfKey(strKey);
    m_nLastError = ErrorSuccess;
    if (!KeyExists(*pStore, strGroup))
        return true;
    // A deletion the file cannot take is not made, not even in memory: the key stays whole.
    const QString strFile = pStore->fileName();
    const int nError = m_bWritable && WantsWrite(m_samAccess) ? ProbeFileWrite(strFile) : EACCES;
    if (nError != 0) {
        LastWriteError() = WriteFailureText(strFile, nError);
        m_nLastError = ErrorAccessDenied;
        return false;
    }
    pStore->beginGroup(strGroup);
    if (strGroup.isEmpty()) {
        // The program key is the top of the file; the keys outside it stay.
        for (const QString& strName : pStore->childKeys())
            pStore->remove(strName);
        for (const QString& strSubkey : pStore->childGroups()) {
            if (strSubkey != g_strOtherGroup)
                pStore->remove(strSubkey);
        }
    } else {
        pStore->remove(QString());
    }
    pStore->endGroup();
    return Commit(m_hRootKey, *pStore, m_bLazy != 0);
}

bool CRegistryKey::DeleteValue(const QString& strName)
{
    QSettings* pStore = Store();
    if (!pStore || !m_bWritable)
        return false;
    const QString strPath = ValuePath(GroupOfKey(m_strKey), strName);
    if (!pStore->contains(strPath))
        return true;
    pStore->remove(strPath);
    return Commit(m_hRootKey, *pStore, m_bLazy != 0);
}

bool CRegistryKey::ReadBytes(const QString& strName, void* pData, qsizetype nSize)
{
    QSettings* pStore = Store();
    if (!pStore)
        return false;
    QByteArray bytes;
    if (!ValueBytes(pStore->value(ValuePath(GroupOfKey(m_strKey), strName)), bytes))
        return false;
    // A shorter value than asked for is never written by the program; it reads as missing
    // rather than as a partly filled record.
    if (bytes.size() != nSize)
        return false;
    std::memcpy(pData, bytes.constData(), size_t(nSize));
    return true;
}

int CRegistryKey::ReadInt(const QString& strName, int nDefault)
{
    qint32 nValue = 0;
    return ReadBytes(strName, &nValue, sizeof(nValue)) ? nValue : nDefault;
}

quint32 CRegistryKey::ReadDword(const QString& strName, quint32 nDefault)
{
    quint32 nValue = 0;
    return ReadBytes(strName, &nValue, sizeof(nValue)) ? nValue : nDefault;
}

bool CRegistryKey::ReadBool(const QString& strName, bool bDefault)
{
    qint32 nValue = 0;
    return ReadBytes(strName, &nValue, sizeof(nValue)) ? nValue != 0 : bDefault;
}

double CRegistryKey::ReadDouble(const QString& strName, double dDefault)
{
    double dValue = 0.0;
    return ReadBytes(strName, &dValue, sizeof(dValue)) ? dValue : dDefault;
}

qint64 CRegistryKey::ReadInt64(const QString& strName, qint64 nDefault)
{
    qint64 nValue = 0;
    return ReadBytes(strName, &nValue, sizeof(nValue)) ? nValue : nDefault;
}

RECT CRegistryKey::ReadRect(const QString& strName, const RECT& rectDefault)
{
    RECT rect;
    return ReadBytes(strName, &rect, sizeof(rect)) ? rect : rectDefault;
}

LOGPEN CRegistryKey::ReadRect(const QString& strName, const LOGPEN& penDefault)
{
    LOGPEN pen;
    return ReadBytes(strName, &pen, sizeof(pen)) ? pen : penDefault;
}

LOGFONTW CRegistryKey::ReadFont(const QString& strName, const LOGFONTW& fontDefault)
{
    LOGFONTW font;
    if (!ReadBytes(strName, &font, sizeof(font)))
        return fontDefault;
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    return font;
}

QString CRegistryKey::ReadString(const QString& strName, const QString& strDefault)
{
    QSettings* pStore = Store();
    if (!pStore) {
        m_nLastError = ErrorInvalidHandle;
        return strDefault;
    }
    const QVariant value = pStore->value(ValuePath(GroupOfKey(m_strKey), strName));
    if (!value.isValid()) {
        m_nLastError = ErrorFileNotFound;
        return strDefault;
    }
    m_nLastError = ErrorSuccess;
    if (value.typeId() != QMetaType::QString)
        return strDefault;
    return value.toString();
}

bool CRegistryKey::ReadStringArray(const QString& strName, QStringList& array)
{
    const QString strText = ReadString(strName, QString());
    if (strText.isEmpty())
        return true;
    array = strText.split(u'#');
    return true;
}

bool CRegistryKey::ReadIntArray(const QString& strName, QList<quint32>& array)
{
    const QString strText = ReadString(strName, QString());
    if (strText.isEmpty())
        return true;
    array.clear();
    for (QStringView strItem : QStringView(strText).split(u'#'))
        array.append(quint32(ReadLeadingInt(strItem)));
    return true;
}

bool CRegistryKey::WriteValue(const QString& strName, const QVariant& value)
{
    QSettings* pStore = Store();
    if (!pStore || !m_bWritable)
        return false;
    const QString strGroup = GroupOfKey(m_strKey);
    if (!KeyExists(*pStore, strGroup))
        return false;
    pStore->setValue(ValuePath(strGroup, strName), value);
    return Commit(m_hRootKey, *pStore, m_bLazy != 0);
}

bool CRegistryKey::WriteBytes(const QString& strName, const void* pData, qsizetype nSize)
{
    return WriteValue(strName, QByteArray(static_cast<const char*>(pData), nSize));
}

bool CRegistryKey::WriteInt(const QString& strName, int nValue)
{
    const qint32 nStored = nValue;
    return WriteBytes(strName, &nStored, sizeof(nStored));
}

bool CRegistryKey::WriteDouble(const QString& strName, double dValue)
{
    return WriteBytes(strName, &dValue, sizeof(dValue));
}

bool CRegistryKey::WriteInt64(const QString& strName, qint64 nValue)
{
    return WriteBytes(strName, &nValue, sizeof(nValue));
}

bool CRegistryKey::WriteRect(const QString& strName, const RECT& rect)
{
    return WriteBytes(strName, &rect, sizeof(rect));
}

bool CRegistryKey::WriteRect(const QString& strName, const LOGPEN& pen)
{
    return WriteBytes(strName, &pen, sizeof(pen));
}

bool CRegistryKey::WriteFont(const QString& strName, const LOGFONTW& font)
{
    return WriteBytes(strName, &font, sizeof(font));
}

bool CRegistryKey::WriteString(const QString& strName, const QString& strValue)
{
    // Texts of any length are kept; a stored text is never cut or refused for its size.
    return WriteValue(strName, QVariant(strValue));
}

bool CRegistryKey::WriteStringArray(const QString& strName, const QStringList& array)
{
    return WriteString(strName, array.join(u'#'));
}

bool CRegistryKey::WriteIntArray(const QString& strName, const QList<quint32>& array)
{
    QStringList items;
    items.reserve(array.size());
    for (quint32 nItem : array)
        items.append(FormatText(u"%d", qint32(nItem)));
    return WriteString(strName, items.join(u'#'));
}

QString IntMapToText(const QMap<int, int>& map)
{
    QStringList pairs;
    pairs.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs.append(FormatText(u"%d;%d", it.key(), it.value()));
    return pairs.join(u'#');
}

void IntMapFromText(const QString& strText, QMap<int, int>& map)
{
    for (QStringView strItem : QStringView(strText).split(u'#')) {
        const qsizetype nKeyEnd = strItem.indexOf(u';');
        QStringView strKey = nKeyEnd < 0 ? strItem : strItem.left(nKeyEnd);
        QStringView strValue;
        if (nKeyEnd >= 0) {
            strValue = strItem.mid(nKeyEnd + 1);
            const qsizetype nValueEnd = strValue.indexOf(u';');
            if (nValueEnd >= 0)
                strValue = strValue.left(nValueEnd);
        }
        map.insert(ReadLeadingInt(strKey), ReadLeadingInt(strValue));
    }
}
