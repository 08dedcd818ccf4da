#pragma once

// The drop target of the document lists (CBaseDBDocument): files dragged from other
// programs are written into the program's temporary folder and handed to the owner as
// pending uploads of its current element; the owner's lists are reloaded once after the
// last item. Two kinds of drag are taken:
//   - virtual files, as mail programs offer attachments: "FileGroupDescriptorW" (a 32-bit
//     count, then descriptors of 592 bytes: flags at 0, the low 32 bits of the size at 68,
//     the UTF-16 name of up to 260 units at 72; flag 0x40: the size is valid) with the
//     contents of item j in "FileContents" followed by ";index=j";
//   - files as URLs (text/uri-list), as file managers offer them: local files only.
// Anything else is refused and changes nothing. Names from the drag are reduced to their
// last element, so an item cannot be written outside the temporary folder.
// The target is a member of its owner; Register installs it on the owner's list window.
#include <QObject>
#include <QString>

class CBaseDBDocument;
class QMimeData;
class QWidget;

class CDmsDropTarget : public QObject
{
public:
    explicit CDmsDropTarget(CBaseDBDocument* pOwner);
    ~CDmsDropTarget() override;

    // Lets the window (the viewport of a list) take drops through this target.
    void Register(QWidget* pWindow);

    // The copy action when the data offers file group descriptors or local files, else
    // no action.
    Qt::DropAction OnDragOver(const QMimeData* pData) const;
    // Takes the drop: the copy action when it was taken, no action otherwise.
    Qt::DropAction OnDropEx(const QMimeData* pData);

    // The data formats of virtual files.
    const QString m_cfFileGroupDescriptor;
    const QString m_cfFileContents;
    CBaseDBDocument* const m_pOwner;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    Qt::DropAction DropVirtualFiles(const QMimeData* pData, const QString& strFolder);
    Qt::DropAction DropUrls(const QMimeData* pData, const QString& strFolder);
};
