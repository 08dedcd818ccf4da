// The column tools: the list on the left of the visible view read and changed by fixed
// contract names. The changes go through the list as the header's menu, dragging and the
// arrangement dialog do; the view window stores them in the layout. No command bracket.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
constexpr unsigned nIdsNoList = 34371;
constexpr unsigned nIdsColumnCount = 34372;
constexpr unsigned nIdsWidths = 34373;
constexpr unsigned nIdsNothing = 34374;
constexpr unsigned nIdsOrderLength = 34375;
constexpr unsigned nIdsUnknownColumn = 34376;
constexpr unsigned nIdsOrderTwice = 34377;
constexpr unsigned nIdsColumnsEmpty = 34378;
constexpr unsigned nIdsEntryEmpty = 34379;
constexpr unsigned nIdsNotToggleable = 34380;
constexpr unsigned nIdsWidthHidden = 34381;
constexpr int nGanttColumns = 93;
constexpr int nTableColumns = 49;
constexpr int nMaxNeutralWidth = 1024;

const QStringList& GanttNames()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("id"),
            QStringLiteral("info"),
            QStringLiteral("warning"),
            QStringLiteral("name"),
            QStringLiteral("code"),
            QStringLiteral("uuid"),
            QStringLiteral("category"),
            QStringLiteral("priority"),
            QStringLiteral("status"),
            QStringLiteral("customer"),
            QStringLiteral("deliverable"),
            QStringLiteral("deliverable_variance"),
            QStringLiteral("deliverable_done"),
            QStringLiteral("deliverable_done_variance"),
            QStringLiteral("deliverable_open"),
            QStringLiteral("deliverable_open_variance"),
            QStringLiteral("deliverable_metric"),
            QStringLiteral("deliverable_standard"),
            QStringLiteral("deliverable_standard_variance"),
            QStringLiteral("effort"),
            QStringLiteral("effort_variance"),
            QStringLiteral("effort_done"),
            QStringLiteral("effort_done_variance"),
            QStringLiteral("effort_open"),
            QStringLiteral("effort_open_variance"),
            QStringLiteral("effort_compensator"),
            QStringLiteral("effort_compensator_variance"),
            QStringLiteral("duration"),
            QStringLiteral("duration_variance"),
            QStringLiteral("duration_done"),
            QStringLiteral("duration_done_variance"),
            QStringLiteral("duration_open"),
            QStringLiteral("duration_open_variance"),
            QStringLiteral("start_date_time"),
            QStringLiteral("start_date"),
            QStringLiteral("start_week"),
            QStringLiteral("start_variance"),
            QStringLiteral("finish_date_time"),
            QStringLiteral("finish_date"),
            QStringLiteral("finish_week"),
            QStringLiteral("finish_variance"),
            QStringLiteral("earliest_start"),
            QStringLiteral("start_reserve"),
            QStringLiteral("latest_finish"),
            QStringLiteral("finish_reserve"),
            QStringLiteral("fixed_cost"),
            QStringLiteral("fixed_cost_variance"),
            QStringLiteral("personnel_cost"),
            QStringLiteral("personnel_cost_variance"),
            QStringLiteral("material_cost"),
            QStringLiteral("material_cost_variance"),
            QStringLiteral("machine_cost"),
            QStringLiteral("machine_cost_variance"),
            QStringLiteral("cost"),
            QStringLiteral("cost_variance"),
            QStringLiteral("progress_percent"),
            QStringLiteral("progress_percent_variance"),
            QStringLiteral("invoice_amount"),
            QStringLiteral("invoice_amount_variance"),
            QStringLiteral("payment_term"),
            QStringLiteral("payment_term_variance"),
            QStringLiteral("payment_receipt"),
            QStringLiteral("predecessors"),
            QStringLiteral("successors"),
            QStringLiteral("roles"),
            QStringLiteral("teams"),
            QStringLiteral("employees"),
            QStringLiteral("material"),
            QStringLiteral("machine_roles"),
            QStringLiteral("machines"),
            QStringLiteral("employee_balance"),
            QStringLiteral("machine_balance"),
            QStringLiteral("notes"),
        };
        for (int i = 1; i <= 20; ++i)
            list.append(QStringLiteral("user_field_%1").arg(i));
        return list;
    }();
    return names;
}

const QStringList& TableNames()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("id"),           QStringLiteral("name"),
            QStringLiteral("code"),         QStringLiteral("category"),
            QStringLiteral("priority"),     QStringLiteral("status"),
            QStringLiteral("team"),         QStringLiteral("role"),
            QStringLiteral("machine_role"), QStringLiteral("project"),
            QStringLiteral("duration"),     QStringLiteral("start_date_time"),
            QStringLiteral("start_date"),   QStringLiteral("finish_date_time"),
            QStringLiteral("finish_date"),  QStringLiteral("productivity"),
            QStringLiteral("utilization"),  QStringLiteral("metric"),
            QStringLiteral("cost_rate"),    QStringLiteral("quantity"),
            QStringLiteral("total_effort"), QStringLiteral("effort_compensator"),
            QStringLiteral("substitution"), QStringLiteral("substitution_of"),
            QStringLiteral("total_cost"),   QStringLiteral("balance"),
            QStringLiteral("overload"),     QStringLiteral("shortfall"),
            QStringLiteral("notes"),
        };
        for (int i = 1; i <= 20; ++i)
            list.append(QStringLiteral("user_field_%1").arg(i));
        return list;
    }();
    return names;
}

// The list family of a view type: 1 Gantt list, 2 table list, 0 none.
int ListFamily(int nViewType)
{
    if (nViewType == 2 || McpIsVarianceView(nViewType))
        return 1;
    return McpIsResourceOrCapacityView(nViewType) ? 2 : 0;
}

// The column list of the visible view and its contract names, or null with the message.
CMcpColumnList* FindColumnList(CKalmoroDoc& doc, SMcpRequest& request, const QStringList*& pNames)
{
    CMcpViewWindow* pWindow = McpFindView(doc, request);
    if (!pWindow)
        return nullptr;
    const int nFamily = ListFamily(doc.m_pBase->GetControl());
    CMcpColumnList* pList = nFamily != 0 ? pWindow->GetColumnList(doc) : nullptr;
    if (!pList) {
        request.strError = CMcpText::Format(nIdsNoList);
        return nullptr;
    }
    const int nExpected = nFamily == 1 ? nGanttColumns : nTableColumns;
    if (pList->GetColumnCount() != nExpected) {
        request.strError = CMcpText::Format(nIdsColumnCount, nExpected, pList->GetColumnCount());
        return nullptr;
    }
    pNames = nFamily == 1 ? &GanttNames() : &TableNames();
    return pList;
}

// The widths text as integers, one per column; false with message 34373.
bool GetColumnWidthArray(CMcpColumnList& list, QList<int>& widths, SMcpRequest& request)
{
    widths.clear();
    const QString strText = list.GetColumnWidthsText();
    for (const QString& strPiece : strText.split(u','))
        widths.append(strPiece.toInt());
    if (widths.size() != list.GetColumnCount()) {
        request.strError = CMcpText::Format(nIdsWidths);
        return false;
    }
    return true;
}

void ColumnsAnswer(CKalmoroDoc& doc, SMcpRequest& request)
{
    const QStringList* pNames = nullptr;
    CMcpColumnList* pList = FindColumnList(doc, request, pNames);
    QList<int> widths;
    if (!pList || !GetColumnWidthArray(*pList, widths, request))
        return;
    const int nCount = pList->GetColumnCount();
    const QList<int> order = pList->GetDisplayOrder();
    CMcpJson names = CMcpJson::array();
    CMcpJson columns = CMcpJson::array();
    for (int i = 0; i < nCount; ++i) {
        const int nColumn = order.size() == nCount ? order[i] : i;
        const QString& strName = pNames->at(nColumn);
        names[size_t(i)] = McpJsonString(strName);
        CMcpJson column = CMcpJson::object();
        column["name"] = McpJsonString(strName);
        column["caption"] = McpJsonString(pList->GetCaption(nColumn));
        column["visible"] = CMcpJson::boolean(pList->IsVisible(nColumn));
        column["width"] = CMcpJson::number(widths[nColumn]);
        column["toggleable"] = CMcpJson::boolean(pList->IsToggleable(nColumn));
        columns[size_t(i)] = column;
    }
    CMcpJson result = CMcpJson::object();
    result["view"] = McpJsonString(CMcpResourceNames::NameFromControl(doc.m_pBase->GetControl()));
    result["order"] = names;
    result["columns"] = columns;
    request.result = result;
}

struct SColumnChange {
    int nColumn = 0;
    bool bToggle = false;
    bool bWidth = false;
    int nPixels = 0;
};
} // namespace

void McpViewColumnsGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    ColumnsAnswer(*pDoc, *pRequest);
}

void McpViewColumnsApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const QStringList* pNames = nullptr;
    CMcpColumnList* pList = FindColumnList(*pDoc, *pRequest, pNames);
    if (!pList)
        return;
    const CMcpJson& arguments = pRequest->arguments;
    const bool bOrder = McpArgPresent(arguments, u"order");
    const bool bColumns = McpArgPresent(arguments, u"columns");
    if (!bOrder && !bColumns) {
        pRequest->strError = CMcpText::Format(nIdsNothing);
        return;
    }
    const QString strView = CMcpResourceNames::NameFromControl(pDoc->m_pBase->GetControl());
    const int nCount = pList->GetColumnCount();
    const auto columnOf = [&](const CMcpJson& value, QString& strName) {
        strName = value.is_string() ? McpQString(value.as_string()) : QString();
        return int(pNames->indexOf(strName));
    };

    QString strOrder;
    if (bOrder) {
        const CMcpJson& order = *McpJsonFind(arguments, u"order");
        const qsizetype nLength = order.is_array() ? qsizetype(order.size()) : 0;
        if (nLength != nCount) {
            pRequest->strError = CMcpText::Format(nIdsOrderLength, nCount, qint64(nLength));
            return;
        }
        QList<bool> seen(nCount, false);
        for (const CMcpJson& element : order.as_array()) {
            QString strName;
            const int nColumn = columnOf(element, strName);
            if (nColumn < 0) {
                pRequest->strError = CMcpText::Format(nIdsUnknownColumn, strView, strName);
                return;
            }
            if (seen[nColumn]) {
                pRequest->strError = CMcpText::Format(nIdsOrderTwice, strName);
                return;
            }
            seen[nColumn] = true;
            strOrder += QString::number(nColumn) + u',';
        }
        strOrder.chop(1);
    }

    QList<SColumnChange> changes;
    if (bColumns) {
        const CMcpJson& entries = *McpJsonFind(arguments, u"columns");
        if (!entries.is_array() || entries.size() == 0) {
            pRequest->strError = CMcpText::Format(nIdsColumnsEmpty);
            return;
        }
        const double dFactor = pList->GetWidthFactor();
        // Visibility as the entries before this one leave it.
        std::map<int, bool> visible;
        for (const CMcpJson& entry : entries.as_array()) {
            const CMcpJson* pName = entry.is_object() ? McpJsonFind(entry, u"name") : nullptr;
            QString strName;
            const int nColumn = pName ? columnOf(*pName, strName) : -1;
            if (nColumn < 0) {
                pRequest->strError = CMcpText::Format(nIdsUnknownColumn, strView, strName);
                return;
            }
            const bool bNow = visible.count(nColumn) ? visible[nColumn] : pList->IsVisible(nColumn);
            const bool bVisibleGiven = McpArgPresent(entry, u"visible");
            const bool bWidthGiven = McpArgPresent(entry, u"width");
            SColumnChange change;
            change.nColumn = nColumn;
            bool bResult = bNow;
            if (bVisibleGiven) {
                bResult = McpArgBool(entry, u"visible", bNow);
                if (bResult != bNow && !pList->IsToggleable(nColumn)) {
                    pRequest->strError = CMcpText::Format(nIdsNotToggleable, strName);
                    return;
                }
                change.bToggle = bResult != bNow;
            }
            if (!bVisibleGiven && !bWidthGiven) {
                pRequest->strError = CMcpText::Format(nIdsEntryEmpty, strName);
                return;
            }
            if (bWidthGiven) {
                if (!bResult) {
                    pRequest->strError = CMcpText::Format(nIdsWidthHidden, strName);
                    return;
                }
                const double dWidth = McpArgNumber(entry, u"width", 0);
                const int nFloor = int(40.0 * g_settings.Editor.dScaleStep * g_settings.dDpiFactor);
                const int nLower = qMin(nFloor, pList->GetCreatedWidth(nColumn));
                const int nUpper = int(std::lround(nMaxNeutralWidth * dFactor));
                const double dPixels = std::round(std::clamp(dWidth * dFactor, -1e9, 1e9));
                change.bWidth = true;
                change.nPixels = qMin(qMax(int(dPixels), nLower), nUpper);
            }
            visible[nColumn] = bResult;
            changes.append(change);
        }
    }

    for (const SColumnChange& change : changes) {
        if (change.bToggle)
            pList->ToggleVisible(change.nColumn);
        if (change.bWidth)
            pList->SetWidth(change.nColumn, change.nPixels);
    }
    if (bOrder && strOrder != pList->GetColumnOrderText())
        pList->SetColumnOrderText(strOrder);
    ColumnsAnswer(*pDoc, *pRequest);
}
