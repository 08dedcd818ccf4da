#pragma once

// A note over an empty list: a word-wrapped text in the middle of the list's viewport, shown
// while the list has no rows, so that an empty view says what it would list. A child of the
// viewport it covers, following its size; mouse input passes through to the viewport.
#include <QLabel>

class CEmptyViewHint : public QLabel
{
public:
    explicit CEmptyViewHint(QWidget* pViewport);

    // Shows strText while bEmpty; hides the note otherwise or when the text is empty.
    void Update(bool bEmpty, const QString& strText);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Place();
};
