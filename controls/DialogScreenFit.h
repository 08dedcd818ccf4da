#pragma once

class QWidget;

// Keeps a dialog window on its screen: the room is the available geometry of the dialog's
// screen (CSheetScreenFit::AvailableGeometry, which tests may replace). A dialog larger than
// the room, its frame and caption included, shrinks to it, though never below its minimum
// size; the window is then moved so that all of it lies on the room, and one that cannot fit
// stands at the room's top-left corner. The program's dialogs and sheets run it when shown.
class CDialogScreenFit
{
public:
    static void Fit(QWidget& window);
    // Moves the window, frame included, onto the room without changing its size; one larger
    // than the room goes to its top-left corner.
    static void MoveInside(QWidget& window);
};
