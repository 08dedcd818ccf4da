#pragma once

// Image lists of the program's PNG resources: 32-bit images whose colour channels are
// premultiplied by their alpha, cut into cells of a given size.
#include "controls/ImageList.h"

class CVelmoraxImageList : public CImageList
{
public:
    CVelmoraxImageList();
    ~CVelmoraxImageList();

    // Loads PNG resource nId and cuts it into cells of nWidth x nHeight; false (and the list
    // left uncreated) when the resource is missing or unreadable.
    static bool CreateFromPng(CVelmoraxImageList& imageList, unsigned nId, int nWidth, int nHeight);
    // The same from an image (the resource's decoded picture).
    static bool CreateFromImage(CVelmoraxImageList& imageList, const QImage& image, int nWidth, int nHeight);
};
