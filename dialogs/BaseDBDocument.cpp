#include "dialogs/BaseDBDocument.h"

#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "controls/FileDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{
constexpr unsigned arrColumnTitles[CBaseDBDocument::nColumnCount] = {64120, 64121, 64122, 64123, 64124};
constexpr int nRoleRecord = Qt::UserRole;

QStringList ChooseWithFileDialog(QWidget* pParent)
{
    CFileDialog dialog(true, QString(), QString(), CFileDialog::OFN_ALLOWMULTISELECT,
                       QStringLiteral("All Files (*.*)|*.*||"), pParent);
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathNames();
}
} // namespace

std::function<QStringList(QWidget*)> CBaseDBDocument::s_chooseFiles;

CBaseDBDocument::CBaseDBDocument() : m_dropTarget(this) {}

CBaseDBDocument::~CBaseDBDocument() = default;

void CBaseDBDocument::SetElement(CArrayDBDocument* pDocuments, const QString& strUuid, int nProjectId, int nFolderId)
{
    m_pDocuments = pDocuments;
    m_strUuid = strUuid;
    m_nProjectId = nProjectId;
    m_nFolderId = nFolderId;
}

void CBaseDBDocument::AttachList(QWidget* pOwner, QTreeWidget* pList, QLineEdit* pDescription, QWidget* pDelete)
{
    // A page binds its controls again each time the panel adds it: connect once.
    const bool bNewList = pList != m_pList;
    m_pOwner = pOwner;
    m_pList = pList;
    m_pDescription = pDescription;
    m_pDelete = pDelete;
    if (!m_pList || !bNewList)
        return;
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(nColumnCount);
    QStringList titles;
    for (unsigned nTitle : arrColumnTitles)
        titles.append(LoadResourceString(nTitle));
    m_pList->setHeaderLabels(titles);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(m_pList, &QTreeWidget::currentItemChanged, m_pList, [this] { OnSelect(); });
    if (m_pDescription)
        QObject::connect(m_pDescription, &QLineEdit::textEdited, m_pList,
                         [this](const QString& strText) { SetDescription(strText); });
    m_dropTarget.Register(m_pList->viewport());
}

bool CBaseDBDocument::AddDocument(const QString& strPath, bool bLoad)
{
    CTraceScope trace(u"CBaseDBDocument::AddDocument");
    if (!m_pDocuments || m_nProjectId == -1) {
        VelmMessageBoxId(int(nIdsNotOnServer), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    auto* pDocument = new CDmsDocument;
    pDocument->m_nId = -1;
    pDocument->m_nProjectId = m_nProjectId;
    pDocument->m_nFolderId = m_nFolderId;
    pDocument->m_strParentUuid = m_strUuid;
    pDocument->m_strName = QFileInfo(strPath).fileName();
    pDocument->m_strLocalFile = strPath;
    m_pDocuments->Add(pDocument);
    if (bLoad)
        Load();
    return true;
}

void CBaseDBDocument::Load()
{
    if (!m_pList)
        return;
    const CDmsDocument* pSelected = GetSelected();
    m_bFilling = true;
    m_pList->clear();
    QTreeWidgetItem* pCurrent = nullptr;
    for (qsizetype i = 0; m_pDocuments && i < m_pDocuments->GetSize(); ++i) {
        CDmsDocument* pDocument = m_pDocuments->GetAt(i);
        auto* pItem = new QTreeWidgetItem(m_pList);
        pItem->setData(nColumnName, nRoleRecord, QVariant::fromValue<void*>(pDocument));
        pItem->setText(nColumnName, pDocument->m_strName);
        pItem->setText(nColumnDescription, pDocument->m_strDescription);
        pItem->setText(nColumnSize,
                       pDocument->m_strLocalFile.isEmpty() ? QString::number(pDocument->m_nFileSize) : QString());
        pItem->setTextAlignment(nColumnSize, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setText(
            nColumnCreated,
            pDocument->m_timeCreated > 0
                ? QDateTime::fromSecsSinceEpoch(pDocument->m_timeCreated).toString(QStringLiteral("dd.MM.yy hh:mm"))
                : QString());
        pItem->setText(nColumnUser, pDocument->m_strCreatedUserName);
        if (pDocument == pSelected)
            pCurrent = pItem;
    }
    if (!pCurrent && m_pList->topLevelItemCount() > 0)
        pCurrent = m_pList->topLevelItem(m_pList->topLevelItemCount() - 1);
    m_pList->setCurrentItem(pCurrent);
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pList->resizeColumnToContents(nColumn);
    m_bFilling = false;
    OnSelect();
}

CDmsDocument* CBaseDBDocument::GetSelected() const
{
    const QTreeWidgetItem* pItem = m_pList ? m_pList->currentItem() : nullptr;
    return pItem ? static_cast<CDmsDocument*>(pItem->data(nColumnName, nRoleRecord).value<void*>()) : nullptr;
}

void CBaseDBDocument::OnSelect()
{
    if (m_bFilling)
        return;
    const CDmsDocument* pDocument = GetSelected();
    if (m_pDescription) {
        m_pDescription->setEnabled(pDocument != nullptr);
        m_pDescription->setText(pDocument ? pDocument->m_strDescription : QString());
    }
    if (m_pDelete)
        m_pDelete->setEnabled(pDocument != nullptr);
}

void CBaseDBDocument::OnAdd()
{
    CTraceScope trace(u"CBaseDBDocument::OnAdd");
    const QStringList paths = s_chooseFiles ? s_chooseFiles(m_pOwner) : ChooseWithFileDialog(m_pOwner);
    bool bAdded = false;
    for (const QString& strPath : paths) {
        if (!AddDocument(strPath))
            break;
        bAdded = true;
    }
    if (bAdded)
        Load();
}

void CBaseDBDocument::OnDelete()
{
    CDmsDocument* pDocument = GetSelected();
    if (!pDocument || !m_pDocuments || !m_pDocuments->Remove(pDocument))
        return;
    delete pDocument;
    if (m_pList)
        m_pList->setCurrentItem(nullptr);
    Load();
}

void CBaseDBDocument::SetDescription(const QString& strText)
{
    CDmsDocument* pDocument = GetSelected();
    if (!pDocument || pDocument->m_strDescription == strText)
        return;
    pDocument->m_strDescription = strText;
    if (QTreeWidgetItem* pItem = m_pList->currentItem())
        pItem->setText(nColumnDescription, strText);
    if (m_pDescription && m_pDescription->text() != strText)
        m_pDescription->setText(strText);
}
