#pragma once

#include <QWidget>

#include <functional>

class QSlider;
class QToolButton;

// The zoom slider of the status bar: a slider with a "-" and a "+" button that move it by
// its page size, once per click (holding a button does not repeat). Every change runs the
// slider's command.
class CStatusSlider : public QWidget
{
public:
    CStatusSlider(unsigned nId, int nWidth, QWidget* pParent = nullptr);

    void SetRange(int nMin, int nMax);
    void SetPageSize(int nPage);
    void SetPos(int nPos);
    int GetPos() const;
    int GetMin() const;
    int GetMax() const;
    void SetZoomButtons(bool bOn);
    QSlider* GetSlider() const { return m_pSlider; }
    QToolButton* GetZoomOutButton() const { return m_pMinus; }
    QToolButton* GetZoomInButton() const { return m_pPlus; }

    // Called with the slider's id after a user change (the bar connects it to its router).
    std::function<void(unsigned)> m_onChanged;

private:
    unsigned m_nId;
    QSlider* m_pSlider;
    QToolButton* m_pMinus;
    QToolButton* m_pPlus;
    int m_nPage = 1;
};
