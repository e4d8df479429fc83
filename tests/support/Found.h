#pragma once
// What a failing check prints: what it looked for and what it found, "nothing" when it found
// nothing, so a failure never reads as an empty "()" or a bare count.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QByteArray lookedFor(const QString &expected, const QStringList &found, const QString &separator = QStringLiteral("\n"))
{
    return (QStringLiteral("expected ") + expected + QStringLiteral("; found ")
            + (found.isEmpty() ? QStringLiteral("nothing") : found.join(separator)))
        .toUtf8();
}

} // namespace testsupport
