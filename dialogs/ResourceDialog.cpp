#include "dialogs/ResourceDialog.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/DialogTemplateLoader.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/SelectResourceDialog.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
QString ControlText(const QWidget* pControl)
{
    if (const auto* pEdit = qobject_cast<const QLineEdit*>(pControl))
        return pEdit->text();
    if (const auto* pText = qobject_cast<const QPlainTextEdit*>(pControl))
        return pText->toPlainText();
    if (const auto* pLabel = qobject_cast<const QLabel*>(pControl))
        return pLabel->text();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pControl))
        return pButton->text();
    return QString();
}

void SetControlText(QWidget* pControl, const QString& strText)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) {
        if (pEdit->text() != strText)
            pEdit->setText(strText);
    } else if (auto* pText = qobject_cast<QPlainTextEdit*>(pControl)) {
        if (pText->toPlainText() != strText)
            pText->setPlainText(strText);
    } else if (auto* pLabel = qobject_cast<QLabel*>(pControl)) {
        pLabel->setText(strText);
    }
}
} // namespace

CResourceDialog::CResourceDialog(CResourcePage* pPage)
    : CVelmoraxDialog(0, nullptr, -1), m_pPage(pPage), m_strCostUnit(g_settings.Editor.strCostMetric)
{
}

CResourceDialog::~CResourceDialog() = default;

bool CResourceDialog::CreateEditor(QWidget* pParent)
{
    setParent(pParent, Qt::Widget);
    if (!CDialogTemplateLoader::LoadInto(this, GetTemplateId()))
        return false;
    for (QAbstractButton* pButton : findChildren<QAbstractButton*>()) {
        if (::GetDlgCtrlID(pButton) != 0)
            ConnectButton(pButton);
    }
    OnInitDialog();
    return true;
}

CResourceReference* CResourceDialog::GetReference() const
{
    return m_pPage ? m_pPage->GetReference() : nullptr;
}

int CResourceDialog::GetStep() const
{
    const CResourceReference* pPool = GetReference();
    return pPool && m_pPage ? std::max(1, pPool->m_nStep[m_pPage->m_nType]) : 1;
}

bool CResourceDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pEditCost = dynamic_cast<CVelmoraxDigitEdit*>(Item(IDC_COST));
    SetLimit({IDC_NAME, IDC_CODE, IDC_NOTES}, nTextLimit);
    for (int nId : {int(IDC_NAME), int(IDC_COST_EXEPTION), int(IDC_NOTES)})
        SetAnchor(nId, 0, 0, 1, 0);
    SetAnchor(IDC_COST_EXEPTION_BUTTON, 1, 0, 1, 0);
    ConnectEditChange({IDC_NAME, IDC_CODE, IDC_COST, IDC_NOTES});
    if (auto* pExeption = dynamic_cast<QLineEdit*>(Item(IDC_COST_EXEPTION)))
        pExeption->setReadOnly(true);
    return true;
}

bool CResourceDialog::DoDataExchange(bool bSave)
{
    ExchangeText(IDC_ID, m_strId, bSave);
    ExchangeText(IDC_NAME, m_strName, bSave);
    ExchangeText(IDC_CODE, m_strCode, bSave);
    ExchangeText(IDC_COST_UNIT, m_strCostUnit, bSave);
    ExchangeText(IDC_COST_EXEPTION, m_strCostExeption, bSave);
    ExchangeText(IDC_NOTES, m_strNotes, bSave);
    return ExchangeDigits(m_pEditCost, m_strCost, bSave, dCostMin, dCostMax);
}

bool CResourceDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode == 0 && nId == IDC_COST_EXEPTION_BUTTON) {
        OnCostExeption();
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}

void CResourceDialog::ExchangeText(int nId, QString& strValue, bool bSave)
{
    QWidget* pControl = Item(nId);
    if (!pControl)
        return;
    if (bSave)
        strValue = ControlText(pControl);
    else
        SetControlText(pControl, strValue);
}

bool CResourceDialog::ExchangeDigits(CVelmoraxDigitEdit* pEdit, QString& strValue, bool bSave, double dMin, double dMax)
{
    if (!pEdit)
        return true;
    if (!bSave) {
        if (pEdit->text() != strValue)
            pEdit->setText(strValue);
        return true;
    }
    strValue = pEdit->text();
    return pEdit->CheckRange(dMin, dMax);
}

void CResourceDialog::ConnectEditChange(std::initializer_list<int> ids)
{
    for (int nId : ids) {
        if (auto* pEdit = qobject_cast<QLineEdit*>(Item(nId)))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChange(); });
        else if (auto* pText = qobject_cast<QPlainTextEdit*>(Item(nId)))
            connect(pText, &QPlainTextEdit::textChanged, this, [this] { OnChange(); });
    }
}

void CResourceDialog::ConnectComboChange(std::initializer_list<int> ids)
{
    for (int nId : ids) {
        if (auto* pCombo = qobject_cast<QComboBox*>(Item(nId)))
            connect(pCombo, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
    }
}

void CResourceDialog::SetLimit(std::initializer_list<int> ids, int nLimit)
{
    for (int nId : ids) {
        if (auto* pEdit = qobject_cast<QLineEdit*>(Item(nId)))
            pEdit->setMaxLength(nLimit);
    }
}

int CResourceDialog::GetSelectedRow() const
{
    const CVelmoraxListCtrlExt* pList = m_pPage ? m_pPage->GetList() : nullptr;
    return pList ? pList->GetSelectedItem() : -1;
}

bool CResourceDialog::IsEnable(int nColumn) const
{
    const CVelmoraxListCtrlExt* pList = m_pPage ? m_pPage->GetList() : nullptr;
    const int nRow = GetSelectedRow();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount() || nColumn < 0 || nColumn >= pList->GetColumnCountExt())
        return false;
    const CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetColumn(nColumn);
    int nEditMode = pColumn ? pColumn->m_nEditMode : 0;
    CResourcePage::ResourceListEditModeCallback(nEditMode, nRow, nColumn, m_pPage);
    return nEditMode != 0;
}

void CResourceDialog::EnableFields(std::initializer_list<std::pair<int, int>> controls)
{
    for (const auto& [nId, nColumn] : controls) {
        if (QWidget* pControl = Item(nId))
            pControl->setEnabled(IsEnable(nColumn));
    }
}

int CResourceDialog::FocusedColumn(std::initializer_list<std::pair<int, int>> controls) const
{
    const QWidget* pFocus = QApplication::focusWidget();
    if (!pFocus)
        return -1;
    for (const auto& [nId, nColumn] : controls) {
        const QWidget* pControl = Item(nId);
        // A combo box's line edit or a picker's own field counts as the control.
        if (pControl && (pFocus == pControl || pControl->isAncestorOf(pFocus)))
            return nColumn;
    }
    return -1;
}

void CResourceDialog::ReportFocused(std::initializer_list<std::pair<int, int>> controls)
{
    if (m_bLoading || !m_pPage)
        return;
    const int nColumn = FocusedColumn(controls);
    if (nColumn >= 0)
        m_pPage->ResourceChange(true, nColumn);
}

void CResourceDialog::EditThroughColumn(QString& strValue, int nColumn)
{
    if (!m_pPage)
        return;
    UpdateData(true);
    CSelectResourceDialog::GetValue(strValue, GetSelectedRow(), nColumn, m_pPage);
    UpdateData(false);
    m_pPage->ResourceChange(true, nColumn);
}

void CResourceDialog::OnCostExeption()
{
    if (m_pPage)
        EditThroughColumn(m_strCostExeption, m_pPage->GetCostExeptionColumn());
}

void CResourceDialog::LoadCommon(const CXmlNode& node)
{
    if (node.IsNull()) {
        m_strId.clear();
        m_strCode.clear();
        m_strCost = QStringLiteral("0");
        m_strCostExeption.clear();
        m_strNotes.clear();
        return;
    }
    m_strId = FormatResourceId(GetAttributIntXML(node, u"id", 0), GetStep());
    m_strCode = GetAttributStringXML(node, u"code");
    m_strCost = DoubleToText(CResourceReference::GetNodeCost(node));
    m_strCostExeption = CResourceReference::GetNodeCostExeption(node);
    m_strNotes = GetAttributStringXML(node, u"notes");
}

void CResourceDialog::SaveCommon(const CXmlNode& node) const
{
    SetAttributStringXML(node, u"code", m_strCode);
    SetAttributDoubleXML(node, u"cost", m_pEditCost ? m_pEditCost->GetDouble() : ParseDecimalText(m_strCost));
    CResourceReference::SetNodeCostExeption(node, m_strCostExeption);
    SetAttributStringXML(node, u"notes", m_strNotes);
}

void CResourceDialog::FocusRoot(int nRootId)
{
    if (QWidget* pCode = Item(IDC_CODE))
        pCode->setFocus();
    if (QWidget* pRoot = Item(nRootId))
        pRoot->setFocus();
}

QString CResourceDialog::ReadRoot(const QString& strRoot)
{
    return UpdateData(true) ? strRoot : QString();
}

void CResourceDialog::WriteRoot(QString& strRoot, const QString& strText)
{
    if (!UpdateData(true))
        return;
    strRoot = strText;
    // Writing the controls back reports nothing.
    const bool bLoading = m_bLoading;
    m_bLoading = true;
    UpdateData(false);
    m_bLoading = bLoading;
}
