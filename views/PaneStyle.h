#pragma once

// The style of the panes: the application's own kind, with the panes' tooltip timing (a tip
// shows 400 ms after the pointer rests on a tool).
#include <QProxyStyle>

class CPaneStyle : public QProxyStyle
{
public:
    static constexpr int nToolTipWakeUpMs = 400;

    CPaneStyle();

    int styleHint(StyleHint hint, const QStyleOption* pOption = nullptr, const QWidget* pWidget = nullptr,
                  QStyleHintReturn* pReturn = nullptr) const override;

    // The one instance the panes share, made on first use and deleted with the application;
    // null without an application.
    static CPaneStyle* Get();
};
