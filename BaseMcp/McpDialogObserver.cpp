#include "BaseMcp/McpDialogObserver.h"

#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "foundation/MessageBox.h"
#include "platform/MonotonicClock.h"

CMcpDialogObserver g_mcpDialogObserver;

QString McpDialogButtonName(int nId)
{
    switch (nId) {
    case IDOK:
        return QStringLiteral("ok");
    case IDCANCEL:
        return QStringLiteral("cancel");
    case IDABORT:
        return QStringLiteral("abort");
    case IDRETRY:
        return QStringLiteral("retry");
    case IDIGNORE:
        return QStringLiteral("ignore");
    case IDYES:
        return QStringLiteral("yes");
    case IDNO:
        return QStringLiteral("no");
    case IDHELP:
        return QStringLiteral("help");
    default:
        return QStringLiteral("other");
    }
}

CMcpDialogObserver::~CMcpDialogObserver() = default;

int CMcpDialogObserver::OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
                               const QStringList& buttonCaptions, int nAutoCloseSeconds)
{
    CMcpJson buttons = CMcpJson::array();
    for (qsizetype n = 0; n < buttonIds.size(); ++n) {
        CMcpJson button = CMcpJson::object();
        button["id"] = McpJsonString(McpDialogButtonName(int(buttonIds.at(n))));
        QString strLabel = n < buttonCaptions.size() ? buttonCaptions.at(n) : QString();
        strLabel.remove(u'&');
        button["label"] = McpJsonString(strLabel);
        buttons[size_t(n)] = button;
    }
    m_record = CMcpJson::object();
    m_record["title"] = McpJsonString(strCaption);
    m_record["text"] = McpJsonString(strText);
    m_record["buttons"] = buttons;
    m_record["autoCloseSeconds"] = CMcpJson::number(nAutoCloseSeconds);
    const quint64 nSeconds = nAutoCloseSeconds > 0 ? quint64(nAutoCloseSeconds) : 1u;
    CMcpTools::SetDialogOpenUntil(CMonotonicClock::Milliseconds() + nSeconds * 1000u);
    return 0;
}

void CMcpDialogObserver::OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds)
{
    CMcpTools::SetDialogOpenUntil(0);
    if (!m_pRequest || m_record.is_null())
        return;
    m_record["answer"] = McpJsonString(McpDialogButtonName(nAnswer));
    m_record["answeredBy"] = McpJsonString(bClosedByTimer ? u"timer" : u"user");
    m_record["shownMs"] = CMcpJson::number(double(nShownMilliseconds));
    m_pRequest->dialogs[m_pRequest->dialogs.size()] = m_record;
    m_record = CMcpJson::null();
}
