#pragma once

// Names or chooses one baseline of the project: the add command types a name (template
// 20011), the comparison command chooses one or none (20099), the delete command chooses
// the one to remove (20030).
#include "controls/VelmoraxDialog.h"

#include <QString>

class CPack;

class CSelectPlanDialog : public CVelmoraxDialog
{
public:
    enum { IDC_NAME = 15510 };
    static constexpr int nTemplateAdd = 20011;
    static constexpr int nTemplateSelect = 20099;
    static constexpr int nTemplateDelete = 20030;
    static constexpr unsigned nIdsNoPlan = 25943;

    CSelectPlanDialog(int nTemplate, int nHelpId, const CPack* pPack, const QString& strName = {});
    ~CSelectPlanDialog() override;

    int m_nTemplate;
    const CPack* m_pPack;
    QString m_strName;
    qint64 m_nId = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
