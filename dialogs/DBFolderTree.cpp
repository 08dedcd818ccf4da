#include "dialogs/DBFolderTree.h"

#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"

#include <QTreeWidget>

namespace
{
constexpr int nRoleId = Qt::UserRole;
}

QTreeWidgetItem* NewDBFolderItem(const CXmlNode& folder, QTreeWidget* pTree, QTreeWidgetItem* pParent)
{
    auto* pItem = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(pTree);
    pItem->setText(0, GetAttributStringXML(folder, u"name", QString()));
    pItem->setData(0, nRoleId, GetAttributIntXML(folder, u"id", -1));
    return pItem;
}

void AddDBFolderItems(const CXmlNode& element, QTreeWidget* pTree, QTreeWidgetItem* pParent)
{
    for (CXmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.IsElement() && child.GetNodeName() == u"folder")
            AddDBFolderItems(child, pTree, NewDBFolderItem(child, pTree, pParent));
    }
}

QTreeWidgetItem* FindDBFolderItem(QTreeWidgetItem* pItem, int nFolderId)
{
    if (pItem->data(0, nRoleId).toInt() == nFolderId)
        return pItem;
    for (int i = 0; i < pItem->childCount(); ++i) {
        if (QTreeWidgetItem* pFound = FindDBFolderItem(pItem->child(i), nFolderId))
            return pFound;
    }
    return nullptr;
}

QTreeWidgetItem* FindDBFolderItem(const QTreeWidget* pTree, int nFolderId)
{
    if (!pTree || nFolderId == -1)
        return nullptr;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* pItem = FindDBFolderItem(pTree->topLevelItem(i), nFolderId))
            return pItem;
    }
    return nullptr;
}

bool SelectDBFolderItem(QTreeWidget* pTree, int nFolderId)
{
    QTreeWidgetItem* pItem = FindDBFolderItem(pTree, nFolderId);
    if (pItem)
        pTree->setCurrentItem(pItem);
    return pItem != nullptr;
}
