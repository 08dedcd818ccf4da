#include "Main/UpdateCheck.h"

#include "BaseCalss/document/StartupValues.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/RestExchange.h"

#include <QDateTime>

#include <cpprest/http_client.h>

namespace
{
const QString g_strSettingsKey = QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\Settings");

// Texts of the found element: its text and its "url" attribute.
SUpdateNotice NoticeOf(const CXmlNode& node)
{
    SUpdateNotice notice;
    notice.bFound = true;
    notice.strText = node.GetText();
    const CXmlNode url = node.SelectSingleNode(u"@url");
    if (!url.IsNull())
        notice.strUrl = url.GetText();
    return notice;
}
} // namespace

SUpdateNotice FindUpdateNotice(const QByteArray& document, const SUpdateVersion& v)
{
    try {
        const CXmlDocument xml = CXmlDocument::Create();
        InitDocumentXML(xml);
        if (!xml.LoadBytes(document))
            return {};
        const CXmlNode root = xml.GetDocumentElement();
        if (root.IsNull())
            return {};
        const QString strUpgrade =
            QStringLiteral("/qp/upgrade[(@major>%1 or (@major=%1 and @minor>%2)) and @language=%3 and @type=%4]")
                .arg(v.nMajor)
                .arg(v.nMinor)
                .arg(v.nLanguage)
                .arg(v.nType);
        if (const CXmlNode node = root.SelectSingleNode(strUpgrade); !node.IsNull())
            return NoticeOf(node);
        const QString strUpdate =
            QStringLiteral("/qp/update[@major=%1 and @minor=%2 and @build>%3 and @language=%4 and @type=%5]")
                .arg(v.nMajor)
                .arg(v.nMinor)
                .arg(v.nBuild)
                .arg(v.nLanguage)
                .arg(v.nType);
        if (const CXmlNode node = root.SelectSingleNode(strUpdate); !node.IsNull())
            return NoticeOf(node);
    } catch (...) {
        // A failure of the parser ends the check quietly.
    }
    return {};
}

qint32 NextUpdateCheckTime(qint64 nNow)
{
    return qint32(quint32(quint64((nNow / 86400 + 7) * 86400)));
}

QByteArray FetchUpdateDocument(const QString& strUrl, const CRestLimits& limits, bool& bOk)
{
    bOk = false;
    try {
        web::http::client::http_client_config config;
        config.set_timeout(limits.LibraryTimeout());
        config.set_max_redirects(0);
        web::http::client::http_client client(web::uri(utility::conversions::to_string_t(strUrl.toStdString())),
                                              config);
        web::http::http_request request(web::http::methods::GET);
        web::http::http_response response = ExchangeWithinLimits(client, request, limits);
        if (response.status_code() != web::http::status_codes::OK)
            return {};
        const std::vector<unsigned char> bytes = response.extract_vector().get();
        bOk = true;
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    } catch (...) {
        return {};
    }
}

CUpdateCheck::CUpdateCheck()
    : m_strUrl(LoadResourceString(26551)), m_version{g_wVersionMajor, g_wVersionMinor, g_wVersionBuild, g_wLanguage,
                                                     kUpdateInstallationType},
      m_now([] { return QDateTime::currentSecsSinceEpoch(); })
{
    // An update document is small; a slow or huge answer is not waited for.
    m_limits = CRestLimits::FromValues(10, 30, 30, 1);
}

CUpdateCheck::EOutcome CUpdateCheck::Run()
{
    const qint64 nNow = m_now();
    EOutcome outcome = FirstTime;
    {
        CRegistryKey key;
        if (!key.SetRootKey(HKEY_CURRENT_USER, KEY_READ) || !key.SetKey(g_strSettingsKey))
            return NoSettingsKey;
        const QString strValue = QString::fromUtf16(kCheckUpdateTimeValue);
        if (key.HasValue(strValue)) {
            if (qint64(key.ReadInt(strValue, 0)) > nNow)
                return NotDue;
            outcome = Unreadable;
        }
    }
    if (outcome == Unreadable && !m_strUrl.isEmpty()) {
        bool bFetched = false;
        const QByteArray document = FetchUpdateDocument(m_strUrl, m_limits, bFetched);
        if (bFetched) {
            const SUpdateNotice notice = FindUpdateNotice(document, m_version);
            outcome = notice.bFound ? Shown : NoNotice;
            // Shown as it stands: the service's text is never a format.
            if (notice.bFound)
                VelmMessageBoxLinkText(notice.strText, notice.strUrl, notice.strUrl, MB_ICONINFORMATION);
        }
    }
    CRegistryKey key;
    key.SetLazy(false);
    if (key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE) && key.SetKey(g_strSettingsKey, true))
        key.WriteInt(QString::fromUtf16(kCheckUpdateTimeValue), NextUpdateCheckTime(nNow));
    return outcome;
}

void OnCheckUpdate(CMainFrame*)
{
    CUpdateCheck check;
    check.Run();
}
