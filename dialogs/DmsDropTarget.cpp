#include "dialogs/DmsDropTarget.h"

#include "dialogs/BaseDBDocument.h"
#include "foundation/FileUtil.h"
#include "foundation/ProgramFolders.h"
#include "foundation/TraceScope.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>

namespace
{
constexpr qsizetype nDescriptorSize = 592;
constexpr qsizetype nSizeOffset = 68;
constexpr qsizetype nNameOffset = 72;
constexpr qsizetype nNameUnits = 260;
constexpr quint32 nFlagFileSize = 0x40;

struct SDescriptor {
    quint32 nFlags = 0;
    quint32 nSizeLow = 0;
    QString strName;
};

// The descriptors of the data; as many as the data holds whole, at most its count.
QList<SDescriptor> ReadDescriptors(const QByteArray& data)
{
    QList<SDescriptor> list;
    if (data.size() < 4)
        return list;
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 nCount = qFromLittleEndian<quint32>(p);
    for (quint32 i = 0; i < nCount; ++i) {
        const qsizetype nStart = 4 + qsizetype(i) * nDescriptorSize;
        if (nStart + nDescriptorSize > data.size())
            break;
        SDescriptor descriptor;
        descriptor.nFlags = qFromLittleEndian<quint32>(p + nStart);
        descriptor.nSizeLow = qFromLittleEndian<quint32>(p + nStart + nSizeOffset);
        for (qsizetype u = 0; u < nNameUnits; ++u) {
            const char16_t c = qFromLittleEndian<quint16>(p + nStart + nNameOffset + 2 * u);
            if (c == 0)
                break;
            descriptor.strName.append(QChar(c));
        }
        list.append(descriptor);
    }
    return list;
}

// The last element of a name from outside; never empty, ".", ".." or holding a separator.
QString SafeFileName(const QString& strName)
{
    QString strLeaf = strName;
    strLeaf.replace(u'\\', u'/');
    strLeaf = strLeaf.mid(strLeaf.lastIndexOf(u'/') + 1);
    strLeaf.remove(QChar(0));
    if (strLeaf.isEmpty() || strLeaf == QLatin1String(".") || strLeaf == QLatin1String(".."))
        return QStringLiteral("document");
    return strLeaf;
}
} // namespace

CDmsDropTarget::CDmsDropTarget(CBaseDBDocument* pOwner)
    : m_cfFileGroupDescriptor(QStringLiteral("application/x-qt-windows-mime;value=\"FileGroupDescriptorW\"")),
      m_cfFileContents(QStringLiteral("application/x-qt-windows-mime;value=\"FileContents\"")), m_pOwner(pOwner)
{
}

CDmsDropTarget::~CDmsDropTarget() = default;

void CDmsDropTarget::Register(QWidget* pWindow)
{
    if (auto* pList = qobject_cast<QAbstractScrollArea*>(pWindow))
        pWindow = pList->viewport();
    pWindow->setAcceptDrops(true);
    pWindow->installEventFilter(this);
}

Qt::DropAction CDmsDropTarget::OnDragOver(const QMimeData* pData) const
{
    if (!pData)
        return Qt::IgnoreAction;
    if (pData->hasFormat(m_cfFileGroupDescriptor))
        return Qt::CopyAction;
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

Qt::DropAction CDmsDropTarget::OnDropEx(const QMimeData* pData)
{
    CTraceScope trace(u"CDmsDropTarget::OnDropEx");
    if (!m_pOwner || OnDragOver(pData) != Qt::CopyAction)
        return Qt::IgnoreAction;
    const QString strFolder = GetProgramTempFolder();
    if (pData->hasFormat(m_cfFileGroupDescriptor))
        return DropVirtualFiles(pData, strFolder);
    return DropUrls(pData, strFolder);
}

Qt::DropAction CDmsDropTarget::DropVirtualFiles(const QMimeData* pData, const QString& strFolder)
{
    const QList<SDescriptor> descriptors = ReadDescriptors(pData->data(m_cfFileGroupDescriptor));
    if (descriptors.isEmpty())
        return Qt::IgnoreAction;
    for (qsizetype j = 0; j < descriptors.size(); ++j) {
        const SDescriptor& descriptor = descriptors[j];
        const QString strFormat = m_cfFileContents + QStringLiteral(";index=") + QString::number(j);
        if (!pData->hasFormat(strFormat))
            continue;
        const QByteArray contents = pData->data(strFormat);
        const QString strPath = MakeUniqueFileName(strFolder + SafeFileName(descriptor.strName));
        qsizetype nBytes = contents.size();
        if (descriptor.nFlags & nFlagFileSize)
            nBytes = qMin<qsizetype>(nBytes, qsizetype(descriptor.nSizeLow));
        // Written whole or not at all: a file that cannot be written stays missing, and the
        // upload says so, instead of sending what part of it reached the disk.
        WriteFileReplacingErrno(strPath, contents.left(nBytes));
        m_pOwner->AddDocument(strPath);
    }
    m_pOwner->Load();
    return Qt::CopyAction;
}

Qt::DropAction CDmsDropTarget::DropUrls(const QMimeData* pData, const QString& strFolder)
{
    for (const QUrl& url : pData->urls()) {
        const QString strSource = url.isLocalFile() ? url.toLocalFile() : QString();
        if (strSource.isEmpty() || !QFileInfo(strSource).isFile())
            continue;
        // A copy, like a virtual file's: the upload comes later, when the source may be gone.
        const QString strPath = MakeUniqueFileName(strFolder + SafeFileName(QFileInfo(strSource).fileName()));
        QFile::copy(strSource, strPath);
        m_pOwner->AddDocument(strPath);
    }
    m_pOwner->Load();
    return Qt::CopyAction;
}

bool CDmsDropTarget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
        if (OnDragOver(pDrag->mimeData()) == Qt::CopyAction) {
            pDrag->setDropAction(Qt::CopyAction);
            pDrag->accept();
        } else {
            pDrag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        if (OnDropEx(pDrop->mimeData()) == Qt::CopyAction) {
            pDrop->setDropAction(Qt::CopyAction);
            pDrop->accept();
        } else {
            pDrop->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
