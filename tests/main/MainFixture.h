#pragma once

// The program's window side around the application's pool: the single-document template
// with its document, frame and view, as the shell command makes them. Answers of message
// boxes come from a recording presenter the test sets.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/CivilTime.h"
#include "foundation/Settings.h"
#include "tests/document/DocumentFileFixture.h"

#include <QCoreApplication>

class CMainFixture
{
public:
    CMainFixture()
        : m_savedSettings(g_settings), m_nSavedHandOver(g_nSourceHandOver), m_timeSavedToday(g_timeTestFixedStart)
    {
        g_nSourceHandOver = 0;
        g_bSaveSettingsOnExit = false;
    }
    ~CMainFixture()
    {
        tmpl.CloseAll();
        g_settings = m_savedSettings;
        g_nSourceHandOver = m_nSavedHandOver;
        g_timeTestFixedStart = m_timeSavedToday;
        g_bSaveSettingsOnExit = true;
    }
    CMainFixture(const CMainFixture&) = delete;
    CMainFixture& operator=(const CMainFixture&) = delete;

    // A new project in a frame that is not shown.
    CKalmoroDoc* OpenNew()
    {
        CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(QString(), false);
        CPPUNIT_ASSERT_MESSAGE("a new document opens", pDoc != nullptr);
        return pDoc;
    }
    // A new project whose "today" is the given day (model time at 00:00) for the fixture's
    // life, so that what it expects of the working days does not depend on the day it runs.
    CKalmoroDoc* OpenNewOn(qint64 timeToday)
    {
        g_timeTestFixedStart = timeToday;
        return OpenNew();
    }
    // A new project started on a working Monday (2 March 2026), for tests whose tasks take
    // their working time from dates after the project's start.
    CKalmoroDoc* OpenNewOnMonday() { return OpenNewOn(MakeModelTime(2026, 3, 2)); }
    // A test that built or changed the project directly, outside a command, lets the
    // properties panel take its elements again, as the end of every command does; otherwise
    // the panel's working copy differs and the next command asks to apply it.
    void RetakePanel() const
    {
        if (CPropertiesPanel* pPanel = GetPropertiesPanel(); pPanel && Doc())
            pPanel->SetType(pPanel->GetType(), Doc()->m_pBase->m_typeSource, -1);
    }
    CMainFrame* Frame() const { return tmpl.GetFrame(); }
    CKalmoroView* View() const { return tmpl.GetFrame()->GetActiveView(); }
    CKalmoroDoc* Doc() const { return tmpl.GetDocument(); }

    CApplicationPoolScope pool;
    CKalmoroDocTemplate tmpl;

private:
    CSettings m_savedSettings;
    int m_nSavedHandOver;
    qint64 m_timeSavedToday;
};
