#pragma once

#include <QPushButton>

// The program's push button. Set to the check-box style it toggles on a click and draws
// as a check box with its caption, as the kit's button does with that style.
class CVelmoraxButton : public QPushButton
{
public:
    explicit CVelmoraxButton(QWidget* pParent = nullptr);
    ~CVelmoraxButton() override;

    void SetCheckBoxStyle(bool bCheckBox);
    bool IsCheckBoxStyle() const { return m_bCheckBox; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool m_bCheckBox = false;
};
