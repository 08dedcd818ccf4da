#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
struct SWindowPlacement;

// Anchor-based layout of a dialog, page or sheet: each anchored control carries four
// factors, the shares of the owner's width change applied to its left and right edges and
// of the height change applied to its top and bottom edges (0 stays, 1 follows fully).
// Every size change moves the controls by the change since the previous layout, starting
// from the float rectangles of that layout, so fractional moves accumulate exactly.
// Owners derive from it beside their widget base and forward initialisation and size
// changes; the owner's size at Init is its minimum size.
class CResize
{
public:
    // Flag bit 16: leave the owner's clipping of children alone. The dialog bases pass 1.
    static constexpr int kFlagNoClipChildren = 0x10;

    // One anchored control; rectangle in its parent's client pixels, as floats.
    class CItem
    {
    public:
        QPointer<QWidget> pControl;
        float arrFactors[4] = {}; // left, top, right, bottom
        float arrRect[4] = {};    // left, top, right, bottom
    };

    CResize(QWidget* pOwner, int nFlags);
    virtual ~CResize();
    CResize(const CResize&) = delete;
    CResize& operator=(const CResize&) = delete;

    // Anchors the owner's control with that id; anchoring it again adds the factors.
    void SetAnchor(int nId, float fLeft, float fTop, float fRight, float fBottom);
    // Appends an item for a control the owner made itself, with its rectangle.
    void AddItem(QWidget* pControl, const QRect& rect, float fLeft, float fTop, float fRight, float fBottom);
    // From the owner's initialisation: forgets the items, records the owner's size as the
    // reference of the next layout and as the minimum size.
    void Init();
    // Replaces the minimum size with the one recorded at Init, where one was recorded.
    void OnGetMinMaxInfo(QSize& sizeMinTrack) const;
    // Moves the anchored controls after a size change of the owner; force moves also the
    // controls whose rectangle did not change.
    void Resize(bool bForce);
    // Re-reads the rectangles of the anchored controls after the owner moved them itself.
    void RefreshItemRects();
    void ClearItems();
    // Forgets the item of that control (a page the sheet gave back).
    void RemoveItem(const QWidget* pControl);

    // Reads a placement text of 10 or 11 numbers (10: older form, resolution 0).
    static bool ParsePlacement(const QString& strText, SWindowPlacement& placement, int& nDpi);
    // Scales the normal rectangle from the saved to the current resolution (unless either is
    // unknown or they agree), then raises it to the minimum size (0: none) without moving its
    // left and top edges.
    static void NormalizePlacement(SWindowPlacement& placement, int nSavedDpi, int nCurrentDpi, int nMinWidth,
                                   int nMinHeight);
    // Restores a placement text onto the owner, never smaller than its minimum size.
    void SetWindowPlacementText(const QString& strText);

    QWidget* GetOwner() const { return m_pOwner; }
    int GetFlags() const { return m_nFlags; }
    qsizetype GetItemCount() const { return qsizetype(m_arrItems.size()); }
    const CItem& GetItem(qsizetype nIndex) const { return *m_arrItems.at(size_t(nIndex)); }
    QSize GetMinTrackSize() const { return m_sizeMinTrack; }

private:
    CItem* FindItem(int nId) const;

    QWidget* m_pOwner;
    int m_nFlags;
    std::vector<std::unique_ptr<CItem>> m_arrItems;
    QRect m_rectOwner;
    QSize m_sizeMinTrack{0, 0};
};
