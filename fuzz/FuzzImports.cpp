// Targets over the text imports: delimited text in both structure types, ARPS estimates
// and the RTF blocks of GAEB bills.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/formats/ARPSDialog.h"
#include "BaseCalss/formats/ArpsImport.h"
#include "BaseCalss/formats/CsvProject.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/RtfText.h"
#include "platform/CodePage.h"

#include <memory>

namespace
{
// A main pack over the application's pool, as the document's open gives one.
std::unique_ptr<CPack> NewMainPack()
{
    auto pPack = std::make_unique<CPack>();
    pPack->m_nId = 1;
    pPack->m_nReferenceMode = 1;
    pPack->m_pReference = &g_reference;
    pPack->m_timeStart = 1719792000;
    pPack->m_timeFinish = 1719792000 + 30 * 86400;
    return pPack;
}
} // namespace

// The first byte chooses the structure type (bit 0) and a week format (bit 1); the rest is
// the file in UTF-8.
void FuzzCsvProject(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    const int nTypeStruct = data[0] & 1;
    const QString strFormat = (data[0] & 2) ? QStringLiteral("YYYY-WW") : QStringLiteral("DD.MM.YY hh:mm");
    const QList<quint32> listKeys =
        nTypeStruct == 0 ? QList<quint32>{1, 2, 13, 24, 65, 45} : QList<quint32>{35, 36, 37, 3, 14, 25, 4, 15, 26, 65};
    const QStringList lines = CodePage::Decode(data.mid(1), CodePage::Utf8).split(u'\n');
    std::unique_ptr<CPack> pMain = NewMainPack();
    int nIndex = 0;
    QStringList listParentPaths;
    ImportCsvProject(pMain.get(), u';', strFormat, 3, listKeys, nTypeStruct, lines, nIndex, listParentPaths, QString());
    pMain->GetMaxId();
}

// The file in code page 866, with the kinds the dialog would offer and the cost option on.
void FuzzArpsEstimate(const QByteArray& data)
{
    const QStringList lines = CodePage::Decode(data, 866).split(u'\n');
    const SArpsOptions saved = g_arpsOptions;
    CMapArpsKinds mapKinds;
    CARPSDialog::Prepare(lines, mapKinds, g_arpsOptions);
    g_arpsOptions.bCost = true;
    std::unique_ptr<CPack> pMain = NewMainPack();
    MapArpsResourcesToPool(pMain.get(), mapKinds, lines);
    pMain->GetMaxId();
    g_arpsOptions = saved;
}

void FuzzRtfText(const QByteArray& data)
{
    RtfToPlainText(CodePage::Decode(data, CodePage::Ansi));
}
