#pragma once

// The program's tooltip window: a title, a description and, for the elements of a ribbon
// bar or a ribbon panel popup, the picture of the command under the pointer. When it is
// shown for such an owner it asks the owner's hit test for the command id under the
// pointer and keeps it (0 when none); the picture comes from the command-picture source
// the main frame installs (the ribbon commands' images). Without a picture it shows text
// only.
#include <QImage>
#include <QWidget>

#include <functional>

class CVelmoraxTooltipCtrl : public QWidget
{
public:
    // The command id under a point of the owner (its own coordinates); 0 for none.
    using HitTestFn = std::function<int(const QPoint&)>;
    // The picture of a command; a null image for none.
    using CommandImageFn = std::function<QImage(int)>;

    explicit CVelmoraxTooltipCtrl(QWidget* pOwner = nullptr);
    ~CVelmoraxTooltipCtrl() override;

    // Installed by the main frame once.
    static void SetCommandImageSource(CommandImageFn fnImage);
    // Set by a ribbon bar or panel popup that owns the tooltip.
    void SetOwnerHitTest(HitTestFn fnHitTest) { m_fnHitTest = std::move(fnHitTest); }

    // Shows the tip at a global point; the kept command id is taken anew first.
    void ShowTip(const QPoint& pointGlobal, const QString& strTitle, const QString& strDescription);
    // The step of the show that finds the command under the pointer (global point).
    void TakeCommandAt(const QPoint& pointGlobal);
    int GetCommandId() const { return m_nCommandId; }
    // The size of the kept command's picture; 0 x 0 without one.
    QSize GetIconSize() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage CommandImage() const;

    QWidget* m_pOwner;
    HitTestFn m_fnHitTest;
    int m_nCommandId = 0;
    QString m_strTitle;
    QString m_strDescription;
};
