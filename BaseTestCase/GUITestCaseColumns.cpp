// The GUI suite's last test: the column widths every self-closing dialog of the run recorded,
// reported beside the self-test report and audited.
#include "BaseCalss/document/StartupValues.h"
#include "BaseTestCase/ColumnWidthAudit.h"
#include "BaseTestCase/GUITestCase.h"
#include "controls/VelmoraxListCtrlExt.h"

void CGUITestCase::testGUIColumnWidth()
{
    const SColumnWidthAudit audit = AuditColumnWidths(GetListColumnWidthLog());
    const QString strPath = ColumnWidthReportPath(g_strTestReport);
    if (!strPath.isEmpty())
        WriteColumnWidthReport(strPath, audit.strReport);
    CPPUNIT_ASSERT_MESSAGE((QStringLiteral("Spalten breiter als die Liste:\r\n") + audit.strFailed).toStdString(),
                           audit.strFailed.isEmpty());
}
