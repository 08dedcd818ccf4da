#pragma once

// Base of the backstage's command pages (template 20460): a list of captions and command
// items with large images; the concrete pages fill it from the program's state when they
// are made, and again each time they are shown after that state changed (a server pool
// chosen or left, a portfolio opened). WM_CLOSE from the list closes the backstage the page
// sits in.
#include "platform/ui/MessageWnd.h"

#include <QWidget>

#include <functional>
#include <memory>

class CBackStageListBox;
class CImageList;

class CBackStagePageCommand : public QWidget, public CMessageWnd
{
public:
    static constexpr int nTemplateId = 20460;
    enum { IDC_LIST = 17310 };

    // What the pages decide on, read when a page is made.
    struct SState {
        bool bServerPool = false; // the pool in use came from the integration server
        bool bHosted = false;     // "RegisteredCloud": the maker's hosted server
        int nLanguage = 0;        // language of the resource module
        bool bLogOn = false;      // the trace log writes
        int nViewType = -1;       // view type of the active view
        bool bPortfolioOpen = false;

        bool operator==(const SState&) const = default;
    };
    // The state of the program; the window sets s_fnActiveView to give the active view's
    // type and whether its document is a portfolio.
    static SState GetState();
    static std::function<void(int& nViewType, bool& bPortfolio)> s_fnActiveView;
    // Tests give a state of their own.
    static std::function<SState()> s_fnState;

    // The server-kind text (26667 hosted, else 26668), a format with it and the note of the
    // server items (empty with a server pool).
    static QString ServerKind(const SState& state);
    static QString FormatWithKind(unsigned nFormatId, const SState& state);
    static QString ServerNote(const SState& state);

    explicit CBackStagePageCommand(QWidget* pParent = nullptr, int nTemplate = nTemplateId);
    ~CBackStagePageCommand() override;

    CBackStageListBox* GetList() const { return m_pList; }
    // Builds the controls from the template and fills them; once.
    bool Create();

    // Loads the PNG strip of 32 x 32 images; without it the items show no images.
    bool SetImages(unsigned nPngId, int nInitialCount);
    // A caption row when the description is empty, otherwise an item.
    void AddItem(const QString& strTitle, const QString& strDescription, int nImage, int nCommand, bool bEnabled);
    void AddItem(unsigned nTitleId, unsigned nDescriptionId, int nImage, int nCommand, bool bEnabled);
    void AddCaption(const QString& strTitle);

protected:
    // Once, when the page is made; the list's items come from FillItems afterwards.
    virtual bool OnInitDialog();
    // Adds the list's items for the state; called with an empty list.
    virtual void FillItems(const SState& state);
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    // Closes the backstage view (or start screen) the page sits in.
    void CloseBackstage();
    // Controls that keep their size and follow the page's right edge.
    void FollowRightEdge(int nId);

    CBackStageListBox* m_pList = nullptr;

private:
    // Fills the list anew when the program's state differs from the one it was filled for.
    void RefreshItems();

    int m_nTemplate;
    bool m_bCreated = false;
    SState m_stateFilled;
    std::unique_ptr<CImageList> m_pImages;
    QSize m_sizeTemplate;
    QRect m_rectList;
    struct SFollower {
        QWidget* pWidget;
        QRect rect;
    };
    QList<SFollower> m_followers;
};
