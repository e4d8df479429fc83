#pragma once
// Registers the stores windows under their class names (each knows the editions it serves).
void RegisterStoresWindows();
