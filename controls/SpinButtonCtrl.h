#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// The up-down control beside a number field: two arrow buttons that step the integer of
// their buddy edit by one within the control's range (a text that is no number starts from
// the lower bound) and write it back. The owner hears of every step through m_onDeltaPos.
// Up and Down keys on the control step as well.
class CSpinButtonCtrl : public QWidget
{
public:
    explicit CSpinButtonCtrl(QWidget* pParent = nullptr);
    ~CSpinButtonCtrl() override;

    void SetRange(int nLower, int nUpper);
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    void SetBuddy(QLineEdit* pBuddy) { m_pBuddy = pBuddy; }
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int nDelta);

    QToolButton* GetUpButton() const { return m_pUp; }
    QToolButton* GetDownButton() const { return m_pDown; }

    std::function<void()> m_onDeltaPos;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    int m_nLower = 0;
    int m_nUpper = 100;
};
