// The main frame's settings steps: the record's resource texts, the load and the save of
// the current user's settings key, the derived layout values.
#include "Main/MainFrm.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/StartupValues.h"
#include "foundation/DC.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/TraceScope.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <iterator>

int CMainFrame::PreSettings()
{
    CTraceScope trace(u"CMainFrame::PreSettings");
    CSettingsStore::PreSettings(g_settings);
    // The calendar's pen starts as the desktop's button shadow; a stored colour replaces it.
    const QPalette palette = QGuiApplication::palette();
    const COLORREF colorrefShadow = CDC::FromQColor(palette.color(QPalette::Dark));
    g_settings.Calendar.colorrefPen = colorrefShadow;
    // The backgrounds of the calendar band and the panes are the desktop's button face, their
    // lines its button shadow (none of them is stored).
    const COLORREF colorrefFace = CDC::FromQColor(palette.color(QPalette::Button));
    g_settings.colorrefCalendarBack = colorrefFace;
    std::fill(std::begin(g_settings.colorrefPaneBack), std::end(g_settings.colorrefPaneBack), colorrefFace);
    g_settings.colorrefPaneFrame = colorrefFace;
    g_settings.colorrefPaneLine = colorrefShadow;
    return 1;
}

int CMainFrame::LoadSettings()
{
    CTraceScope trace(u"CMainFrame::LoadSettings");
    CRegistryKey key;
    if (CSettingsStore::Load(g_settings, key))
        g_configDefault.LoadReg(key);
    return 1;
}

int CMainFrame::NormalizeSettings()
{
    CTraceScope trace(u"CMainFrame::NormalizeSettings");
    CSettingsStore::Normalize(g_settings);
    return 1;
}

int CMainFrame::SaveSettings(bool bTellUser)
{
    CTraceScope trace(u"CMainFrame::SaveSettings");
    CRegistryKey key;
    // Settings that silently stay unsaved are lost at the next start: the user is told which
    // file could not be written and why (the store's log line says it when nobody waits).
    QString strError;
    if (!CSettingsStore::Save(g_settings, key, g_wVersionBuild, &strError) && !strError.isEmpty() && bTellUser)
        VelmMessageBoxText(strError, MB_ICONWARNING);
    return 1;
}
