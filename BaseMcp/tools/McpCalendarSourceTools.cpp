// The holiday source tools: what a holiday source holds, and the adoption of its days into
// a pool calendar of the unit of work, whole years at a time. A source is a local file or
// the configured holiday service of the program language; no other address is fetched.
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpCalendarFields.h"
#include "BaseMcp/tools/McpCalendarSource.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "server/RestExchange.h"

#include <QTemporaryFile>

#include <cmath>

namespace
{
constexpr unsigned nIdsHolidayService = 26550;
constexpr int nFirstYear = 2000;
constexpr int nLastYear = 2099;
// The holiday service answers small documents quickly; anything else is refused.
constexpr int nServiceSeconds = 20;
constexpr quint64 nServiceMaxBytes = 8 * 1024 * 1024;

QString g_strServiceOverride;
bool g_bServiceOverridden = false;

bool IsScheme(const QString& strText, QStringView strScheme)
{
    return strText.startsWith(strScheme, Qt::CaseInsensitive);
}

// Fetches the configured service's document into a temporary file under the time-out and
// size limits of the REST client.
bool FetchService(const QString& strAddress, QTemporaryFile& file, QString& strError)
{
    try {
        CRestLimits limits = CRestLimits::FromValues(nServiceSeconds, nServiceSeconds, nServiceSeconds, 8);
        limits.m_nMaxAnswerBytes = nServiceMaxBytes;
        web::http::client::http_client_config config;
        config.set_timeout(limits.LibraryTimeout());
        web::http::client::http_client client(web::uri(strAddress.toStdString()), config);
        web::http::http_request request(web::http::methods::GET);
        web::http::http_response response = ExchangeWithinLimits(client, request, limits);
        if (response.status_code() != web::http::status_codes::OK) {
            strError = CMcpText::Format(34603, strAddress, QStringLiteral("HTTP %1").arg(response.status_code()));
            return false;
        }
        const std::vector<unsigned char> bytes = response.extract_vector().get();
        if (!file.open() || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
                                qint64(bytes.size()) ||
            !file.flush()) {
            strError = CMcpText::Format(34604, strAddress);
            return false;
        }
        file.close();
        return true;
    } catch (const std::exception& error) {
        strError = CMcpText::Format(34603, strAddress, QString::fromLocal8Bit(error.what()));
        return false;
    }
}
} // namespace

QString McpHolidayServiceAddress()
{
    return g_bServiceOverridden ? g_strServiceOverride : LoadResourceString(nIdsHolidayService);
}

void McpSetHolidayServiceAddress(const QString* pstrAddress)
{
    g_bServiceOverridden = pstrAddress != nullptr;
    g_strServiceOverride = pstrAddress ? *pstrAddress : QString();
}

bool McpCalendarSourceAddress(const CMcpJson& arguments, QString& strAddress, QString& strError)
{
    strAddress = McpArgString(arguments, u"source");
    const QString strService = McpHolidayServiceAddress();
    if (strAddress.isEmpty()) {
        strAddress = strService;
        if (strAddress.isEmpty()) {
            strError = CMcpText::Load(34529);
            return false;
        }
        return true;
    }
    if (IsScheme(strAddress, u"https://")) {
        // Only the configured service is fetched; any other address is refused as "http://".
        if (strService.isEmpty() || strAddress.compare(strService, Qt::CaseInsensitive) != 0) {
            strError = CMcpText::Load(34530);
            return false;
        }
        return true;
    }
    if (IsScheme(strAddress, u"http://")) {
        strError = CMcpText::Load(34530);
        return false;
    }
    return McpAbsolutePathCheck(strAddress, u".xml", strError);
}

bool McpLoadCalendarSource(const QString& strAddress, CXmlDocument& document, QString& strError)
{
    if (!IsScheme(strAddress, u"https://"))
        return LoadCalendarSourceDocument(strAddress, document, strError) != 0;
    QTemporaryFile file;
    file.setFileTemplate(file.fileTemplate() + QStringLiteral(".xml"));
    if (!FetchService(strAddress, file, strError))
        return false;
    const bool bLoaded = LoadCalendarSourceDocument(file.fileName(), document, strError) != 0;
    strError.replace(file.fileName(), strAddress);
    return bLoaded;
}

void McpToolCalendarSourceGet(CKalmoroDoc*, SMcpRequest* pRequest)
{
    QString strAddress;
    CXmlDocument document;
    if (!McpCalendarSourceAddress(pRequest->arguments, strAddress, pRequest->strError) ||
        !McpLoadCalendarSource(strAddress, document, pRequest->strError))
        return;
    CMcpJson calendars = CMcpJson::array();
    size_t nIndex = 0;
    for (const CXmlNode& calendar : document.GetDocumentElement().SelectNodes(u"calendar")) {
        CMcpJson object = CMcpJson::object();
        object["name"] = McpJsonString(calendar.GetAttribute(u"name"));
        object["id"] = CMcpJson::number(GetAttributIntXML(calendar, u"id", -1));
        CMcpJson years = CMcpJson::array();
        size_t nYears = 0;
        for (int nYear = nFirstYear; nYear <= nLastYear; ++nYear) {
            const int nDays = calendar.SelectNodes(QStringLiteral("exeption/day[ starts-with( @date, '%1' ) ]").arg(nYear))
                                  .GetLength();
            if (nDays == 0)
                continue;
            CMcpJson year = CMcpJson::object();
            year["year"] = CMcpJson::number(nYear);
            year["days"] = CMcpJson::number(nDays);
            years[nYears++] = year;
        }
        object["years"] = years;
        calendars[nIndex++] = object;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["source"] = McpJsonString(strAddress);
    pRequest->result["calendars"] = calendars;
}

bool McpArgHolidayYears(const CMcpJson& arguments, bool& bAll, QList<int>& years, QString& strError)
{
    bAll = true;
    years.clear();
    if (!McpArgPresent(arguments, u"years"))
        return true;
    const CMcpJson* pYears = McpJsonFind(arguments, u"years");
    if (pYears->is_array()) {
        for (const CMcpJson& element : pYears->as_array()) {
            int nYear = 0;
            if (!element.is_number() || !McpJsonTruncate(element, nYear)) {
                strError = CMcpText::Load(34531);
                return false;
            }
            years.append(nYear);
        }
        bAll = years.isEmpty();
        return true;
    }
    if (pYears->is_object()) {
        const double dFrom = McpArgNumber(*pYears, u"from", 0);
        const double dTo = McpArgNumber(*pYears, u"to", 0);
        if (!McpArgPresent(*pYears, u"from") || !McpArgPresent(*pYears, u"to") || dFrom < nFirstYear ||
            dTo > nLastYear || dTo < dFrom) {
            strError = CMcpText::Load(34532);
            return false;
        }
        for (int nYear = int(dFrom); nYear <= int(dTo); ++nYear)
            years.append(nYear);
        bAll = false;
        return true;
    }
    strError = CMcpText::Load(34531);
    return false;
}

void McpToolCalendarSourceImport(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpPoolRequireWorkUnit(*pRequest))
        return;
    const CMcpJson& arguments = pRequest->arguments;
    QString strAddress;
    bool bAllYears = true;
    QList<int> years;
    if (!McpCalendarSourceAddress(arguments, strAddress, pRequest->strError) ||
        !McpArgHolidayYears(arguments, bAllYears, years, pRequest->strError))
        return;
    const CMcpJson* pTarget = McpJsonFind(arguments, u"targetCalendar");
    if (!pTarget || !pTarget->is_object()) {
        pRequest->strError = CMcpText::Load(34533);
        return;
    }
    CResourceReference* pCopy = McpPoolWorkCopy();
    CResourceImport import(pCopy, nullptr);
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(*pTarget, u"id"); pId && pId->is_number()) {
        if (!McpJsonTruncate(*pId, nId) || nId < INT_MIN || nId > INT_MAX)
            nId = -2;
    }
    const CXmlNode calendar = import.FindCalendar(int(nId), McpArgString(*pTarget, u"code"),
                                                  McpArgString(*pTarget, u"name"), pRequest->strError);
    if (calendar.IsNull())
        return;
    CXmlDocument document;
    if (!McpLoadCalendarSource(strAddress, document, pRequest->strError))
        return;
    const CXmlNode source =
        FindCalendarInSourceDocument(document, McpArgString(arguments, u"sourceCalendar"), pRequest->strError);
    if (source.IsNull())
        return;
    QList<SCalendarSourceYear> results;
    if (!import.ImportCalendarExeptionYears(calendar, source, bAllYears ? nullptr : &years, nullptr, &results,
                                            pRequest->strError))
        return;
    pCopy->BuildCaches();
    CMcpJson result = McpCalendarOutcomeJson(calendar, "updated");
    result["source"] = McpJsonString(strAddress);
    result["sourceCalendar"] = McpJsonString(source.GetAttribute(u"name"));
    CMcpJson yearList = CMcpJson::array();
    int nCreated = 0;
    for (qsizetype n = 0; n < results.size(); ++n) {
        CMcpJson year = CMcpJson::object();
        year["year"] = CMcpJson::number(results[n].m_nYear);
        year["removed"] = CMcpJson::number(results[n].m_nRemoved);
        year["created"] = CMcpJson::number(results[n].m_nCreated);
        yearList[size_t(n)] = year;
        nCreated += results[n].m_nCreated;
    }
    result["years"] = yearList;
    result["created"] = CMcpJson::number(nCreated);
    pRequest->result = result;
}
