#pragma once

// The view window of a view type whose window class is not part of the program yet: an
// empty view window (scroll bars, corner cell, splitter of CBaseWnd, no panes) that paints
// its background and names the class it stands for and the view type.
#include "views/BaseWnd.h"

#include <QString>

class CPlaceholderViewWnd : public CBaseWnd
{
public:
    CPlaceholderViewWnd(const QString& strClassName, int nViewType, QWidget* pParent = nullptr);
    ~CPlaceholderViewWnd() override;

    const QString& GetClassName() const { return m_strClassName; }
    int GetViewType() const { return m_nViewType; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strClassName;
    int m_nViewType;
};
