#pragma once

#include <QLabel>

// The program's static text and picture control; shows plain text unless told otherwise.
class CVelmoraxStatic : public QLabel
{
public:
    explicit CVelmoraxStatic(QWidget* pParent = nullptr);
    ~CVelmoraxStatic() override;
};
