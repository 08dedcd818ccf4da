// The routes of the stand-in integration server, below /api/v2.
#include "SisMultipart.h"
#include "SisStandIn.h"

#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QString>

#include <algorithm>
#include <sstream>

using web::json::value;

namespace
{
bool ParseId(const std::string& strText, int& nId)
{
    if (strText.empty() || strText.size() > 10 || !std::all_of(strText.begin(), strText.end(), ::isdigit))
        return false;
    nId = std::stoi(strText);
    return true;
}

std::vector<int> ParseIdList(const std::string& strText)
{
    std::vector<int> ids;
    std::string strToken;
    std::stringstream stream(strText);
    while (std::getline(stream, strToken, ',')) {
        int nId = 0;
        if (ParseId(strToken, nId))
            ids.push_back(nId);
    }
    return ids;
}

std::string JoinIds(const std::vector<int>& ids)
{
    std::string strText;
    for (const int nId : ids)
        strText += (strText.empty() ? "" : ",") + std::to_string(nId);
    return strText;
}

// The start tag of the document element: [begin, end) of its text.
bool RootTag(const std::string& strXml, size_t& nBegin, size_t& nEnd)
{
    size_t nPos = 0;
    while ((nPos = strXml.find('<', nPos)) != std::string::npos) {
        if (strXml.compare(nPos, 2, "<?") == 0 || strXml.compare(nPos, 2, "<!") == 0) {
            nPos = strXml.find('>', nPos);
            if (nPos == std::string::npos)
                return false;
            continue;
        }
        nBegin = nPos;
        nEnd = strXml.find('>', nPos);
        return nEnd != std::string::npos;
    }
    return false;
}

// The text with the document element's attribute set to the value.
std::string WithRootAttribute(std::string strXml, const std::string& strName, const std::string& strValue)
{
    size_t nBegin = 0;
    size_t nEnd = 0;
    if (!RootTag(strXml, nBegin, nEnd))
        return strXml;
    const std::string strKey = " " + strName + "=\"";
    const size_t nOld = strXml.find(strKey, nBegin);
    if (nOld != std::string::npos && nOld < nEnd) {
        const size_t nClose = strXml.find('"', nOld + strKey.size());
        strXml.erase(nOld, nClose + 1 - nOld);
    }
    size_t nNameEnd = nBegin + 1;
    while (nNameEnd < strXml.size() && !std::isspace(static_cast<unsigned char>(strXml[nNameEnd])) &&
           strXml[nNameEnd] != '>' && strXml[nNameEnd] != '/')
        ++nNameEnd;
    strXml.insert(nNameEnd, strKey + strValue + "\"");
    return strXml;
}

// An attribute of the first start tag named strTag whose attributes satisfy the filter
// attribute (or any tag when the filter is empty).
std::string TagAttribute(const std::string& strXml, const std::string& strTag, const std::string& strFilter,
                         const std::string& strName)
{
    size_t nPos = 0;
    while ((nPos = strXml.find("<" + strTag, nPos)) != std::string::npos) {
        const size_t nEnd = strXml.find('>', nPos);
        if (nEnd == std::string::npos)
            return std::string();
        const std::string strTagText = strXml.substr(nPos, nEnd - nPos);
        nPos = nEnd;
        if (!strFilter.empty() && strTagText.find(strFilter) == std::string::npos)
            continue;
        const std::string strKey = " " + strName + "=\"";
        const size_t nValue = strTagText.find(strKey);
        if (nValue == std::string::npos)
            return std::string();
        const size_t nStart = nValue + strKey.size();
        return strTagText.substr(nStart, strTagText.find('"', nStart) - nStart);
    }
    return std::string();
}

std::string WithoutDeclaration(const std::string& strXml)
{
    if (strXml.rfind("<?xml", 0) != 0)
        return strXml;
    const size_t nEnd = strXml.find("?>");
    size_t nStart = nEnd == std::string::npos ? 0 : nEnd + 2;
    while (nStart < strXml.size() && std::isspace(static_cast<unsigned char>(strXml[nStart])))
        ++nStart;
    return strXml.substr(nStart);
}
} // namespace

SSisAnswer CSisStandIn::Route(SSisRequest& request)
{
    const std::vector<std::string>& segments = request.segments;
    if (segments.size() == 4 && segments[2] == "parameters" && request.strMethod == "GET") {
        const auto it = m_parameters.find(segments[3]);
        value details = value::object();
        details["value"] = value::string(it != m_parameters.end() ? it->second : request.query["default_value"]);
        return Details(200, details);
    }
    if (segments.size() < 3 || segments[2] != "clients")
        return Error(request, 404, "unknown_endpoint", segments.size() > 2 ? segments[2] : std::string());
    if (segments.size() == 3 && request.strMethod == "GET") {
        value list = value::array();
        const auto itPermission = request.query.find("permission");
        for (const auto& [nId, client] : m_clients) {
            if (itPermission != request.query.end() && !HasRight(client, request.nUserId, itPermission->second))
                continue;
            value entry = value::object();
            entry["id"] = value::number(nId);
            entry["name"] = value::string(client.strName);
            entry["description"] = value::string(client.strDescription);
            list[list.size()] = entry;
        }
        return Details(200, list);
    }
    int nClientId = 0;
    if (!ParseId(segments[3], nClientId) || !m_clients.count(nClientId))
        return Error(request, 404, "client_not_found", segments[3]);
    return RouteClient(request, m_clients[nClientId]);
}

SSisAnswer CSisStandIn::RouteClient(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string strArea = segments.size() > 4 ? segments[4] : std::string();
    const std::string& strMethod = request.strMethod;
    if (segments.size() == 4 && strMethod == "GET") {
        value details = value::object();
        details["id"] = value::number(client.nId);
        details["name"] = value::string(client.strName);
        details["description"] = value::string(client.strDescription);
        return Details(200, details);
    }
    if (strArea == "tags" && segments.size() == 6 && strMethod == "GET") {
        const auto it = client.tags.find(segments[5]);
        value details = value::object();
        details["tag"] = value::string(it != client.tags.end() ? it->second : request.query["default_value"]);
        return Details(200, details);
    }
    if (strArea == "permissions" && segments.size() == 5 && strMethod == "GET") {
        // The user's rights as the seeds give them, else every right.
        std::vector<std::string> rights{"ReferenceRead",
                                        "ProjectRead",
                                        "ProjectModify",
                                        "ProjectCreate",
                                        "ROLE_DMS_DOCUMENT_READ",
                                        "ROLE_DMS_DOCUMENT_CREATE",
                                        "ROLE_DMS_DOCUMENT_MODIFY",
                                        "ROLE_DMS_DOCUMENT_DELETE"};
        if (const auto it = client.rights.find(request.nUserId); it != client.rights.end())
            rights.assign(it->second.begin(), it->second.end());
        value list = value::array();
        for (const std::string& strRight : rights) {
            value permission = value::object();
            permission["name"] = value::string(strRight);
            permission["value"] = value::string("1");
            list[list.size()] = permission;
        }
        return Details(200, list);
    }
    if ((strArea == "config" || strArea == "favorites" || strArea == "signatures") && strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts || !parts->bHasFile)
            return Error(request, 400, "bad_request", "multipart");
        if (strArea == "config")
            client.strConfigXml = parts->strFileData;
        else if (strArea == "favorites")
            client.strFavoritesXml = parts->strFileData;
        else
            client.signatures[segments.size() > 5 ? std::atoi(segments[5].c_str()) : 0] = parts->strFileData;
        return Details(200, value::object());
    }
    if (strArea == "projects")
        return RouteProjects(request, client);
    if (strArea == "reference")
        return RouteReference(request, client);
    if (strArea == "folders")
        return RouteFolders(request, client);
    if (strArea == "portfolios")
        return RoutePortfolios(request, client);
    if (strArea == "links")
        return RouteLinks(request, client);
    if (strArea == "attachments")
        return RouteAttachments(request, client);
    if (strArea == "dms")
        return RouteDms(request, client);
    return Error(request, 404, "unknown_endpoint", strArea);
}

value CSisStandIn::ProjectJson(const SSisProject& project) const
{
    value entry = value::object();
    entry["id"] = value::number(project.nId);
    entry["versionId"] = value::number(project.versions.back().nVersionId);
    entry["uuid"] = value::string(project.strUuid);
    entry["name"] = value::string(project.strName);
    entry["description"] = value::string(std::string());
    entry["folderId"] = value::number(project.nFolderId);
    entry["createdAt"] = value::string(project.strCreatedAt);
    entry["createdUserId"] = value::number(project.nCreatedUserId);
    entry["createdUserName"] = value::string(UserName(project.nCreatedUserId));
    entry["notes"] = value::string(project.versions.back().strNotes);
    entry["isTemplate"] = value::boolean(project.bTemplate);
    entry["isReadOnly"] = value::boolean(false);
    if (project.nLockUserId >= 0) {
        entry["lockAt"] = value::string(project.strLockAt);
        entry["lockUserId"] = value::number(project.nLockUserId);
        entry["lockUserName"] = value::string(UserName(project.nLockUserId));
    }
    return entry;
}

SSisAnswer CSisStandIn::RouteProjects(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    const std::string strSub = segments.size() > 5 ? segments[5] : std::string();
    if (segments.size() == 5 && strMethod == "GET") {
        value list = value::array();
        for (const auto& [nId, project] : m_projects) {
            if (project.nClientId == client.nId)
                list[list.size()] = ProjectJson(project);
        }
        return Details(200, std::move(list));
    }
    if (segments.size() == 5 && strMethod == "POST")
        return UploadProject(request, client);
    if (strSub == "lock" && segments.size() == 6 && (strMethod == "POST" || strMethod == "DELETE"))
        return LockProjects(request, client, strMethod == "POST");
    if (strSub == "bulk" && segments.size() == 6 && strMethod == "POST")
        return UploadProjectsBulk(request, client);
    if (strSub == "bulk" && segments.size() == 6 && strMethod == "GET") {
        std::string strXml = "<projects>";
        for (const int nId : ParseIdList(request.query["project_ids"])) {
            const auto it = m_projects.find(nId);
            if (it == m_projects.end() || it->second.nClientId != client.nId)
                return Error(request, 404, "project_not_found", std::to_string(nId));
            const SSisProject& project = it->second;
            strXml +=
                WithRootAttribute(WithRootAttribute(WithoutDeclaration(project.versions.back().strXml), "version_id",
                                                    std::to_string(project.versions.back().nVersionId)),
                                  "project_id", std::to_string(nId));
        }
        return Xml(strXml + "</projects>");
    }
    int nProjectId = 0;
    if (!ParseId(strSub, nProjectId) || !m_projects.count(nProjectId) || m_projects[nProjectId].nClientId != client.nId)
        return Error(request, 404, "project_not_found", strSub);
    SSisProject& project = m_projects[nProjectId];
    if (segments.size() == 6 && strMethod == "GET") {
        SSisProjectVersion* pVersion = &project.versions.back();
        if (request.query.count("version_id")) {
            pVersion = nullptr;
            for (SSisProjectVersion& version : project.versions) {
                if (std::to_string(version.nVersionId) == request.query["version_id"])
                    pVersion = &version;
            }
            if (!pVersion)
                return Error(request, 404, "project_not_found", strSub + " / " + request.query["version_id"]);
        }
        return VersionXml(*pVersion);
    }
    if (segments.size() == 6 && strMethod == "DELETE") {
        if (project.nLockUserId >= 0 && project.nLockUserId != request.nUserId)
            return Error(request, 409, "project_locked", project.strName + "\n" + UserName(project.nLockUserId));
        m_projects.erase(nProjectId);
        return NoContent();
    }
    if (segments.size() == 7 && segments[6] == "version" && strMethod == "GET") {
        value details = value::object();
        details["versionId"] = value::number(project.versions.back().nVersionId);
        return Details(200, details);
    }
    if (segments.size() == 7 && segments[6] == "history" && strMethod == "GET") {
        value list = value::array();
        for (const SSisProjectVersion& version : project.versions) {
            value entry = value::object();
            entry["id"] = value::number(version.nVersionId);
            entry["lockAt"] = value::string(version.strCreatedAt);
            entry["lockUserId"] = value::number(version.nUserId);
            entry["lockUserName"] = value::string(UserName(version.nUserId));
            entry["notes"] = value::string(version.strNotes);
            list[list.size()] = entry;
        }
        return Details(200, list);
    }
    return Error(request, 404, "unknown_endpoint", "projects");
}

SSisAnswer CSisStandIn::UploadProject(SSisRequest& request, SSisClient& client)
{
    auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
    if (!parts || !parts->bHasFile)
        return Error(request, 400, "bad_request", "multipart");
    const auto field = [&parts](const char* pszName) {
        const auto it = parts->fields.find(pszName);
        return it == parts->fields.end() ? std::string() : it->second;
    };
    int nProjectId = -1;
    int nVersionId = -1;
    int nFolderId = -1;
    if (!field("projectId").empty() && !ParseId(field("projectId"), nProjectId))
        return Error(request, 400, "bad_request", "projectId");
    if (!field("versionId").empty() && !ParseId(field("versionId"), nVersionId))
        return Error(request, 400, "bad_request", "versionId");
    if (!field("folderId").empty() && !ParseId(field("folderId"), nFolderId))
        return Error(request, 400, "bad_request", "folderId");
    SSisProjectVersion version{NextId(), std::move(parts->strFileData), field("notes"), request.nUserId, Now(),
                               nullptr};
    const int nNewVersionId = version.nVersionId;
    if (nProjectId < 0) {
        if (!client.folders.count(nFolderId))
            return Error(request, 404, "folder_not_found", std::to_string(nFolderId));
        SSisProject project;
        project.nId = NextId();
        project.nClientId = client.nId;
        project.nFolderId = nFolderId;
        project.strName = TagAttribute(version.strXml, "subproject", "id=\"0\"", "name");
        project.strUuid = TagAttribute(version.strXml, "subproject", "id=\"0\"", "uuid");
        project.bTemplate = field("template") == "true";
        project.strCreatedAt = version.strCreatedAt;
        project.nCreatedUserId = request.nUserId;
        KeepDownload(version);
        project.versions.push_back(std::move(version));
        nProjectId = project.nId;
        m_projects[project.nId] = std::move(project);
    } else {
        const auto it = m_projects.find(nProjectId);
        if (it == m_projects.end() || it->second.nClientId != client.nId)
            return Error(request, 404, "project_not_found", std::to_string(nProjectId));
        SSisProject& project = it->second;
        if (project.nLockUserId >= 0 && project.nLockUserId != request.nUserId)
            return Error(request, 409, "project_locked", project.strName + "\n" + UserName(project.nLockUserId));
        if (nVersionId >= 0 && nVersionId != project.versions.back().nVersionId)
            return Error(request, 409, "stale_version", std::to_string(nVersionId) + "\n" + project.strName);
        if (nFolderId >= 0 && client.folders.count(nFolderId))
            project.nFolderId = nFolderId;
        KeepDownload(version);
        project.versions.push_back(std::move(version));
    }
    value details = value::object();
    details["projectId"] = value::number(nProjectId);
    details["versionId"] = value::number(nNewVersionId);
    return Details(201, details);
}

SSisAnswer CSisStandIn::UploadProjectsBulk(SSisRequest& request, SSisClient& client)
{
    const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
    if (!parts || !parts->bHasFile)
        return Error(request, 400, "bad_request", "multipart");
    const CXmlDocument document = CXmlDocument::Create();
    if (!document.LoadXml(
            QString::fromUtf8(parts->strFileData.data(), static_cast<qsizetype>(parts->strFileData.size()))))
        return Error(request, 400, "bad_request", "XML");
    value successes = value::array();
    value errors = value::array();
    const CXmlNode root = document.GetDocumentElement();
    for (CXmlNode child = root ? root.GetFirstChild() : CXmlNode(); child; child = child.GetNextSibling()) {
        if (!child.IsElement())
            continue;
        const int nProjectId = child.GetAttribute(u"project_id").toInt();
        const auto it = m_projects.find(nProjectId);
        value result = value::object();
        result["projectId"] = value::number(nProjectId);
        if (it == m_projects.end() || it->second.nClientId != client.nId) {
            result["message"] = value::string(Text(request, "project_not_found", std::to_string(nProjectId)));
            errors[errors.size()] = result;
            continue;
        }
        SSisProject& project = it->second;
        if (project.nLockUserId >= 0 && project.nLockUserId != request.nUserId) {
            result["message"] =
                value::string(Text(request, "project_locked", project.strName + "\n" + UserName(project.nLockUserId)));
            errors[errors.size()] = result;
            continue;
        }
        child.RemoveAttribute(u"project_id");
        child.RemoveAttribute(u"version_id");
        project.versions.push_back({NextId(), child.GetXml().toStdString(),
                                    parts->fields.count("notes") ? parts->fields.at("notes") : std::string(),
                                    request.nUserId, Now(), nullptr});
        result["versionId"] = value::number(project.versions.back().nVersionId);
        successes[successes.size()] = result;
    }
    value details = value::object();
    details["successes"] = successes;
    details["errors"] = errors;
    return Details(200, details);
}

SSisAnswer CSisStandIn::LockProjects(SSisRequest& request, SSisClient& client, bool bLock)
{
    const std::vector<int> ids = ParseIdList(request.query["project_ids"]);
    if (ids.empty())
        return Error(request, 400, "bad_request", "project_ids");
    value conflicts = value::array();
    for (const int nId : ids) {
        const auto it = m_projects.find(nId);
        if (it == m_projects.end() || it->second.nClientId != client.nId)
            return Error(request, 404, "project_not_found", std::to_string(nId));
        const SSisProject& project = it->second;
        if (bLock && project.nLockUserId >= 0 && project.nLockUserId != request.nUserId) {
            value conflict = value::object();
            conflict["projectId"] = value::number(nId);
            conflict["message"] =
                value::string(Text(request, "project_locked", project.strName + "\n" + UserName(project.nLockUserId)));
            conflicts[conflicts.size()] = conflict;
        }
    }
    if (conflicts.size() > 0) {
        value envelope = value::object();
        envelope["code"] = value::number(409);
        envelope["message"] = value::string("An error occurred");
        envelope["details"] = conflicts;
        return Json(409, envelope);
    }
    for (const int nId : ids) {
        SSisProject& project = m_projects[nId];
        if (bLock) {
            project.nLockUserId = request.nUserId;
            project.strLockAt = Now();
        } else if (project.nLockUserId == request.nUserId) {
            project.nLockUserId = -1;
            project.strLockAt.clear();
        }
    }
    if (!bLock)
        return NoContent();
    value details = value::object();
    details["projectIds"] = value::string(JoinIds(ids));
    return Details(200, details);
}

SSisAnswer CSisStandIn::RouteReference(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    const std::string strSub = segments.size() > 5 ? segments[5] : std::string();
    if (segments.size() == 5 && strMethod == "GET")
        return Xml(WithRootAttribute(client.strReferenceXml, "version_id", std::to_string(client.nReferenceVersion)));
    const bool bLockedByOther = client.nReferenceLockUserId >= 0 && client.nReferenceLockUserId != request.nUserId;
    if (segments.size() == 5 && strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts || !parts->bHasFile)
            return Error(request, 400, "bad_request", "multipart");
        if (bLockedByOther)
            return Error(request, 409, "reference_locked", UserName(client.nReferenceLockUserId));
        client.strReferenceXml = parts->strFileData;
        client.nReferenceVersion = NextId();
        value details = value::object();
        details["versionId"] = value::number(client.nReferenceVersion);
        return Details(201, details);
    }
    if (strSub == "version" && strMethod == "GET") {
        value details = value::object();
        details["versionId"] = value::number(client.nReferenceVersion);
        return Details(200, details);
    }
    if (strSub == "lock" && (strMethod == "POST" || strMethod == "DELETE")) {
        if (bLockedByOther)
            return Error(request, 409, "reference_locked", UserName(client.nReferenceLockUserId));
        client.nReferenceLockUserId = strMethod == "POST" ? request.nUserId : -1;
        return strMethod == "POST" ? Details(200, value::object()) : NoContent();
    }
    return Error(request, 404, "unknown_endpoint", "reference");
}

void CSisStandIn::KeepDownload(SSisProjectVersion& version)
{
    if (!version.pDownload)
        version.pDownload = std::make_shared<const std::string>(
            WithRootAttribute(version.strXml, "version_id", std::to_string(version.nVersionId)));
}

SSisAnswer CSisStandIn::VersionXml(SSisProjectVersion& version)
{
    KeepDownload(version);
    SSisAnswer answer = Xml(std::string());
    answer.pSharedBody = version.pDownload;
    return answer;
}
