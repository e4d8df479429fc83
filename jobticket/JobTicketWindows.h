#pragma once
// Registers the job ticket's windows under their class names (full edition), and gives the sales
// order's push the ticket's rule that works copied parts out for the ordered quantity.
void RegisterJobTicketWindows();
