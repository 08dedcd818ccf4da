#include "controls/VelmoraxFontEdit.h"

#include "controls/FontDialog.h"

#include <QAction>
#include <QIcon>
#include <QStyle>

#include <cmath>

namespace
{
// The system's MulDiv: a * b / c rounded half away from zero; -1 for a zero divisor.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long double q = static_cast<long double>(a) * b / c;
    return int(std::llround(q));
}

QString FaceName(const LOGFONTW& font)
{
    qsizetype n = 0;
    while (n < LF_FACESIZE && font.lfFaceName[n])
        ++n;
    return QString::fromUtf16(font.lfFaceName, n);
}
} // namespace

CVelmoraxFontEdit::CVelmoraxFontEdit(QWidget* pParent) : CVelmoraxEdit(pParent)
{
    QAction* pBrowse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    pBrowse->setObjectName(QStringLiteral("browse"));
    QObject::connect(pBrowse, &QAction::triggered, this, [this] { OnBrowse(); });
}

CVelmoraxFontEdit::~CVelmoraxFontEdit() = default;

QString CVelmoraxFontEdit::FontText(const LOGFONTW& font, int nPixelsPerInch)
{
    if (nPixelsPerInch == 0)
        return FaceName(font);
    return QStringLiteral("%1(%2)").arg(FaceName(font)).arg(-MulDiv(font.lfHeight, 72, nPixelsPerInch));
}

void CVelmoraxFontEdit::FormatFontText()
{
    setText(FontText(m_font, logicalDpiY()));
}

void CVelmoraxFontEdit::OnBrowse()
{
    CFontDialog dialog(&m_font, this, logicalDpiY());
    dialog.SetColor(m_colour);
    if (dialog.DoModal() == 1) {
        dialog.GetCurrentFont(&m_font);
        m_colour = dialog.GetColor();
    }
    FormatFontText();
}
