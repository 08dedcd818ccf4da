#pragma once

// A document over the fixture pool with the recording window side attached:
//
//   CDocumentFixture fx;          // document, journal, view, panel, frame, message boxes
//   fx.BuildProject();            // main pack id 1 "Project": pack 10 with tasks 11 -> 12
//                                 // (finish_start), task 13 at the root; July 2024
//   fx.Bytes();                   // the project's archive bytes, for exact comparisons
//
// Undo settings are saved and restored; the self-test switches are cleared for the test.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/Settings.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/ModelFixture.h"
#include "tests/document/RecordingDocumentUi.h"

constexpr qint64 nHour = 3600;
constexpr qint64 nDay = 86400;

inline QByteArray ProjectBytes(CPack* pRoot)
{
    pRoot->SetSortKeyAll(0);
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pRoot->Serialize(ar, nullptr, false, true);
    ar.Close();
    return file.GetData();
}

class CDocumentFixture
{
public:
    CDocumentFixture()
        : m_nSavedLimit(g_settings.Editor.nQuantityUndo), m_bSavedTestMode(g_bTestMode),
          m_bSavedReserve(g_settings.Builder.bReserve), m_bSavedUpdateControl(g_settings.Calendar.bUpdateControlTime),
          view(doc, journal), panel(journal), frame(journal), boxes(journal)
    {
        g_settings.Editor.nQuantityUndo = 100;
        g_bTestMode = false;
        CPack* pMain = Main();
        pMain->SetReference(1, model.Pool());
        pMain->m_nCalendarId = 1;
        pMain->m_nId = 1;
        pMain->m_strName = QStringLiteral("Project");
        pMain->InvalidateIndex();
    }
    ~CDocumentFixture()
    {
        g_settings.Editor.nQuantityUndo = m_nSavedLimit;
        g_bTestMode = m_bSavedTestMode;
        g_settings.Builder.bReserve = m_bSavedReserve;
        g_settings.Calendar.bUpdateControlTime = m_bSavedUpdateControl;
    }
    CDocumentFixture(const CDocumentFixture&) = delete;
    CDocumentFixture& operator=(const CDocumentFixture&) = delete;

    CBase* Base() const { return doc.m_pBase; }
    CPack* Main() const { return doc.m_pBase->m_pMainPack; }
    CCommandHistory* History() const { return doc.m_pBase->m_pCommandHistory; }
    qsizetype UndoCount() const { return History()->m_listUndo.GetCount(); }
    QByteArray Bytes() const { return ProjectBytes(Main()); }

    void BuildProject()
    {
        CPack* pMain = Main();
        pMain->m_timeStart = July2024(1);
        pMain->m_timeFinish = July2024(20);
        pMain->m_timeStatus = July2024(1);
        CPack* pSub = model.AddPack(pMain, 10, July2024(1), July2024(10));
        CTask* pA = model.AddTask(pSub, 11, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pB = model.AddTask(pSub, 12, July2024(3) + 8 * nHour, 8 * nHour);
        model.AddTask(pMain, 13, July2024(4) + 8 * nHour, 8 * nHour);
        model.AddLink(pA, pB);
        pMain->UpdateTimeFromChildren();
    }
    CTask* Task(qint64 nId) const { return Main()->GetTaskById(nId); }

    // Opens, changes (when given) and closes a bracket; the result of EndCommand, or false
    // when refused (then *pbRefused is set).
    template <class Change> bool Run(int nKind, Change change, bool bFailed = false, bool* pbRefused = nullptr)
    {
        if (!doc.BeginCommand(nKind)) {
            if (pbRefused)
                *pbRefused = true;
            return false;
        }
        change();
        return doc.EndCommand(nKind, bFailed);
    }

    CModelFixture model;
    CKalmoroDoc doc;
    CDocumentJournal journal;

private:
    int m_nSavedLimit;
    bool m_bSavedTestMode;
    bool m_bSavedReserve;
    bool m_bSavedUpdateControl;

public:
    CRecordingDocumentView view;
    CRecordingPropertiesPanel panel;
    CRecordingMainFrame frame;
    CJournalMessageBoxPresenter boxes;
};
