// The start screen: its command lists for a connected and an unconnected program, the
// gallery's tiles per language and the addresses they open, what closes the start screen
// and what does not.
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/CommandListBox.h"
#include "dialogs/DialogBeep.h"
#include "dialogs/StartPageDialog.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <random>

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
    CPPUNIT_TEST(testTitlesStayInOneLine);
    CPPUNIT_TEST(testCommandListItemRows);
    CPPUNIT_TEST(testFitLinesOverGeneratedTexts);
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

    // The three drawn titles stay in one line: where a place is too narrow its text is cut
    // with an ellipsis, and what the page paints in the place lies within one line's height.
    void testTitlesStayInOneLine()
    {
        // The subtitle's place keeps its width, which holds its text whole; the right title's
        // place grows and shrinks with the page.
        const struct {
            const char* name;
            int nWidth;
            QList<int> cut;
        } cases[] = {{"wide page", 1400, {}}, {"narrow page", 330, {CStartPageDialog::IDC_TITLE_RIGHT}}};
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        for (const auto& c : cases) {
            CStartPageDialog page;
            CPPUNIT_ASSERT(page.Create());
            page.resize(c.nWidth, 700);
            page.show();
            QCoreApplication::processEvents();
            QImage image(page.size(), QImage::Format_RGB32);
            image.fill(page.palette().color(QPalette::Window));
            page.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            QFont fontLarge = page.font();
            fontLarge.setPointSizeF(fontLarge.pointSizeF() * 3.0);
            static const struct {
                int nId;
                unsigned nTextId;
                bool bLarge;
            } places[] = {{CStartPageDialog::IDC_TITLE_LEFT, 31520, true},
                          {CStartPageDialog::IDC_TITLE_RIGHT, 31521, true},
                          {CStartPageDialog::IDC_SUBTITLE, 31522, false}};
            QList<int> cut;
            for (const auto& place : places) {
                const std::string name = std::string(c.name) + ", place " + std::to_string(place.nId);
                const QWidget* pPlace = ::GetDlgItem(&page, place.nId);
                CPPUNIT_ASSERT_MESSAGE(name, pPlace);
                const QRect rect = pPlace->geometry().intersected(image.rect());
                const QFontMetrics metrics(place.bLarge ? fontLarge : page.font());
                const QString strFull = LoadResourceString(place.nTextId);
                const QString strShown = page.GetShownText(place.nId);
                CPPUNIT_ASSERT_MESSAGE(name, metrics.horizontalAdvance(strShown) <= rect.width());
                if (strShown != strFull) {
                    cut.append(place.nId);
                    CPPUNIT_ASSERT_MESSAGE(name, strShown.endsWith(QChar(0x2026)));
                    CPPUNIT_ASSERT_MESSAGE(name, strFull.startsWith(strShown.chopped(1)));
                }
                // The place's ground is its most frequent colour; the ink is all other pixels.
                QHash<QRgb, int> counts;
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        ++counts[image.pixel(x, y)];
                QRgb ground = 0;
                int nMost = -1;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    if (it.value() > nMost) {
                        nMost = it.value();
                        ground = it.key();
                    }
                }
                int nTop = rect.bottom() + 1;
                int nBottom = rect.top() - 1;
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        if (image.pixel(x, y) != ground) {
                            nTop = qMin(nTop, y);
                            nBottom = qMax(nBottom, y);
                        }
                CPPUNIT_ASSERT_MESSAGE(name + ": painted", nBottom >= nTop);
                CPPUNIT_ASSERT_MESSAGE(name + ": " + std::to_string(nBottom - nTop + 1) + " px high",
                                       nBottom - nTop < metrics.height());
            }
            std::sort(cut.begin(), cut.end());
            QStringList names;
            for (const int nId : cut)
                names << QString::number(nId);
            CPPUNIT_ASSERT_MESSAGE(std::string(c.name) + ": cut " + names.join(u' ').toStdString(), c.cut == cut);
        }
    }

    // An item shows its title in one row and its description in the list's two description
    // rows, each cut with an ellipsis where the text runs on: an item with a long title and
    // description is as high as one with short texts.
    void testCommandListItemRows()
    {
        const QString strLong =
            QStringLiteral("Opens a project stored on the server together with its resource pool, its baselines "
                           "and every document attached to its tasks, as the server keeps them");
        CCommandListBox list;
        list.SetDescriptionRows(2);
        list.resize(260, 400);
        list.AddEntry(QStringLiteral("Open"), QStringLiteral("A file."), 0, 100, true);
        list.AddEntry(QStringLiteral("Open a project of the server with everything it holds"), strLong, 0, 101, true);
        list.show();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(list.visualItemRect(list.item(0)).height(), list.visualItemRect(list.item(1)).height());

        const QFontMetrics metrics(list.font());
        const int nWidth = metrics.averageCharWidth() * 30;
        static const struct {
            const char* name;
            const char* text;
            int nRows;
            int nLines;
            bool bCut;
        } cases[] = {
            {"fits one row", "A file.", 2, 1, false},
            {"line break kept", "First\nSecond", 2, 2, false},
            {"long text, two rows", nullptr, 2, 2, true},
            {"long text, one row", nullptr, 1, 1, true},
            {"no rows", nullptr, 0, 0, false},
        };
        for (const auto& c : cases) {
            const QString strText = c.text ? QString::fromUtf8(c.text) : strLong;
            const QStringList lines = CBackStageListBox::FitLines(list.font(), strText, nWidth, c.nRows);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nLines, int(lines.size()));
            for (const QString& strLine : lines)
                CPPUNIT_ASSERT_MESSAGE(c.name, metrics.horizontalAdvance(strLine) <= nWidth);
            QString strJoined = lines.join(QLatin1Char(' '));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bCut, strJoined.endsWith(QChar(0x2026)));
            if (c.bCut)
                strJoined.chop(1);
            if (c.nLines > 0) {
                const QString strWhole = strText.simplified();
                CPPUNIT_ASSERT_MESSAGE(c.name,
                                       c.bCut ? strWhole.startsWith(strJoined.trimmed()) : strWhole == strJoined);
            }
        }
    }

    // Generated texts, widths and row counts: the rows never outnumber the rows asked for and
    // each fits the width; without an ellipsis they hold the whole text, with one they hold a
    // beginning of it.
    void testFitLinesOverGeneratedTexts()
    {
        static const char* const words[] = {"a",
                                            "plan",
                                            "resource",
                                            "Portfolio",
                                            "calendar,",
                                            "the",
                                            "of",
                                            "(server)",
                                            "Übergabe",
                                            "x",
                                            "Projektstrukturplanelement",
                                            "1.5",
                                            "—",
                                            "\n"};
        std::mt19937 random(20261218);
        QFont font;
        QFont fontBold = font;
        fontBold.setBold(true);
        for (int nCase = 0; nCase < 600; ++nCase) {
            const QFont& fontCase = nCase % 2 ? fontBold : font;
            // Eliding measures in fractions of a pixel.
            const QFontMetricsF metricsExact(fontCase);
            const QFontMetrics metrics(fontCase);
            QString strText;
            const int nWords = 1 + int(random() % 40);
            for (int i = 0; i < nWords; ++i) {
                const char* pszWord = words[random() % std::size(words)];
                strText += (strText.isEmpty() || pszWord[0] == '\n' ? QString() : QStringLiteral(" ")) +
                           QString::fromUtf8(pszWord);
            }
            const int nWidth = metrics.averageCharWidth() * (3 + int(random() % 60));
            const int nRows = 1 + int(random() % 3);
            const QStringList lines = CBackStageListBox::FitLines(fontCase, strText, nWidth, nRows);
            const QString strCase =
                QStringLiteral("case %1: width %2, rows %3, \"%4\"").arg(nCase).arg(nWidth).arg(nRows).arg(strText);
            const std::string strMessage = strCase.toStdString();
            CPPUNIT_ASSERT_MESSAGE(strMessage, !lines.isEmpty() && lines.size() <= nRows);
            for (const QString& strLine : lines)
                CPPUNIT_ASSERT_MESSAGE(strMessage, metricsExact.horizontalAdvance(strLine) <= nWidth);
            const auto compact = [](QString str) {
                str.remove(QRegularExpression(QStringLiteral("\\s")));
                return str;
            };
            QString strShown = compact(lines.join(QString()));
            const QString strWhole = compact(strText);
            if (strShown.endsWith(QChar(0x2026))) {
                strShown.chop(1);
                CPPUNIT_ASSERT_MESSAGE(strMessage, strShown.size() < strWhole.size() && strWhole.startsWith(strShown));
            } else {
                CPPUNIT_ASSERT_MESSAGE(strMessage, strWhole == strShown);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStartPageTest, "ShellDialogs");
