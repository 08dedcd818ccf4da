#include "server/RestV2Client.h"

#include "server/RestClientError.h"
#include "server/RestExchange.h"
#include "server/RestHttpError.h"
#include "server/RestText.h"

#include "foundation/ResourceStrings.h"
#include "platform/File.h"
#include "platform/MemFile.h"

#include <cpprest/uri_builder.h>
#include <pplx/threadpool.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

using web::http::http_request;
using web::http::http_response;
using web::http::methods;
using web::http::client::http_client;
using web::http::client::http_client_config;

namespace
{
// The library's network threads. Its default pool has 40; each block of an answer's body
// is handed between them, and with fewer idle ones to wake a large download arrives in about
// half the time. The client's waits are on the calling threads, never on these.
constexpr size_t kNetworkThreads = 2;

bool SizeNetworkThreads()
{
    try {
        crossplat::threadpool::initialize_with_threads(kNetworkThreads);
        return true;
    } catch (const std::runtime_error&) {
        // A client made before this one has started the pool: it stays as it is.
        return false;
    }
}

// Before the program-wide client below, whose construction starts the pool.
[[maybe_unused]] const bool s_bNetworkThreadsSized = SizeNetworkThreads();
} // namespace

CRestV2Client g_restClient;

namespace
{
// A body given as bytes: cpprest's text and JSON bodies read their char buffer through a
// stream of unsigned char, a call through the wrong type that the sanitizers stop at.
void SetBodyBytes(http_request& request, const std::string& strBody, const std::string& strContentType)
{
    std::vector<unsigned char> bytes(strBody.begin(), strBody.end());
    const auto nLength = bytes.size();
    request.set_body(concurrency::streams::bytestream::open_istream(std::move(bytes)), nLength, strContentType);
}

void SetJsonBody(http_request& request, const web::json::value& body)
{
    SetBodyBytes(request, utility::conversions::to_utf8string(body.serialize()), "application/json");
}

bool IsAccepted(uint16_t nStatus, std::initializer_list<uint16_t> acceptedCodes, const std::vector<uint16_t>& arrExtra)
{
    return std::find(acceptedCodes.begin(), acceptedCodes.end(), nStatus) != acceptedCodes.end() ||
           std::find(arrExtra.begin(), arrExtra.end(), nStatus) != arrExtra.end();
}

[[noreturn]] void ThrowHttpError(const char* pszOperation, http_response& response)
{
    const int nStatus = response.status_code();
    throw CRestHttpError(pszOperation, nStatus, ResponseBodyBytes(response));
}

// The texts a user is shown for the client's own failures.
constexpr unsigned kIdsLoginRefused = 26774;
constexpr unsigned kIdsLoginFailed = 26775;
constexpr unsigned kIdsNoToken = 26776;
constexpr unsigned kIdsUnusableToken = 26777;
constexpr unsigned kIdsUnusableStoredToken = 26778;
constexpr unsigned kIdsNotSetUp = 26779;
constexpr unsigned kIdsEmptyFile = 26780;
constexpr unsigned kIdsUnreadableFile = 26781;

// A refused plain download carries its status and body like a refused JSON verb; it has no
// operation word.
[[noreturn]] void ThrowPlainHttpError(http_response& response)
{
    const int nStatus = response.status_code();
    throw CRestHttpError(std::string(), nStatus, ResponseBodyBytes(response));
}

http_client_config ClientConfig(const CRestLimits& limits)
{
    http_client_config config;
    config.set_timeout(limits.LibraryTimeout());
    // A redirect would carry the bearer token to whatever host and port it names.
    config.set_max_redirects(0);
    return config;
}
} // namespace

CRestV2Client::CRestV2Client() : m_client(web::uri("http://localhost/"))
{
}

void CRestV2Client::Init(const QString& baseUrl, const QString& token)
{
    if (baseUrl.trimmed().isEmpty())
        throw std::invalid_argument("baseUrl is empty");
    const web::uri address(TextToUtf8(baseUrl));
    if (address.host().empty())
        throw std::invalid_argument("URI must contain a hostname.");
    const CRestLimits limits = CRestLimits::FromSettings();
    http_client client(address, ClientConfig(limits));
    m_client = std::move(client);
    m_limits = limits;
    {
        std::lock_guard<std::mutex> lock(m_tokenMutex);
        m_token = token;
    }
    m_bInitialized = true;
}

void CRestV2Client::Login(const QString& strUserName, const QString& strPassword)
{
    web::json::value body = web::json::value::object();
    body["username"] = web::json::value::string(TextToUtf8(strUserName));
    body["password"] = web::json::value::string(TextToUtf8(strPassword));
    http_request request(methods::POST);
    request.set_request_uri(web::uri("api/v1/login"));
    SetJsonBody(request, body);
    SetAcceptLanguage(request);
    http_response response = ExchangeWithinLimits(m_client, request, m_limits);
    if (const int nStatus = response.status_code(); nStatus != web::http::status_codes::OK)
        throw CRestClientError("HTTP-Fehler: " + std::to_string(nStatus),
                               nStatus == web::http::status_codes::Unauthorized
                                   ? LoadResourceString(kIdsLoginRefused)
                                   : FormatResourceString(kIdsLoginFailed, nStatus));
    const web::json::value answer = ExtractJsonWithinLimits(response, m_limits);
    if (!answer.is_object() || !answer.has_field("token"))
        throw CRestClientError("JWT-Token fehlt im Response", LoadResourceString(kIdsNoToken));
    const std::string strToken = answer.at("token").as_string();
    if (!IsValidToken(strToken))
        throw CRestClientError("Ung\xC3\xBCltiger JWT-Token im Response", LoadResourceString(kIdsUnusableToken));
    std::lock_guard<std::mutex> lock(m_tokenMutex);
    m_token = Utf8ToText(strToken);
}

bool CRestV2Client::IsValidToken(const std::string& strToken)
{
    if (strToken.empty())
        return false;
    for (const char ch : strToken) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    // Strictly decoded, so that the header carries exactly the bytes the server sent.
    return !Utf8ToText(strToken).isEmpty();
}

void CRestV2Client::SetAcceptLanguage(http_request& request) const
{
    if (!m_strAcceptLanguage.isEmpty())
        request.headers()["Accept-Language"] = TextToUtf8(m_strAcceptLanguage);
}

void CRestV2Client::SetBearer(http_request& request)
{
    std::lock_guard<std::mutex> lock(m_tokenMutex);
    if (m_token.isEmpty()) {
        request.headers().remove("Authorization");
        return;
    }
    const std::string strToken = TextToUtf8(m_token);
    if (!IsValidToken(strToken))
        throw CRestClientError("Ung\xC3\xBCltiger JWT-Token", LoadResourceString(kIdsUnusableStoredToken));
    request.headers()["Authorization"] = "Bearer " + strToken;
}

http_response CRestV2Client::PrepareRequest(const RequestBuilder& builder, const SRestEarlyReader* pEarly)
{
    if (!m_bInitialized)
        throw CRestClientError("CRestV2Client ist nicht initialisiert. Bitte Init(baseUrl, token) aufrufen.",
                               LoadResourceString(kIdsNotSetUp));
    http_request request = builder();
    SetAcceptLanguage(request);
    SetBearer(request);
    http_response response = ExchangeWithinLimits(m_client, request, m_limits, pEarly);
    if (response.status_code() != web::http::status_codes::Unauthorized || !m_reloginHandler)
        return response;
    if (!m_reloginHandler())
        return response;
    // The library sends a request object only once: the resend is built anew, so its
    // body is complete again.
    http_request resend = builder();
    SetAcceptLanguage(resend);
    SetBearer(resend);
    return ExchangeWithinLimits(m_client, resend, m_limits, pEarly);
}

std::string CRestV2Client::MakeBoundary()
{
    static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> distribution(0, 61);
    std::string strBoundary = "----CppRestBoundary";
    for (int i = 0; i < 24; ++i)
        strBoundary += kChars[distribution(generator)];
    return strBoundary;
}

web::uri CRestV2Client::MakeRequestUri(const QString& strPath, const QueryPairs& query)
{
    web::uri_builder builder{web::uri(TextToUtf8(strPath))};
    for (const auto& [strKey, strValue] : query)
        builder.append_query(strKey, strValue, true);
    return builder.to_uri();
}

std::string CRestV2Client::MakeMultipartBody(const std::string& strBoundary, const FormFields& fields,
                                             const std::string& strFileName, const std::string& strContentType,
                                             const std::string& strData)
{
    std::string strBody;
    strBody.reserve(strData.size() + 256 * (fields.size() + 2));
    for (const auto& [strName, strValue] : fields) {
        strBody += "--" + strBoundary + "\r\n";
        strBody += "Content-Disposition: form-data; name=\"" + strName + "\"\r\n\r\n";
        strBody += strValue;
        strBody += "\r\n";
    }
    if (!strFileName.empty()) {
        strBody += "--" + strBoundary + "\r\n";
        strBody += "Content-Disposition: form-data; name=\"file\"; filename=\"" + strFileName + "\"\r\n";
        strBody += "Content-Type: " + strContentType + "\r\n\r\n";
        strBody += strData;
        strBody += "\r\n";
    }
    strBody += "--" + strBoundary + "--\r\n";
    return strBody;
}

web::json::value CRestV2Client::SendForJson(const web::http::method& method, const QString& strPath,
                                            const QueryPairs& query, const web::json::value* pBody,
                                            std::initializer_list<uint16_t> acceptedCodes,
                                            const std::vector<uint16_t>& arrExtraCodes, const char* pszOperation)
{
    const web::uri address = MakeRequestUri(strPath, query);
    http_response response = PrepareRequest([&]() {
        http_request request(method);
        request.set_request_uri(address);
        if (pBody)
            SetJsonBody(request, *pBody);
        return request;
    });
    if (!IsAccepted(response.status_code(), acceptedCodes, arrExtraCodes))
        ThrowHttpError(pszOperation, response);
    return ExtractJsonWithinLimits(response, m_limits);
}

web::json::value CRestV2Client::GetJson(const QString& strPath, const QueryPairs& query,
                                        const std::vector<uint16_t>& arrExtraCodes)
{
    return SendForJson(methods::GET, strPath, query, nullptr, {200}, arrExtraCodes, "Get");
}

web::json::value CRestV2Client::DeleteJson(const QString& strPath, const QueryPairs& query)
{
    return SendForJson(methods::DEL, strPath, query, nullptr, {200, 204}, {}, "Del");
}

web::json::value CRestV2Client::PostJson(const QString& strPath, const web::json::value& body, const QueryPairs& query)
{
    return SendForJson(methods::POST, strPath, query, &body, {200, 201}, {}, "Post");
}

web::json::value CRestV2Client::PatchJson(const QString& strPath, const web::json::value& body,
                                          const QueryPairs& query)
{
    return SendForJson(methods::PATCH, strPath, query, &body, {200}, {}, "Patch");
}

web::json::value CRestV2Client::UploadMultipart(const QString& strPath, const std::string& strBody,
                                                const std::string& strBoundary)
{
    const web::uri address = MakeRequestUri(strPath, {});
    const std::string strContentType = "multipart/form-data; boundary=" + strBoundary;
    http_response response = PrepareRequest([&]() {
        http_request request(methods::POST);
        request.set_request_uri(address);
        request.headers().add("Content-Type", strContentType);
        SetBodyBytes(request, strBody, strContentType);
        return request;
    });
    if (!IsAccepted(response.status_code(), {200, 201, 207}, {}))
        ThrowHttpError("Upload", response);
    return ExtractJsonWithinLimits(response, m_limits);
}

web::json::value CRestV2Client::UploadXml(const QString& strPath, const QString& strXml, const FormFields& fields)
{
    const std::string strBoundary = MakeBoundary();
    return UploadMultipart(
        strPath, MakeMultipartBody(strBoundary, fields, "upload.xml", "application/xml", TextToUtf8(strXml)),
        strBoundary);
}

web::json::value CRestV2Client::UploadMemFile(const QString& strPath, CMemFile& file, const FormFields& fields)
{
    const qint64 nPosition = file.GetPosition();
    const qint64 nLength = file.GetLength();
    const QByteArray data = nPosition < nLength ? file.GetData().mid(nPosition, nLength - nPosition) : QByteArray();
    file.SeekToEnd();
    if (data.isEmpty())
        throw CRestClientError("MemFile ist leer oder ung\xEF\xBF\xBDltig", LoadResourceString(kIdsEmptyFile));
    const std::string strBoundary = MakeBoundary();
    return UploadMultipart(strPath,
                           MakeMultipartBody(strBoundary, fields, "upload.bin", "application/octet-stream",
                                             std::string(data.constData(), static_cast<size_t>(data.size()))),
                           strBoundary);
}

web::json::value CRestV2Client::UploadFile(const QString& strPath, CFile* pFile, const FormFields& fields)
{
    const std::string strBoundary = MakeBoundary();
    if (!pFile)
        return UploadMultipart(strPath, MakeMultipartBody(strBoundary, fields, std::string(), std::string(), {}),
                               strBoundary);
    const qint64 nLength = pFile->GetLength();
    if (nLength == 0)
        throw CRestClientError("Datei ist leer", LoadResourceString(kIdsEmptyFile));
    pFile->SeekToBegin();
    std::string strData(static_cast<size_t>(nLength), '\0');
    if (pFile->Read(strData.data(), nLength) < nLength)
        throw CRestClientError("Fehler beim Lesen der Datei", LoadResourceString(kIdsUnreadableFile));
    return UploadMultipart(
        strPath, MakeMultipartBody(strBoundary, fields, "upload.bin", "application/octet-stream", strData),
        strBoundary);
}

http_response CRestV2Client::GetOk(const QString& strPath, const QueryPairs& query, const SRestEarlyReader* pEarly)
{
    const web::uri address = MakeRequestUri(strPath, query);
    http_response response = PrepareRequest(
        [&]() {
            http_request request(methods::GET);
            request.set_request_uri(address);
            return request;
        },
        pEarly);
    if (response.status_code() != web::http::status_codes::OK)
        ThrowPlainHttpError(response);
    return response;
}

void CRestV2Client::GetBody(const QString& strPath, const QueryPairs& query, std::vector<unsigned char>& bytes)
{
    http_response response = GetOk(strPath, query);
    bytes = ReadAnswerBody(response);
}

void CRestV2Client::GetText(const QString& strPath, QString& strText)
{
    std::vector<unsigned char> bytes;
    GetBody(strPath, {}, bytes);
    if (!bytes.empty())
        strText = Utf8BytesToText(bytes);
}

void CRestV2Client::GetBytes(const QString& strPath, CFile& file)
{
    Download(strPath, file, {});
}

void CRestV2Client::Download(const QString& strPath, CFile& file, const QueryPairs& query)
{
    std::vector<unsigned char> bytes;
    GetBody(strPath, query, bytes);
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<qint64>(bytes.size()));
}
