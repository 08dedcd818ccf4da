#pragma once

// The start page's gallery of new-document groups: each group is a cell with the group's
// picture (from the program-wide group-picture array, filled by the start page) centred at
// its top and its caption word-wrapped below. Pictures are opaque while the gallery is
// enabled and drawn with alpha 100 while it is disabled.
#include <QImage>
#include <QList>
#include <QWidget>

class CVelmoraxDocumentGalleryCtrl : public QWidget
{
public:
    static constexpr int nGroupWidth = 140;
    static constexpr int nGroupHeight = 120;

    explicit CVelmoraxDocumentGalleryCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxDocumentGalleryCtrl() override;

    // Adds a group by its number and caption; its picture is looked up by the number.
    void AddGroup(int nGroup, const QString& strCaption);
    int GetGroupCount() const { return int(m_arrGroups.size()); }

    // Draws one group into its rectangle; nTextColour -1 keeps the painter's colour. Returns
    // the rectangle the caption was drawn in.
    QRect DrawGroup(QPainter* pPainter, const QRect& rectGroup, int nGroup, const QString& strCaption,
                    qint64 nTextColour) const;

    // The program-wide pictures by group number (a null image for none).
    static QList<QImage>& GetGroupPictures();
    static void SetGroupPicture(int nGroup, const QImage& image);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    struct SGroup {
        int nGroup;
        QString strCaption;
    };
    QList<SGroup> m_arrGroups;
};
