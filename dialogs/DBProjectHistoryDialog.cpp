#include "dialogs/DBProjectHistoryDialog.h"

#include "foundation/XmlHelpers.h"

#include <QTreeWidget>

CDBProjectHistoryDialog::CDBProjectHistoryDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CDBProjectHistoryDialog::~CDBProjectHistoryDialog() = default;

bool CDBProjectHistoryDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pVersions = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_VERSIONS));
    if (!m_pVersions)
        return false;
    m_pVersions->setRootIsDecorated(false);
    m_pVersions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetAnchor(IDC_VERSIONS, 0, 0, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    struct SVersion {
        int nId;
        QString strSaved;
        QString strUser;
        QString strNotes;
    };
    QList<SVersion> versions;
    const CXmlNode root = m_pXMLDocument ? m_pXMLDocument.GetDocumentElement() : CXmlNode();
    for (CXmlNode version = root ? root.GetFirstChild() : CXmlNode(); version; version = version.GetNextSibling()) {
        if (!version.IsElement() || version.GetNodeName() != u"version")
            continue;
        versions.append({GetAttributIntXML(version, u"id", -1),
                         GetAttributStringXML(version, u"lock_at", QString()).left(16).replace(u'T', u' '),
                         GetAttributStringXML(version, u"lock_user_name", QString()),
                         GetAttributStringXML(version, u"notes", QString())});
    }
    for (const SVersion& version : versions) {
        auto* pItem = new QTreeWidgetItem(m_pVersions);
        pItem->setText(nColumnVersion, QString::number(version.nId));
        pItem->setTextAlignment(nColumnVersion, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setText(nColumnSaved, version.strSaved);
        pItem->setText(nColumnUser, version.strUser);
        pItem->setText(nColumnNotes, version.strNotes);
        pItem->setToolTip(nColumnNotes, version.strNotes);
    }
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pVersions->resizeColumnToContents(nColumn);
    if (m_pVersions->topLevelItemCount() > 0)
        m_pVersions->setCurrentItem(m_pVersions->topLevelItem(0));
    return true;
}
