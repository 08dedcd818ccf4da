#pragma once

#include "controls/RibbonElement.h"

#include <QIcon>
#include <QWidget>

#include <memory>
#include <vector>

class CRibbonCategory;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// A panel of a ribbon category: a caption under a row of columns. A large element takes a
// column of its own; small elements stack three to a column; a separator ends a column.
// When the category is too narrow for all its panels, the panel collapses into one large
// button with the panel's icon whose drop-down shows the whole panel. Owns its elements;
// the category owns the panel (as a child widget of its page).
//
// The panel's widgets (its columns, caption, collapsed button and the elements' widgets) are
// made when its category first needs them (BuildWidgets); until then the panel holds its
// elements only, which answer every question about the panel as before.
class CRibbonPanel : public QWidget
{
public:
    static constexpr int kRowsPerColumn = 3;

    CRibbonPanel(CRibbonCategory* pCategory, const QString& strCaption, const QIcon& icon, QWidget* pParent);
    ~CRibbonPanel() override;

    CRibbonCategory* GetParentCategory() const { return m_pCategory; }
    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& strCaption);
    QString GetDefaultCaption() const { return m_strDefaultCaption; }

    // The customisation: the panel's stable key, its place in the order the panels were
    // added, whether it is a user's panel and whether the user shows it.
    QString GetCustomizeKey() const { return m_strCustomizeKey; }
    int GetDefaultOrder() const { return m_nDefaultOrder; }
    void SetCustomizeKey(const QString& strKey, int nDefaultOrder, bool bCustom);
    bool IsCustom() const { return m_bCustom; }
    bool IsShownByUser() const { return m_bShownByUser; }
    void SetShownByUser(bool bShown);

    // Makes the panel's widgets and those of its elements, in the elements' order; once.
    void BuildWidgets();
    bool AreWidgetsBuilt() const { return m_pContent != nullptr; }

    // Adds an element at the end and shows it (once the widgets are built); returns it.
    CRibbonElement* Add(std::unique_ptr<CRibbonElement> pElement);
    CRibbonElement* AddButton(unsigned nId, const QString& strText, int nSmallImage = -1, int nLargeImage = -1);
    void AddSeparator();
    int GetCount() const { return int(m_elements.size()); }
    CRibbonElement* GetElement(int nIndex) const;
    CRibbonElement* FindByID(unsigned nId) const;
    void GetElementsByID(unsigned nId, QList<CRibbonElement*>& list) const;

    // The key tips of the collapsed panel's button.
    void SetKeys(const QString& strKeys) { m_strKeys = strKeys; }
    QString GetKeys() const { return m_strKeys; }

    bool IsCollapsed() const { return m_bCollapsed; }
    void SetCollapsed(bool bCollapsed);
    // Widths of the panel shown whole and collapsed (pixels); the widgets are built first.
    int GetFullWidth() const;
    int GetCollapsedWidth() const;
    // The collapsed panel's button (the widgets are built first) and the popup that shows the
    // panel's content.
    QToolButton* GetCollapsedButton() const;
    void ShowPopup();
    QPoint PopupPosition(const QPoint& pointBelow, const QSize& sizePopup) const;
    bool IsPopupVisible() const;
    void ClosePopup();

private:
    QVBoxLayout* CurrentSmallColumn();
    void PlaceWidget(CRibbonElement* pElement);

    CRibbonCategory* m_pCategory;
    QString m_strCaption;
    QString m_strDefaultCaption;
    QString m_strCustomizeKey;
    int m_nDefaultOrder = 0;
    bool m_bCustom = false;
    bool m_bShownByUser = true;
    QString m_strKeys;
    QIcon m_icon;
    std::vector<std::unique_ptr<CRibbonElement>> m_elements;
    QWidget* m_pContent = nullptr;
    QHBoxLayout* m_pColumns = nullptr;
    QLabel* m_pCaptionLabel = nullptr;
    QToolButton* m_pCollapsedButton = nullptr;
    QFrame* m_pPopup = nullptr;
    QVBoxLayout* m_pSmallColumn = nullptr;
    int m_nSmallRows = 0;
    bool m_bCollapsed = false;
};
