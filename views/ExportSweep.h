#pragma once

// The progress of the chart pane's part of a view's Excel export (CBaseWnd::ExportExcel
// makes one around CBaseCtrl::CollectExportData): while one is alive on the thread, the pane
// reports how far its periods have come, and the progress moves from nFrom to nTo percent,
// each percentage reported once. A null progress reports nothing.
#include <QtGlobal>

class CProgressPosition;

class CExportSweep
{
public:
    CExportSweep(CProgressPosition* pProgress, int nFrom, int nTo);
    ~CExportSweep();
    CExportSweep(const CExportSweep&) = delete;
    CExportSweep& operator=(const CExportSweep&) = delete;

    // nDone of nCount of the pane's work is done (the time its periods have covered, say);
    // nothing without one alive.
    static void Report(qint64 nDone, qint64 nCount);

private:
    void Move(qint64 nDone, qint64 nCount);

    CProgressPosition* m_pProgress;
    int m_nFrom;
    int m_nTo;
    int m_nShown = -1;
    CExportSweep* m_pOuter = nullptr;
};
