#pragma once
// Registers the job ticket's windows under their class names (full edition).
void RegisterJobTicketWindows();
