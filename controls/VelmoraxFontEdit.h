#pragma once

// An edit that shows a font as its face name and point size, "Arial(12)", with a browse
// button that opens the font dialog. The owner fills m_font and m_colour before showing
// it and reads them back after editing; a cancelled dialog changes neither.
#include "controls/VelmoraxEdit.h"
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

class CVelmoraxFontEdit : public CVelmoraxEdit
{
public:
    explicit CVelmoraxFontEdit(QWidget* pParent = nullptr);
    ~CVelmoraxFontEdit() override;

    // Sets the text from m_font: "%s(%i)" with the face name and the points at the
    // display's vertical resolution; the face name alone when the display reports none.
    void FormatFontText();
    // The text for a font record at a vertical resolution (pixels per inch).
    static QString FontText(const LOGFONTW& font, int nPixelsPerInch);
    // The browse button: the font dialog on a copy of the font and colour.
    virtual void OnBrowse();

    LOGFONTW m_font{};
    COLORREF m_colour = 0;
};
