#pragma once

// The shared state of the one document: the project tree, the current pack and view type,
// the filters, the time window and time lines, the selection, the undo history, the capacity
// data and the pointer state of the panes. The document (CKalmoroDoc) is its only owner and
// creates and deletes it; the views, panes and the properties panel hold the pointer
// (m_pBase) and read and write the members directly, but never delete anything it holds.
//
// Invariants: m_pMainPack is never null; m_pPack is the main pack, a pack below it, or null
// after an undo that did not find the recorded pack again; m_pResourceNode and
// m_pResourceInfo point into m_pResourceInfos or are null; at most one edit pointer is set.
// A plain record without virtual functions.
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/files/CommandState.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class CCommandHistory;
class CConfig;
class CControlConfig;
class CFavorit;
class CIncompatibl;
class CPack;
class CProgressLine;
class CResourceFilter;
class CResourceInfo;
class CResourceInfos;
class CResourceNode;
class CSerial;
class CShapes;
class CTask;
class CTimeLine;

class CBase
{
public:
    static constexpr int nViewTypes = 20;
    static constexpr int nTypeControlFavorit = 15;
    static constexpr int nTypeSourceFileDB = 6;

    // Everything created as a new, empty project state (see CKalmoroDoc's construction).
    CBase();
    // Frees what it owns; the caller has emptied the progress line (FreeAll).
    ~CBase();
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;

    // The interaction context as one unit: every word 0, the second int 0xFFFFFF, the
    // insertion position -1.
    void ResetInteraction();

    // Accessors.
    // m_typeControlBase while a saved view (15) is shown, else m_typeControl.
    int GetControl() const { return m_typeControl == nTypeControlFavorit ? m_typeControlBase : m_typeControl; }
    // The layout record of m_typeControl (15 included) in the main pack's configuration: the
    // first set, or with bAdd the lower-pane set.
    CControlConfig* GetControlConfig(bool bAdd) const;
    // The filter of the current view: saved view, resource and capacity views, task views.
    CResourceFilter* GetFilter() const;
    bool IsResourceRowSelected() const { return m_pResourceNode || m_pResourceInfo; }
    bool IsChartAllVisible() const;
    bool IsGroupingActive() const;
    // Appends the capacity records of the selection (see the definition).
    void GetSelectedResourceNodes(QList<CResourceInfo*>& list) const;
    // Makes the lower-pane layout of nViewType show nAddViewType (20: nothing to do).
    void SetAddControlConfig(int nViewType, int nAddViewType);

    // The undo history's view of this state, and taking back what an undo step restored.
    // When the step replaced the tree, every pointer into the old one is dropped and the
    // applied saved view is found again at nFavorit, its position in the old main pack's
    // list (GetFavoritIndex, taken before the step ran; -1 for none).
    SCommandState GetCommandState() const;
    void SetCommandState(const SCommandState& state, qsizetype nFavorit);
    qsizetype GetFavoritIndex() const;

    int m_bCompare = 0;
    int m_typeControl = 2;
    int m_typeControlBase = 20;
    int m_typeNewShape = 0;
    int m_typeNewSerial = 0;
    int m_typeSource = 0;
    // Interaction context, first part: the second and third words are the selected time
    // range (start, finish) of the panes; the fourth int is the insertion position.
    qint64 m_nInteractionWord[5] = {};
    qint32 m_nInteractionInt[4] = {};
    CPack* m_pMainPack = nullptr;
    CPack* m_pPack = nullptr;
    // Interaction context, second part: owned by the panes.
    qint64 m_nInteractionMore[7] = {};
    CResourceNode* m_pResourceNode = nullptr;
    CResourceInfo* m_pResourceInfo = nullptr;
    // The time window filter (start, finish); 0, 0 for none.
    qint64* m_pSnippet = nullptr;
    CFavorit* m_pFavorit = nullptr;
    CResourceFilter* m_pFilterTask = nullptr;
    CResourceFilter* m_pFilterResource = nullptr;
    CResourceFilter* m_pFilterFavorit = nullptr;
    CResourceFilter* m_pFilterAdd = nullptr;
    CResourceInfos* m_pResourceInfos = nullptr;
    CResourceInfos* m_pResourceInfosSave = nullptr;
    CResourceInfos* m_pResourceInfosTestCaseExpect = nullptr;
    CTimeLine* m_pLineStart = nullptr;
    CTimeLine* m_pLineFinish = nullptr;
    CTimeLine* m_pLineControl = nullptr;
    CTimeLine* m_pLineSnippetStart = nullptr;
    CTimeLine* m_pLineSnippetFinish = nullptr;
    CProgressLine* m_pProgressLine = nullptr;
    QPoint m_ptScroll[nViewTypes];
    QString m_strFilterText;
    CShapes* m_pSelectShapes = nullptr;
    CCommandHistory* m_pCommandHistory = nullptr;
    CPack* m_pEditPack = nullptr;
    CTask* m_pEditTask = nullptr;
    CSerial* m_pEditSerial = nullptr;
    CIncompatibl* m_pEditIncompatibl = nullptr;
    // Print state of the view.
    qint32 m_nPrintInt[3] = {0, 1, 1};
    double m_dPrintScale[2] = {1.0, 1.0};
    qint64 m_nPrintWord[6] = {};

    // Helpers of the interaction context.
    qint64 GetSelectedTimeStart() const { return m_nInteractionWord[1]; }
    qint64 GetSelectedTimeFinish() const { return m_nInteractionWord[2]; }
    int GetInsertPosition() const { return m_nInteractionInt[3]; }
    void ClearEditPointers();
    // Drops every pointer into the shape tree: the edit pointers, the selection, the four view
    // filters' lists of elements kept visible, the resource node and row, the favourite, and
    // the document's own capacity data (its rows name the tree's packs and tasks; a view that
    // shows them builds them anew).
    void ForgetTreePointers();

private:
    // Frees the capacity data (the document's own and a self-test case's expected data).
    void DeleteCapacityData();
    // Frees the document's own capacity data, whose rows point into a tree just replaced.
    void DropOwnCapacityData();
};
