#pragma once

// The part of the document's shared state that the undo history reads when it takes a step
// and sets when it puts one back. The document owns this record (and the root pack it
// names) and keeps it current: the history needs no other access to the document.
#include <QtGlobal>

class CPack;
class CResourceFilter;
class CShape;

struct SCommandState {
    static constexpr int nFilters = 4;
    static constexpr int nViewFavorit = 15; // a saved view: it shows m_nFavoritView

    // The root of the project tree. Owned by the document; undo and redo put a newly read
    // tree here and delete the one it replaces.
    CPack* m_pPack = nullptr;
    // The current pack (null for none); a pack of m_pPack's tree.
    CPack* m_pCurrentPack = nullptr;
    // The current view type, and for a saved view the view type that view shows.
    int m_nView = 0;
    int m_nFavoritView = 0;
    // The time window shown.
    qint64 m_timeWindowStart = 0;
    qint64 m_timeWindowFinish = 0;
    // The document's four resource filters (null when absent); their shape lists point
    // into the tree and are emptied when the tree is replaced.
    CResourceFilter* m_pFilters[nFilters] = {};
    // The current shape, cleared when the tree is replaced.
    CShape* m_pCurrentShape = nullptr;
    // The time markers: the project's start, finish and status date and the time window
    // they were set for.
    qint64 m_timeMarkerStart = 0;
    qint64 m_timeMarkerFinish = 0;
    qint64 m_timeMarkerStatus = 0;
    qint64 m_timeMarkerWindowStart = 0;
    qint64 m_timeMarkerWindowFinish = 0;
};
