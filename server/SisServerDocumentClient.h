#pragma once

#include "BaseCalss/document/ServerDocumentClient.h"

// The document's way to the integration server: the operations of the server client
// (g_apiClient) and the session. Registered by DBInitClient.
class CSisServerDocumentClient : public CServerDocumentClient
{
public:
    bool HasLogin() override;
    bool Login() override;
    void ClearLogin() override;
    QString GetPresetShiftDeep() override;

    bool GetProject(int nClientId, int nProjectId, int nVersionId, const CXmlDocument& document) override;
    bool GetProjects(int nClientId, bool bPlan, const QString& strProjectIds, const CXmlDocument& document) override;
    bool IsUpdatedProject(int nClientId, int nProjectId, int nVersionId) override;
    bool SetProject(int nClientId, int nFolderId, int nVersionId, const QString& strNotes, bool bTemplate,
                    int& nProjectId, const CXmlDocument& document) override;
    bool SetProjects(int nClientId, const QString& strNotes, const QString* pName,
                     const CXmlDocument& document) override;
    bool DeleteProject(int nClientId, int nProjectId) override;
    bool LockProject(int nClientId, int nProjectId, QString* pLockError) override;
    bool LockProjects(int nClientId, QString& strProjectIds, QString* pLockError,
                      std::vector<int>* pConflicts) override;
    bool UnlockProject(int nClientId, int nProjectId) override;

    bool GetFolders(const QString& strPermission, int nClientId, const CXmlDocument& document) override;
    int CreateFolder(int nClientId, int nParentId, const QString& strName) override;
    bool GetPortfolios(const QString& strPermission, int nClientId, int nPortfolioId, bool bOnlyCombine,
                       const CXmlDocument& document) override;
    int CreatePortfolio(int nClientId, const QString& strName, const QString& strUuid) override;
    bool ChangePortfolio(int nClientId, int nPortfolioId, const QString& strName, bool bCombine,
                         const QString& strFolderIds, const QString& strProjectIds) override;
    bool DeletePortfolio(int nClientId, int nPortfolioId) override;
    bool SetPortfolioProjectOrder(int nClientId, const QString& strOldOrder, const QString& strNewOrder) override;
    bool GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document) override;
    bool SetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document) override;
    bool GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document) override;
    bool SetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document) override;
    bool GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText) override;
    bool SetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strText) override;

    bool SetConfig(int nClientId, const CXmlDocument& document) override;
    bool SetFavorites(int nClientId, const CXmlDocument& document) override;
    bool SetSignature(int nClientId, int nSignature, const QString& strText) override;

    bool GetLinks(int nClientId, const CXmlDocument& document) override;
    bool SetLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid, qint64 tStart,
                 qint64 tFinish, int nTypeLink, int nTypeDelay, qint64 nDelayTime, double dDelayRelative,
                 uint32_t nColor, bool bBold) override;
    bool DeleteLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid) override;

    bool GetDmsFolders(int nClientId, const CXmlDocument& document) override;
    bool GetPermissions(int nClientId, const CXmlDocument& document) override;
    bool LoadDmsDocuments(int nClientId, const QString& strProjectIds, CArrayDBDocument& arrDocuments) override;
    bool AddDmsDocument(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid, CFile* pFile,
                        const QString& strName, const QString& strDescription) override;
    bool UpdateDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile* pFile, const QString& strName,
                           const QString& strDescription) override;
    bool UpdateDmsDocumentParent(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                 const QString& strDescription) override;
    bool GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file) override;
    bool DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId) override;
    bool SetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file) override;
    bool GetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file) override;
};
