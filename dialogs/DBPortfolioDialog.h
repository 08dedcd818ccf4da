#pragma once

// The server portfolio dialog: the portfolios of the current client, in its portfolio form
// every portfolio, in its combination form only those that combine their projects. The
// projects of the chosen portfolio are listed beside it. Five flags shape it:
//   1 open mode: the choice not to lock the projects and the baselines check box are offered,
//   2 the projects of the chosen portfolio are listed,
//   3 the lock holder of each listed project is shown,
//   4 the form: 0 portfolios, 1 combinations (also the help topic: 21905 + form),
//   5 each listed project may be chosen read-only (remembered in ReadOnlyIds).
// After OK the chosen portfolio's id and name and the baselines check box are readable, the
// setting TypeLock.DBPortfolioDialog holds the lock choice, and the portfolio's project ids
// (with a read-only flag each) are published for the other instances of the program.
#include "controls/VelmoraxDialog.h"

#include <QList>
#include <QString>

class CXmlNode;
class QTreeWidget;

class CDBPortfolioDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20016;
    static constexpr int nHelpId = 21905;
    enum {
        IDC_PORTFOLIOS = 17550,
        IDC_PROJECTS = 17551,
        IDC_PROJECTS_TEXT = 17552,
        IDC_NO_LOCK = 17553,
        IDC_PLANS = 17554,
    };
    enum { nColumnName, nColumnDescription, nColumnCount, nPortfolioColumns };
    enum { nColumnProject, nColumnLocked, nProjectColumns };
    static constexpr int nFormPortfolio = 0;
    static constexpr int nFormCombine = 1;

    CDBPortfolioDialog(bool bOpen, bool bProjects, bool bLocks, int nForm, bool bOption, QWidget* pParent = nullptr);
    ~CDBPortfolioDialog() override;

    // The choice after OK.
    int GetPortfolioId() const { return m_nPortfolioId; }
    const QString& GetName() const { return m_strName; }
    bool GetPlans() const { return m_bPlans; }
    // The chosen portfolio's project ids in the server's order, and per id 1 when it was
    // chosen read-only, else 0.
    const QList<quint32>& GetProjectIds() const { return m_listIds; }
    const QList<quint32>& GetReadOnlyFlags() const { return m_listFlags; }

    QTreeWidget* GetPortfolios() const { return m_pPortfolios; }
    QTreeWidget* GetProjects() const { return m_pProjects; }
    // Selects the portfolio with the id; false when the list has none.
    bool SelectPortfolio(int nPortfolioId);

    // The ids of the remembered read-only text ("12 7 40"); words that are no id are skipped.
    static QList<quint32> ParseIds(const QString& strIds);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void LoadPortfolios();
    void OnSelectPortfolio();
    void UpdateOk();

    bool m_bOpen;
    bool m_bProjects;
    bool m_bLocks;
    int m_nForm;
    bool m_bOption;

    QTreeWidget* m_pPortfolios = nullptr;
    QTreeWidget* m_pProjects = nullptr;
    int m_nPortfolioId = -1;
    QString m_strName;
    bool m_bPlans = false;
    QList<quint32> m_listIds;
    QList<quint32> m_listFlags;
};
