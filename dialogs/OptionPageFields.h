#pragma once

// Reading and writing the controls of the option pages by control id: check boxes, texts
// and integer fields. An integer field is read as the framework reads one: blanks at both
// ends and a sign allowed, nothing else; a text that is no integer gives message 61712, a
// number outside the field's range message 61714 with its bounds; either way the field gets
// the focus with its text selected and the value is left as it was.
#include <QString>

class QWidget;

class COptionPageFields
{
public:
    static constexpr unsigned nIdsParseInt = 61712;
    static constexpr unsigned nIdsParseIntRange = 61714;

    static bool GetCheck(const QWidget* pPage, int nId);
    static void SetCheck(QWidget* pPage, int nId, bool bCheck);
    static QString GetText(const QWidget* pPage, int nId);
    static void SetText(QWidget* pPage, int nId, const QString& strText);

    // The integer the text holds; false for no integer (empty, letters, trailing signs).
    static bool ParseInteger(const QString& strText, qint64& nValue);
    // Reads an integer field; bRange checks nMin to nMax. False after the message.
    static bool ReadInteger(QWidget* pPage, int nId, qint64& nValue, bool bRange = false, qint64 nMin = 0,
                            qint64 nMax = 0);
};
