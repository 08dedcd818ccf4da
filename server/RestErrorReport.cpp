#include "server/RestErrorReport.h"

#include "server/RestAnswerTooLarge.h"
#include "server/RestClientError.h"
#include "server/RestHttpError.h"
#include "server/RestRedirectError.h"
#include "server/RestText.h"

#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <cpprest/json.h>

QString g_strLastRestError;
QString g_strMcpRestError;
int g_nMcpRestStatus = 0;
QString g_strRestErrorProject;
int g_nRestErrorProjectTextId = 26690;
bool g_bSuppressRestErrorBox = false;

namespace
{
constexpr unsigned kStatusTextId = 26696;
constexpr int kProjectLineTextId = 26690;
constexpr unsigned kTooLargeBodyTextId = 26770;
constexpr unsigned kTooLargeParsedTextId = 26771;
constexpr unsigned kRedirectTextId = 26772;
constexpr unsigned kNoTargetTextId = 26773;
constexpr unsigned kUnknownErrorTextId = 26782;

// An exception's own text; a text that is not valid UTF-8 is still shown, not dropped.
QString ErrorOwnText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}
} // namespace

void DBReportError(const QString& strText, bool bShow)
{
    if (g_bMcpCallRunning) {
        g_strMcpRestError = strText;
        g_nMcpRestStatus = 0;
        if (bShow && g_bMcpDialogRecording)
            VelmMessageBoxText(strText, MB_OK | MB_ICONERROR);
        return;
    }
    g_strLastRestError = strText;
    if (bShow && !g_bSuppressRestErrorBox)
        VelmMessageBoxText(strText, MB_OK | MB_ICONERROR);
}

void DBReportException(const std::exception& error, bool bShow)
{
    if (g_bMcpCallRunning) {
        // An HTTP error reaches the MCP client as the raw text with the server's body.
        const CRestHttpError* pHttpError = dynamic_cast<const CRestHttpError*>(&error);
        DBReportError(pHttpError ? ErrorOwnText(error) : RestErrorUserText(error), bShow);
        if (pHttpError)
            g_nMcpRestStatus = pHttpError->m_status;
        return;
    }
    QString strText;
    try {
        strText = DBHttpErrorText(error, g_strRestErrorProject, g_nRestErrorProjectTextId);
    } catch (...) {
        // The report of a failure never becomes a failure of its own.
        strText = ErrorOwnText(error);
    }
    DBReportError(strText, bShow);
}

void DBReportUnknownException(bool bShow)
{
    DBReportError(LoadResourceString(kUnknownErrorTextId), bShow);
}

QString RestErrorUserText(const std::exception& error)
{
    if (const auto* pClientError = dynamic_cast<const CRestClientError*>(&error))
        return pClientError->UserText();
    if (const auto* pRedirect = dynamic_cast<const CRestRedirectError*>(&error)) {
        const QString strTarget = pRedirect->m_target.empty() ? LoadResourceString(kNoTargetTextId)
                                                              : Utf8ToMessageText(pRedirect->m_target);
        return FormatResourceString(kRedirectTextId, pRedirect->m_status, strTarget);
    }
    if (const auto* pTooLarge = dynamic_cast<const CRestAnswerTooLarge*>(&error)) {
        const bool bParsed = pTooLarge->m_what == CRestAnswerTooLarge::EWhat::Parsed;
        const QString strSize = QString::number(pTooLarge->m_size);
        const QString strLimit = QString::number(pTooLarge->m_limit);
        return bParsed ? FormatResourceString(kTooLargeParsedTextId, strSize, strLimit)
                       : FormatResourceString(kTooLargeBodyTextId, strLimit, strSize);
    }
    return ErrorOwnText(error);
}

QString DBHttpErrorText(const std::exception& error, const QString& strProject, int nFormatId)
{
    const CRestHttpError* pHttpError = dynamic_cast<const CRestHttpError*>(&error);
    if (!pHttpError)
        return RestErrorUserText(error);
    QString strMessage = DBErrorBodyMessage(pHttpError->m_body);
    if (strMessage.isEmpty())
        strMessage = FormatResourceString(kStatusTextId, pHttpError->m_status);
    if (!strProject.isEmpty()) {
        const unsigned nId = static_cast<unsigned>(nFormatId == 0 ? kProjectLineTextId : nFormatId);
        strMessage = FormatResourceString(nId, strProject) + QStringLiteral("\n\n") + strMessage;
    }
    return strMessage;
}

QString DBErrorBodyMessage(const std::string& strBody)
{
    const web::json::value body = ParseMessageJson(strBody);
    if (!body.is_object() || !body.has_field("details"))
        return QString();
    const web::json::value& details = body.at("details");
    QString strResult;
    if (details.is_string()) {
        strResult = Utf8ToMessageText(details.as_string());
    } else if (details.is_array()) {
        for (const web::json::value& element : details.as_array()) {
            if (element.is_object() && element.has_field("message") && element.at("message").is_string())
                strResult += Utf8ToMessageText(element.at("message").as_string()) + QLatin1Char('\n');
        }
    }
    strResult = strResult.trimmed();
    if (strResult.contains(QLatin1String("__set_state")))
        return QString();
    return strResult;
}
