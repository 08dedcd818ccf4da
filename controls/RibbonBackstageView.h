#pragma once

#include "controls/RibbonElement.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CRecentFileAndURLList;
class CRibbonBar;
class QButtonGroup;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The backstage view: a page over the whole frame window, opened by the application button,
// with a column of items on the left (pages and commands, in the order added) and the page
// of the chosen item on the right. A page item carries its form (dialog template id, page
// class and the factory that makes the page when it is first shown); a command item runs its
// id through the ribbon and closes the view, and is greyed while its update handler disables
// it. The recent-documents item shows the recent files with their pins. Escape or the back button closes the view. A separate start page
// can be set to open by itself when the frame is first shown. Owned by the ribbon bar.
class CRibbonBackstageView : public QWidget
{
public:
    // Display flags of the recent-documents item.
    static constexpr unsigned kRecentFiles = 1;
    static constexpr unsigned kRecentPins = 2;

    explicit CRibbonBackstageView(CRibbonBar* pBar);
    ~CRibbonBackstageView() override;

    // The backstage heading font, made from a page's font: the one font of the headings the
    // pages put over their groups of controls and texts.
    static QFont GetHeadingFont(const QFont& fontPage);
    // The palette role of the heading text colour.
    static constexpr QPalette::ColorRole kHeadingTextRole = QPalette::Highlight;

    void SetCaption(const QString& strCaption) { m_strCaption = strCaption; }
    QString GetCaption() const { return m_strCaption; }

    // A command item: a backstage button with the id, the label and no images.
    CRibbonElement* AddCommand(unsigned nId, const QString& strLabel);
    // A page item: a button with id 0 whose one sub-item is the form (none without a
    // factory).
    CRibbonElement* AddView(const QString& strLabel, unsigned nTemplateId = 0, const QString& strClassName = QString(),
                            CRibbonElement::FFormFactory factory = nullptr);
    // The recent-documents page over the program's recent-file list.
    CRibbonElement* AddRecentView(const QString& strLabel, CRecentFileAndURLList* pList, unsigned nFlags = kRecentPins);
    int GetItemCount() const { return int(m_items.size()); }
    // Opens a pinned file that left the recent list (the recent pages' open handler).
    std::function<void(const QString&)> m_onOpenRecentFile;
    CRibbonElement* GetItem(int nIndex) const;

    // The start page: a page of its own, shown by itself once when the frame first shows.
    void SetStartPage(const QString& strName, unsigned nTemplateId, const QString& strClassName,
                      CRibbonElement::FFormFactory factory);
    bool HasStartPage() const { return static_cast<bool>(m_pStartPage); }
    CRibbonElement* GetStartPage() const { return m_pStartPage.get(); }
    void ShowStartPage();

    // Opens the view on an item (-1: the first page item).
    void Open(int nItem = -1);
    void Close();
    bool IsOpen() const { return isVisible(); }
    int GetCurrentItem() const { return m_nCurrent; }
    // The page widget of an item (made on demand), nullptr for a command.
    QWidget* GetPageWidget(int nItem);
    QWidget* GetCurrentPage() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    struct SItem {
        std::unique_ptr<CRibbonElement> pElement;
        QToolButton* pButton = nullptr;
        QWidget* pPage = nullptr;
        CRecentFileAndURLList* pRecentList = nullptr;
        unsigned nRecentFlags = 0;
    };
    CRibbonElement* AddItem(std::unique_ptr<CRibbonElement> pElement);
    void OnItemClicked(int nItem);
    void FitToWindow();

    CRibbonBar* m_pBar;
    QString m_strCaption;
    QWidget* m_pColumn;
    QVBoxLayout* m_pColumnLayout;
    QStackedWidget* m_pPages;
    QButtonGroup* m_pGroup;
    std::vector<SItem> m_items;
    std::unique_ptr<CRibbonElement> m_pStartPage;
    QWidget* m_pStartWidget = nullptr;
    int m_nCurrent = -1;
};
