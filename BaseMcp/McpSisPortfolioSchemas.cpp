#include "BaseMcp/McpSisPortfolioSchemas.h"

#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSisProjectSchemas.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson PortfolioProject()
{
    CMcpJson properties = CMcpJson::object();
    properties["projectId"] = Int(u"id of the project on the server");
    properties["uuid"] = Str(u"UUID of the project");
    properties["name"] = Str(u"name of the project");
    properties["code"] = Str(u"code of the project; empty when none is set");
    properties["start"] = Str(u"start of the project, DD.MM.YYYY hh:mm; empty when the server reports none");
    properties["finish"] = Str(u"finish of the project, DD.MM.YYYY hh:mm; empty when the server reports none");
    properties["isReadOnly"] = Bool(u"true = the logged-in user may read but not save it");
    return McpSchemaObject(
        properties, McpJsonStringArray({u"projectId", u"uuid", u"name", u"code", u"start", u"finish", u"isReadOnly"}));
}

CMcpJson LoadedProject()
{
    CMcpJson properties = McpSchemaElementProperties();
    properties["projectId"] = Int(u"id of the project on the server");
    properties["versionId"] = Int(u"version that was loaded");
    properties["readOnly"] =
        Bool(u"true = the project is read-only in this portfolio; velmorax_portfolio_sis_save leaves it out");
    CMcpJson required = McpElementKeys();
    for (const char16_t* pszName : {u"projectId", u"versionId", u"readOnly"})
        required[required.size()] = McpJsonString(pszName);
    return McpSchemaObject(properties, required);
}
} // namespace

CMcpJson McpSchemaSisPortfolioProperties()
{
    const CMcpJson projects = McpSchemaArray(PortfolioProject(), u"the projects the portfolio resolves to, folders "
                                                                 u"included");
    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = Int(u"id of the portfolio on the server; what _open, _update and _delete take");
    properties["uuid"] = Str(u"UUID of the portfolio");
    properties["name"] = Str(u"name of the portfolio");
    properties["description"] = Str(u"description; empty when none is set");
    properties["isCombine"] = Bool(u"true = a summary project, false = a project portfolio");
    properties["lockEnable"] = Bool(u"true = the server allows locking its projects");
    properties["versionId"] = Int(u"version of the portfolio record on the server");
    properties["projectCount"] = Int(u"number of projects the portfolio resolves to");
    properties["folderIds"] =
        McpSchemaIntegerArray(u"folders whose projects belong to the portfolio; empty when it lists projects only");
    properties["projects"] = projects;
    return properties;
}

CMcpJson McpSisPortfolioKeys()
{
    return McpJsonStringArray({u"portfolioId", u"uuid", u"name", u"description", u"isCombine", u"lockEnable",
                               u"versionId", u"projectCount", u"folderIds", u"projects"});
}

CMcpJson McpSchemaSisPortfolioResult()
{
    CMcpJson properties = McpSchemaSisPortfolioProperties();
    properties["note"] =
        McpSchemaStringArray(u"hints, such as the portfolio being open right now; missing when there were none");
    return McpSchemaObject(properties, McpSisPortfolioKeys());
}

CMcpJson McpSchemaSisPortfolioList()
{
    CMcpJson properties = McpSchemaSisSessionProperties();
    properties["portfolios"] =
        McpSchemaArray(McpSchemaObject(McpSchemaSisPortfolioProperties(), McpSisPortfolioKeys()),
                       u"every portfolio of the client the user may read; at most 10000 projects in total, more "
                       u"than that is an error");
    properties["openPortfolioId"] =
        Int(u"portfolioId of the open document; only when it is a portfolio of this server");
    return McpSchemaObject(properties, McpJsonStringArray({u"server", u"userName", u"clientId", u"portfolios"}));
}

CMcpJson McpSchemaSisPortfolioDeleted()
{
    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = Int(u"id of the portfolio that was deleted");
    properties["deleted"] = Bool(u"always true - a failure is an error, not a false");
    return McpSchemaObject(properties, McpJsonStringArray({u"portfolioId", u"deleted"}));
}

CMcpJson McpSchemaSisPortfolioOpened()
{
    const CMcpJson loaded = LoadedProject();
    CMcpJson properties = McpSchemaElementProperties();
    properties["portfolio"] = Bool(u"always true");
    properties["portfolioId"] = Int(u"id of the portfolio on the server");
    properties["name"] = Str(u"name of the portfolio");
    properties["isCombine"] = Bool(u"true = a summary project");
    properties["clientId"] = Int(u"id of the client the portfolio belongs to");
    properties["lock"] = McpSchemaEnum(McpSisLockModeNames(), u"lock mode the projects were opened with");
    properties["projects"] = McpSchemaArray(loaded, u"the projects that were loaded, in display order");
    properties["skipped"] = McpSchemaStringArray(u"projectIds that were requested but not loaded - a foreign "
                                                 u"resource pool or an unreadable project; missing when none");
    properties["note"] =
        McpSchemaStringArray(u"hints of the loader, such as locks that were not granted; missing when there were none");
    CMcpJson required = McpElementKeys();
    for (const char16_t* pszName : {u"portfolio", u"portfolioId", u"isCombine", u"clientId", u"lock", u"projects"})
        required[required.size()] = McpJsonString(pszName);
    return McpSchemaObject(properties, required);
}

CMcpJson McpSchemaSisPortfolioSaved()
{
    CMcpJson saved = CMcpJson::object();
    saved["projectId"] = Int(u"id of the project that got a new version");
    saved["versionId"] = Int(u"the new version");

    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = Int(u"id of the portfolio on the server");
    properties["saved"] =
        McpSchemaArray(McpSchemaObject(saved, McpJsonStringArray({u"projectId", u"versionId"})),
                       u"the projects that were written as new versions - changed and not read-only; empty when "
                       u"nothing had changed");
    properties["note"] =
        McpSchemaStringArray(u"hints, such as nothing having changed or a link cycle; missing when there were none");
    return McpSchemaObject(properties, McpJsonStringArray({u"portfolioId", u"saved"}));
}
