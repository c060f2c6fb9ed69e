/*
 * Builds the export element and the multi element that hosts the scheme, and deletes them in
 * reverse order.
 */
#include "plugins/OvalKey/zoDLL_42C5780.h"

#include "plugins/OvalKey/zoChildForm_42D3970.h"

TClassDLL_42C5780::TClassDLL_42C5780()
{
    Dll = CreateDllElement();
    MultiElement = CreateSchemeHost(this, &CreateChildForm_42D3970);
}

TClassDLL_42C5780::~TClassDLL_42C5780()
{
    delete MultiElement;
    delete Dll;
}
