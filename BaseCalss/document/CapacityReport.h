#pragma once

// The capacity report of the resource views as one XML document: for every row of the
// resource structure and every step of the view's finest time-scale row, the row's demand
// and, in the capacity views (12 employees, 13 machines), the offer of each employee or
// machine; beside them the resources, projects and portfolios the rows refer to, each
// listed once. Built in memory from the document's capacity data; the document is not
// changed. Times are model time (UTC), written "%Y-%m-%dT%H:%M:%S".
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <QtGlobal>

#include <array>

class CKalmoroDoc;
class CMapResourceNode2D;
class CResourceInfo;

class CCapacityReport
{
public:
    explicit CCapacityReport(CKalmoroDoc& doc);

    static constexpr unsigned nIdCommand = 10087;
    // The kind of the save dialog for the report (XML files).
    static constexpr int nKindSaveReport = 13;
    static constexpr unsigned nIdsReportNotWritten = 25977;

    // The report of the current view; a null document when there is no capacity data.
    CXmlDocument Build();
    // Command 10087: the report of the current view, saved as XML where the save dialog
    // says. False when there is no capacity data, the dialog was cancelled or the file
    // could not be written (with a message); the project is not changed.
    bool OnProjectSISReportSave();
    // The command is enabled when the resource pool comes from the server.
    static bool OnUpdateProjectSISReportSave();

    // Twelve slots: pool kinds 0-8 by kind number, then the project id and the portfolio id.
    using CIdContext = std::array<qint64, 12>;
    static constexpr int nSlotProject = 9;
    static constexpr int nSlotPortfolio = 10;

    // The entry of the pool record under its kind's list, created once (a team member's
    // team first).
    void AddReportResource(const CXmlDocument& report, int nKind, int nId);
    // The project entry below the list element, created once.
    void AddReportProject(const CXmlNode& list, int nProjectId, qint64 nPackId);
    // The portfolio entry below the list element, created once, with a project per sub-pack.
    void AddReportPortfolio(const CXmlNode& list, int nPortfolioId, qint64 nPackId);
    // Depth-first over the structure rows: entries for the rows' records, items for the
    // steps of the rows with capacity data.
    void AddReportRows(qint64 timeStart, qint64 timeFinish, const CXmlDocument& report, CIdContext& ids,
                       const CMapResourceNode2D& rows, int nDepth);

private:
    void AddReportItems(qint64 timeStart, qint64 timeFinish, const CXmlDocument& report, const CIdContext& ids,
                        const CResourceInfo& info);
    class CPack* FindPack(qint64 nPackId) const;
    // The pool of the project.
    class CResourceReference* Pool() const;

    CKalmoroDoc& m_doc;
    int m_nViewType = 0;
    int m_nDisplayType = 0;
};
