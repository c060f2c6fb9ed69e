#pragma once
// The DLL container: the export element and the multi element that hosts
// the hidden-form scheme. Lives until the process ends.

#include "plugins/zoDLL.h"

class TClassDLL_42C5780 {
public:
    TClassDLL_42C5780();
    TClassDLL_42C5780(const TClassDLL_42C5780&) = delete;
    TClassDLL_42C5780& operator=(const TClassDLL_42C5780&) = delete;
    ~TClassDLL_42C5780();

    TZODLL* Dll = nullptr;
    TZOMultiElement* MultiElement = nullptr;
};
