#pragma once

// Projects for the Gantt chart pane, in a shared state of their own:
//
//   CGanttChartFixture fx;        // main pack 1 "Project" over the fixture pool, July 2024
//   fx.BuildSmallProject();       // subprojects 10 > 20, pack 30 closed with a milestone,
//                                 // links of all five types, a split task, a milestone,
//                                 // a baseline; rows numbered as the Gantt list does
//   fx.BuildLongProject(100000);  // n one-day tasks in packs of 100, chained finish-start
//   CGanttCtrl pane(2); pane.SetBase(fx.Base());
//
// Rows follow the outline of the visible shapes; a sub-item (the second part of a split
// task) shares the row of the shape before it; shapes in closed packs keep row -1.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"

class CGanttChartFixture
{
public:
    static constexpr qint64 nHour = 3600;
    static constexpr qint64 nDay = 86400;

    CGanttChartFixture() : m_pOwnMain(m_base.m_pMainPack)
    {
        m_base.m_pMainPack = model.Root();
        m_base.m_pPack = model.Root();
        model.Root()->m_timeStart = July2024(1);
        model.Root()->m_timeStatus = July2024(3);
    }
    ~CGanttChartFixture()
    {
        m_base.m_pMainPack = m_pOwnMain;
        m_base.m_pPack = m_pOwnMain;
    }
    CGanttChartFixture(const CGanttChartFixture&) = delete;
    CGanttChartFixture& operator=(const CGanttChartFixture&) = delete;

    CBase* Base() { return &m_base; }
    CPack* Main() const { return model.Root(); }
    CTask* Task(qint64 nId) const { return Main()->GetTaskById(nId); }
    CPack* Pack(qint64 nId) const { return Main()->GetPackById(nId); }

    // Rows in outline order of the visible shapes; returns the number of rows.
    int NumberRows()
    {
        CShapes all;
        Main()->GetAllShapes(all);
        for (CShape* pShape : all)
            pShape->m_nRow = -1;
        CShapes visible;
        Main()->GetVisibleShapesInOutline(visible);
        int nRow = -1;
        for (CShape* pShape : visible) {
            if (!pShape->m_bSubItem || nRow < 0)
                ++nRow;
            pShape->m_nRow = nRow;
        }
        // As the list's build does: the chart's kept row index is built again.
        CRowLayoutEdits::Add();
        return nRow + 1;
    }

    void BuildSmallProject()
    {
        CPack* pMain = Main();
        CPack* p10 = model.AddPack(pMain, 10);
        CPack* p20 = model.AddPack(p10, 20);
        CTask* p11 = model.AddTask(p10, 11, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* p21 = model.AddTask(p20, 21, July2024(3) + 8 * nHour, 8 * nHour);
        CTask* p22 = model.AddTask(p20, 22, July2024(4) + 8 * nHour, 8 * nHour);
        CTask* p41 = model.AddTask(pMain, 41, July2024(8) + 8 * nHour, 8 * nHour);
        CTask* p42 = model.AddTask(pMain, 42, July2024(9) + 8 * nHour, 8 * nHour);
        CTask* p43 = model.AddTask(pMain, 43, July2024(10) + 17 * nHour, 0); // a milestone
        CTask* p51 = model.AddTask(pMain, 51, July2024(11) + 8 * nHour, 16 * nHour);
        CPack* p30 = model.AddPack(pMain, 30);
        model.AddTask(p30, 31, July2024(15) + 8 * nHour, 8 * nHour);
        model.AddTask(p30, 32, July2024(16) + 17 * nHour, 0); // a milestone in a closed pack
        model.AddLink(p11, p21, typeConnectSerial0FS);
        model.AddLink(p21, p22, typeConnectSerial1FSW);
        model.AddLink(p22, p41, typeConnectSerial2SS);
        model.AddLink(p41, p42, typeConnectSerial3FF);
        model.AddLink(p11, p43, typeConnectSerial4SF);
        p51->Split(0.5, true, true);
        pMain->UpdateTimeFromChildren();
        model.AddBaselineCopy();
        p30->m_bExpanded = 0;
        NumberRows();
    }

    // n tasks of one working day each, in packs of 100, each linked finish-start to the
    // one before; every tenth link start-start, every tenth (shifted) finish-finish.
    void BuildLongProject(int nTasks)
    {
        CPack* pMain = Main();
        CPack* pPack = nullptr;
        CTask* pPrevious = nullptr;
        qint64 t = July2024(1) + 8 * nHour;
        qint64 nId = 2;
        for (int i = 0; i < nTasks; ++i) {
            if (i % 100 == 0)
                pPack = model.AddPack(pMain, nId++);
            CTask* pTask = new CTask(CShape::SUuidFromReader{});
            pTask->m_nId = nId++;
            pTask->m_nWbsCode = i % 100 + 1;
            pTask->m_timeStart = t + (i % 7) * nDay;
            pTask->m_timeFinish = pTask->m_timeStart + 9 * nHour;
            pTask->m_pParent = pPack;
            pPack->m_tasks.AddTail(pTask);
            if (pPrevious) {
                const int nType = i % 10 == 0   ? typeConnectSerial2SS
                                  : i % 10 == 5 ? typeConnectSerial3FF
                                                : typeConnectSerial0FS;
                CSerial* pSerial = new CSerial(pPrevious, pTask, nType);
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
            }
            pPrevious = pTask;
            if (i % 7 == 6)
                t += 7 * nDay;
        }
        pMain->InvalidateIndex();
        for (CPack* p : pMain->m_packs) {
            p->m_timeStart = p->m_tasks.GetHead()->m_timeStart;
            p->m_timeFinish = p->m_tasks.GetTail()->m_timeFinish;
        }
        pMain->m_timeFinish = t + 7 * nDay;
        NumberRows();
    }

    CModelFixture model;

private:
    CBase m_base;
    CPack* m_pOwnMain;
};
