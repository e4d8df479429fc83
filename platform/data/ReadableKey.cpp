#include "platform/data/ReadableKey.h"

namespace db {

QString ReadableKey(const QString &name)
{
    const QString folded = name.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(folded.size());
    bool space = false;
    for (const QChar ch : folded) {
        // Zero-width spaces and the byte-order mark show nothing, as a blank shows nothing.
        if (ch.isSpace() || ch == QChar(0x200B) || ch == QChar(0xFEFF)) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += ch;
    }
    return out.toCaseFolded();
}

} // namespace db
