#pragma once

#include <QString>

// The five default folders and the pool file path, configurable per machine and per user
// in the program key of the settings store (values named as the globals without "g_str").
// Folder paths are kept without a trailing "/"; nothing checks or creates them.

extern QString g_strPathReports;
extern QString g_strPathTemplates;
extern QString g_strPathProjects;
extern QString g_strPathPortfolios;
extern QString g_strPathDocuments;
extern QString g_strFileReference;

// Machine-wide values first, then the user's, which win; empty ones get the defaults under
// the program data folder (documents: the user's documents folder). Returns true.
bool LoadDefaultFolders();
// Writes the five folders under the current user; false (after telling the user) when
// the program key cannot be created.
bool SaveDefaultFolders();
bool LoadReferenceFileSetting();
// Writes the pool file path under the current user and forgets the remembered server
// client ("ClinetId"), which belongs to the previous pool.
bool SaveReferenceFileSetting();
