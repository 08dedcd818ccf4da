#pragma once

#include "server/RestText.h"

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <sys/resource.h>

#include <string>
#include <vector>

// One stand-in integration server (build/bin/velmsis) for one test: started on a free
// port of 127.0.0.1 with two users whose passwords are made up for this run, stopped when
// the object goes (its input closes; SIGKILL after a bounded wait). Also reads its request
// log and sets its switches.
class CSisStandInProcess
{
public:
    // The start, the port line and the end must come; each wait returns as soon as it does.
    static constexpr int kWaitMs = 60000;

    // extraArguments go to the stand-in after its lifetime ("--idle", "1"); a limit above 0
    // is the stand-in's address space in bytes (RLIMIT_AS).
    explicit CSisStandInProcess(const QStringList& extraArguments = QStringList(), rlim_t nAddressSpace = 0)
        : m_strPassword(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          m_strPassword2(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        if (nAddressSpace > 0) {
            m_process.setChildProcessModifier([nAddressSpace]() {
                const rlimit limit{nAddressSpace, nAddressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SIS_STANDIN_USERS"), QStringLiteral("tester:") + m_strPassword +
                                                                     QStringLiteral(":Test User;tester2:") +
                                                                     m_strPassword2 + QStringLiteral(":Second User"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/velmsis"));
        m_process.setArguments(QStringList{QStringLiteral("--lifetime"), QStringLiteral("300")} + extraArguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_process.waitForStarted(kWaitMs);
        const QDeadlineTimer deadline(kWaitMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(100);
        const QStringList words = QString::fromUtf8(m_process.readLine()).trimmed().split(QLatin1Char(' '));
        if (words.size() == 6) {
            m_nPort = words[1].toInt();
            m_nFaultPort = words[3].toInt();
            m_nFullPort = words[5].toInt();
        }
    }

    ~CSisStandInProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kWaitMs)) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    bool IsRunning() const { return m_nPort > 0; }
    qint64 ProcessId() const { return m_process.processId(); }
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_nPort); }
    // An address of the fault port: "cut" answers break off, anything else is dropped.
    QString FaultUrl(const char* pszMode) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/").arg(m_nFaultPort).arg(QLatin1String(pszMode));
    }
    // An address whose connection attempts stay unanswered (a full listen queue).
    QString FullUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_nFullPort); }
    const QString& Password() const { return m_strPassword; }
    const QString& Password2() const { return m_strPassword2; }

    // The requests to the interface since the last ClearLog, oldest first.
    std::vector<web::json::value> Log()
    {
        const web::json::value answer = Control(web::http::methods::GET, "/_standin/log").extract_json().get();
        std::vector<web::json::value> entries;
        for (const web::json::value& entry : answer.at("entries").as_array())
            entries.push_back(entry);
        return entries;
    }
    web::json::value LastRequest()
    {
        const std::vector<web::json::value> entries = Log();
        return entries.empty() ? web::json::value::null() : entries.back();
    }
    void ClearLog() { Control(web::http::methods::DEL, "/_standin/log"); }
    // Sets a switch: "expire=1", "limit=N", "next_status=N", "fault=K", "fail_request=N" (the
    // N-th authorised interface request from now is refused with 409),
    // "fail_method=M&fail_path=P&fail_status=N" (the next request of method M whose path holds
    // P is answered with status N).
    void Switch(const std::string& strQuery) { Control(web::http::methods::POST, "/_standin/switch?" + strQuery); }

    // The next request to the interface (the login included) is answered nStatus with
    // exactly these bytes as JSON. bQueue: after the answers set so far, each for one request.
    void NextAnswer(int nStatus, const std::string& strBody, bool bQueue = false)
    {
        web::http::client::http_client client(web::uri(TextToUtf8(BaseUrl())));
        web::http::http_request request(web::http::methods::POST);
        request.set_request_uri("/_standin/next_answer?status=" + std::to_string(nStatus) + (bQueue ? "&queue=1" : ""));
        std::vector<unsigned char> bytes(strBody.begin(), strBody.end());
        const auto nLength = bytes.size();
        request.set_body(concurrency::streams::bytestream::open_istream(std::move(bytes)), nLength,
                         "application/octet-stream");
        client.request(request).get();
    }

    static std::string Body(const web::json::value& entry)
    {
        if (!entry.has_field("body"))
            return std::string();
        const std::vector<unsigned char> bytes = utility::conversions::from_base64(entry.at("body").as_string());
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string Header(const web::json::value& entry, const char* pszName)
    {
        return entry.has_field(pszName) ? entry.at(pszName).as_string() : std::string("(none)");
    }

private:
    web::http::http_response Control(const web::http::method& method, const std::string& strPath)
    {
        web::http::client::http_client client(web::uri(TextToUtf8(BaseUrl())));
        return client.request(method, strPath).get();
    }

    QProcess m_process;
    QString m_strPassword;
    QString m_strPassword2;
    int m_nPort = 0;
    int m_nFaultPort = 0;
    int m_nFullPort = 0;
};
