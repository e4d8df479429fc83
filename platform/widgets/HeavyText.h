#pragma once
#include <QString>

class QPainter;
class QRect;

// Draws text in the painter's font made heavier by tracing each glyph's outline with a pen of a
// width that grows with the size: a bold look from the regular face. A CJK family's bold face is
// a file of its own, tens of megabytes, and the windows shown at start-up (splash, login) would
// otherwise load it only for their titles. flags: Qt alignment flags, one line.
void DrawHeavyText(QPainter &painter, const QRect &rect, int flags, const QString &text);
