#pragma once

// The document's indicator panes of the status bar and the enable rules of its file, export
// and server save commands: update handlers on the document's step of the command routing.
// The update pass asks them while the program is idle; a pane is written only when its text
// changes.
//
//   11411 portfolio projects loaded or not     11412 read-only / no lock / locked
//   11413 own pool copy or application pool    11414 server portfolio kind (else empty)
//   11415 filter on or off                     11416 resource structure of a resource view
#include "platform/ui/CmdTarget.h"

#include <QString>

class CKalmoroDoc;

class CMainStatusIndicators : public CCmdTarget
{
public:
    // Panes.
    static constexpr unsigned nIdPanePortfolioProjects = 11411;
    static constexpr unsigned nIdPaneTypeLock = 11412;
    static constexpr unsigned nIdPaneTypeReference = 11413;
    static constexpr unsigned nIdPanePerspective = 11414;
    static constexpr unsigned nIdPaneFilter = 11415;
    static constexpr unsigned nIdPaneStructure = 11416;
    // Texts.
    static constexpr unsigned nIdsFilterOn = 26259;
    static constexpr unsigned nIdsFilterOff = 26260;
    static constexpr unsigned nIdsOwnPool = 26261;
    static constexpr unsigned nIdsApplicationPool = 26262;
    static constexpr unsigned nIdsLocked = 26265;
    static constexpr unsigned nIdsNoLock = 26266;
    static constexpr unsigned nIdsReadOnly = 26267;
    static constexpr unsigned nIdsPortfolioProjects = 26268;
    static constexpr unsigned nIdsNoPortfolioProjects = 26269;
    static constexpr unsigned nIdsCombinedPortfolio = 26270;
    static constexpr unsigned nIdsPortfolio = 26271;

    explicit CMainStatusIndicators(CKalmoroDoc* pDocument);

    // The pane texts as the handlers set them.
    QString GetTypeLockText() const;
    QString GetTypeReferenceText() const;
    QString GetPerspectiveText() const;
    QString GetFilterText() const;
    QString GetStructureText() const;
    static QString GetPortfolioProjectsText();
    // The filter active test: the current filter, the time filter, the text filter or the
    // pack filter.
    bool IsFilterActive() const;

private:
    void MapPanes();
    void MapEnableRules();
    bool IsPortfolio() const;
    int GetPoolMode() const;

    CKalmoroDoc* m_pDocument;
};
