// The view's first window (made with the frame, replaced by the view's set-up before the
// frame is shown) writes no row when the passes at load rebuild it: its rows would only be
// read. Over generated projects opened through the frame both ways (first window writing
// no row, and writing its page at once), the document and the shown view are the same: the
// project's bytes, every pack's expansion, every shape's row, the scroll origins, the top
// row and every row of the shown list.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "Main/DevGenerators.h"
#include "Main/KalmoroView.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/GenerateModelDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/UnattendedMode.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// What an opened project and its shown view answer.
struct SOpened {
    QByteArray bytes;
    QStringList listPacks;  // id, expanded, row
    QStringList listTasks;  // id, row
    QStringList listScroll; // every view's origin, the top row
    QStringList listRows;   // every row of the shown list
    int nRows = 0;
};

QString RowAnswer(const CMultiEditListCtrlExt& list, int nRow)
{
    QString strRow = QStringLiteral("%1|%2|%3").arg(list.GetItemData(nRow)).arg(list.GetItemIndent(nRow)).arg(
        list.GetItemValue(nRow, 0));
    for (int c = 0; c < list.GetColumnCountExt(); ++c) {
        if (list.IsColumnVisible(c))
            strRow += QStringLiteral("|%1:%2").arg(list.GetItemString(nRow, c)).arg(list.GetItemValue(nRow, c));
    }
    return strRow;
}

// Opens the file as the program's start does (the view's posted reload run) and records it.
// The first window writes no row (or its page at once); it leaves the reloads to the set-up's
// window (or is reloaded as any window).
SOpened Open(const QString& strPath, bool bFirstWindowRowsWhenNeeded, bool bFirstWindowLeavesReloads = true)
{
    CGanttListCtrl::SetFirstWindowRowsWhenNeeded(bFirstWindowRowsWhenNeeded);
    CKalmoroView::SetFirstWindowLeavesReloads(bFirstWindowLeavesReloads);
    SOpened opened;
    {
        CMainFixture fx;
        CRecordingMessageBoxPresenter boxes;
        const bool bOpened = fx.tmpl.OpenDocumentFile(strPath, false) != nullptr;
        CGanttListCtrl::SetFirstWindowRowsWhenNeeded(true);
        CKalmoroView::SetFirstWindowLeavesReloads(true);
        CPPUNIT_ASSERT(bOpened);
        fx.View()->ReloadNowIfPosted();
        CBase* pBase = fx.Doc()->m_pBase;
        auto* pWindow = dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow());
        CPPUNIT_ASSERT(pWindow);
        CMultiEditListCtrlExt& list = pWindow->GetGanttList()->GetList();
        opened.nRows = list.GetRowCount();
        for (int nRow = 0; nRow < opened.nRows; ++nRow)
            opened.listRows << RowAnswer(list, nRow);
        for (const QPoint& point : pBase->m_ptScroll)
            opened.listScroll << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
        opened.listScroll << QString::number(list.GetTopIndex());
        CPacks packs;
        pBase->m_pMainPack->GetAllPacks(packs);
        for (const CPack* pPack : packs)
            opened.listPacks << QStringLiteral("%1 %2 %3").arg(pPack->m_nId).arg(int(pPack->m_bExpanded)).arg(pPack->m_nRow);
        CTasks tasks;
        pBase->m_pMainPack->GetAllTasks(tasks);
        for (const CTask* pTask : tasks)
            opened.listTasks << QStringLiteral("%1 %2").arg(pTask->m_nId).arg(pTask->m_nRow);
        // The times of the read and of the last update are the clock's.
        pBase->m_pMainPack->m_timeRead = 0;
        pBase->m_pMainPack->m_timeUpdate = 0;
        opened.bytes = CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false);
    }
    return opened;
}

// A project of the program's own model generator for the seed (the tasks given, pack levels
// 1-3, links, lags), some packs closed (counted) and a scroll origin of up to the given rows;
// answers the origin's row.
int WriteGenerated(const QString& strPath, unsigned nSeed, int nTasks, int& nCollapsed, int nScrollRows)
{
    CMainFixture fx;
    CRecordingMessageBoxPresenter boxes;
    CKalmoroDoc* pDoc = fx.OpenNew();
    pDoc->m_pBase->m_pCommandHistory->ClearUndo();
    CDevGenerators generators(pDoc);
    CGenerateModelDialog dialog;
    dialog.PresetModel();
    dialog.m_nCount = nTasks;
    dialog.m_nPackLevels = 1 + int(nSeed % 3);
    dialog.m_bEmployeeRoles = 0;
    dialog.m_bEmployees = 0;
    dialog.m_bMaterials = 0;
    dialog.m_bMachineRoles = 0;
    dialog.m_bLinks = 1;
    dialog.m_bLinkLags = int(nSeed % 2);
    dialog.m_bTestMode = 0;
    CDevGenerators::Seed(nSeed);
    CPPUNIT_ASSERT(generators.GenerateModel(dialog, nullptr));
    // Some packs closed, a scroll origin part way down.
    std::mt19937 random(nSeed);
    CPacks packs;
    pDoc->m_pBase->m_pMainPack->GetAllPacks(packs);
    for (CPack* pPack : packs) {
        const bool bOpen = pPack == pDoc->m_pBase->m_pMainPack || random() % 4 != 0;
        pPack->m_bExpanded = bOpen ? 1 : 0;
        nCollapsed += bOpen ? 0 : 1;
    }
    pDoc->SaveOpenItems();
    const int nOriginRow = int(random() % unsigned(nScrollRows));
    pDoc->m_pBase->m_ptScroll[2] = QPoint(0, nOriginRow * 20);
    CPPUNIT_ASSERT(pDoc->OnSaveDocument(strPath));
    return nOriginRow;
}
} // namespace

class CFirstWindowRowsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFirstWindowRowsTest);
    CPPUNIT_TEST(testOpenAnswersAsWithFirstWindowWrittenAtOnce);
    CPPUNIT_TEST(testOpenAnswersAsWithFirstWindowReloaded);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOpenAnswersAsWithFirstWindowWrittenAtOnce()
    {
        const bool bDialogs = g_bTestModeDialogs;
        const bool bSheets = g_bTestModeSheets;
        const int bSuppress = g_bSuppressMessageBoxes;
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        int nCollapsed = 0;
        int nLongLists = 0;
        for (unsigned nSeed = 1; nSeed <= 5; ++nSeed) {
            const QString strPath = dir.filePath(QStringLiteral("generated%1.kpj").arg(nSeed));
            WriteGenerated(strPath, nSeed, 100 + int(nSeed) * 50, nCollapsed, 40);
            const SOpened written = Open(strPath, true);
            const SOpened atOnce = Open(strPath, false);
            const std::string strWhere = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_MESSAGE(strWhere, written.nRows > 0);
            if (written.nRows > 200)
                ++nLongLists;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, atOnce.nRows, written.nRows);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " rows", atOnce.listRows == written.listRows);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " scroll", atOnce.listScroll == written.listScroll);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " packs", atOnce.listPacks == written.listPacks);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " tasks", atOnce.listTasks == written.listTasks);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " bytes", atOnce.bytes == written.bytes);
        }
        g_bTestModeDialogs = bDialogs;
        g_bTestModeSheets = bSheets;
        g_bSuppressMessageBoxes = bSuppress;
        // The projects reached closed packs and lists longer than a first window's page.
        CPPUNIT_ASSERT(nCollapsed > 0);
        CPPUNIT_ASSERT(nLongLists > 0);
    }

    // The first window leaves the reload at the end of the open to the set-up's window: the
    // project's bytes, expansions, rows, scroll origins (some beyond the last row, where the
    // chart follows the list) and the shown list are as when the first window is reloaded
    // (its rows written when read, which the test above holds equal to written at once).
    void testOpenAnswersAsWithFirstWindowReloaded()
    {
        const bool bDialogs = g_bTestModeDialogs;
        const bool bSheets = g_bTestModeSheets;
        const int bSuppress = g_bSuppressMessageBoxes;
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        int nCollapsed = 0;
        int nScrolledBeyond = 0;
        for (unsigned nSeed = 6; nSeed <= 9; ++nSeed) {
            const QString strPath = dir.filePath(QStringLiteral("generated%1.kpj").arg(nSeed));
            const int nOriginRow = WriteGenerated(strPath, nSeed, 60 + int(nSeed) * 20, nCollapsed, 300);
            const SOpened left = Open(strPath, true, true);
            const SOpened reloaded = Open(strPath, true, false);
            const std::string strWhere = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_MESSAGE(strWhere, left.nRows > 0);
            if (left.listScroll.last().toInt() != nOriginRow)
                ++nScrolledBeyond;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, reloaded.nRows, left.nRows);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " rows", reloaded.listRows == left.listRows);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " scroll", reloaded.listScroll == left.listScroll);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " packs", reloaded.listPacks == left.listPacks);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " tasks", reloaded.listTasks == left.listTasks);
            CPPUNIT_ASSERT_MESSAGE(strWhere + " bytes", reloaded.bytes == left.bytes);
        }
        g_bTestModeDialogs = bDialogs;
        g_bTestModeSheets = bSheets;
        g_bSuppressMessageBoxes = bSuppress;
        // Closed packs, and origins the rows did not reach.
        CPPUNIT_ASSERT(nCollapsed > 0);
        CPPUNIT_ASSERT(nScrolledBeyond > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFirstWindowRowsTest, "MainFrame");
