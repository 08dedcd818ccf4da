#pragma once

#include <QString>

// The lock file of a document: the same folder, the document's file name with "~$" in
// front ("/data/plans/plan.kpj" gives "/data/plans/~$plan.kpj").
QString GetLockFilePath(const QString& strPath);
// Whether a file name (without its folder) is one that GetLockFilePath makes: a lock
// record, never a document of its own.
bool IsLockFileName(const QString& strFileName);

// The first line of a text file without its line end (UTF-8), for example the holder's
// line of a lock file another instance holds; the empty text when the file cannot be
// read. At most the first 64 KiB are looked at. A link is not followed (a link planted
// as a lock file must not show another file's line), and only a plain file is read.
QString ReadFirstLineOfFile(const QString& strPath);

// The text nTextId of the resource module for a lock file that could not be made, with
// three arguments: the lock file, the reason (from nFailure, the system's error number:
// a link or something other than a file in its place, else the system's wording) and the
// document file.
QString FormatLockFailureText(unsigned nTextId, int nFailure, const QString& strLockPath, const QString& strPath);
