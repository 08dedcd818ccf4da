#pragma once

// The small window a start shows while a large project given on the command line opens:
// the program's name, the file's name, the phase and a bar that moves through the phases
// of the open (window build, file read, model build, passes at load, view set-up, list
// rows, chart shapes). The main frame is not on the screen yet and no event loop runs
// while the project opens, so each phase entry repaints this one widget directly and
// processes no events. The window goes before any other window of the program paints (the
// main frame's first paint, or a question of the open) and never comes back.
// User-interface thread only; one at a time.
#include <QStringView>
#include <QWidget>

#include <vector>

class CStartProgressWindow : public QWidget
{
public:
    // From this file size an open at start shows the window: a project of about 5,000
    // tasks, where the status bar of a running window shows its progress at once.
    static constexpr qint64 nLargeFileBytes = 4 << 20;

    struct SStart {
        qint64 nFileBytes = 0;
        bool bSelfTest = false; // the self-test switch or a test case
        bool bScreen = true;    // a screen to show on (not a platform for automation only)
    };
    static bool IsWanted(const SStart& start);
    // Whether the platform shows windows to a person: "offscreen" and "minimal" do not.
    static bool HasScreen();
    // Shows the window on platforms without a screen too, for tests and measurements (also
    // with VELM_START_WINDOW=1 in the environment).
    static void SetShownWithoutScreen(bool bShown);
    static bool IsShownWithoutScreen();

    // The position a phase starts at (0..100), -1 for a phase the window does not show.
    static int PhasePosition(QStringView strPhase);

    // Shows the window for the file and follows the phases from here on.
    explicit CStartProgressWindow(const QString& strPath);
    ~CStartProgressWindow() override;

    // Hides the window and stops following the phases; later calls do nothing.
    void Finish();
    bool IsFinished() const { return m_bFinished; }
    int GetPosition() const { return m_nPosition; }
    // The positions as painted, in order.
    const std::vector<int>& GetPaintedPositions() const { return m_listPainted; }
    // The window open now, or null.
    static CStartProgressWindow* Current();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    static void OnPhaseEntered(QStringView strName);
    void EnterPhase(QStringView strName);
    bool IsOtherWindow(const QObject* pObject) const;

    QString m_strFile;
    QString m_strPhase;
    int m_nPosition = 0;
    bool m_bFinished = false;
    std::vector<int> m_listPainted;
};
