#pragma once

// The frame's status bar: elements addressed by their command ids, in a main area on the
// left and an extended area on the right (QStatusBar's normal and permanent widgets).
//
// - Elements: text panes, button groups, drop-down buttons with a menu, the zoom slider
//   (CStatusSlider) and dynamic panes that come and go while the bar lives (the progress
//   display's). Each carries its label: the bar's context menu lists the labels with a tick
//   and hides or shows the element.
// - Commands: with a router set, buttons and the slider run their ids through it, and every
//   element takes part in update-UI: a text pane shows the text its update handler sets and
//   shows nothing while disabled, as indicator panes do.
// - GetElement(id) finds an element; SetPaneText / GetPaneText write and read pane texts.
// - Width: every element keeps the width its contents need in its font (a text pane its
//   text's); the extended area comes first, and the main area's elements that no longer fit
//   beside it are left out from the first one that does not fit to the end, until the bar is
//   wide enough again. So no element is squeezed and no text cut, except in a pane set to
//   cut its text (SetTextPaneCut), which takes the room left rather than vanish.

#include <QStatusBar>

#include <map>
#include <memory>
#include <vector>

class CCommandRouter;
class QLabel;
class QMenu;
class CStatusSlider;
class QIcon;
class QToolButton;

class CVelmoraxStatusBar : public QStatusBar
{
public:
    static constexpr int kControlId = 59393;

    explicit CVelmoraxStatusBar(QWidget* pParent = nullptr);
    ~CVelmoraxStatusBar() override;

    // The router that the elements' commands and update-UI go through (may be set late:
    // elements added before are bound then).
    void SetCommandRouter(CCommandRouter* pRouter);

    QLabel* AddTextPane(unsigned nId, const QString& strLabel, bool bExtended = false);
    // A group of icon buttons (one per id, image i of the strip for button i).
    std::vector<QToolButton*> AddButtonGroup(const std::vector<unsigned>& listIds, const std::vector<QIcon>& listIcons,
                                             const QString& strLabel, bool bExtended = false);
    // A button with a drop-down menu (the bar takes the menu).
    QToolButton* AddDropDownButton(unsigned nId, const QString& strLabel, QMenu* pMenu, bool bExtended = false);
    CStatusSlider* AddSlider(unsigned nId, int nWidth, const QString& strLabel, bool bExtended = true);
    // A pane added while the bar lives, placed before the element nBeforeId (at the end of
    // its area when 0 or unknown); dynamic panes go with RemoveElement.
    QLabel* AddDynamicPane(unsigned nId, const QString& strLabel, int nWidth, unsigned nBeforeId = 0,
                           bool bExtended = false);
    void AddDynamicElement(unsigned nId, QWidget* pWidget, const QString& strLabel, unsigned nBeforeId = 0,
                           bool bExtended = false);
    bool RemoveElement(unsigned nId);

    QWidget* GetElement(unsigned nId) const;
    bool SetPaneText(unsigned nId, const QString& strText);
    QString GetPaneText(unsigned nId) const;
    // A text pane that may cut its text: when its whole text does not fit in the main area,
    // it takes the room left there and shows the text's beginning with an ellipsis (the
    // whole text as its tooltip) instead of being left out.
    void SetTextPaneCut(unsigned nId, bool bOn);
    // The text a pane shows: empty when it is hidden or left out, cut where it is cut.
    QString GetShownPaneText(unsigned nId) const;
    // Ids in the order shown: main area, then extended area.
    std::vector<unsigned> GetElementIds() const;
    // The width left free in the main area when every shown element takes its size hint.
    int GetFreeWidth() const;
    // The room the fit leaves in the main area when every element the user has not hidden
    // shows at the width it needs; negative: that much is missing, and the last elements
    // are left out.
    int GetMainAreaSurplus() const;

    // The context menu that lists the labels; its actions hide and show the elements.
    QMenu* CreateElementsMenu(QWidget* pParent);
    void SetElementVisible(unsigned nId, bool bVisible);
    bool IsElementVisible(unsigned nId) const;

    // Whether the element shows: not hidden by the user and not left out for want of room.
    bool IsElementShown(unsigned nId) const;
    // The width an element takes in the bar: its fixed width, else its size hint.
    static int NeededWidth(const QWidget* pWidget);

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct SElement {
        unsigned nId;
        QWidget* pWidget;  // the container the bar shows (a group holds several ids)
        QWidget* pControl; // the element itself
        QString strLabel;
        bool bExtended;
        bool bHidden = false;
        bool bLeftOut = false; // no room in the main area
    };
    void Insert(SElement element, unsigned nBeforeId);
    void Bind(const SElement& element);
    const SElement* Find(unsigned nId) const;
    // Leaves out the main area's elements that do not fit and shows those that do again.
    void FitElements();
    // The room of the main area beside the extended area, and the spacing of the row.
    int MainAreaRoom(int& nSpacing) const;
    // Asks for FitElements once the events in hand are done.
    void RequestFit();

    CCommandRouter* m_pRouter = nullptr;
    std::vector<SElement> m_elements;
    bool m_bFitting = false;
};
