#include "dialogs/DBClientDialog.h"

#include "foundation/MessageBox.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QTreeWidget>

namespace
{
constexpr int nRoleId = Qt::UserRole;
} // namespace

CDBClientDialog::CDBClientDialog(bool bAutoPick, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent), m_bAutoPick(bAutoPick)
{
}

CDBClientDialog::~CDBClientDialog() = default;

int CDBClientDialog::GetClientId(const QTreeWidgetItem* pItem)
{
    return pItem ? pItem->data(nColumnName, nRoleId).toInt() : -1;
}

QTreeWidgetItem* CDBClientDialog::GetChecked() const
{
    for (int i = 0; m_pClients && i < m_pClients->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pClients->topLevelItem(i);
        if (pItem->checkState(nColumnName) == Qt::Checked)
            return pItem;
    }
    return nullptr;
}

bool CDBClientDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pClients = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_CLIENTS));
    if (!m_pClients)
        return false;
    m_pClients->setRootIsDecorated(false);
    SetAnchor(IDC_CLIENTS, 0, 0, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    connect(m_pClients, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* pItem) { OnItemChanged(pItem); });
    connect(m_pClients, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* pItem) {
        pItem->setCheckState(nColumnName, Qt::Checked);
        OnOK();
    });
    LoadClients();
    if (m_bAutoPick && m_pClients->topLevelItemCount() == 1) {
        g_nClientId = GetClientId(m_pClients->topLevelItem(0));
        KillTimer(kTestModeTimerId);
        EndDialog(IDOK);
    }
    return true;
}

void CDBClientDialog::LoadClients()
{
    CTraceScope trace(u"CDBClientDialog::LoadClients");
    m_bFilling = true;
    m_pClients->clear();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    if (g_apiClient.GetClients(QStringLiteral("ReferenceRead"), document)) {
        const CXmlNode root = document.GetDocumentElement();
        for (CXmlNode client = root.GetFirstChild(); client; client = client.GetNextSibling()) {
            if (!client.IsElement() || client.GetNodeName() != u"client")
                continue;
            const int nId = GetAttributIntXML(client, u"id", -1);
            if (nId < 0)
                continue;
            auto* pItem = new QTreeWidgetItem(m_pClients);
            pItem->setData(nColumnName, nRoleId, nId);
            pItem->setText(nColumnName, GetAttributStringXML(client, u"name", QString()));
            pItem->setText(nColumnDescription, GetAttributStringXML(client, u"description", QString()));
            pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
            pItem->setCheckState(nColumnName, Qt::Unchecked);
        }
    }
    // The current client; without one the server's first.
    QTreeWidgetItem* pChecked = m_pClients->topLevelItemCount() > 0 ? m_pClients->topLevelItem(0) : nullptr;
    if (g_nClientId != -1) {
        pChecked = nullptr;
        for (int i = 0; i < m_pClients->topLevelItemCount(); ++i) {
            if (GetClientId(m_pClients->topLevelItem(i)) == g_nClientId)
                pChecked = m_pClients->topLevelItem(i);
        }
    }
    if (pChecked) {
        pChecked->setCheckState(nColumnName, Qt::Checked);
        m_pClients->setCurrentItem(pChecked);
    }
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pClients->resizeColumnToContents(nColumn);
    m_bFilling = false;
}

void CDBClientDialog::OnItemChanged(QTreeWidgetItem* pItem)
{
    if (m_bFilling || !pItem || pItem->checkState(nColumnName) != Qt::Checked)
        return;
    // One client at a time.
    m_bFilling = true;
    for (int i = 0; i < m_pClients->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pOther = m_pClients->topLevelItem(i);
        if (pOther != pItem)
            pOther->setCheckState(nColumnName, Qt::Unchecked);
    }
    m_bFilling = false;
}

void CDBClientDialog::OnOK()
{
    CTraceScope trace(u"CDBClientDialog::OnOK");
    g_nClientId = -1;
    const QTreeWidgetItem* pChecked = GetChecked();
    if (!pChecked)
        return;
    g_nClientId = GetClientId(pChecked);
    CVelmoraxDialog::OnOK();
}
