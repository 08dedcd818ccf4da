#include "BaseCalss/document/CommandKinds.h"

#include <initializer_list>

namespace
{

// A row's flags as a bit set of its columns.
constexpr quint32 Columns(std::initializer_list<int> columns)
{
    quint32 nBits = 0;
    for (int nColumn : columns)
        nBits |= quint32(1) << nColumn;
    return nBits;
}

struct SKindRow {
    int nKind;
    quint32 nBefore;
    quint32 nAfter;
};

// One row per kind, in kind order; kinds 23302-23312 and 23314-23317 have no flags.
constexpr SKindRow s_rows[CCommandKinds::nCount] = {
    {23200, Columns({1, 2, 22}), Columns({16, 18, 21})},
    {23201, Columns({0, 1, 2, 22}), Columns({1, 10, 16, 21})},
    {23202, Columns({0, 1, 2, 22}), Columns({1, 16, 21})},
    {23203, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23204, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23205, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23206, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23207, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23208, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23209, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23210, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21})},
    {23211, Columns({0, 1, 2, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23212, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21})},
    {23213, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23214, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21})},
    {23215, Columns({1, 2, 22}), Columns({16, 18, 21})},
    {23216, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23217, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23218, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23219, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23220, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 11, 16, 21})},
    {23221, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21})},
    {23222, Columns({0, 1, 2, 22}), Columns({1, 5, 8, 9, 11, 16, 21})},
    {23223, Columns({0, 19, 22}), Columns({4, 6, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23224, Columns({0, 19, 22}), Columns({4, 6, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23225, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23226, Columns({0, 19, 22}), Columns({4, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23227, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23228, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23229, Columns({0, 2, 22}), Columns({4, 8, 9, 11, 16, 18, 21})},
    {23230, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23231, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23232, Columns({0, 22}), Columns({5, 16, 18, 21})},
    {23233, Columns({0, 1, 2, 19, 22}), Columns({1, 5, 8, 9, 10, 11, 13, 16, 21})},
    {23234, Columns({0, 1, 2, 22}), Columns({5, 8, 9, 10, 11, 13, 16, 18, 21, 25})},
    {23235, Columns({0, 1, 22}), Columns({1, 5, 8, 9, 10, 11, 13, 16, 21})},
    {23236, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23237, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23238, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23239, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23240, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23241, Columns({0, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23242, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23243, Columns({0, 22}), Columns({4, 5, 7, 8, 9, 10, 11, 13, 16, 18, 21, 25})},
    {23244, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23245, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23246, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23247, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23248, Columns({0, 2, 19, 22}), Columns({4, 5, 8, 9, 10, 11, 16, 18, 21})},
    {23249, Columns({0, 22}), Columns({4, 5, 8, 9, 10, 11, 13, 16, 18, 21})},
    {23250, Columns({0, 1, 2, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23251, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 16, 21})},
    {23252, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21, 23, 24, 25})},
    {23253, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23254, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 10, 11, 13, 16, 21})},
    {23255, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 7, 8, 9, 10, 11, 13, 16, 21, 23, 24, 25})},
    {23256, Columns({0, 1, 2, 22}), Columns({1, 5, 16, 21, 25})},
    {23257, Columns({0, 1, 2, 22}), Columns({1, 5, 16, 21, 25})},
    {23258, Columns({0, 1, 2, 22}), Columns({1, 5, 16, 21, 25})},
    {23259, Columns({0, 22}), Columns({5, 16, 18, 21, 25})},
    {23260, Columns({0, 22}), Columns({5, 16, 18, 21, 25})},
    {23261, Columns({1, 2, 22}), Columns({16, 18, 21})},
    {23262, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23263, Columns({1, 2, 19, 20, 22}), Columns({1, 4, 6, 7, 8, 9, 10, 11, 16, 21})},
    {23264, Columns({1, 2, 19, 20, 22}), Columns({1, 4, 6, 7, 8, 9, 10, 11, 16, 21})},
    {23265, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23266, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23267, Columns({0, 1, 2, 22}), Columns({1, 10, 16, 21})},
    {23268, Columns({0, 1, 2, 22}), Columns({1, 10, 16, 21})},
    {23269, Columns({0, 22}), Columns({12, 18, 21})},
    {23270, Columns({0, 22}), Columns({14, 18, 21})},
    {23271, Columns({0, 22}), Columns({5, 13, 17, 18, 21, 25})},
    {23272, Columns({0, 22}), Columns({5, 13, 17, 18, 21, 25})},
    {23273, Columns({0, 22}), Columns({5, 13, 17, 18, 21, 25})},
    {23274, Columns({0, 22}), Columns({5, 13, 17, 18, 21, 25})},
    {23275, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 7, 8, 9, 10, 11, 16, 21})},
    {23276, Columns({0, 1, 22}), Columns({5, 10, 13, 16, 18, 21})},
    {23277, Columns({0, 19, 22}), Columns({4, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23278, Columns({0, 19, 22}), Columns({4, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23279, Columns({0, 1, 2, 22}), Columns({1, 5, 16, 21, 25})},
    {23280, Columns({0, 1, 2, 22}), Columns({1, 5, 16, 21, 25})},
    {23281, Columns({0, 1, 22}), Columns({10, 13, 16, 21})},
    {23282, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23283, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23284, Columns({0, 19, 22}), Columns({4, 7, 8, 9, 10, 11, 16, 18, 21})},
    {23285, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23286, Columns({0, 1, 2, 22}), Columns({1, 4, 5, 8, 9, 10, 11, 16, 21})},
    {23287, Columns({0, 1, 22}), Columns({10, 13, 16, 21})},
    {23288, Columns({0, 1, 22}), Columns({21})},
    {23289, Columns({0, 1, 2, 19, 22}), Columns({1, 4, 8, 9, 10, 11, 16, 21})},
    {23290, Columns({22}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 21})},
    {23291, Columns({0, 1}), Columns({5, 6, 10, 13, 16, 21})},
    {23292, Columns({0, 20}), Columns({6, 7, 8, 9, 10, 11, 13, 16})},
    {23293, Columns({0, 20}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 16})},
    {23294, Columns({0, 1}), Columns({12})},
    {23295, Columns({0, 20}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16})},
    {23296, Columns({0, 20}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16})},
    {23297, Columns({0, 20}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 13})},
    {23298, Columns({0, 1}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 16})},
    {23299, Columns({0, 19, 20}), Columns({4, 7, 8, 9, 10, 11, 16, 21})},
    {23300, Columns({0, 20}), Columns({1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 16})},
    {23301, Columns({0, 1}), Columns({4, 5, 6, 7, 8, 9, 10, 11, 13, 16})},
    {23302, Columns({}), Columns({})},
    {23303, Columns({}), Columns({})},
    {23304, Columns({}), Columns({})},
    {23305, Columns({}), Columns({})},
    {23306, Columns({}), Columns({})},
    {23307, Columns({}), Columns({})},
    {23308, Columns({}), Columns({})},
    {23309, Columns({}), Columns({})},
    {23310, Columns({}), Columns({})},
    {23311, Columns({}), Columns({})},
    {23312, Columns({}), Columns({})},
    {23313, Columns({0, 22}), Columns({5, 16, 18, 21, 25})},
    {23314, Columns({}), Columns({})},
    {23315, Columns({}), Columns({})},
    {23316, Columns({}), Columns({})},
    {23317, Columns({}), Columns({})},
};

constexpr bool RowsInOrder()
{
    for (int i = 0; i < CCommandKinds::nCount; ++i) {
        if (s_rows[i].nKind != CCommandKinds::nFirst + i)
            return false;
    }
    return true;
}
static_assert(RowsInOrder(), "one row per command kind, in kind order");

int Flag(quint32 nBits, int nColumn)
{
    return nColumn >= 0 && nColumn < CCommandKinds::nColumns && (nBits >> nColumn) & 1 ? 1 : 0;
}

} // namespace

int CCommandKinds::GetBefore(int nKind, int nColumn)
{
    return IsValid(nKind) ? Flag(s_rows[nKind - nFirst].nBefore, nColumn) : 0;
}

int CCommandKinds::GetAfter(int nKind, int nColumn)
{
    return IsValid(nKind) ? Flag(s_rows[nKind - nFirst].nAfter, nColumn) : 0;
}
