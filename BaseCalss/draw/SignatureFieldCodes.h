#pragma once

// The field codes of the printed header and footer: fixed texts between "%" signs that the
// header and footer page inserts and that printing replaces, part by part, by the values of
// the printed project and page. Replacement works inside the rich text: every value takes
// the character format of the code it replaces.
#include <QString>
#include <QStringList>

class CPack;
class QTextDocument;

// What one printed page hands over for its header and footer.
struct SSignaturePrintValues {
    int nPage = 0;
    int nPages = 0;
    int nViewType = 0;
    // The document's main pack and the pack the printed view shows (the main pack itself
    // unless the view shows one subproject).
    const CPack* pProject = nullptr;
    const CPack* pSubproject = nullptr;
    // Model time of the printout; read once per part.
    qint64 timeNow = 0;
};

class CSignatureFieldCodes
{
public:
    // Entries 0 to 68; the field list of the header and footer page inserts entry k.
    static constexpr int nCodes = 69;
    static const QStringList& GetCodes();
    // The value that the code of that entry stands for.
    static QString GetValue(int nEntry, const SSignaturePrintValues& values);
    // Replaces, entry by entry in table order, every occurrence of the entry's code (any
    // letter case) by its value; the search goes on after the inserted value, so a value
    // holding its own code is printed once. Codes of later entries inside a value are
    // replaced when their entry comes.
    static void Replace(QTextDocument& document, const SSignaturePrintValues& values);
    // The same on plain text.
    static QString ReplaceText(const QString& strText, const SSignaturePrintValues& values);
};
