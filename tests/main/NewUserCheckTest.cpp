// A new user's first plan, driven through the real window as a person does it: a new project,
// twelve tasks typed into the Gantt list, links drawn between the bars, Ctrl+S to a name, the
// program closed and started again, the plan reopened from the start page's recent list, and
// the plan printed to PDF from File > Print, whose text pdftotext reads back (every task's
// name and the page number).
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStagePagePrint.h"
#include "dialogs/StartPageDialog.h"
#include "foundation/RecentFileAndURLList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/AppFixture.h"
#include "tests/main/PdfPrintPage.h"
#include "tests/main/PdfText.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/ModelCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace
{
const char* const arrTaskNames[] = {"Survey",  "Permits", "Design",   "Footings", "Walls",    "Roof",
                                    "Windows", "Wiring",  "Plumbing", "Plaster",  "Painting", "Handover"};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The fixture's frame shown and active in the Gantt view.
CGanttBaseWnd* ShowGantt(CAppFixture& app)
{
    CMainFrame* pFrame = app.fx.Frame();
    pFrame->resize(1400, 900);
    pFrame->show();
    SendWindowMessage(app.fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
    Settle();
    QApplication::setActiveWindow(pFrame);
    CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
    auto* pWindow = dynamic_cast<CGanttBaseWnd*>(app.fx.View()->GetViewWindow());
    CPPUNIT_ASSERT_MESSAGE("a Gantt window", pWindow != nullptr);
    return pWindow;
}

QPoint InViewport(const CMultiEditListCtrlExt& list, const QRect& rect)
{
    return rect.center() - list.viewport()->geometry().topLeft();
}

// Clicks the name cell of the new-item row (the third row from the end) and types the name,
// ending it with Enter.
void TypeTask(CGanttBaseWnd* pWindow, const QString& strName)
{
    CMultiEditListCtrlExt& list = pWindow->GetGanttList()->GetList();
    const int nRow = list.GetRowCount() - 3;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, InViewport(list, list.GetCellTextRect(nRow, 1)));
    Settle();
    auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    CPPUNIT_ASSERT_MESSAGE(strName.toStdString() + ": the name editor opens", pEditor != nullptr);
    QTest::keyClicks(pEditor, strName);
    QTest::keyClick(pEditor, Qt::Key_Return);
    Settle();
}

// The first pixel of the shape where the predicate of the model point holds.
template <class TPredicate> QPoint Find(const CModelCtrl* pPane, const CShape& shape, TPredicate predicate)
{
    RECT r;
    shape.GetRect(r, pPane->GetTypeCtrl(), CShape::nRectWhole, pPane->GetScrollOrigin(), true);
    const QPoint topLeft = pPane->ModelToPixel(QPoint(r.left, r.top - 4));
    const QPoint bottomRight = pPane->ModelToPixel(QPoint(r.right, r.bottom + 4));
    for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
        for (int x = topLeft.x() - 8; x <= bottomRight.x() + 8; ++x)
            if (predicate(pPane->PixelToModel(QPoint(x, y))))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// Draws a link with the mouse: from the area below the first bar onto the second bar.
void DrawLink(CModelCtrl* pPane, const CTask& from, const CTask& to)
{
    const int n = pPane->GetTypeCtrl();
    const qint64 o = pPane->GetScrollOrigin();
    const QPoint start = Find(pPane, from, [&](const QPoint& m) {
        if (from.HitTestBar(m, n, o) || from.HitTestStart(m, n, o) || from.HitTestFinish(m, n, o))
            return false;
        RECT r;
        from.GetRect(r, n, CShape::nRectLower, o, true);
        return r.left <= m.x() && m.x() < r.right && r.top <= m.y() && m.y() < r.bottom;
    });
    const QPoint end = Find(pPane, to, [&](const QPoint& m) {
        return to.HitTestBar(m, n, o) && !to.HitTestStart(m, n, o) && !to.HitTestFinish(m, n, o);
    });
    CPPUNIT_ASSERT(start.x() >= 0 && end.x() >= 0);
    QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, start);
    const QPoint step = (end - start) / 4;
    for (int i = 1; i <= 4; ++i) {
        const QPoint point = i < 4 ? start + step * i : end;
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pPane->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, end);
    Settle();
}

QStringList TaskNames(const CPack* pPack)
{
    QStringList names;
    for (const CTask* pTask : pPack->m_tasks)
        names << pTask->m_strName;
    return names;
}

// The links as "predecessor>successor" names.
QStringList LinkNames(const CPack* pPack)
{
    QStringList links;
    for (const CTask* pTask : pPack->m_tasks)
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            links << pSerial->m_pStart->m_strName + u'>' + pTask->m_strName;
    links.sort();
    return links;
}
} // namespace

class CNewUserCheckTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNewUserCheckTest);
    CPPUNIT_TEST(testPlanTypedSavedReopenedAndPrinted);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPlanTypedSavedReopenedAndPrinted()
    {
        QTemporaryDir keep;
        const QString strPlan = QFileInfo(keep.filePath(QStringLiteral("plan.kpj"))).absoluteFilePath();
        QStringList names;
        for (const char* pszName : arrTaskNames)
            names << QString::fromLatin1(pszName);
        QStringList links;
        {
            CAppFixture app;
            CGanttBaseWnd* pWindow = ShowGantt(app);
            for (const QString& strName : names)
                TypeTask(pWindow, strName);
            CPack* pMain = app.Doc()->m_pBase->m_pMainPack;
            CPPUNIT_ASSERT_EQUAL(names.join(u','), TaskNames(pMain).join(u','));
            auto* pChart = dynamic_cast<CModelCtrl*>(pWindow->GetChartCtrl());
            CPPUNIT_ASSERT(pChart);
            QList<CTask*> tasks;
            for (CTask* pTask : pMain->m_tasks)
                tasks.append(pTask);
            for (const auto& [nFrom, nTo] : {std::pair{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}})
                DrawLink(pChart, *tasks[nFrom], *tasks[nTo]);
            links = LinkNames(pMain);
            CPPUNIT_ASSERT_EQUAL(5, int(links.size()));
            CPPUNIT_ASSERT(app.Doc()->IsModified());
            CUnattendedAnswers::PushPath(keep.filePath(QStringLiteral("plan")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            Settle();
            CPPUNIT_ASSERT(QFileInfo::exists(strPlan));
            CPPUNIT_ASSERT(!app.Doc()->IsModified());
            CPPUNIT_ASSERT(!app.fx.Frame()->windowTitle().startsWith(u'*'));
            // Quit: the window closes without a question.
            CPPUNIT_ASSERT(app.fx.Frame()->close());
        }
        CAppFixture app;
        ShowGantt(app);
        CMainFrame* pFrame = app.fx.Frame();
        CPPUNIT_ASSERT_EQUAL(strPlan, pFrame->GetRecentFiles()->GetAt(0));
        // The start page's recent list.
        auto* pStart = new CStartPageDialog(pFrame);
        CPPUNIT_ASSERT(pStart->Create());
        pStart->resize(1200, 800);
        pStart->show();
        QListWidget* pRecent = pStart->GetRecentList();
        CPPUNIT_ASSERT(pRecent->count() >= 1);
        QTest::mouseClick(pRecent->viewport(), Qt::LeftButton, Qt::NoModifier,
                          pRecent->visualItemRect(pRecent->item(0)).center());
        delete pStart;
        Settle();
        CPPUNIT_ASSERT_EQUAL(strPlan, QFileInfo(app.Doc()->GetPathName()).absoluteFilePath());
        CPack* pMain = app.Doc()->m_pBase->m_pMainPack;
        CPPUNIT_ASSERT_EQUAL(names.join(u','), TaskNames(pMain).join(u','));
        CPPUNIT_ASSERT_EQUAL(links.join(u','), LinkNames(pMain).join(u','));

        // File > Print on the PDF printer.
        CBackStagePagePrint* pPrint = OpenPdfPrintPage(pFrame);
        const QString strPdf = keep.filePath(QStringLiteral("plan.pdf"));
        pPrint->SetOutputFile(strPdf);
        QTest::mouseClick(GetDlgItem(pPrint, CRibbonBackstagePagePrint::IDC_PRINT), Qt::LeftButton);
        Settle();
        CPPUNIT_ASSERT(QFileInfo::exists(strPdf));
        const QString strText = PdfText::Layout(strPdf);
        // Every task's name and the page number of the header.
        for (const QString& strName : names)
            CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), strText.contains(strName));
        static const QRegularExpression rePageNumber(QStringLiteral("\\b1\\s*/\\s*1\\b"));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(rePageNumber));
        // The page number and the footer's date in a size like the table's, clear of its rows
        // and within the page.
        const QList<PdfText::SPage> pages = PdfText::Pages(strPdf);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pages.size());
        const PdfText::SPage& page = pages.front();
        QList<QRectF> table;
        for (const auto& word : page.words)
            if (names.contains(word.strText))
                table.append(word.rect);
        CPPUNIT_ASSERT(table.size() >= names.size());
        const PdfText::SWord slash = PdfText::Find(page, QStringLiteral("/"));
        CPPUNIT_ASSERT_MESSAGE("the page number", !slash.strText.isEmpty());
        const std::string strSize = std::to_string(slash.rect.height()) + " pt against " + std::to_string(table.front().height());
        CPPUNIT_ASSERT_MESSAGE(strSize, slash.rect.height() < 2.5 * table.front().height());
        for (const QRectF& rect : table)
            CPPUNIT_ASSERT_MESSAGE(strSize, !rect.intersects(slash.rect));
        CPPUNIT_ASSERT(slash.rect.bottom() <= page.size.height() && slash.rect.top() >= 0);
        // The date stands in the header and in the footer: the footer's below every row,
        // whole on the page.
        const QString strDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
        QList<QRectF> dates;
        for (const auto& word : page.words)
            if (word.strText == strDate)
                dates.append(word.rect);
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), dates.size() >= 2);
        const QRectF footer = *std::max_element(dates.begin(), dates.end(), [](const QRectF& a, const QRectF& b) {
            return a.top() < b.top();
        });
        for (const QRectF& rect : table)
            CPPUNIT_ASSERT(footer.top() >= rect.bottom());
        CPPUNIT_ASSERT(footer.bottom() <= page.size.height());
        CPPUNIT_ASSERT(footer.height() < 2.5 * table.front().height());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNewUserCheckTest, "MainFrame");
