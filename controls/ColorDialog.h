#pragma once

#include "controls/CommonDialog.h"

// The colour dialog on colours in the program's form 0x00BBGGRR.
class CColorDialog : public CCommonDialog
{
public:
    explicit CColorDialog(quint32 colourInitial = 0, QWidget* pParent = nullptr);
    ~CColorDialog() override;

    quint32 GetColor() const { return m_colour; }

    static QColor ToQColor(quint32 colour);
    static quint32 FromQColor(const QColor& colour);

protected:
    QDialog* MakeDialog(QWidget* pParent) override;
    void ReadAnswer(QDialog* pDialog) override;
    void TakeUnattendedAnswer() override;

private:
    quint32 m_colour;
};
