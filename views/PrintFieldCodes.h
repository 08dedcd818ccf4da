#pragma once

// The field codes of the printed header and footer parts: fixed texts between "%" signs
// that printing replaces by current values, inside the rich text so that every value keeps
// the character format of its code. The codes are searched in table order, without regard
// to case; a value may hold codes of later entries (replaced when their turn comes), never
// of earlier ones.
#include <QString>

#include <functional>

class CPack;
class QTextDocument;

// What the values are made of: the page number and count, the printed view type, the
// document's main pack and the pack whose texts are printed, and the current time (model
// seconds, read once by the caller).
struct SPrintFieldContext {
    int nPage = 1;
    int nPages = 1;
    int nViewType = 2;
    const CPack* pMainPack = nullptr;
    const CPack* pPack = nullptr;
    qint64 tNow = 0;
};

// Replaces the codes in the document. Printing calls this one function for every part.
void ImprovePrintFields(QTextDocument& document, const SPrintFieldContext& context);
// The same on plain text (the page's preview of a part, and the tests).
QString ImprovePrintFieldText(const QString& strText, const SPrintFieldContext& context);
// The current wall-clock time as model seconds.
qint64 PrintFieldNow();
