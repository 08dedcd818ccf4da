#include "views/EmptyViewHint.h"

#include <QEvent>

namespace
{
constexpr int nMargin = 12;
} // namespace

CEmptyViewHint::CEmptyViewHint(QWidget* pViewport) : QLabel(pViewport)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::PlaceholderText);
    hide();
    pViewport->installEventFilter(this);
}

void CEmptyViewHint::Update(bool bEmpty, const QString& strText)
{
    if (!bEmpty || strText.isEmpty()) {
        hide();
        return;
    }
    if (text() != strText)
        setText(strText);
    Place();
    show();
}

void CEmptyViewHint::Place()
{
    const QWidget* pViewport = parentWidget();
    setGeometry(pViewport->rect().adjusted(nMargin, nMargin, -nMargin, -nMargin));
}

bool CEmptyViewHint::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == parentWidget() && pEvent->type() == QEvent::Resize)
        Place();
    return false;
}
