#include "controls/ColorDialog.h"

#include "controls/UnattendedAnswers.h"

#include <QColorDialog>

CColorDialog::CColorDialog(quint32 colourInitial, QWidget* pParent)
    : CCommonDialog(pParent), m_colour(colourInitial & 0xFFFFFF)
{
}

CColorDialog::~CColorDialog() = default;

QColor CColorDialog::ToQColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

quint32 CColorDialog::FromQColor(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

QDialog* CColorDialog::MakeDialog(QWidget* pParent)
{
    auto* pDialog = new QColorDialog(ToQColor(m_colour), pParent);
    pDialog->setOption(QColorDialog::DontUseNativeDialog, true);
    return pDialog;
}

void CColorDialog::ReadAnswer(QDialog* pDialog)
{
    m_colour = FromQColor(static_cast<QColorDialog*>(pDialog)->selectedColor());
}

void CColorDialog::TakeUnattendedAnswer()
{
    quint32 colour = 0;
    if (CUnattendedAnswers::TakeColor(colour))
        m_colour = colour & 0xFFFFFF;
}
