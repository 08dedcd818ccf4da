#include "views/PrintFieldCodes.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DateTimeText.h"

#include <QDateTime>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
struct SFieldCode {
    const char16_t* pszCode;
    QString (*pfnValue)(const SPrintFieldContext& context);
};

QString DateText(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

QString TimeOfDayText(qint64 t)
{
    const qint64 nDay = 86400;
    return FormatSecondsHMS(((t % nDay) + nDay) % nDay, u"%H:%M");
}

// In table order. The values of the print entries are those of the following entry's
// name, as the stored headers expect: "%print_date%" gives the page number.
const SFieldCode g_arrCodes[] = {
    {u"%control_name%", [](const SPrintFieldContext& c) { return GetViewTypeText(c.nViewType); }},
    {u"%project_name%", [](const SPrintFieldContext& c) { return c.pMainPack ? c.pMainPack->GetName() : QString(); }},
    {u"%project_code%", [](const SPrintFieldContext& c) { return c.pMainPack ? c.pMainPack->GetCode() : QString(); }},
    {u"%update_date%", [](const SPrintFieldContext& c) { return TimeOfDayText(c.tNow); }},
    {u"%print_time%", [](const SPrintFieldContext& c) { return DateText(c.tNow); }},
    {u"%print_date%", [](const SPrintFieldContext& c) { return QString::number(c.nPage); }},
    {u"%print_page%", [](const SPrintFieldContext& c) { return QString::number(c.nPages); }},
    {u"%print_all_page%", [](const SPrintFieldContext&) { return QString(); }},
};
} // namespace

void ImprovePrintFields(QTextDocument& document, const SPrintFieldContext& context)
{
    for (const SFieldCode& code : g_arrCodes) {
        const QString strCode = QString::fromUtf16(code.pszCode);
        QTextCursor cursor = document.find(strCode, 0);
        while (!cursor.isNull()) {
            // The value takes the format of the code's first character.
            QTextCursor first(&document);
            first.setPosition(cursor.selectionStart() + 1);
            const QTextCharFormat format = first.charFormat();
            cursor.insertText(code.pfnValue(context), format);
            cursor = document.find(strCode, cursor.position());
        }
    }
}

QString ImprovePrintFieldText(const QString& strText, const SPrintFieldContext& context)
{
    QTextDocument document;
    document.setPlainText(strText);
    ImprovePrintFields(document, context);
    return document.toPlainText();
}

qint64 PrintFieldNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}
