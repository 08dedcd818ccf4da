// The record picker: preselection by a cell text, the filter, one tick at a time, and what
// OK hands back.
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/SelectResourceDialog.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

class CTeamPool
{
public:
    CTeamPool()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("pool.xml"));
        QFile file(strPath);
        file.open(QIODevice::WriteOnly);
        file.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">"
            "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\"><week/><exeption/></calendar></calendars>"
            "<teams max_id=\"12000\" step=\"1000\">"
            "<team_group id=\"11000\" max_id=\"11002\" name=\"Masons\">"
            "<team id=\"11001\" name=\"North\" code=\"MN\" cost=\"40\"/>"
            "<team id=\"11002\" name=\"South\" code=\"MS\" cost=\"42.5\"/></team_group>"
            "<team_group id=\"12000\" max_id=\"12001\" name=\"Carpenters\">"
            "<team id=\"12001\" name=\"West\" code=\"CW\"/></team_group>"
            "</teams></kalmoro_reference>\n");
        file.close();
        m_pool.LoadFile(strPath);
    }
    QTemporaryDir m_dir;
    CResourceReference m_pool;
};

QStringList Column(const CVelmoraxListCtrlExt* pList, int nColumn)
{
    QStringList arr;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        arr << pList->GetItemString(r, nColumn);
    return arr;
}

QList<int> Ticks(const CVelmoraxListCtrlExt* pList)
{
    QList<int> arr;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        arr << pList->GetItemValue(r, 0);
    return arr;
}

// The list's notification that the selected row's tick was set (or cleared).
void Tick(CSelectResourceDialog* pDialog, int nRow, bool bSet)
{
    pDialog->GetList()->SetSelectedItem(nRow);
    SendWindowMessage(
        pDialog, WM_COMMAND,
        quintptr(CSelectResourceDialog::IDC_LIST) |
            (quintptr(bSet ? CVelmoraxListCtrlExt::LVEN_EXPAND : CVelmoraxListCtrlExt::LVEN_COLLAPSE) << 16));
}
} // namespace

class CRecordPickerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRecordPickerTest);
    CPPUNIT_TEST(testPreselectsTheNamedRecordInItsGroup);
    CPPUNIT_TEST(testEmptyTextListsAllWithoutTick);
    CPPUNIT_TEST(testSecondTickUntakesTheFirst);
    CPPUNIT_TEST(testOkWithoutTickGivesEmptyText);
    CPPUNIT_TEST(testOtherColumnsOpenNothing);
    CPPUNIT_TEST(testColumnWidthsFollowDpiFactor);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPreselectsTheNamedRecordInItsGroup()
    {
        CTeamPool pool;
        CSelectResourceDialog dialog(1);
        dialog.m_pReference = &pool.m_pool;
        dialog.SetValue(QStringLiteral("11.002 Masons - South"));
        CPPUNIT_ASSERT_EQUAL(11002, dialog.m_nId);
        CPPUNIT_ASSERT_EQUAL(std::string("Masons"), S(CSelectResourceDialog::s_strFilter[1]));
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(std::string("11.001,11.002"), S(Column(dialog.GetList(), 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("North,South"), S(Column(dialog.GetList(), 3).join(QLatin1Char(','))));
        CPPUNIT_ASSERT(Ticks(dialog.GetList()) == QList<int>({0, 1}));
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(2, dialog.m_nCount);
        CPPUNIT_ASSERT_EQUAL(std::string("2"),
                             S(dynamic_cast<QLabel*>(dialog.GetDlgItem(CSelectResourceDialog::IDC_COUNT))->text()));
        // A record that is gone preselects nothing and leaves the filter empty.
        CSelectResourceDialog gone(1);
        gone.m_pReference = &pool.m_pool;
        gone.SetValue(QStringLiteral("13.001 Nobody"));
        CPPUNIT_ASSERT_EQUAL(0, gone.m_nId);
        CPPUNIT_ASSERT(CSelectResourceDialog::s_strFilter[1].isEmpty());
    }

    void testEmptyTextListsAllWithoutTick()
    {
        CTeamPool pool;
        CSelectResourceDialog dialog(1);
        dialog.m_pReference = &pool.m_pool;
        dialog.SetValue(QString());
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(3, dialog.GetList()->GetRowCount());
        CPPUNIT_ASSERT(Ticks(dialog.GetList()) == QList<int>({0, 0, 0}));
        CPPUNIT_ASSERT_EQUAL(0, dialog.GetList()->GetSelectedItem());
        // Enter in the filter refills at once.
        auto* pFilter = dynamic_cast<QLineEdit*>(dialog.GetDlgItem(CSelectResourceDialog::IDC_FILTER));
        QTest::keyClicks(pFilter, QStringLiteral("Carp"));
        QTest::keyClick(pFilter, Qt::Key_Return);
        CPPUNIT_ASSERT_EQUAL(std::string("12.001"), S(Column(dialog.GetList(), 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(1, dialog.m_nCount);
    }

    void testSecondTickUntakesTheFirst()
    {
        CTeamPool pool;
        CSelectResourceDialog dialog(1);
        dialog.m_pReference = &pool.m_pool;
        dialog.SetValue(QString());
        dialog.Create();
        Tick(&dialog, 0, true);
        CPPUNIT_ASSERT(Ticks(dialog.GetList()) == QList<int>({1, 0, 0}));
        Tick(&dialog, 2, true);
        CPPUNIT_ASSERT(Ticks(dialog.GetList()) == QList<int>({0, 0, 1}));
        CPPUNIT_ASSERT_EQUAL(12001, dialog.GetCheckedId());
        Tick(&dialog, 2, false);
        CPPUNIT_ASSERT_EQUAL(0, dialog.GetCheckedId());
    }

    void testOkWithoutTickGivesEmptyText()
    {
        CTeamPool pool;
        for (const bool bTick : {true, false}) {
            CSelectResourceDialog dialog(1);
            dialog.m_pReference = &pool.m_pool;
            dialog.SetValue(QStringLiteral("11.001"));
            QTimer::singleShot(0, [&] {
                if (!bTick)
                    Tick(&dialog, 0, false);
                else
                    Tick(&dialog, 1, true);
                // Enter in the list closes with OK.
                SendWindowMessage(&dialog, WM_COMMAND,
                                  quintptr(CSelectResourceDialog::IDC_LIST) |
                                      (quintptr(CVelmoraxListCtrlExt::LVEN_RETURN) << 16));
            });
            CPPUNIT_ASSERT_EQUAL(qint64(1), dialog.DoModal());
            CPPUNIT_ASSERT_EQUAL(bTick ? 11002 : 0, dialog.GetCheckedId());
        }
    }

    // A list page's cell that is no reference or period column keeps its text.
    void testOtherColumnsOpenNothing()
    {
        CTeamPool pool;
        CResourceSheet sheet(25915, 2);
        sheet.m_reference.CopyFrom(pool.m_pool);
        sheet.m_reference.BuildCaches();
        sheet.Create();
        CResourcePage* pPage = sheet.GetResourcePage(1);
        sheet.SetActivePage(sheet.GetPageIndex(pPage));
        pPage->OnReload();
        QString strValue = QStringLiteral("unchanged");
        CSelectResourceDialog::GetValue(strValue, 0, 1, pPage);
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), S(strValue));
        CSelectResourceDialog::GetValue(strValue, 99, 1, pPage);
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), S(strValue));
    }

    // Widths at 96 dpi, shown times the display factor.
    void testColumnWidthsFollowDpiFactor()
    {
        const QScopedValueRollback<double> factor(g_settings.dDpiFactor, 2.0);
        const QScopedValueRollback<QString> widths(CSelectResourceDialog::s_strColumnWidths[1], QString());
        const QScopedValueRollback<QString> placement(CSelectResourceDialog::s_strWindowPlacement[1], QString());
        CTeamPool pool;
        CSelectResourceDialog dialog(1);
        dialog.m_pReference = &pool.m_pool;
        dialog.SetValue(QString());
        dialog.Create();
        const int arrExpected[3] = {120, 400, 120};
        for (int c = 0; c < 3; ++c)
            CPPUNIT_ASSERT_EQUAL(arrExpected[c], dialog.GetList()->GetColumn(c)->m_nWidth);
        dialog.reject();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRecordPickerTest, "PoolEditor");
