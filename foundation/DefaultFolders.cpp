#include "foundation/DefaultFolders.h"

#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RegistryKey.h"
#include "foundation/SettingsWriteReport.h"

QString g_strPathReports;
QString g_strPathTemplates;
QString g_strPathProjects;
QString g_strPathPortfolios;
QString g_strPathDocuments;
QString g_strFileReference;

namespace
{
constexpr int IDS_SAVE_DEFAULT_FOLDERS_FAILED = 25785;

struct SFolderValue {
    const char16_t* pszName;
    QString* pstrGlobal;
    const char16_t* pszDefaultSubfolder; // under the program data folder; null: documents
};

const SFolderValue g_folderValues[] = {
    {u"PathReports", &g_strPathReports, u"/Reports"},    {u"PathTemplates", &g_strPathTemplates, u"/Templates"},
    {u"PathProjects", &g_strPathProjects, u"/Projects"}, {u"PathPortfolios", &g_strPathPortfolios, u"/Portfolios"},
    {u"PathDocuments", &g_strPathDocuments, nullptr},
};

const QString g_strValueFileReference = QStringLiteral("FileReference");

QString ProgramKey()
{
    return QString::fromUtf16(VELM_REGISTRY_KEY);
}

// Reads one value of the program key under one root into its global. A missing or empty
// value keeps the global's current text, so an empty user value does not hide the
// machine-wide one.
void ReadValue(CRegistryKey& key, const QString& strName, QString& strGlobal)
{
    const QString strValue = key.ReadString(strName, QString());
    if (!strValue.isEmpty())
        strGlobal = strValue;
}

void ReadFolderValues(HKEY hRootKey)
{
    CRegistryKey key;
    key.SetRootKey(hRootKey, KEY_READ);
    if (!key.SetKey(ProgramKey(), false))
        return;
    for (const SFolderValue& value : g_folderValues)
        ReadValue(key, QString::fromUtf16(value.pszName), *value.pstrGlobal);
}

void ReadReferenceFileValue(HKEY hRootKey)
{
    CRegistryKey key;
    key.SetRootKey(hRootKey, KEY_READ);
    if (key.SetKey(ProgramKey(), false))
        ReadValue(key, g_strValueFileReference, g_strFileReference);
}

// Opens (creating it when needed) the user's program key for writing; tells the user
// when that fails.
bool OpenUserProgramKey(CRegistryKey& key)
{
    key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE);
    if (key.SetKey(ProgramKey(), true))
        return true;
    VelmMessageBoxId(IDS_SAVE_DEFAULT_FOLDERS_FAILED, MB_ICONERROR);
    return false;
}
} // namespace

bool LoadDefaultFolders()
{
    ReadFolderValues(HKEY_LOCAL_MACHINE);
    ReadFolderValues(HKEY_CURRENT_USER);
    for (const SFolderValue& value : g_folderValues) {
        if (!value.pstrGlobal->isEmpty())
            continue;
        *value.pstrGlobal = value.pszDefaultSubfolder
                                ? GetProgramDataFolder() + QString::fromUtf16(value.pszDefaultSubfolder)
                                : GetCommonDocumentsFolder();
    }
    return true;
}

bool SaveDefaultFolders()
{
    CRegistryKey key;
    if (!OpenUserProgramKey(key))
        return false;
    bool bWritten = true;
    for (const SFolderValue& value : g_folderValues)
        bWritten = key.WriteString(QString::fromUtf16(value.pszName), *value.pstrGlobal) && bWritten;
    return FlushSettingsOrReport(key, bWritten);
}

bool LoadReferenceFileSetting()
{
    ReadReferenceFileValue(HKEY_LOCAL_MACHINE);
    ReadReferenceFileValue(HKEY_CURRENT_USER);
    if (g_strFileReference.isEmpty())
        g_strFileReference = GetProgramDataFolder() + QStringLiteral("/Kalmoro.xml");
    return true;
}

bool SaveReferenceFileSetting()
{
    CRegistryKey key;
    if (!OpenUserProgramKey(key))
        return false;
    bool bWritten = key.WriteString(g_strValueFileReference, g_strFileReference);
    bWritten = key.DeleteValue(QStringLiteral("ClinetId")) && bWritten;
    return FlushSettingsOrReport(key, bWritten);
}
