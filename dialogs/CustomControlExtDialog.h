#pragma once

// Asks, while a saved view is shown, whether that one is updated (choice 0) or a new one is
// saved (choice 1), and under which name (template 20094). An empty name is refused
// silently.
#include "controls/VelmoraxDialog.h"

#include <QString>

class CCustomControlExtDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20094;
    static constexpr int nHelpId = 21956;
    enum { IDC_NAME = 16420, IDC_UPDATE = 17496, IDC_NEW = 17497 };

    explicit CCustomControlExtDialog(const QString& strName, QWidget* pParent = nullptr);
    ~CCustomControlExtDialog() override;

    QString m_strName;
    // 0 update the shown saved view, 1 save a new one, -1 neither radio set.
    int m_nChoice = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
