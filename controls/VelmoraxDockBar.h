#pragma once

#include <QByteArray>
#include <QDockWidget>

class QMainWindow;
class QSettings;

// A docking bar of the frame (the properties bar and its kind), addressed by its id: docked at
// a side of the frame, floating in a window of its own, or hidden. The frame's bar state (each
// bar's side, size, floating place and visibility) is saved as one value and loaded at the
// next start; bars are matched by id, so a state saved by another version with other bars
// loads what still fits.
class CVelmoraxDockBar : public QDockWidget
{
public:
    CVelmoraxDockBar(unsigned nId, const QString& strTitle, QWidget* pParent = nullptr);
    ~CVelmoraxDockBar() override;

    unsigned GetId() const { return m_nId; }
    static QString ObjectNameOf(unsigned nId);

    // Docks the bar at the side of the frame (adding it to the frame the first time).
    void DockAt(QMainWindow* pFrame, Qt::DockWidgetArea side);
    // Floats the bar in its own window at the rectangle (screen coordinates).
    void FloatAt(const QRect& rect);
    Qt::DockWidgetArea GetSide() const;

    // The bar state of the frame as one value; loading answers false for a value that is not
    // a bar state (the bars then stay as they are).
    static QByteArray SaveBarState(const QMainWindow* pFrame);
    static bool LoadBarState(QMainWindow* pFrame, const QByteArray& state);
    // The same under the section's value "BarState" of the settings; the state of the frame's
    // ribbon (its menu widget, when it is a CRibbonBar: toolbar, customisation, minimised,
    // pins) goes with it into the same section, as the workspace keeps it.
    static void SaveBarState(const QMainWindow* pFrame, QSettings& settings, const QString& strSection);
    static bool LoadBarState(QMainWindow* pFrame, QSettings& settings, const QString& strSection);

    static constexpr int kStateVersion = 1;

private:
    unsigned m_nId;
};
