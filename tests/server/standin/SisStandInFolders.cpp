// Folders and portfolios of the stand-in integration server.
#include "SisMultipart.h"
#include "SisStandIn.h"

#include <algorithm>
#include <functional>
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

std::vector<int> ParseIdText(const std::string& strText)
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
} // namespace

value CSisStandIn::FoldersJson(const SSisClient& client) const
{
    value list = value::array();
    int nCounter = 1;
    std::function<void(int)> visit = [&](int nParentId) {
        const auto itChildren = client.children.find(nParentId);
        if (itChildren == client.children.end())
            return;
        for (const int nId : itChildren->second) {
            const SSisFolder& folder = client.folders.at(nId);
            value entry = value::object();
            entry["id"] = value::number(nId);
            entry["name"] = value::string(folder.strName);
            entry["description"] = value::string(folder.strDescription);
            entry["left"] = value::number(nCounter++);
            const size_t nIndex = list.size();
            list[nIndex] = entry;
            visit(nId);
            list[nIndex]["right"] = value::number(nCounter++);
        }
    };
    visit(0);
    return list;
}

std::vector<int> CSisStandIn::FolderSubtree(const SSisClient& client, int nFolderId) const
{
    std::vector<int> ids{nFolderId};
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto it = client.children.find(ids[i]);
        if (it != client.children.end())
            ids.insert(ids.end(), it->second.begin(), it->second.end());
    }
    return ids;
}

SSisAnswer CSisStandIn::RouteFolders(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    if (segments.size() == 5 && strMethod == "GET")
        return Details(200, FoldersJson(client));
    std::error_code errorCode;
    const value body = request.strBody.empty() ? value::object() : value::parse(request.strBody, errorCode);
    if (errorCode || !body.is_object())
        return Error(request, 400, "bad_request", "JSON");
    if (segments.size() == 5 && strMethod == "POST") {
        if (!body.has_string_field("name"))
            return Error(request, 400, "bad_request", "name");
        int nParentId = 0;
        if (body.has_field("parentId")) {
            if (!body.at("parentId").is_integer() || !client.folders.count(body.at("parentId").as_integer()))
                return Error(request, 404, "folder_not_found", body.at("parentId").serialize());
            nParentId = body.at("parentId").as_integer();
        }
        const SSisFolder folder{NextId(), nParentId, body.at("name").as_string(), std::string()};
        client.folders[folder.nId] = folder;
        client.children[nParentId].push_back(folder.nId);
        value details = value::object();
        details["id"] = value::number(folder.nId);
        return Details(201, details);
    }
    int nFolderId = 0;
    if (segments.size() != 6 || !ParseId(segments[5], nFolderId) || !client.folders.count(nFolderId))
        return Error(request, 404, "folder_not_found", segments.size() > 5 ? segments[5] : std::string());
    if (strMethod == "DELETE") {
        const std::vector<int> subtree = FolderSubtree(client, nFolderId);
        for (auto it = m_projects.begin(); it != m_projects.end();) {
            const bool bInside = it->second.nClientId == client.nId &&
                                 std::find(subtree.begin(), subtree.end(), it->second.nFolderId) != subtree.end();
            it = bInside ? m_projects.erase(it) : std::next(it);
        }
        std::vector<int>& siblings = client.children[client.folders[nFolderId].nParentId];
        siblings.erase(std::remove(siblings.begin(), siblings.end(), nFolderId), siblings.end());
        for (const int nId : subtree) {
            client.folders.erase(nId);
            client.children.erase(nId);
        }
        return NoContent();
    }
    if (strMethod == "PATCH") {
        const std::string strAction = body.has_string_field("action") ? body.at("action").as_string() : std::string();
        if (strAction == "rename" && body.has_string_field("name")) {
            client.folders[nFolderId].strName = body.at("name").as_string();
            return Details(200, value::object());
        }
        if (strAction == "move")
            return MoveFolder(request, client, nFolderId, body);
        return Error(request, 400, "bad_request", "action");
    }
    return Error(request, 404, "unknown_endpoint", "folders");
}

SSisAnswer CSisStandIn::MoveFolder(SSisRequest& request, SSisClient& client, int nFolderId, const value& body)
{
    if (!body.has_field("targetFolderId") || !body.at("targetFolderId").is_integer() ||
        !body.has_string_field("position"))
        return Error(request, 400, "bad_request", "targetFolderId, position");
    const int nTargetId = body.at("targetFolderId").as_integer();
    const std::string strPosition = body.at("position").as_string();
    if (!client.folders.count(nTargetId))
        return Error(request, 404, "folder_not_found", std::to_string(nTargetId));
    const std::vector<int> subtree = FolderSubtree(client, nFolderId);
    if (std::find(subtree.begin(), subtree.end(), nTargetId) != subtree.end())
        return Error(request, 400, "bad_request", "targetFolderId");
    const bool bChild = strPosition == "firstChild" || strPosition == "lastChild";
    if (!bChild && strPosition != "prevSibling" && strPosition != "nextSibling")
        return Error(request, 400, "bad_request", "position");
    std::vector<int>& oldSiblings = client.children[client.folders[nFolderId].nParentId];
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), nFolderId), oldSiblings.end());
    const int nNewParent = bChild ? nTargetId : client.folders[nTargetId].nParentId;
    std::vector<int>& siblings = client.children[nNewParent];
    auto itAt = siblings.end();
    if (strPosition == "firstChild")
        itAt = siblings.begin();
    else if (strPosition == "prevSibling")
        itAt = std::find(siblings.begin(), siblings.end(), nTargetId);
    else if (strPosition == "nextSibling")
        itAt = std::next(std::find(siblings.begin(), siblings.end(), nTargetId));
    siblings.insert(itAt, nFolderId);
    client.folders[nFolderId].nParentId = nNewParent;
    return Details(200, value::object());
}

value CSisStandIn::PortfolioJson(const SSisClient& client, const SSisPortfolio& portfolio) const
{
    value entry = value::object();
    entry["id"] = value::number(portfolio.nId);
    entry["versionId"] = value::number(portfolio.nVersionId);
    entry["uuid"] = value::string(portfolio.strUuid);
    entry["name"] = value::string(portfolio.strName);
    entry["description"] = value::string(portfolio.strDescription);
    entry["folderIds"] = value::string(JoinIds(portfolio.folderIds));
    entry["projectIds"] = value::string(JoinIds(portfolio.projectIds));
    entry["isCombine"] = value::boolean(portfolio.bCombine);
    entry["lockEnable"] = value::boolean(false);
    value projects = value::array();
    std::vector<int> folders;
    for (const int nFolderId : portfolio.folderIds) {
        if (client.folders.count(nFolderId)) {
            const std::vector<int> subtree = FolderSubtree(client, nFolderId);
            folders.insert(folders.end(), subtree.begin(), subtree.end());
        }
    }
    for (const auto& [nId, project] : m_projects) {
        const bool bListed = std::find(portfolio.projectIds.begin(), portfolio.projectIds.end(), nId) !=
                                 portfolio.projectIds.end() ||
                             std::find(folders.begin(), folders.end(), project.nFolderId) != folders.end();
        if (!bListed || project.nClientId != client.nId)
            continue;
        value member = value::object();
        member["id"] = value::number(nId);
        member["uuid"] = value::string(project.strUuid);
        member["name"] = value::string(project.strName);
        member["isReadOnly"] = value::boolean(false);
        if (project.nLockUserId >= 0)
            member["lockUserName"] = value::string(UserName(project.nLockUserId));
        projects[projects.size()] = member;
    }
    entry["projectCount"] = value::number(static_cast<int>(projects.size()));
    entry["projects"] = projects;
    return entry;
}

SSisAnswer CSisStandIn::RoutePortfolios(SSisRequest& request, SSisClient& client)
{
    const std::vector<std::string>& segments = request.segments;
    const std::string& strMethod = request.strMethod;
    if (segments.size() == 5 && strMethod == "GET") {
        int nOnly = -1;
        if (request.query.count("portfolio_id") && !ParseId(request.query["portfolio_id"], nOnly))
            return Error(request, 400, "bad_request", "portfolio_id");
        const bool bOnlyCombine = request.query["only_combine"] == "true";
        value list = value::array();
        for (const auto& [nId, portfolio] : client.portfolios) {
            if ((nOnly < 0 || nOnly == nId) && (!bOnlyCombine || portfolio.bCombine))
                list[list.size()] = PortfolioJson(client, portfolio);
        }
        return Details(200, list);
    }
    std::error_code errorCode;
    const bool bJsonBody = request.strContentType.rfind("application/json", 0) == 0;
    const value body = bJsonBody ? value::parse(request.strBody, errorCode) : value::object();
    if (errorCode || !body.is_object())
        return Error(request, 400, "bad_request", "JSON");
    if (segments.size() == 5 && strMethod == "POST") {
        if (!body.has_string_field("name"))
            return Error(request, 400, "bad_request", "name");
        SSisPortfolio portfolio;
        portfolio.nId = NextId();
        portfolio.strName = body.at("name").as_string();
        if (body.has_string_field("uuid"))
            portfolio.strUuid = body.at("uuid").as_string();
        client.portfolios[portfolio.nId] = portfolio;
        value details = value::object();
        details["id"] = value::number(portfolio.nId);
        return Details(201, details);
    }
    if (segments.size() == 7 && segments[5] == "projects" && segments[6] == "order" && strMethod == "PATCH")
        return Details(200, value::object());
    int nPortfolioId = 0;
    if (segments.size() < 6 || !ParseId(segments[5], nPortfolioId) || !client.portfolios.count(nPortfolioId))
        return Error(request, 404, "portfolio_not_found", segments.size() > 5 ? segments[5] : std::string());
    SSisPortfolio& portfolio = client.portfolios[nPortfolioId];
    if (segments.size() == 6 && strMethod == "DELETE") {
        client.portfolios.erase(nPortfolioId);
        return NoContent();
    }
    if (segments.size() == 6 && strMethod == "PATCH") {
        if (body.has_string_field("name"))
            portfolio.strName = body.at("name").as_string();
        if (body.has_boolean_field("combine"))
            portfolio.bCombine = body.at("combine").as_bool();
        if (body.has_string_field("folderIds"))
            portfolio.folderIds = ParseIdText(body.at("folderIds").as_string());
        if (body.has_string_field("projectIds"))
            portfolio.projectIds = ParseIdText(body.at("projectIds").as_string());
        ++portfolio.nVersionId;
        return Details(200, value::object());
    }
    const std::string strPart = segments.size() > 6 ? segments[6] : std::string();
    std::string* pText = strPart == "config" ? &portfolio.strConfigXml
                         : strPart == "favorites" ? &portfolio.strFavoritesXml
                         : strPart == "signatures" && segments.size() == 8
                             ? &portfolio.signatures[std::atoi(segments[7].c_str())]
                             : nullptr;
    if (!pText)
        return Error(request, 404, "unknown_endpoint", strPart);
    if (strMethod == "GET")
        return Xml(*pText);
    if (strMethod == "POST") {
        const auto parts = SSisMultipart::Parse(request.strContentType, request.strBody);
        if (!parts || !parts->bHasFile)
            return Error(request, 400, "bad_request", "multipart");
        *pText = parts->strFileData;
        return Details(200, value::object());
    }
    return Error(request, 404, "unknown_endpoint", strPart);
}
