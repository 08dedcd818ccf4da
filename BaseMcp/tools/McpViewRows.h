#pragma once

// The group rows of a resource or capacity view as the outline and row-selection tools see
// them: coordinates per resource kind, the project UUID, the depth, the open flag, the parent
// in the list and the structure node. User-interface thread, inside a tool call.
#include "BaseMcp/McpJson.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class CKalmoroDoc;
class CResourceNode;
struct SMcpRequest;

struct SMcpGroupRow {
    static constexpr int nKinds = 12;
    qint64 arrCoordinates[nKinds] = {};
    QString strProjectUuid;
    int nLevel = 0;
    bool bOpen = false;
    int nParent = -1;
    const CResourceNode* pNode = nullptr;
    QString strTaskUuid;

    // The same row: equal coordinates and project UUID.
    bool IsSameRow(const SMcpGroupRow& other) const;
};

// The view shows group rows: a resource or capacity view with capacity data; else 34279.
bool McpRequireGroupRows(CKalmoroDoc& doc, SMcpRequest& request);
// The visible rows in list order (parents -1), or the whole tree (parents set).
bool McpCollectGroupRows(CKalmoroDoc& doc, QList<SMcpGroupRow>& rows, SMcpRequest& request, bool bVisibleOnly);
CMcpJson McpRowCoordinatesJson(const SMcpGroupRow& row);
bool McpParseRowCoordinates(const CMcpJson& value, SMcpGroupRow& row, SMcpRequest& request, bool bTaskUuidAllowed);
QString McpOutlineStateName(const QList<SMcpGroupRow>& rows);
// The index of the same row in the list; -1 for none.
int McpFindGroupRow(const QList<SMcpGroupRow>& rows, const SMcpGroupRow& row);
