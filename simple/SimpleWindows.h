#pragma once
// The simple edition's own windows (SimTavrel registers them; the full edition never does).
void RegisterSimpleTicketWindows();
