#pragma once

#include <QDockWidget>
#include <QPointer>

// The docking bar of the main frame that hosts the properties panel. The bar owns the
// panel and keeps it filling its client area; its default size is 1088 × 235 and its
// floating rectangle (10, 10)-(1096, 276), both times the display scale.
class CSupperBar : public QDockWidget
{
public:
    explicit CSupperBar(QWidget* pParent = nullptr);
    ~CSupperBar() override;

    // Takes the panel (built by the frame from its template) and shows it in the bar;
    // false without a panel, and the frame then has no properties panel.
    bool OnCreate(QWidget* pPanel, double dScale);
    QWidget* GetPanel() const { return m_pPanel; }
    QSize GetDefaultSize() const { return m_sizeDefault; }
    QRect GetFloatingRect() const { return m_rectFloating; }

    // The height the bar adds around its client area (its title while docked).
    int GetChromeHeight() const;
    // The default size of the panel plus the bar's own title: the panel gets its default.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FitPanel();

    QPointer<QWidget> m_pPanel;
    QWidget* m_pClient;
    QSize m_sizeDefault;
    QRect m_rectFloating;
};
