#pragma once

// The document's pool commands: connecting the project to the program's pool (10107,
// reconciling its own pool first), taking an own copy of the program's pool (10105), the
// own-pool editor (10922) and the reload from where the document came from (11088, 11315).
// Members of a helper over the document rather than of CKalmoroDoc, with the document's
// names and trace lines.
class CKalmoroDoc;

class CDocumentPoolCommands
{
public:
    explicit CDocumentPoolCommands(CKalmoroDoc& doc) : m_doc(doc) {}

    // --- pool connection (KalmoroDocPoolConnect.cpp) ---
    // 10107: the comparison dialog, then as chosen connect as is, map kinds 0-5 by code or
    // normalise (the program's pool then takes the normalised pool); anything refused puts
    // the own pool back. 10105: an own copy of the program's pool (only the records used,
    // unless Ctrl is held or Builder.bResourceKeep is off). Both empty the undo history.
    void OnBuildResourceGlobal();
    void OnBuildResourceLocal();
    // The enable rules: an own pool; the program's pool outside a portfolio.
    bool CanBuildResourceGlobal() const;
    bool CanBuildResourceLocal() const;

    // --- own pool and reload (KalmoroDocPoolReload.cpp) ---
    // 10922: the view's pool editor on the project's own pool (posted).
    void OnToolsEditReferenceLocal();
    // 11088, 11315: the program's pool read again, then a file portfolio's projects with
    // the open packs and the open table rows kept; a single project reloads only the pool.
    void OnFileReload();

private:
    // The project on the program's pool: mode 1, type_reference 1, the view re-reads it.
    void ConnectToApplicationPool();
    void SendViewMessage(int nMessage);

    CKalmoroDoc& m_doc;
};
