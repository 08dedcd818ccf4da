#pragma once

// Asks for the name of a new saved view (template 20093). An empty name is refused
// silently: the dialog stays open.
#include "controls/VelmoraxDialog.h"

#include <QString>

class CCustomControlDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20093;
    static constexpr int nHelpId = 21954;
    enum { IDC_NAME = 16420 };

    explicit CCustomControlDialog(const QString& strName, QWidget* pParent = nullptr);
    ~CCustomControlDialog() override;

    QString m_strName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
