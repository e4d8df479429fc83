#pragma once
// Hints (tool tips) of every window stay up a minute and appear without delay, as the login sets
// them for the rest of the session.

constexpr int HintHidePauseMs = 60000;

// Applies the timing to the running application: the widgets that exist and every widget made
// later. Calling it again changes nothing. Does nothing without a widget application.
void ApplyHintTiming();
