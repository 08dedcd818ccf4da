// The start screen: its command lists for a connected and an unconnected program, the
// gallery's tiles per language and the addresses they open, what closes the start screen
// and what does not.
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/CommandListBox.h"
#include "dialogs/DialogBeep.h"
#include "dialogs/StartPageDialog.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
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

// A frame whose backstage shows the start page, with the program's state given.
struct SStartScreen {
    SStartScreen(bool bConnected, int nLanguage)
    {
        CStartPageDialog::s_fnConnected = [bConnected] { return bConnected; };
        CStartPageDialog::s_fnLanguage = [nLanguage] { return nLanguage; };
        CStartPageDialog::s_fnOpenAddress = [this](const QString& str) { m_addresses << str; };
        CBackStageListBox::s_pCommandWindow = &window;
        g_pfnDialogBeep = [] {};
        pRibbon = new CRibbonBar;
        frame.setMenuWidget(pRibbon);
        frame.resize(1400, 900);
        frame.show();
        pView = pRibbon->GetBackstageView();
        pView->SetStartPage(QStringLiteral("StartPage"), 20463, QStringLiteral("CStartPageDialog"),
                            [](QWidget* pParent) -> QWidget* {
                                auto* pPage = new CStartPageDialog(pParent);
                                pPage->Create();
                                return pPage;
                            });
        pView->ShowStartPage();
        pPage = dynamic_cast<CStartPageDialog*>(pView->GetCurrentPage());
    }
    ~SStartScreen()
    {
        CStartPageDialog::s_fnConnected = nullptr;
        CStartPageDialog::s_fnLanguage = nullptr;
        CStartPageDialog::s_fnOpenAddress = nullptr;
        CBackStageListBox::s_pCommandWindow = nullptr;
        g_pfnDialogBeep = nullptr;
    }
    std::string Rows(int nId) const
    {
        QStringList arr;
        const CCommandListBox* pList = pPage->GetCommandList(nId);
        for (int i = 0; i < pList->count(); ++i)
            arr << (pList->IsCaption(i) ? QStringLiteral("C")
                                        : QString::number(pList->GetItemCommand(i)) + QLatin1Char('/') +
                                              QString::number(pList->GetItemImage(i)));
        return arr.join(QLatin1Char(' ')).toStdString();
    }
    CCommandWindow window;
    QMainWindow frame;
    CRibbonBar* pRibbon = nullptr;
    CRibbonBackstageView* pView = nullptr;
    CStartPageDialog* pPage = nullptr;
    QStringList m_addresses;
};
} // namespace

class CStartPageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStartPageTest);
    CPPUNIT_TEST(testListsByConnection);
    CPPUNIT_TEST(testTilesByLanguage);
    CPPUNIT_TEST(testWhatClosesTheStartScreen);
    CPPUNIT_TEST(testLinkAndEscape);
    CPPUNIT_TEST_SUITE_END();

public:
    void testListsByConnection()
    {
        const struct {
            bool bConnected;
            int nLanguage;
            const char *pszNew, *pszOpen, *pszHelp;
        } cases[] = {
            {false, 1033, "C -1/0 11283/1 11086/3", "C 57601/0 11282/1 11286/2", "C 11300/1 11298/0"},
            {true, 1033, "C -1/6 11440/2 11086/5 11501/4", "C 11500/4 11442/5 11504/6 11505/7",
             "C 11300/1 11298/0 11299/0"},
            {false, 1031, "C -1/0 11283/1 11086/3", "C 57601/0 11282/1 11286/2", "C 11300/1 11301/2 11298/0"},
        };
        for (const auto& c : cases) {
            SStartScreen screen(c.bConnected, c.nLanguage);
            CPPUNIT_ASSERT(screen.pPage);
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszNew), screen.Rows(CStartPageDialog::IDC_NEW));
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszOpen), screen.Rows(CStartPageDialog::IDC_OPEN));
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszHelp), screen.Rows(CStartPageDialog::IDC_HELP));
            const CCommandListBox* pOpen = screen.pPage->GetCommandList(CStartPageDialog::IDC_OPEN);
            const QString strCaption = c.bConnected ? LoadResourceString(26668) : LoadResourceString(28034);
            CPPUNIT_ASSERT_EQUAL(strCaption.toStdString(), pOpen->GetItemTitle(0).toStdString());
            if (c.bConnected)
                CPPUNIT_ASSERT_EQUAL(FormatResourceString1(28085, 26668).toStdString(),
                                     pOpen->GetItemDescription(1).toStdString());
        }
    }

    void testTilesByLanguage()
    {
        const struct {
            int nLanguage;
            int nTiles;
        } cases[] = {{1031, 8}, {1033, 8}, {1036, 7}, {1049, 7}};
        for (const auto& c : cases) {
            SStartScreen screen(false, c.nLanguage);
            CPPUNIT_ASSERT_EQUAL(c.nTiles, int(screen.pPage->GetTiles().size()));
            CPPUNIT_ASSERT_EQUAL(3, int(screen.pPage->GetGroups().size()));
            // The last three tiles: group 2's and group 3's.
            const int n = c.nTiles;
            for (int i : {n - 3, n - 2, n - 1})
                QTest::mouseClick(screen.pPage->GetTiles()[i], Qt::LeftButton);
            const QStringList expected = {LoadResourceString(31105), LoadResourceString(31110),
                                          LoadResourceString(31111)};
            CPPUNIT_ASSERT(screen.m_addresses == expected);
            QTest::mouseClick(screen.pPage->GetTiles()[0], Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(31100).toStdString(), screen.m_addresses.last().toStdString());
            // Tiles are 240 x 190 at 96 dpi, scaled by the screen's factor.
            const double dFactor = screen.pPage->logicalDpiX() / 96.0;
            CPPUNIT_ASSERT_EQUAL(int(240 * dFactor), screen.pPage->GetTiles()[0]->width());
            CPPUNIT_ASSERT_EQUAL(int(190 * dFactor), screen.pPage->GetTiles()[0]->height());
        }
    }

    void testWhatClosesTheStartScreen()
    {
        {
            // The first item of the new list has no command: it closes and sends nothing.
            SStartScreen screen(false, 1033);
            screen.pPage->GetCommandList(CStartPageDialog::IDC_NEW)->OnClickItem(1);
            CPPUNIT_ASSERT(!screen.pView->IsOpen());
            CPPUNIT_ASSERT(screen.window.m_commands.isEmpty());
        }
        {
            // Help items send their command and leave the start screen open.
            SStartScreen screen(false, 1033);
            screen.pPage->GetCommandList(CStartPageDialog::IDC_HELP)->OnClickItem(1);
            CPPUNIT_ASSERT(screen.pView->IsOpen());
            CPPUNIT_ASSERT(screen.window.m_commands == QList<int>{11300});
        }
        {
            SStartScreen screen(false, 1033);
            screen.pPage->GetCommandList(CStartPageDialog::IDC_OPEN)->OnClickItem(1);
            CPPUNIT_ASSERT(!screen.pView->IsOpen());
            CPPUNIT_ASSERT(screen.window.m_commands == QList<int>{57601});
        }
    }

    void testLinkAndEscape()
    {
        SStartScreen screen(false, 1033);
        screen.pPage->setFocus();
        QTest::keyClick(screen.pPage, Qt::Key_Escape);
        QTest::keyClick(screen.pPage->GetCommandList(CStartPageDialog::IDC_NEW), Qt::Key_Escape);
        CPPUNIT_ASSERT(screen.pView->IsOpen());
        auto* pLink = dynamic_cast<QAbstractButton*>(::GetDlgItem(screen.pPage, CStartPageDialog::IDC_LINK));
        CPPUNIT_ASSERT(pLink);
        QTest::mouseClick(pLink, Qt::LeftButton);
        CPPUNIT_ASSERT(!screen.pView->IsOpen());
        CPPUNIT_ASSERT(screen.window.m_commands == QList<int>{11082});
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStartPageTest, "ShellDialogs");
