#include "dialogs/OptionMcpPage.h"

#include "BaseMcp/McpServerControl.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QUuid>

COptionMcpPage::COptionMcpPage() : CVelmoraxPropertyPage(nTemplateId, 0, nHelpId)
{
    m_bActive = g_settings.Mcp.bActive ? 1 : 0;
    m_nPort = unsigned(g_settings.Mcp.nPort);
    m_bReadOnly = g_settings.Mcp.bReadOnly ? 1 : 0;
    m_strApiKey = g_settings.Mcp.strApiKey;
}

COptionMcpPage::~COptionMcpPage() = default;

QString COptionMcpPage::EndpointAddress(unsigned nPort)
{
    return QStringLiteral("http://127.0.0.1:%1/mcp").arg(nPort);
}

QString COptionMcpPage::MakeKey()
{
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return QString();
    // Data1, Data2, Data3 and the eight bytes of Data4, without separators.
    return QString::fromLatin1(uuid.toString(QUuid::Id128).toLatin1().toLower());
}

bool COptionMcpPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    SetAnchor(IDC_BANNER1, 0, 0, 1, 0);
    SetAnchor(IDC_BANNER2, 0, 0, 1, 0);
    if (auto* pButton = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_NEW_KEY)))
        connect(pButton, &QAbstractButton::clicked, this, [this] { OnNewKey(); });
    UpdateData(false);
    // Set once: editing the port does not change it.
    COptionPageFields::SetText(this, IDC_ENDPOINT, EndpointAddress(m_nPort));
    COptionPageFields::SetText(this, IDC_STATE, CMcpServerControl::Status().strText);
    return true;
}

bool COptionMcpPage::UpdateData(bool bSave)
{
    if (!bSave) {
        COptionPageFields::SetCheck(this, IDC_ACTIVE, m_bActive != 0);
        COptionPageFields::SetText(this, IDC_PORT, QString::number(m_nPort));
        COptionPageFields::SetCheck(this, IDC_READ_ONLY, m_bReadOnly != 0);
        COptionPageFields::SetText(this, IDC_API_KEY, m_strApiKey);
        return true;
    }
    const int bActive = COptionPageFields::GetCheck(this, IDC_ACTIVE) ? 1 : 0;
    qint64 nPort = m_nPort;
    if (!COptionPageFields::ReadInteger(this, IDC_PORT, nPort, true, nPortMin, nPortMax))
        return false;
    m_bActive = bActive;
    m_nPort = unsigned(nPort);
    m_bReadOnly = COptionPageFields::GetCheck(this, IDC_READ_ONLY) ? 1 : 0;
    m_strApiKey = COptionPageFields::GetText(this, IDC_API_KEY);
    return true;
}

void COptionMcpPage::OnNewKey()
{
    if (!UpdateData(true))
        return;
    const QString strKey = MakeKey();
    if (!strKey.isEmpty())
        m_strApiKey = strKey;
    UpdateData(false);
}

bool COptionMcpPage::OnKillActive()
{
    return !IsCreated() || UpdateData(true);
}

void COptionMcpPage::OnOK()
{
    CVelmoraxPropertyPage::OnOK();
    m_strApiKey = m_strApiKey.trimmed();
    SMcpOptionValues values = SMcpOptionValues::FromSettings();
    values.bActive = m_bActive;
    values.nPort = m_nPort;
    values.bReadOnly = m_bReadOnly;
    values.strApiKey = m_strApiKey;
    CMcpServerControl::ApplyOptionValues(values);
}
