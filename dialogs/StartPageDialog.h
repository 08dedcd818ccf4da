#pragma once

// The start screen over the main window (template 20463): a gallery of tiles that open the
// maker's introductory material, the recent files, three command lists (new, open or server,
// help) and a link that closes the start screen and opens a document. Every command goes to
// the main window; the page needs nothing of the document. Escape does not close it.
#include "platform/ui/MessageWnd.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class CCommandListBox;
class CImageList;
class CRecentFileAndURLList;
class QAbstractButton;
class QListWidget;
class QScrollArea;

class CStartPageDialog : public QWidget, public CMessageWnd
{
public:
    static constexpr int nTemplateId = 20463;
    enum {
        IDC_RECENT = 17309,
        IDC_LINK = 15338,
        IDC_LEFT = 19632,
        IDC_GALLERY = 19633,
        IDC_NEW = 17314,
        IDC_OPEN = 17315,
        IDC_HELP = 17316,
        IDC_TITLE_LEFT = 19585,
        IDC_SUBTITLE = 19586,
        IDC_TITLE_RIGHT = 19587,
    };
    static constexpr unsigned nFocusTimer = 1;
    static constexpr unsigned nFocusTimerMs = 100;
    static constexpr int nTileWidth = 240;
    static constexpr int nTileHeight = 190;
    static constexpr unsigned nLinkCommand = 11082;

    struct STile {
        unsigned nTextId;
        unsigned nImageId;
    };
    struct SGroup {
        unsigned nCaptionId;
        QList<STile> tiles;
    };

    explicit CStartPageDialog(QWidget* pParent = nullptr);
    ~CStartPageDialog() override;

    // What the page shows, read when it is made; tests set their own.
    static std::function<bool()> s_fnConnected;
    static std::function<int()> s_fnLanguage;
    // The recent-file list of the program (the frame sets it).
    static CRecentFileAndURLList* s_pRecentFiles;
    // Opens an address; null: the desktop's handler.
    static std::function<void(const QString&)> s_fnOpenAddress;

    // The gallery's groups for a resource-module language.
    static QList<SGroup> GalleryGroups(int nLanguage);
    // The program-wide tile pictures by tile position, made once per run: the tile's coloured
    // ground with the picture the image table gives its id drawn on it, at one and two times
    // the design size.
    static const QList<QIcon>& TileImages(const QList<SGroup>& groups);

    bool Create();
    CCommandListBox* GetCommandList(int nId) const;
    QListWidget* GetRecentList() const { return m_pRecent; }
    const QList<SGroup>& GetGroups() const { return m_groups; }
    QList<QAbstractButton*> GetTiles() const { return m_tiles; }
    // A tile was clicked: opens the address of string (its text id + 100).
    void OnGalleryClick(int nTile);
    // The link: closes the start screen, then sends its command.
    void OnLink();
    // The width the page's left column asks for.
    int GetLeftColumnWidth() const;
    // The text of a drawn title place (IDC_TITLE_LEFT, IDC_TITLE_RIGHT, IDC_SUBTITLE) as it
    // shows: one line, cut with an ellipsis where the place is too narrow.
    QString GetShownText(int nId) const;

protected:
    void OnTimer(unsigned nId) override;
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void FillCommandLists(bool bConnected, int nLanguage);
    void CreateGallery(int nLanguage);
    void FillRecent();
    void CloseStartScreen();
    void SendCommand(unsigned nId);

    bool m_bCreated = false;
    QSize m_sizeTemplate;
    QFont m_fontLink;
    QFont m_fontTitle;
    QList<SGroup> m_groups;
    QList<QAbstractButton*> m_tiles;
    QScrollArea* m_pGallery = nullptr;
    QListWidget* m_pRecent = nullptr;
    CCommandListBox* m_pLists[3] = {};
    std::unique_ptr<CImageList> m_pImages[3];
    struct SPlace {
        QWidget* pWidget;
        QRect rect;
        float fMoveX, fMoveY, fGrowX, fGrowY;
    };
    QList<SPlace> m_places;
};
