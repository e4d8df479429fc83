#pragma once
// The widget layer keeps its own copy of the display parameters and its own hooks for errors,
// questions and messages; this hands it the login context's values and the dialog service.

// Copies the login context's theme colours, fixed colours, sizes, display formats and new-entry
// text into widgets::GridStyle::shared() and widgets::ControlStyle::shared(), and routes the
// widgets' error reports (as the application's error box), the grid's delete confirmation
// (AskYesNo) and the category tree's messages (a plain message) through the dialog service.
// Called at start and again after the login; grids made afterwards take the new values.
void ApplyDisplayParametersToWidgets();
