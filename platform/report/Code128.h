#pragma once
#include <QString>
#include <QVector>

namespace rpt {

// Code 128 bar codes: code set C for runs of digits of even length, code set B otherwise.
struct Code128
{
    // Symbol values from the start code to the check symbol (the stop code excluded).
    // Empty when the text holds a character that code set B cannot carry.
    static QVector<int> symbols(const QString &text);
    // Alternating bar and space widths in modules, starting with a bar; stop code included.
    static QVector<int> modules(const QString &text);
    // The 107 patterns of bar and space widths (106 is the stop code).
    static const char *pattern(int symbol);
};

} // namespace rpt
