#include "dialogs/MSPDialog.h"

#include "BaseCalss/model/EnumTexts.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>

#include <algorithm>

namespace
{
constexpr unsigned nIdNotImported = 26090;
constexpr unsigned nIdTitleName = 24217;
constexpr unsigned nIdTitleCode = 24034;
constexpr unsigned nIdTitleRate = 24148;
constexpr unsigned nIdTitleKind = 24043;

QString ChildText(const CXmlNode& element, QStringView strXPath)
{
    const CXmlNode child = element.SelectSingleNode(strXPath);
    return child.IsNull() ? QString() : child.GetText().trimmed();
}
} // namespace

CMSPDialog::CMSPDialog() : CVelmoraxDialog(nTemplateId, nullptr) {}

CMSPDialog::~CMSPDialog() = default;

QList<CMSPDialog::SResource> CMSPDialog::ListWorkResources(const CXmlDocument& document)
{
    QList<SResource> list;
    if (document.IsNull())
        return list;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        return list;
    // The loader hands over the whole project; a document may also hold the resource list
    // as its root.
    const QStringView strPath =
        root.HasLocalName(u"Resources") ? QStringView(u"msp:Resource") : QStringView(u"msp:Resources/msp:Resource");
    for (const CXmlNode& element : root.SelectNodes(strPath)) {
        const QString strType = ChildText(element, u"msp:Type");
        if (!strType.isEmpty() && strType.toInt() != 1)
            continue;
        SResource resource;
        resource.nUid = ChildText(element, u"msp:UID").toInt();
        if (resource.nUid <= 0)
            continue;
        resource.strName = ChildText(element, u"msp:Name");
        resource.strCode = ChildText(element, u"msp:Code");
        resource.strStandardRate = ChildText(element, u"msp:StandardRate");
        list.append(resource);
    }
    return list;
}

int CMSPDialog::KindOfText(const QString& strText)
{
    for (const int nKind : arrKinds) {
        if (strText == GetResourceKindText(nKind))
            return nKind;
    }
    return -1;
}

QString CMSPDialog::TextOfKind(int nKind)
{
    return nKind < 0 ? LoadResourceString(nIdNotImported) : GetResourceKindText(nKind);
}

bool CMSPDialog::OnInitDialog()
{
    CTraceScope trace(u"CMSPDialog::OnInitDialog");
    const bool bFocus = CVelmoraxDialog::OnInitDialog();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList || !m_pMapKind)
        return false;
    // The list's choice editor starts on the first choice that begins with the cell's text:
    // a text that begins another ("Employee", "Employee role") goes before it.
    QStringList arrChoices{TextOfKind(-1)};
    for (const int nKind : arrKinds) {
        const QString strText = TextOfKind(nKind);
        qsizetype nAt = arrChoices.size();
        for (qsizetype i = 0; i < arrChoices.size(); ++i) {
            if (arrChoices[i].startsWith(strText, Qt::CaseInsensitive)) {
                nAt = i;
                break;
            }
        }
        arrChoices.insert(nAt, strText);
    }
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(nIdTitleName, nColumnName, CListCtrl::LVCFMT_LEFT, 220, CVelmoraxListCtrlExt::kindText,
                               0, true, false, 0);
    m_pList->AddColumnStringId(nIdTitleCode, nColumnCode, CListCtrl::LVCFMT_LEFT, 90, CVelmoraxListCtrlExt::kindText, 0,
                               true, false, 0);
    m_pList->AddColumnStringId(nIdTitleRate, nColumnRate, CListCtrl::LVCFMT_RIGHT, 80, CVelmoraxListCtrlExt::kindText,
                               0, true, false, 0);
    m_pList->AddColumnComboBox(nIdTitleKind, nColumnKind, CListCtrl::LVCFMT_LEFT, 150, CVelmoraxListCtrlExt::kindText,
                               3, true, false, arrChoices);

    m_arrResources = ListWorkResources(m_pXMLDocument);
    for (const SResource& resource : m_arrResources) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(resource.nUid));
        m_pList->SetItemString(nRow, nColumnName, resource.strName);
        m_pList->SetItemString(nRow, nColumnCode, resource.strCode);
        m_pList->SetItemString(nRow, nColumnRate, resource.strStandardRate);
        int nKind = -1;
        if (!m_pMapKind->Lookup(resource.nUid, nKind) || std::ranges::find(arrKinds, nKind) == std::end(arrKinds))
            nKind = -1;
        m_pList->SetItemString(nRow, nColumnKind, TextOfKind(nKind));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->StretchColumnToClient(nColumnName);

    for (int i = 0; i < int(std::size(arrKinds)); ++i) {
        if (auto* pButton = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_ALL_FIRST + i))) {
            pButton->setText(GetResourceKindText(arrKinds[i]));
            pButton->setEnabled(!m_arrResources.isEmpty());
        }
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    for (int i = 0; i < int(std::size(arrKinds)); ++i)
        SetAnchor(IDC_ALL_FIRST + i, 0, 1, 0, 1);
    SetAnchor(IDOK, 1, 1, 1, 1);
    SetAnchor(IDCANCEL, 1, 1, 1, 1);
    return bFocus;
}

void CMSPDialog::SetKind(int nRow, int nKind)
{
    if (!m_pMapKind || nRow < 0 || nRow >= m_arrResources.size())
        return;
    const int nUid = m_arrResources[nRow].nUid;
    if (nKind < 0)
        m_pMapKind->RemoveKey(nUid);
    else
        m_pMapKind->SetAt(nUid, nKind);
    if (m_pList && nRow < m_pList->GetRowCount()) {
        m_pList->SetItemString(nRow, nColumnKind, TextOfKind(nKind));
        m_pList->viewport()->update();
    }
}

void CMSPDialog::SetKindAll(int nKind)
{
    if (m_pList)
        m_pList->EndEdit(false);
    for (int nRow = 0; nRow < m_arrResources.size(); ++nRow)
        SetKind(nRow, nKind);
}

void CMSPDialog::OnListChange()
{
    const int nRow = m_pList->m_nEditItem;
    if (nRow < 0 || nRow >= m_pList->GetRowCount() || m_pList->GetColumnIndex(m_pList->m_nEditColumn) != nColumnKind)
        return;
    SetKind(nRow, KindOfText(m_pList->GetItemString(nRow, nColumnKind)));
}

bool CMSPDialog::OnCmdMsg(int nId, int nCode)
{
    if (nId >= IDC_ALL_FIRST && nId < IDC_ALL_FIRST + int(std::size(arrKinds))) {
        SetKindAll(arrKinds[nId - IDC_ALL_FIRST]);
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}

bool CMSPDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED && m_pList) {
            OnListChange();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}
