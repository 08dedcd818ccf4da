// The review and feedback prompt from the ribbon: with the trace log on, the backstage lists
// an item for command 10380 after the self-test-case command; clicking it closes the
// backstage and shows the review dialog at once.
#include "Main/DevCommands.h"
#include "Main/MainFrm.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "dialogs/ReviewDialog.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/MainFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cppunit/extensions/HelperMacros.h>

class CReviewEntryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CReviewEntryTest);
    CPPUNIT_TEST(testBackstageItemOpensTheReviewDialog);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBackstageItemOpensTheReviewDialog()
    {
        const int nLevel = theLogger.m_nLevel;
        for (const int nTrace : {0, 3}) {
            theLogger.m_nLevel = nTrace;
            CMainFixture fx;
            fx.OpenNew();
            fx.Frame()->resize(900, 600);
            fx.Frame()->show();
            CRibbonBackstageView* pBackstage = fx.Frame()->GetRibbonBar()->GetBackstageView();
            int nItem = -1;
            for (int i = 0; i < pBackstage->GetItemCount(); ++i) {
                if (pBackstage->GetItem(i)->GetId() == CDevCommands::nIdReviewDialog)
                    nItem = i;
            }
            if (nTrace == 0) {
                CPPUNIT_ASSERT_EQUAL(-1, nItem);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(6, nItem);
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(28136).toStdString(),
                                 pBackstage->GetItem(nItem)->GetText().toStdString());
            pBackstage->Open();
            QToolButton* pButton = nullptr;
            for (QToolButton* pCandidate : pBackstage->findChildren<QToolButton*>()) {
                if (GetCommandId(pCandidate) == CDevCommands::nIdReviewDialog)
                    pButton = pCandidate;
            }
            CPPUNIT_ASSERT(pButton && pButton->isVisible());
            bool bShown = false;
            QTimer::singleShot(0, [&bShown] {
                for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                    if (auto* pDialog = dynamic_cast<CReviewDialog*>(pWidget); pDialog && pDialog->isVisible()) {
                        bShown = true;
                        QTest::mouseClick(dynamic_cast<QAbstractButton*>(pDialog->GetDlgItem(15357)), Qt::LeftButton);
                    }
                }
            });
            QTest::mouseClick(pButton, Qt::LeftButton);
            CPPUNIT_ASSERT(bShown);
            CPPUNIT_ASSERT(!pBackstage->IsOpen());
        }
        theLogger.m_nLevel = nLevel;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CReviewEntryTest, "ShellDialogs");
