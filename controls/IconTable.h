#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// The picture of each image the program shows by resource id (image list and index), from the
// table icons/IconTable.txt of the resource module: a freedesktop icon name, taken from the
// desktop's icon theme when it has it, else from the copy bundled into the resource module
// (tinted in the image's colour); or a symbol the program draws (CIconSymbol). Images the table
// lacks keep their list's own picture and are noted, so that a test can name them.
class CIconTable
{
public:
    struct SEntry {
        unsigned nList = 0;
        int nIndex = 0;
        QString strPicture; // an icon name, or "@symbol[:value]"
    };

    // The table's entries in the order of the file.
    static QList<SEntry> Entries();
    // The entry's picture text; empty when the table has no entry.
    static QString Picture(unsigned nList, int nIndex);
    // The picture of image nIndex of list nList, which looks like imageOwn in the list's own PNG
    // (its colour tints the picture). A null icon when the table has no entry; the image is
    // then noted as shown without an entry.
    static QIcon Icon(unsigned nList, int nIndex, const QImage& imageOwn = QImage());
    // A bundled icon by name, tinted (no tint: the theme's own grey); null when not bundled.
    static QIcon BundledIcon(const QString& strName, const QColor& colourTint = QColor());
    // Images shown without an entry since the start or the last ForgetMissing, "list index" each.
    static QStringList Missing();
    static void ForgetMissing();
    // The image's own colour: the badge's colour near its top edge or a mark's centre.
    static QColor SampleColour(const QImage& imageOwn, bool bCentre);
};
