#include "controls/VelmoraxColorButton.h"

#include "controls/ColorDialog.h"
#include "foundation/DC.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace
{
// The named colours of the palette, three rows of 14 (written as red, green, blue).
constexpr quint32 g_arrNamed[] = {
    0x000000, 0x800000, 0x8B4513, 0x556B2F, 0x006400, 0x008080, 0x000080, 0x4B0082, 0x696969, 0xA52A2A, 0xFF8C00,
    0x808000, 0x008000, 0x4682B4, 0x0000FF, 0x708090, 0x808080, 0xFF0000, 0xFFA500, 0x9ACD32, 0x2E8B57, 0x48D1CC,
    0x4169E1, 0x800080, 0xA9A9A9, 0xFF00FF, 0xFFD700, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00BFFF, 0x8A2BE2, 0xC0C0C0,
    0xFFC0CB, 0xF5DEB3, 0xFFFFE0, 0x98FB98, 0xAFEEEE, 0x87CEEB, 0xE6E6FA, 0xFFFFFF, 0xD3D3D3};
// The document colours, in this order (written as red, green, blue).
constexpr quint32 g_arrDocument[CVelmoraxColorButton::nPaletteColumns] = {
    0xC0C0C0, 0x87CEFA, 0x9370DB, 0xDA70D6, 0xF4A460, 0xFA8072, 0xDEB887,
    0xF0E68C, 0x00FF7F, 0xADFF2F, 0xADD8E6, 0x00FEFE, 0xFFD700, 0xFF69B4};

COLORREF FromRgbHex(quint32 nRgb)
{
    return RGB(int((nRgb >> 16) & 0xFF), int((nRgb >> 8) & 0xFF), int(nRgb & 0xFF));
}
} // namespace

CVelmoraxColorButton::CVelmoraxColorButton(QWidget* pParent) : QToolButton(pParent)
{
    setPopupMode(QToolButton::InstantPopup);
    QObject::connect(this, &QToolButton::pressed, this, [this]() {
        QMenu* pMenu = MakePalettePopup();
        pMenu->exec(mapToGlobal(rect().bottomLeft()));
        delete pMenu;
    });
}

CVelmoraxColorButton::~CVelmoraxColorButton() = default;

QList<COLORREF> CVelmoraxColorButton::GetPaletteColours()
{
    QList<COLORREF> colours;
    for (quint32 n : g_arrNamed)
        colours.append(FromRgbHex(n));
    return colours;
}

QList<COLORREF> CVelmoraxColorButton::GetDocumentColours()
{
    QList<COLORREF> colours;
    for (quint32 n : g_arrDocument)
        colours.append(FromRgbHex(n));
    return colours;
}

void CVelmoraxColorButton::EnableAutomaticButton(const QString& strText, COLORREF colourAutomatic)
{
    m_bAutomatic = true;
    m_strAutomatic = strText;
    m_colourAutomatic = colourAutomatic;
    update();
}

void CVelmoraxColorButton::SetColor(qint64 colour)
{
    if (m_bAutomatic && colour >= 0 && COLORREF(colour) == m_colourAutomatic)
        m_colour = nNoColour;
    else
        m_colour = colour;
    update();
}

COLORREF CVelmoraxColorButton::GetEffectiveColor() const
{
    return m_colour == nNoColour ? m_colourAutomatic : COLORREF(m_colour);
}

QMenu* CVelmoraxColorButton::MakePalettePopup()
{
    QMenu* pMenu = new QMenu(this);
    QWidget* pPanel = new QWidget(pMenu);
    QVBoxLayout* pLayout = new QVBoxLayout(pPanel);
    pLayout->setContentsMargins(4, 4, 4, 4);
    auto addButton = [this, pMenu](QGridLayout* pGrid, int nIndex, COLORREF colour) {
        QToolButton* pSwatch = new QToolButton;
        pSwatch->setObjectName(QStringLiteral("swatch"));
        pSwatch->setFixedSize(18, 18);
        pSwatch->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(CDC::ToQColor(colour).name()));
        pSwatch->setProperty("colour", quint32(colour));
        QObject::connect(pSwatch, &QToolButton::clicked, pMenu, [this, pMenu, colour]() {
            SetColor(colour);
            pMenu->close();
        });
        pGrid->addWidget(pSwatch, nIndex / nPaletteColumns, nIndex % nPaletteColumns);
    };
    if (m_bAutomatic) {
        QToolButton* pAutomatic = new QToolButton;
        pAutomatic->setText(m_strAutomatic);
        QObject::connect(pAutomatic, &QToolButton::clicked, pMenu, [this, pMenu]() {
            SetColor(nNoColour);
            pMenu->close();
        });
        pLayout->addWidget(pAutomatic);
    }
    QGridLayout* pNamed = new QGridLayout;
    pNamed->setObjectName(QStringLiteral("palette"));
    const QList<COLORREF> named = GetPaletteColours();
    for (int i = 0; i < named.size(); ++i)
        addButton(pNamed, i, named[i]);
    pLayout->addLayout(pNamed);
    pLayout->addWidget(new QLabel(LoadResourceString(nDocumentTextId)));
    QGridLayout* pDocument = new QGridLayout;
    pDocument->setObjectName(QStringLiteral("document"));
    const QList<COLORREF> document = GetDocumentColours();
    for (int i = 0; i < document.size(); ++i)
        addButton(pDocument, i, document[i]);
    pLayout->addLayout(pDocument);
    QToolButton* pOther = new QToolButton;
    pOther->setText(LoadResourceString(nOtherTextId));
    QObject::connect(pOther, &QToolButton::clicked, pMenu, [this, pMenu]() {
        pMenu->close();
        ChooseOtherColour();
    });
    pLayout->addWidget(pOther);
    QWidgetAction* pAction = new QWidgetAction(pMenu);
    pAction->setDefaultWidget(pPanel);
    pMenu->addAction(pAction);
    return pMenu;
}

void CVelmoraxColorButton::ChooseOtherColour()
{
    CColorDialog dialog(GetEffectiveColor(), this);
    if (dialog.DoModal() == IDOK)
        SetColor(dialog.GetColor());
}

void CVelmoraxColorButton::paintEvent(QPaintEvent* pEvent)
{
    QToolButton::paintEvent(pEvent);
    QPainter painter(this);
    const QRect rectInner = rect().adjusted(4, 4, -4, -4);
    if (m_colour == nNoColour && m_bAutomatic) {
        painter.drawText(rectInner, Qt::AlignCenter | Qt::TextSingleLine, m_strAutomatic);
        return;
    }
    if (m_colour != nNoColour)
        painter.fillRect(rectInner, CDC::ToQColor(COLORREF(m_colour)));
}
