#pragma once

#include "foundation/WinRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QSettings;

// Root keys, numbered as the system numbers them. The settings store accepts the first
// four; the other two exist so that a caller handing them in is refused, not misrouted.
using HKEY = quint32;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Access rights asked for when a key is opened. Only the write rights have an effect here:
// a key in a settings file that cannot be written does not open with them.
using REGSAM = quint32;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001u;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002u;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004u;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008u;
inline constexpr REGSAM KEY_NOTIFY = 0x0010u;
inline constexpr REGSAM KEY_READ = 0x20019u;
inline constexpr REGSAM KEY_WRITE = 0x20006u;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003Fu;

// The registry key of the program, relative to the current user's or the local machine's root.
inline constexpr char16_t VELM_REGISTRY_KEY[] = u"SOFTWARE\\Velmorax\\Velmorax Project 10.0";

// Typed access to one key of the settings store. Created on the stack for one load or save;
// it keeps no key open between calls. Changes are visible to every accessor at once; the
// file is written when the accessor that made them goes away (lazy, the default: one file
// write for a whole save) or after each change when the lazy flag is off.
//
// Storage: each root is an INI file read and written through QSettings. The current user's
// root is the user's "Velmorax/Velmorax Project 10.0.ini" (XDG config folder), the local
// machine's the same file in the system folder (/etc/xdg), which only an administrator
// writes; the other two roots get "Classes.ini" and "Users.ini" beside the user's file.
// The program key "SOFTWARE\Velmorax\Velmorax Project 10.0" is the top of each file and its
// subkeys are groups ("Settings", "Settings.627"); other key paths live under the group
// "%Other". Value names are keys; "/", "\" and "%" in names are written as %2F, %5C, %25.
// Numbers, rectangles and fonts are binary values (QByteArray of exactly their in-memory
// size, little-endian), texts are strings. The user's file is kept owner-only (0600).
// Names compare case-sensitively, unlike the Windows registry: write and read with the
// same spelling.
class CRegistryKey
{
public:
    // Result codes kept in m_nLastError, numbered as the system's error codes.
    enum : qint32 {
        ErrorSuccess = 0,
        ErrorFileNotFound = 2,
        ErrorAccessDenied = 5,
        ErrorInvalidHandle = 6,
        ErrorWriteFault = 29,
    };

    CRegistryKey();
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Accepts only the four roots above; any other root changes nothing and gives false.
    bool SetRootKey(HKEY hRootKey, REGSAM samAccess = KEY_ALL_ACCESS);
    // Empty path: clears the key. Otherwise opens (or, with bCreate, creates) the key and
    // keeps its path; on failure the previous path stays and m_nLastError tells why.
    bool SetKey(const QString& strKey, bool bCreate = false);
    bool HasValue(const QString& strName) const;
    // Deletes the key strKey (with its values, not recursively). A key that cannot be
    // opened counts as deleted; a key that still has subkeys stays and gives false.
    bool DeleteSettingsKey(const QString& strKey);
    // Deletes the key strKey with its values and all its subkeys. True when the key is gone
    // afterwards (a missing key counts as deleted); false, with nothing changed, when its file
    // cannot be written (m_nLastError is ErrorAccessDenied, the reason kept for TakeWriteError).
    bool DeleteSettingsTree(const QString& strKey);
    // Removes one value of the current key; true when it is gone afterwards.
    bool DeleteValue(const QString& strName);

    int ReadInt(const QString& strName, int nDefault);
    quint32 ReadDword(const QString& strName, quint32 nDefault);
    bool ReadBool(const QString& strName, bool bDefault);
    double ReadDouble(const QString& strName, double dDefault);
    qint64 ReadInt64(const QString& strName, qint64 nDefault);
    RECT ReadRect(const QString& strName, const RECT& rectDefault);
    LOGPEN ReadRect(const QString& strName, const LOGPEN& penDefault);
    LOGFONTW ReadFont(const QString& strName, const LOGFONTW& fontDefault);
    // A string value of any length; any other kind of value gives the default.
    QString ReadString(const QString& strName, const QString& strDefault);
    // "#"-separated items; an empty or missing text leaves the array as it is.
    bool ReadStringArray(const QString& strName, QStringList& array);
    bool ReadIntArray(const QString& strName, QList<quint32>& array);

    bool WriteInt(const QString& strName, int nValue);
    bool WriteDouble(const QString& strName, double dValue);
    bool WriteInt64(const QString& strName, qint64 nValue);
    bool WriteRect(const QString& strName, const RECT& rect);
    bool WriteRect(const QString& strName, const LOGPEN& pen);
    bool WriteFont(const QString& strName, const LOGFONTW& font);
    bool WriteString(const QString& strName, const QString& strValue);
    bool WriteStringArray(const QString& strName, const QStringList& array);
    bool WriteIntArray(const QString& strName, const QList<quint32>& array);

    qint32 GetLastError() const { return m_nLastError; }
    HKEY GetRootKey() const { return m_hRootKey; }
    REGSAM GetAccess() const { return m_samAccess; }
    const QString& GetKey() const { return m_strKey; }
    bool IsLazy() const { return m_bLazy != 0; }
    void SetLazy(bool bLazy) { m_bLazy = bLazy ? 1 : 0; }

    // Writes every store with pending changes now. False when a write failed; its text
    // (the file and the system's reason) is then kept for TakeWriteError.
    bool Flush();
    // The text of the last failed write of a settings file ("The settings could not be
    // saved to ...: <reason>."), emptied by the call; empty when none failed.
    static QString TakeWriteError();
    // After a key could not be opened for writing: keeps the text of why its file cannot
    // be written for TakeWriteError.
    void NoteUnwritableKey();

    // How often a store was brought up to date with its file, over the process: once per
    // accessor and root, never per value.
    static int GetStoreRefreshCount();

private:
    // The store of the root, brought up to date with its file at the first use by this
    // accessor (and whether the file may be written, asked then).
    QSettings* Store() const;

    bool ReadBytes(const QString& strName, void* pData, qsizetype nSize);
    bool WriteBytes(const QString& strName, const void* pData, qsizetype nSize);
    bool WriteValue(const QString& strName, const class QVariant& value);

    qint32 m_nLastError = ErrorSuccess;
    HKEY m_hRootKey = HKEY_CURRENT_USER;
    qint32 m_bLazy = 1;
    REGSAM m_samAccess = KEY_ALL_ACCESS;
    QString m_strKey;
    mutable HKEY m_hFreshRoot = 0;
    mutable bool m_bWritable = false;
};

// The text form of an integer map: "key;value" pairs written with "%d;%d", joined by "#",
// in ascending key order.
QString IntMapToText(const QMap<int, int>& map);
// Enters every pair of such a text into the map (present keys are overwritten, others
// stay). Each "#"-separated item, an empty one included, gives a key up to its first ";"
// and a value up to the next ";"; empty or non-numeric parts read as 0.
void IntMapFromText(const QString& strText, QMap<int, int>& map);
