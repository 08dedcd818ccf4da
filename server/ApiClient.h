#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFile;
class CMemFile;
class CXmlDocument;

// The program's server operations: each one request (or a few) of the REST client
// g_restClient, run inside a guard. A failure of any kind (HTTP status, transport, JSON,
// an answer of the wrong shape, the XML layer) is reported through the error reporting and
// turned into the operation's failure value: false, -1 for a new id, the caller's default
// for a text. Nothing is thrown past an operation. List operations append elements to the
// caller's document and never clear it. No state of its own; one instance, g_apiClient.
// User-interface thread only.
class CApiClient
{
public:
    // Parameters, client tags, the client name and the client list.
    QString GetParameter(const QString& strName, const QString& strDefault);
    QString GetPresetShiftDeep();
    // "1" on failure.
    QString GetClientTag(int nClientId, const QString& strTag);
    // Empty on failure.
    QString GetClientName(int nClientId);
    // Elements "client" (id, name, description) under the document element.
    bool GetClients(const QString& strPermission, const CXmlDocument& document);

    // Folders: the tree of "folder" elements with their "project" elements.
    bool GetFolders(const QString& strPermission, int nClientId, const CXmlDocument& document,
                    bool bWithProjects = true);
    int CreateFolder(int nClientId, int nParentId, const QString& strName);
    // The same with the arguments in the suites' order and a fallback of their choice.
    int CreateFolderCall(const QString& strName, int nClientId, int nParentId, int nFallback);
    bool DeleteFolder(int nClientId, int nFolderId);
    // The deletes in the suites' and tools' form: the same request, the same failure report.
    bool DeleteFolderCall(int nClientId, int nFolderId);
    bool RenameFolder(int nClientId, int nFolderId, const QString& strName);
    // The folder nFolderId moves; nTargetId is where it goes relative to.
    bool MoveFolderToFirstChildOf(int nClientId, int nTargetId, int nFolderId);
    bool MoveFolderToLastChildOf(int nClientId, int nTargetId, int nFolderId);
    bool MoveFolderToPrevSiblingOf(int nClientId, int nTargetId, int nFolderId);
    bool MoveFolderToNextSiblingOf(int nClientId, int nTargetId, int nFolderId);

    // Portfolios. Id lists are decimal ids separated by blanks or commas.
    bool GetPortfolios(const QString& strPermission, int nClientId, int nPortfolioId, bool bOnlyCombine,
                       const CXmlDocument& document);
    int CreatePortfolio(int nClientId, const QString& strName, const QString& strUuid);
    int CreatePortfolioCall(const QString& strName, const QString& strUuid, int nClientId, int nFallback);
    bool DeletePortfolio(int nClientId, int nPortfolioId);
    bool DeletePortfolioCall(int nClientId, int nPortfolioId);
    bool RenamePortfolio(int nClientId, int nPortfolioId, const QString& strName);
    // An empty id list is left out of the request (the server keeps its list), unless
    // bSendEmptyLists: then both lists are sent, and an empty one clears the portfolio's.
    bool ChangePortfolio(int nClientId, int nPortfolioId, const QString& strName, bool bCombine,
                         const QString& strFolderIds, const QString& strProjectIds, bool bSendEmptyLists = false);
    bool SetPortfolioProjectOrder(int nClientId, const QString& strOldOrder, const QString& strNewOrder);
    bool GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document);
    bool SetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document);
    bool GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document);
    bool SetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document);
    bool GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText);
    bool SetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strText);

    // Projects; -1 in an id leaves it out of the request.
    bool GetProject(int nClientId, int nProjectId, int nVersionId, const CXmlDocument& document);
    bool GetProjects(int nClientId, bool bPlan, const QString& strProjectIds, const CXmlDocument& document);
    // nProjectId -1 creates a new project in the folder; the server's project id comes back in it.
    bool SetProject(int nClientId, int nFolderId, int nVersionId, const QString& strNotes, bool bTemplate,
                    int& nProjectId, const CXmlDocument& document);
    bool SetProjects(int nClientId, const QString& strNotes, const QString* pName, const CXmlDocument& document);
    bool IsUpdatedProject(int nClientId, int nProjectId, int nVersionId);
    bool DeleteProject(int nClientId, int nProjectId);
    bool DeleteProjectCall(int nClientId, int nProjectId);
    bool GetProjectHistory(int nClientId, int nProjectId, const CXmlDocument& document);
    bool SetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file);
    bool GetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file);

    // Project locks. LockProjects locks what it can: up to three attempts, dropping the
    // projects that another user holds; the id list comes back as the locked ids joined by
    // blanks, the refused ones are described in the error text and added to the conflicts.
    bool LockProjects(int nClientId, QString& strProjectIds, QString* pLockError = nullptr,
                      std::vector<int>* pConflicts = nullptr);
    bool LockProject(int nClientId, int nProjectId, QString* pLockError = nullptr);
    bool UnlockProject(int nClientId, int nProjectId);
    bool UnlockProjects(int nClientId, const QString& strProjectIds);
    // Whether the text is a 409 answer to a lock request naming at least one project.
    static bool ParseLockConflict(const std::string& strError, std::vector<int>& arrConflicts,
                                  std::map<int, QString>& mapMessages);
    QString DescribeLockConflict(int nClientId, const std::vector<int>& arrConflicts,
                                 const std::map<int, QString>& mapMessages);

    // Cross-project links, the resource pool and client settings.
    bool GetLinks(int nClientId, const CXmlDocument& document);
    bool SetLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid, qint64 tStart,
                 qint64 tFinish, int nTypeLink, int nTypeDelay, qint64 nDelayTime, double dDelayRelative,
                 uint32_t nColor, bool bBold);
    bool DeleteLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid);
    // Reports without a message box: the reason is only kept as the last error text.
    bool GetReference(int nClientId, const CXmlDocument& document);
    bool SetReference(int nClientId, const CXmlDocument& document);
    // The same; the new version id is not taken from the answer (a later load reads it),
    // so nNewVersionId is left as it was.
    bool SetReference(int nClientId, const CXmlDocument& document, int& nNewVersionId);
    bool IsUpdatedReference(int nClientId, int nVersionId);
    bool LockReference(int nClientId);
    bool UnlockReference(int nClientId);
    bool SetConfig(int nClientId, const CXmlDocument& document);
    bool SetFavorites(int nClientId, const CXmlDocument& document);
    bool SetSignature(int nClientId, int nSignature, const QString& strText);

    // Document management. The folder and permission lists replace the root's children;
    // the document list appends. A list answer of another shape adds nothing.
    bool GetDmsFolders(int nClientId, const CXmlDocument& document);
    bool GetPermissions(int nClientId, const CXmlDocument& document);
    bool GetDmsDocumentsCall(int nClientId, const QString& strProjectIds, const CXmlDocument& document);
    bool AddDmsDocumentCall(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid, CFile* pFile,
                            const QString& strName, const QString& strDescription);
    bool UpdateDmsDocumentCall(int nClientId, int nProjectId, int nDocumentId, CFile* pFile, const QString& strName,
                               const QString& strDescription);
    bool UpdateDmsDocumentParentCall(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                     const QString& strDescription);
    bool GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file);
    bool DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId);
};

extern CApiClient g_apiClient;
