#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CRibbonBar;
class CRibbonCategory;
class CRibbonPanel;
class QLabel;
class QWidget;

// Keyboard access to the ribbon by key tips. Pressing and releasing Alt alone (or F10) in the
// ribbon's window shows the tips of the top level: the application button, the category tabs
// and the Quick Access Toolbar (numbered 1 to 9). Typing a tab's keys opens the category and
// shows the tips of its elements (and of its collapsed panels); typing an element's keys runs
// it (a drop-down opens its menu, a combo box takes the focus). Keys may be longer than one
// letter: each typed letter narrows the tips shown. Escape goes back one level; a click or
// Alt again ends the mode. While tips are shown the keys go to them only. Owned by the ribbon.
class CRibbonKeyTips : public QObject
{
public:
    explicit CRibbonKeyTips(CRibbonBar* pBar);
    ~CRibbonKeyTips() override;

    bool IsShown() const { return m_nLevel > 0; }
    // 0 none, 1 tabs and toolbar, 2 the elements of a category (or a collapsed panel).
    int GetLevel() const { return m_nLevel; }
    void ShowTop();
    void ShowCategory(CRibbonCategory* pCategory);
    void ShowPanel(CRibbonPanel* pPanel);
    void Hide();
    // The keys of the tips shown now (narrowed by what was typed).
    QStringList GetShownKeys() const;
    // Types one key as the user does; true when a tip took it.
    bool TypeKey(const QString& strKey);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct STip {
        QString strKeys;
        QPointer<QWidget> pAnchor;
        std::function<void()> action;
        QLabel* pLabel = nullptr;
    };
    QLabel* AddTip(const QString& strKeys, QWidget* pAnchor, std::function<void()> action, bool bBelow);
    void Clear();
    void Narrow();
    bool BelongsToRibbon(QObject* pObject) const;

    CRibbonBar* m_pBar;
    std::vector<STip> m_tips;
    QString m_strTyped;
    int m_nLevel = 0;
    bool m_bAltPending = false;
};
