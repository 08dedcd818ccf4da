// The column-width audit of the GUI suite: the report and the failed findings of a record,
// the report file's name beside the self-test report, a planted narrow list in a real
// dialog closed by the unattended mode, and the walks over the view command tables.
#include "BaseTestCase/ColumnWidthAudit.h"
#include "BaseTestCase/GUITestCase.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SelectTaskDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/UnattendedMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace
{
QString Line(const char* pszCaption, int nId, int nAir)
{
    return QString::asprintf("%s [ID %d]: Spalten %d px, Clientbreite 300 px, Rollbalken-Reserve 17 px, Luft %d px, "
                             "Skalierung 1.00",
                             pszCaption, nId, 283 - nAir, nAir);
}

// A record as the self-closing dialogs leave it.
SListColumnWidthLog Record(const QList<std::pair<int, int>>& lists) // (control id, slack)
{
    SListColumnWidthLog log;
    for (const auto& [nId, nAir] : lists) {
        const QString strLine = Line("Dialog", nId, nAir);
        log.arrKeys << QStringLiteral("Dialog|%1").arg(nId);
        if (nAir < 0) {
            log.arrLines << strLine + QStringLiteral(" - UEBERBREITE");
            log.arrTooWideLines << strLine;
            log.arrTooWideIds << nId;
        } else {
            log.arrLines << strLine;
        }
    }
    return log;
}
} // namespace

class CColumnWidthAuditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CColumnWidthAuditTest);
    CPPUNIT_TEST(testReports);
    CPPUNIT_TEST(testGeneratedRecords);
    CPPUNIT_TEST(testReportPath);
    CPPUNIT_TEST(testGeneratedReportPaths);
    CPPUNIT_TEST(testReportFileIsUtf8WithoutMark);
    CPPUNIT_TEST(testPlantedNarrowListFailsNamingItsId);
    CPPUNIT_TEST(testCommandTableWalks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReports()
    {
        const QString strHead0 = QStringLiteral("Befunde (0, Ausnahmen markiert):\r\n\r\nBestand (");
        const struct {
            const char* pszName;
            QList<std::pair<int, int>> lists;
            QString strFindings;
            QString strFailed;
        } cases[] = {
            {"nothing recorded", {}, QString(), QString()},
            {"all fit", {{100, 0}, {101, 12}}, QString(), QString()},
            {"over-wide exceptions only",
             {{17291, -40}, {100, 3}, {17278, -1}},
             QStringLiteral("[Ausnahme] ") + Line("Dialog", 17291, -40) + QStringLiteral("\r\n[Ausnahme] ") +
                 Line("Dialog", 17278, -1) + QStringLiteral("\r\n"),
             QString()},
            {"one list cut",
             {{17291, -40}, {17285, -5}},
             QStringLiteral("[Ausnahme] ") + Line("Dialog", 17291, -40) + QStringLiteral("\r\n") +
                 Line("Dialog", 17285, -5) + QStringLiteral("\r\n"),
             Line("Dialog", 17285, -5) + QStringLiteral("\r\n")},
        };
        for (const auto& test : cases) {
            const SListColumnWidthLog log = Record(test.lists);
            const SColumnWidthAudit audit = AuditColumnWidths(log);
            QString strInventory;
            for (const QString& strLine : log.arrLines)
                strInventory += strLine + QStringLiteral("\r\n");
            const QString strExpected =
                QStringLiteral("Befunde (%1, Ausnahmen markiert):\r\n%2\r\nBestand (%3 Listen, Regel: Spalten + "
                               "Rollbalken-Reserve <= Clientbreite):\r\n%4")
                    .arg(log.arrTooWideLines.size())
                    .arg(test.strFindings)
                    .arg(test.lists.size())
                    .arg(strInventory);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, strExpected.toStdString(), audit.strReport.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.strFailed.toStdString(), audit.strFailed.toStdString());
            if (log.arrTooWideLines.isEmpty())
                CPPUNIT_ASSERT_MESSAGE(test.pszName, audit.strReport.startsWith(strHead0));
        }
        // A finding without its id counts as no exception.
        SListColumnWidthLog log = Record({{17291, -2}});
        log.arrTooWideIds.clear();
        CPPUNIT_ASSERT(!AuditColumnWidths(log).strFailed.isEmpty());
    }

    // Random records against a plain partition: every over-wide list is in the findings
    // once, marked exactly when its id is in the table, and failed exactly when it is not.
    void testGeneratedRecords()
    {
        QRandomGenerator random(104);
        const int arrIds[] = {17291, 17278, 17285, 17304, 17308, 17230, 22120};
        for (int nRun = 0; nRun < 200; ++nRun) {
            QList<std::pair<int, int>> lists;
            const int nLists = int(random.bounded(12));
            for (int i = 0; i < nLists; ++i)
                lists.append({arrIds[random.bounded(7)] + 100000 * i, int(random.bounded(-60, 60))});
            for (auto& [nId, nAir] : lists)
                if (random.bounded(3) == 0)
                    nId %= 100000;
            const SColumnWidthAudit audit = AuditColumnWidths(Record(lists));
            int nMarked = 0;
            QString strFailed;
            for (const auto& [nId, nAir] : lists) {
                if (nAir >= 0)
                    continue;
                if (nId == 17291 || nId == 17278)
                    ++nMarked;
                else
                    strFailed += Line("Dialog", nId, nAir) + QStringLiteral("\r\n");
            }
            CPPUNIT_ASSERT_EQUAL(strFailed.toStdString(), audit.strFailed.toStdString());
            CPPUNIT_ASSERT_EQUAL(qsizetype(nMarked), audit.strReport.count(QStringLiteral("[Ausnahme] ")));
            CPPUNIT_ASSERT_EQUAL(qsizetype(std::count_if(lists.begin(), lists.end(), [](auto p) { return p.second < 0; })),
                                 audit.strReport.count(QStringLiteral(" - UEBERBREITE")));
        }
    }

    void testReportPath()
    {
        const struct {
            const char* pszReport;
            const char* pszColumns;
        } cases[] = {
            {"/tmp/out/result.xml", "/tmp/out/result.columns.txt"},
            {"/tmp/out/result", "/tmp/out/result.columns.txt"},
            {"/tmp/out.d/result", "/tmp/out.d/result.columns.txt"},
            {"/tmp/a.b/c.d.xml", "/tmp/a.b/c.d.columns.txt"},
            {"result.xml", "result.columns.txt"},
            {"result", "result.columns.txt"},
            {"", ""},
        };
        for (const auto& test : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszReport, std::string(test.pszColumns),
                                         ColumnWidthReportPath(QString::fromUtf8(test.pszReport)).toStdString());
    }

    // Generated paths against the file-name parts of QFileInfo: same folder, the file name up
    // to its last "." (or whole), followed by ".columns.txt".
    void testGeneratedReportPaths()
    {
        QRandomGenerator random(2026);
        const QString strAlphabet = QStringLiteral("ab.c-");
        auto piece = [&] {
            QString s;
            const int n = 1 + int(random.bounded(5));
            for (int i = 0; i < n; ++i)
                s += strAlphabet[int(random.bounded(strAlphabet.size()))];
            return s;
        };
        for (int nRun = 0; nRun < 500; ++nRun) {
            QString strPath = QStringLiteral("/");
            const int nFolders = int(random.bounded(4));
            for (int i = 0; i < nFolders; ++i)
                strPath += piece() + u'/';
            strPath += piece();
            const QFileInfo info(strPath);
            const QString strName = info.fileName();
            const qsizetype nDot = strName.lastIndexOf(u'.');
            const QString strExpected = info.path() + (info.path().endsWith(u'/') ? QString() : QStringLiteral("/")) +
                                        (nDot >= 0 ? strName.left(nDot) : strName) + QStringLiteral(".columns.txt");
            CPPUNIT_ASSERT_EQUAL(strExpected.toStdString(), ColumnWidthReportPath(strPath).toStdString());
        }
    }

    void testReportFileIsUtf8WithoutMark()
    {
        QTemporaryDir folder;
        const QString strPath = folder.filePath(QStringLiteral("r.columns.txt"));
        QFile old(strPath);
        CPPUNIT_ASSERT(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
        old.close();
        const QString strText = QStringLiteral("Oberfläche [ID 1]\r\n");
        CPPUNIT_ASSERT(WriteColumnWidthReport(strPath, strText));
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(file.readAll() == strText.toUtf8());
        CPPUNIT_ASSERT(!WriteColumnWidthReport(folder.filePath(QStringLiteral("missing/r.columns.txt")), strText));
    }

    // A program dialog closed by its unattended timer records its list; a list made narrower
    // than its columns fails the audit with its control id, the same dialog unchanged passes.
    void testPlantedNarrowListFailsNamingItsId()
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        const bool bSavedMode = g_bTestModeDialogs;
        const int nSavedOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 0;
        for (const bool bPlanted : {false, true}) {
            SListColumnWidthLog& log = GetListColumnWidthLog();
            const SListColumnWidthLog saved = log;
            log = SListColumnWidthLog();
            CSelectTaskDialog dlg;
            QTimer::singleShot(0, &dlg, [&dlg, bPlanted] {
                auto* pList = dynamic_cast<CVelmoraxListCtrlExt*>(dlg.GetDlgItem(CSelectTaskDialog::IDC_LIST));
                if (bPlanted && pList)
                    pList->SetColumnWidth(0, pList->viewport()->width() + 40);
                dlg.OnTimer(CVelmoraxDialog::kTestModeTimerId);
            });
            const qint64 nResult = dlg.DoModal();
            const SColumnWidthAudit audit = AuditColumnWidths(log);
            const qsizetype nLists = log.arrLines.size();
            log = saved;
            CPPUNIT_ASSERT_EQUAL(qint64(IDCANCEL), nResult);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), nLists);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(audit.strReport.toStdString(), bPlanted, !audit.strFailed.isEmpty());
            if (bPlanted)
                CPPUNIT_ASSERT_MESSAGE(audit.strFailed.toStdString(), audit.strFailed.contains(QStringLiteral("[ID 17290]")));
        }
        g_bTestModeDialogs = bSavedMode;
        g_nTestModeDialogOk = nSavedOk;
    }

    // The walks: every combination (leaves = product of the list lengths) or every command
    // once (presses = sum of the list lengths, one leaf).
    void testCommandTableWalks()
    {
        const struct {
            int nViewType;
            int nFullLeaves;
            int nBoundedPresses;
        } cases[] = {
            {2, 2, 2}, {7, 384, 17}, {4, 256, 16}, {12, 256, 16}, {0, 1, 0}, {3, 1, 0}, {16, 1, 0},
        };
        for (const auto& test : cases) {
            const CGUITestCase::CommandTable table = CGUITestCase::GetCommandTable(test.nViewType);
            const std::string strView = std::to_string(test.nViewType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, test.nFullLeaves, CGUITestCase::CountWalk(table, true).nLeaves);
            const CGUITestCase::SWalkCount bounded = CGUITestCase::CountWalk(table, false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, test.nBoundedPresses, bounded.nPresses);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, 1, bounded.nLeaves);
            int nProduct = 1;
            int nPresses = 0;
            for (const QList<unsigned>& list : table) {
                nProduct *= int(list.size());
                nPresses += nProduct;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, nPresses, CGUITestCase::CountWalk(table, true).nPresses);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CColumnWidthAuditTest, "SelfTest");
