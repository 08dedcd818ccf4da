#pragma once

// A widget that shows a command: a menu or tool action, a button, a status pane, a ribbon
// element. Apply() writes the update's values, each only where it differs from what the
// element shows, so an update pass that changes nothing touches no widget. An element whose
// widget is gone reports !IsAlive() and is dropped by its owner.

#include <QPointer>
#include <QString>

class CCmdUI;
class QAction;
class QAbstractButton;

class CCmdUIElement
{
public:
    explicit CCmdUIElement(unsigned nId);
    virtual ~CCmdUIElement();
    CCmdUIElement(const CCmdUIElement&) = delete;
    CCmdUIElement& operator=(const CCmdUIElement&) = delete;

    unsigned GetId() const { return m_nId; }
    // Whether the element's command is disabled when no target handles it.
    bool DisablesIfNoHandler() const { return m_bDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool bOn) { m_bDisableIfNoHandler = bOn; }

    virtual bool IsAlive() const { return true; }
    // The widget the element writes to (for finding the elements of one menu), or nullptr.
    virtual const QObject* GetObject() const { return nullptr; }

    // Writes what the update set; returns the number of values written.
    int Apply(const CCmdUI& cmdUI);

    // An element over a QAction (menus, tool bars).
    class CAction;
    // An element over a push, check or radio button.
    class CButton;

protected:
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool bOn) = 0;
    virtual int GetCheck() const = 0;
    virtual void SetCheck(int nCheck, bool bRadio) = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& strText) = 0;

private:
    unsigned m_nId;
    bool m_bDisableIfNoHandler = true;
};

class CCmdUIElement::CAction : public CCmdUIElement
{
public:
    CAction(QAction* pAction, unsigned nId);
    bool IsAlive() const override;
    const QObject* GetObject() const override;

protected:
    bool IsEnabled() const override;
    void SetEnabled(bool bOn) override;
    int GetCheck() const override;
    void SetCheck(int nCheck, bool bRadio) override;
    QString GetText() const override;
    void SetText(const QString& strText) override;

private:
    QPointer<QAction> m_pAction;
};

class CCmdUIElement::CButton : public CCmdUIElement
{
public:
    CButton(QAbstractButton* pButton, unsigned nId);
    bool IsAlive() const override;
    const QObject* GetObject() const override;

protected:
    bool IsEnabled() const override;
    void SetEnabled(bool bOn) override;
    int GetCheck() const override;
    void SetCheck(int nCheck, bool bRadio) override;
    QString GetText() const override;
    void SetText(const QString& strText) override;

private:
    QPointer<QAbstractButton> m_pButton;
};
