#pragma once

// The command list of a backstage page: caption rows and items with a 32 x 32 image, a
// title, a description of up to two lines, a command id and an enabled flag. A click (or
// Enter) on an enabled item with a command closes the page's backstage first when the close
// flag is set, then sends the command to the main window; a disabled item or one without a
// command (-1) only beeps.
#include <QListWidget>

class CImageList;

class CBackStageListBox : public QListWidget
{
public:
    static constexpr int nNoCommand = -1;

    explicit CBackStageListBox(QWidget* pParent = nullptr);
    ~CBackStageListBox() override;

    // Closes the page's backstage before the command is sent.
    bool m_bCloseOnClick = true;

    // The window that receives the commands; null: the main window the list sits in.
    static QObject* s_pCommandWindow;

    void SetImageList(const CImageList* pImages) { m_pImages = pImages; }
    const CImageList* GetImageList() const { return m_pImages; }
    // Rows of text in an item's description (0: none).
    void SetDescriptionRows(int nRows);
    // The rows a text shows in at most nRows rows of nWidth pixels: wrapped at word ends, the
    // last row cut with an ellipsis where the text runs on.
    static QStringList FitLines(const QFont& font, const QString& strText, int nWidth, int nRows);

    int AddCaption(const QString& strTitle);
    int AddEntry(const QString& strTitle, const QString& strDescription, int nImage, int nCommand, bool bEnabled);

    bool IsCaption(int nIndex) const;
    bool IsItemEnabled(int nIndex) const;
    int GetItemCommand(int nIndex) const;
    int GetItemImage(int nIndex) const;
    QString GetItemTitle(int nIndex) const;
    QString GetItemDescription(int nIndex) const;

    virtual void OnClickItem(int nIndex);
    void OnReturnKey();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    // Sends WM_CLOSE to the page: its backstage (or start screen) closes.
    void ClosePage();
    void SendCommand(int nCommand);

private:
    const CImageList* m_pImages = nullptr;
    int m_nDescriptionRows = 0;
};
