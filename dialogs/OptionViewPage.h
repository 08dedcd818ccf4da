#pragma once

// The options sheet's view page: the colours and fonts with which the charts and lists are
// drawn, 36 colour buttons (each with an automatic entry standing for the setting's
// default) and 7 font edits. Written into the settings record on OK.
#include "controls/VelmoraxPropertyPage.h"
#include "foundation/Settings.h"

class COptionViewPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20250;
    static constexpr int nHelpId = 21976;
    static constexpr unsigned nIdsAutomatic = 29890;
    static constexpr int nColourButtons = 36;
    static constexpr int nFontEdits = 7;

    // A colour button and the colour it edits in a settings record (a pen's colour for the
    // pen settings).
    struct SColour {
        int nId;
        COLORREF& (*pfnColour)(CSettings&);
    };
    // A font edit with its font and colour settings.
    struct SFont {
        int nId;
        LOGFONTW& (*pfnFont)(CSettings&);
        COLORREF& (*pfnColour)(CSettings&);
    };
    static const SColour s_arrColours[nColourButtons];
    static const SFont s_arrFonts[nFontEdits];

    COptionViewPage();
    ~COptionViewPage() override;

    void OnOK() override;

    // The settings with their defaults (as constructed), for the automatic entries.
    CSettings m_default;

protected:
    bool OnInitDialog() override;
};
