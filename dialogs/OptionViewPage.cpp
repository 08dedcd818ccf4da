#include "dialogs/OptionViewPage.h"

#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxFontEdit.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"

#include <QAction>

#define VELM_COLOUR(nId, member)                                                                                       \
    {                                                                                                                  \
        nId, [](CSettings& s) -> COLORREF& { return s.member; }                                                        \
    }
#define VELM_FONT(nId, font, colour)                                                                                   \
    {                                                                                                                  \
        nId, [](CSettings& s) -> LOGFONTW& { return s.font; }, [](CSettings& s) -> COLORREF& { return s.colour; }      \
    }

const COptionViewPage::SColour COptionViewPage::s_arrColours[nColourButtons] = {
    VELM_COLOUR(15300, Task.colorrefFill),
    VELM_COLOUR(15316, colorrefPercent),
    VELM_COLOUR(15301, Pack.colorrefFill),
    VELM_COLOUR(15302, colorrefChartOverflow),
    VELM_COLOUR(15303, colorrefChartHiring),
    VELM_COLOUR(15304, colorrefChartDemand),
    VELM_COLOUR(15305, colorrefChartOffer),
    VELM_COLOUR(15306, colorrefChartAll),
    VELM_COLOUR(15307, Calendar.logpenControlTime.lopnColor),
    VELM_COLOUR(15308, Calendar.logpenPeriodTime.lopnColor),
    VELM_COLOUR(15309, Calendar.logpenStartTime.lopnColor),
    VELM_COLOUR(15310, Calendar.logpenFinishTime.lopnColor),
    VELM_COLOUR(15311, Calendar.colorrefWeekend),
    VELM_COLOUR(15312, Calendar.colorrefStop),
    VELM_COLOUR(15313, Calendar.colorrefNow),
    VELM_COLOUR(15314, Calendar.colorrefHoliday),
    VELM_COLOUR(15315, Calendar.colorrefCrow),
    VELM_COLOUR(15317, logpenReservePlus.lopnColor),
    VELM_COLOUR(15318, logpenReserveMinus.lopnColor),
    VELM_COLOUR(15319, logpenDeadlines.lopnColor),
    VELM_COLOUR(15320, colorrefCritical),
    VELM_COLOUR(15321, colorrefBGResourceEmployeeRole),
    VELM_COLOUR(15322, colorrefBGResourceTeam),
    VELM_COLOUR(15323, colorrefBGResourceEmployee),
    VELM_COLOUR(15324, colorrefBGResourceMaterial),
    VELM_COLOUR(15325, colorrefBGResourceMachineRole),
    VELM_COLOUR(15326, colorrefBGResourceMachine),
    VELM_COLOUR(15345, colorrefBProjectCategory),
    VELM_COLOUR(15346, colorrefBGProjectStatus),
    VELM_COLOUR(15347, colorrefBGProjectCustomer),
    VELM_COLOUR(15328, colorrefBGWarning),
    VELM_COLOUR(15329, colorrefBGConflict),
    VELM_COLOUR(15327, colorrefBGProject),
    VELM_COLOUR(15330, colorrefDifferenz),
    VELM_COLOUR(15331, colorrefCostPlan),
    VELM_COLOUR(15332, colorrefCostFact),
};

const COptionViewPage::SFont COptionViewPage::s_arrFonts[nFontEdits] = {
    VELM_FONT(16007, Task.logfontIn, Task.colorrefFontIn),
    VELM_FONT(16008, Task.logfontOut, Task.colorrefFontOut),
    VELM_FONT(16002, Pack.logfontIn, Pack.colorrefFontIn),
    VELM_FONT(16003, Pack.logfontOut, Pack.colorrefFontOut),
    VELM_FONT(16000, Calendar.logfont, Calendar.colorrefFont),
    VELM_FONT(16005, Table.logfontList, Table.colorrefFontList),
    VELM_FONT(16006, Table.logfontResource, Table.colorrefFontResource),
};

#undef VELM_COLOUR
#undef VELM_FONT

COptionViewPage::COptionViewPage() : CVelmoraxPropertyPage(nTemplateId, 0, nHelpId) {}

COptionViewPage::~COptionViewPage() = default;

bool COptionViewPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    const QString strAutomatic = LoadResourceString(nIdsAutomatic);
    for (const SColour& colour : s_arrColours) {
        auto* pButton = dynamic_cast<CVelmoraxColorButton*>(GetDlgItem(this, colour.nId));
        if (!pButton)
            continue;
        pButton->EnableAutomaticButton(strAutomatic, colour.pfnColour(m_default));
        pButton->SetColor(colour.pfnColour(g_settings));
    }
    for (const SFont& font : s_arrFonts) {
        auto* pEdit = dynamic_cast<CVelmoraxFontEdit*>(GetDlgItem(this, font.nId));
        if (!pEdit)
            continue;
        if (auto* pBrowse = pEdit->findChild<QAction*>(QStringLiteral("browse")))
            pBrowse->setText(QStringLiteral("..."));
        pEdit->setReadOnly(true);
        pEdit->m_font = font.pfnFont(g_settings);
        pEdit->m_colour = font.pfnColour(g_settings);
        pEdit->FormatFontText();
    }
    for (int nId = 19610; nId <= 19615; ++nId)
        SetAnchor(nId, 0, 0, 1, 0);
    return true;
}

void COptionViewPage::OnOK()
{
    CVelmoraxPropertyPage::OnOK();
    for (const SColour& colour : s_arrColours) {
        if (const auto* pButton = dynamic_cast<const CVelmoraxColorButton*>(GetDlgItem(this, colour.nId))) {
            colour.pfnColour(g_settings) =
                pButton->GetColor() < 0 ? colour.pfnColour(m_default) : COLORREF(pButton->GetColor());
        }
    }
    for (const SFont& font : s_arrFonts) {
        if (const auto* pEdit = dynamic_cast<const CVelmoraxFontEdit*>(GetDlgItem(this, font.nId))) {
            font.pfnFont(g_settings) = pEdit->m_font;
            font.pfnColour(g_settings) = pEdit->m_colour;
        }
    }
}
