#include "foundation/MessageBox.h"

#include "foundation/McpCallState.h"
#include "foundation/MessageBoxPolicy.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"

int g_arrMessageBoxButtonStrings[4] = {24880, 24870, -1, 24850};
int g_nMessageBoxAutoCloseMode = 0;
int g_nMessageBoxAutoCloseSeconds = 0;
CMessageBoxObserver* g_pMessageBoxObserver = nullptr;

namespace
{
constexpr int kMaxLines = 25;
constexpr qsizetype kMaxCharacters = 92160;
} // namespace

qint64 ShowMessageBox(int nMessageId, const QString& strText, const QString& strLinkCaption,
                      const QString& strLinkTarget, quint32 nFlags)
{
    const CMessageBoxPolicy policy(nFlags, nMessageId);
    if (const std::optional<int> nRemembered = policy.FindRememberedAnswer())
        return *nRemembered;
    // Inside a tool call nobody may be there to answer: unless the call's boxes are
    // recorded, the box is answered at once as Escape would answer it, and its text kept
    // for the call's answer.
    if (g_bMcpCallRunning && !g_bMcpDialogRecording) {
        g_strlstMcpUnshownBoxes.append(strText);
        return policy.GetAutoCloseAnswer(1);
    }
    CMessageBoxPresenter* pPresenter = GetMessageBoxPresenter();
    if (!pPresenter)
        return -1;
    SMessageBoxRequest request;
    request.nMessageId = nMessageId;
    request.strText = strText;
    request.strLinkCaption = strLinkCaption;
    request.strLinkTarget = strLinkTarget;
    request.nFlags = nFlags;
    return pPresenter->Present(request);
}

qint64 MessageBoxFromIdV(int nStringId, int nLinkCaptionId, int nLinkTargetId, quint32 nFlags,
                         std::span<const CFormatArg> args)
{
    const QString strText = FormatTextV(LoadResourceString(nStringId), args).left(kMessageBoxTextMax);
    QString strLinkCaption;
    QString strLinkTarget;
    if (nLinkCaptionId != 0 && nLinkTargetId != 0) {
        strLinkCaption = LoadResourceString(nLinkCaptionId);
        strLinkTarget = LoadResourceString(nLinkTargetId);
    }
    return ShowMessageBox(nStringId, strText, strLinkCaption, strLinkTarget, nFlags);
}

qint64 MessageBoxFromFormatV(const QString& strFormat, const QString& strLinkCaption, const QString& strLinkTarget,
                             quint32 nFlags, std::span<const CFormatArg> args)
{
    const QString strText = FormatTextV(strFormat, args).left(kMessageBoxTextMax);
    return ShowMessageBox(0, strText, strLinkCaption, strLinkTarget, nFlags);
}

qint64 VelmMessageBoxText(const QString& strText, quint32 nFlags)
{
    return ShowMessageBox(0, strText.left(kMessageBoxTextMax), QString(), QString(), nFlags);
}

QString LimitMessageText(QString& strText)
{
    // n line feeds make n + 1 pieces, so a trailing line feed counts as an empty last line.
    const QStringList lines = strText.split(QLatin1Char('\n'));
    if (lines.size() > kMaxLines) {
        QString strCut;
        for (int i = 0; i < kMaxLines; ++i) {
            strCut += lines.at(i);
            strCut += QLatin1Char('\n');
        }
        strCut += QStringLiteral("...\n");
        strText = strCut;
    }
    if (strText.size() > kMaxCharacters)
        strText = strText.left(kMaxCharacters) + QStringLiteral("...");
    return strText;
}
