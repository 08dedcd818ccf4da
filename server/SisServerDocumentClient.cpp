#include "server/SisServerDocumentClient.h"

#include "server/ApiClient.h"
#include "server/DmsDocuments.h"
#include "server/SisSession.h"

#include "foundation/SisConnectionSettings.h"

bool CSisServerDocumentClient::HasLogin()
{
    return !g_strWebUrl.isEmpty() && !g_strJwtToken.isEmpty();
}

bool CSisServerDocumentClient::Login()
{
    return DBLogin(false);
}

void CSisServerDocumentClient::ClearLogin()
{
    g_strJwtToken.clear();
}

QString CSisServerDocumentClient::GetPresetShiftDeep()
{
    return g_apiClient.GetPresetShiftDeep();
}

bool CSisServerDocumentClient::GetProject(int nClientId, int nProjectId, int nVersionId, const CXmlDocument& document)
{
    return g_apiClient.GetProject(nClientId, nProjectId, nVersionId, document);
}

bool CSisServerDocumentClient::GetProjects(int nClientId, bool bPlan, const QString& strProjectIds,
                                           const CXmlDocument& document)
{
    return g_apiClient.GetProjects(nClientId, bPlan, strProjectIds, document);
}

bool CSisServerDocumentClient::IsUpdatedProject(int nClientId, int nProjectId, int nVersionId)
{
    return g_apiClient.IsUpdatedProject(nClientId, nProjectId, nVersionId);
}

bool CSisServerDocumentClient::SetProject(int nClientId, int nFolderId, int nVersionId, const QString& strNotes,
                                          bool bTemplate, int& nProjectId, const CXmlDocument& document)
{
    return g_apiClient.SetProject(nClientId, nFolderId, nVersionId, strNotes, bTemplate, nProjectId, document);
}

bool CSisServerDocumentClient::SetProjects(int nClientId, const QString& strNotes, const QString* pName,
                                           const CXmlDocument& document)
{
    return g_apiClient.SetProjects(nClientId, strNotes, pName, document);
}

bool CSisServerDocumentClient::DeleteProject(int nClientId, int nProjectId)
{
    return g_apiClient.DeleteProject(nClientId, nProjectId);
}

bool CSisServerDocumentClient::LockProject(int nClientId, int nProjectId, QString* pLockError)
{
    return g_apiClient.LockProject(nClientId, nProjectId, pLockError);
}

bool CSisServerDocumentClient::LockProjects(int nClientId, QString& strProjectIds, QString* pLockError,
                                            std::vector<int>* pConflicts)
{
    return g_apiClient.LockProjects(nClientId, strProjectIds, pLockError, pConflicts);
}

bool CSisServerDocumentClient::UnlockProject(int nClientId, int nProjectId)
{
    return g_apiClient.UnlockProject(nClientId, nProjectId);
}

bool CSisServerDocumentClient::GetFolders(const QString& strPermission, int nClientId, const CXmlDocument& document)
{
    return g_apiClient.GetFolders(strPermission, nClientId, document);
}

int CSisServerDocumentClient::CreateFolder(int nClientId, int nParentId, const QString& strName)
{
    return g_apiClient.CreateFolder(nClientId, nParentId, strName);
}

bool CSisServerDocumentClient::GetPortfolios(const QString& strPermission, int nClientId, int nPortfolioId,
                                             bool bOnlyCombine, const CXmlDocument& document)
{
    return g_apiClient.GetPortfolios(strPermission, nClientId, nPortfolioId, bOnlyCombine, document);
}

int CSisServerDocumentClient::CreatePortfolio(int nClientId, const QString& strName, const QString& strUuid)
{
    return g_apiClient.CreatePortfolio(nClientId, strName, strUuid);
}

bool CSisServerDocumentClient::ChangePortfolio(int nClientId, int nPortfolioId, const QString& strName, bool bCombine,
                                               const QString& strFolderIds, const QString& strProjectIds)
{
    return g_apiClient.ChangePortfolio(nClientId, nPortfolioId, strName, bCombine, strFolderIds, strProjectIds);
}

bool CSisServerDocumentClient::DeletePortfolio(int nClientId, int nPortfolioId)
{
    return g_apiClient.DeletePortfolio(nClientId, nPortfolioId);
}

bool CSisServerDocumentClient::SetPortfolioProjectOrder(int nClientId, const QString& strOldOrder,
                                                        const QString& strNewOrder)
{
    return g_apiClient.SetPortfolioProjectOrder(nClientId, strOldOrder, strNewOrder);
}

bool CSisServerDocumentClient::GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return g_apiClient.GetPortfolioConfig(nClientId, nPortfolioId, document);
}

bool CSisServerDocumentClient::SetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return g_apiClient.SetPortfolioConfig(nClientId, nPortfolioId, document);
}

bool CSisServerDocumentClient::GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return g_apiClient.GetPortfolioFavorites(nClientId, nPortfolioId, document);
}

bool CSisServerDocumentClient::SetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return g_apiClient.SetPortfolioFavorites(nClientId, nPortfolioId, document);
}

bool CSisServerDocumentClient::GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText)
{
    return g_apiClient.GetPortfolioSignature(nClientId, nPortfolioId, nSignature, strText);
}

bool CSisServerDocumentClient::SetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature,
                                                     const QString& strText)
{
    return g_apiClient.SetPortfolioSignature(nClientId, nPortfolioId, nSignature, strText);
}

bool CSisServerDocumentClient::SetConfig(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.SetConfig(nClientId, document);
}

bool CSisServerDocumentClient::SetFavorites(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.SetFavorites(nClientId, document);
}

bool CSisServerDocumentClient::SetSignature(int nClientId, int nSignature, const QString& strText)
{
    return g_apiClient.SetSignature(nClientId, nSignature, strText);
}

bool CSisServerDocumentClient::GetLinks(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.GetLinks(nClientId, document);
}

bool CSisServerDocumentClient::SetLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid,
                                       qint64 tStart, qint64 tFinish, int nTypeLink, int nTypeDelay, qint64 nDelayTime,
                                       double dDelayRelative, uint32_t nColor, bool bBold)
{
    return g_apiClient.SetLink(nClientId, strStartUuid, strFinishUuid, tStart, tFinish, nTypeLink, nTypeDelay,
                               nDelayTime, dDelayRelative, nColor, bBold);
}

bool CSisServerDocumentClient::DeleteLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid)
{
    return g_apiClient.DeleteLink(nClientId, strStartUuid, strFinishUuid);
}

bool CSisServerDocumentClient::GetDmsFolders(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.GetDmsFolders(nClientId, document);
}

bool CSisServerDocumentClient::GetPermissions(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.GetPermissions(nClientId, document);
}

bool CSisServerDocumentClient::LoadDmsDocuments(int nClientId, const QString& strProjectIds,
                                                CArrayDBDocument& arrDocuments)
{
    return DBLoadDmsDocuments(nClientId, strProjectIds, arrDocuments);
}

bool CSisServerDocumentClient::AddDmsDocument(int nClientId, int nProjectId, int nFolderId,
                                              const QString& strParentUuid, CFile* pFile, const QString& strName,
                                              const QString& strDescription)
{
    return g_apiClient.AddDmsDocumentCall(nClientId, nProjectId, nFolderId, strParentUuid, pFile, strName,
                                          strDescription);
}

bool CSisServerDocumentClient::UpdateDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile* pFile,
                                                 const QString& strName, const QString& strDescription)
{
    return g_apiClient.UpdateDmsDocumentCall(nClientId, nProjectId, nDocumentId, pFile, strName, strDescription);
}

bool CSisServerDocumentClient::UpdateDmsDocumentParent(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                                       const QString& strDescription)
{
    return g_apiClient.UpdateDmsDocumentParentCall(nClientId, nProjectId, nDocumentId, nFolderId, strDescription);
}

bool CSisServerDocumentClient::GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file)
{
    return g_apiClient.GetDmsDocument(nClientId, nProjectId, nDocumentId, file);
}

bool CSisServerDocumentClient::DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId)
{
    return g_apiClient.DeleteDmsDocument(nClientId, nProjectId, nDocumentId);
}

bool CSisServerDocumentClient::SetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment,
                                             CMemFile& file)
{
    return g_apiClient.SetAttachment(nClientId, nProjectId, nPortfolioId, nAttachment, file);
}

bool CSisServerDocumentClient::GetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment,
                                             CMemFile& file)
{
    return g_apiClient.GetAttachment(nClientId, nProjectId, nPortfolioId, nAttachment, file);
}
