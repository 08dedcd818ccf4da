#pragma once

// The build assistant: a wizard over the tasks of a pack that assigns employees or machines
// to their role demands, removes assigned ones, or sets the role demands anew from the
// assigned resources. Its type is the assistant mode (0 assign employees, 1 remove
// employees, 2 assign machines, 3 remove machines, 4 keep employee roles, 5 keep machine
// roles) and picks the pages:
//   0: employees, tasks, employee roles    1: employees, tasks
//   2: machines, tasks, machine roles      3: machines, tasks
//   4, 5: tasks
// The pages only leave their choices in the session (CAssistantSession); the session does
// the work. Under the document's command the document runs it after Finish; a sheet given
// just a pack (SetPack) runs its own session when finished.
#include "controls/VelmoraxPropertySheet.h"

#include <memory>

class CAssistantCandidatePage;
class CAssistantPage;
class CAssistantResourcePage;
class CAssistantSession;
class CAssistantTaskPage;
class CPack;

class CAssistantSheet : public CVelmoraxPropertySheet
{
public:
    // Captions: nCaptionFirst + type.
    static constexpr unsigned nCaptionFirst = 27700;

    explicit CAssistantSheet(int nType, QWidget* pParent = nullptr);
    ~CAssistantSheet() override;

    int GetType() const { return m_nType; }
    // The sheet's own session on the pack; clears the schedule marks of the pack's tree first.
    void SetPack(CPack* pPack);
    // Works on the caller's session instead (the caller runs it after Finish).
    void SetSession(CAssistantSession* pSession);
    CAssistantSession* GetSession() const { return m_pSession; }

    // The pages of the type, null where the type has none.
    CAssistantResourcePage* GetResourcePage() const { return m_pageResource.get(); }
    CAssistantTaskPage* GetTaskPage() const { return m_pageTask.get(); }
    CAssistantCandidatePage* GetCandidatePage() const { return m_pageCandidate.get(); }

protected:
    bool OnInitDialog() override;
    void done(int nResult) override;

private:
    int m_nType;
    CAssistantSession* m_pSession = nullptr;
    std::unique_ptr<CAssistantSession> m_pOwnSession;
    std::unique_ptr<CAssistantResourcePage> m_pageResource;
    std::unique_ptr<CAssistantTaskPage> m_pageTask;
    std::unique_ptr<CAssistantCandidatePage> m_pageCandidate;
    bool m_bPlacementStored = false;
};
