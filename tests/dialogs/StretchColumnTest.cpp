// A list's stretched column: it takes the width the other shown columns leave, never less
// than the width it was added with nor than the floor its page gives it, and follows the
// list when the list is resized.
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/StretchColumnOnResize.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QDialog>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <string>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// The stretched column's width by plain arithmetic.
int Expected(const CVelmoraxListCtrlExt& list, int nColumn, int nDefault, int nFloor)
{
    int nAvailable = list.viewport()->width();
    if (!list.verticalScrollBar()->isVisible())
        nAvailable -= g_settings.nScrollBarWidth;
    for (int i = 0; i < list.GetColumnCountExt(); ++i) {
        if (i != nColumn && list.IsColumnVisible(i))
            nAvailable -= list.GetColumnWidth(i);
    }
    return std::max({nAvailable, nDefault, nFloor});
}
} // namespace

class CStretchColumnTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStretchColumnTest);
    CPPUNIT_TEST(testRandomListsAgainstArithmetic);
    CPPUNIT_TEST_SUITE_END();

public:
    // 60 random lists: the column's width after a stretch, a second stretch that moves
    // nothing, and a resize of the list that the watcher follows.
    void testRandomListsAgainstArithmetic()
    {
        QRandomGenerator random(2026);
        for (int nCase = 0; nCase < 60; ++nCase) {
            QDialog dialog;
            dialog.resize(1000, 300);
            auto* pList = new CVelmoraxListCtrlExt(&dialog);
            pList->setGeometry(0, 0, 100 + int(random.bounded(800)), 150);
            const int nColumns = 2 + int(random.bounded(5));
            QList<int> defaults;
            for (int i = 0; i < nColumns; ++i) {
                defaults.append(30 + int(random.bounded(170)));
                pList->AddColumnString(QStringLiteral("C%1").arg(i), i, 0, defaults.last(), 0, 0, true, true, 255);
            }
            const int nColumn = int(random.bounded(nColumns));
            const int nHidden = int(random.bounded(nColumns + 2)); // beyond the columns: none hidden
            if (nHidden < nColumns && nHidden != nColumn)
                pList->ToggleColumnVisible(nHidden);
            const int nFloor = random.bounded(2) ? int(random.bounded(300)) : 0;
            dialog.show();
            QCoreApplication::processEvents();
            const std::string strCase = "case " + std::to_string(nCase);
            CStretchColumnOnResize::Stretch(pList, nColumn, nFloor);
            CStretchColumnOnResize::Install(pList, nColumn, nFloor);
            const int nWidth = Expected(*pList, nColumn, defaults[nColumn], nFloor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nWidth, pList->GetColumnWidth(nColumn));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nWidth, pList->GetColumn(nColumn)->m_nWidth);
            CStretchColumnOnResize::Stretch(pList, nColumn, nFloor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " again", nWidth, pList->GetColumnWidth(nColumn));
            pList->resize(100 + int(random.bounded(800)), 150);
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " resized", Expected(*pList, nColumn, defaults[nColumn], nFloor),
                                         pList->GetColumnWidth(nColumn));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStretchColumnTest, "PropertiesPanel");
