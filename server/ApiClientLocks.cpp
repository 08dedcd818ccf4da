// Project locks: partial locking around other users' locks, and the conflict text.
#include "server/ApiClient.h"

#include "server/ApiGuard.h"
#include "server/JsonInteger.h"
#include "server/RestErrorReport.h"
#include "server/RestText.h"
#include "server/RestV2Client.h"

#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"

#include <cpprest/json.h>

#include <QRegularExpression>

#include <algorithm>

using web::json::value;

namespace
{
constexpr int kLockAttempts = 3;

std::string JoinIds(const std::vector<int>& ids, const char* pszSeparator)
{
    std::string strText;
    for (const int nId : ids)
        strText += (strText.empty() ? "" : pszSeparator) + std::to_string(nId);
    return strText;
}
} // namespace

bool CApiClient::LockProjects(int nClientId, QString& strProjectIds, QString* pLockError,
                              std::vector<int>* pConflicts)
{
    std::vector<int> remaining;
    for (const QString& strPart : strProjectIds.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts))
        remaining.push_back(strPart.toInt());
    std::vector<int> conflicts;
    std::map<int, QString> messages;
    bool bLocked = false;
    for (int nAttempt = 0; nAttempt < kLockAttempts && !remaining.empty() && !bLocked; ++nAttempt) {
        try {
            g_restClient.LockProjects(nClientId, JoinIds(remaining, ","));
            bLocked = true;
        } catch (const CXmlError& error) {
            DBReportError(error.GetCodeMeaning(), true);
            return false;
        } catch (const std::exception& error) {
            std::vector<int> refused;
            if (!ParseLockConflict(error.what(), refused, messages)) {
                DBReportException(error, true);
                return false;
            }
            for (const int nId : refused) {
                const auto it = std::find(remaining.begin(), remaining.end(), nId);
                if (it != remaining.end()) {
                    remaining.erase(it);
                    conflicts.push_back(nId);
                }
            }
        } catch (...) {
            DBReportUnknownException(true);
            return false;
        }
    }
    if (!bLocked) {
        // Three refusals: nothing is locked.
        conflicts.insert(conflicts.end(), remaining.begin(), remaining.end());
        remaining.clear();
    }
    strProjectIds = QString::fromStdString(JoinIds(remaining, " "));
    if (!conflicts.empty()) {
        if (pLockError)
            *pLockError += DescribeLockConflict(nClientId, conflicts, messages);
        if (pConflicts)
            pConflicts->insert(pConflicts->end(), conflicts.begin(), conflicts.end());
    }
    return !remaining.empty();
}

bool CApiClient::LockProject(int nClientId, int nProjectId, QString* pLockError)
{
    QString strIds = QString::number(nProjectId);
    return LockProjects(nClientId, strIds, pLockError, nullptr) && strIds.toInt() == nProjectId;
}

bool CApiClient::UnlockProject(int nClientId, int nProjectId)
{
    return UnlockProjects(nClientId, QString::number(nProjectId));
}

bool CApiClient::UnlockProjects(int nClientId, const QString& strProjectIds)
{
    return ApiGuarded(false, [&]() {
        g_restClient.UnlockProjects(nClientId, TextToUtf8(QString(strProjectIds).replace(QLatin1Char(' '), QLatin1Char(','))));
        return true;
    });
}

bool CApiClient::ParseLockConflict(const std::string& strError, std::vector<int>& arrConflicts,
                                   std::map<int, QString>& mapMessages)
{
    static const std::string kPrefix = "HTTP-Fehler beim Post: 409 Body: ";
    if (strError.size() < kPrefix.size())
        return false;
    const size_t nPos = strError.find(kPrefix);
    if (nPos == std::string::npos)
        return false;
    const value body = ParseMessageJson(strError.substr(nPos + kPrefix.size()));
    if (!body.is_object() || !body.has_field("details") || !body.at("details").is_array())
        return false;
    for (const value& element : body.at("details").as_array()) {
        const std::optional<int> nProjectId = JsonIntegerMember(element, "projectId");
        if (!nProjectId)
            continue;
        const int nId = *nProjectId;
        arrConflicts.push_back(nId);
        if (element.has_field("message") && element.at("message").is_string())
            mapMessages[nId] = Utf8ToMessageText(element.at("message").as_string());
    }
    return !arrConflicts.empty();
}

QString CApiClient::DescribeLockConflict(int nClientId, const std::vector<int>& arrConflicts,
                                         const std::map<int, QString>& mapMessages)
{
    QString strResult;
    bool bListRead = false;
    value projects;
    for (const int nId : arrConflicts) {
        const auto itMessage = mapMessages.find(nId);
        if (itMessage != mapMessages.end() && !itMessage->second.isEmpty() &&
            !itMessage->second.startsWith(QLatin1String("api."))) {
            strResult += itMessage->second + QLatin1Char('\n');
            continue;
        }
        if (!bListRead) {
            bListRead = true;
            try {
                projects = g_restClient.GetProjects(nClientId, "ProjectRead");
            } catch (...) {
                // Without the list the line names the project by its id.
            }
        }
        QString strName = QString::number(nId);
        QString strUser;
        if (projects.is_object() && projects.has_field("details") && projects.at("details").is_array()) {
            for (const value& project : projects.at("details").as_array()) {
                if (JsonIntegerMember(project, "id") != nId)
                    continue;
                if (project.has_field("name") && project.at("name").is_string())
                    strName = Utf8ToText(project.at("name").as_string());
                if (project.has_field("lockUserName") && project.at("lockUserName").is_string())
                    strUser = Utf8ToText(project.at("lockUserName").as_string());
                break;
            }
        }
        strResult += (strUser.isEmpty() ? QStringLiteral("\u201E%1\u201C").arg(strName)
                                        : FormatResourceString(26682, strName, strUser)) +
                     QLatin1Char('\n');
    }
    return strResult;
}
