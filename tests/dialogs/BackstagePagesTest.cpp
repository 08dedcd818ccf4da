// The backstage's command pages and the information page: which rows each page shows and
// enables for the program's state, the server note, and what a click on an item does.
#include "controls/ImageList.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStageListBox.h"
#include "dialogs/BackStagePageExport.h"
#include "dialogs/BackStagePageImport.h"
#include "dialogs/BackStagePageInfo.h"
#include "dialogs/BackStagePageNew.h"
#include "dialogs/BackStagePageOpen.h"
#include "dialogs/BackStagePageReferenceGlobal.h"
#include "dialogs/BackStagePageSaveAs.h"
#include "dialogs/DialogBeep.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QLabel>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

namespace
{
using SState = CBackStagePageCommand::SState;

int g_nBeeps = 0;

// Records the commands that reach the main window.
class CCommandWindow : public QObject
{
public:
    QList<int> m_commands;

protected:
    bool event(QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
            m_commands << int(pMessage->GetWParam() & 0xFFFF);
            return true;
        }
        return QObject::event(pEvent);
    }
};

// Puts a state, a beep counter and a command window in place while it lives.
struct SEnvironment {
    explicit SEnvironment(const SState& state)
    {
        CBackStagePageCommand::s_fnState = [state] { return state; };
        CBackStageListBox::s_pCommandWindow = &window;
        g_nBeeps = 0;
        g_pfnDialogBeep = [] { ++g_nBeeps; };
    }
    ~SEnvironment()
    {
        CBackStagePageCommand::s_fnState = nullptr;
        CBackStageListBox::s_pCommandWindow = nullptr;
        g_pfnDialogBeep = nullptr;
    }
    CCommandWindow window;
};

SState MakeState(bool bServerPool, bool bHosted, int nLanguage = 1033, bool bLogOn = false, int nViewType = 2,
                 bool bPortfolio = false)
{
    SState state;
    state.bServerPool = bServerPool;
    state.bHosted = bHosted;
    state.nLanguage = nLanguage;
    state.bLogOn = bLogOn;
    state.nViewType = nViewType;
    state.bPortfolioOpen = bPortfolio;
    return state;
}

template <class T> std::unique_ptr<T> MakePage()
{
    auto pPage = std::make_unique<T>();
    CPPUNIT_ASSERT(pPage->Create());
    CPPUNIT_ASSERT(pPage->GetList());
    return pPage;
}

// The rows as "C" for a caption, the command with "+" (enabled) or "-" (disabled).
std::string Rows(const CBackStagePageCommand& page)
{
    QStringList arr;
    const CBackStageListBox* pList = page.GetList();
    for (int i = 0; i < pList->count(); ++i) {
        if (pList->IsCaption(i))
            arr << QStringLiteral("C");
        else
            arr << QString::number(pList->GetItemCommand(i)) + (pList->IsItemEnabled(i) ? u'+' : u'-');
    }
    return arr.join(QLatin1Char(' ')).toStdString();
}

template <class T> std::string RowsFor(const SState& state)
{
    SEnvironment environment(state);
    return Rows(*MakePage<T>());
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CBackstagePagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBackstagePagesTest);
    CPPUNIT_TEST(testRowsPerState);
    CPPUNIT_TEST(testFilePoolShowsServerNote);
    CPPUNIT_TEST(testServerPoolStartsWithCaption);
    CPPUNIT_TEST(testExcelItemByViewType);
    CPPUNIT_TEST(testImagesAndTexts);
    CPPUNIT_TEST(testClickSendsOrBeeps);
    CPPUNIT_TEST(testClickClosesTheBackstage);
    CPPUNIT_TEST(testInformationPage);
    CPPUNIT_TEST(testGeneratedStatesAgainstPlainRules);
    CPPUNIT_TEST(testShownAgainAfterTheStateChanged);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRowsPerState()
    {
        const struct {
            const char* name;
            std::string (*rows)(const SState&);
            SState state;
            const char* expected;
        } cases[] = {
            {"new, file pool", &RowsFor<CBackStagePageNew>, MakeState(false, false),
             "C 57600+ 11283+ 11440- 11086+ 11501-"},
            {"new, server pool", &RowsFor<CBackStagePageNew>, MakeState(true, false),
             "C 57600+ 11283+ 11440+ 11086+ 11501+"},
            {"open, file pool", &RowsFor<CBackStagePageOpen>, MakeState(false, false),
             "C 57601+ 11282+ 11286+ C 11500- 11442- 11504- 11505-"},
            {"open, file pool, log on", &RowsFor<CBackStagePageOpen>, MakeState(false, false, 1033, true),
             "C 57601+ 11282+ 11286+ 11314+ C 11500- 11442- 11504- 11505- 11317- 11318-"},
            {"open, server pool, log on", &RowsFor<CBackStagePageOpen>, MakeState(true, false, 1033, true),
             "C 11500+ 11442+ 11504+ 11505+ 11317+ 11318+"},
            {"open, hosted, log on", &RowsFor<CBackStagePageOpen>, MakeState(true, true, 1033, true),
             "C 11500+ 11442+ 11504+ 11505+"},
            {"open, hosted, file pool", &RowsFor<CBackStagePageOpen>, MakeState(false, true),
             "C 11500- 11442- 11504- 11505-"},
            {"save as, file pool", &RowsFor<CBackStagePageSaveAs>, MakeState(false, false),
             "C 57604+ 11281+ C 11506- 11444-"},
            {"save as, server pool", &RowsFor<CBackStagePageSaveAs>, MakeState(true, false),
             "C 57604+ 11281+ C 11506+ 11444+"},
            {"save as, hosted", &RowsFor<CBackStagePageSaveAs>, MakeState(true, true), "C 11506+ 11444+"},
            {"save as, portfolio", &RowsFor<CBackStagePageSaveAs>, MakeState(true, false, 1033, false, 2, true),
             "C 57604- 11281- C 11506- 11444-"},
            {"import, English", &RowsFor<CBackStagePageImport>, MakeState(false, false, 1033),
             "C 11287+ 11297+ 11288+"},
            {"import, German", &RowsFor<CBackStagePageImport>, MakeState(false, false, 1031),
             "C 11287+ 11297+ 11288+ 11289+"},
            {"import, Russian", &RowsFor<CBackStagePageImport>, MakeState(false, false, 1049),
             "C 11287+ 11297+ 11288+ 11290+"},
            {"pool, file pool", &RowsFor<CBackStagePageReferenceGlobal>, MakeState(false, false),
             "C 11295+ 11296+ C 11510+ 11511- 11512-"},
            {"pool, hosted", &RowsFor<CBackStagePageReferenceGlobal>, MakeState(true, true), "C 11510+ 11511+ 11512+"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.expected), c.rows(c.state));
    }

    void testFilePoolShowsServerNote()
    {
        const SState state = MakeState(false, false);
        SEnvironment environment(state);
        auto pPage = MakePage<CBackStagePageOpen>();
        const CBackStageListBox* pList = pPage->GetList();
        const QString strNote = FormatResourceString(29966, LoadResourceString(26668));
        CPPUNIT_ASSERT(!strNote.isEmpty());
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(28034)), Std(pList->GetItemTitle(0)));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(26668)), Std(pList->GetItemTitle(4)));
        // Server items: the formatted description with the note appended; local ones without.
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString1(28085, 26668) + strNote), Std(pList->GetItemDescription(5)));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(28036)), Std(pList->GetItemDescription(1)));
        for (int i = 5; i < pList->count(); ++i)
            CPPUNIT_ASSERT(pList->GetItemDescription(i).endsWith(strNote));
        // With a server pool the note is gone and the hosted server gives the other name.
        SEnvironment hosted(MakeState(true, true));
        auto pServer = MakePage<CBackStagePageOpen>();
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(26667)), Std(pServer->GetList()->GetItemTitle(0)));
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString1(28085, 26667)), Std(pServer->GetList()->GetItemDescription(1)));
    }

    void testServerPoolStartsWithCaption()
    {
        SEnvironment environment(MakeState(true, false));
        auto pPage = MakePage<CBackStagePageOpen>();
        CPPUNIT_ASSERT(pPage->GetList()->IsCaption(0));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(26668)), Std(pPage->GetList()->GetItemTitle(0)));
        for (int i = 0; i < pPage->GetList()->count(); ++i)
            CPPUNIT_ASSERT(pPage->GetList()->GetItemCommand(i) != 57601);
    }

    void testExcelItemByViewType()
    {
        for (int nType = -1; nType <= 20; ++nType) {
            const bool bTable = nType == 2 || (nType >= 4 && nType <= 9) || (nType >= 12 && nType <= 14);
            const std::string strExpected =
                QStringLiteral("C 11292+ 11389%1 11293+").arg(QChar(bTable ? u'+' : u'-')).toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nType), strExpected,
                                         RowsFor<CBackStagePageExport>(MakeState(false, false, 1033, false, nType)));
        }
    }

    void testImagesAndTexts()
    {
        SEnvironment environment(MakeState(true, false));
        auto pPage = MakePage<CBackStagePageNew>();
        const CBackStageListBox* pList = pPage->GetList();
        CPPUNIT_ASSERT(pList->GetImageList());
        CPPUNIT_ASSERT(pList->GetImageList()->GetImageCount() >= 5);
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(28022)), Std(pList->GetItemTitle(1)));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(28023)), Std(pList->GetItemDescription(1)));
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString1(28026, 26668)), Std(pList->GetItemTitle(3)));
        const int images[] = {-1, 0, 1, 2, 3, 4};
        for (int i = 1; i < pList->count(); ++i)
            CPPUNIT_ASSERT_EQUAL(images[i], pList->GetItemImage(i));
    }

    void testClickSendsOrBeeps()
    {
        SEnvironment environment(MakeState(false, false));
        auto pPage = MakePage<CBackStagePageNew>();
        pPage->resize(600, 500);
        pPage->show();
        CBackStageListBox* pList = pPage->GetList();
        // The disabled server template beeps and sends nothing; the caption does nothing.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pList->item(3)).center());
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        pList->OnClickItem(0);
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        CPPUNIT_ASSERT(environment.window.m_commands.isEmpty());
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pList->item(2)).center());
        CPPUNIT_ASSERT(environment.window.m_commands == QList<int>{11283});
        // Enter on the selected item.
        pList->setCurrentRow(4);
        QTest::keyClick(pList, Qt::Key_Return);
        CPPUNIT_ASSERT(environment.window.m_commands == (QList<int>{11283, 11086}));
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
    }

    void testClickClosesTheBackstage()
    {
        for (const bool bInfo : {false, true}) {
            SEnvironment environment(MakeState(true, false));
            QMainWindow frame;
            auto* pRibbon = new CRibbonBar;
            frame.setMenuWidget(pRibbon);
            frame.resize(1000, 700);
            frame.show();
            CRibbonBackstageView* pView = pRibbon->GetBackstageView();
            CPPUNIT_ASSERT(pView);
            const auto factory = bInfo ? CRibbonElement::FFormFactory([](QWidget* pParent) -> QWidget* {
                auto* pPage = new CBackStagePageInfo(pParent);
                pPage->Create();
                return pPage;
            })
                                       : CRibbonElement::FFormFactory([](QWidget* pParent) -> QWidget* {
                                             auto* pPage = new CBackStagePageNew(pParent);
                                             pPage->Create();
                                             return pPage;
                                         });
            pView->AddView(QStringLiteral("Page"), bInfo ? 20462 : 20460, QStringLiteral("Page"), factory);
            pView->Open(0);
            CPPUNIT_ASSERT(pView->IsOpen());
            auto* pPage = dynamic_cast<CBackStagePageCommand*>(pView->GetCurrentPage());
            CPPUNIT_ASSERT(pPage);
            const int nItem = bInfo ? 1 : 1;
            pPage->GetList()->OnClickItem(nItem);
            CPPUNIT_ASSERT_EQUAL(1, int(environment.window.m_commands.size()));
            CPPUNIT_ASSERT_EQUAL(bInfo ? 11300 : 57600, environment.window.m_commands[0]);
            // The information page leaves the backstage open.
            CPPUNIT_ASSERT_EQUAL(bInfo, pView->IsOpen());
        }
    }

    void testInformationPage()
    {
        const struct {
            int nLanguage;
            bool bServerPool;
            const char* rows;
        } cases[] = {{1033, false, "C 11300+ 11298+"},
                     {1031, false, "C 11300+ 11301+ 11298+"},
                     {1031, true, "C 11300+ 11301+ 11298+ 11299+"},
                     {1049, true, "C 11300+ 11298+ 11299+"}};
        for (const auto& c : cases) {
            SEnvironment environment(MakeState(c.bServerPool, false, c.nLanguage));
            auto pPage = MakePage<CBackStagePageInfo>();
            CPPUNIT_ASSERT_EQUAL(std::string(c.rows), Rows(*pPage));
            CPPUNIT_ASSERT(!pPage->GetList()->m_bCloseOnClick);
        }
        const quint16 version[4] = {10, 0, 627, 0};
        CPPUNIT_ASSERT_EQUAL(std::string("Velmorax Project 10.0 (Build-627)"),
                             Std(CBackStagePageInfo::VersionLine(version)));
        SEnvironment environment(MakeState(true, true, 1033));
        auto pPage = MakePage<CBackStagePageInfo>();
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString1(28343, 26667)), Std(pPage->GetList()->GetItemTitle(3)));
        auto* pVersion = dynamic_cast<QLabel*>(::GetDlgItem(pPage.get(), CBackStagePageInfo::IDC_VERSION));
        CPPUNIT_ASSERT(pVersion);
        CPPUNIT_ASSERT(pVersion->text().startsWith(QStringLiteral("Velmorax Project ")));
    }

    // Every state of the flags, languages and view types against the rules written out
    // plainly: which commands each page lists, and which of them are enabled.
    void testGeneratedStatesAgainstPlainRules()
    {
        QRandomGenerator random(101);
        for (int nRun = 0; nRun < 200; ++nRun) {
            const int languages[] = {1031, 1033, 1049, 1036};
            const SState state = MakeState(random.bounded(2) != 0, random.bounded(2) != 0, languages[random.bounded(4)],
                                           random.bounded(2) != 0, random.bounded(22) - 1, random.bounded(2) != 0);
            const bool s = state.bServerPool, h = state.bHosted, l = state.bLogOn, p = state.bPortfolioOpen;
            // Plain lists: command and enabled flag, captions as 0.
            QList<QPair<int, bool>> open;
            if (!h && !s) {
                open << qMakePair(0, false) << qMakePair(57601, true) << qMakePair(11282, true)
                     << qMakePair(11286, true);
                if (l)
                    open << qMakePair(11314, true);
            }
            open << qMakePair(0, false);
            for (int nCommand : {11500, 11442, 11504, 11505})
                open << qMakePair(nCommand, s);
            if (!h && l)
                open << qMakePair(11317, s) << qMakePair(11318, s);
            QList<QPair<int, bool>> save;
            if (!h)
                save << qMakePair(0, false) << qMakePair(57604, !p) << qMakePair(11281, !p);
            save << qMakePair(0, false) << qMakePair(11506, s && !p) << qMakePair(11444, s && !p);
            const auto text = [](const QList<QPair<int, bool>>& list) {
                QStringList arr;
                for (const auto& row : list)
                    arr << (row.first == 0 ? QStringLiteral("C")
                                           : QString::number(row.first) + (row.second ? u'+' : u'-'));
                return arr.join(QLatin1Char(' ')).toStdString();
            };
            CPPUNIT_ASSERT_EQUAL(text(open), RowsFor<CBackStagePageOpen>(state));
            CPPUNIT_ASSERT_EQUAL(text(save), RowsFor<CBackStagePageSaveAs>(state));
            // The server note ends every server item's description exactly when the pool is
            // not a server pool.
            SEnvironment environment(state);
            auto pPage = MakePage<CBackStagePageReferenceGlobal>();
            const QString strNote = FormatResourceString(29966, LoadResourceString(h ? 26667 : 26668));
            const CBackStageListBox* pList = pPage->GetList();
            for (int i = 0; i < pList->count(); ++i) {
                const int nCommand = pList->GetItemCommand(i);
                if (nCommand == 11511 || nCommand == 11512)
                    CPPUNIT_ASSERT_EQUAL(!s, pList->GetItemDescription(i).endsWith(strNote));
                if (nCommand == 11510)
                    CPPUNIT_ASSERT(!pList->GetItemDescription(i).endsWith(strNote));
            }
        }
    }

    // A page made once and shown again after the program's state changed (a server pool
    // chosen, a portfolio opened, another view) lists what a page made for the new state
    // lists; each page kind over generated sequences of states.
    void testShownAgainAfterTheStateChanged()
    {
        QRandomGenerator random(211);
        const auto randomState = [&random] {
            const int languages[] = {1031, 1033, 1049};
            return MakeState(random.bounded(2) != 0, random.bounded(2) != 0, languages[random.bounded(3)],
                             random.bounded(2) != 0, random.bounded(22) - 1, random.bounded(2) != 0);
        };
        CheckShownAgain<CBackStagePageOpen>("open", randomState);
        CheckShownAgain<CBackStagePageNew>("new", randomState);
        CheckShownAgain<CBackStagePageSaveAs>("save as", randomState);
        CheckShownAgain<CBackStagePageReferenceGlobal>("program pool", randomState);
        CheckShownAgain<CBackStagePageInfo>("information", randomState);
        CheckShownAgain<CBackStagePageImport>("import", randomState);
        CheckShownAgain<CBackStagePageExport>("export", randomState);
    }

private:
    template <class T, class StateMaker> static void CheckShownAgain(const char* pszPage, StateMaker& randomState)
    {
        SState state = MakeState(false, false);
        CBackStagePageCommand::s_fnState = [&state] { return state; };
        auto pPage = std::make_unique<T>();
        pPage->resize(800, 600);
        pPage->show();
        for (int nStep = 0; nStep < 12; ++nStep) {
            const SState next = randomState();
            pPage->hide();
            state = next;
            pPage->show();
            const std::string strShown = Rows(*pPage);
            CBackStagePageCommand::s_fnState = nullptr;
            const std::string strFresh = RowsFor<T>(next);
            CBackStagePageCommand::s_fnState = [&state] { return state; };
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(pszPage) + " step " + std::to_string(nStep), strFresh, strShown);
        }
        CBackStagePageCommand::s_fnState = nullptr;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBackstagePagesTest, "ShellDialogs");
