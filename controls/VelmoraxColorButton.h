#pragma once

// The colour button of the option pages: a drop-down palette of 14 columns (the named
// colours, then a document-colours section of 14 fixed colours), an entry for further
// colours that opens the program's colour dialog, and an automatic entry when the owner
// enables it with a text and the default colour of the setting it edits. The colour is
// 0x00BBGGRR, or -1 (no colour) when the automatic entry is chosen: setting a colour equal
// to the automatic colour stores -1, so that the button shows the automatic text.
#include "foundation/Settings.h"

#include <QList>
#include <QToolButton>

class QMenu;

class CVelmoraxColorButton : public QToolButton
{
public:
    static constexpr int nPaletteColumns = 14;
    static constexpr qint64 nNoColour = -1;
    static constexpr unsigned nOtherTextId = 29893;
    static constexpr unsigned nDocumentTextId = 29894;

    explicit CVelmoraxColorButton(QWidget* pParent = nullptr);
    ~CVelmoraxColorButton() override;

    // The owner's automatic entry: its text and the colour it stands for.
    void EnableAutomaticButton(const QString& strText, COLORREF colourAutomatic);
    bool HasAutomaticButton() const { return m_bAutomatic; }
    COLORREF GetAutomaticColor() const { return m_colourAutomatic; }
    QString GetAutomaticText() const { return m_strAutomatic; }

    void SetColor(qint64 colour);
    qint64 GetColor() const { return m_colour; }
    // The colour in effect: the automatic colour for -1.
    COLORREF GetEffectiveColor() const;

    static QList<COLORREF> GetPaletteColours();
    static QList<COLORREF> GetDocumentColours();
    // The drop-down, made anew for every opening (tests read its layout).
    QMenu* MakePalettePopup();
    // The further-colours entry: the program's colour dialog on the current colour.
    void ChooseOtherColour();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    qint64 m_colour = nNoColour;
    bool m_bAutomatic = false;
    COLORREF m_colourAutomatic = 0;
    QString m_strAutomatic;
};
