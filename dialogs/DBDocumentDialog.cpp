#include "dialogs/DBDocumentDialog.h"

#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "controls/FileDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{
constexpr unsigned arrColumnTitles[CDBDocumentDialog::nColumnCount] = {64120, 64121, 64122, 64123, 64124};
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

std::function<QStringList(QWidget*)> CDBDocumentDialog::s_chooseFiles;

CDBDocumentDialog::CDBDocumentDialog(CArrayDBDocument* pDocuments, CPack* pMainPack, int nProjectId, int nFolderId,
                                     QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId)
{
    SetElement(pDocuments, pMainPack ? pMainPack->GetUUID() : QString(), nProjectId, nFolderId);
}

CDBDocumentDialog::~CDBDocumentDialog() = default;

bool CDBDocumentDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(nColumnCount);
    QStringList titles;
    for (unsigned nTitle : arrColumnTitles)
        titles.append(LoadResourceString(nTitle));
    m_pList->setHeaderLabels(titles);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { OnSelect(); });
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DESCRIPTION)))
        connect(pEdit, &QLineEdit::textEdited, this, [this](const QString& strText) { SetDescription(strText); });
    m_dropTarget.Register(m_pList->viewport());
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_ADD, 1, 0, 1, 0);
    SetAnchor(IDC_DELETE, 1, 0, 1, 0);
    SetAnchor(IDC_DESCRIPTION_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_DESCRIPTION, 0, 1, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    Load();
    return true;
}

void CDBDocumentDialog::Load()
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

CDmsDocument* CDBDocumentDialog::GetSelected() const
{
    const QTreeWidgetItem* pItem = m_pList ? m_pList->currentItem() : nullptr;
    return pItem ? static_cast<CDmsDocument*>(pItem->data(nColumnName, nRoleRecord).value<void*>()) : nullptr;
}

void CDBDocumentDialog::OnSelect()
{
    if (m_bFilling)
        return;
    const CDmsDocument* pDocument = GetSelected();
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DESCRIPTION))) {
        pEdit->setEnabled(pDocument != nullptr);
        pEdit->setText(pDocument ? pDocument->m_strDescription : QString());
    }
    if (QWidget* pDelete = GetDlgItem(IDC_DELETE))
        pDelete->setEnabled(pDocument != nullptr);
}

void CDBDocumentDialog::OnAdd()
{
    CTraceScope trace(u"CDBDocumentDialog::OnAdd");
    const QStringList paths = s_chooseFiles ? s_chooseFiles(this) : ChooseWithFileDialog(this);
    bool bAdded = false;
    for (const QString& strPath : paths) {
        if (!AddDocument(strPath))
            break;
        bAdded = true;
    }
    if (bAdded)
        Load();
}

void CDBDocumentDialog::OnDelete()
{
    CDmsDocument* pDocument = GetSelected();
    if (!pDocument || !m_pDocuments || !m_pDocuments->Remove(pDocument))
        return;
    delete pDocument;
    if (m_pList)
        m_pList->setCurrentItem(nullptr);
    Load();
}

void CDBDocumentDialog::SetDescription(const QString& strText)
{
    CDmsDocument* pDocument = GetSelected();
    if (!pDocument || pDocument->m_strDescription == strText)
        return;
    pDocument->m_strDescription = strText;
    if (QTreeWidgetItem* pItem = m_pList->currentItem())
        pItem->setText(nColumnDescription, strText);
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_DESCRIPTION)); pEdit && pEdit->text() != strText)
        pEdit->setText(strText);
}

bool CDBDocumentDialog::OnCmdMsg(int nId, int nCode)
{
    switch (nId) {
    case IDC_ADD:
        OnAdd();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}
