#include "dialogs/DBPortfolioDialog.h"

#include "BaseCalss/document/GlobalPortfolio.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

namespace
{
constexpr int nRoleId = Qt::UserRole;
// On a portfolio item: its projects, each as (id, name, lock holder).
constexpr int nRoleProjects = Qt::UserRole + 1;

void Show(QWidget* pWidget, bool bShow)
{
    if (pWidget)
        pWidget->setVisible(bShow);
}
} // namespace

CDBPortfolioDialog::CDBPortfolioDialog(bool bOpen, bool bProjects, bool bLocks, int nForm, bool bOption,
                                       QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId + nForm), m_bOpen(bOpen), m_bProjects(bProjects), m_bLocks(bLocks),
      m_nForm(nForm), m_bOption(bOption)
{
}

CDBPortfolioDialog::~CDBPortfolioDialog() = default;

QList<quint32> CDBPortfolioDialog::ParseIds(const QString& strIds)
{
    QList<quint32> listIds;
    for (const QString& strWord : strIds.split(u' ', Qt::SkipEmptyParts)) {
        bool bOk = false;
        const uint nId = strWord.toUInt(&bOk);
        if (bOk && !listIds.contains(nId))
            listIds.append(nId);
    }
    return listIds;
}

bool CDBPortfolioDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pPortfolios = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_PORTFOLIOS));
    m_pProjects = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_PROJECTS));
    if (!m_pPortfolios || !m_pProjects)
        return false;
    m_pPortfolios->setRootIsDecorated(false);
    m_pProjects->setRootIsDecorated(false);
    m_pProjects->setColumnHidden(nColumnLocked, !m_bLocks);
    // Without the projects the portfolio list takes their room.
    if (!m_bProjects) {
        QRect rect = m_pPortfolios->geometry();
        rect.setRight(m_pProjects->geometry().right());
        m_pPortfolios->setGeometry(rect);
    }
    Show(m_pProjects, m_bProjects);
    Show(GetDlgItem(IDC_PROJECTS_TEXT), m_bProjects);
    Show(GetDlgItem(IDC_NO_LOCK), m_bOpen);
    Show(GetDlgItem(IDC_PLANS), m_bOpen);
    if (auto* pCheck = qobject_cast<QCheckBox*>(GetDlgItem(IDC_NO_LOCK)))
        pCheck->setChecked(g_settings.TypeLock.DBPortfolioDialog != 0);
    // The baselines are off whenever the dialog opens.
    if (auto* pCheck = qobject_cast<QCheckBox*>(GetDlgItem(IDC_PLANS)))
        pCheck->setChecked(false);

    connect(m_pPortfolios, &QTreeWidget::currentItemChanged, this, [this] { OnSelectPortfolio(); });
    connect(m_pPortfolios, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });

    SetAnchor(IDC_PORTFOLIOS, 0, 0, m_bProjects ? 0.55 : 1, 1);
    SetAnchor(IDC_PROJECTS_TEXT, 0.55, 0, 1, 0);
    SetAnchor(IDC_PROJECTS, 0.55, 0, 1, 1);
    SetAnchor(IDC_NO_LOCK, 0, 1, 0, 1);
    SetAnchor(IDC_PLANS, 0, 1, 0, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    LoadPortfolios();
    return true;
}

void CDBPortfolioDialog::LoadPortfolios()
{
    CTraceScope trace(u"CDBPortfolioDialog::LoadPortfolios");
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    m_pPortfolios->clear();
    if (g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, m_nForm == nFormCombine, document)) {
        const CXmlNode root = document.GetDocumentElement();
        for (CXmlNode portfolio = root.GetFirstChild(); portfolio; portfolio = portfolio.GetNextSibling()) {
            if (!portfolio.IsElement() || portfolio.GetNodeName() != u"portfolio")
                continue;
            auto* pItem = new QTreeWidgetItem(m_pPortfolios);
            pItem->setText(nColumnName, GetAttributStringXML(portfolio, u"name", QString()));
            pItem->setText(nColumnDescription, GetAttributStringXML(portfolio, u"description", QString()));
            pItem->setData(nColumnName, nRoleId, GetAttributIntXML(portfolio, u"id", -1));
            QVariantList listProjects;
            for (CXmlNode project = portfolio.GetFirstChild(); project; project = project.GetNextSibling()) {
                if (!project.IsElement() || project.GetNodeName() != u"project")
                    continue;
                const int nId = GetAttributIntXML(project, u"id", -1);
                if (nId < 0)
                    continue;
                listProjects.append(
                    QVariant(QVariantList{nId, GetAttributStringXML(project, u"name", QString()),
                                          GetAttributStringXML(project, u"lock_user_name", QString())}));
            }
            pItem->setData(nColumnName, nRoleProjects, listProjects);
            pItem->setText(nColumnCount, QString::number(listProjects.size()));
            pItem->setTextAlignment(nColumnCount, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int nColumn = 0; nColumn < nPortfolioColumns; ++nColumn)
        m_pPortfolios->resizeColumnToContents(nColumn);
    if (m_pPortfolios->topLevelItemCount() > 0)
        m_pPortfolios->setCurrentItem(m_pPortfolios->topLevelItem(0));
    OnSelectPortfolio();
}

bool CDBPortfolioDialog::SelectPortfolio(int nPortfolioId)
{
    if (!m_pPortfolios)
        return false;
    for (int i = 0; i < m_pPortfolios->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pPortfolios->topLevelItem(i);
        if (pItem->data(nColumnName, nRoleId).toInt() == nPortfolioId) {
            m_pPortfolios->setCurrentItem(pItem);
            return true;
        }
    }
    return false;
}

void CDBPortfolioDialog::OnSelectPortfolio()
{
    m_pProjects->clear();
    const QTreeWidgetItem* pPortfolio = m_pPortfolios->currentItem();
    const QList<quint32> listReadOnly = ParseIds(g_settings.ReadOnlyIds.CDBPortfolioDialog);
    if (pPortfolio) {
        for (const QVariant& entry : pPortfolio->data(nColumnName, nRoleProjects).toList()) {
            const QVariantList values = entry.toList();
            auto* pItem = new QTreeWidgetItem(m_pProjects);
            pItem->setData(nColumnProject, nRoleId, values[0].toInt());
            pItem->setText(nColumnProject, values[1].toString());
            pItem->setText(nColumnLocked, values[2].toString());
            if (m_bOption)
                pItem->setCheckState(nColumnProject,
                                     listReadOnly.contains(values[0].toUInt()) ? Qt::Checked : Qt::Unchecked);
            else
                pItem->setFlags(pItem->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
    for (int nColumn = 0; nColumn < nProjectColumns; ++nColumn)
        m_pProjects->resizeColumnToContents(nColumn);
    UpdateOk();
}

void CDBPortfolioDialog::UpdateOk()
{
    if (QWidget* pOk = GetDlgItem(1))
        pOk->setEnabled(m_pPortfolios && m_pPortfolios->currentItem());
}

void CDBPortfolioDialog::OnOK()
{
    CTraceScope trace(u"CDBPortfolioDialog::OnOK");
    const QTreeWidgetItem* pPortfolio = m_pPortfolios ? m_pPortfolios->currentItem() : nullptr;
    if (!pPortfolio)
        return;
    m_nPortfolioId = pPortfolio->data(nColumnName, nRoleId).toInt();
    m_strName = pPortfolio->text(nColumnName);
    m_listIds.clear();
    m_listFlags.clear();
    QList<quint32> listReadOnly = ParseIds(g_settings.ReadOnlyIds.CDBPortfolioDialog);
    for (const QVariant& entry : pPortfolio->data(nColumnName, nRoleProjects).toList()) {
        const quint32 nId = entry.toList().value(0).toUInt();
        m_listIds.append(nId);
        // The project list shows this portfolio's projects; its read-only marks are taken.
        if (m_bOption) {
            const QTreeWidgetItem* pItem = m_pProjects->topLevelItem(int(m_listIds.size()) - 1);
            const bool bReadOnly = pItem && pItem->checkState(nColumnProject) == Qt::Checked;
            listReadOnly.removeAll(nId);
            if (bReadOnly)
                listReadOnly.append(nId);
        }
        m_listFlags.append(m_bOption && listReadOnly.contains(nId) ? 1 : 0);
    }
    if (m_bOption) {
        QStringList listWords;
        for (const quint32 nId : listReadOnly)
            listWords.append(QString::number(nId));
        g_settings.ReadOnlyIds.CDBPortfolioDialog = listWords.join(u' ');
    }
    if (m_bOpen) {
        if (const auto* pCheck = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_NO_LOCK)))
            g_settings.TypeLock.DBPortfolioDialog = pCheck->isChecked() ? 1 : 0;
        if (const auto* pCheck = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_PLANS)))
            m_bPlans = pCheck->isChecked();
    }
    // Another instance that opens this portfolio takes the ids from here, not from the server.
    if (!CGlobalPortfolio::PublishProjectIds(g_nClientId, m_nPortfolioId, m_listIds, m_listFlags))
        theLogger.Log(1000, u"CDBPortfolioDialog::OnOK: the project ids of portfolio %d were not published",
                      m_nPortfolioId);
    CVelmoraxDialog::OnOK();
}
