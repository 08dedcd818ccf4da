#pragma once

#include <QFrame>
#include <QImage>

class QLabel;

// The ribbon's tooltip: the element's text in bold, its description below and, for the
// commands that have one, a picture in place of the usual icon. It has a fixed width (the
// ribbon's ordinary width, or the wider one when it shows a picture, at least the picture's
// width) and wraps its description to it.
class CRibbonToolTip : public QFrame
{
public:
    CRibbonToolTip();
    ~CRibbonToolTip() override;

    void SetContent(const QString& strTitle, const QString& strDescription, const QImage& picture, int nWidth);
    void ShowAt(const QPoint& pointGlobal);

    QString GetTitle() const;
    QString GetDescription() const;
    bool HasPicture() const { return !m_picture.isNull(); }
    QImage GetPicture() const { return m_picture; }

private:
    QLabel* m_pTitle;
    QLabel* m_pPicture;
    QLabel* m_pDescription;
    QImage m_picture;
};
