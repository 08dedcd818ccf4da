#pragma once

#include "BaseMcp/McpJson.h"
#include "foundation/MessageBoxObserver.h"

#include <QString>

struct SMcpRequest;

// Message-box recording settings of one MCP session (program-wide, guarded by the lock in
// CMcpTools). Initially off: 10 s, scope "next", answer like Escape, no session.
struct SMcpDialogMode {
    bool bVisible = false;
    int nAutoCloseSeconds = 10;
    bool bScopeSession = false;
    bool bAutoAnswerEnter = false;
    QString strSessionId;
};

// The name of a dialog result in a recorded box: "ok", "cancel", "abort", "retry",
// "ignore", "yes", "no", "help", else "other".
QString McpDialogButtonName(int nId);

// Records the message boxes of a recorded tool call into its call record: what each box
// showed and how it was answered. Installed by the executor for the call and removed
// after it; user-interface thread only.
class CMcpDialogObserver : public CMessageBoxObserver
{
public:
    ~CMcpDialogObserver() override;

    int OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
               const QStringList& buttonCaptions, int nAutoCloseSeconds) override;
    void OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds) override;

    SMcpRequest* m_pRequest = nullptr;
    CMcpJson m_record; // the box standing now; null between boxes
};

extern CMcpDialogObserver g_mcpDialogObserver;
