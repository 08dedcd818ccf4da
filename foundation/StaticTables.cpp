#include "foundation/StaticTables.h"

QString g_strImportDelimiter = g_strImportDelimiterDefault.toString();
QString g_strImportTimeFormat = g_strImportTimeFormatDefault.toString();
QList<uint32_t> g_arrImportColumns;

unsigned GetLabelPlaceholderDescriptionId(int nIndex)
{
    // Indexes 5-11 are described out of order; the rest run in blocks.
    static constexpr unsigned s_nFirst[12] = {26300, 26301, 26302, 26303, 26304, 26352,
                                              26349, 26350, 26354, 26351, 26353, 26348};
    if (nIndex < 0 || nIndex >= g_nLabelPlaceholderCount)
        return 0;
    if (nIndex < 12)
        return s_nFirst[nIndex];
    if (nIndex < 28)
        return 26305 + unsigned(nIndex - 12);
    if (nIndex < 48)
        return 26330;
    if (nIndex < 56)
        return 26331 + unsigned(nIndex - 48);
    return 26340 + unsigned(nIndex - 56);
}
