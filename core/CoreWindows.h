#pragma once
// Registers the dialogs of this folder that other windows open by class name: the bill-format
// dialog of the column settings, the list column settings and the list filter.
void RegisterCoreWindows();
