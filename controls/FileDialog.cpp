#include "controls/FileDialog.h"

#include "controls/UnattendedAnswers.h"
#include "foundation/LockFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace
{
// Leaves the lock records of open documents ("~$plan.kpj") out of the dialog's lists: they
// hold the name of whoever has the document open, and open as no document.
class CLockRecordFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int nRow, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(nRow, 0, parent);
        const auto* pFiles = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!pFiles || pFiles->isDir(index))
            return true;
        return !IsLockFileName(pFiles->fileName(index));
    }
};
} // namespace

CFileDialog::CFileDialog(bool bOpenFileDialog, const QString& strDefExt, const QString& strFileName, unsigned nFlags,
                         const QString& strFilter, QWidget* pParent)
    : CCommonDialog(pParent), m_bOpen(bOpenFileDialog), m_strDefExt(strDefExt), m_strFileName(strFileName),
      m_nFlags(nFlags), m_filters(ConvertFilter(strFilter))
{
    if (m_strDefExt.startsWith(u'.'))
        m_strDefExt.remove(0, 1);
}

CFileDialog::~CFileDialog() = default;

QStringList CFileDialog::ConvertFilter(const QString& strFilter)
{
    QStringList filters;
    const QStringList parts = strFilter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString strText = parts[i].trimmed();
        QString strPatterns = parts[i + 1].trimmed();
        if (strText.isEmpty() && strPatterns.isEmpty())
            break;
        strPatterns.replace(u';', u' ');
        const QString strSuffix = QStringLiteral("(%1)").arg(strPatterns);
        filters.append(strText.endsWith(strSuffix) ? strText
                                                   : QStringLiteral("%1 %2").arg(strText, strSuffix).trimmed());
    }
    return filters;
}

QString CFileDialog::WithDefaultExtension(const QString& strPath, const QString& strDefExt)
{
    if (strPath.isEmpty() || strDefExt.isEmpty() || !QFileInfo(strPath).suffix().isEmpty())
        return strPath;
    return strPath + u'.' + strDefExt;
}

QString CFileDialog::GetFileName() const
{
    return QFileInfo(GetPathName()).fileName();
}

QString CFileDialog::GetFileExt() const
{
    return QFileInfo(GetPathName()).suffix();
}

QString CFileDialog::ExistingFolder(const QString& strFolder)
{
    QString strExisting = strFolder;
    while (!strExisting.isEmpty() && !QFileInfo(strExisting).isDir()) {
        const QString strParent = QFileInfo(strExisting).path();
        if (strParent == strExisting)
            break;
        strExisting = strParent;
    }
    return strExisting;
}

QDialog* CFileDialog::MakeDialog(QWidget* pParent)
{
    // A folder not made yet (the templates folder before the first template) opens at its
    // nearest existing parent; Qt would type the missing name into the file name instead.
    auto* pDialog = new QFileDialog(pParent, m_strTitle, ExistingFolder(m_strFolder));
    pDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    pDialog->setProxyModel(new CLockRecordFilter(pDialog));
    pDialog->setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_bOpen)
        pDialog->setFileMode((m_nFlags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                               : QFileDialog::ExistingFile);
    else
        pDialog->setFileMode(QFileDialog::AnyFile);
    pDialog->setOption(QFileDialog::DontConfirmOverwrite, !(m_nFlags & OFN_OVERWRITEPROMPT));
    if (!m_filters.isEmpty())
        pDialog->setNameFilters(m_filters);
    if (!m_strDefExt.isEmpty())
        pDialog->setDefaultSuffix(m_strDefExt);
    if (!m_strFileName.isEmpty())
        pDialog->selectFile(m_strFileName);
    return pDialog;
}

void CFileDialog::ReadAnswer(QDialog* pDialog)
{
    auto* pFileDialog = static_cast<QFileDialog*>(pDialog);
    m_paths.clear();
    for (const QString& strPath : pFileDialog->selectedFiles())
        m_paths.append(m_bOpen ? strPath : WithDefaultExtension(strPath, m_strDefExt));
    m_nFilterIndex = std::max(0, int(m_filters.indexOf(pFileDialog->selectedNameFilter()))) + 1;
}

void CFileDialog::TakeUnattendedAnswer()
{
    QString strPath;
    if (!CUnattendedAnswers::TakePath(strPath))
        strPath = m_strFileName.isEmpty() || QFileInfo(m_strFileName).isAbsolute()
                      ? m_strFileName
                      : QDir(m_strFolder.isEmpty() ? QDir::currentPath() : m_strFolder).filePath(m_strFileName);
    m_paths = {m_bOpen ? strPath : WithDefaultExtension(strPath, m_strDefExt)};
    m_nFilterIndex = 1;
}
