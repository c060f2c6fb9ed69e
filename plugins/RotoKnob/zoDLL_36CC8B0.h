#pragma once
// The DLL container: the export element and the multi element that hosts
// the hidden-form scheme. Lives until the process ends.

#include "plugins/zoDLL.h"

class TClassDLL_36CC8B0 {
public:
    TClassDLL_36CC8B0();
    TClassDLL_36CC8B0(const TClassDLL_36CC8B0&) = delete;
    TClassDLL_36CC8B0& operator=(const TClassDLL_36CC8B0&) = delete;
    ~TClassDLL_36CC8B0();

    TZODLL* Dll = nullptr;
    TZOMultiElement* MultiElement = nullptr;
};
