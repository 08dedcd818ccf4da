#pragma once

// The normalisation wizard: one page per kind (and the calendars) whose records differ
// between the project's own pool and the given copy of the program's pool. Finish maps
// the project's records onto the pool copy as chosen, adding records to the copy where
// asked, and rewrites the project's references; Cancel changes nothing.
#include "controls/VelmoraxPropertySheet.h"

#include "BaseCalss/pool/ListDiffId.h"
#include "dialogs/NormalizeMapping.h"

#include <QStringList>

#include <memory>
#include <vector>

class CNormalizePage;
class CPack;
class CResourceReference;

class CNormalizeSheet : public CVelmoraxPropertySheet
{
public:
    static constexpr unsigned nCaptionId = 64110;

    CNormalizeSheet(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                    QWidget* pParent = nullptr);
    ~CNormalizeSheet() override;

    // Runs the wizard: IDOK (1) when finished and applied, IDCANCEL (2) otherwise. Without
    // any difference there is nothing to choose: it applies at once and answers IDOK.
    int Run();
    // Applies the chosen targets (the last page's Finish calls it); once only.
    void ApplyMapping();

    CNormalizeMapping& GetMapping() { return m_mapping; }
    CNormalizePage* GetNormalizePage(int nIndex) const;
    int GetNormalizePageCount() const { return int(m_pages.size()); }
    bool IsApplied() const { return m_bApplied; }
    // After the apply: one line for each project record that a pool record now stands for
    // (the records added to the pool are not listed), by kind, calendars last.
    const QStringList& GetReplacedLines() const { return m_listReplaced; }

private:
    CResourceReference& m_pool;
    CPack* m_pMainPack;
    CNormalizeMapping m_mapping;
    std::vector<std::unique_ptr<CNormalizePage>> m_pages;
    bool m_bApplied = false;
    QStringList m_listReplaced;
};
