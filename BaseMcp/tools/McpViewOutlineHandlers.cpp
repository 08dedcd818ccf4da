// The outline and row-selection tools of the resource and capacity views: which group rows
// are open, opening and closing them in bulk or one by one, and the selected row. They
// change only the view's layout (its open rows) and selection: no command bracket.
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewRows.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"

namespace
{
constexpr unsigned nIdsOutlineOneOf = 34362;
constexpr unsigned nIdsOutlineUnknown = 34363;
constexpr unsigned nIdsOpenRowMissing = 34364;
constexpr unsigned nIdsRowMissing = 34365;
constexpr unsigned nIdsRowHidden = 34366;
constexpr unsigned nIdsRowNotChanged = 34367;
constexpr unsigned nIdsSelectHidden = 34368;
constexpr unsigned nIdsSelectMissing = 34369;
constexpr unsigned nIdsSelectRefused = 34370;
constexpr unsigned nIdsNoTaskRows = 34630;
constexpr unsigned nIdsTaskNotListed = 34631;

CMcpJson GroupLevelsJson(CKalmoroDoc& doc)
{
    const CBase& base = *doc.m_pBase;
    const CControlConfig* pLayout = base.GetControlConfig(false);
    CMcpJson array = CMcpJson::array();
    if (!pLayout)
        return array;
    size_t n = 0;
    for (int nLevel : CStructureHelper::Instance().GetStructureTypes(base.GetControl(), pLayout->m_typeStructure,
                                                                     pLayout->m_nStructureCombination))
        array[n++] = McpJsonString(CMcpResourceNames::NameFromLevel(nLevel));
    return array;
}

// The outline object as the call's result; false with the message.
bool McpOutlineJson(CKalmoroDoc& doc, SMcpRequest& request)
{
    QList<SMcpGroupRow> rows;
    if (!McpCollectGroupRows(doc, rows, request, true))
        return false;
    CMcpViewWindow* pWindow = McpFindView(doc, request);
    if (!pWindow)
        return false;
    CMcpJson open = CMcpJson::array();
    size_t n = 0;
    for (const SMcpGroupRow& row : rows)
        if (row.bOpen)
            open[n++] = McpRowCoordinatesJson(row);
    CMcpJson object = CMcpJson::object();
    object["outline"] = McpJsonString(McpOutlineStateName(rows));
    object["openRows"] = open;
    object["levels"] = GroupLevelsJson(doc);
    object["canExpand"] = CMcpJson::boolean(pWindow->HasCollapsedRow(doc));
    object["canCollapse"] = CMcpJson::boolean(pWindow->HasExpandedRow(doc));
    request.result = object;
    return true;
}

// The visible rows and the view, as every outline and selection call needs them first.
CMcpViewWindow* VisibleRows(CKalmoroDoc& doc, SMcpRequest& request, QList<SMcpGroupRow>& rows)
{
    if (!McpCollectGroupRows(doc, rows, request, true))
        return nullptr;
    return McpFindView(doc, request);
}

// A row that is not visible: hidden below a closed row (nHidden) or missing (nMissing).
void RefuseInvisibleRow(CKalmoroDoc& doc, SMcpRequest& request, const SMcpGroupRow& row, unsigned nHidden,
                        unsigned nMissing)
{
    QList<SMcpGroupRow> tree;
    if (!McpCollectGroupRows(doc, tree, request, false))
        return;
    request.strError = CMcpText::Format(McpFindGroupRow(tree, row) >= 0 ? nHidden : nMissing);
}

CMcpJson RowSelectionJson(CKalmoroDoc& doc, const SMcpGroupRow* pRow)
{
    CMcpJson object = CMcpJson::object();
    object["selected"] = CMcpJson::boolean(pRow != nullptr);
    if (!pRow)
        return object;
    CMcpJson coordinates = McpRowCoordinatesJson(*pRow);
    const CShapes* pSelection = doc.m_pBase->m_pSelectShapes;
    if (pSelection && pSelection->GetCount() == 1)
        if (const auto* pTask = dynamic_cast<const CTask*>(pSelection->GetHead()))
            coordinates["taskUuid"] = McpJsonString(pTask->GetUUID());
    object["row"] = coordinates;
    object["level"] = CMcpJson::number(pRow->nLevel);
    return object;
}

// The selection object as the call's result; false with the message.
bool McpRowSelectionJson(CKalmoroDoc& doc, SMcpRequest& request)
{
    QList<SMcpGroupRow> rows;
    if (!McpCollectGroupRows(doc, rows, request, true))
        return false;
    const CResourceNode* pSelected = doc.m_pBase->m_pResourceNode;
    const SMcpGroupRow* pRow = nullptr;
    for (const SMcpGroupRow& row : rows)
        if (pSelected && row.pNode == pSelected)
            pRow = &row;
    request.result = RowSelectionJson(doc, pRow);
    return true;
}
} // namespace

void McpOutlineGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpOutlineJson(*pDoc, *pRequest);
}

void McpOutlineApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CMcpJson& arguments = pRequest->arguments;
    const QString strOutline = McpArgString(arguments, u"outline");
    const bool bOpenRows = McpJsonFind(arguments, u"openRows") != nullptr;
    if (strOutline.isEmpty() == !bOpenRows) {
        pRequest->strError = CMcpText::Format(nIdsOutlineOneOf);
        return;
    }
    QList<SMcpGroupRow> rows;
    CMcpViewWindow* pWindow = VisibleRows(*pDoc, *pRequest, rows);
    if (!pWindow)
        return;
    if (!strOutline.isEmpty()) {
        if (strOutline == u"collapsed")
            pWindow->ExpandToLevel(*pDoc, 0);
        else if (strOutline == u"expanded")
            pWindow->ExpandToLevel(*pDoc, CMcpViewWindow::nAllLevels);
        else if (strOutline == u"level_1" || strOutline == u"level_2" || strOutline == u"level_3")
            pWindow->ExpandToLevel(*pDoc, strOutline.back().digitValue());
        else if (strOutline == u"step_expand")
            pWindow->StepExpand(*pDoc);
        else if (strOutline == u"step_collapse")
            pWindow->StepCollapse(*pDoc);
        else {
            pRequest->strError = CMcpText::Format(nIdsOutlineUnknown, strOutline);
            return;
        }
        McpOutlineJson(*pDoc, *pRequest);
        return;
    }
    QList<SMcpGroupRow> tree;
    if (!McpCollectGroupRows(*pDoc, tree, *pRequest, false))
        return;
    const CMcpJson& openRows = *McpJsonFind(arguments, u"openRows");
    QList<const CResourceNode*> nodes;
    if (openRows.is_array()) {
        int nPosition = 0;
        for (const CMcpJson& element : openRows.as_array()) {
            ++nPosition;
            SMcpGroupRow wanted;
            if (!McpParseRowCoordinates(element, wanted, *pRequest, false))
                return;
            int nIndex = McpFindGroupRow(tree, wanted);
            if (nIndex < 0) {
                pRequest->strError = CMcpText::Format(nIdsOpenRowMissing, nPosition);
                return;
            }
            for (; nIndex >= 0; nIndex = tree[nIndex].nParent)
                if (!nodes.contains(tree[nIndex].pNode))
                    nodes.append(tree[nIndex].pNode);
        }
    }
    pWindow->OpenNodes(*pDoc, nodes);
    McpOutlineJson(*pDoc, *pRequest);
}

void McpOutlineRowApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const bool bOpen = McpArgString(pRequest->arguments, u"action") == u"expand";
    QList<SMcpGroupRow> rows;
    CMcpViewWindow* pWindow = VisibleRows(*pDoc, *pRequest, rows);
    if (!pWindow)
        return;
    SMcpGroupRow wanted;
    const CMcpJson* pRow = McpJsonFind(pRequest->arguments, u"row");
    if (!McpParseRowCoordinates(pRow ? *pRow : CMcpJson::null(), wanted, *pRequest, false))
        return;
    const int nIndex = McpFindGroupRow(rows, wanted);
    if (nIndex < 0) {
        RefuseInvisibleRow(*pDoc, *pRequest, wanted, nIdsRowHidden, nIdsRowMissing);
        return;
    }
    if (rows[nIndex].bOpen != bOpen &&
        !pWindow->SetRowOpen(*pDoc, pWindow->GetRowOfNode(*pDoc, rows[nIndex].pNode), bOpen)) {
        pRequest->strError = CMcpText::Format(nIdsRowNotChanged);
        return;
    }
    McpOutlineJson(*pDoc, *pRequest);
}

void McpRowSelectionGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpRowSelectionJson(*pDoc, *pRequest);
}

void McpRowSelectionApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    QList<SMcpGroupRow> rows;
    CMcpViewWindow* pWindow = VisibleRows(*pDoc, *pRequest, rows);
    if (!pWindow)
        return;
    SMcpGroupRow wanted;
    const CMcpJson* pRow = McpJsonFind(pRequest->arguments, u"row");
    if (!McpParseRowCoordinates(pRow ? *pRow : CMcpJson::null(), wanted, *pRequest, true))
        return;
    const int nIndex = McpFindGroupRow(rows, wanted);
    if (nIndex < 0) {
        RefuseInvisibleRow(*pDoc, *pRequest, wanted, nIdsSelectHidden, nIdsSelectMissing);
        return;
    }
    int nPosition = pWindow->GetRowOfNode(*pDoc, rows[nIndex].pNode);
    if (!wanted.strTaskUuid.isEmpty()) {
        QString strMessage;
        CTask* pTask = McpFindTaskByNumber(*pDoc, wanted.strTaskUuid, QStringLiteral("taskUuid"), strMessage, 0);
        if (!pTask) {
            pRequest->strError = strMessage;
            return;
        }
        const CControlConfig* pLayout = pDoc->m_pBase->GetControlConfig(false);
        if (!pLayout || (!pLayout->m_bShowItemTaskChart && !pLayout->m_bShowItemTaskValue)) {
            pRequest->strError = CMcpText::Format(nIdsNoTaskRows);
            return;
        }
        nPosition = pWindow->FindChildRow(*pDoc, nPosition, pTask->GetId());
        if (nPosition < 0) {
            pRequest->strError = CMcpText::Format(nIdsTaskNotListed, wanted.strTaskUuid);
            return;
        }
    }
    if (!pWindow->SelectRow(*pDoc, nPosition)) {
        pRequest->strError = CMcpText::Format(nIdsSelectRefused);
        return;
    }
    McpRowSelectionJson(*pDoc, *pRequest);
}
