#pragma once

// The modal pool editor: one tab for the working calendars and one list page per kind of
// pool record, all editing the sheet's own copy of a pool. The caller fills m_reference
// (and m_bReadOnly) before DoModal and takes the copy back after OK; Cancel drops it.
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxPropertySheet.h"

#include <array>
#include <memory>

class CResourceCalendarPage;
class CResourcePage;

class CResourceSheet : public CVelmoraxPropertySheet
{
public:
    // Recounts the records for the tab titles.
    static constexpr unsigned WM_UPDATE_TAB_TITLES = 1153;
    static constexpr unsigned nIdsCalendars = 23030;
    static constexpr unsigned nIdsReadOnly = 26202;
    // Caption and help id of the list pages in construction order (kinds 0-8).
    static constexpr unsigned arrCaptionIds[9] = {23160, 23170, 23110, 23120, 23100, 23105, 23195, 23196, 23197};
    static constexpr int arrHelpIds[9] = {21380, 21390, 21360, 21370, 21350, 21355, 21392, 21391, 21393};
    // Tab order of the kinds after the calendar tab.
    static constexpr int arrTabKinds[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

    CResourceSheet(unsigned nCaptionId, int nSelectPage);
    ~CResourceSheet() override;

    // The list page of a kind 0-8 with its record pane.
    static std::unique_ptr<CResourcePage> CreatePage(int nKind);
    // The list page of a kind 0-8, null for any other value.
    CResourcePage* GetResourcePage(int nKind) const;
    CResourceCalendarPage* GetCalendarPage() const { return m_pageCalendar.get(); }
    // The tab title of a kind (0-8) or of the calendars (any other value) with its count.
    QString GetTabTitle(int nKind);
    void OnUpdateTabTitles();

    // Start page for a kind code of the pool commands: k+1 for 0-5, the calendar tab else.
    static int StartPageOfKind(int nKindCode);

    std::unique_ptr<CResourceCalendarPage> m_pageCalendar;
    std::array<std::unique_ptr<CResourcePage>, 9> m_pages;
    CResourceReference m_reference;
    int m_bReadOnly = 0;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    void done(int nResult) override;

private:
    unsigned m_nCaptionId;
    bool m_bPlacementStored = false;
};
