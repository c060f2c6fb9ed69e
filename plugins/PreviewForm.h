#pragma once
// Property values that both plug-ins' hidden-form schemes write alike: the
// window properties of the form and of the previewed control, and the form
// properties of the hidden preview form.

#include "windows/zoMainForm.h"

// Position and size as given; anchored left and top, no margins, spacing or
// constraints, tab order 0, button-face colour, "MS Sans Serif" 8, visible
// and enabled.
void SetPreviewWindowProperties(TZOWin& element, int32_t left, int32_t top, int32_t width, int32_t height);

// The borderless top-level form "SoniqueVisPlugin" that is never placed by
// Init and keeps no position; initialised, so its window exists (hidden).
TZOMainForm* CreatePreviewForm(int32_t left, int32_t top, int32_t width, int32_t height);
