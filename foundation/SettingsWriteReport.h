#pragma once

class CRegistryKey;

// Writes the settings file with the changes made through key and tells the user when it
// cannot take them (a full disk, a file that cannot be written): one box with the error
// icon that names the file and the reason, or message 25785 when no reason is known. The
// values stay in memory and are written when the file takes them. bWritten is false when
// a value could not be set; the result is true only when everything reached the file.
bool FlushSettingsOrReport(CRegistryKey& key, bool bWritten);
