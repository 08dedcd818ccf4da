// The backstage's print page: the fields from the shared state and the print settings, which
// fields the fit mode enables, the delayed preview update after clicks and typing, refused
// numbers (message, nothing stored, no preview), fitting and scaling against a page grid of
// known size, printing chosen pages and copies to PDF, the printer's paper from the
// settings, and the page count of a real project. Page lists against a plain parser.
#include "BaseCalss/document/Base.h"
#include "controls/PrintPreviewWnd.h"
#include "controls/SpinButtonCtrl.h"
#include "dialogs/BackStagePageInfo.h"
#include "dialogs/BackStagePagePrint.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/PrintLoop.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "views/BaseWnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <memory>

namespace
{
using P = CBackStagePagePrint;

// A drawing of W x H units printed on pages of 100 x 100 units at factor 1: scaling draws it
// W / factor wide; fitting chooses the factor that puts it on the pages asked for.
class CGridClient : public CPrintClient
{
public:
    CGridClient(CBase& base, double dWidth, double dHeight) : m_base(base), m_dWidth(dWidth), m_dHeight(dHeight) {}
    void OnBeginPrinting(QPainter*, CPrintInfo* pInfo) override
    {
        ++m_nBegins;
        if (m_base.m_nPrintInt[0] == 1)
            m_base.m_dPrintScale[0] =
                std::max(m_dWidth / (100.0 * m_base.m_nPrintInt[1]), m_dHeight / (100.0 * m_base.m_nPrintInt[2]));
        const double dFactor = m_base.m_dPrintScale[0];
        m_layout = QSize(std::max(1, int(std::ceil(m_dWidth / dFactor / 100.0 - 1e-9))),
                         std::max(1, int(std::ceil(m_dHeight / dFactor / 100.0 - 1e-9))));
        pInfo->SetMaxPage(unsigned(m_layout.width() * m_layout.height()));
    }
    void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        if (!pInfo->m_bPreview)
            m_printed << int(pInfo->m_nCurPage);
        pPainter->drawText(QPoint(50, 50), QString::number(pInfo->m_nCurPage));
    }

    CBase& m_base;
    double m_dWidth;
    double m_dHeight;
    int m_nBegins = 0;
    QSize m_layout{1, 1};
    QList<int> m_printed;
    int m_nAfterPrint = 0;
};

// The shared state, the grid client and the settings, put back when the test ends.
struct SFixture {
    explicit SFixture(double dWidth = 250, double dHeight = 150, bool bView = true)
        : client(base, dWidth, dHeight), savedSettings(g_settings)
    {
        g_settings.Print.strDeviceName.clear();
        CRibbonBackstagePagePrint::s_bSessionPrinter = true;
        CRibbonBackstagePagePrint::s_strSessionPrinter.clear();
        P::s_fnActiveView = [this, bView] {
            P::SPrintView view;
            if (!bView)
                return view;
            view.pBase = &base;
            view.pClient = &client;
            view.fnLayout = [this] { return client.m_layout; };
            view.fnAfterPrint = [this] { ++client.m_nAfterPrint; };
            return view;
        };
    }
    ~SFixture()
    {
        P::s_fnActiveView = nullptr;
        CRibbonBackstagePagePrint::s_bSessionPrinter = false;
        g_settings = savedSettings;
    }
    std::unique_ptr<P> MakePage()
    {
        auto pPage = std::make_unique<P>();
        CPPUNIT_ASSERT(pPage->Create());
        pPage->resize(1000, 600);
        return pPage;
    }

    CBase base;
    CGridClient client;
    CSettings savedSettings;
    CRecordingMessageBoxPresenter boxes;
};

QString Text(const QWidget* pPage, int nId)
{
    return COptionPageFields::GetText(pPage, nId);
}

bool Enabled(const QWidget* pPage, int nId)
{
    const QWidget* pItem = GetDlgItem(pPage, nId);
    CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pItem != nullptr);
    return pItem->isEnabled();
}

// Types into a field that has the focus, as the user does.
void Type(QWidget* pPage, int nId, const QString& strText)
{
    auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(pPage, nId));
    CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pEdit != nullptr);
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
}

void Click(QWidget* pPage, int nId)
{
    auto* pButton = qobject_cast<QAbstractButton*>(GetDlgItem(pPage, nId));
    CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pButton != nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

std::string RangesText(const QList<QPair<int, int>>& ranges)
{
    QStringList items;
    for (const auto& range : ranges)
        items << QStringLiteral("%1-%2").arg(range.first).arg(range.second);
    return items.join(u' ').toStdString();
}

// The plain reading of a page list: each comma-separated item must match "n" or "n-m"
// with blanks around the numbers, 1 <= n <= m <= max.
bool PlainRanges(const QString& strText, int nMax, QList<QPair<int, int>>& ranges)
{
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    ranges.clear();
    if (strText.trimmed().isEmpty())
        return false;
    for (const QString& strItem : strText.split(u',')) {
        const QRegularExpressionMatch match = item.match(strItem);
        if (!match.hasMatch()) {
            ranges.clear();
            return false;
        }
        const qint64 nFrom = match.captured(1).toLongLong();
        const qint64 nTo = match.captured(2).isEmpty() ? nFrom : match.captured(2).toLongLong();
        if (nFrom < 1 || nTo > nMax || nTo < nFrom) {
            ranges.clear();
            return false;
        }
        ranges.append({int(nFrom), int(nTo)});
    }
    return true;
}
} // namespace

class CBackstagePrintPageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBackstagePrintPageTest);
    CPPUNIT_TEST(testFieldsShowStateAndSettings);
    CPPUNIT_TEST(testFitModeEnablesItsFields);
    CPPUNIT_TEST(testScalingAndFittingUpdateThePreview);
    CPPUNIT_TEST(testDelayAfterClicksAndTyping);
    CPPUNIT_TEST(testRefusedNumberIsNeitherStoredNorPreviewed);
    CPPUNIT_TEST(testEditsAreStoredInStateAndSettings);
    CPPUNIT_TEST(testWithoutViewTheTimerWaits);
    CPPUNIT_TEST(testPrintsChosenPagesAndCopies);
    CPPUNIT_TEST(testPrintoutKeepsPrinterAndPaper);
    CPPUNIT_TEST(testRefusedPrintSettings);
    CPPUNIT_TEST(testPrinterTakesPaperOfItsSettings);
    CPPUNIT_TEST(testPageListTable);
    CPPUNIT_TEST(testPageListsAgainstPlainParser);
    CPPUNIT_TEST(testProjectPageCountMatchesTheView);
    CPPUNIT_TEST(testHeadingsShareOneBackstageFont);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFieldsShowStateAndSettings()
    {
        SFixture fx;
        auto& print = g_settings.Print;
        print.nBorderLeft = 12;
        print.nBorderRight = 0;
        print.nBorderTop = 7;
        print.nBorderBottom = 100;
        print.nRetryTableColumn = 3;
        print.bRetryHeader = 1;
        print.bRetryFooter = 0;
        print.bRetryCalendar = 1;
        print.bRetryTable = 0;
        print.bRetryFrame = 1;
        print.bHeaderFrame = 0;
        print.bFooterFrame = 1;
        print.bPageNumber = 0;
        print.bPageBorderMarker = 1;
        fx.base.m_dPrintScale[0] = 8.0; // 12.5 % rounds half away from zero
        auto pPage = fx.MakePage();
        // 250 x 150 units at 12.5 % fit on one page.
        CPPUNIT_ASSERT_EQUAL(
            std::string("1x1"),
            QStringLiteral("%1x%2").arg(fx.base.m_nPrintInt[1]).arg(fx.base.m_nPrintInt[2]).toStdString());
        const struct {
            int nId;
            const char* pszText;
        } fields[] = {{P::IDC_SCALE, "13"},          {P::IDC_PAGES_ACROSS, "1"},      {P::IDC_PAGES_DOWN, "1"},
                      {P::IDC_BORDER_LEFT, "12"},    {P::IDC_BORDER_RIGHT, "0"},      {P::IDC_BORDER_TOP, "7"},
                      {P::IDC_BORDER_BOTTOM, "100"}, {P::IDC_RETRY_TABLE_COLUMN, "3"}};
        for (const auto& field : fields)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(field.nId), std::string(field.pszText),
                                         Text(pPage.get(), field.nId).toStdString());
        const struct {
            int nId;
            bool bChecked;
        } checks[] = {{P::IDC_SCALE_MODE, true},    {P::IDC_FIT_MODE, false},      {P::IDC_RETRY_HEADER, true},
                      {P::IDC_RETRY_FOOTER, false}, {P::IDC_RETRY_CALENDAR, true}, {P::IDC_RETRY_TABLE, false},
                      {P::IDC_RETRY_FRAME, true},   {P::IDC_HEADER_FRAME, false},  {P::IDC_FOOTER_FRAME, true},
                      {P::IDC_PAGE_NUMBER, true}};
        for (const auto& check : checks)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(check.nId), check.bChecked,
                                         COptionPageFields::GetCheck(pPage.get(), check.nId));
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetPageCount());
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetPreviewPageCount());
        // The spin buttons and their ranges.
        const struct {
            int nSpin;
            int nLower;
            int nUpper;
        } spins[] = {{P::IDC_SPIN_ACROSS, 1, 100}, {P::IDC_SPIN_DOWN, 1, 100},  {P::IDC_SPIN_SCALE, 1, 600},
                     {P::IDC_SPIN_LEFT, 0, 100},   {P::IDC_SPIN_RIGHT, 0, 100}, {P::IDC_SPIN_TOP, 0, 100},
                     {P::IDC_SPIN_BOTTOM, 0, 100}, {P::IDC_SPIN_COLUMN, 1, 100}};
        for (const auto& spin : spins) {
            auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(pPage.get(), spin.nSpin));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(spin.nSpin), pSpin != nullptr);
            CPPUNIT_ASSERT_EQUAL(spin.nLower, pSpin->GetLower());
            CPPUNIT_ASSERT_EQUAL(spin.nUpper, pSpin->GetUpper());
        }
    }

    void testFitModeEnablesItsFields()
    {
        const struct {
            int nFit;
            int bRetryTable;
            bool bPages;  // 17008, 17009, 17760, 17770
            bool bScale;  // 17035, 17820
            bool bColumn; // 17034, 17830
        } cases[] = {{0, 0, false, true, false},
                     {0, 1, false, true, true},
                     {1, 0, true, false, false},
                     {1, 1, true, false, true}};
        for (const auto& c : cases) {
            SFixture fx;
            fx.base.m_nPrintInt[0] = c.nFit;
            g_settings.Print.bRetryTable = c.bRetryTable;
            auto pPage = fx.MakePage();
            const std::string name = std::to_string(c.nFit) + "/" + std::to_string(c.bRetryTable);
            for (int nId :
                 {int(P::IDC_PAGES_ACROSS), int(P::IDC_PAGES_DOWN), int(P::IDC_SPIN_ACROSS), int(P::IDC_SPIN_DOWN)})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.bPages, Enabled(pPage.get(), nId));
            for (int nId : {int(P::IDC_SCALE), int(P::IDC_SPIN_SCALE)})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.bScale, Enabled(pPage.get(), nId));
            for (int nId : {int(P::IDC_RETRY_TABLE_COLUMN), int(P::IDC_SPIN_COLUMN)})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.bColumn, Enabled(pPage.get(), nId));
        }
    }

    // 250 x 150 units: 100 % is 3 x 2 pages, 50 % 2 x 1; fitting to 1 x 1 comes to 40 %, to
    // 2 x 2 to 80 %, to 3 x 1 to 67 % (the height decides: 2 x 1 pages); 67 % scaled is
    // 2 x 2.
    void testScalingAndFittingUpdateThePreview()
    {
        SFixture fx;
        auto pPage = fx.MakePage();
        CPPUNIT_ASSERT_EQUAL(6, pPage->GetPreviewPageCount());
        CPPUNIT_ASSERT_EQUAL(std::string("100"), Text(pPage.get(), P::IDC_SCALE).toStdString());
        Type(pPage.get(), P::IDC_SCALE, QStringLiteral("50"));
        pPage->OnTimer(P::nTimerUpdate);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, fx.base.m_dPrintScale[0], 1e-12);
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetPreviewPageCount());
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetPageCount());
        CPPUNIT_ASSERT_EQUAL(
            std::string("2 1"),
            (Text(pPage.get(), P::IDC_PAGES_ACROSS) + u' ' + Text(pPage.get(), P::IDC_PAGES_DOWN)).toStdString());

        const struct {
            int nAcross;
            int nDown;
            const char* pszScale;
            int nPages;
        } fits[] = {{1, 1, "40", 1}, {2, 2, "80", 4}, {3, 1, "67", 2}};
        for (const auto& fit : fits) {
            Click(pPage.get(), P::IDC_FIT_MODE);
            CPPUNIT_ASSERT_EQUAL(1, fx.base.m_nPrintInt[0]);
            CPPUNIT_ASSERT(!Enabled(pPage.get(), P::IDC_SCALE));
            Type(pPage.get(), P::IDC_PAGES_ACROSS, QString::number(fit.nAcross));
            Type(pPage.get(), P::IDC_PAGES_DOWN, QString::number(fit.nDown));
            pPage->OnTimer(P::nTimerUpdate);
            CPPUNIT_ASSERT_EQUAL(std::string(fit.pszScale), Text(pPage.get(), P::IDC_SCALE).toStdString());
            CPPUNIT_ASSERT_EQUAL(std::atoi(fit.pszScale), pPage->GetPrintScale());
            CPPUNIT_ASSERT_EQUAL(fit.nPages, pPage->GetPreviewPageCount());
            CPPUNIT_ASSERT_EQUAL(fit.nPages, pPage->GetPageCount());
        }
        // Back to scaling: the scale the fitting produced is the factor printing uses.
        Click(pPage.get(), P::IDC_SCALE_MODE);
        pPage->OnTimer(P::nTimerUpdate);
        CPPUNIT_ASSERT_EQUAL(67, pPage->GetPrintScale());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(100.0 / 67, fx.base.m_dPrintScale[0], 1e-12);
        CPPUNIT_ASSERT_EQUAL(
            std::string("2x2"),
            QStringLiteral("%1x%2").arg(fx.base.m_nPrintInt[1]).arg(fx.base.m_nPrintInt[2]).toStdString());
    }

    void testDelayAfterClicksAndTyping()
    {
        SFixture fx;
        auto pPage = fx.MakePage();
        CPPUNIT_ASSERT(!pPage->IsUpdatePending());
        // Check boxes and spin buttons: 10 ms.
        for (int nId : {int(P::IDC_RETRY_HEADER), int(P::IDC_FOOTER_FRAME), int(P::IDC_PAGE_NUMBER)}) {
            pPage->OnTimer(P::nTimerUpdate);
            Click(pPage.get(), nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), int(P::nDelayOption), pPage->GetUpdateDelay());
        }
        pPage->OnTimer(P::nTimerUpdate);
        auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(pPage.get(), P::IDC_SPIN_LEFT));
        CPPUNIT_ASSERT(pSpin);
        QTest::mouseClick(pSpin->GetUpButton(), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(int(P::nDelayOption), pPage->GetUpdateDelay());
        CPPUNIT_ASSERT_EQUAL(std::string("1"), Text(pPage.get(), P::IDC_BORDER_LEFT).toStdString());
        // Typing in a number field: 500 ms after the last key.
        pPage->OnTimer(P::nTimerUpdate);
        Type(pPage.get(), P::IDC_BORDER_TOP, QStringLiteral("15"));
        CPPUNIT_ASSERT_EQUAL(int(P::nDelaySettings), pPage->GetUpdateDelay());
        // A text changed while the focus is elsewhere (the copies) starts nothing.
        pPage->OnTimer(P::nTimerUpdate);
        GetDlgItem(pPage.get(), P::IDC_COPIES)->setFocus();
        COptionPageFields::SetText(pPage.get(), P::IDC_BORDER_BOTTOM, QStringLiteral("9"));
        CPPUNIT_ASSERT(!pPage->IsUpdatePending());
        // The timer itself fires and updates the preview.
        const int nBegins = fx.client.m_nBegins;
        Click(pPage.get(), P::IDC_RETRY_CALENDAR);
        CPPUNIT_ASSERT(QTest::qWaitFor([&] { return !pPage->IsUpdatePending(); }, 60000));
        CPPUNIT_ASSERT_EQUAL(nBegins + 1, fx.client.m_nBegins);
        CPPUNIT_ASSERT_EQUAL(9, g_settings.Print.nBorderBottom);
    }

    // A number outside its range shows the range message when the timer reads the fields;
    // nothing of that pass is stored and the preview is not recorded with it.
    void testRefusedNumberIsNeitherStoredNorPreviewed()
    {
        const struct {
            int nId;
            int nFit;
            const char* pszText;
            int nMessage;
            qint64 nMin;
            qint64 nMax;
        } cases[] = {
            {P::IDC_SCALE, 0, "400", 61714, 1, 300},
            {P::IDC_SCALE, 0, "0", 61714, 1, 300},
            {P::IDC_PAGES_ACROSS, 1, "0", 61714, 1, 100},
            {P::IDC_PAGES_DOWN, 1, "101", 61714, 1, 100},
            {P::IDC_BORDER_RIGHT, 0, "101", 61714, 0, 100},
            {P::IDC_BORDER_BOTTOM, 0, "-1", 61714, 0, 100},
            {P::IDC_RETRY_TABLE_COLUMN, 0, "0", 61714, 1, 100},
            {P::IDC_BORDER_TOP, 0, "2x", 61712, 0, 0},
        };
        for (const auto& c : cases) {
            SFixture fx;
            fx.base.m_nPrintInt[0] = c.nFit;
            auto pPage = fx.MakePage();
            const CSettings settingsBefore = g_settings;
            const int nScale = pPage->GetPrintScale();
            const double dFactor = fx.base.m_dPrintScale[0];
            const int nAcross = fx.base.m_nPrintInt[1];
            const int nDown = fx.base.m_nPrintInt[2];
            const int nBegins = fx.client.m_nBegins;
            // A valid edit before the refused one goes with it.
            COptionPageFields::SetCheck(pPage.get(), P::IDC_HEADER_FRAME, !g_settings.Print.bHeaderFrame);
            Type(pPage.get(), c.nId, QString::fromLatin1(c.pszText));
            CPPUNIT_ASSERT(pPage->IsUpdatePending());
            pPage->OnTimer(P::nTimerUpdate);
            const std::string name = std::to_string(c.nId) + " " + c.pszText;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nMessage, fx.boxes.m_requests[0].nMessageId);
            if (c.nMessage == 61714) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    name,
                    QStringLiteral("Please enter an integer between %1 and %2.").arg(c.nMin).arg(c.nMax).toStdString(),
                    fx.boxes.m_requests[0].strText.toStdString());
            }
            CPPUNIT_ASSERT_MESSAGE(name, !pPage->IsUpdatePending());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nScale, pPage->GetPrintScale());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, dFactor, fx.base.m_dPrintScale[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nAcross, fx.base.m_nPrintInt[1]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nDown, fx.base.m_nPrintInt[2]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nBegins, fx.client.m_nBegins);
            CPPUNIT_ASSERT_MESSAGE(name, settingsBefore.Print.bHeaderFrame == g_settings.Print.bHeaderFrame);
            CPPUNIT_ASSERT_MESSAGE(name,
                                   settingsBefore.Print.nBorderRight == g_settings.Print.nBorderRight &&
                                       settingsBefore.Print.nBorderBottom == g_settings.Print.nBorderBottom &&
                                       settingsBefore.Print.nBorderTop == g_settings.Print.nBorderTop &&
                                       settingsBefore.Print.nRetryTableColumn == g_settings.Print.nRetryTableColumn);
            // The refused field has the focus and keeps the text for mending.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nId, GetDlgCtrlID(pPage->focusWidget()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, std::string(c.pszText), Text(pPage.get(), c.nId).toStdString());
        }
    }

    void testEditsAreStoredInStateAndSettings()
    {
        SFixture fx;
        g_settings.Print.bPageNumber = 0;
        g_settings.Print.bPageBorderMarker = 0;
        auto pPage = fx.MakePage();
        Type(pPage.get(), P::IDC_BORDER_LEFT, QStringLiteral("5"));
        Type(pPage.get(), P::IDC_BORDER_RIGHT, QStringLiteral("6"));
        Type(pPage.get(), P::IDC_BORDER_TOP, QStringLiteral("7"));
        Type(pPage.get(), P::IDC_BORDER_BOTTOM, QStringLiteral("8"));
        Type(pPage.get(), P::IDC_RETRY_TABLE_COLUMN, QStringLiteral("4"));
        Click(pPage.get(), P::IDC_PAGE_NUMBER);
        Click(pPage.get(), P::IDC_RETRY_TABLE);
        pPage->OnTimer(P::nTimerUpdate);
        const auto& print = g_settings.Print;
        CPPUNIT_ASSERT_EQUAL(std::string("5 6 7 8 4"), QStringLiteral("%1 %2 %3 %4 %5")
                                                           .arg(print.nBorderLeft)
                                                           .arg(print.nBorderRight)
                                                           .arg(print.nBorderTop)
                                                           .arg(print.nBorderBottom)
                                                           .arg(print.nRetryTableColumn)
                                                           .toStdString());
        // One box for page numbers and cut marks.
        CPPUNIT_ASSERT_EQUAL(1, print.bPageNumber);
        CPPUNIT_ASSERT_EQUAL(1, print.bPageBorderMarker);
        // The table no longer repeats: its column field goes off.
        CPPUNIT_ASSERT_EQUAL(0, print.bRetryTable);
        CPPUNIT_ASSERT(!Enabled(pPage.get(), P::IDC_RETRY_TABLE_COLUMN));
        CPPUNIT_ASSERT(!Enabled(pPage.get(), P::IDC_SPIN_COLUMN));
    }

    void testWithoutViewTheTimerWaits()
    {
        SFixture fx(250, 150, false);
        auto pPage = fx.MakePage();
        CPPUNIT_ASSERT(!pPage->HasPreview());
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetPreviewPageCount());
        auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(pPage.get(), P::IDC_SPIN_TOP));
        CPPUNIT_ASSERT(pSpin);
        pSpin->Step(1);
        COptionPageFields::SetCheck(pPage.get(), P::IDC_RETRY_FRAME, !g_settings.Print.bRetryFrame);
        const int bFrame = g_settings.Print.bRetryFrame;
        pPage->OnTimer(P::nTimerUpdate);
        CPPUNIT_ASSERT(pPage->IsUpdatePending());
        CPPUNIT_ASSERT_EQUAL(bFrame, g_settings.Print.bRetryFrame);
        CPPUNIT_ASSERT_EQUAL(0u, pPage->Print());
    }

    void testPrintsChosenPagesAndCopies()
    {
        const struct {
            int nMode;
            const char* pszPages;
            const char* pszCopies;
            int nCurrent;
            const char* pszPrinted;
        } cases[] = {
            {P::kAllPages, "", "1", 1, "1 2 3 4 5 6"},
            {P::kCustomPages, "2-3, 5", "1", 1, "2 3 5"},
            {P::kCustomPages, " 6 ,1-1", "2", 1, "6 1 6 1"},
            {P::kCurrentPage, "", "1", 4, "4"},
        };
        for (const auto& c : cases) {
            SFixture fx;
            QTemporaryDir dir;
            auto pPage = fx.MakePage();
            CPPUNIT_ASSERT(pPage->SelectPrinter(QString()));
            CPPUNIT_ASSERT_EQUAL(6, pPage->GetPageCount());
            const QString strPdf = dir.filePath(QStringLiteral("out.pdf"));
            pPage->SetOutputFile(strPdf);
            qobject_cast<QComboBox*>(GetDlgItem(pPage.get(), P::IDC_PAGES_MODE))->setCurrentIndex(c.nMode);
            CPPUNIT_ASSERT_EQUAL(c.nMode == P::kCustomPages, Enabled(pPage.get(), P::IDC_PAGES));
            COptionPageFields::SetText(pPage.get(), P::IDC_PAGES, QString::fromLatin1(c.pszPages));
            COptionPageFields::SetText(pPage.get(), P::IDC_COPIES, QString::fromLatin1(c.pszCopies));
            CPPUNIT_ASSERT(pPage->SetCurrentPage(c.nCurrent));
            fx.client.m_printed.clear();
            const unsigned nPrinted = pPage->Print();
            QStringList printed;
            for (int n : fx.client.m_printed)
                printed << QString::number(n);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszPages, std::string(c.pszPrinted), printed.join(u' ').toStdString());
            CPPUNIT_ASSERT_EQUAL(unsigned(fx.client.m_printed.size()), nPrinted);
            CPPUNIT_ASSERT(QFile(strPdf).size() > 0);
            CPPUNIT_ASSERT_EQUAL(1, fx.client.m_nAfterPrint);
            CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        }
    }

    // The paper chosen on the page goes into the settings with the printout, so the view's
    // own printing and the next opening of the page use it.
    void testPrintoutKeepsPrinterAndPaper()
    {
        SFixture fx;
        QTemporaryDir dir;
        g_settings.Print.strDeviceName = QStringLiteral("Another printer");
        g_settings.Print.nPaperSize = 9;
        g_settings.Print.nOrientation = 2;
        auto pPage = fx.MakePage();
        CPPUNIT_ASSERT(pPage->SelectPrinter(QString()));
        auto* pOrientation = qobject_cast<QComboBox*>(GetDlgItem(pPage.get(), P::IDC_ORIENTATION));
        auto* pPaper = qobject_cast<QComboBox*>(GetDlgItem(pPage.get(), P::IDC_PAPER));
        pOrientation->setCurrentIndex(pOrientation->findData(int(QPageLayout::Portrait)));
        pPaper->setCurrentIndex(pPaper->findData(11));
        const QSize sizeA5 = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF())
                                 .fullRectPixels(P::kPreviewDpi)
                                 .size();
        CPPUNIT_ASSERT(sizeA5 == pPage->GetPreviewPageSize());
        // Choosing alone stores nothing.
        CPPUNIT_ASSERT_EQUAL(9, g_settings.Print.nPaperSize);
        pPage->SetOutputFile(dir.filePath(QStringLiteral("a5.pdf")));
        CPPUNIT_ASSERT(pPage->Print() > 0);
        const auto& print = g_settings.Print;
        CPPUNIT_ASSERT(print.strDeviceName.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("11 1 1480 2100"), QStringLiteral("%1 %2 %3 %4")
                                                                .arg(print.nPaperSize)
                                                                .arg(print.nOrientation)
                                                                .arg(print.nPaperWidth)
                                                                .arg(print.nPaperLength)
                                                                .toStdString());
    }

    // Refused copies or pages: the message, the field gets the focus, nothing printed.
    void testRefusedPrintSettings()
    {
        const struct {
            const char* pszPages;
            const char* pszCopies;
            int nMessage;
            int nFocus;
        } cases[] = {
            {"1-2", "0", 61714, P::IDC_COPIES},   {"1-2", "10000", 61714, P::IDC_COPIES},
            {"1-2", "two", 61712, P::IDC_COPIES}, {"7", "1", 62066, P::IDC_PAGES},
            {"3-2", "1", 62066, P::IDC_PAGES},    {"", "1", 62066, P::IDC_PAGES},
            {"1;2", "1", 62066, P::IDC_PAGES},
        };
        for (const auto& c : cases) {
            SFixture fx;
            QTemporaryDir dir;
            auto pPage = fx.MakePage();
            pPage->SelectPrinter(QString());
            const QString strPdf = dir.filePath(QStringLiteral("out.pdf"));
            pPage->SetOutputFile(strPdf);
            qobject_cast<QComboBox*>(GetDlgItem(pPage.get(), P::IDC_PAGES_MODE))->setCurrentIndex(P::kCustomPages);
            COptionPageFields::SetText(pPage.get(), P::IDC_PAGES, QString::fromLatin1(c.pszPages));
            COptionPageFields::SetText(pPage.get(), P::IDC_COPIES, QString::fromLatin1(c.pszCopies));
            const std::string name = std::string(c.pszPages) + "/" + c.pszCopies;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0u, pPage->Print());
            CPPUNIT_ASSERT_MESSAGE(name, fx.client.m_printed.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(name, !QFile::exists(strPdf));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nMessage, fx.boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nFocus, GetDlgCtrlID(pPage->focusWidget()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0, fx.client.m_nAfterPrint);
        }
    }

    // The printer named in the settings gets their paper and orientation; another keeps its
    // own.
    void testPrinterTakesPaperOfItsSettings()
    {
        for (const bool bSame : {true, false}) {
            SFixture fx;
            g_settings.Print.strDeviceName = bSame ? QString() : QStringLiteral("Another printer");
            g_settings.Print.nPaperSize = 11;
            g_settings.Print.nOrientation = 1;
            auto pPage = fx.MakePage();
            const QPageLayout layout = pPage->GetPrinter()->pageLayout();
            const bool bA5Portrait =
                layout.pageSize().id() == QPageSize::A5 && layout.orientation() == QPageLayout::Portrait;
            CPPUNIT_ASSERT_EQUAL(bSame, bA5Portrait);
            const QSize sizeA5 = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF())
                                     .fullRectPixels(P::kPreviewDpi)
                                     .size();
            CPPUNIT_ASSERT_EQUAL(bSame, pPage->GetPreviewPageSize() == sizeA5);
        }
    }

    void testPageListTable()
    {
        const struct {
            const char* pszText;
            int nMax;
            bool bOk;
            const char* pszRanges;
        } cases[] = {
            {"1", 5, true, "1-1"},
            {"1-3, 5", 5, true, "1-3 5-5"},
            {" 2 - 4 ,4", 5, true, "2-4 4-4"},
            {"007", 7, true, "7-7"},
            {"5-5", 5, true, "5-5"},
            {"6", 5, false, ""},
            {"0", 5, false, ""},
            {"3-2", 5, false, ""},
            {"", 5, false, ""},
            {" ", 5, false, ""},
            {"1,", 5, false, ""},
            {",1", 5, false, ""},
            {"1--2", 5, false, ""},
            {"1-2-3", 5, false, ""},
            {"-2", 5, false, ""},
            {"2-", 5, false, ""},
            {"1 2", 5, false, ""},
            {"+1", 5, false, ""},
            {"99999999999999999999", 5, false, ""},
            {"1;2", 5, false, ""},
        };
        for (const auto& c : cases) {
            QList<QPair<int, int>> ranges;
            const bool bOk = CRibbonBackstagePagePrint::ParsePageRanges(QString::fromLatin1(c.pszText), c.nMax, ranges);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.bOk, bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszRanges), RangesText(ranges));
        }
    }

    void testPageListsAgainstPlainParser()
    {
        QRandomGenerator random(61);
        const QString strAlphabet = QStringLiteral("0123456789012345,- x");
        int nAccepted = 0;
        for (int i = 0; i < 5000; ++i) {
            QString strText;
            const int nLength = int(random.bounded(12));
            for (int k = 0; k < nLength; ++k)
                strText += strAlphabet[int(random.bounded(int(strAlphabet.size())))];
            const int nMax = 1 + int(random.bounded(60));
            QList<QPair<int, int>> ranges;
            QList<QPair<int, int>> plain;
            const bool bOk = CRibbonBackstagePagePrint::ParsePageRanges(strText, nMax, ranges);
            const bool bPlain = PlainRanges(strText, nMax, plain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), bPlain, bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), RangesText(plain), RangesText(ranges));
            nAccepted += bOk ? 1 : 0;
        }
        // The generated texts reach both answers.
        CPPUNIT_ASSERT(nAccepted > 0);
    }

    // small.kpj on the page: the preview holds as many pages as the view's layout counts,
    // and the view's own preview at the same paper shows as many; fitting to 1 x 1 gives one.
    void testProjectPageCountMatchesTheView()
    {
        CMainFixture fx;
        const CSettings saved = g_settings;
        QTemporaryDir dir;
        const QString strCopy = dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        fx.Frame()->resize(1000, 700);
        fx.Frame()->show();
        QTest::qWait(50);
        g_settings.Print.strDeviceName.clear();
        g_settings.Print.nPaperSize = 9;
        g_settings.Print.nOrientation = 2;
        CRibbonBackstagePagePrint::s_bSessionPrinter = true;
        CRibbonBackstagePagePrint::s_strSessionPrinter.clear();
        CBase* pBase = fx.Doc()->m_pBase;
        pBase->m_nPrintInt[0] = 0;
        pBase->m_dPrintScale[0] = 0.5; // 200 %
        {
            P page;
            CPPUNIT_ASSERT(page.Create());
            CPPUNIT_ASSERT(page.HasPreview());
            const QSize layout(fx.View()->GetViewWindow()->m_nPrintPagesX, fx.View()->GetViewWindow()->m_nPrintPagesY);
            CPPUNIT_ASSERT_EQUAL(layout.width() * layout.height(), page.GetPreviewPageCount());
            CPPUNIT_ASSERT_EQUAL(layout.width() * layout.height(), page.GetPageCount());
            CPPUNIT_ASSERT(page.GetPreviewPageCount() > 1);
            CPPUNIT_ASSERT_EQUAL(200, page.GetPrintScale());
            CPPUNIT_ASSERT_EQUAL(std::string("200"), Text(&page, P::IDC_SCALE).toStdString());
            CPPUNIT_ASSERT(fx.View()->OnFilePrintPreview());
            CPPUNIT_ASSERT_EQUAL(page.GetPreviewPageCount(), fx.View()->GetPrintPreview()->GetPageCount());
            fx.View()->OnEndPrintPreview();

            Click(&page, P::IDC_FIT_MODE);
            Type(&page, P::IDC_PAGES_ACROSS, QStringLiteral("1"));
            Type(&page, P::IDC_PAGES_DOWN, QStringLiteral("1"));
            page.OnTimer(P::nTimerUpdate);
            CPPUNIT_ASSERT_EQUAL(1, page.GetPreviewPageCount());
            CPPUNIT_ASSERT_EQUAL(1, page.GetPageCount());
            CPPUNIT_ASSERT(page.GetPrintScale() < 200);
        }
        CRibbonBackstagePagePrint::s_bSessionPrinter = false;
        g_settings = saved;
    }
    // The information page's title and the print page's headings (the program's and the
    // kit's) are painted in one font, larger and heavier than the page's text; each holds its
    // text whole; only the title takes the heading text colour.
    void testHeadingsShareOneBackstageFont()
    {
        SFixture fx;
        auto pPrint = fx.MakePage();
        CBackStagePageInfo info;
        CPPUNIT_ASSERT(info.Create());
        pPrint->show();
        info.show();
        struct SHeading {
            QWidget* pPage;
            int nId;
            bool bHeadingColour;
        };
        const SHeading headings[] = {{&info, CBackStagePageInfo::IDC_HEADING, true},
                                     {pPrint.get(), 19620, false},
                                     {pPrint.get(), 19621, false},
                                     {pPrint.get(), 19622, false},
                                     {pPrint.get(), 19714, false},
                                     {pPrint.get(), 19715, false}};
        const QFontInfo first(qobject_cast<QLabel*>(GetDlgItem(&info, CBackStagePageInfo::IDC_HEADING))->font());
        const QFontInfo page(pPrint->font());
        CPPUNIT_ASSERT(first.pixelSize() > page.pixelSize());
        CPPUNIT_ASSERT(first.weight() > page.weight());
        for (const SHeading& heading : headings) {
            auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(heading.pPage, heading.nId));
            const std::string name = std::to_string(heading.nId);
            CPPUNIT_ASSERT_MESSAGE(name, pLabel != nullptr);
            const QFontInfo font(pLabel->font());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, first.family().toStdString(), font.family().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, first.pixelSize(), font.pixelSize());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, first.weight(), font.weight());
            const QRect rectText = QFontMetrics(pLabel->font()).boundingRect(pLabel->text());
            CPPUNIT_ASSERT_MESSAGE(name, !pLabel->text().isEmpty());
            CPPUNIT_ASSERT_MESSAGE(name, rectText.width() <= pLabel->contentsRect().width());
            CPPUNIT_ASSERT_MESSAGE(name, QFontMetrics(pLabel->font()).height() <= pLabel->contentsRect().height());
            // The text's ink: the heading text colour on the title, the page's text colour
            // on the others.
            const QImage image = pLabel->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor colourHeading = pLabel->palette().color(QPalette::Highlight);
            const QColor colourText = pLabel->palette().color(QPalette::WindowText);
            int nHeadingInk = 0;
            int nTextInk = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb rgb = image.pixel(x, y);
                    nHeadingInk += rgb == colourHeading.rgb() ? 1 : 0;
                    nTextInk += rgb == colourText.rgb() ? 1 : 0;
                }
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, heading.bHeadingColour, nHeadingInk > 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, !heading.bHeadingColour, nTextInk > 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBackstagePrintPageTest, "ShellDialogs");
