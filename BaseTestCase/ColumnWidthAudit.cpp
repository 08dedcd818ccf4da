#include "BaseTestCase/ColumnWidthAudit.h"

#include "controls/VelmoraxListCtrlExt.h"

#include <QFile>

const QList<ColumnWidthException>& GetColumnWidthExceptions()
{
    static const QList<ColumnWidthException> table = {
        {17291, "Stundenzettel: eine Spalte je Tag des Zeitraums"},
        {17278, "SIS-Projektlisten: 15 Metadaten-Spalten, Dialog groessenveraenderbar"},
    };
    return table;
}

SColumnWidthAudit AuditColumnWidths(const SListColumnWidthLog& log)
{
    const QString strLineEnd = QStringLiteral("\r\n");
    QString strFindings;
    SColumnWidthAudit audit;
    for (qsizetype i = 0; i < log.arrTooWideLines.size(); ++i) {
        const int nId = i < log.arrTooWideIds.size() ? log.arrTooWideIds[i] : 0;
        const QString& strLine = log.arrTooWideLines[i];
        bool bException = false;
        for (const ColumnWidthException& exception : GetColumnWidthExceptions()) {
            if (exception.nControlId == nId) {
                bException = true;
                break;
            }
        }
        if (bException) {
            strFindings += QStringLiteral("[Ausnahme] ") + strLine + strLineEnd;
        } else {
            strFindings += strLine + strLineEnd;
            audit.strFailed += strLine + strLineEnd;
        }
    }
    QString strInventory;
    for (const QString& strLine : log.arrLines)
        strInventory += strLine + strLineEnd;
    audit.strReport = QStringLiteral("Befunde (%1, Ausnahmen markiert):\r\n%2\r\nBestand (%3 Listen, Regel: Spalten + "
                                     "Rollbalken-Reserve <= Clientbreite):\r\n%4")
                          .arg(log.arrTooWideLines.size())
                          .arg(strFindings)
                          .arg(log.arrLines.size())
                          .arg(strInventory);
    return audit;
}

QString ColumnWidthReportPath(const QString& strReportPath)
{
    if (strReportPath.isEmpty())
        return QString();
    const qsizetype nSlash = strReportPath.lastIndexOf(u'/');
    const qsizetype nDot = strReportPath.lastIndexOf(u'.');
    const QString strStem = nDot > nSlash ? strReportPath.left(nDot) : strReportPath;
    return strStem + QStringLiteral(".columns.txt");
}

bool WriteColumnWidthReport(const QString& strPath, const QString& strReport)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = strReport.toUtf8();
    return file.write(bytes) == bytes.size();
}
