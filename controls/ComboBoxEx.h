#pragma once

// The choice editor a list lays over a cell (control id 32133): a read-only edit (32134)
// showing the choice, a button (32135) and a list box (32136) of the choices. Closed, the
// window covers exactly the cell (its remembered rectangle) and the list box lies below
// its visible area; the toggle (button, Space, double click) drops it down to show at most
// five choices, below the cell when there is more room below it than the cell's top
// coordinate, else above it. The keys move the choice and every change is committed into
// the edit. A loss of the focus to a window outside it posts WM_LISTENDEDIT to the list.
#include <QWidget>

class CVelmoraxButton;
class CVelmoraxEdit;
class CVelmoraxListCtrlExt;
class QListWidget;

class CComboBoxEx : public QWidget
{
public:
    static constexpr int nId = 32133;
    static constexpr int nIdEdit = 32134;
    static constexpr int nIdButton = 32135;
    static constexpr int nIdListBox = 32136;
    static constexpr unsigned nButtonImageId = 22020;

    CComboBoxEx(CVelmoraxListCtrlExt* pList, const QRect& rectCell, const QStringList& arrChoices,
                const QString& strText, const QFont& font);
    ~CComboBoxEx() override;

    // Opens or closes the drop-down; closing commits the selected choice.
    void Toggle();
    bool IsDroppedDown() const;
    // Puts the selected choice into the edit.
    void Commit();
    QString GetText() const;
    int GetSelection() const;
    // Visible choices of the drop-down: the count up to 4, else 5.
    int GetVisibleCount() const;
    QListWidget* GetListBox() const { return m_pListBox; }
    CVelmoraxEdit* GetEdit() const { return m_pEdit; }
    CVelmoraxButton* GetButton() const { return m_pButton; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool HandleKey(QKeyEvent* pEvent);
    void Select(int nIndex);

    CVelmoraxListCtrlExt* m_pList;
    QRect m_rectClosed;
    CVelmoraxEdit* m_pEdit;
    CVelmoraxButton* m_pButton;
    QListWidget* m_pListBox;
};
