#pragma once

// The fixture project in the Gantt view of a tall shown frame, every pack open, so that all
// rows fit and nothing but the input scrolls. Opened from a copy, so that a program running
// on the fixture changes nothing here.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "controls/MultiEditListCtrlExt.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

class COpenGanttFixture
{
public:
    COpenGanttFixture()
    {
        const QString strCopy = m_dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        fx.Frame()->resize(1300, 2400);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        CPacks packs;
        Base()->m_pMainPack->GetAllPacks(packs);
        for (CPack* pPack : packs)
            pPack->m_bExpanded = 1;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        Settle();
        CPPUNIT_ASSERT(Window() != nullptr);
        CPPUNIT_ASSERT_MESSAGE(QStringLiteral("every row shown: %1 rows, %2 a page")
                                   .arg(List().GetRowCount())
                                   .arg(List().GetCountPerPage())
                                   .toStdString(),
                               List().GetRowCount() <= List().GetCountPerPage());
        // The pointer away from the list: a cell editor opened by a key selects its text.
        QCursor::setPos(fx.Frame()->mapToGlobal(QPoint(fx.Frame()->width() - 5, fx.Frame()->height() - 5)));
    }
    CGanttBaseWnd* Window() const { return dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow()); }
    CMultiEditListCtrlExt& List() const { return Window()->GetGanttList()->GetList(); }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    int NamePosition() const { return List().GetDisplayIndex(CGanttListColumn::COLUMN_NAME); }
    // The view's scroll position: the chart's pixels and both bars.
    QList<int> Scroll() const
    {
        const QPoint point = Base()->m_ptScroll[2];
        return {point.x(), point.y(), Window()->GetHScrollBar()->value(), Window()->GetVScrollBar()->value()};
    }
    // The open cell editor, null when none is open.
    QLineEdit* Editor() const
    {
        const CVelmoraxListCtrlExt::CColumn* pColumn = List().GetEditingColumn();
        return pColumn ? qobject_cast<QLineEdit*>(pColumn->GetEditorWnd()) : nullptr;
    }
    // A real click on the name cell of a row.
    void ClickName(int nRow) const
    {
        const QRect rect = List().GetEditCellRect(nRow, NamePosition());
        const QPoint point = rect.center() - List().viewport()->geometry().topLeft();
        QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, point);
        Settle();
        QCursor::setPos(fx.Frame()->mapToGlobal(QPoint(fx.Frame()->width() - 5, fx.Frame()->height() - 5)));
    }
    // A key typed where the keyboard focus is, as a person types it.
    static void Type(int nKey, const QString& strText = QString())
    {
        QWidget* pFocus = QApplication::focusWidget();
        CPPUNIT_ASSERT_MESSAGE("a widget has the keys", pFocus != nullptr);
        if (strText.isEmpty())
            QTest::keyClick(pFocus, Qt::Key(nKey));
        else
            QTest::keyClick(pFocus, strText.at(0).toLatin1());
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The first row holding a task, from the list's rows.
    int FirstTaskRow() const
    {
        for (int nRow = 0; nRow < List().GetRowCount(); ++nRow)
            if (Window()->GetGanttList()->GetTaskOfRow(nRow))
                return nRow;
        return -1;
    }

    QTemporaryDir m_dir;
    CMainFixture fx;
};
