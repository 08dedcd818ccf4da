// Server client figures on loopback against the stand-in integration server:
//   - the folder tree with its projects (500 folders, 10,000 projects) read by the server
//     operation into a document (target under 0.5 s);
//   - a list of 10,000 projects read over HTTP and into XML elements (target under 300 ms);
//   - a 10 MiB project uploaded and downloaded (target under 1 s each).
// Each figure is the best of five runs.
#include "tests/server/SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/PayloadReaders.h"
#include "server/SisSession.h"
#include "server/RestV2Client.h"

#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
double BestMilliseconds(const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    double dBest = 1e12;
    for (int i = 0; i < 5; ++i) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        dBest = std::min(dBest, elapsed.count());
    }
    return dBest;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    CSisStandInProcess server;
    if (!server.IsRunning()) {
        std::printf("stand-in server did not start\n");
        return 1;
    }
    server.Switch("seed_folders=499");
    server.Switch("seed_projects=10000");
    CRestV2Client client;
    client.Init(server.BaseUrl(), QString());
    client.Login(QStringLiteral("tester"), server.Password());

    // As the server operations do, the list goes into a document that the caller supplies
    // and keeps.
    int nCount = 0;
    CXmlDocument document;
    const auto newDocument = [&document]() {
        document = CXmlDocument::Create();
        InitDocumentXML(document, u"clients");
    };
    const double dList = BestMilliseconds([&]() {
        const web::json::value answer = client.GetProjects(1, "ProjectRead");
        const CXmlNode root = document.GetDocumentElement();
        nCount = 0;
        for (const web::json::value& project : answer.at("details").as_array()) {
            const CXmlNode element = document.CreateElement(u"project");
            ReadProjectPayload(project, element);
            root.AppendChild(element);
            ++nCount;
        }
    }, newDocument);
    std::printf("project list into XML: %d projects, %.1f ms (target < 300 ms)\n", nCount, dList);
    web::json::value list;
    const double dRequest = BestMilliseconds([&]() { list = client.GetProjects(1, "ProjectRead"); });
    const std::string strList = list.serialize();
    const double dParse = BestMilliseconds([&]() { list = web::json::value::parse(strList); });
    const double dXml = BestMilliseconds([&]() {
        const CXmlNode root = document.GetDocumentElement();
        for (const web::json::value& project : list.at("details").as_array()) {
            const CXmlNode element = document.CreateElement(u"project");
            ReadProjectPayload(project, element);
            root.AppendChild(element);
        }
    }, newDocument);
    std::printf("  of which: request and answer %.1f ms (JSON parse alone %.1f ms), XML elements %.1f ms\n", dRequest,
                dParse, dXml);

    g_strWebUrl = server.BaseUrl();
    g_strUserName = QStringLiteral("tester");
    g_strPassword = server.Password();
    DBInitClient();
    CXmlDocument tree;
    int nFolders = 0;
    int nProjects = 0;
    const double dFolders = BestMilliseconds(
        [&]() {
            g_apiClient.GetFolders(QStringLiteral("ProjectRead"), 1, tree, true);
            nFolders = tree.GetDocumentElement().SelectNodes(u"//folder").GetLength();
            nProjects = tree.GetDocumentElement().SelectNodes(u"//project").GetLength();
        },
        [&tree]() {
            tree = CXmlDocument::Create();
            InitDocumentXML(tree, u"clients");
        });
    std::printf("folder tree with projects: %d folders, %d projects, %.1f ms (target < 500 ms; counting included)\n",
                nFolders, nProjects, dFolders);

    const CXmlDocument project = CXmlDocument::Create();
    InitDocumentXML(project, u"kalmoro");
    SetAttributStringXML(project.GetDocumentElement(), u"payload", QString(10 * 1024 * 1024, QLatin1Char('N')));
    const int nFolderId = client.GetFolders(1, "ProjectRead").at("details").at(0).at("id").as_integer();
    int nProjectId = -1;
    const double dUpload = BestMilliseconds([&]() {
        nProjectId = client.PostProject(1, project.GetDocumentElement(), {{"folderId", std::to_string(nFolderId)}})
                         .at("details")
                         .at("projectId")
                         .as_integer();
    });
    std::printf("10 MiB project upload: %.1f ms (target < 1000 ms)\n", dUpload);
    CXmlDocument downloaded;
    const double dDownload = BestMilliseconds([&]() { client.GetProject(1, nProjectId, downloaded, {}); },
                                              [&downloaded]() {
                                                  downloaded = CXmlDocument::Create();
                                                  InitDocumentXML(downloaded);
                                              });
    std::printf("10 MiB project download into a document: %.1f ms (target < 1000 ms)\n", dDownload);
    return 0;
}
