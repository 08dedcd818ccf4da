#pragma once

#include <cpprest/json.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The records of the stand-in integration server. Ids are unique over the whole server.

struct SSisUser {
    int nId = 0;
    std::string strLogin;
    std::string strPassword;
    std::string strDisplayName;
};

struct SSisProjectVersion {
    int nVersionId = 0;
    std::string strXml;
    std::string strNotes;
    int nUserId = 0;
    std::string strCreatedAt;
    // The download answer of this version, made once (a version never changes) and shared
    // by every answer that sends it.
    std::shared_ptr<const std::string> pDownload;
};

struct SSisProject {
    int nId = 0;
    int nClientId = 0;
    int nFolderId = 0;
    std::string strName;
    std::string strUuid;
    bool bTemplate = false;
    std::vector<SSisProjectVersion> versions; // oldest first; never empty
    int nLockUserId = -1;
    std::string strLockAt;
    std::string strCreatedAt;
    int nCreatedUserId = 0;
};

// A folder of the project tree; the tree's order is m_children of the client.
struct SSisFolder {
    int nId = 0;
    int nParentId = 0; // 0: top level
    std::string strName;
    std::string strDescription;
};

struct SSisPortfolio {
    int nId = 0;
    int nVersionId = 1;
    std::string strUuid;
    std::string strName;
    std::string strDescription;
    bool bCombine = false;
    std::vector<int> folderIds;
    std::vector<int> projectIds;
    std::string strConfigXml;
    std::string strFavoritesXml;
    std::map<int, std::string> signatures;
};

struct SSisDmsDocument {
    int nId = 0;
    int nProjectId = 0;
    int nFolderId = 0;
    std::string strParentUuid;
    std::string strName;
    std::string strDescription;
    std::string strData;
    std::string strCreatedAt;
    int nCreatedUserId = 0;
};

struct SSisAttachment {
    int nProjectId = -1;
    int nPortfolioId = -1;
    std::string strData;
};

struct SSisClient {
    int nId = 0;
    std::string strName;
    std::string strDescription;
    std::string strReferenceXml;
    int nReferenceVersion = 1;
    int nReferenceLockUserId = -1;
    std::map<int, SSisFolder> folders;
    std::map<int, std::vector<int>> children; // parent id (0: top) -> folder ids in order
    std::map<int, SSisPortfolio> portfolios;
    std::vector<web::json::value> links; // objects as posted
    std::map<int, SSisAttachment> attachments;
    std::vector<std::pair<int, std::string>> dmsFolders; // id, name
    std::map<int, SSisDmsDocument> documents;
    std::map<std::string, std::string> tags;
    std::string strConfigXml;
    std::string strFavoritesXml;
    std::map<int, std::string> signatures;
    // Rights per user id, when the seeds give them; a user without an entry holds every right.
    std::map<int, std::set<std::string>> rights;
};
