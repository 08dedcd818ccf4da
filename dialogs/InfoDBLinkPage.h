#pragma once

// The cross-project links of a project or portfolio stored on the server, as the server
// holds them: one row per link with an end among the open tasks, with both tasks and their
// projects, the link type, the delay and the reserve the link leaves between its tasks (the
// gap beyond the delay, in the project's duration unit). A negative reserve is a violated
// link (the tasks' conflict of kind 6) and is coloured. An end that is not open shows empty;
// its side of the gap is the time the server stored for it. A double click shows the
// successor, or the predecessor when the successor is not open. Read-only.
#include "dialogs/BasePage.h"
#include "foundation/ColorHls.h"

class CPack;
class CSerial;

class CInfoDBLinkPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20173;
    static constexpr int nHelpId = 21720;
    enum { IDC_LIST = 17306 };
    enum {
        COL_START_PROJECT,
        COL_START,
        COL_FINISH_PROJECT,
        COL_FINISH,
        COL_TYPE,
        COL_DELAY,
        COL_RESERVE,
        COL_CONFIRMED,
        COL_COUNT
    };

    CInfoDBLinkPage();
    ~CInfoDBLinkPage() override;

    void Load() override;
    void OnLinkDblClick();
    // Keeps the list's layout in the program-wide values (the window's end does it too).
    void StoreLayout();
    // The reserve of a server link in the open project: the gap of its two anchors less its
    // delay, in seconds.
    static qint64 Reserve(const CSerial& link, CPack* pMain);

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
};
