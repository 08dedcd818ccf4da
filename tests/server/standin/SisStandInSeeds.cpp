// The seeds of the stand-in integration server: a folder whose standin-seeds.xml names the
// users, clients and their contents, with the project and pool files beside it.
#include "SisStandIn.h"

#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QString>
#include <QStringList>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using web::json::value;

namespace
{
std::string Attribute(const CXmlNode& node, QStringView pszName)
{
    return GetAttributStringXML(node, pszName).toStdString();
}

// A whole number of the digits 0-9 only, or false with strError naming the attribute.
bool CountAttribute(const CXmlNode& node, QStringView pszName, unsigned long long& nValue, std::string& strError)
{
    const std::string strText = Attribute(node, pszName);
    const bool bDigits = !strText.empty() && strText.size() <= 19 &&
                         strText.find_first_not_of("0123456789") == std::string::npos;
    if (!bDigits) {
        strError = "the seed attribute " + QStringView(pszName).toString().toStdString() + "=\"" + strText +
                   "\" is not a whole number";
        return false;
    }
    nValue = std::stoull(strText);
    return true;
}

// A link's number field: a finite decimal number, or false with strError naming it.
bool LinkNumber(const std::string& strName, const std::string& strText, double& dValue, std::string& strError)
{
    const char* pszText = strText.c_str();
    char* pEnd = nullptr;
    errno = 0;
    dValue = std::strtod(pszText, &pEnd);
    if (strText.empty() || *pEnd != '\0' || errno == ERANGE || !std::isfinite(dValue) || std::isspace(
            static_cast<unsigned char>(strText.front()))) {
        strError = "the seed attribute " + strName + "=\"" + strText + "\" of a link is not a number";
        return false;
    }
    return true;
}

bool ReadFile(const std::string& strPath, std::string& strBytes)
{
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream stream;
    stream << file.rdbuf();
    strBytes = stream.str();
    return true;
}

// The link attributes that travel as numbers or as a truth value; the others are texts.
bool IsNumberField(const std::string& strName)
{
    return strName == "typeLink" || strName == "typeDelay" || strName == "delayTime" || strName == "delayRelative" ||
           strName == "rgbColor";
}

std::vector<CXmlNode> Children(const CXmlNode& node, const char16_t* pszName)
{
    std::vector<CXmlNode> children;
    const CXmlNodeList list = node.SelectNodes(pszName);
    for (int i = 0; i < list.GetLength(); ++i)
        children.push_back(list.GetItem(i));
    return children;
}
} // namespace

bool CSisStandIn::LoadSeeds(const std::string& strFolder, std::string& strError)
{
    const std::string strManifest = strFolder + "/standin-seeds.xml";
    std::string strBytes;
    if (!ReadFile(strManifest, strBytes)) {
        strError = strManifest + " is no seed list";
        return false;
    }
    const auto readSeedFile = [&strFolder](const std::string& strName, std::string& strFileBytes) {
        return ReadFile(strFolder + "/" + strName, strFileBytes);
    };
    if (LoadSeedList(QByteArray::fromStdString(strBytes), readSeedFile, strError))
        return true;
    strError = strManifest + ": " + strError;
    return false;
}

bool CSisStandIn::LoadSeedList(const QByteArray& manifestBytes, const SeedFileReader& readSeedFile,
                               std::string& strError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CXmlDocument manifest = CXmlDocument::Create();
    if (!manifest.LoadBytes(manifestBytes) || !manifest.GetDocumentElement().IsElementNamed(u"standin_seeds")) {
        strError = "no seed list";
        return false;
    }
    const CXmlNode root = manifest.GetDocumentElement();
    // Checked before anything is replaced: a refused seed list leaves the server as it was.
    unsigned long long nLimit = m_nLimit;
    if (!Attribute(root, u"upload_limit").empty() && !CountAttribute(root, u"upload_limit", nLimit, strError))
        return false;
    m_clients.clear();
    m_projects.clear();
    m_users.clear();
    m_messages.clear();
    m_nLastId = 0;
    m_bDocumentsOnTasksOnly = true;
    m_nLimit = static_cast<size_t>(nLimit);
    for (const CXmlNode& user : Children(root, u"users/user"))
        m_users.push_back(
            {static_cast<int>(m_users.size()) + 1, Attribute(user, u"login"), std::string(), Attribute(user, u"name")});
    for (const CXmlNode& message : Children(root, u"messages/message")) {
        auto& texts = m_messages[Attribute(message, u"key")];
        for (const char* pszLanguage : {"de", "en", "ru"}) {
            const std::string strText = Attribute(message, QString::fromLatin1(pszLanguage));
            if (!strText.empty())
                texts[pszLanguage] = strText;
        }
    }
    // A file of the folder, or false with the error set.
    const auto load = [&](const std::string& strName, std::string& strBytes) {
        if (!strName.empty() && readSeedFile(strName, strBytes))
            return true;
        strError = "the seed file \"" + strName + "\" cannot be read";
        return false;
    };
    const auto userOf = [this](const CXmlNode& node, QStringView pszName) {
        const int nUserId = UserId(Attribute(node, pszName));
        return nUserId > 0 ? nUserId : 1;
    };
    for (const CXmlNode& clientNode : Children(root, u"client")) {
        SSisClient client;
        client.nId = NextId();
        client.strName = Attribute(clientNode, u"name");
        client.strDescription = Attribute(clientNode, u"description");
        if (!load(Attribute(clientNode, u"pool"), client.strReferenceXml))
            return false;
        for (const CXmlNode& rights : Children(clientNode, u"rights")) {
            std::set<std::string>& names = client.rights[userOf(rights, u"user")];
            for (const QString& strName : GetAttributStringXML(rights, u"names").split(u' ', Qt::SkipEmptyParts))
                names.insert(strName.toStdString());
        }
        std::map<std::string, int> folderIds;
        std::map<std::string, int> projectIds;
        // The folder tree in document order, projects with their versions oldest first.
        std::function<bool(const CXmlNode&, int)> addFolders = [&](const CXmlNode& parent, int nParentId) {
            for (const CXmlNode& folderNode : Children(parent, u"folder")) {
                const SSisFolder folder{NextId(), nParentId, Attribute(folderNode, u"name"),
                                        Attribute(folderNode, u"description")};
                client.folders[folder.nId] = folder;
                client.children[nParentId].push_back(folder.nId);
                folderIds.emplace(folder.strName, folder.nId);
                for (const CXmlNode& projectNode : Children(folderNode, u"project")) {
                    SSisProject project;
                    project.nId = NextId();
                    project.nClientId = client.nId;
                    project.nFolderId = folder.nId;
                    project.strName = Attribute(projectNode, u"name");
                    project.strUuid = Attribute(projectNode, u"uuid");
                    project.bTemplate = Attribute(projectNode, u"template") == "1";
                    project.strCreatedAt = Attribute(projectNode, u"created_at");
                    project.nCreatedUserId = userOf(projectNode, u"user");
                    for (const CXmlNode& versionNode : Children(projectNode, u"version")) {
                        SSisProjectVersion version{NextId(),
                                                   std::string(),
                                                   Attribute(versionNode, u"notes"),
                                                   userOf(versionNode, u"user"),
                                                   Attribute(versionNode, u"created_at"),
                                                   nullptr};
                        if (!load(Attribute(versionNode, u"file"), version.strXml))
                            return false;
                        project.versions.push_back(std::move(version));
                    }
                    if (project.versions.empty()) {
                        strError = "the seeded project \"" + project.strName + "\" has no version";
                        return false;
                    }
                    projectIds.emplace(project.strName, project.nId);
                    m_projects[project.nId] = std::move(project);
                }
                if (!addFolders(folderNode, folder.nId))
                    return false;
            }
            return true;
        };
        if (!addFolders(clientNode, 0))
            return false;
        // Names to ids; an unknown name is a fault of the seeds.
        const auto ids = [&strError](const std::map<std::string, int>& known, const QString& strNames,
                                     std::vector<int>& result) {
            for (const QString& strName : strNames.split(u'|', Qt::SkipEmptyParts)) {
                const auto it = known.find(strName.toStdString());
                if (it == known.end()) {
                    strError = "the seeds name no \"" + strName.toStdString() + "\"";
                    return false;
                }
                result.push_back(it->second);
            }
            return true;
        };
        for (const CXmlNode& portfolioNode : Children(clientNode, u"portfolio")) {
            SSisPortfolio portfolio;
            portfolio.nId = NextId();
            portfolio.strName = Attribute(portfolioNode, u"name");
            portfolio.strUuid = Attribute(portfolioNode, u"uuid");
            portfolio.strDescription = Attribute(portfolioNode, u"description");
            portfolio.bCombine = Attribute(portfolioNode, u"combine") == "1";
            if (!ids(folderIds, GetAttributStringXML(portfolioNode, u"folders"), portfolio.folderIds) ||
                !ids(projectIds, GetAttributStringXML(portfolioNode, u"projects"), portfolio.projectIds))
                return false;
            client.portfolios[portfolio.nId] = portfolio;
        }
        for (const CXmlNode& linkNode : Children(clientNode, u"link")) {
            value link = value::object();
            const CXmlNodeList attributes = linkNode.SelectNodes(u"@*");
            for (int i = 0; i < attributes.GetLength(); ++i) {
                const std::string strName = attributes.GetItem(i).GetNodeName().toStdString();
                const std::string strValue = attributes.GetItem(i).GetNodeValue().toStdString();
                double dValue = 0;
                if (strName == "bold" || strName == "confirmed")
                    link[strName] = value::boolean(strValue == "1");
                else if (!IsNumberField(strName))
                    link[strName] = value::string(strValue);
                else if (LinkNumber(strName, strValue, dValue, strError))
                    link[strName] = value::number(dValue);
                else
                    return false;
            }
            client.links.push_back(link);
        }
        std::map<std::string, int> documentFolderIds;
        for (const CXmlNode& folderNode : Children(clientNode, u"document_folder")) {
            const int nId = NextId();
            client.dmsFolders.push_back({nId, Attribute(folderNode, u"name")});
            documentFolderIds.emplace(Attribute(folderNode, u"name"), nId);
        }
        for (const CXmlNode& documentNode : Children(clientNode, u"document")) {
            SSisDmsDocument document;
            document.nId = NextId();
            std::vector<int> found;
            if (!ids(projectIds, GetAttributStringXML(documentNode, u"project"), found) ||
                !ids(documentFolderIds, GetAttributStringXML(documentNode, u"folder"), found) || found.size() != 2 ||
                !load(Attribute(documentNode, u"file"), document.strData))
                return false;
            document.nProjectId = found[0];
            document.nFolderId = found[1];
            document.strParentUuid = Attribute(documentNode, u"element");
            document.strName = Attribute(documentNode, u"name");
            document.strDescription = Attribute(documentNode, u"description");
            document.strCreatedAt = Attribute(documentNode, u"created_at");
            document.nCreatedUserId = userOf(documentNode, u"user");
            client.documents[document.nId] = document;
        }
        m_clients[client.nId] = std::move(client);
    }
    if (m_clients.empty()) {
        strError = "the list seeds no client";
        return false;
    }
    return true;
}
