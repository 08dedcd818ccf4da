#pragma once

// A banner strip of a dialog: the window text in the bold font on the theme's label-row
// look, inset by 5 pixels left and right, on one line, vertically centred.
#include <QLabel>

class CVelmoraxBanner : public QLabel
{
public:
    explicit CVelmoraxBanner(QWidget* pParent = nullptr);
    ~CVelmoraxBanner() override;

    // The rectangle the text is drawn into.
    QRect GetTextRect() const { return rect().adjusted(5, 0, -5, 0); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
