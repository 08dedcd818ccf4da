#include "controls/FontDialog.h"

#include "controls/UnattendedAnswers.h"

#include <QFontDialog>

#include <cmath>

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

QDialog* CFontDialog::MakeDialog(QWidget* pParent)
{
    auto* pDialog = new QFontDialog(m_font, pParent);
    pDialog->setOption(QFontDialog::DontUseNativeDialog, true);
    return pDialog;
}

void CFontDialog::ReadAnswer(QDialog* pDialog)
{
    m_font = static_cast<QFontDialog*>(pDialog)->selectedFont();
}

void CFontDialog::TakeUnattendedAnswer()
{
    CUnattendedAnswers::TakeFont(m_font);
}
