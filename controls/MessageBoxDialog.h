#pragma once

#include "controls/VelmoraxDialog.h"
#include "foundation/MessageBoxPolicy.h"

#include <QList>
#include <QSize>

class QScrollArea;
class CVelmoraxButton;
class CVelmoraxLink;
class CVelmoraxStatic;

// The program's only message box: takes the system's MB_ flags and the program's own bits,
// loads its captions by string id, sizes itself to its text, can carry a link under the
// text and the option not to ask again, and returns the id of the button pressed. In the
// self-test mode it answers IDOK after a second; while a recorded tool call runs it closes
// itself after the call's delay; g_pMessageBoxObserver is told when it shows and how it
// was answered. What it offers and answers is decided by CMessageBoxPolicy.
// Lives on the stack of its front-end and is shown once.
class CMessageBoxDialog : public CVelmoraxDialog
{
public:
    using tagMSGBOXBTN = SMessageBoxButton;
    static constexpr int kTemplateId = 20080;

    // The fifth argument is not used.
    CMessageBoxDialog(QWidget* pParent, const QString& strText, const QString& strLinkCaption,
                      const QString& strLinkTarget, int nReserved, quint32 nFlags);
    ~CMessageBoxDialog() override;

    // Returns a remembered answer at once; otherwise shows the box and tells the observer
    // how it was answered.
    qint64 DoModal() override;
    bool OnCmdMsg(int nId, int nCode) override;
    void OnTimer(unsigned nId) override;

    void SetMessageId(int nMessageId) { m_nMessageId = nMessageId; }
    int GetMessageId() const { return m_nMessageId; }

    const QList<tagMSGBOXBTN>& GetButtonList() const { return m_arrButtons; }
    int GetDefaultId() const { return m_nDefaultId; }
    int GetCloseId() const { return m_nCloseId; }
    CVelmoraxButton* GetButton(int nCommandId) const;
    CVelmoraxButton* GetOptionControl() const { return m_pOption; }
    CVelmoraxStatic* GetTextControl() const { return m_pText; }
    CVelmoraxStatic* GetIconControl() const { return m_pIcon; }
    CVelmoraxLink* GetLinkControl() const { return m_pLink; }
    bool IsClosedByTimer() const { return m_bClosedByTimer; }

    // Makes the message box the presenter of the message-box service.
    static void RegisterPresenter();

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* pEvent) override;

private:
    class CPresenter;

    void CreateIcon();
    void CreateText(int nMaxWidth);
    void CreateLink(int nMaxWidth);
    void CreateOption();
    void CreateButtons();
    void LayOut();
    // The box's height without its text: margins, link, buttons and option.
    int GetHeightBesideText() const;
    // Puts the text into a pane of the given height that scrolls it.
    void ScrollText(int nViewHeight);
    void NotifyShow() const;
    void EndBox(int nAnswer, bool bByTimer);

    int m_nMessageId = 0;
    QString m_strText;
    QString m_strLinkCaption;
    QString m_strLinkTarget;
    QString m_strCaption;
    quint32 m_nFlags;
    int m_nHelpId = 0;
    QIcon m_icon;
    int m_nDefaultId = -1;
    int m_nCloseId = -1;
    CVelmoraxStatic* m_pIcon = nullptr;
    CVelmoraxStatic* m_pText = nullptr;
    QScrollArea* m_pTextScroll = nullptr; // only for a text taller than the screen allows
    CVelmoraxButton* m_pOption = nullptr;
    CVelmoraxLink* m_pLink = nullptr;
    QSize m_sizeIcon{0, 0};
    QSize m_sizeText{0, 0};
    QSize m_sizeLink{0, 0};
    QSize m_sizeOption{0, 0};
    QSize m_sizeButton{0, 0};
    QList<tagMSGBOXBTN> m_arrButtons;
    QList<CVelmoraxButton*> m_arrButtonCtrls; // children of the box, deleted with it
    quint32 m_nShownTick = 0;
    bool m_bClosedByTimer = false;
    CMessageBoxPolicy m_policy{0, 0};
};
