#include "BaseMcp/McpFileSchemas.h"

#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

} // namespace

CMcpJson McpSchemaHistoryStepResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"command", Str(u"name of the command that was undone or redone"));
    Add(properties, u"moreUndo", Bool(u"true = there is more to undo"));
    Add(properties, u"moreRedo", Bool(u"true = there is more to redo"));
    Add(properties, u"note",
        McpSchemaStringArray(u"hints QP would otherwise show as a window; missing when there were none"));
    return McpSchemaObject(properties, McpJsonStringArray({u"command", u"moreUndo", u"moreRedo"}));
}

CMcpJson McpSchemaFileOpenResult()
{
    CMcpJson project = McpSchemaElementProperties();
    Add(project, u"path", Str(u"path of the project file inside the portfolio"));
    Add(project, u"readOnly", Bool(u"true = read-only, and skipped when saving"));
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"path", Str(u"path of the file that was opened"));
    Add(properties, u"portfolio", Bool(u"true = a portfolio was opened"));
    Add(properties, u"projects",
        McpSchemaArray(McpSchemaObject(project, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start",
                                                                    u"finish", u"path", u"readOnly"})),
                       u"the projects it contains; only for a portfolio"));
    Add(properties, u"skipped", McpSchemaStringArray(u"parts that were not loaded; missing when nothing was skipped"));
    Add(properties, u"note", McpSchemaStringArray(u"hints about opening; missing when there were none"));
    return McpSchemaObject(properties, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start", u"finish",
                                                           u"path", u"portfolio"}));
}

CMcpJson McpSchemaFileSaveResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"path", Str(u"path of the file that was written"));
    return McpSchemaObject(properties, McpJsonStringArray({u"path"}));
}

CMcpJson McpSchemaPortfolioSaveResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"path", Str(u"path of the portfolio file"));
    Add(properties, u"portfolio", Bool(u"always true; what gets saved are the project files it contains"));
    Add(properties, u"saved", McpSchemaStringArray(u"paths of the project files that were written"));
    Add(properties, u"note", McpSchemaStringArray(u"hints about saving; missing when there were none"));
    return McpSchemaObject(properties, McpJsonStringArray({u"path", u"portfolio", u"saved"}));
}
