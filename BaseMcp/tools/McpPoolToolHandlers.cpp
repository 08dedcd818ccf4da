#include "BaseMcp/tools/McpPoolToolHandlers.h"

#include "BaseMcp/McpTools.h"

#include <atomic>
#include <iterator>

const SMcpPoolToolHandler g_mcpPoolToolHandlers[] = {
    {u"velmorax_resource_pool_get", McpToolPoolGet},
    {u"velmorax_resource_pool_edit_open", McpToolPoolEditOpen},
    {u"velmorax_resource_pool_edit_save", McpToolPoolEditSave},
    {u"velmorax_resource_pool_edit_close", McpToolPoolEditClose},
    {u"velmorax_resource_pool_file_select", McpToolPoolFileSelect},
    {u"velmorax_resource_pool_catalog_list", McpToolCatalogList},
    {u"velmorax_resource_pool_resource_get", McpToolResourceGet},
    {u"velmorax_calendar_list", McpToolCalendarList},
    {u"velmorax_resource_pool_resource_create", McpToolResourceCreate},
    {u"velmorax_resource_pool_resource_update", McpToolResourceUpdate},
    {u"velmorax_resource_pool_resource_delete", McpToolResourceDelete},
    {u"velmorax_resource_absence_list", McpToolAbsenceList},
    {u"velmorax_resource_absence_sync", McpToolAbsenceSync},
    {u"velmorax_calendar_create", McpToolCalendarCreate},
    {u"velmorax_calendar_update", McpToolCalendarUpdate},
    {u"velmorax_calendar_delete", McpToolCalendarDelete},
    {u"velmorax_calendar_source_get", McpToolCalendarSourceGet},
    {u"velmorax_calendar_source_import", McpToolCalendarSourceImport},
};
const int g_nMcpPoolToolHandlerCount = int(std::size(g_mcpPoolToolHandlers));

void McpRegisterPoolToolHandlers()
{
    // The program's start and the test runners both call it; the table may be built by the
    // second call, when the handlers are set already.
    static std::atomic<bool> bRegistered{false};
    if (bRegistered.exchange(true))
        return;
    for (const SMcpPoolToolHandler& handler : g_mcpPoolToolHandlers)
        CMcpTools::SetToolHandler(handler.pszName, handler.pfnHandler);
}
