#pragma once

#include <QString>

// Small file-system helpers shared by the document commands, the server-document handling
// and the main frame. Paths are the system's paths with "/" between folders; none of these
// functions keeps state, and none limits the length of a path.

// Creates every missing folder of the path, from the root down. Failures are ignored
// (a folder that could not be made shows up when the caller writes into it); always true.
bool CreateFolderPath(const QString& strPath);

// True when a file, folder or link of that name exists.
bool IsExist(const QString& strPath);

// The path itself when nothing of that name exists; otherwise the first free name
// "<path without extension>(<n>)<extension>" for n = 1, 2, ... (report.xls ->
// report(1).xls; notes -> notes(1)).
QString MakeUniqueFileName(const QString& strPath);

// The extension of the last path element, with its point ("report.xls" -> ".xls"), or
// empty. A point that opens the name (".config") marks a hidden file, not an extension.
QString FileExtension(const QString& strPath);

// True when the path ends in strExtension, ignoring case. Callers pass the extension
// without its point ("kpj"), and no point is required before it.
bool HasFileExtension(const QString& strPath, const QString& strExtension);

// Writes the bytes to a temporary file beside the path and renames it over the path, so that
// a failed write leaves any earlier file as it was. False on failure, with the system's
// reason in words (FileErrorReason) in *pstrError when given.
bool WriteFileReplacing(const QString& strPath, const QByteArray& bytes, QString* pstrError = nullptr);
// The same, answering 0 or the errno of the failed call.
int WriteFileReplacingErrno(const QString& strPath, const QByteArray& bytes);
// Like errno, the result of the thread's last replacing write (0 for a success), for callers
// of a writer that answers only true or false; the call resets it to 0.
int TakeLastFileWriteError();

// The errno a replacing write of the path would meet before its first byte (0 when none),
// for writers that cannot say why they failed. The suites' step watcher is asked at Opened
// as for a write.
int ProbeFileWrite(const QString& strPath);

// The system's reason for a failed file read or write in the program's words ("No space
// left on the device", "Permission denied", "Read-only file system", "The folder does not
// exist", ...); the system's own text for an errno without words of ours; empty for 0.
QString FileErrorReason(int nErrno, bool bWriting);
// A message followed by the reason as a sentence of its own ("<message> <Reason>."); the
// message alone when the errno is 0.
QString AppendFileErrorReason(const QString& strMessage, int nErrno, bool bWriting);
// "The file "<path>" could not be written: <reason>." and its reading counterpart.
QString FileWriteErrorText(const QString& strPath, int nErrno);
QString FileWriteErrorText(const QString& strPath, const QString& strReason);
QString FileReadErrorText(const QString& strPath, int nErrno);

// The steps of WriteFileReplacing, in order: the temporary file is open, half of the bytes
// are in it, all of them are, and it has replaced the target.
enum class EFileWriteStep { Opened, HalfWritten, Written, Replaced };
// A watcher of WriteFileReplacing's steps for the suites that stop, kill or fail a save at a
// chosen step: returning an errno fails the write there as the system would (ENOSPC as a
// full disk; no effect after Replaced), 0 lets it go on. Null (the default) watches
// nothing. Returns the previous watcher.
using FileWriteStepHook = int (*)(EFileWriteStep step);
FileWriteStepHook SetFileWriteStepHook(FileWriteStepHook pHook);

// Copies every file and subfolder that the pattern "<folder>/*.*" (or "<folder>/*", or a
// folder with another wildcard name) finds into the target folder, recursively, replacing
// files of the same name. The target is created when missing (one level). Stops at the
// first failure and returns false; what was copied stays. True also when nothing matched.
bool CopyFolderTree(const QString& strSourcePattern, const QString& strTargetFolder);
