// The options sheet opened by the frame: command 10926, the ribbon's customise requests,
// what OK and Cancel do to the view, and Quick Access Toolbar changes that persist.
#include "Main/KalmoroView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCustomizeQATPage.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "dialogs/OptionGeneralPage.h"
#include "dialogs/OptionsSheet.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "tests/QtGeometryTraits.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <random>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs pfnOpen, which opens the modal sheet; pfnAct sees the sheet, acts and ends it.
// The sheet's start page and caption are recorded.
struct SModalRun {
    int nStartPage = -1;
    QString strCaption;
    bool bSeen = false;
};
SModalRun RunModal(const std::function<void()>& pfnOpen, const std::function<void(CMainOptionPropertySheet&)>& pfnAct)
{
    SModalRun run;
    QTimer::singleShot(0, [&] {
        auto* pSheet = dynamic_cast<CMainOptionPropertySheet*>(QApplication::activeModalWidget());
        if (!pSheet)
            return;
        run.bSeen = true;
        run.nStartPage = pSheet->GetActiveIndex();
        run.strCaption = pSheet->windowTitle();
        pfnAct(*pSheet);
    });
    pfnOpen();
    Settle();
    return run;
}

// Counts the messages after OK the view gets: the critical path (1135) and the reload
// (1068), and whether the critical path came first.
class CViewMessageCounter : public QObject
{
public:
    explicit CViewMessageCounter(QWidget* pView) : m_pView(pView) { pView->installEventFilter(this); }
    ~CViewMessageCounter() override { m_pView->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (CWindowMessageEvent::From(pEvent, 1135))
            ++m_nCriticalPath;
        if (CWindowMessageEvent::From(pEvent, CKalmoroView::nMsgReloadCtrl)) {
            ++m_nReload;
            m_bCriticalPathFirst = m_nCriticalPath > 0;
        }
        return false;
    }
    int m_nCriticalPath = 0;
    int m_nReload = 0;
    bool m_bCriticalPathFirst = false;

private:
    QWidget* m_pView;
};

void Press(CMainOptionPropertySheet& sheet, int nButton)
{
    sheet.PressButton(nButton);
}
} // namespace

class COptionsFrameTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(COptionsFrameTest);
    CPPUNIT_TEST(testOpenedByCommandAndCustomiseRequests);
    CPPUNIT_TEST(testOkRebuildsTheViewCancelDoesNot);
    CPPUNIT_TEST(testQuickAccessChangePersists);
    CPPUNIT_TEST(testRandomQuickAccessEditsPersist);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOpenedByCommandAndCustomiseRequests()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        CMainFrame* pFrame = fixture.Frame();
        const auto cancel = [](CMainOptionPropertySheet& sheet) { Press(sheet, CVelmoraxPropertySheet::PSBTN_CANCEL); };
        // The backstage command: the general page, captioned 28330.
        SModalRun run =
            RunModal([&] { CPPUNIT_ASSERT(pFrame->GetCommandRouter()->Execute(CMainFrame::nIdOptions)); }, cancel);
        CPPUNIT_ASSERT(run.bSeen);
        CPPUNIT_ASSERT_EQUAL(0, run.nStartPage);
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(28330), run.strCaption);
        // The ribbon's requests: ribbon page for wParam 1, toolbar page for 0; answered 1.
        for (const auto& [bRibbon, nPage] : {std::pair{true, 4}, std::pair{false, 5}}) {
            qintptr nAnswer = 0;
            run = RunModal(
                [&, bRibbon = bRibbon] {
                    nAnswer = SendWindowMessage(pFrame, CRibbonBar::CustomizeMessage(), bRibbon ? 1 : 0, 0);
                },
                cancel);
            CPPUNIT_ASSERT(run.bSeen);
            CPPUNIT_ASSERT_EQUAL(nPage, run.nStartPage);
            CPPUNIT_ASSERT_EQUAL(qintptr(1), nAnswer);
        }
        // The ribbon asks through its own request, as its context menu does.
        run = RunModal([&] { pFrame->GetRibbonBar()->RequestCustomize(false); }, cancel);
        CPPUNIT_ASSERT(run.bSeen);
        CPPUNIT_ASSERT_EQUAL(5, run.nStartPage);
    }

    void testOkRebuildsTheViewCancelDoesNot()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        CMainFrame* pFrame = fixture.Frame();
        Settle();
        const int nFte = g_settings.Editor.nYearFTE;
        CViewMessageCounter counter(fixture.View());
        RunModal([&] { pFrame->ShowOptions(0); },
                 [](CMainOptionPropertySheet& sheet) {
                     qobject_cast<QLineEdit*>(GetDlgItem(sheet.GetGeneralPage(), COptionGeneralPage::IDC_YEAR_FTE))
                         ->setText(QStringLiteral("1001"));
                     Press(sheet, CVelmoraxPropertySheet::PSBTN_CANCEL);
                 });
        CPPUNIT_ASSERT_EQUAL(nFte, g_settings.Editor.nYearFTE);
        CPPUNIT_ASSERT_EQUAL(0, counter.m_nCriticalPath);
        CPPUNIT_ASSERT_EQUAL(0, counter.m_nReload);
        RunModal([&] { CPPUNIT_ASSERT_EQUAL(int(IDOK), pFrame->ShowOptions(0)); },
                 [](CMainOptionPropertySheet& sheet) {
                     qobject_cast<QLineEdit*>(GetDlgItem(sheet.GetGeneralPage(), COptionGeneralPage::IDC_YEAR_FTE))
                         ->setText(QStringLiteral("1001"));
                     Press(sheet, CVelmoraxPropertySheet::PSBTN_OK);
                 });
        CPPUNIT_ASSERT_EQUAL(1001, g_settings.Editor.nYearFTE);
        // The critical path first, then the view window rebuilt.
        CPPUNIT_ASSERT_EQUAL(1, counter.m_nCriticalPath);
        CPPUNIT_ASSERT_EQUAL(1, counter.m_nReload);
        CPPUNIT_ASSERT(counter.m_bCriticalPathFirst);
    }

    void testQuickAccessChangePersists()
    {
        std::vector<unsigned> listExpected;
        {
            CMainFixture fixture;
            fixture.OpenNew();
            CMainFrame* pFrame = fixture.Frame();
            std::vector<unsigned> listBefore = pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands();
            // The first command of the ribbon not on the toolbar yet.
            unsigned nAdded = 0;
            for (unsigned nId : pFrame->GetRibbonBar()->GetAllCommandIds())
                if (nAdded == 0 && nId != 0 && std::find(listBefore.begin(), listBefore.end(), nId) == listBefore.end())
                    nAdded = nId;
            CPPUNIT_ASSERT(nAdded != 0);
            const SModalRun run = RunModal([&] { pFrame->GetRibbonBar()->RequestCustomize(false); },
                                           [&](CMainOptionPropertySheet& sheet) {
                                               CPPUNIT_ASSERT(sheet.GetQuickAccessPage()->AddCommand(nAdded));
                                               Press(sheet, CVelmoraxPropertySheet::PSBTN_OK);
                                           });
            CPPUNIT_ASSERT(run.bSeen);
            listExpected = pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands();
            CPPUNIT_ASSERT(std::find(listExpected.begin(), listExpected.end(), nAdded) != listExpected.end());
            pFrame->SaveRibbonState();
        }
        // Read back from the settings by a new frame.
        QSettings().sync();
        CMainFixture fixture;
        fixture.OpenNew();
        CPPUNIT_ASSERT(listExpected == fixture.Frame()->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands());
        // Back to the defaults for the suites after this one.
        RunModal([&] { fixture.Frame()->GetRibbonBar()->RequestCustomize(false); },
                 [](CMainOptionPropertySheet& sheet) {
                     sheet.GetQuickAccessPage()->ResetToDefault();
                     Press(sheet, CVelmoraxPropertySheet::PSBTN_OK);
                 });
        fixture.Frame()->SaveRibbonState();
    }

    void testRandomQuickAccessEditsPersist()
    {
        // Random edits through the sheet against a plain list; each round's result is read
        // back by a new frame.
        std::mt19937 random(5512);
        std::vector<unsigned> listModel;
        for (int nRound = 0; nRound < 6; ++nRound) {
            {
                CMainFixture fixture;
                fixture.OpenNew();
                CMainFrame* pFrame = fixture.Frame();
                if (nRound > 0)
                    CPPUNIT_ASSERT(listModel == pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands());
                listModel = pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands();
                const std::vector<unsigned> listPool = pFrame->GetRibbonBar()->GetAllCommandIds();
                const bool bOk = random() % 4 != 0;
                std::vector<unsigned> listEdited = listModel;
                RunModal([&] { pFrame->ShowOptions(5); },
                         [&](CMainOptionPropertySheet& sheet) {
                             CRibbonCustomizeQATPage* pPage = sheet.GetQuickAccessPage();
                             for (int nEdit = 0; nEdit < 8; ++nEdit) {
                                 const int nSize = int(listEdited.size());
                                 switch (random() % 3) {
                                 case 0: {
                                     const unsigned nId = listPool[random() % listPool.size()];
                                     const int nAt = int(random() % unsigned(nSize + 2)) - 1;
                                     const bool bNew = nId != 0 && std::find(listEdited.begin(), listEdited.end(),
                                                                             nId) == listEdited.end();
                                     CPPUNIT_ASSERT_EQUAL(bNew, pPage->AddCommand(nId, nAt));
                                     if (bNew) {
                                         const int nPos = nAt >= 0 && nAt <= nSize ? nAt : nSize;
                                         listEdited.insert(listEdited.begin() + nPos, nId);
                                     }
                                     break;
                                 }
                                 case 1: {
                                     const int nAt = int(random() % unsigned(nSize + 1));
                                     const bool bDone = nAt < nSize;
                                     CPPUNIT_ASSERT_EQUAL(bDone, pPage->RemoveCommand(nAt));
                                     if (bDone)
                                         listEdited.erase(listEdited.begin() + nAt);
                                     break;
                                 }
                                 default: {
                                     const int nFrom = int(random() % unsigned(nSize + 1));
                                     const int nTo = int(random() % unsigned(nSize + 1));
                                     const bool bDone = nFrom < nSize && nTo < nSize && nFrom != nTo;
                                     CPPUNIT_ASSERT_EQUAL(bDone, pPage->MoveCommand(nFrom, nTo));
                                     if (bDone) {
                                         const unsigned nId = listEdited[size_t(nFrom)];
                                         listEdited.erase(listEdited.begin() + nFrom);
                                         listEdited.insert(listEdited.begin() + nTo, nId);
                                     }
                                     break;
                                 }
                                 }
                                 CPPUNIT_ASSERT(listEdited == pPage->GetCommands());
                             }
                             Press(sheet,
                                   bOk ? CVelmoraxPropertySheet::PSBTN_OK : CVelmoraxPropertySheet::PSBTN_CANCEL);
                         });
                if (bOk)
                    listModel = listEdited;
                CPPUNIT_ASSERT(listModel == pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands());
                pFrame->SaveRibbonState();
            }
            QSettings().sync();
        }
        CMainFixture fixture;
        fixture.OpenNew();
        CPPUNIT_ASSERT(listModel == fixture.Frame()->GetRibbonBar()->GetQuickAccessToolBar()->GetCommands());
        RunModal([&] { fixture.Frame()->ShowOptions(5); },
                 [](CMainOptionPropertySheet& sheet) {
                     sheet.GetQuickAccessPage()->ResetToDefault();
                     Press(sheet, CVelmoraxPropertySheet::PSBTN_OK);
                 });
        fixture.Frame()->SaveRibbonState();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(COptionsFrameTest, "OptionPages");
