#pragma once

#include <QString>

#include <cppunit/extensions/HelperMacros.h>

// Texts in the assertions of the window suites.
template <> struct CppUnit::assertion_traits<QString> {
    static bool equal(const QString& x, const QString& y) { return x == y; }
    static std::string toString(const QString& x) { return "\"" + x.toStdString() + "\""; }
};

#include <QDir>
#include <QImage>
#include <QRect>

#include <cstdlib>

// Where failing paint tests leave their images: $VELM_TEST_ARTEFACTS, else
// "test-artefacts" in the current folder (CI uploads that folder).
inline QString PaintArtefactFolder()
{
    const char* pszFolder = std::getenv("VELM_TEST_ARTEFACTS");
    return pszFolder && *pszFolder ? QString::fromLocal8Bit(pszFolder)
                                   : QDir::current().filePath(QStringLiteral("test-artefacts"));
}

// Saves the image as NAME.png in the artefact folder; returns the path.
inline QString SavePaintArtefact(const QImage& image, const QString& strName)
{
    QDir().mkpath(PaintArtefactFolder());
    const QString strPath = QDir(PaintArtefactFolder()).filePath(strName + QStringLiteral(".png"));
    image.save(strPath, "PNG");
    return strPath;
}

// Asserts a condition on a painted image; on failure the image is kept as a PNG artefact and
// the message names it.
#define VELM_ASSERT_PAINT(image, name, condition)                                                                      \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            const QString strArtefact_ = SavePaintArtefact((image), QString::fromUtf8(name));                          \
            CPPUNIT_FAIL(std::string(name) + ": " #condition " (image: " + strArtefact_.toStdString() + ")");          \
        }                                                                                                              \
    } while (false)

// Pixels of the image that differ from the background colour, outside the rectangle.
inline int CountInkOutside(const QImage& image, const QRect& rect, QRgb background = 0xFFFFFFFF)
{
    int nCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!rect.contains(x, y) && image.pixel(x, y) != background)
                ++nCount;
        }
    }
    return nCount;
}

// Pixels of the image inside the rectangle that differ from the background colour.
inline int CountInkInside(const QImage& image, const QRect& rect, QRgb background = 0xFFFFFFFF)
{
    int nCount = 0;
    const QRect rectClipped = rect.intersected(image.rect());
    for (int y = rectClipped.top(); y <= rectClipped.bottom(); ++y) {
        for (int x = rectClipped.left(); x <= rectClipped.right(); ++x) {
            if (image.pixel(x, y) != background)
                ++nCount;
        }
    }
    return nCount;
}
