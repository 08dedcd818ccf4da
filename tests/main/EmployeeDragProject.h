#pragma once

// A new project of linked tasks, each assigned to employee 1101, in the employee view of a
// shown frame with every row open and the tasks drawn as bars under their employee.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/MainFixture.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableWnd.h"

#include <QMouseEvent>
#include <QTest>

#include <algorithm>

class CEmployeeDragProject
{
public:
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Links: (predecessor, successor, link type).
    struct SLink {
        int a, b, nType;
    };

    CEmployeeDragProject(const QList<QPair<qint64, qint64>>& tasks, std::initializer_list<SLink> links)
    {
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 t0 = pRoot->GetStartTime();
        for (qsizetype n = 0; n < tasks.size(); ++n) {
            CTask* pTask = pRoot->NewTask(pRoot, n + 1, QPoint(), t0 + tasks[n].first, 0, tasks[n].second, false, 0);
            AddTestAssignment(pTask, 2, 1101, tasks[n].second);
            m_ids.append(pTask->m_nId);
        }
        pRoot->RebuildTime(3, true);
        for (const SLink& link : links) {
            SLinkValues values;
            values.nKind = link.nType;
            values.Write(*Base());
            SendWindowMessage(fx.View(), CKalmoroView::nMsgNewConnect, quintptr(m_ids[link.a]), qintptr(m_ids[link.b]));
        }
        fx.Frame()->resize(1400, 800);
        fx.Frame()->show();
        Base()->m_pMainPack->GetConfig()->m_nScalePosTime = 13;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
        Base()->GetControlConfig(false)->m_bShowItemTaskChart = 1;
        Base()->GetControlConfig(false)->m_bShowItemTaskValue = 0;
        Base()->GetControlConfig(false)->m_bShowItemCapacity = 0;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        Settle();
        CPPUNIT_ASSERT(Window());
        Window()->ExpandAll();
        Settle();
        Base()->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
    }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    CTask* Task(int n) const { return Base()->m_pMainPack->GetTaskById(m_ids[n]); }
    CTableWnd* Window() const { return dynamic_cast<CTableWnd*>(fx.View()->GetViewWindow()); }
    CTableCtrl* Table() const { return Window() ? Window()->GetTable() : nullptr; }

    // A pixel of the table where a press hits the task in the zone (1 start handle, 2 finish
    // handle, 3 bar); (-1, -1) when none.
    QPoint FindPixel(const CTask& task, int nZone) const
    {
        const CTableCtrl& table = *Table();
        const int x0 = std::max(0, table.TimeToPixelX(task.GetStartTime()) - 8);
        const int x1 = std::min(table.width() - 1, table.TimeToPixelX(task.GetFinishTime()) + 8);
        for (int y = 0; y < table.height(); ++y)
            for (int x = x0; x <= x1; ++x) {
                int nHit = 0;
                if (table.HitTask(table.PixelToModel(QPoint(x, y)), &nHit, false) == &task && nHit == nZone)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }
    void MoveTo(const QPoint& point) const
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), Table()->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Table(), &move);
    }
    // Drags the task from the pixel by dx in four moves; the copy's times just before the
    // release, and whether the table was dragging the task in the gesture's mode.
    bool Drag(CTask* pTask, const QPoint& from, int dx, int nGesture, qint64& tShownStart, qint64& tShownFinish)
    {
        CTableCtrl* pTable = Table();
        QTest::mousePress(pTable, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i)
            MoveTo(from + QPoint(dx * i / 4, 0));
        const CTask* pCopy = pTable->GetEditShape();
        const bool bDragging =
            pCopy && pTable->GetHitTask() == pTask && pTable->m_nGestureMode == CTableCtrl::modeMove + nGesture;
        tShownStart = pCopy ? pCopy->m_timeStart : 0;
        tShownFinish = pCopy ? pCopy->m_timeFinish : 0;
        QTest::mouseRelease(pTable, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        Settle();
        return bDragging;
    }

    CMainFixture fx;
    QList<qint64> m_ids;
};
