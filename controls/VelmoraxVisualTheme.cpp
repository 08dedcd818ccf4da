#include "controls/VelmoraxVisualTheme.h"

#include "foundation/RegistryKey.h"
#include "foundation/SettingsStore.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace
{
int g_nTheme = CVelmoraxVisualTheme::nThemeDefault;
int g_nSwitches = 0;

int Checked(int nTheme)
{
    return nTheme >= CVelmoraxVisualTheme::nThemeFirst && nTheme <= CVelmoraxVisualTheme::nThemeLast
               ? nTheme
               : CVelmoraxVisualTheme::nThemeDefault;
}

QPalette DarkPalette(const QColor& colourWindow, const QColor& colourBase)
{
    QPalette palette;
    const QColor colourText(0xE8, 0xE8, 0xE8);
    palette.setColor(QPalette::Window, colourWindow);
    palette.setColor(QPalette::WindowText, colourText);
    palette.setColor(QPalette::Base, colourBase);
    palette.setColor(QPalette::AlternateBase, colourWindow);
    palette.setColor(QPalette::Text, colourText);
    palette.setColor(QPalette::Button, colourWindow.lighter(115));
    palette.setColor(QPalette::ButtonText, colourText);
    palette.setColor(QPalette::ToolTipBase, colourBase);
    palette.setColor(QPalette::ToolTipText, colourText);
    palette.setColor(QPalette::Highlight, QColor(0x2D, 0x7D, 0xD2));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, colourText.darker(170));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colourText.darker(170));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colourText.darker(170));
    return palette;
}
} // namespace

int CVelmoraxVisualTheme::GetTheme()
{
    return g_nTheme;
}

int CVelmoraxVisualTheme::GetSwitchCount()
{
    return g_nSwitches;
}

void CVelmoraxVisualTheme::Apply(int nTheme)
{
    g_nTheme = Checked(nTheme);
    if (!qApp)
        return;
    switch (g_nTheme) {
    case 20:
        QApplication::setPalette(DarkPalette(QColor(0x44, 0x44, 0x44), QColor(0x33, 0x33, 0x33)));
        break;
    case 21:
        QApplication::setPalette(DarkPalette(QColor(0x1E, 0x1E, 0x1E), QColor(0x10, 0x10, 0x10)));
        break;
    default:
        QApplication::setPalette(QApplication::style()->standardPalette());
        break;
    }
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        pWidget->update();
}

bool CVelmoraxVisualTheme::SetTheme(int nTheme)
{
    nTheme = Checked(nTheme);
    if (nTheme == g_nTheme)
        return false;
    ++g_nSwitches;
    Apply(nTheme);
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    if (key.SetKey(CSettingsStore::GetSettingsKeyPath(), true))
        key.WriteInt(QStringLiteral("ApplicationLook"), nTheme);
    return true;
}

void CVelmoraxVisualTheme::LoadAndApply()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    int nTheme = nThemeDefault;
    if (key.SetKey(CSettingsStore::GetSettingsKeyPath()))
        nTheme = key.ReadInt(QStringLiteral("ApplicationLook"), nThemeDefault);
    // The light look is the platform's own: nothing to switch at start.
    if (Checked(nTheme) != nThemeDefault)
        Apply(nTheme);
    else
        g_nTheme = nThemeDefault;
}
