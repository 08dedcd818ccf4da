#pragma once

// The stand-in integration server for the server benchmarks: the session of its tester in
// the client "APITestCase" (LoginToStandIn), and a generated project uploaded into its first
// folder.
#include "tests/server/StandInSession.h"

#include "server/ApiClient.h"

#include "BaseCalss/document/ProgramState.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"

#include "BenchDocumentProject.h"

#include <cstdio>

// The realistic generated project of nTasks tasks over the realistic pool (made the program
// pool), uploaded into the client's first folder, and saved as a file at strFilePath unless
// that is empty; its server id, or -1 (with the reason printed).
inline int UploadRealisticProject(int nTasks, const QString& strFilePath = QString())
{
    const CXmlDocument folders = CXmlDocument::Create();
    InitDocumentXML(folders, u"clients");
    const int nFolderId = g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders)
                              ? GetAttributIntXML(folders.SelectSingleNode(u"//folder"), u"id", -1)
                              : -1;
    g_nSourceHandOver = 0;
    auto pPool = MakePool(true);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    int nProjectId = -1;
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    Generate(pMain, &g_reference, nTasks, true);
    pMain->m_nId = 0;
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    doc.m_nClientId = g_nClientId;
    if (!strFilePath.isEmpty() && !doc.OnSaveDocument(strFilePath)) {
        std::fprintf(stderr, "saving the project file failed\n");
        return -1;
    }
    if (!doc.SaveDBProject(nullptr, 50, QString(), g_nClientId, nFolderId, -1, false, &nProjectId, pMain)) {
        std::fprintf(stderr, "uploading the project failed (client %d, folder %d)\n", g_nClientId, nFolderId);
        return -1;
    }
    doc.OnCloseDocument();
    return nProjectId;
}
