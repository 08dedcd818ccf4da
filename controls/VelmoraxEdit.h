#pragma once

// The program's one-line edit.
#include <QLineEdit>

class CVelmoraxEdit : public QLineEdit
{
public:
    explicit CVelmoraxEdit(QWidget* pParent = nullptr);
    ~CVelmoraxEdit() override;
};
