// The shell dialogs run by the program's commands in the main window: the column chooser
// of the view's list (OK reorders and hides, Cancel leaves the list as it was); the search
// dialog's list shows its columns.
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/FeedbackDialog.h"
#include "dialogs/OptionListDialog.h"
#include "dialogs/ReviewDialog.h"
#include "dialogs/SearchShapeDialog.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/MainFixture.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
template <class T> void OnDialog(const std::function<void(T&)>& f)
{
    QTimer::singleShot(0, [f] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDialog = dynamic_cast<T*>(pWidget); pDialog && pDialog->isVisible())
                return f(*pDialog);
    });
}

void Click(const CVelmoraxDialog& dialog, int nId)
{
    QTest::mouseClick(dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(nId)), Qt::LeftButton);
}
} // namespace

class CShellCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShellCommandsTest);
    CPPUNIT_TEST(testColumnChooserThroughTheCommand);
    CPPUNIT_TEST(testSearchListShowsItsColumns);
    CPPUNIT_TEST(testReviewAndFeedbackThroughTheFrame);
    CPPUNIT_TEST_SUITE_END();

public:
    void testColumnChooserThroughTheCommand()
    {
        for (const bool bOk : {false, true}) {
            CMainFixture fx;
            fx.OpenNew();
            CKalmoroView* pView = fx.View();
            CPPUNIT_ASSERT(pView && pView->GetViewWindow());
            auto* pCtrl = dynamic_cast<CBaseListCtrl*>(pView->GetViewWindow()->GetListCtrl());
            CPPUNIT_ASSERT(pCtrl);
            CVelmoraxListCtrlExt& list = pCtrl->GetList();
            const QString strBefore = list.GetColumnOrderText();
            QList<int> rowsAfter;
            bool bShown = false;
            OnDialog<COptionListDialog>([&](COptionListDialog& d) {
                bShown = true;
                CIconEditListCtrlExt* pRows = d.GetRows();
                CPPUNIT_ASSERT(pRows && pRows->GetRowCount() > 2);
                // Row 2 up to row 1, then row 1 hidden.
                pRows->SetSelectedItem(2);
                Click(d, COptionListDialog::IDC_UP);
                d.SetShown(0);
                for (int r = 0; r < pRows->GetRowCount(); ++r)
                    rowsAfter << int(pRows->GetItemData(r));
                Click(d, bOk ? 1 : 2);
            });
            CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(11080));
            CPPUNIT_ASSERT(bShown);
            if (!bOk) {
                CPPUNIT_ASSERT_EQUAL(strBefore.toStdString(), list.GetColumnOrderText().toStdString());
                continue;
            }
            // The list takes the dialog's order; the moved column is hidden.
            const QList<int> order = list.GetColumnOrderArray();
            QList<int> shownOrder;
            for (int nColumn : order)
                if (rowsAfter.contains(nColumn))
                    shownOrder << nColumn;
            CPPUNIT_ASSERT(shownOrder == rowsAfter);
            CPPUNIT_ASSERT(!list.GetColumn(rowsAfter[1])->m_bVisible);
        }
    }

    void testSearchListShowsItsColumns()
    {
        const QList<CTask*> tasks;
        const QList<CPack*> packs;
        CSearchShapeDialog dialog(25500, &tasks, &packs);
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT(dialog.GetList());
        for (int c = 0; c < 4; ++c)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c), dialog.GetList()->IsColumnShown(c));
    }

    // The window's review prompt answers with the pressed button (closing it counts as 2),
    // and its feedback dialog hands back what was typed, the address trimmed.
    void testReviewAndFeedbackThroughTheFrame()
    {
        CMainFixture fx;
        fx.OpenNew();
        for (const int nButton : {15355, 15356, 15357, 2}) {
            OnDialog<CReviewDialog>([nButton](CReviewDialog& d) {
                if (nButton == 2)
                    d.reject();
                else
                    Click(d, nButton);
            });
            CPPUNIT_ASSERT_EQUAL(nButton, fx.Frame()->ShowReviewDialog());
        }
        OnDialog<CFeedbackDialog>([](CFeedbackDialog& d) {
            dynamic_cast<QLineEdit*>(d.GetDlgItem(CFeedbackDialog::IDC_NAME))->setText(QStringLiteral("Bo"));
            dynamic_cast<QLineEdit*>(d.GetDlgItem(CFeedbackDialog::IDC_EMAIL))->setText(QStringLiteral(" bo@x.org "));
            dynamic_cast<QPlainTextEdit*>(d.GetDlgItem(CFeedbackDialog::IDC_TEXT))
                ->setPlainText(QStringLiteral("Fine"));
            Click(d, 1);
        });
        QString strName, strEmail, strText;
        CPPUNIT_ASSERT(fx.Frame()->ShowFeedbackDialog(strName, strEmail, strText));
        CPPUNIT_ASSERT_EQUAL(std::string("Bo|bo@x.org|Fine"),
                             (strName + u'|' + strEmail + u'|' + strText).toStdString());
        OnDialog<CFeedbackDialog>([](CFeedbackDialog& d) { Click(d, 2); });
        QString strOther;
        CPPUNIT_ASSERT(!fx.Frame()->ShowFeedbackDialog(strOther, strOther, strOther));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShellCommandsTest, "ShellDialogs");
