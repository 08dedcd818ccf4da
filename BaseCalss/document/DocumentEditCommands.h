#pragma once

// The document's commands on whole elements and on the view filters, run on one document:
// the element clipboard (copy, cut, paste), select all and find, and the filter dialog
// with the clearing of the filters. Each command opens its own bracket on the document (or
// none, as copy and find) and does nothing when it is refused. The window side reaches
// the clipboard, the filter dialog and the find dialog through their small interfaces
// (ElementClipboard.h, FilterDialog.h, FindShapeDialog.h). User-interface thread only.
#include <QList>
#include <QtGlobal>

class CKalmoroDoc;
class CPack;
class CTask;

class CDocumentEditCommands
{
public:
    static constexpr unsigned nIdsPastePoolDiffers = 25770;
    static constexpr unsigned nIdsPasteUnreadable = 25776;
    static constexpr unsigned nIdsPastePortfolio = 25865;
    static constexpr unsigned nIdsFindPrompt = 25490;
    static constexpr unsigned nIdsFindTaskPrompt = 25495;

    explicit CDocumentEditCommands(CKalmoroDoc& doc) : m_doc(doc) {}

    // --- element clipboard (KalmoroDocClipboard.cpp) ---
    // Copy writes the selection (nested elements dropped) with the links and groups among
    // them and the pool part they use to the element clipboard; no bracket, but the sort
    // keys and the insertion row and time are set; false when the payload cannot be written
    // (31651 shows the reason). Cut copies, then deletes the elements in the bracket 23210;
    // nothing when the payload could not be written. Paste reads the payload in the bracket 23251 and adds its elements
    // with new ids and UUIDs after the insertion point; a portfolio target (25865), a pool
    // that differs (25770) or an unreadable payload (25776) changes nothing.
    bool OnEditCopy();
    void OnEditCut();
    void OnEditPaste();

    // --- filter commands (KalmoroDocFilter.cpp) ---
    // The filter dialog; on OK its results in the bracket 23291 (the period also moves the
    // time-scaled views' scroll positions). The view gets 1143 posted either way.
    void OnStartFilter();
    // Clearing all parts, or one part, through CKalmoroDoc::ResourceFilterDelete.
    void OnStartFilterDeleteAll();
    void OnStartFilterDeletePeriod();
    void OnStartFilterDeleteResource();
    void OnStartFilterDeletePack();
    void OnStartFilterDeleteTask();
    void OnStartFilterDeleteText();
    // Any filter part in force: the current view filter, the period, the text or the pack.
    bool IsFilterActive() const;

    // --- select all and find (KalmoroDocFind.cpp) ---
    // Selects the direct tasks, then the direct sub-packs of the view pack (bracket 23294),
    // after the view reset its selection (1039).
    void OnEditSelectAll();
    // The view pack has a task or a sub-pack.
    bool CanSelectAll() const;
    // The find dialog over the candidates; the chosen task (pack) is posted to the view as
    // 1050 (1047) with its id.
    void OnEditFind();
    // Resource views: the tasks of the top capacity rows, each once. Otherwise every task
    // and every pack below the main pack that the view's filters let through.
    void GetFindCandidates(QList<CTask*>& listTasks, QList<CPack*>& listPacks) const;

private:
    CKalmoroDoc& m_doc;
};
