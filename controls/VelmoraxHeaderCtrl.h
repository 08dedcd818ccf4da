#pragma once

// The header of the program's lists: the theme draws it unless custom layout is on; then
// the header is exactly m_nHeaderHeight pixels high (the list's rows start right below) and
// its items are drawn with the font of m_font. The owning list makes it with custom layout
// off and height 24; the list panes of the chart views switch custom layout on. A title
// wider than its column is cut at its end with "...".
#include "foundation/WinRecords.h"

#include <QHeaderView>

class CVelmoraxHeaderCtrl : public QHeaderView
{
public:
    explicit CVelmoraxHeaderCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxHeaderCtrl() override;

    void SetCustomLayout(bool bCustom);
    bool IsCustomLayout() const { return m_bCustomLayout; }
    void SetHeaderHeight(int nHeight);
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    void SetHeaderFont(const LOGFONTW& font);
    const LOGFONTW& GetHeaderFont() const { return m_font; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* pPainter, const QRect& rect, int nLogicalIndex) const override;

private:
    void ApplyLayout();

    bool m_bCustomLayout = false;
    int m_nHeaderHeight = 24;
    LOGFONTW m_font{};
};
