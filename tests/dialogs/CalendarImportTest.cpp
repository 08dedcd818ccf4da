// The holiday import of the pool editor's calendar page: the picker's rows and ticks, the
// days that reach the calendar, and the failures that leave it as it was.
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/tools/McpCalendarSource.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxComboBox.h"
#include "dialogs/CalendarImportDialog.h"
#include "dialogs/CustomDialog.h"
#include "dialogs/ResourceCalendarPage.h"
#include "dialogs/ResourceSheet.h"
#include "foundation/CivilTime.h"
#include "foundation/ColorHls.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

void WriteFile(const QString& strPath, const QString& strText)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(strText.toUtf8());
}

// Calendar 1 with exception days in 2025 to 2028 of every kind; calendar 2 without an
// exception list.
const QString strPool = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\"><calendars max_id=\"2\">"
    "<calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/><dayweek id=\"3\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"4\" shift=\"08:00-16:00\"/><dayweek id=\"5\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"6\" shift=\"08:00-16:00\"/><dayweek id=\"7\" shift=\"\"/></week><exeption>"
    "<day date=\"2025-12-24\" shift=\"\" idref_dayweek=\"\"/>"
    "<day date=\"2026-03-02\" shift=\"10:00-12:00\" idref_dayweek=\"\"/>"
    "<day date=\"2026-08-15\" shift=\"\" idref_dayweek=\"\"/>"
    "<day date=\"2027-06-05\" shift=\"\" idref_dayweek=\"2\"/>"
    "<day date=\"2028-02-29\" shift=\"\" idref_dayweek=\"\"/>"
    "</exeption></calendar>"
    "<calendar id=\"2\" name=\"Bare\" code=\"B\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/><dayweek id=\"3\" shift=\"\"/>"
    "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week></calendar>"
    "</calendars></kalmoro_reference>\n");

struct SSourceDay {
    QString strDate;
    QString strName;
};

// A holiday source: calendar 7 "Land" with the given days, calendar 9 "Other" with one day.
QString SourceXml(const QList<SSourceDay>& days, const QString& strExtra = QString())
{
    QString strDays;
    for (const SSourceDay& day : days)
        strDays += QStringLiteral("<day date=\"%1\" name=\"%2\"%3/>").arg(day.strDate, day.strName, strExtra);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<holidays>"
                          "<calendar id=\"7\" name=\"Land\"><exeption>%1</exeption></calendar>"
                          "<calendar id=\"9\" name=\"Other\"><exeption><day date=\"%2-01-01\" name=\"New Year\"/>"
                          "</exeption></calendar></holidays>\n")
        .arg(strDays)
        .arg(CCustomDialog::CurrentYear() + 1);
}

QString Date(int nYear, int nMonth, int nDay)
{
    return QString::asprintf("%04d-%02d-%02d", nYear, nMonth, nDay);
}

class CImportFixture
{
public:
    CImportFixture()
    {
        m_strPoolPath = m_dir.filePath(QStringLiteral("pool.xml"));
        m_strSourcePath = m_dir.filePath(QStringLiteral("holidays.xml"));
        WriteFile(m_strPoolPath, strPool);
        m_pool.LoadFile(m_strPoolPath);
        McpSetHolidayServiceAddress(&m_strSourcePath);
        m_pSheet = std::make_unique<CResourceSheet>(25915, 0);
        m_pSheet->m_reference.CopyFrom(m_pool);
        m_pSheet->m_reference.BuildCaches();
        m_pSheet->Create();
        m_pSheet->show();
        Pump();
        m_pPage = m_pSheet->GetCalendarPage();
    }
    ~CImportFixture()
    {
        McpSetHolidayServiceAddress(nullptr);
        if (m_pSheet && m_pSheet->isVisible())
            m_pSheet->reject();
    }

    void SelectCalendar(int nRow)
    {
        m_pPage->GetList()->SetSelectedItem(nRow);
        Pump();
    }

    // Clicks the page's Import button; pfnDialog acts on the open picker and ends it.
    void ClickImport(const std::function<void(CCalendarImportDialog*)>& pfnDialog)
    {
        bool bShown = false;
        QTimer::singleShot(0, [&] {
            auto* pDialog = dynamic_cast<CCalendarImportDialog*>(QApplication::activeModalWidget());
            bShown = pDialog != nullptr;
            if (pDialog)
                pfnDialog(pDialog);
        });
        auto* pButton = dynamic_cast<QAbstractButton*>(::GetDlgItem(m_pPage, CResourceCalendarPage::IDC_IMPORT));
        CPPUNIT_ASSERT(pButton && pButton->isEnabled());
        pButton->click();
        // Without a dialog the timer is still waiting: let it run while its captures live.
        Pump();
        m_bDialogShown = bShown;
    }

    // The exception days of a calendar as "date shift dayweek" texts.
    QStringList Days(int nCalendarId) const
    {
        QStringList arr;
        const CXmlNode calendar =
            m_pSheet->m_reference.GetNode(QStringLiteral("calendars/calendar[ @id = '%1' ]").arg(nCalendarId));
        for (const CXmlNode day : calendar.SelectNodes(u"exeption/day"))
            arr << GetAttributStringXML(day, u"date") + u' ' + GetAttributStringXML(day, u"shift") + u' ' +
                       GetAttributStringXML(day, u"idref_dayweek");
        return arr;
    }

    QString CalendarsXml() const { return m_pSheet->m_reference.GetNode(QStringLiteral("calendars")).GetXml(); }

    QTemporaryDir m_dir;
    QString m_strPoolPath;
    QString m_strSourcePath;
    CResourceReference m_pool;
    std::unique_ptr<CResourceSheet> m_pSheet;
    CResourceCalendarPage* m_pPage = nullptr;
    bool m_bDialogShown = false;
};

void ClickDialogButton(CCalendarImportDialog* pDialog, int nId)
{
    auto* pButton = dynamic_cast<QAbstractButton*>(pDialog->GetDlgItem(nId));
    CPPUNIT_ASSERT(pButton);
    pButton->click();
}

// The list's notification that the selected row's tick was set or cleared.
void Tick(CCalendarImportDialog* pDialog, int nRow, bool bSet)
{
    pDialog->m_listDays->SetSelectedItem(nRow);
    SendWindowMessage(
        pDialog, WM_COMMAND,
        quintptr(CCalendarImportDialog::IDC_LIST) |
            (quintptr(bSet ? CVelmoraxListCtrlExt::LVEN_EXPAND : CVelmoraxListCtrlExt::LVEN_COLLAPSE) << 16));
}

QList<int> Icons(const CCalendarImportDialog* pDialog)
{
    QList<int> arr;
    for (int r = 0; r < pDialog->m_listDays->GetRowCount(); ++r)
        arr << pDialog->m_listDays->GetItemValue(r, 0);
    return arr;
}
} // namespace

class CCalendarImportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarImportTest);
    CPPUNIT_TEST(testTwoYearsAllTickedReplaceThoseYears);
    CPPUNIT_TEST(testRowsAndTicks);
    CPPUNIT_TEST(testUntickedDayAndYear);
    CPPUNIT_TEST(testClicksOnTicks);
    CPPUNIT_TEST(testOtherSourceCalendarReloadsList);
    CPPUNIT_TEST(testCancelChangesNothing);
    CPPUNIT_TEST(testFailuresChangeNothing);
    CPPUNIT_TEST(testImportButtonFollowsCurrentCalendar);
    CPPUNIT_TEST(testSelectedYearRowColour);
    CPPUNIT_TEST(testDialogMemory);
    CPPUNIT_TEST(testGeneratedTickSequences);
    CPPUNIT_TEST(testYearColumnWidthFollowsDpiFactor);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTwoYearsAllTickedReplaceThoseYears()
    {
        CImportFixture fixture;
        // A day with a shift and a weekday reference arrives as a plain day off.
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(2026, 1, 1), QStringLiteral("New Year")},
                                                      {Date(2026, 12, 25), QStringLiteral("Christmas")},
                                                      {Date(2027, 1, 1), QStringLiteral("New Year")},
                                                      {Date(2027, 5, 1), QStringLiteral("Labour Day")}},
                                                     QStringLiteral(" shift=\"08:00-10:00\" idref_dayweek=\"3\"")));
        fixture.SelectCalendar(0);
        CRecordingMessageBoxPresenter presenter(IDOK);
        fixture.ClickImport([](CCalendarImportDialog* pDialog) { ClickDialogButton(pDialog, 1); });
        CPPUNIT_ASSERT(fixture.m_bDialogShown);
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        QStringList arrDays = fixture.Days(1);
        arrDays.sort();
        CPPUNIT_ASSERT_EQUAL(std::string("2025-12-24  |2026-01-01  |2026-12-25  |2027-01-01  |2027-05-01  |"
                                         "2028-02-29  "),
                             S(arrDays.join(u'|')));
        // The page shows the new days: the mini calendar asks the calendar node the page holds.
        CPPUNIT_ASSERT(!fixture.m_pPage->GetExeptionDay(QDate(2027, 5, 1)).IsNull());
        CPPUNIT_ASSERT(fixture.m_pPage->GetExeptionDay(QDate(2026, 8, 15)).IsNull());
    }

    void testRowsAndTicks()
    {
        CImportFixture fixture;
        const int nYear = CCustomDialog::CurrentYear();
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(nYear - 1, 5, 1), QStringLiteral("Old")},
                                                      {Date(nYear + 2, 1, 6), QStringLiteral("Epiphany")},
                                                      {Date(nYear + 1, 12, 26), QStringLiteral("Boxing Day")},
                                                      {Date(nYear + 1, 1, 1), QStringLiteral("New Year")}}));
        fixture.SelectCalendar(0);
        QStringList arrCells;
        QStringList arrCombo;
        QList<qint64> arrData;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            for (int i = 0; i < pDialog->m_comboCalendar->count(); ++i)
                arrCombo << pDialog->m_comboCalendar->itemText(i) + u'=' +
                                pDialog->m_comboCalendar->itemData(i).toString();
            const CIconEditListCtrlExt* pList = pDialog->m_listDays;
            for (int r = 0; r < pList->GetRowCount(); ++r) {
                arrCells << pList->GetItemString(r, 0) + u'|' + pList->GetItemString(r, 1);
                arrData << qint64(pList->GetItemData(r));
            }
            CPPUNIT_ASSERT(Icons(pDialog) == QList<int>({1, 1, 1, 1, 1}));
            ClickDialogButton(pDialog, 2);
        });
        CPPUNIT_ASSERT_EQUAL(std::string("Land=7,Other=9"), S(arrCombo.join(u',')));
        // Years in order, days in document order, the earlier year not listed.
        const QString strY1 = QString::number(nYear + 1);
        const QString strY2 = QString::number(nYear + 2);
        const QString strExpected =
            QStringList{strY1 + u'|', QStringLiteral(" 26.12.") + strY1.right(2) + QStringLiteral("|Boxing Day"),
                        QStringLiteral(" 01.01.") + strY1.right(2) + QStringLiteral("|New Year"), strY2 + u'|',
                        QStringLiteral(" 06.01.") + strY2.right(2) + QStringLiteral("|Epiphany")}
                .join(u',');
        CPPUNIT_ASSERT_EQUAL(S(strExpected), S(arrCells.join(u',')));
        CPPUNIT_ASSERT_EQUAL(MakeModelTime(nYear + 1, 12, 26), arrData.at(1));
        CPPUNIT_ASSERT_EQUAL(MakeModelTime(nYear + 2, 1, 6), arrData.at(4));
    }

    void testUntickedDayAndYear()
    {
        CImportFixture fixture;
        const int nY1 = CCustomDialog::CurrentYear() + 1;
        const int nY2 = nY1 + 1;
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(nY1, 1, 1), QStringLiteral("A")},
                                                      {Date(nY1, 4, 5), QStringLiteral("B")},
                                                      {Date(nY1, 12, 25), QStringLiteral("C")},
                                                      {Date(nY2, 1, 1), QStringLiteral("D")},
                                                      {Date(nY2, 5, 1), QStringLiteral("E")}}));
        // The target has its own days in both years: both years are replaced.
        CXmlNode calendar = fixture.m_pSheet->m_reference.GetNode(QStringLiteral("calendars/calendar[ @id = '1' ]"));
        SetCalendarExeptionDayForTest(calendar, Date(nY1, 7, 7));
        SetCalendarExeptionDayForTest(calendar, Date(nY2, 7, 7));
        fixture.SelectCalendar(0);
        QList<QList<int>> arrSteps;
        QList<qint64> arrExcluded;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            // Rows: Y1, A, B, C, Y2, D, E.
            Tick(pDialog, 2, false);
            arrSteps << Icons(pDialog);
            Tick(pDialog, 2, true);
            arrSteps << Icons(pDialog);
            Tick(pDialog, 2, false);
            Tick(pDialog, 4, false);
            arrSteps << Icons(pDialog);
            ClickDialogButton(pDialog, 1);
            arrExcluded = pDialog->m_arrayExcluded;
        });
        CPPUNIT_ASSERT(arrSteps.at(0) == QList<int>({2, 1, 0, 1, 1, 1, 1}));
        CPPUNIT_ASSERT(arrSteps.at(1) == QList<int>({1, 1, 1, 1, 1, 1, 1}));
        CPPUNIT_ASSERT(arrSteps.at(2) == QList<int>({2, 1, 0, 1, 0, 0, 0}));
        CPPUNIT_ASSERT(arrExcluded ==
                       QList<qint64>({MakeModelTime(nY1, 4, 5), MakeModelTime(nY2, 1, 1), MakeModelTime(nY2, 5, 1)}));
        const QStringList arrDays = fixture.Days(1);
        CPPUNIT_ASSERT(arrDays.contains(Date(nY1, 1, 1) + QStringLiteral("  ")));
        CPPUNIT_ASSERT(arrDays.contains(Date(nY1, 12, 25) + QStringLiteral("  ")));
        for (const QString& strGone :
             {Date(nY1, 4, 5), Date(nY1, 7, 7), Date(nY2, 1, 1), Date(nY2, 5, 1), Date(nY2, 7, 7)}) {
            for (const QString& strDay : arrDays)
                CPPUNIT_ASSERT_MESSAGE(S(strGone), !strDay.startsWith(strGone));
        }
    }

    void testClicksOnTicks()
    {
        CImportFixture fixture;
        const int nY1 = CCustomDialog::CurrentYear() + 1;
        WriteFile(fixture.m_strSourcePath,
                  SourceXml({{Date(nY1, 1, 1), QStringLiteral("A")}, {Date(nY1, 4, 5), QStringLiteral("B")}}));
        fixture.SelectCalendar(0);
        QList<QList<int>> arrSteps;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            CIconEditListCtrlExt* pList = pDialog->m_listDays;
            const auto click = [&](int nRow) {
                const QPoint point =
                    pList->GetCellImageRect(nRow, 0).center() - pList->viewport()->geometry().topLeft();
                QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
                arrSteps << Icons(pDialog);
            };
            click(2); // untick B: the year is partly ticked
            click(0); // a partly ticked year ticks all
            click(0); // a ticked year unticks all
            click(1); // tick A
            ClickDialogButton(pDialog, 2);
        });
        CPPUNIT_ASSERT(arrSteps.at(0) == QList<int>({2, 1, 0}));
        CPPUNIT_ASSERT(arrSteps.at(1) == QList<int>({1, 1, 1}));
        CPPUNIT_ASSERT(arrSteps.at(2) == QList<int>({0, 0, 0}));
        CPPUNIT_ASSERT(arrSteps.at(3) == QList<int>({2, 1, 0}));
    }

    void testOtherSourceCalendarReloadsList()
    {
        CImportFixture fixture;
        WriteFile(fixture.m_strSourcePath,
                  SourceXml({{Date(2030, 1, 1), QStringLiteral("A")}, {Date(2030, 2, 2), QStringLiteral("B")}}));
        fixture.SelectCalendar(0);
        int nRowsFirst = 0;
        int nRowsSecond = 0;
        int nChosen = 0;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            nRowsFirst = pDialog->m_listDays->GetRowCount();
            pDialog->m_comboCalendar->setCurrentIndex(1);
            nRowsSecond = pDialog->m_listDays->GetRowCount();
            ClickDialogButton(pDialog, 1);
            nChosen = pDialog->m_nSourceCalendarId;
        });
        CPPUNIT_ASSERT_EQUAL(3, nRowsFirst);
        CPPUNIT_ASSERT_EQUAL(2, nRowsSecond);
        CPPUNIT_ASSERT_EQUAL(9, nChosen);
        const QString strNewYear = Date(CCustomDialog::CurrentYear() + 1, 1, 1) + QStringLiteral("  ");
        CPPUNIT_ASSERT(fixture.Days(1).contains(strNewYear));
        CPPUNIT_ASSERT(!fixture.Days(1).contains(QStringLiteral("2030-01-01  ")));
    }

    void testCancelChangesNothing()
    {
        CImportFixture fixture;
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(2026, 1, 1), QStringLiteral("A")}}));
        fixture.SelectCalendar(0);
        const QString strBefore = fixture.CalendarsXml();
        fixture.ClickImport([](CCalendarImportDialog* pDialog) { ClickDialogButton(pDialog, 2); });
        CPPUNIT_ASSERT(fixture.m_bDialogShown);
        CPPUNIT_ASSERT(strBefore == fixture.CalendarsXml());
    }

    void testFailuresChangeNothing()
    {
        struct SCase {
            const char* pszName;
            QString strSource; // empty: no file at the location
            int nCalendarRow;
            bool bDialog;
            QString strMessage;
        };
        CImportFixture probe;
        const QString strLocation = probe.m_strSourcePath;
        const QString strNotLoaded = LoadResourceString(25615).replace(QStringLiteral("%s"), strLocation);
        const SCase arrCases[] = {
            {"broken file", QStringLiteral("<holidays><calendar id=\"7\" name=\"Land\"><exeption>"), 0, false,
             strNotLoaded},
            {"no file", QString(), 0, false, strNotLoaded},
            {"no calendars", QStringLiteral("<holidays/>"), 0, true,
             LoadResourceString(34607).replace(QStringLiteral("%s"), QStringLiteral("-1"))},
            {"target without exception list", SourceXml({{Date(2026, 1, 1), QStringLiteral("A")}}), 1, true,
             LoadResourceString(34609)},
        };
        for (const SCase& c : arrCases) {
            CImportFixture fixture;
            if (!c.strSource.isEmpty())
                WriteFile(fixture.m_strSourcePath, c.strSource);
            fixture.SelectCalendar(c.nCalendarRow);
            const QString strBefore = fixture.CalendarsXml();
            CRecordingMessageBoxPresenter presenter(IDOK);
            fixture.ClickImport([](CCalendarImportDialog* pDialog) { ClickDialogButton(pDialog, 1); });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bDialog, fixture.m_bDialogShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName,
                                         S(QString(c.strMessage).replace(strLocation, fixture.m_strSourcePath)),
                                         S(presenter.m_requests.at(0).strText));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strBefore == fixture.CalendarsXml());
        }
    }

    void testImportButtonFollowsCurrentCalendar()
    {
        CImportFixture fixture;
        auto* pButton = ::GetDlgItem(fixture.m_pPage, CResourceCalendarPage::IDC_IMPORT);
        fixture.SelectCalendar(0);
        CPPUNIT_ASSERT(pButton->isEnabled());
        fixture.m_pPage->EnableCalendar(false);
        CPPUNIT_ASSERT(!pButton->isEnabled());
    }

    void testSelectedYearRowColour()
    {
        for (const COLORREF colour : {COLORREF(0xD0FFCF), COLORREF(0x202020), COLORREF(0xFFFFFF), COLORREF(0x3366CC)}) {
            quint8 h0 = 0, l0 = 0, s0 = 0, h1 = 0, l1 = 0, s1 = 0;
            RgbToHls(colour, h0, l0, s0);
            RgbToHls(CCalendarImportDialog::SelectedYearColor(colour), h1, l1, s1);
            const int nExpected = std::min(160, std::max(0, int(l0) - 46));
            CPPUNIT_ASSERT_MESSAGE(S(QString::number(colour, 16)), std::abs(int(l1) - nExpected) <= 1);
        }
    }

    void testDialogMemory()
    {
        CImportFixture fixture;
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(2030, 1, 1), QStringLiteral("A")}}));
        fixture.SelectCalendar(0);
        QSize sizeFirst;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            pDialog->resize(pDialog->width() + 40, pDialog->height() + 30);
            sizeFirst = pDialog->size();
            ClickDialogButton(pDialog, 2);
        });
        CPPUNIT_ASSERT(!CCalendarImportDialog::s_strWindowPlacement.isEmpty());
        CPPUNIT_ASSERT(!CCalendarImportDialog::s_strColumnWidths.isEmpty());
        QSize sizeAgain;
        const QString strPlacement = CCalendarImportDialog::s_strWindowPlacement;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            sizeAgain = pDialog->size();
            ClickDialogButton(pDialog, 2);
        });
        CPPUNIT_ASSERT(sizeFirst == sizeAgain);
        CPPUNIT_ASSERT(strPlacement == CCalendarImportDialog::s_strWindowPlacement);
    }

    // Random tick sequences against a plain model: a day row has its own state, a year row
    // ticks or unticks all its days and shows 2 while they differ; OK excludes the unticked.
    void testGeneratedTickSequences()
    {
        QRandomGenerator random(6202);
        CImportFixture fixture;
        const int nFirst = CCustomDialog::CurrentYear() + 1;
        for (int nRound = 0; nRound < 12; ++nRound) {
            QList<SSourceDay> days;
            QList<int> arrYearOfRow;
            const int nYears = 1 + int(random.bounded(3));
            for (int y = 0; y < nYears; ++y) {
                const int nDays = 1 + int(random.bounded(4));
                for (int d = 0; d < nDays; ++d)
                    days.append({Date(nFirst + y, 1 + d, 1 + int(random.bounded(28))), QStringLiteral("h")});
            }
            WriteFile(fixture.m_strSourcePath, SourceXml(days));
            fixture.SelectCalendar(0);
            bool bChecked = false;
            fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
                const int nRows = pDialog->m_listDays->GetRowCount();
                QList<int> model(nRows, 1);
                QList<bool> isYear;
                for (int r = 0; r < nRows; ++r)
                    isYear << !pDialog->m_listDays->GetItemString(r, 0).startsWith(u' ');
                for (int nStep = 0; nStep < 25; ++nStep) {
                    const int r = int(random.bounded(nRows));
                    const bool bSet = random.bounded(2) == 1;
                    // The list asks to tick an unticked row and to untick a ticked one.
                    if (model[r] == 2 || (model[r] == 1) == bSet)
                        continue;
                    Tick(pDialog, r, bSet);
                    model[r] = bSet ? 1 : 0;
                    int nYearRow = r;
                    while (!isYear[nYearRow])
                        --nYearRow;
                    int nEnd = nYearRow + 1;
                    while (nEnd < nRows && !isYear[nEnd])
                        ++nEnd;
                    if (isYear[r]) {
                        for (int k = r + 1; k < nEnd; ++k)
                            model[k] = model[r];
                    } else {
                        bool bSame = true;
                        for (int k = nYearRow + 1; k < nEnd; ++k)
                            bSame = bSame && model[k] == model[r];
                        model[nYearRow] = bSame ? model[r] : 2;
                    }
                    CPPUNIT_ASSERT(Icons(pDialog) == model);
                }
                ClickDialogButton(pDialog, 1);
                QList<qint64> excluded;
                for (int r = 0; r < nRows; ++r)
                    if (!isYear[r] && model[r] == 0)
                        excluded << qint64(pDialog->m_listDays->GetItemData(r));
                CPPUNIT_ASSERT(excluded == pDialog->m_arrayExcluded);
                bChecked = true;
            });
            CPPUNIT_ASSERT(bChecked);
        }
    }

private:
    static void SetCalendarExeptionDayForTest(const CXmlNode& calendar, const QString& strDate)
    {
        const CXmlNode list = calendar.SelectSingleNode(u"exeption");
        const CXmlNode day = calendar.GetOwnerDocument().CreateElement(u"day");
        day.SetAttribute(u"date", strDate);
        day.SetAttribute(u"shift", u"");
        day.SetAttribute(u"idref_dayweek", u"");
        list.AppendChild(day);
    }

    void testYearColumnWidthFollowsDpiFactor()
    {
        const QScopedValueRollback<double> factor(g_settings.dDpiFactor, 2.0);
        const QScopedValueRollback<QString> widths(CCalendarImportDialog::s_strColumnWidths, QString());
        const QScopedValueRollback<QString> visibility(CCalendarImportDialog::s_strColumnVisibility, QString());
        const QScopedValueRollback<QString> placement(CCalendarImportDialog::s_strWindowPlacement, QString());
        CImportFixture fixture;
        WriteFile(fixture.m_strSourcePath, SourceXml({{Date(2030, 1, 1), QStringLiteral("A")}}));
        fixture.SelectCalendar(0);
        int nWidth = 0;
        fixture.ClickImport([&](CCalendarImportDialog* pDialog) {
            nWidth = pDialog->m_listDays->GetColumn(0)->m_nWidth;
            ClickDialogButton(pDialog, 2);
        });
        CPPUNIT_ASSERT(fixture.m_bDialogShown);
        // 120 pixels of 96 dpi.
        CPPUNIT_ASSERT_EQUAL(240, nWidth);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarImportTest, "PoolEditor");
