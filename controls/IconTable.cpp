#include "controls/IconTable.h"

#include "controls/IconSymbol.h"
#include "controls/IconTableEngine.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceModule.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace
{
constexpr int arrBundledSizes[] = {16, 24, 32, 48, 64};

quint64 Key(unsigned nList, int nIndex)
{
    return (quint64(nList) << 32) | quint32(nIndex);
}

struct STable {
    QList<CIconTable::SEntry> entries;
    QHash<quint64, QString> pictures;
};

const STable& Table()
{
    static const STable s_table = [] {
        STable table;
        (void)HasResourceData(u"images", 0); // loads the module on first use
        QFile file(QStringLiteral(":/kalmoro/icons/IconTable.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return table;
        while (!file.atEnd()) {
            const QString strLine = QString::fromUtf8(file.readLine()).trimmed();
            if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = strLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool bList = false;
            bool bIndex = false;
            CIconTable::SEntry entry;
            if (parts.size() == 3) {
                entry.nList = parts[0].toUInt(&bList);
                entry.nIndex = parts[1].toInt(&bIndex);
                entry.strPicture = parts[2];
            }
            if (!bList || !bIndex || entry.nIndex < 0)
                continue;
            table.entries.append(entry);
            table.pictures.insert(Key(entry.nList, entry.nIndex), entry.strPicture);
        }
        return table;
    }();
    return s_table;
}

QMutex g_mutexMissing;
QSet<quint64> g_missing;
} // namespace

QList<CIconTable::SEntry> CIconTable::Entries()
{
    return Table().entries;
}

QString CIconTable::Picture(unsigned nList, int nIndex)
{
    return Table().pictures.value(Key(nList, nIndex));
}

QColor CIconTable::SampleColour(const QImage& imageOwn, bool bCentre)
{
    if (imageOwn.isNull())
        return QColor();
    // A mark's colour at its centre; a badge's in its top rows (its letters stand lower), the
    // first opaque pixel down the middle past the rounded edge.
    const int x = imageOwn.width() / 2;
    const int yFirst = bCentre ? imageOwn.height() / 2 : 0;
    const int yLast = bCentre ? yFirst : qMax(0, imageOwn.height() / 4);
    for (int y = yFirst; y <= yLast; ++y) {
        QColor colour = imageOwn.pixelColor(x, y);
        if (colour.alpha() >= 200) {
            colour.setAlpha(255);
            return colour;
        }
    }
    return QColor();
}

QIcon CIconTable::BundledIcon(const QString& strName, const QColor& colourTint)
{
    (void)HasResourceData(u"images", 0);
    // An icon's PNGs are looked up once per module and run, and each is read when first drawn
    // from; the tint is the caller's.
    static auto* s_pSizes = new QHash<QString, std::shared_ptr<const CIconTableEngine::CSizes>>; // kept to the end
    static QMutex s_mutexSizes;
    const QString strKey = theResourceModule.GetPath() + u'|' + strName;
    std::shared_ptr<const CIconTableEngine::CSizes> pSizes;
    {
        QMutexLocker lock(&s_mutexSizes);
        pSizes = s_pSizes->value(strKey);
    }
    if (!pSizes) {
        QStringList listPaths;
        for (int nSize : arrBundledSizes)
            listPaths << QStringLiteral(":/kalmoro/icons/%1/%2.png").arg(nSize).arg(strName);
        pSizes = std::make_shared<const CIconTableEngine::CSizes>(listPaths);
        QMutexLocker lock(&s_mutexSizes);
        s_pSizes->insert(strKey, pSizes);
    }
    if (pSizes->IsEmpty())
        return QIcon();
    return QIcon(new CIconTableEngine(pSizes, colourTint));
}

QIcon CIconTable::Icon(unsigned nList, int nIndex, const QImage& imageOwn)
{
    const QString strPicture = Picture(nList, nIndex);
    if (strPicture.isEmpty()) {
        QMutexLocker lock(&g_mutexMissing);
        g_missing.insert(Key(nList, nIndex));
        return QIcon();
    }
    // A list's PNG is the same wherever it is loaded: one icon per image and run.
    static auto* s_pIcons = new QHash<quint64, QIcon>; // kept to the end of the process
    if (const auto it = s_pIcons->constFind(Key(nList, nIndex)); it != s_pIcons->constEnd())
        return *it;
    QIcon icon;
    if (strPicture.startsWith(QLatin1Char('@'))) {
        const CIconSymbol symbol = CIconSymbol::FromText(strPicture.mid(1));
        if (symbol.IsValid())
            icon = QIcon(new CIconTableEngine(symbol, SampleColour(imageOwn, symbol.IsSampledColour()), imageOwn));
    } else if (QIcon::hasThemeIcon(strPicture)) {
        icon = QIcon::fromTheme(strPicture);
    } else {
        icon = BundledIcon(strPicture, SampleColour(imageOwn, false));
    }
    s_pIcons->insert(Key(nList, nIndex), icon);
    return icon;
}

QStringList CIconTable::Missing()
{
    QMutexLocker lock(&g_mutexMissing);
    QList<quint64> keys(g_missing.cbegin(), g_missing.cend());
    std::sort(keys.begin(), keys.end());
    QStringList listMissing;
    for (quint64 nKey : keys)
        listMissing << QStringLiteral("%1 %2").arg(nKey >> 32).arg(int(quint32(nKey)));
    return listMissing;
}

void CIconTable::ForgetMissing()
{
    QMutexLocker lock(&g_mutexMissing);
    g_missing.clear();
}
