#pragma once

// The program's combo box.
#include <QComboBox>

class CVelmoraxComboBox : public QComboBox
{
public:
    explicit CVelmoraxComboBox(QWidget* pParent = nullptr);
    ~CVelmoraxComboBox() override;
};
