#include "BaseMcp/McpResponseLimit.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

namespace
{
const CMcpJson* Elements(const CMcpJson& value)
{
    const CMcpJson* pElements = McpJsonFind(value, std::string("elements"));
    return pElements && pElements->is_array() ? pElements : nullptr;
}
} // namespace

qint64 McpDescendantCount(const CMcpJson& element)
{
    if (const CMcpJson* pCount = McpJsonFind(element, std::string("descendantCount")); pCount && pCount->is_number())
        return pCount->as_number().is_integral() ? pCount->as_number().to_int64() : qint64(pCount->as_double());
    qint64 nCount = 0;
    if (const CMcpJson* pElements = Elements(element)) {
        for (const CMcpJson& child : pElements->as_array())
            nCount += McpDescendantCount(child) + 1;
    }
    return nCount;
}

void McpProjectTreeOverview(const SMcpRequest& request, QString& strMessage, CMcpJson& entries)
{
    std::vector<const CMcpJson*> listed;
    const bool bRoots = McpArgPresent(request.arguments, u"rootUuids");
    if (const CMcpJson* pTop = Elements(request.result)) {
        for (const CMcpJson& element : pTop->as_array()) {
            const CMcpJson* pChildren = bRoots ? Elements(element) : nullptr;
            if (pChildren && pChildren->size() > 0) {
                for (const CMcpJson& child : pChildren->as_array())
                    listed.push_back(&child);
            } else {
                listed.push_back(&element);
            }
        }
    }
    if (listed.empty())
        return;
    strMessage += u'\n' + CMcpText::Load(34706);
    entries = CMcpJson::array();
    for (size_t n = 0; n < listed.size(); ++n) {
        const CMcpJson& element = *listed[n];
        const std::string strUuid = element.at("uuid").as_string();
        const std::string strName = element.at("name").as_string();
        const qint64 nDescendants = McpDescendantCount(element);
        const std::string strCompact = McpJsonWrite(element);
        // The answer carries the result twice: as structured content and, escaped, as text.
        std::string strQuoted;
        strQuoted.reserve(strCompact.size() + strCompact.size() / 4 + 2);
        McpJsonAppendString(strQuoted, strCompact);
        const qint64 nBytes = qint64(strCompact.size()) + qint64(strQuoted.size()) - 2;
        CMcpJson entry = CMcpJson::object();
        entry["uuid"] = CMcpJson::string(strUuid);
        entry["name"] = CMcpJson::string(strName);
        entry["descendantCount"] = CMcpJson::number(int64_t(nDescendants));
        entry["bytes"] = CMcpJson::number(int64_t(nBytes));
        entries[n] = entry;
        if (n < 50)
            strMessage += u'\n' + CMcpText::Format(34707, McpQString(strUuid), McpQString(strName), nDescendants, nBytes);
    }
    if (listed.size() > 50)
        strMessage += u'\n' + CMcpText::Format(34708, qint64(listed.size()) - 50);
}

CMcpJson McpResponseTooLarge(const SMcpRequest& request, qint64 nResponseBytes, qint64 nLimitBytes)
{
    unsigned nHint = 34704;
    if (request.strName == u"velmorax_project_conflict_list")
        nHint = 34701;
    else if (request.strName == u"velmorax_project_tree_get")
        nHint = 34702;
    else if (request.strName == u"velmorax_analysis_option_list")
        nHint = 34703;
    QString strMessage = CMcpText::Format(34700, request.strName, nResponseBytes, nLimitBytes, CMcpText::Load(nHint));
    CMcpJson children = CMcpJson::null();
    if (request.strName == u"velmorax_project_tree_get")
        McpProjectTreeOverview(request, strMessage, children);

    CMcpJson item = CMcpJson::object();
    item["type"] = CMcpJson::string("text");
    item["text"] = McpJsonString(QStringLiteral("errorCode: ") + QString(MCP_ERR_RESPONSE_TOO_LARGE) + u'\n' + strMessage);
    CMcpJson content = CMcpJson::array(1);
    content[0] = item;
    CMcpJson meta = CMcpJson::object();
    meta["errorCode"] = McpJsonString(MCP_ERR_RESPONSE_TOO_LARGE.View());
    meta["responseBytes"] = CMcpJson::number(int64_t(nResponseBytes));
    meta["limitBytes"] = CMcpJson::number(int64_t(nLimitBytes));
    if (children.is_array() && children.size() > 0)
        meta["children"] = children;
    CMcpJson result = CMcpJson::object();
    result["content"] = content;
    result["isError"] = CMcpJson::boolean(true);
    result["_meta"] = meta;
    return result;
}
