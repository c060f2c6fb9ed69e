/*
 * Builds the export element and the multi element that hosts the scheme, and deletes them in
 * reverse order.
 */
#include "plugins/RotoKnob/zoDLL_36CC8B0.h"

#include "plugins/RotoKnob/zoChildForm_AE9290.h"

TClassDLL_36CC8B0::TClassDLL_36CC8B0()
{
    Dll = CreateDllElement();
    MultiElement = CreateSchemeHost(this, &CreateChildForm_AE9290);
}

TClassDLL_36CC8B0::~TClassDLL_36CC8B0()
{
    delete MultiElement;
    delete Dll;
}
