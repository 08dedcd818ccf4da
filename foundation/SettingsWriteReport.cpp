#include "foundation/SettingsWriteReport.h"

#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"

namespace
{
constexpr int IDS_SETTINGS_KEY_NOT_CREATED = 25785;
} // namespace

bool FlushSettingsOrReport(CRegistryKey& key, bool bWritten)
{
    bWritten = key.Flush() && bWritten;
    if (bWritten)
        return true;
    const QString strError = CRegistryKey::TakeWriteError();
    if (strError.isEmpty())
        VelmMessageBoxId(IDS_SETTINGS_KEY_NOT_CREATED, MB_ICONERROR);
    else
        VelmMessageBoxText(strError, MB_ICONERROR);
    return false;
}
