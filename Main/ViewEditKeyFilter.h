#pragma once

#include <QObject>

class CKalmoroView;
class QKeyEvent;

// Cut, copy and paste keys pressed in a cell editor of the view go to the project's element
// commands whenever those commands can run: copy and cut while elements are selected, paste
// while the clipboard offers elements. Otherwise the editor keeps them for its own text.
class CViewEditKeyFilter : public QObject
{
public:
    explicit CViewEditKeyFilter(CKalmoroView* pView);
    ~CViewEditKeyFilter() override;

    // True when the key is to run the view's command rather than the editor's.
    bool CommandTakesKey(const QKeyEvent* pKey) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CKalmoroView* m_pView;
};
