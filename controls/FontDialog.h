#pragma once

#include "controls/CommonDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QFont>

// The font dialog, opened with a font record and answering one: the face name, the height
// as a negative pixel height at the given resolution (96 dpi by default), weight 700 for
// bold else 400, italic, underline and strike-out. With a colour given (SetColor) the
// effects offer the text colour too, among the sixteen colours of the system's dialog.
class CFontDialog : public CCommonDialog
{
public:
    explicit CFontDialog(const LOGFONTW* pInitial = nullptr, QWidget* pParent = nullptr, int nDpi = 96);
    ~CFontDialog() override;

    void GetCurrentFont(LOGFONTW* pFont) const;
    const QFont& GetFont() const { return m_font; }
    QString GetFaceName() const { return m_font.family(); }
    // Size in tenths of a point.
    int GetSize() const;
    bool IsBold() const { return m_font.bold(); }
    bool IsItalic() const { return m_font.italic(); }
    bool IsUnderline() const { return m_font.underline(); }
    bool IsStrikeOut() const { return m_font.strikeOut(); }
    // The text colour: set before the dialog runs to offer it, read after OK.
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }

    static QFont FontFromRecord(const LOGFONTW& record, int nDpi);
    static LOGFONTW RecordFromFont(const QFont& font, int nDpi);

protected:
    QDialog* MakeDialog(QWidget* pParent) override;
    void ReadAnswer(QDialog* pDialog) override;
    void TakeUnattendedAnswer() override;

private:
    QFont m_font;
    int m_nDpi;
    COLORREF m_colour = 0;
    bool m_bColour = false;
};
