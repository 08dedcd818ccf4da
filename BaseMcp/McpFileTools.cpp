// The file and history tools: undo and redo, opening a project or a portfolio, saving,
// exporting for the integration server and switching the resource pool file.
#include "BaseMcp/McpFileSchemas.h"
#include "BaseMcp/McpPoolSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

constexpr qint32 g_nFileHints = mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld;

// { path, and a boolean switch beside it }.
CMcpJson PathAnd(QStringView strPath, QStringView strSwitch, QStringView strSwitchDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"path", McpSchemaProperty(u"string", strPath));
    Add(properties, strSwitch, McpSchemaProperty(u"boolean", strSwitchDescription));
    return properties;
}

void RegisterHistory(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_history_undo", mcpAccessWrite, mcpHintDestructive, nullptr, u"Undo command",
                    u"Undoes the last undo step, including changes made in the user interface, and reports the command "
                    u"that was undone. It walks the command history of the open project; it is not a way to undo a "
                    u"save, and the resource pool has no undo step at all - there the unit of work is closed without "
                    u"saving instead. Taking the step back again goes through velmorax_history_redo. One undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaHistoryStepResult(), CMcpJson::null());
    McpRegisterTool(table, u"velmorax_history_redo", mcpAccessWrite, 0, nullptr, u"Redo command",
                    u"Redoes the undo step taken back last and reports the command that was redone. The counterpart "
                    u"to velmorax_history_undo; it restores the step and takes nothing away, which is why it carries "
                    u"no destructive hint. One undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaHistoryStepResult(), CMcpJson::null());
}

void RegisterOpen(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_project_file_open", mcpAccessWrite, g_nFileHints, nullptr, u"Open project file",
                    u"Opens exactly one project file (.kpj) and replaces the current project. A portfolio (.kpp) is "
                    u"refused; velmorax_portfolio_file_open covers that. With unsaved changes pending, "
                    u"discardChanges:true is required. No undo step - the command history starts over. Whatever the "
                    u"loader has to say ends up in note.",
                    PathAnd(u"absolute path of an .kpj project file", u"discardChanges",
                            u"true = discard unsaved changes of the current project"),
                    McpSchemaRequired(u"path"), McpSchemaFileOpenResult(), CMcpJson::null());
    McpRegisterTool(
        table, u"velmorax_portfolio_file_open", mcpAccessWrite, g_nFileHints, nullptr, u"Open portfolio file",
        u"Opens exactly one file portfolio (.kpp), which is a list of project files, and replaces the current project. "
        u"A single project file (.kpj) is refused; velmorax_project_file_open covers that. The answer carries "
        u"portfolio:true and projects[] (uuid, name, path, readOnly); lines of the .kpp that point nowhere end up in "
        u"skipped[], anything else the loader has to say in note. Inside a portfolio the tools work as in a single "
        u"project, with the limits of the user interface: nothing is created directly below the portfolio, no task or "
        u"subproject changes its project, no dependency crosses the project boundary in a file portfolio, no baseline, "
        u"no 'save as'; velmorax_portfolio_project_files_save writes the changed projects back. No undo step.",
        PathAnd(u"absolute path of an .kpp portfolio file", u"discardChanges",
                u"true = discard unsaved changes of the current project"),
        McpSchemaRequired(u"path"), McpSchemaFileOpenResult(), CMcpJson::null());
}

void RegisterSave(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_project_file_save", mcpAccessWrite, g_nFileHints, nullptr, u"Save project file",
                    u"Saves the open project under the path it already has. Where it has never been saved, "
                    u"velmorax_project_file_save_as is required. An open portfolio is refused; there "
                    u"velmorax_portfolio_project_files_save writes the contained project files back. No undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaFileSaveResult(), CMcpJson::null());
    McpRegisterTool(table, u"velmorax_portfolio_project_files_save", mcpAccessWrite, g_nFileHints, nullptr,
                    u"Save portfolio project files",
                    u"Writes the projects of an open file portfolio back into their own .kpj files; only the locked, "
                    u"writable members are saved, and the answer names them under saved[]. The .kpp itself is never "
                    u"written - it is only the list of paths, and there is no 'save as' for it. Where a single "
                    u"project is open, the call is refused (use velmorax_project_file_save). No undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaPortfolioSaveResult(), CMcpJson::null());
    McpRegisterTool(
        table, u"velmorax_project_file_save_as", mcpAccessWrite, g_nFileHints, nullptr, u"Save project file as",
        u"Saves the project under a new path (.kpj). Where that file exists already, overwrite:true is "
        u"required. Refused while a portfolio is open; there velmorax_portfolio_project_files_save saves "
        u"the contained projects. No undo step.",
        PathAnd(u"absolute target path of an .kpj file", u"overwrite", u"true = overwrite an existing file"),
        McpSchemaRequired(u"path"), McpSchemaFileSaveResult(), CMcpJson::null());
    McpRegisterTool(
        table, u"velmorax_project_file_export_xml", mcpAccessWrite, g_nFileHints, nullptr, u"Export project as SIS XML",
        u"Writes the open project into an .xml file in exactly the form the Velmorax Integration Server receives on "
        u"upload (kalmoro version 13, UTF-8, stylesheet instruction). This is not the older 'save as XML' of the File "
        u"menu, which follows its own settings. Where that file exists already, overwrite:true is required. The "
        u"project itself is not touched - neither its path nor its saved state changes - and a portfolio is refused. "
        u"No undo step.",
        PathAnd(u"absolute target path of an .xml file", u"overwrite", u"true = overwrite an existing file"),
        McpSchemaRequired(u"path"), McpSchemaFileSaveResult(), CMcpJson::null());
}
void RegisterPoolFileSelect(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"path",
        McpSchemaProperty(u"string", u"absolute path of a resource pool file (.xml, kalmoro_reference)"));
    McpRegisterTool(table, u"velmorax_resource_pool_file_select", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld,
                    nullptr, u"Select resource pool",
                    u"Switches the global resource pool to a pool file (.xml). Possible only on a new, unmodified "
                    u"project, so call velmorax_project_create first. No undo step; the setting holds "
                    u"application-wide.",
                    properties, McpSchemaRequired(u"path"), McpSchemaPoolSummary(), CMcpJson::null());
}
} // namespace

void McpRegisterFileTools(CMcpToolTable& table)
{
    RegisterHistory(table);
    RegisterOpen(table);
    RegisterSave(table);
    RegisterPoolFileSelect(table);
}
