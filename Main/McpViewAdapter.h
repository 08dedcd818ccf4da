#pragma once

// The program's window side of the MCP view tools (CMcpViewWindow): the main view of the
// document, its view window's list and table rows, the main frame found through the
// registered frame link, and the frame's properties panel. Holds no state of its own; the
// frame installs it when it is created (McpInstallViewAdapter).
#include "BaseMcp/tools/McpViewWindow.h"

#include <memory>

class CVelmoraxListCtrlExt;

class CMcpViewAdapter : public CMcpViewWindow
{
public:
    CMcpViewAdapter();
    ~CMcpViewAdapter() override;

    bool HasView(CKalmoroDoc& doc) override;
    bool ApplyTimeScale(CKalmoroDoc& doc, int nLevel) override;
    bool ApplyAnalysisView(CKalmoroDoc& doc, const SMcpAnalysisView& request) override;
    void SelectFavorit(CKalmoroDoc& doc, int nIndex) override;
    CMcpColumnList* GetColumnList(CKalmoroDoc& doc) override;

    int GetRowOfNode(CKalmoroDoc& doc, const CResourceNode* pNode) override;
    bool HasCollapsedRow(CKalmoroDoc& doc) override;
    bool HasExpandedRow(CKalmoroDoc& doc) override;
    void ExpandToLevel(CKalmoroDoc& doc, int nLevels) override;
    void StepExpand(CKalmoroDoc& doc) override;
    void StepCollapse(CKalmoroDoc& doc) override;
    bool OpenNodes(CKalmoroDoc& doc, const QList<const CResourceNode*>& nodes) override;
    bool SetRowOpen(CKalmoroDoc& doc, int nRow, bool bOpen) override;
    bool SelectRow(CKalmoroDoc& doc, int nRow) override;
    int FindChildRow(CKalmoroDoc& doc, int nRow, qint64 nTaskId) override;

    bool HasMainFrame() override;
    void GetLayoutInfo(SMainFrameLayoutInfo& info) override;
    bool ApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString& strError) override;

    bool HasPanel() override;
    int GetPanelKind() override;
    qint64 GetPanelElementId() override;
    QString GetActivePageKey() override;
    QStringList GetVisiblePageKeys() override;
    int SelectPanelPage(const QString& strKey) override;

private:
    class CColumnList;
    std::unique_ptr<CColumnList> m_pColumns;
};

// Installs the program's adapter as the MCP view tools' window side (once).
void McpInstallViewAdapter();
