#pragma once

// Stand-ins for the window side of the document in tests: the view, the properties panel,
// the main frame, a running MCP call and the message box, each recording what the document
// asks of it into one shared journal, so a test reads the whole sequence of freezes,
// messages, refreshes and boxes in order. Each registers itself for its lifetime (the view
// attaches to the document) and puts back what it replaced.
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Task.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBoxPresenter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDocumentJournal
{
public:
    void Add(const QString& strEntry) { m_entries.append(strEntry); }
    // The entries from the index on (the whole journal by default).
    QStringList From(qsizetype nIndex = 0) const { return m_entries.mid(nIndex); }
    qsizetype Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

    QStringList m_entries;
};

class CRecordingDocumentView : public CDocumentView
{
public:
    CRecordingDocumentView(CKalmoroDoc& doc, CDocumentJournal& journal) : m_doc(doc), m_journal(journal)
    {
        m_doc.SetFirstView(this);
    }
    ~CRecordingDocumentView() override { m_doc.SetFirstView(nullptr); }

    void SendMessage(int nMessage, quint64 wParam, bool bPurge) override
    {
        m_journal.Add(QStringLiteral("send %1%2%3")
                          .arg(nMessage)
                          .arg(wParam ? QStringLiteral(" %1").arg(wParam) : QString())
                          .arg(bPurge ? QString() : QStringLiteral(" nopurge")));
        if (m_onSend)
            m_onSend(nMessage, wParam);
    }
    void PostMessage(int nMessage, quint64 wParam, quint64 lParam = 0) override
    {
        if (lParam == 0)
            m_journal.Add(QStringLiteral("post %1 %2").arg(nMessage).arg(wParam));
        else
            m_journal.Add(QStringLiteral("post %1 %2 %3").arg(nMessage).arg(wParam).arg(lParam));
    }
    void SendMessageParams(int nMessage, quint64 wParam, quint64 lParam) override
    {
        m_journal.Add(QStringLiteral("send %1 %2 %3").arg(nMessage).arg(wParam).arg(lParam));
    }
    qint64 QueryMessage(int nMessage, quint64 wParam, quint64 lParam) override
    {
        m_journal.Add(QStringLiteral("ask %1 %2 %3").arg(nMessage).arg(wParam).arg(lParam));
        return m_onQuery ? m_onQuery(nMessage) : 0;
    }
    void Freeze() override
    {
        ++m_nFrozen;
        m_journal.Add(QStringLiteral("freeze"));
    }
    void Thaw() override
    {
        --m_nFrozen;
        m_journal.Add(QStringLiteral("thaw"));
    }
    void PumpOneMessage() override
    {
        m_journal.Add(QStringLiteral("pump"));
        if (m_onPump)
            m_onPump();
    }
    void SetFocus() override { m_journal.Add(QStringLiteral("focus view")); }

    int m_nFrozen = 0;
    std::function<void()> m_onPump;
    std::function<void(int, quint64)> m_onSend;
    std::function<qint64(int)> m_onQuery;

private:
    CKalmoroDoc& m_doc;
    CDocumentJournal& m_journal;
};

class CRecordingPropertiesPanel : public CPropertiesPanel
{
public:
    explicit CRecordingPropertiesPanel(CDocumentJournal& journal)
        : m_journal(journal), m_pPrevious(SetPropertiesPanel(this))
    {
    }
    ~CRecordingPropertiesPanel() override
    {
        DropTaskWorkingCopy();
        SetPropertiesPanel(m_pPrevious);
    }

    int GetType() const override { return m_nType; }
    void SetType(int nType, int nTypeSource, int nPage) override
    {
        m_nType = nType;
        m_journal.Add(QStringLiteral("panel %1 page %2").arg(nType).arg(nPage));
        // The task kind loads a working copy of the context's task, as the panel does.
        DropTaskWorkingCopy();
        if (nType == 0 && m_context.pTask) {
            m_pTaskWorking = new CTask;
            m_pTaskWorking->Copy(*m_context.pTask);
        }
        (void)nTypeSource;
    }
    void SetContext(const SPropertiesContext& context) override { m_context = context; }
    void SetPlanPair(CShape* pPlanShape, CShape* pCurrentShape) override
    {
        m_context.pPlanShape = pPlanShape;
        m_context.pCurrentShape = pCurrentShape;
    }
    void ClearResource() override { m_journal.Add(QStringLiteral("panel clear resource")); }
    bool Save() override
    {
        m_journal.Add(QStringLiteral("panel save"));
        return m_bSaveAccepts;
    }
    const CTask* GetTaskCopy() const override { return m_pTaskCopy; }
    CTask* GetTaskCopyForEdit() override { return m_pTaskWorking; }
    const CPack* GetPackCopy() const override { return m_pPackCopy; }
    CPack* GetPackCopyForEdit() override { return nullptr; }
    void TakeTask(CTask* pTask) override
    {
        m_context.pTask = pTask;
        DropTaskWorkingCopy();
        if (pTask) {
            m_pTaskWorking = new CTask;
            m_pTaskWorking->Copy(*pTask);
        }
    }
    void TakePack(CPack* pPack) override { m_context.pPack = pPack; }
    int GetTimeMode() const override { return m_nTimeMode; }
    void SetTimeMode(int nMode) override { m_nTimeMode = nMode; }
    void Load() override { m_journal.Add(QStringLiteral("panel load")); }
    const CSerial* GetSerialCopy() const override { return m_pSerialCopy; }
    QList<SPropertiesUseItem> GetUseItems() const override { return m_useItems; }
    CUseTaskItems* GetUseTaskItems() override { return &m_useTaskItems; }
    QList<const CTask*> GetTimeSheetTaskCopies() const override { return m_timeSheetCopies; }
    int GetResourceKind() const override { return m_nResourceKind; }
    bool IsBarVisible() const override { return m_bBarVisible; }
    void SetRootFocus() override { m_journal.Add(QStringLiteral("focus panel")); }

    int m_nType = 5;
    int m_nTimeMode = 0;
    bool m_bSaveAccepts = true;
    bool m_bBarVisible = true;
    int m_nResourceKind = 2;
    const CTask* m_pTaskCopy = nullptr;
    const CPack* m_pPackCopy = nullptr;
    const CSerial* m_pSerialCopy = nullptr;
    QList<SPropertiesUseItem> m_useItems;
    QList<const CTask*> m_timeSheetCopies;
    CUseTaskItems m_useTaskItems;
    SPropertiesContext m_context;
    // The working copy loaded by the task kind (owned); null otherwise.
    CTask* m_pTaskWorking = nullptr;

private:
    // The copy shares the original's parent, group and links; they are cut before it goes,
    // so its destructor leaves the project alone.
    void DropTaskWorkingCopy()
    {
        if (!m_pTaskWorking)
            return;
        m_pTaskWorking->m_pIncompatibl = nullptr;
        m_pTaskWorking->m_pParent = nullptr;
        m_pTaskWorking->m_serialsPrevious.RemoveAll();
        m_pTaskWorking->m_serialsNext.RemoveAll();
        delete m_pTaskWorking;
        m_pTaskWorking = nullptr;
    }

    CDocumentJournal& m_journal;
    CPropertiesPanel* m_pPrevious;
};

class CRecordingMainFrame : public CMainFrameLink
{
public:
    class CProgress : public CDocumentProgress
    {
    public:
        // "progress open", followed by " title | text" when the bar has texts.
        CProgress(CDocumentJournal& journal, const QString& strTitle, const QString& strText) : m_journal(journal)
        {
            QString strEntry = QStringLiteral("progress open");
            if (!strTitle.isEmpty() || !strText.isEmpty())
                strEntry += u' ' + strTitle + QStringLiteral(" | ") + strText;
            m_journal.Add(strEntry);
        }
        int GetPos() const override { return m_nPos; }
        void SetPos(int nPos) override { m_nPos = nPos; }
        void Close() override { m_journal.Add(QStringLiteral("progress close %1").arg(m_nPos)); }

    private:
        CDocumentJournal& m_journal;
        int m_nPos = 0;
    };

    explicit CRecordingMainFrame(CDocumentJournal& journal) : m_journal(journal), m_pPrevious(SetMainFrameLink(this)) {}
    ~CRecordingMainFrame() override { SetMainFrameLink(m_pPrevious); }

    void RecalcCaption(const QString& strTitle) override { m_journal.Add(QStringLiteral("caption ") + strTitle); }
    void AddToRecentFileList(const QString& strPath) override { m_listRecent.append(strPath); }
    void UpdateZoomTimeSlider(int nLevel) override { m_journal.Add(QStringLiteral("zoom %1").arg(nLevel)); }
    std::unique_ptr<CDocumentProgress> CreateProgressBar(const QString& strTitle, const QString& strText) override
    {
        return std::make_unique<CProgress>(m_journal, strTitle, strText);
    }
    int ShowReviewDialog() override
    {
        m_journal.Add(QStringLiteral("review dialog"));
        return m_nReviewResult;
    }
    bool ShowFeedbackDialog(QString& strName, QString& strEmail, QString& strNotes) override
    {
        m_journal.Add(QStringLiteral("feedback dialog"));
        strName = QStringLiteral("Name");
        strEmail = QStringLiteral("mail@example.org");
        strNotes = QStringLiteral("Notes");
        return m_bFeedbackOk;
    }
    qint64 ShellOpen(const QString& strTarget) override
    {
        m_journal.Add(QStringLiteral("shell open ") + strTarget);
        return m_nShellResult;
    }
    void WriteNextReviewTime(qint64 timeNext) override { m_timeNextReview = timeNext; }
    // The status texts, apart from the journal.
    void SetInformationText(const QString& strText) override { m_listInformation.append(strText); }
    bool ReloadResourcePoolFile(bool bForce) override
    {
        m_journal.Add(
            QStringLiteral("reload pool %1").arg(bForce ? QStringLiteral("forced") : QStringLiteral("asked")));
        return false;
    }

    int m_nReviewResult = nReviewLater;
    bool m_bFeedbackOk = false;
    qint64 m_nShellResult = 42;
    qint64 m_timeNextReview = 0;
    QStringList m_listRecent;
    QStringList m_listInformation;

private:
    CDocumentJournal& m_journal;
    CMainFrameLink* m_pPrevious;
};

// A running MCP tool call for the scope: sets the call flags of foundation, empties the
// bracket's messages, and puts the flags back.
class CRecordingMcpCall
{
public:
    explicit CRecordingMcpCall(bool bPublishing)
        : m_bSavedRunning(g_bMcpCallRunning), m_bSavedVisible(g_bMcpDialogRecording)
    {
        g_bMcpCallRunning = 1;
        g_bMcpDialogRecording = bPublishing ? 1 : 0;
        g_strCommandMessages.clear();
    }
    ~CRecordingMcpCall()
    {
        g_bMcpCallRunning = m_bSavedRunning;
        g_bMcpDialogRecording = m_bSavedVisible;
    }
    CRecordingMcpCall(const CRecordingMcpCall&) = delete;
    CRecordingMcpCall& operator=(const CRecordingMcpCall&) = delete;

private:
    int m_bSavedRunning;
    int m_bSavedVisible;
};

// Records each box as "box <id>" (text forms: "box text") and answers from a queue, then
// with the default answer.
class CJournalMessageBoxPresenter : public CMessageBoxPresenter
{
public:
    explicit CJournalMessageBoxPresenter(CDocumentJournal& journal, qint64 nDefaultAnswer = 1)
        : m_journal(journal), m_nDefaultAnswer(nDefaultAnswer), m_pPrevious(GetMessageBoxPresenter())
    {
        SetMessageBoxPresenter(this);
    }
    ~CJournalMessageBoxPresenter() override { SetMessageBoxPresenter(m_pPrevious); }

    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_requests.append(request);
        m_journal.Add(request.nMessageId ? QStringLiteral("box %1").arg(request.nMessageId)
                                         : QStringLiteral("box text"));
        return m_answers.isEmpty() ? m_nDefaultAnswer : m_answers.takeFirst();
    }

    QList<SMessageBoxRequest> m_requests;
    QList<qint64> m_answers;

private:
    CDocumentJournal& m_journal;
    qint64 m_nDefaultAnswer;
    CMessageBoxPresenter* m_pPrevious;
};
