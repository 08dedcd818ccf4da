#include "controls/VelmoraxDigitEdit.h"

#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"

#include <QKeyEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>

CVelmoraxDigitEdit::CVelmoraxDigitEdit(QWidget* pParent) : CVelmoraxEdit(pParent) {}

CVelmoraxDigitEdit::~CVelmoraxDigitEdit() = default;

int CVelmoraxDigitEdit::GetInt() const
{
    const QByteArray bytes = text().toLatin1();
    const long long n = std::strtoll(bytes.constData(), nullptr, 10);
    return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

double CVelmoraxDigitEdit::GetDouble() const
{
    return ParseDecimalText(GetText());
}

QString CVelmoraxDigitEdit::GetText() const
{
    QString strText = text();
    strText.replace(QLatin1Char(','), QLatin1Char('.'));
    return strText;
}

bool CVelmoraxDigitEdit::IsEmpty() const
{
    return text().isEmpty();
}

bool CVelmoraxDigitEdit::CheckRange(double dMin, double dMax)
{
    const double dValue = GetDouble();
    if (dMin <= dValue && dValue <= dMax)
        return true;
    selectAll();
    VelmMessageBoxId(24570, MB_ICONEXCLAMATION, int(dMin), int(dMax));
    setFocus();
    return false;
}

bool CVelmoraxDigitEdit::IsAcceptedChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'+' && c <= u'.') || (c >= u'0' && c <= u'9') || c < 0x20 || c == 0x7F;
}

void CVelmoraxDigitEdit::keyPressEvent(QKeyEvent* pEvent)
{
    // Only the character a key types is filtered; shortcuts and editing keys pass.
    const QString strText = pEvent->text();
    const bool bShortcut = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!bShortcut && strText.size() == 1 && !IsAcceptedChar(strText.at(0))) {
        pEvent->accept();
        return;
    }
    CVelmoraxEdit::keyPressEvent(pEvent);
}
