#pragma once

class CVelmoraxListCtrlExt;
class QFont;
class QHeaderView;

// Widths that let a list's titles and texts show whole: a section's title beside a sort mark,
// measured with the header's font and style, and the widest text of the first rows.
class CListColumnFit
{
public:
    // The narrowest width of section nSection whose title shows whole beside a sort mark.
    static int TitleWidth(const QHeaderView& header, int nSection, const QFont& font);
    // The font the list's header draws its titles in.
    static QFont HeaderFont(const CVelmoraxListCtrlExt& list);
    // Widens each shown column narrower than its title or than the widest text of its first
    // nRows rows, up to nMaxWidth pixels; no column narrows, so stored widths stay the least,
    // except a column stretched to the client width: it is stretched again over what the
    // others leave, no narrower than its title.
    static void Fit(CVelmoraxListCtrlExt& list, int nRows, int nMaxWidth);
};
