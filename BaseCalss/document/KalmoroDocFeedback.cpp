#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/EnumTexts.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"

#include <QUrl>

#include <cpprest/http_client.h>
#include <cpprest/uri.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

constexpr unsigned nIdsBuildText = 25978;
constexpr int nFeedbackTimeoutSeconds = 30;

// A body given as bytes: cpprest's text and JSON bodies read their char buffer through a
// stream of unsigned char, a call through the wrong type that the sanitizers stop at.
void SetBodyBytes(web::http::http_request& request, const std::string& strBody, const std::string& strContentType)
{
    std::vector<unsigned char> bytes(strBody.begin(), strBody.end());
    const auto nLength = bytes.size();
    request.set_body(concurrency::streams::bytestream::open_istream(std::move(bytes)), nLength, strContentType);
}

std::string Utf8(const QString& strText)
{
    return strText.toStdString();
}

// A value percent-encoded as URI data.
QString EncodeData(const QString& strValue)
{
    return QString::fromStdString(web::uri::encode_data_string(Utf8(strValue)));
}

} // namespace

QString CKalmoroDoc::s_strFeedbackSite = QStringLiteral("https://www.velmorax.com/");

QString CKalmoroDoc::BuildFeedbackBody(const QString& strSite, const QString& strName, const QString& strEmail,
                                       const QString& strNotes)
{
    const QString strHost = QUrl(strSite).host();
    const QString strBuild = FormatResourceString(nIdsBuildText, int(g_nBuildNumber));
    QString strBody = QStringLiteral("subject=") + EncodeData(QStringLiteral("feedback"));
    strBody += QStringLiteral("&address=") + EncodeData(strHost);
    strBody += QStringLiteral("&success=") + EncodeData(strSite);
    strBody += QStringLiteral("&error=") + EncodeData(strSite);
    strBody += QStringLiteral("&build=") + EncodeData(strBuild);
    strBody += QStringLiteral("&language=") + EncodeData(GetLanguageCode(g_nLanguageId));
    strBody += QStringLiteral("&name=") + EncodeData(strName);
    strBody += QStringLiteral("&email=") + EncodeData(strEmail);
    strBody += QStringLiteral("&notes=") + EncodeData(strNotes);
    return strBody;
}

bool CKalmoroDoc::SendFeedback(const QString& strName, const QString& strEmail, const QString& strNotes)
{
    const QString strSite = s_strFeedbackSite;
    const QString strBody = BuildFeedbackBody(strSite, strName, strEmail, strNotes);
    try {
        web::http::client::http_client_config config;
        config.set_timeout(std::chrono::seconds(nFeedbackTimeoutSeconds));
        // A redirect is the site's answer that the form arrived: it is not followed.
        config.set_max_redirects(0);
        web::http::client::http_client client(Utf8(strSite), config);
        web::http::http_request request(web::http::methods::POST);
        request.set_request_uri("submit.php");
        SetBodyBytes(request, Utf8(strBody), "application/x-www-form-urlencoded");
        const web::http::status_code nStatus = client.request(request).get().status_code();
        return nStatus == 200 || nStatus == 301 || nStatus == 302 || nStatus == 303;
    } catch (const std::exception& error) {
        theLogger.Log(2000, u"CKalmoroDoc::SendFeedback: %s", QString::fromLocal8Bit(error.what()));
        return false;
    } catch (...) {
        return false;
    }
}
