#pragma once

// The text of a PDF as poppler's pdftotext reads it: the page text in its layout, and every
// word with its box in points (origin at the top left of its page). pdftotext comes with
// poppler-utils (scripts/install-deps.sh).
#include <cppunit/extensions/HelperMacros.h>

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfText
{
struct SWord {
    QString strText;
    QRectF rect;
};

struct SPage {
    QSizeF size;
    QList<SWord> words;
};

inline QString Run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    CPPUNIT_ASSERT_MESSAGE("pdftotext runs (poppler-utils, scripts/install-deps.sh)", process.waitForStarted(60000));
    CPPUNIT_ASSERT(process.waitForFinished(300000));
    CPPUNIT_ASSERT_EQUAL(0, process.exitCode());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext -layout: the pages' text as laid out, pages separated by form feeds.
inline QString Layout(const QString& strPdf)
{
    return Run({QStringLiteral("-layout"), strPdf, QStringLiteral("-")});
}

// pdftotext -bbox: the words of every page with their boxes.
inline QList<SPage> Pages(const QString& strPdf)
{
    const QString strXml = Run({QStringLiteral("-bbox"), strPdf, QStringLiteral("-")});
    static const QRegularExpression rePage(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression reWord(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                          "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<SPage> pages;
    auto itPage = rePage.globalMatch(strXml);
    QList<qsizetype> starts;
    while (itPage.hasNext()) {
        const QRegularExpressionMatch match = itPage.next();
        starts.append(match.capturedStart());
        pages.append({QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()), {}});
    }
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype nEnd = i + 1 < starts.size() ? starts[i + 1] : strXml.size();
        auto itWord = reWord.globalMatch(QStringView(strXml).mid(starts[i], nEnd - starts[i]));
        while (itWord.hasNext()) {
            const QRegularExpressionMatch match = itWord.next();
            const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
            const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
            QString strText = match.captured(5);
            strText.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            pages[i].words.append({strText, QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// The first word of the page with the text, an empty word when none.
inline SWord Find(const SPage& page, const QString& strText)
{
    for (const SWord& word : page.words)
        if (word.strText == strText)
            return word;
    return {};
}
} // namespace PdfText
