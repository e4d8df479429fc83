#pragma once
// Registers the simple edition's own windows under their class names (one class per name);
// SimTavrel registers them, the full edition never does.
void RegisterSimpleWindows();
