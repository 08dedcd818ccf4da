#pragma once

// The choice of the integration server's client: the clients the logged-in user may read
// the resource pool of, one check box each, the current client (or, with none, the first the
// server lists) checked. Checking a client unchecks the others. OK clears g_nClientId, takes
// the checked client's id and closes; with no client checked the dialog stays open. With the
// automatic choice a user with exactly one client gets it without the dialog being shown.
#include "controls/VelmoraxDialog.h"

class QTreeWidget;
class QTreeWidgetItem;

class CDBClientDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20142;
    enum { IDC_CLIENTS = 17610 };
    enum { nColumnName, nColumnDescription, nColumnCount };

    explicit CDBClientDialog(bool bAutoPick, QWidget* pParent = nullptr);
    ~CDBClientDialog() override;

    QTreeWidget* GetClients() const { return m_pClients; }
    // The id of a row's client.
    static int GetClientId(const QTreeWidgetItem* pItem);
    // The checked row; nullptr when none is.
    QTreeWidgetItem* GetChecked() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void LoadClients();
    void OnItemChanged(QTreeWidgetItem* pItem);

    bool m_bAutoPick;
    bool m_bFilling = false;
    QTreeWidget* m_pClients = nullptr;
};
