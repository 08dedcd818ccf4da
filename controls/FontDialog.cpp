#include "controls/FontDialog.h"

#include "controls/UnattendedAnswers.h"
#include "foundation/DC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>

#include <cmath>

namespace
{
// The colours of the effects, as the system's font dialog lists them.
constexpr struct {
    const char* pszName;
    COLORREF colour;
} s_arrColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

void AddColourItem(QComboBox* pCombo, const QString& strName, COLORREF colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(CDC::ToQColor(colour));
    pCombo->addItem(QIcon(swatch), strName, QVariant::fromValue(uint(colour)));
}
} // namespace

CFontDialog::CFontDialog(const LOGFONTW* pInitial, QWidget* pParent, int nDpi)
    : CCommonDialog(pParent), m_nDpi(nDpi > 0 ? nDpi : 96)
{
    if (pInitial)
        m_font = FontFromRecord(*pInitial, m_nDpi);
}

CFontDialog::~CFontDialog() = default;

QFont CFontDialog::FontFromRecord(const LOGFONTW& record, int nDpi)
{
    QFont font;
    qsizetype nLength = 0;
    while (nLength < LF_FACESIZE && record.lfFaceName[nLength] != 0)
        ++nLength;
    if (nLength > 0)
        font.setFamily(QString::fromUtf16(record.lfFaceName, nLength));
    if (record.lfHeight != 0) {
        // A negative height is the character height; a positive one the cell height, taken
        // the same here.
        const double dPoints = std::abs(record.lfHeight) * 72.0 / nDpi;
        font.setPointSizeF(dPoints);
    }
    font.setBold(record.lfWeight >= 600);
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    return font;
}

LOGFONTW CFontDialog::RecordFromFont(const QFont& font, int nDpi)
{
    LOGFONTW record;
    const double dPoints = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / nDpi;
    record.lfHeight = -qint32(std::lround(dPoints * nDpi / 72.0));
    record.lfWeight = font.bold() ? 700 : 400;
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const QString strFace = font.family().left(LF_FACESIZE - 1);
    for (qsizetype i = 0; i < strFace.size(); ++i)
        record.lfFaceName[i] = strFace.at(i).unicode();
    return record;
}

void CFontDialog::GetCurrentFont(LOGFONTW* pFont) const
{
    if (pFont)
        *pFont = RecordFromFont(m_font, m_nDpi);
}

int CFontDialog::GetSize() const
{
    return int(std::lround(m_font.pointSizeF() * 10));
}

void CFontDialog::SetColor(COLORREF colour)
{
    m_colour = colour;
    m_bColour = true;
}

QDialog* CFontDialog::MakeDialog(QWidget* pParent)
{
    auto* pDialog = new QFontDialog(m_font, pParent);
    pDialog->setOption(QFontDialog::DontUseNativeDialog, true);
    if (!m_bColour)
        return pDialog;
    // The colour goes with the effects (strike-out, underline); a colour that is none of the
    // sixteen is offered as "Custom".
    QLayout* pLayout = pDialog->layout();
    for (QGroupBox* pGroup : pDialog->findChildren<QGroupBox*>()) {
        if (pGroup->findChild<QCheckBox*>() && pGroup->layout()) {
            pLayout = pGroup->layout();
            break;
        }
    }
    auto* pCombo = new QComboBox(pDialog);
    pCombo->setObjectName(QStringLiteral("colour"));
    int nCurrent = -1;
    for (const auto& entry : s_arrColours) {
        if (entry.colour == m_colour)
            nCurrent = pCombo->count();
        AddColourItem(pCombo, QString::fromLatin1(entry.pszName), entry.colour);
    }
    if (nCurrent < 0) {
        nCurrent = pCombo->count();
        AddColourItem(pCombo, QStringLiteral("Custom"), m_colour);
    }
    pCombo->setCurrentIndex(nCurrent);
    auto* pLabel = new QLabel(QStringLiteral("&Colour:"), pDialog);
    pLabel->setBuddy(pCombo);
    if (pLayout) {
        pLayout->addWidget(pLabel);
        pLayout->addWidget(pCombo);
    }
    return pDialog;
}

void CFontDialog::ReadAnswer(QDialog* pDialog)
{
    m_font = static_cast<QFontDialog*>(pDialog)->selectedFont();
    if (const auto* pCombo = pDialog->findChild<QComboBox*>(QStringLiteral("colour")))
        m_colour = COLORREF(pCombo->currentData().toUInt());
}

void CFontDialog::TakeUnattendedAnswer()
{
    CUnattendedAnswers::TakeFont(m_font);
}
