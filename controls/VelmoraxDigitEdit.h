#pragma once

// The edit of number fields: it lets through only digits, "+", ",", "-", "." and control
// characters as they are typed (pasted text is not filtered), and reads its text as an
// integer or a decimal number with a point or a comma as decimal separator.
#include "controls/VelmoraxEdit.h"

class CVelmoraxDigitEdit : public CVelmoraxEdit
{
public:
    explicit CVelmoraxDigitEdit(QWidget* pParent = nullptr);
    ~CVelmoraxDigitEdit() override;

    // The leading integer of the text; 0 when there is none.
    int GetInt() const;
    // The leading decimal number of the text with every "," read as "."; 0 when none.
    double GetDouble() const;
    // The text with every "," replaced by ".".
    QString GetText() const;
    bool IsEmpty() const;
    // True when minimum <= GetDouble() <= maximum. Otherwise the text is selected, message
    // 24570 names the bounds cut to integers, the edit keeps the focus and the result is
    // false.
    bool CheckRange(double dMin, double dMax);

    // Whether a typed character reaches the edit.
    static bool IsAcceptedChar(QChar ch);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};
