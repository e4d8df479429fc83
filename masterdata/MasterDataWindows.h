#pragma once

// Registers the master-data windows (pickers, cards, lists) of the edition running in the window
// registry. The programs call it once at start, after the edition is set.
void RegisterMasterDataWindows();
