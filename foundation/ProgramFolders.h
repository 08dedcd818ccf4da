#pragma once

#include <QString>

// The program's own folders: the shared program data folder (trace log, default pool file
// and default folders) and the folder of the running executable. Paths are kept without a
// trailing "/"; nothing here checks that a folder exists or creates it.

// The per-user data folder followed by "/Velmorax Project".
QString GetProgramDataFolder();
// The folder that holds the running executable.
QString GetModuleFolder();
// A path cut before its last "/": the folder of a file; empty when there is no "/"
// (so an executable in "/" gives "", to which "/name" is appended as usual).
QString GetFolderOfPath(const QString& strPath);
// The folder for the user's documents.
QString GetCommonDocumentsFolder();
// The program's temporary folder: the user's temporary folder followed by "/Velmorax/"
// (auto-save backups and temporary downloads); created when missing.
QString GetProgramTempFolder();
