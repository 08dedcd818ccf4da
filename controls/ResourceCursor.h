#pragma once

#include <QCursor>
#include <QImage>

// Cursors of the resource module: "cursors/<id>.png", whose hot spot is kept in the
// image's text keys "HotspotX" and "HotspotY" (pixels from the top left; the centre when
// they are missing or outside the image). A cursor the module does not hold is the arrow.
QCursor LoadResourceCursor(unsigned nId);
// Whether the module holds the cursor.
bool HasResourceCursor(unsigned nId);
// The cursor of an image with its hot spot keys.
QCursor CursorFromImage(const QImage& image);
// The hot spot that CursorFromImage takes.
QPoint CursorHotSpot(const QImage& image);
