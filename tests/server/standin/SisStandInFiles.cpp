// Links, attachments, document management and the seed of the stand-in integration server.
#include "SisMultipart.h"
#include "SisStandIn.h"

#include "foundation/ProgramFolders.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

int OptionalId(const std::map<std::string, std::string>& values, const char* pszKey)
{
    const auto it = values.find(pszKey);
    int nId = -1;
    return it != values.end() && ParseId(it->second, nId) ? nId : -1;
}

// The seeded project: project XML as the program writes it (tests/data/server, which the build
// puts beside the stand-in as standin-data), read once.
// Each seeded project gets it with its own name and with UUIDs of its own, so that projects
// opened together never share one.
const CXmlDocument& SeedDocument()
{
    static const CXmlDocument document = [] {
        CXmlDocument loaded = CXmlDocument::Create();
        const QString strPath = GetModuleFolder() + QStringLiteral("/standin-data/seed-project.xml");
        if (!loaded.Load(strPath) || loaded.GetDocumentElement().SelectSingleNode(u"subproject").IsNull()) {
            std::fprintf(stderr, "velmsis: no seed project in %s\n", qPrintable(strPath));
            std::exit(2);
        }
        return loaded;
    }();
    return document;
}

// The seed with the name and a UUID block of its own: the project's UUID is the first.
std::string SeedProjectXml(const std::string& strName, int nProjectId, std::string& strUuid)
{
    const CXmlDocument copy = CXmlDocument::Create();
    copy.LoadXml(SeedDocument().GetXml());
    const CXmlNode subproject = copy.GetDocumentElement().SelectSingleNode(u"subproject");
    subproject.SetAttribute(u"name", QString::fromStdString(strName));
    const CXmlNodeList elements = copy.SelectNodes(u"//*[ @uuid ]");
    for (int i = 0; i < elements.GetLength(); ++i)
        elements.GetItem(i).SetAttribute(
            u"uuid", QString::asprintf("5a1e0000-0000-4000-8000-%06d%06d", nProjectId % 1000000, i));
    strUuid = GetAttributStringXML(subproject, u"uuid").toStdString();
    return copy.GetXml().toStdString();
}
// Whether the project XML holds a task element of that uuid.
bool HoldsTask(const std::string& strXml, const std::string& strUuid)
{
    const std::string strKey = " uuid=\"" + strUuid + "\"";
    for (size_t nPos = strXml.find("<task"); nPos != std::string::npos; nPos = strXml.find("<task", nPos + 1)) {
        const char chNext = nPos + 5 < strXml.size() ? strXml[nPos + 5] : '>';
        if (chNext != ' ' && chNext != '>' && chNext != '/' && chNext != '\n' && chNext != '\t')
            continue;
        const size_t nEnd = strXml.find('>', nPos);
        if (nEnd == std::string::npos)
            return false;
        if (strXml.substr(nPos, nEnd - nPos).find(strKey) != std::string::npos)
            return true;
    }
    return false;
}
} // namespace

SSisAnswer CSisStandIn::RouteLinks(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    if (segments.size() == 5 && strMethod == "GET")
        return Details(200, value::array(client.links));
    if (segments.size() == 5 && strMethod == "POST") {
        std::error_code errorCode;
        const value body = value::parse(request.strBody, errorCode);
        if (errorCode || !body.is_object() || !body.has_string_field("startTaskUuid") ||
            !body.has_string_field("finishTaskUuid"))
            return Error(request, 400, "bad_request", "startTaskUuid, finishTaskUuid");
        value link = body;
        link["confirmed"] = value::boolean(false);
        // A link is known by its two tasks: storing it again replaces it.
        const std::string strStart = body.at("startTaskUuid").as_string();
        const std::string strFinish = body.at("finishTaskUuid").as_string();
        const auto it = std::find_if(client.links.begin(), client.links.end(), [&](const value& other) {
            return other.at("startTaskUuid").as_string() == strStart &&
                   other.at("finishTaskUuid").as_string() == strFinish;
        });
        if (it != client.links.end())
            *it = link;
        else
            client.links.push_back(link);
        return Details(201, link);
    }
    if (segments.size() == 7 && strMethod == "DELETE") {
        const auto it = std::find_if(client.links.begin(), client.links.end(), [&segments](const value& link) {
            return link.at("startTaskUuid").as_string() == segments[5] &&
                   link.at("finishTaskUuid").as_string() == segments[6];
        });
        if (it == client.links.end())
            return Error(request, 404, "link_not_found", segments[5] + " - " + segments[6]);
        client.links.erase(it);
        return NoContent();
    }
    return Error(request, 404, "unknown_endpoint", "links");
}

SSisAnswer CSisStandIn::RouteAttachments(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    int nAttachmentId = 0;
    if (segments.size() != 6 || !ParseId(segments[5], nAttachmentId))
        return Error(request, 404, "unknown_endpoint", "attachments");
    if (request.strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts || !parts->bHasFile)
            return Error(request, 400, "bad_request", "multipart");
        client.attachments[nAttachmentId] = {OptionalId(parts->fields, "project_id"),
                                             OptionalId(parts->fields, "portfolio_id"), parts->strFileData};
        return Details(201, value::object());
    }
    if (request.strMethod == "GET") {
        const auto it = client.attachments.find(nAttachmentId);
        if (it == client.attachments.end() || it->second.nProjectId != OptionalId(request.query, "project_id") ||
            it->second.nPortfolioId != OptionalId(request.query, "portfolio_id"))
            return Error(request, 404, "attachment_not_found", segments[5]);
        return {200, "application/octet-stream", it->second.strData};
    }
    return Error(request, 404, "unknown_endpoint", "attachments");
}

SSisAnswer CSisStandIn::RouteDms(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    const std::string strSub = segments.size() > 5 ? segments[5] : std::string();
    // The document rights: reading, creating, changing and deleting.
    const bool bDocument = strSub == "projects" && segments.size() == 9;
    const char* pszRight = strMethod == "GET"      ? "ROLE_DMS_DOCUMENT_READ"
                           : strMethod == "DELETE" ? "ROLE_DMS_DOCUMENT_DELETE"
                           : bDocument             ? "ROLE_DMS_DOCUMENT_MODIFY"
                                                   : "ROLE_DMS_DOCUMENT_CREATE";
    if (!HasRight(client, request.nUserId, pszRight))
        return Error(request, 403, "forbidden", pszRight);
    if (strSub == "folders" && segments.size() == 6 && strMethod == "GET") {
        value list = value::array();
        int nCounter = 1;
        for (const auto& [nId, strName] : client.dmsFolders) {
            value entry = value::object();
            entry["id"] = value::number(nId);
            entry["name"] = value::string(strName);
            entry["description"] = value::string(std::string());
            entry["left"] = value::number(nCounter++);
            entry["right"] = value::number(nCounter++);
            list[list.size()] = entry;
        }
        return Details(200, list);
    }
    const auto documentJson = [this](const SSisDmsDocument& document) {
        value entry = value::object();
        entry["id"] = value::number(document.nId);
        entry["name"] = value::string(document.strName);
        entry["description"] = value::string(document.strDescription);
        entry["projectId"] = value::number(document.nProjectId);
        entry["folderId"] = value::number(document.nFolderId);
        entry["parentUuid"] = value::string(document.strParentUuid);
        entry["fileSize"] = value::number(static_cast<int>(document.strData.size()));
        entry["createdAt"] = value::string(document.strCreatedAt);
        entry["createdUserId"] = value::number(document.nCreatedUserId);
        entry["createdUserName"] = value::string(UserName(document.nCreatedUserId));
        return entry;
    };
    if (strSub == "documents" && segments.size() == 6 && strMethod == "GET") {
        std::vector<std::string> ids;
        std::stringstream stream(request.query["project_ids"]);
        for (std::string strId; std::getline(stream, strId, ',');)
            ids.push_back(strId);
        value list = value::array();
        for (const auto& [nId, document] : client.documents) {
            if (std::find(ids.begin(), ids.end(), std::to_string(document.nProjectId)) != ids.end())
                list[list.size()] = documentJson(document);
        }
        return Details(200, list);
    }
    int nProjectId = 0;
    if (strSub != "projects" || segments.size() < 8 || !ParseId(segments[6], nProjectId))
        return Error(request, 404, "unknown_endpoint", "dms");
    if (segments.size() == 12 && segments[7] == "folders" && segments[9] == "parent" && segments[11] == "documents" &&
        strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts || !parts->bHasFile || !parts->fields.count("name"))
            return Error(request, 400, "bad_request", "multipart");
        // Documents belong to tasks: the element must be a task of the project's newest version.
        if (m_bDocumentsOnTasksOnly) {
            const auto itProject = m_projects.find(nProjectId);
            if (itProject == m_projects.end() || itProject->second.nClientId != client.nId)
                return Error(request, 404, "project_not_found", segments[6]);
            if (!HoldsTask(itProject->second.versions.back().strXml, segments[10]))
                return Error(request, 404, "document_task_only", segments[10]);
        }
        SSisDmsDocument document;
        document.nId = NextId();
        document.nProjectId = nProjectId;
        document.nFolderId = std::atoi(segments[8].c_str());
        document.strParentUuid = segments[10];
        document.strName = parts->fields.at("name");
        document.strDescription = parts->fields.count("description") ? parts->fields.at("description") : std::string();
        document.strData = parts->strFileData;
        document.strCreatedAt = Now();
        document.nCreatedUserId = request.nUserId;
        client.documents[document.nId] = document;
        value details = value::object();
        details["id"] = value::number(document.nId);
        return Details(201, details);
    }
    int nDocumentId = 0;
    if (segments.size() != 9 || segments[7] != "documents" || !ParseId(segments[8], nDocumentId) ||
        !client.documents.count(nDocumentId) || client.documents[nDocumentId].nProjectId != nProjectId)
        return Error(request, 404, "document_not_found", segments.size() > 8 ? segments[8] : std::string());
    SSisDmsDocument& document = client.documents[nDocumentId];
    if (strMethod == "GET")
        return {200, "application/octet-stream", document.strData};
    if (strMethod == "DELETE") {
        client.documents.erase(nDocumentId);
        return NoContent();
    }
    if (strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts)
            return Error(request, 400, "bad_request", "multipart");
        const auto field = [&parts](const char* pszName, std::string& strTarget) {
            if (parts->fields.count(pszName))
                strTarget = parts->fields.at(pszName);
        };
        field("name", document.strName);
        field("description", document.strDescription);
        field("parentUuid", document.strParentUuid);
        const int nFolderId = OptionalId(parts->fields, "folderId");
        if (nFolderId >= 0)
            document.nFolderId = nFolderId;
        if (parts->bHasFile)
            document.strData = parts->strFileData;
        return Details(200, documentJson(document));
    }
    return Error(request, 404, "unknown_endpoint", "dms");
}

void CSisStandIn::Seed()
{
    const char* const pszPool =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<kalmoro_reference><roles><role id=\"1\" name=\"Engineer\"/></roles></kalmoro_reference>";
    int nDocumentFolder = 0;
    for (const char* pszName : {"APITestCase", "MCPTestCase"}) {
        SSisClient client;
        client.nId = NextId();
        client.strName = pszName;
        client.strDescription = std::string("Test client ") + pszName;
        client.strReferenceXml = pszPool;
        const SSisFolder folder{NextId(), 0, "Projekte", std::string()};
        client.folders[folder.nId] = folder;
        client.children[0].push_back(folder.nId);
        nDocumentFolder = NextId();
        client.dmsFolders.push_back({nDocumentFolder, "Dokumente"});
        const std::vector<std::string> names = client.strName == "APITestCase"
                                                   ? std::vector<std::string>{"Project1", "Project2"}
                                                   : std::vector<std::string>{"MCPProject"};
        for (const std::string& strName : names) {
            SSisProject project;
            project.nId = NextId();
            project.nClientId = client.nId;
            project.nFolderId = folder.nId;
            project.strName = strName;
            project.strCreatedAt = "2026-01-05T08:00:00";
            project.nCreatedUserId = 1;
            project.versions.push_back({NextId(), SeedProjectXml(strName, project.nId, project.strUuid), "seed", 1,
                                        project.strCreatedAt, nullptr});
            m_projects[project.nId] = project;
        }
        m_clients[client.nId] = client;
    }
}
