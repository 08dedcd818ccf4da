// Answers of the integration server as the client reads them: error bodies through the
// message and lock-conflict paths (which must never throw), success bodies through the
// size estimate, the JSON parser and every payload reader (the parser's and readers' own
// exceptions are what the operations' guard catches), and login tokens.
#include "fuzz/FuzzTargets.h"

#include "server/ApiClient.h"
#include "server/PayloadReaders.h"
#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/RestJsonSize.h"
#include "server/RestText.h"
#include "server/RestV2Client.h"

#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

#include <map>
#include <vector>

namespace
{
using Reader = void (*)(const web::json::value&, const CXmlNode&);

// Every list element of the envelope through every reader, as the list operations do.
void ReadPayloads(const web::json::value& answer)
{
    static const Reader readers[] = {ReadProjectPayload, ReadFolderPayload, ReadPortfolioPayload,
                                     ReadHistoryPayload, ReadLinkPayload,   ReadDocumentPayload};
    if (!answer.is_object() || !answer.has_field("details"))
        return;
    const web::json::value& details = answer.at("details");
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"root");
    const CXmlNode root = document.GetDocumentElement();
    auto readAll = [&](const web::json::value& object) {
        for (const Reader reader : readers) {
            const CXmlNode element = document.CreateElement(u"e");
            reader(object, element);
            root.AppendChild(element);
        }
    };
    if (details.is_object())
        readAll(details);
    if (details.is_array()) {
        for (const web::json::value& element : details.as_array())
            readAll(element);
    }
}
} // namespace

void FuzzServerAnswer(const QByteArray& data)
{
    const std::string strBody(data.constData(), static_cast<size_t>(data.size()));

    // Error paths: never a throw.
    (void)DBErrorBodyMessage(strBody);
    (void)DBHttpErrorText(CRestHttpError("Post", 409, strBody), QStringLiteral("P"), 0);
    std::vector<int> conflicts;
    std::map<int, QString> messages;
    (void)CApiClient::ParseLockConflict("HTTP-Fehler beim Post: 409 Body: " + strBody, conflicts, messages);
    (void)Utf8ToMessageText(RepairSurrogateEscapes(strBody));
    (void)CRestV2Client::IsValidToken(strBody);

    // Success paths: the guard catches what the parser and the readers throw.
    const auto* pBytes = reinterpret_cast<const unsigned char*>(strBody.data());
    if (EstimateParsedJsonBytes(pBytes, strBody.size()) > 64 * 1024 * 1024)
        return;
    try {
        std::error_code errorCode;
        const web::json::value answer = web::json::value::parse(strBody, errorCode);
        if (!errorCode)
            ReadPayloads(answer);
    } catch (const CXmlError&) {
    } catch (const std::exception&) {
    }
}
