#pragma once
// TZOAlphaImagesManager: hands the scheme's one named image list to every
// container that places an image key. It neither creates nor frees the list.

#include "runtime/Share.h"

class TZOAlphaImagesManager {
public:
    TNamedImageList* Images = nullptr;  // not owned; null until the container sets it
};
