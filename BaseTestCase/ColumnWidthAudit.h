#pragma once

// The audit of the list column widths that the self-closing dialogs recorded
// (GetListColumnWidthLog): every list whose visible columns plus room for a vertical scroll
// bar do not fit its client area is a finding; a finding of a list on the short table of
// accepted exceptions (matched by control id) is marked, every other one fails the audit.
#include <QList>
#include <QString>
#include <QStringList>

struct SListColumnWidthLog;

struct ColumnWidthException {
    int nControlId;
    // Why the list may be wider than its dialog.
    const char* pszReason;
};

// The accepted exceptions, fixed in the program.
const QList<ColumnWidthException>& GetColumnWidthExceptions();

struct SColumnWidthAudit {
    // The report file's text.
    QString strReport;
    // The finding lines that are no exception, each followed by CR LF; empty when the audit
    // passes.
    QString strFailed;
};

// The report and the failed findings of a record.
SColumnWidthAudit AuditColumnWidths(const SListColumnWidthLog& log);

// The report file beside the self-test report: the report path with the extension of its
// file name (from its last ".") replaced by ".columns.txt", or with ".columns.txt" appended
// when the file name has none; a "." in a folder name is no extension. Empty for an empty
// report path.
QString ColumnWidthReportPath(const QString& strReportPath);

// Writes the report as UTF-8 without a byte-order mark to the file, created or emptied
// first; false when the file cannot be written.
bool WriteColumnWidthReport(const QString& strPath, const QString& strReport);
