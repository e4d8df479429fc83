#pragma once
#include <QString>

// The text of the box that shows an error's message: a refusal ("[KEY] text", from a server
// function, a trigger or the program's own rules) as its plain text, anything else in the
// application's error wording (ApplicationErrorText). The application's exception handler and the
// widgets' error reporter both show their errors through it.
QString ErrorBoxText(const QString &message);
