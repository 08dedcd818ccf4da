#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxPropertySheet.h"
#include "controls/VelmoraxTabCtrl.h"
#include "foundation/MessageBox.h"
#include "foundation/UnattendedMode.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// A page that writes every protocol call into a shared log and answers as told.
class CLogPage : public CVelmoraxPropertyPage
{
public:
    CLogPage(int nTemplateId, QStringList& log) : CVelmoraxPropertyPage(nTemplateId), m_log(log) {}

    bool OnSetActive() override
    {
        Log("set");
        return m_bAcceptActive;
    }
    bool OnKillActive() override
    {
        Log("kill");
        return m_bAllowLeave;
    }
    int OnWizardNext() override
    {
        Log("next");
        return m_nNextAnswer;
    }
    int OnWizardBack() override
    {
        Log("back");
        return kNeighbourPage;
    }
    bool OnWizardFinish() override
    {
        Log("finish");
        return true;
    }
    bool OnApply() override
    {
        Log("apply");
        return m_bAcceptApply;
    }
    void OnCancel() override { Log("cancel"); }

    bool m_bAcceptActive = true;
    bool m_bAllowLeave = true;
    bool m_bAcceptApply = true;
    int m_nNextAnswer = kNeighbourPage;

private:
    void Log(const char* pszWhat)
    {
        m_log.append(QStringLiteral("%1 %2").arg(GetTemplateId()).arg(QLatin1String(pszWhat)));
    }
    QStringList& m_log;
};

void ResetUnattended()
{
    g_bTestModeDialogs = false;
    g_bTestModeSheets = false;
    g_nTestModeDialogOk = 0;
    g_nTestModeSheetOk = 0;
    g_nTestModeDialogDelayMs = 2000;
    g_nTestModeSheetDelayMs = 1000;
    g_nTestModeSheetPauseMs = 500;
}
} // namespace

class CPropertySheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertySheetTest);
    CPPUNIT_TEST(testWizardRunsUnattendedToFinish);
    CPPUNIT_TEST(testUnattendedWizardThatCannotAdvanceEnds);
    CPPUNIT_TEST(testPlainSheetEndsUnattended);
    CPPUNIT_TEST(testEmbeddedSheetStaysInUnattendedMode);
    CPPUNIT_TEST(testWizardPageProtocol);
    CPPUNIT_TEST(testSheetApplyOkCancel);
    CPPUNIT_TEST(testRandomStepsAgainstPlainModel);
    CPPUNIT_TEST(testPageAddedToBuiltSheetShowsItsCaption);
    CPPUNIT_TEST(testPagesAddedAfterPlacementFitTheSheet);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { ResetUnattended(); }
    void tearDown() override { ResetUnattended(); }

    void testWizardRunsUnattendedToFinish()
    {
        struct SCase {
            const char* pszName;
            int nSheetOk;
            qint64 nResult;
            int nCounterAfter;
        };
        static const SCase cases[] = {
            {"counter 1 ends with Finish", 1, CVelmoraxPropertySheet::ID_WIZFINISH, 0},
            {"counter 0 ends with Cancel", 0, IDCANCEL, -1},
        };
        for (const SCase& c : cases) {
            g_bTestModeSheets = true;
            g_nTestModeSheetOk = c.nSheetOk;
            g_nTestModeSheetDelayMs = 1;
            g_nTestModeSheetPauseMs = 0;
            QStringList log;
            CLogPage page1(1, log), page2(2, log), page3(3, log);
            CVelmoraxPropertySheet sheet(0);
            sheet.SetWizardMode();
            sheet.AddPage(&page1);
            sheet.AddPage(&page2);
            sheet.AddPage(&page3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nResult, sheet.DoModal());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCounterAfter, g_nTestModeSheetOk);
            const QStringList expected = {"1 set", "1 next", "1 kill", "2 set", "2 next", "2 kill", "3 set"};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, expected.join(u',').toStdString(), log.join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2, sheet.GetActiveIndex());
        }
    }

    // A wizard without pages, or whose page keeps it from going on, ends with Cancel instead
    // of pressing Next for ever.
    void testUnattendedWizardThatCannotAdvanceEnds()
    {
        struct SCase {
            const char* pszName;
            int nPages;
            int nNextAnswer;
            const char* pszLog;
        };
        static const SCase cases[] = {
            {"no page", 0, CVelmoraxPropertyPage::kNeighbourPage, ""},
            {"first page stays", 2, CVelmoraxPropertyPage::kStay, "1 set,1 next"},
            {"second page stays", 3, CVelmoraxPropertyPage::kStay, "1 set,1 next,1 kill,2 set,2 next"},
        };
        for (const SCase& c : cases) {
            g_bTestModeSheets = true;
            g_nTestModeSheetOk = 0;
            g_nTestModeSheetDelayMs = 1;
            g_nTestModeSheetPauseMs = 0;
            QStringList log;
            CLogPage page1(1, log), page2(2, log), page3(3, log);
            CLogPage* pages[] = {&page1, &page2, &page3};
            CVelmoraxPropertySheet sheet(0);
            sheet.SetWizardMode();
            for (int i = 0; i < c.nPages; ++i)
                sheet.AddPage(pages[i]);
            if (c.nPages == 3)
                page2.m_nNextAnswer = c.nNextAnswer;
            else
                page1.m_nNextAnswer = c.nNextAnswer;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(IDCANCEL), sheet.DoModal());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, -1, g_nTestModeSheetOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszLog), log.join(u',').toStdString());
        }
    }

    // A sheet that is not a wizard has no Finish button: in unattended mode it ends with OK
    // while the countdown is above 0, else with Cancel, and counts down either way.
    void testPlainSheetEndsUnattended()
    {
        struct SCase {
            int nSheetOk;
            qint64 nResult;
            int nCounterAfter;
        };
        static const SCase cases[] = {{2, IDOK, 1}, {1, IDOK, 0}, {0, IDCANCEL, -1}, {-1, IDCANCEL, -2}};
        for (const SCase& c : cases) {
            const std::string strName = "counter " + std::to_string(c.nSheetOk);
            g_bTestModeSheets = true;
            g_nTestModeSheetOk = c.nSheetOk;
            g_nTestModeSheetDelayMs = 1;
            g_nTestModeSheetPauseMs = 0;
            QStringList log;
            CLogPage page1(1, log), page2(2, log);
            CVelmoraxPropertySheet sheet(0);
            sheet.AddPage(&page1);
            sheet.AddPage(&page2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nResult, sheet.DoModal());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nCounterAfter, g_nTestModeSheetOk);
            // Nothing is pressed on the way: the first page stays the active one.
            CPPUNIT_ASSERT_MESSAGE(strName, !log.contains(QStringLiteral("1 next")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 0, sheet.GetActiveIndex());
        }
    }

    // The unattended mode closes stand-alone sheets only: a sheet embedded in a window keeps
    // showing and leaves the sheet countdown alone.
    void testEmbeddedSheetStaysInUnattendedMode()
    {
        g_bTestModeSheets = true;
        g_nTestModeSheetOk = 1;
        g_nTestModeSheetDelayMs = 1;
        QStringList log;
        CLogPage page(1, log);
        QDialog parent;
        CVelmoraxPropertySheet embedded(&parent, true);
        embedded.AddPage(&page);
        CPPUNIT_ASSERT(embedded.Create());
        parent.show();
        CPPUNIT_ASSERT(!embedded.IsTimerActive(CVelmoraxPropertySheet::kTestModeTimerId));
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        CPPUNIT_ASSERT(embedded.isVisible());
        CPPUNIT_ASSERT_EQUAL(1, g_nTestModeSheetOk);
        CVelmoraxPropertySheet alone(0);
        CLogPage other(2, log);
        alone.AddPage(&other);
        CPPUNIT_ASSERT(alone.Create());
        CPPUNIT_ASSERT(alone.IsTimerActive(CVelmoraxPropertySheet::kTestModeTimerId));
    }

    void testWizardPageProtocol()
    {
        QStringList log;
        CLogPage page1(101, log), page2(102, log), page3(103, log);
        CVelmoraxPropertySheet sheet(0);
        sheet.SetWizardMode();
        sheet.AddPage(&page1);
        sheet.AddPage(&page2);
        sheet.AddPage(&page3);
        CPPUNIT_ASSERT(sheet.Create());
        CPPUNIT_ASSERT_EQUAL(0, sheet.GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonNext, sheet.GetVisibleButtons());
        CPPUNIT_ASSERT(!sheet.GetButton(CVelmoraxPropertySheet::ID_WIZBACK + 10000)->isVisibleTo(&sheet));

        // A page that jumps: Next on page 1 names page 3 by its template id.
        page1.m_nNextAnswer = 103;
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        CPPUNIT_ASSERT_EQUAL(2, sheet.GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonBack | CVelmoraxPropertySheet::kButtonFinish,
                             sheet.GetVisibleButtons());
        // Back goes to the neighbour; a page that refuses to be left keeps the wizard there.
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_BACK);
        CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
        page2.m_bAllowLeave = false;
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
        page2.m_bAllowLeave = true;
        page2.m_nNextAnswer = CVelmoraxPropertyPage::kStay;
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
        // A page that refuses activation is passed over in the direction of travel.
        page2.m_nNextAnswer = CVelmoraxPropertyPage::kNeighbourPage;
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        CPPUNIT_ASSERT_EQUAL(2, sheet.GetActiveIndex());
        page2.m_bAcceptActive = false;
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_BACK);
        CPPUNIT_ASSERT_EQUAL(0, sheet.GetActiveIndex());
        // Disabled Next does nothing; pages may show other buttons.
        sheet.SetWizardButtons(CVelmoraxPropertySheet::kButtonBack);
        log.clear();
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        CPPUNIT_ASSERT(log.isEmpty());
        sheet.SetWizardButtons(7);
        sheet.ShowButtons(5);
        CPPUNIT_ASSERT(sheet.GetButton(CVelmoraxPropertySheet::ID_WIZFINISH + 10000)->isVisibleTo(&sheet));
        CPPUNIT_ASSERT(!sheet.GetButton(CVelmoraxPropertySheet::ID_WIZNEXT + 10000)->isVisibleTo(&sheet));

        log.clear();
        sheet.GetButton(CVelmoraxPropertySheet::ID_WIZFINISH + 10000)->click();
        CPPUNIT_ASSERT_EQUAL(std::string("101 kill,101 finish"), (log.join(u',')).toStdString());
        CPPUNIT_ASSERT_EQUAL(int(CVelmoraxPropertySheet::ID_WIZFINISH), sheet.GetEndResult());
    }

    void testSheetApplyOkCancel()
    {
        QStringList log;
        CLogPage page1(201, log), page2(202, log), page3(203, log);
        {
            CVelmoraxPropertySheet sheet(0);
            sheet.AddPage(&page1);
            sheet.AddPage(&page2);
            sheet.AddPage(&page3);
            CPPUNIT_ASSERT(sheet.Create());
            CPPUNIT_ASSERT(sheet.GetTabCtrl());
            CPPUNIT_ASSERT_EQUAL(3, sheet.GetTabCtrl()->count());
            CVelmoraxButton* pApply = sheet.GetButton(CVelmoraxPropertySheet::ID_APPLY_NOW + 10000);
            CPPUNIT_ASSERT(!pApply->isEnabled());
            page1.SetModified();
            CPPUNIT_ASSERT(pApply->isEnabled());
            // The tab switches pages through the protocol.
            sheet.GetTabCtrl()->setCurrentIndex(1);
            CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
            page2.m_bAllowLeave = false;
            sheet.GetTabCtrl()->setCurrentIndex(2);
            CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
            CPPUNIT_ASSERT_EQUAL(1, sheet.GetTabCtrl()->currentIndex());
            page2.m_bAllowLeave = true;

            // Apply asks every page that was shown, not page 3; a refusal keeps the sheet.
            log.clear();
            pApply->click();
            CPPUNIT_ASSERT_EQUAL(std::string("202 kill,201 apply,202 apply"), (log.join(u',')).toStdString());
            CPPUNIT_ASSERT(!pApply->isEnabled());
            page1.m_bAcceptApply = false;
            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_OK);
            CPPUNIT_ASSERT(!sheet.IsTimerActive(888));
            CPPUNIT_ASSERT_EQUAL(0, sheet.GetActiveIndex());
            CPPUNIT_ASSERT_EQUAL(0, sheet.GetEndResult());
            page1.m_bAcceptApply = true;
            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_OK);
            CPPUNIT_ASSERT_EQUAL(IDOK, sheet.GetEndResult());
        }
        // The pages outlive the sheet that showed them.
        CPPUNIT_ASSERT(page1.GetSheet() == nullptr);
        {
            CVelmoraxPropertySheet sheet(0);
            sheet.AddPage(&page1);
            sheet.AddPage(&page2);
            CPPUNIT_ASSERT(sheet.Create());
            log.clear();
            sheet.reject();
            CPPUNIT_ASSERT_EQUAL(std::string("201 cancel"), (log.join(u',')).toStdString());
            CPPUNIT_ASSERT_EQUAL(IDCANCEL, sheet.GetEndResult());
        }
    }

    // Random Next and Back presses on wizards of 1 to 6 pages against a plain model of the
    // active index and the buttons shown.
    void testRandomStepsAgainstPlainModel()
    {
        QRandomGenerator random(120);
        for (int nCase = 0; nCase < 40; ++nCase) {
            const int nPages = random.bounded(1, 7);
            QStringList log;
            std::vector<std::unique_ptr<CLogPage>> pages;
            CVelmoraxPropertySheet sheet(0);
            sheet.SetWizardMode();
            for (int i = 0; i < nPages; ++i) {
                pages.push_back(std::make_unique<CLogPage>(i + 1, log));
                sheet.AddPage(pages.back().get());
            }
            CPPUNIT_ASSERT(sheet.Create());
            int nModel = 0;
            for (int nStep = 0; nStep < 30; ++nStep) {
                const bool bNext = random.bounded(2) == 1;
                sheet.PressButton(bNext ? CVelmoraxPropertySheet::PSBTN_NEXT : CVelmoraxPropertySheet::PSBTN_BACK);
                // Next is shown (and works) on every page but the last, Back on every page but the first.
                if (bNext && nModel + 1 < nPages)
                    ++nModel;
                else if (!bNext && nModel > 0)
                    --nModel;
                CPPUNIT_ASSERT_EQUAL(nModel, sheet.GetActiveIndex());
                const unsigned nMask = (nModel > 0 ? 1u : 0u) | (nModel + 1 < nPages ? 2u : 4u);
                CPPUNIT_ASSERT_EQUAL(nMask, sheet.GetVisibleButtons());
                for (int i = 0; i < nPages; ++i)
                    CPPUNIT_ASSERT_EQUAL(i == nModel, pages[size_t(i)]->isVisibleTo(&sheet));
            }
        }
    }
    // An embedded sheet gets its pages after it is built; each tab shows its page's template
    // caption, not an empty text, before the page was ever shown.
    void testPageAddedToBuiltSheetShowsItsCaption()
    {
        QWidget dialog;
        auto* pSheet = new CVelmoraxPropertySheet(&dialog, true);
        pSheet->SetNoButtons();
        CPPUNIT_ASSERT(pSheet->Create());
        CVelmoraxPropertyPage pageGeneral(20370), pageLinks(20380);
        pSheet->AddPage(&pageGeneral);
        pSheet->AddPage(&pageLinks);
        CPPUNIT_ASSERT(pSheet->GetTabCtrl());
        CPPUNIT_ASSERT_EQUAL(2, pSheet->GetTabCtrl()->count());
        for (int i = 0; i < 2; ++i) {
            CPPUNIT_ASSERT_MESSAGE("tab caption", !pSheet->GetTabCtrl()->tabText(i).isEmpty());
            CPPUNIT_ASSERT_EQUAL(pSheet->GetPage(i)->GetCaption().toStdString(),
                                 pSheet->GetTabCtrl()->tabText(i).toStdString());
        }
        while (pSheet->GetPageCount() > 0)
            pSheet->RemovePage(0);
    }

    // A sheet built without pages and then placed, as the properties panel does while it is
    // still hidden: the pages it gets afterwards lie inside it, also after it is shown and
    // resized (they once ran as much wider than the sheet as it had grown meanwhile).
    void testPagesAddedAfterPlacementFitTheSheet()
    {
        for (const int nWidth : {1010, 640}) {
            QWidget dialog;
            dialog.resize(1400, 400);
            auto* pSheet = new CVelmoraxPropertySheet(&dialog, true);
            pSheet->SetNoButtons();
            CPPUNIT_ASSERT(pSheet->Create());
            pSheet->setGeometry(0, 40, nWidth, 200);
            CVelmoraxPropertyPage pageGeneral(20370), pageLinks(20380);
            pSheet->AddPage(&pageGeneral);
            pSheet->AddPage(&pageLinks);
            dialog.show();
            pSheet->show();
            pSheet->SetActivePage(0);
            const std::string strCase = "placed " + std::to_string(nWidth) + " px";
            for (const int nNewWidth : {nWidth, nWidth + 300, nWidth - 200}) {
                pSheet->resize(nNewWidth, 200);
                QCoreApplication::processEvents();
                for (int i = 0; i < pSheet->GetPageCount(); ++i) {
                    const QRect rectPage = pSheet->GetPage(i)->geometry();
                    CPPUNIT_ASSERT_MESSAGE(strCase + ", sheet " + std::to_string(nNewWidth) + " px, page ends at " +
                                               std::to_string(rectPage.right()),
                                           rectPage.left() >= 0 && rectPage.right() < pSheet->width());
                }
            }
            while (pSheet->GetPageCount() > 0)
                pSheet->RemovePage(0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertySheetTest, "Dialogs");
