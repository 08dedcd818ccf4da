#pragma once

#include <QPushButton>

// A link button: shows its caption as a link and opens its target (an address or a file)
// through the desktop when clicked.
class CVelmoraxLink : public QPushButton
{
public:
    explicit CVelmoraxLink(QWidget* pParent = nullptr);
    ~CVelmoraxLink() override;

    void SetTarget(const QString& strTarget) { m_strTarget = strTarget; }
    const QString& GetTarget() const { return m_strTarget; }

    // Opens the target; false when the desktop could not open it.
    bool OpenTarget() const;

private:
    QString m_strTarget;
};
