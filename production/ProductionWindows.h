#pragma once
// Registers the production windows under their class names (each knows the editions it serves).
void RegisterProductionWindows();
