#include "dialogs/DBPortfolioPropertyDialog.h"

#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/WindowPlacement.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/ui/WindowMessage.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

namespace
{
// The unticked and the ticked box.
constexpr unsigned nImagesId = 15204;
constexpr int nUnticked = 0;
constexpr int nTicked = 1;
// A row's item data: the id, with this bit for a project.
constexpr quint64 nProjectBit = quint64(1) << 32;
constexpr unsigned nIdsName = 24217;
constexpr unsigned nIdsCode = 24034;
constexpr unsigned nIdsDescription = 24076;
} // namespace

CDBPortfolioPropertyDialog::CDBPortfolioPropertyDialog(const CXmlDocument& document, bool bCombine, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId + (bCombine ? 1 : 0)), m_document(document), m_bCombine(bCombine)
{
}

CDBPortfolioPropertyDialog::~CDBPortfolioPropertyDialog()
{
    delete m_pImages;
}

QLineEdit* CDBPortfolioPropertyDialog::GetNameEdit() const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
}

QList<int> CDBPortfolioPropertyDialog::ParseIds(const QString& strIds)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QList<int> listIds;
    for (const QString& strWord : strIds.split(separators, Qt::SkipEmptyParts)) {
        bool bOk = false;
        const int nId = strWord.toInt(&bOk);
        if (bOk && nId >= 0 && !listIds.contains(nId))
            listIds.append(nId);
    }
    return listIds;
}

QString CDBPortfolioPropertyDialog::MergeIds(const QList<int>& listOld, const QList<int>& listShown,
                                             const QList<int>& listTicked)
{
    QStringList listWords;
    for (const int nId : listOld)
        if (!listShown.contains(nId) || listTicked.contains(nId))
            listWords.append(QString::number(nId));
    for (const int nId : listTicked)
        if (!listOld.contains(nId))
            listWords.append(QString::number(nId));
    return listWords.join(u' ');
}

bool CDBPortfolioPropertyDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    QLineEdit* pName = GetNameEdit();
    if (!m_pList || !pName)
        return false;
    if (m_bCombine)
        setWindowTitle(LoadResourceString(nIdsCombined));
    pName->setText(m_strName);
    m_pList->m_bTreeIndent = 1;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_pList->SetSmallImageList(m_pImages);
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(nIdsName, nColumnName, CListCtrl::LVCFMT_LEFT, 230, CVelmoraxListCtrlExt::kindText, 0,
                               true, false, 255);
    m_pList->AddColumnStringId(nIdsCode, nColumnCode, CListCtrl::LVCFMT_LEFT, 80, CVelmoraxListCtrlExt::kindText, 0,
                               true, false, 255);
    m_pList->AddColumnStringId(nIdsDescription, nColumnDescription, CListCtrl::LVCFMT_LEFT, 150,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    SetAnchor(IDC_NAME, 0, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    if (!g_settings.Placement.DBPortfolioPropertyDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.DBPortfolioPropertyDialog);
    LoadItems();
    if (!g_settings.ColumnWidths.DBPortfolioPropertyDialog.isEmpty())
        m_pList->SetColumnWidthsText(g_settings.ColumnWidths.DBPortfolioPropertyDialog);
    pName->setFocus();
    pName->selectAll();
    return false;
}

void CDBPortfolioPropertyDialog::LoadItems()
{
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    const CXmlNode root = m_document.IsNull() ? CXmlNode() : m_document.GetDocumentElement();
    if (!root.IsNull()) {
        const QList<int> listFolders = ParseIds(m_strFolderIds);
        const QList<int> listProjects = ParseIds(m_strProjectIds);
        for (CXmlNode child = root.GetFirstChild(); child; child = child.GetNextSibling())
            if (child.IsElement() && child.GetNodeName() == u"folder")
                AddFolder(child, 1, listFolders, listProjects);
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
}

void CDBPortfolioPropertyDialog::AddFolder(const CXmlNode& folder, int nLevel, const QList<int>& listFolders,
                                           const QList<int>& listProjects)
{
    // The level is the number of leading blanks of the first cell; the top folders stand on
    // level 1, so that their boxes keep a gap to their names as the deeper rows' boxes do.
    const QString strIndent(nLevel, u' ');
    const int nFolderId = GetAttributIntXML(folder, u"id", -1);
    if (nFolderId >= 0) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(nFolderId));
        m_pList->SetItemValue(nRow, nColumnName, listFolders.contains(nFolderId) ? nTicked : nUnticked);
        m_pList->SetItemString(nRow, nColumnName, strIndent + GetAttributStringXML(folder, u"name", QString()));
        m_pList->SetItemString(nRow, nColumnDescription, GetAttributStringXML(folder, u"description", QString()));
    }
    const QString strInner(nLevel + 1, u' ');
    for (CXmlNode child = folder.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!child.IsElement() || child.GetNodeName() != u"project")
            continue;
        const int nProjectId = GetAttributIntXML(child, u"id", -1);
        if (nProjectId < 0)
            continue;
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(nProjectId) | nProjectBit);
        m_pList->SetItemValue(nRow, nColumnName, listProjects.contains(nProjectId) ? nTicked : nUnticked);
        m_pList->SetItemString(nRow, nColumnName, strInner + GetAttributStringXML(child, u"name", QString()));
        m_pList->SetItemString(nRow, nColumnCode, GetAttributStringXML(child, u"code", QString()));
        m_pList->SetItemString(nRow, nColumnDescription, GetAttributStringXML(child, u"description", QString()));
    }
    for (CXmlNode child = folder.GetFirstChild(); child; child = child.GetNextSibling())
        if (child.IsElement() && child.GetNodeName() == u"folder")
            AddFolder(child, nLevel + 1, listFolders, listProjects);
}

int CDBPortfolioPropertyDialog::FindRow(bool bProject, int nId) const
{
    if (!m_pList || nId < 0)
        return -1;
    const quint64 nData = quint64(nId) | (bProject ? nProjectBit : 0);
    for (int nRow = 0; nRow < m_pList->GetRowCount(); ++nRow)
        if (m_pList->GetItemData(nRow) == nData)
            return nRow;
    return -1;
}

bool CDBPortfolioPropertyDialog::IsTicked(int nRow) const
{
    return m_pList && nRow >= 0 && nRow < m_pList->GetRowCount() && m_pList->GetItemValue(nRow, nColumnName) == nTicked;
}

void CDBPortfolioPropertyDialog::SetTicked(int nRow, bool bTicked)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    m_pList->SetItemValue(nRow, nColumnName, bTicked ? nTicked : nUnticked);
    m_pList->RedrawItems(nRow, nRow);
}

QList<int> CDBPortfolioPropertyDialog::ShownIds(bool bProject, bool bTickedOnly) const
{
    QList<int> listIds;
    for (int nRow = 0; m_pList && nRow < m_pList->GetRowCount(); ++nRow) {
        const quint64 nData = m_pList->GetItemData(nRow);
        if (((nData & nProjectBit) != 0) == bProject && (!bTickedOnly || IsTicked(nRow)))
            listIds.append(int(nData & 0xFFFFFFFFu));
    }
    return listIds;
}

bool CDBPortfolioPropertyDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_pList &&
            (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE)) {
            SetTicked(m_pList->GetSelectedItem(), nCode == CVelmoraxListCtrlExt::LVEN_EXPAND);
            m_pList->setFocus();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

void CDBPortfolioPropertyDialog::OnOK()
{
    QLineEdit* pName = GetNameEdit();
    if (!pName || !m_pList)
        return;
    const QString strName = pName->text().trimmed();
    if (strName.isEmpty()) {
        VelmMessageBoxId(nIdsEmptyName, MB_ICONEXCLAMATION);
        pName->setFocus();
        return;
    }
    m_pList->EndEdit(true);
    m_strName = strName;
    m_strFolderIds = MergeIds(ParseIds(m_strFolderIds), ShownIds(false, false), ShownIds(false, true));
    m_strProjectIds = MergeIds(ParseIds(m_strProjectIds), ShownIds(true, false), ShownIds(true, true));
    CVelmoraxDialog::OnOK();
}

void CDBPortfolioPropertyDialog::done(int nResult)
{
    if (!m_bLayoutStored && m_pList) {
        m_bLayoutStored = true;
        g_settings.ColumnWidths.DBPortfolioPropertyDialog = m_pList->GetColumnWidthsText();
        g_settings.Placement.DBPortfolioPropertyDialog = GetWindowPlacementText(this);
    }
    CVelmoraxDialog::done(nResult);
}
