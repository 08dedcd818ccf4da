#pragma once

// The picture of the view window while a command holds it frozen: the window is hidden then
// (the model may be half changed), and this shows what the screen last showed of it, so a
// question the command asks (levelling's extension, the build assistant) is answered in front
// of the plan rather than an empty area. Owned by the view; a child of it, lying where the
// view window lies while shown.
#include <QImage>
#include <QWidget>

class CFrozenViewPicture : public QWidget
{
public:
    explicit CFrozenViewPicture(QWidget* pParent);
    // The object name it goes by among its parent's children.
    static QString ObjectName() { return QStringLiteral("frozenViewPicture"); }

    // Takes the picture of the source window as it was last painted to the screen and
    // shows it over the source's place. Nothing when the source is not on screen.
    void Take(QWidget* pSource);
    // Hides the picture and lets it go.
    void Drop();
    bool HasPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // What the window's backing store holds of the source (device pixels), null when it
    // holds no raster image of it.
    static QImage TakeFromBackingStore(QWidget* pSource);

    QImage m_image;
};
