#include "SisStandIn.h"

#include <cpprest/uri.h>

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using web::json::value;

namespace
{
struct SMessage {
    const char* pszKey;
    const char* pszGerman;
    const char* pszEnglish;
};

const SMessage kMessages[] = {
    {"unauthorized", "Anmeldung erforderlich: das Token fehlt oder ist abgelaufen.",
     "Login required: the token is missing or has expired."},
    {"login_failed", "Benutzername oder Passwort ist falsch.", "The user name or the password is wrong."},
    {"client_not_found", "Der Mandant %1 wurde nicht gefunden.", "The client %1 was not found."},
    {"project_not_found", "Das Projekt %1 wurde nicht gefunden.", "The project %1 was not found."},
    {"folder_not_found", "Der Ordner %1 wurde nicht gefunden.", "The folder %1 was not found."},
    {"portfolio_not_found", "Das Portfolio %1 wurde nicht gefunden.", "The portfolio %1 was not found."},
    {"document_not_found", "Das Dokument %1 wurde nicht gefunden.", "The document %1 was not found."},
    {"link_not_found", "Die Verknüpfung %1 wurde nicht gefunden.", "The link %1 was not found."},
    {"attachment_not_found", "Der Anhang %1 wurde nicht gefunden.", "The attachment %1 was not found."},
    {"project_locked", "Das Projekt „%1“ ist von %2 gesperrt.", "The project \"%1\" is locked by %2."},
    {"stale_version", "Die Version %1 des Projekts „%2“ ist nicht mehr aktuell.",
     "Version %1 of the project \"%2\" is out of date."},
    {"reference_locked", "Der Ressourcenpool ist von %1 gesperrt.", "The resource pool is locked by %1."},
    {"too_large", "Die Datei ist zu groß: %1 MiB gesendet, der Integration Server nimmt höchstens %2 MiB an.",
     "The file is too large: %1 MiB sent, the integration server accepts at most %2 MiB."},
    {"bad_request", "Ungültige Anfrage: %1", "Bad request: %1"},
    {"request_refused", "Die Anfrage %1 wurde abgelehnt.", "The request %1 was refused."},
    {"unknown_endpoint", "Unbekannter Endpunkt: %1", "Unknown endpoint: %1"},
    {"forbidden", "Keine Berechtigung: %1", "No permission: %1"},
    {"document_task_only", "Dokumente gehören zu Vorgängen: %1 ist kein Vorgang des Projekts.",
     "Documents belong to tasks: %1 is not a task of the project."},
};

std::string FillMessage(std::string strText, const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string strMarker = "%" + std::to_string(i + 1);
        const size_t nPos = strText.find(strMarker);
        if (nPos != std::string::npos)
            strText.replace(nPos, strMarker.size(), args[i]);
    }
    return strText;
}

std::string RandomToken()
{
    static const char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string strToken;
    for (int i = 0; i < 40; ++i)
        strToken += kHex[device() % 16];
    return strToken;
}

} // namespace

CSisStandIn::CSisStandIn()
{
    Seed();
}

int CSisStandIn::Open()
{
    auto pListener = std::make_unique<CSisHttpServer>([this](SSisHttpRequest& request) { return Handle(request); });
    pListener->SetIdleSeconds(m_nIdleSeconds);
    const int nPort = pListener->Open();
    if (nPort != 0)
        m_pListener = std::move(pListener);
    return nPort;
}

void CSisStandIn::Close()
{
    if (m_pListener)
        m_pListener->Close();
    m_pListener.reset();
}

void CSisStandIn::AddUser(const std::string& strLogin, const std::string& strPassword,
                          const std::string& strDisplayName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (SSisUser& user : m_users) {
        if (user.strLogin == strLogin) {
            user.strPassword = strPassword;
            if (user.strDisplayName.empty())
                user.strDisplayName = strDisplayName;
            return;
        }
    }
    m_users.push_back({static_cast<int>(m_users.size()) + 1, strLogin, strPassword, strDisplayName});
}

SSisHttpAnswer CSisStandIn::Handle(SSisHttpRequest& request)
{
    web::uri address;
    try {
        address = web::uri(request.strTarget);
    } catch (const std::exception&) {
        return {400, std::string(), std::string()};
    }
    SSisRequest sisRequest;
    sisRequest.strMethod = request.strMethod;
    for (const std::string& strSegment : web::uri::split_path(address.path()))
        sisRequest.segments.push_back(web::uri::decode(strSegment));
    for (const auto& [strKey, strValue] : web::uri::split_query(address.query()))
        sisRequest.query[web::uri::decode(strKey)] = web::uri::decode(strValue);
    sisRequest.strContentType = request.Header("Content-Type");
    const std::string strLanguage = request.Header("Accept-Language");
    sisRequest.strLanguage = strLanguage.rfind("de", 0) == 0 ? "de" : strLanguage.rfind("ru", 0) == 0 ? "ru" : "en";
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sisRequest.segments.empty() || sisRequest.segments.front() != "_standin")
        Log(request, address.path(), address.query());
    sisRequest.strBody = std::move(request.strBody);
    return Dispatch(sisRequest, request.Header("Authorization"));
}

void CSisStandIn::Log(const SSisHttpRequest& request, const std::string& strPath, const std::string& strQuery)
{
    value entry = value::object();
    entry["method"] = value::string(request.strMethod);
    entry["path"] = value::string(strPath);
    entry["query"] = value::string(strQuery);
    for (const char* pszHeader : {"Authorization", "Accept-Language", "Content-Type", "User-Agent"}) {
        if (request.HasHeader(pszHeader))
            entry[pszHeader] = value::string(request.Header(pszHeader));
    }
    const std::string& strBody = request.strBody;
    entry["bodySize"] = value::number(static_cast<uint64_t>(strBody.size()));
    // Large uploads are logged by size only.
    if (strBody.size() <= 1024 * 1024)
        entry["body"] =
            value::string(utility::conversions::to_base64(std::vector<unsigned char>(strBody.begin(), strBody.end())));
    m_log.push_back(entry);
}

SSisAnswer CSisStandIn::Dispatch(SSisRequest& request, const std::string& strAuthorization)
{
    const std::vector<std::string>& segments = request.segments;
    if (!segments.empty() && segments.front() == "_standin")
        return Control(request);
    if (!m_nextAnswers.empty()) {
        SSisAnswer answer = std::move(m_nextAnswers.front());
        m_nextAnswers.pop_front();
        return answer;
    }
    if (segments.size() == 3 && segments[0] == "api" && segments[1] == "v1" && segments[2] == "login" &&
        request.strMethod == "POST") {
        std::error_code errorCode;
        const value body = value::parse(request.strBody, errorCode);
        if (errorCode || !body.is_object() || !body.has_string_field("username") || !body.has_string_field("password"))
            return Error(request, 400, "bad_request", "username, password");
        for (const SSisUser& user : m_users) {
            if (!user.strPassword.empty() && user.strLogin == body.at("username").as_string() &&
                user.strPassword == body.at("password").as_string()) {
                const std::string strToken = RandomToken();
                m_tokens[strToken] = user.nId;
                value answer = value::object();
                answer["token"] = value::string(strToken);
                return Json(200, answer);
            }
        }
        return Error(request, 401, "login_failed");
    }
    if (segments.size() < 2 || segments[0] != "api" || segments[1] != "v2")
        return Error(request, 404, "unknown_endpoint", "/" + (segments.empty() ? std::string() : segments[0]));
    const std::string strBearer = "Bearer ";
    const auto itToken = strAuthorization.rfind(strBearer, 0) == 0
                             ? m_tokens.find(strAuthorization.substr(strBearer.size()))
                             : m_tokens.end();
    if (itToken == m_tokens.end())
        return Error(request, 401, "unauthorized");
    request.nUserId = itToken->second;
    if (request.strBody.size() > m_nLimit) {
        auto mib = [&request](size_t nBytes) {
            char szText[32];
            std::snprintf(szText, sizeof szText, "%.1f", static_cast<double>(nBytes) / (1024.0 * 1024.0));
            std::string strText = szText;
            if (request.strLanguage != "en")
                std::replace(strText.begin(), strText.end(), '.', ',');
            return strText;
        };
        return Error(request, 413, "too_large", mib(request.strBody.size()) + "\n" + mib(m_nLimit));
    }
    if (m_nFailRequest > 0 && --m_nFailRequest == 0)
        return Error(request, 409, "request_refused", request.strMethod);
    if (m_nFailStatus != 0 && request.strMethod == m_strFailMethod) {
        std::string strPath;
        for (const std::string& strSegment : segments)
            strPath += "/" + strSegment;
        if (strPath.find(m_strFailPath) != std::string::npos) {
            value envelope = value::object();
            envelope["status"] = value::string("error");
            envelope["message"] = value::string("Refused by the test switch");
            const int nStatus = m_nFailStatus;
            m_nFailStatus = 0;
            return Json(nStatus, envelope);
        }
    }
    if (m_nNextStatus != 0) {
        const int nStatus = m_nNextStatus;
        m_nNextStatus = 0;
        if (nStatus == 204)
            return NoContent();
        value envelope = value::object();
        envelope["status"] = value::string("success");
        envelope["details"] = value::object();
        return Json(nStatus, envelope);
    }
    SSisAnswer answer = Route(request);
    if (answer.nStatus >= 200 && answer.nStatus < 300 && !m_strFault.empty()) {
        if (m_strFault == "malformed_json") {
            answer.strContentType = "application/json";
            answer.SetBody("{\"status\":\"success\",\"details\":[{\"id\":1,");
        } else if (m_strFault == "details_object") {
            answer.strContentType = "application/json";
            answer.SetBody("{\"details\":{},\"status\":\"success\"}");
        } else if (m_strFault == "wrong_content_type") {
            answer.strContentType = "text/html";
            answer.SetBody("<html><body>Maintenance</body></html>");
        }
    }
    return answer;
}

SSisAnswer CSisStandIn::Control(const SSisRequest& request)
{
    const std::string strWhat = request.segments.size() > 1 ? request.segments[1] : std::string();
    if (strWhat == "log" && request.strMethod == "GET") {
        value answer = value::object();
        answer["entries"] = value::array(m_log);
        return Json(200, answer);
    }
    if (strWhat == "connections" && request.strMethod == "GET") {
        value answer = value::object();
        answer["open"] = value::number(static_cast<uint64_t>(m_pListener ? m_pListener->OpenConnections() : 0));
        return Json(200, answer);
    }
    if (strWhat == "log" && request.strMethod == "DELETE") {
        m_log.clear();
        return NoContent();
    }
    if (strWhat == "next_answer" && request.strMethod == "POST") {
        const auto itStatus = request.query.find("status");
        if (request.query.find("queue") == request.query.end())
            m_nextAnswers.clear();
        m_nextAnswers.push_back(
            {itStatus == request.query.end() ? 200 : std::stoi(itStatus->second), "application/json", request.strBody});
        return NoContent();
    }
    if (strWhat == "switch" && request.strMethod == "POST") {
        for (const auto& [strName, strValue] : request.query) {
            if (strName == "expire")
                m_tokens.clear();
            else if (strName == "limit")
                m_nLimit = static_cast<size_t>(std::stoull(strValue));
            else if (strName == "next_status")
                m_nNextStatus = std::stoi(strValue);
            else if (strName == "fail_request")
                m_nFailRequest = std::stoi(strValue);
            else if (strName == "seed_projects")
                SeedProjects(std::stoi(strValue));
            else if (strName == "seed_folders")
                SeedFolders(std::stoi(strValue));
            else if (strName == "fail_method")
                m_strFailMethod = strValue;
            else if (strName == "fail_path")
                m_strFailPath = strValue;
            else if (strName == "fail_status")
                m_nFailStatus = std::stoi(strValue);
            else if (strName == "fault")
                m_strFault = strValue == "none" ? std::string() : strValue;
            else
                return Error(request, 400, "bad_request", strName);
        }
        return NoContent();
    }
    return Error(request, 404, "unknown_endpoint", strWhat);
}

SSisAnswer CSisStandIn::Json(int nStatus, const value& body)
{
    return {nStatus, "application/json", body.serialize()};
}

SSisAnswer CSisStandIn::Details(int nStatus, value details)
{
    value envelope = value::object();
    envelope["status"] = value::string("success");
    envelope["details"] = std::move(details);
    return Json(nStatus, envelope);
}

SSisAnswer CSisStandIn::Xml(const std::string& strXml)
{
    return {200, "application/xml; charset=utf-8", strXml};
}

SSisAnswer CSisStandIn::NoContent()
{
    return {204, std::string(), std::string()};
}

std::string CSisStandIn::Text(const SSisRequest& request, const std::string& strKey,
                              const std::string& strArgument) const
{
    std::string strText = strKey;
    for (const SMessage& message : kMessages) {
        if (strKey == message.pszKey)
            strText = request.strLanguage == "de" ? message.pszGerman : message.pszEnglish;
    }
    if (const auto itSeeded = m_messages.find(strKey); itSeeded != m_messages.end()) {
        const auto& texts = itSeeded->second;
        auto itText = texts.find(request.strLanguage);
        if (itText == texts.end())
            itText = texts.find("en");
        if (itText != texts.end())
            strText = itText->second;
    }
    std::vector<std::string> args;
    if (!strArgument.empty()) {
        const size_t nBreak = strArgument.find('\n');
        args.push_back(strArgument.substr(0, nBreak));
        if (nBreak != std::string::npos)
            args.push_back(strArgument.substr(nBreak + 1));
    }
    return FillMessage(strText, args);
}

SSisAnswer CSisStandIn::Error(const SSisRequest& request, int nStatus, const std::string& strKey,
                              const std::string& strArgument) const
{
    value envelope = value::object();
    envelope["status"] = value::string("error");
    envelope["code"] = value::number(nStatus);
    envelope["message"] = value::string(nStatus == 413 ? "Upload too large" : "An error occurred");
    envelope["details"] = value::string(Text(request, strKey, strArgument));
    return Json(nStatus, envelope);
}

void CSisStandIn::SeedFolders(int nCount)
{
    SSisClient& client = m_clients.begin()->second;
    std::vector<int> ids{client.children[0].front()};
    std::mt19937 generator(77);
    for (int i = 0; i < nCount; ++i) {
        const int nParent = ids[generator() % ids.size()];
        const SSisFolder folder{NextId(), nParent, "Folder " + std::to_string(i + 1), std::string()};
        client.folders[folder.nId] = folder;
        client.children[nParent].push_back(folder.nId);
        ids.push_back(folder.nId);
    }
}

void CSisStandIn::SeedProjects(int nCount)
{
    SSisClient& client = m_clients.begin()->second;
    std::vector<int> folderIds;
    for (const auto& [nId, folder] : client.folders)
        folderIds.push_back(nId);
    for (int i = 0; i < nCount; ++i) {
        const int nFolderId = folderIds[static_cast<size_t>(i) % folderIds.size()];
        SSisProject project;
        project.nId = NextId();
        project.nClientId = client.nId;
        project.nFolderId = nFolderId;
        project.strName = "Bulk project " + std::to_string(i + 1);
        project.strUuid = "b0000000-0000-4000-8000-" + std::to_string(100000000000LL + project.nId);
        project.strCreatedAt = Now();
        project.nCreatedUserId = 1;
        project.versions.push_back({NextId(),
                                    "<kalmoro><subproject id=\"0\" name=\"" + project.strName + "\"/></kalmoro>",
                                    "seed", 1, project.strCreatedAt, nullptr});
        m_projects[project.nId] = project;
    }
}

std::string CSisStandIn::UserName(int nUserId) const
{
    for (const SSisUser& user : m_users) {
        if (user.nId == nUserId)
            return user.strDisplayName;
    }
    return std::to_string(nUserId);
}

int CSisStandIn::UserId(const std::string& strLogin) const
{
    for (const SSisUser& user : m_users) {
        if (user.strLogin == strLogin)
            return user.nId;
    }
    return 0;
}

bool CSisStandIn::HasRight(const SSisClient& client, int nUserId, const std::string& strRight)
{
    const auto it = client.rights.find(nUserId);
    return it == client.rights.end() || it->second.count(strRight) > 0;
}

std::string CSisStandIn::Now() const
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}
