#pragma once

class CXmlNode;
class QTreeWidget;
class QTreeWidgetItem;

// Server folder trees in a QTreeWidget, shared by the folder and explode dialogs: one item
// per "folder" element, its name in column 0 and its id in Qt::UserRole of column 0.

// A new item for the folder element under pParent, or at the top of pTree.
QTreeWidgetItem* NewDBFolderItem(const CXmlNode& folder, QTreeWidget* pTree, QTreeWidgetItem* pParent);

// Adds the folder elements below element (recursively) under pParent, or at the top of pTree.
void AddDBFolderItems(const CXmlNode& element, QTreeWidget* pTree, QTreeWidgetItem* pParent);

// The item of the folder, searched at and below pItem, or the whole tree; null when absent.
QTreeWidgetItem* FindDBFolderItem(QTreeWidgetItem* pItem, int nFolderId);
QTreeWidgetItem* FindDBFolderItem(const QTreeWidget* pTree, int nFolderId);

// Makes the folder the tree's current item; false when the tree does not hold it.
bool SelectDBFolderItem(QTreeWidget* pTree, int nFolderId);
