#pragma once

// The integration-server calls that the document makes for server projects, portfolios,
// cross-project links, stored documents and client defaults. The server client implements
// this and registers itself at start-up (DBInitClient); without a registered client every
// call fails. Each call reports its own failure (a message box, or the error text while an
// MCP call runs) and returns its failure value: false, -1 for a new id, the default for a
// text. Lists are appended to the caller's XML document.
#include <QString>

#include <cstdint>
#include <vector>

class CArrayDBDocument;
class CFile;
class CMemFile;
class CXmlDocument;

class CServerDocumentClient
{
public:
    virtual ~CServerDocumentClient() = default;

    // The session: whether an address and a login token are present; a login (with its
    // dialog when needed).
    virtual bool HasLogin() = 0;
    virtual bool Login() = 0;
    // Forgets the stored login token.
    virtual void ClearLogin() = 0;
    // The server parameter of the time-sheet depth in days ("21" when the server has none).
    virtual QString GetPresetShiftDeep() = 0;

    // Projects.
    virtual bool GetProject(int nClientId, int nProjectId, int nVersionId, const CXmlDocument& document) = 0;
    virtual bool GetProjects(int nClientId, bool bPlan, const QString& strProjectIds, const CXmlDocument& document) = 0;
    // Whether the server holds a version of the project newer than nVersionId.
    virtual bool IsUpdatedProject(int nClientId, int nProjectId, int nVersionId) = 0;
    virtual bool SetProject(int nClientId, int nFolderId, int nVersionId, const QString& strNotes, bool bTemplate,
                            int& nProjectId, const CXmlDocument& document) = 0;
    virtual bool SetProjects(int nClientId, const QString& strNotes, const QString* pName,
                             const CXmlDocument& document) = 0;
    virtual bool DeleteProject(int nClientId, int nProjectId) = 0;
    virtual bool LockProject(int nClientId, int nProjectId, QString* pLockError) = 0;
    // Locks what it can; strProjectIds comes back as the locked ids, the refused ones are
    // added to arrConflicts and described in the error text.
    virtual bool LockProjects(int nClientId, QString& strProjectIds, QString* pLockError,
                              std::vector<int>* pConflicts) = 0;
    virtual bool UnlockProject(int nClientId, int nProjectId) = 0;

    // Folders and portfolios.
    virtual bool GetFolders(const QString& strPermission, int nClientId, const CXmlDocument& document) = 0;
    virtual int CreateFolder(int nClientId, int nParentId, const QString& strName) = 0;
    virtual bool GetPortfolios(const QString& strPermission, int nClientId, int nPortfolioId, bool bOnlyCombine,
                               const CXmlDocument& document) = 0;
    virtual int CreatePortfolio(int nClientId, const QString& strName, const QString& strUuid) = 0;
    virtual bool ChangePortfolio(int nClientId, int nPortfolioId, const QString& strName, bool bCombine,
                                 const QString& strFolderIds, const QString& strProjectIds) = 0;
    virtual bool DeletePortfolio(int nClientId, int nPortfolioId) = 0;
    virtual bool SetPortfolioProjectOrder(int nClientId, const QString& strOldOrder, const QString& strNewOrder) = 0;
    virtual bool GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document) = 0;
    virtual bool SetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document) = 0;
    virtual bool GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document) = 0;
    virtual bool SetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document) = 0;
    virtual bool GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText) = 0;
    virtual bool SetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strText) = 0;

    // Client defaults.
    virtual bool SetConfig(int nClientId, const CXmlDocument& document) = 0;
    virtual bool SetFavorites(int nClientId, const CXmlDocument& document) = 0;
    virtual bool SetSignature(int nClientId, int nSignature, const QString& strText) = 0;

    // Cross-project links: "link" elements with the server's attribute names.
    virtual bool GetLinks(int nClientId, const CXmlDocument& document) = 0;
    virtual bool SetLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid, qint64 tStart,
                         qint64 tFinish, int nTypeLink, int nTypeDelay, qint64 nDelayTime, double dDelayRelative,
                         uint32_t nColor, bool bBold) = 0;
    virtual bool DeleteLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid) = 0;

    // Document management.
    virtual bool GetDmsFolders(int nClientId, const CXmlDocument& document) = 0;
    virtual bool GetPermissions(int nClientId, const CXmlDocument& document) = 0;
    // Empties the array and fills it with the documents of the projects (ids joined by blanks).
    virtual bool LoadDmsDocuments(int nClientId, const QString& strProjectIds, CArrayDBDocument& arrDocuments) = 0;
    virtual bool AddDmsDocument(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid,
                                CFile* pFile, const QString& strName, const QString& strDescription) = 0;
    virtual bool UpdateDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile* pFile, const QString& strName,
                                   const QString& strDescription) = 0;
    virtual bool UpdateDmsDocumentParent(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                         const QString& strDescription) = 0;
    virtual bool GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file) = 0;
    virtual bool DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId) = 0;

    // Attachments of a project (nPortfolioId -1) or portfolio, by kind (1: the self-test
    // case): the whole file stored, or the stored one read into the file.
    virtual bool SetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file) = 0;
    virtual bool GetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file) = 0;
};

// The time-sheet depth in seconds from the server's text of days: its leading whole number
// of days as _wtoi reads it ("21 d" is 21 days, a text without a number 0).
qint64 TimeSheetDepthSeconds(QStringView strDays);

// The registered implementation, not owned; nullptr while none is registered.
CServerDocumentClient* GetServerDocumentClient();
// Registers pClient (nullptr to unregister) and returns the one registered before.
CServerDocumentClient* SetServerDocumentClient(CServerDocumentClient* pClient);

class CArrayLink;
// Empties the array and fills it with the client's cross-project links; false when the
// server could not be asked.
bool DBLoadLinks(int nClientId, CArrayLink& arrLinks);

class CPack;
class CSerial;
// The cross-project link of the project whose two ends are the tasks of these UUIDs, as the
// last load of the server's links entered it; null when there is none.
CSerial* FindDBLink(const CPack& main, const QString& strStartUuid, const QString& strFinishUuid);
