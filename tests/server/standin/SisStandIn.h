#pragma once

#include "SisHttpServer.h"
#include "SisStandInData.h"

#include <cpprest/json.h>

#include <QByteArray>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One request as the routes see it: method, decoded path segments and query, body and the
// headers that matter.
struct SSisRequest {
    std::string strMethod;
    std::vector<std::string> segments;
    std::map<std::string, std::string> query;
    std::string strBody;
    std::string strContentType;
    std::string strLanguage; // "de", "en" or "ru"
    int nUserId = 0;
};

using SSisAnswer = SSisHttpAnswer;

// The stand-in integration server for the tests: the REST interface of the integration
// server, bound to 127.0.0.1 only. Users log in for bearer tokens;
// clients hold pools, folders (nested sets), projects with versions, history and locks,
// portfolios, links, attachments and document management. The requests come through the
// stand-in's own HTTP/1.1 listener (CSisHttpServer). Error messages follow
// Accept-Language (de, en; ru where the seeds give its texts, else English). The control paths below "/_standin/" (not
// logged, no login) give the request log, the number of open connections ("connections",
// this one included) and set the switches:
//   expire=1        every token issued so far is refused from now on
//   limit=N         uploads above N bytes are answered 413 (15 MiB at start)
//   next_status=N   the next request to the interface is answered N with a success envelope
//   seed_projects=N N more projects spread over the first client's folders
//   seed_folders=N  N more folders below the first client's first folder
//   fault=K         every successful answer of the interface: "malformed_json",
//                   "wrong_content_type", "details_object" ({"details":{}}) or "none"
// and POST /_standin/next_answer?status=N (200 unless given) with a body: the next request
// to the interface, the login included, is answered N with exactly that body as JSON.
// Cut bodies and dropped connections are served by the fault port (CSisFaultPort).
// All state is guarded by one mutex; the listener's threads take turns.
class CSisStandIn
{
public:
    CSisStandIn();
    // Opens the listener on 127.0.0.1 at a free port; returns it, or 0 when none is free.
    int Open();
    void Close();
    // How long the listener lets a connection send nothing (CSisHttpServer); before Open.
    void SetIdleSeconds(int nSeconds) { m_nIdleSeconds = nSeconds; }
    // A user who can log in; a user the seeds name gets the password (and keeps its id,
    // name and rights).
    void AddUser(const std::string& strLogin, const std::string& strPassword, const std::string& strDisplayName);
    // Replaces the built-in seed by the seeds of the folder (its standin-seeds.xml, written by
    // the test-data generator): users with their rights per client, clients with pool,
    // folders, projects and their versions, portfolios, links, document folders and documents,
    // the error texts and the upload limit; from then on documents belong to tasks only.
    // False with strError naming the cause.
    bool LoadSeeds(const std::string& strFolder, std::string& strError);
    // The same from the bytes of a seed list, its files read through the reader (the name as
    // the list gives it; false when there is no such file). A value that is not of its kind
    // (a limit that is no whole number, a link field that is no number) refuses the list with
    // strError naming the attribute.
    using SeedFileReader = std::function<bool(const std::string& strName, std::string& strBytes)>;
    bool LoadSeedList(const QByteArray& manifestBytes, const SeedFileReader& readSeedFile, std::string& strError);

private:
    SSisHttpAnswer Handle(SSisHttpRequest& request);
    SSisAnswer Dispatch(SSisRequest& request, const std::string& strAuthorization);
    SSisAnswer Control(const SSisRequest& request);
    SSisAnswer Route(SSisRequest& request);
    void Log(const SSisHttpRequest& request, const std::string& strPath, const std::string& strQuery);
    void Seed();
    // Loads: plain projects spread over the first client's folders, for the listings (their
    // versions hold no project to open); folders placed at random below its first folder.
    void SeedProjects(int nCount);
    void SeedFolders(int nCount);

    // Answers.
    static SSisAnswer Json(int nStatus, const web::json::value& body);
    static SSisAnswer Details(int nStatus, web::json::value details);
    static SSisAnswer Xml(const std::string& strXml);
    // A stored version's XML as its download answer (with its "version_id"): made when the
    // version is uploaded (or at its first download), then sent as it is.
    static void KeepDownload(SSisProjectVersion& version);
    static SSisAnswer VersionXml(SSisProjectVersion& version);
    SSisAnswer Error(const SSisRequest& request, int nStatus, const std::string& strKey,
                     const std::string& strArgument = std::string()) const;
    static SSisAnswer NoContent();
    // The message of the key in the request's language; two arguments travel joined by "\n".
    std::string Text(const SSisRequest& request, const std::string& strKey,
                     const std::string& strArgument = std::string()) const;

    // Routes below /api/v2/clients/{client}.
    SSisAnswer RouteClient(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteProjects(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteReference(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteFolders(SSisRequest& request, SSisClient& client);
    SSisAnswer RoutePortfolios(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteLinks(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteAttachments(SSisRequest& request, SSisClient& client);
    SSisAnswer RouteDms(SSisRequest& request, SSisClient& client);

    SSisAnswer UploadProject(SSisRequest& request, SSisClient& client);
    SSisAnswer UploadProjectsBulk(SSisRequest& request, SSisClient& client);
    SSisAnswer LockProjects(SSisRequest& request, SSisClient& client, bool bLock);
    SSisAnswer MoveFolder(SSisRequest& request, SSisClient& client, int nFolderId, const web::json::value& body);

    web::json::value ProjectJson(const SSisProject& project) const;
    web::json::value PortfolioJson(const SSisClient& client, const SSisPortfolio& portfolio) const;
    web::json::value FoldersJson(const SSisClient& client) const;
    std::vector<int> FolderSubtree(const SSisClient& client, int nFolderId) const;
    std::string UserName(int nUserId) const;
    int UserId(const std::string& strLogin) const;
    // Whether the user holds the right in the client (every right where the seeds give none).
    static bool HasRight(const SSisClient& client, int nUserId, const std::string& strRight);
    std::string Now() const;
    int NextId() { return ++m_nLastId; }

    std::unique_ptr<CSisHttpServer> m_pListener;
    int m_nIdleSeconds = CSisHttpServer::kDefaultIdleSeconds;
    std::mutex m_mutex;
    std::vector<SSisUser> m_users;
    std::map<std::string, int> m_tokens; // token -> user id
    std::map<int, SSisClient> m_clients;
    std::map<int, SSisProject> m_projects;
    std::map<std::string, std::string> m_parameters;
    // Error texts of the seeds by key and language; they come before the built-in ones.
    std::map<std::string, std::map<std::string, std::string>> m_messages;
    std::vector<web::json::value> m_log;
    int m_nLastId = 0;
    size_t m_nLimit = 15 * 1024 * 1024;
    int m_nNextStatus = 0;
    // Authorised interface requests left until one is refused with 409 (0: none).
    int m_nFailRequest = 0;
    // The answers of the next interface requests, in order ("next_answer"; "queue" appends).
    std::deque<SSisAnswer> m_nextAnswers;
    std::string m_strFault;
    // With the seeds a new document must belong to a task of its project's newest version,
    // as on the integration server (404 otherwise); the built-in seed takes any element, for
    // the wire tests' made-up ids.
    bool m_bDocumentsOnTasksOnly = false;
    // The next request of this method whose path holds the text is answered with the status.
    std::string m_strFailMethod;
    std::string m_strFailPath;
    int m_nFailStatus = 0;
};
