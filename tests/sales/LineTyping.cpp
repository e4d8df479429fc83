#include "tests/sales/LineTyping.h"
#include "tests/support/GridTyping.h"
#include <QApplication>

namespace linetyping {

bool typeSteps(widgets::DataGrid *grid, int row, const QStringList &steps)
{
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
        const QString &field = steps[i];
        const QString &keys = steps[i + 1];
        if (keys.isEmpty()) {
            if (!testsupport::typeIntoCell(grid, row, field, QString()))
                return false;
            continue;
        }
        if (!testsupport::clickCell(grid, row, field))
            return false;
        QString run;
        auto flush = [&run] {
            if (!run.isEmpty())
                testsupport::typeKeys(run);
            run.clear();
        };
        for (const QChar ch : keys) {
            if (ch == u'\b') {
                flush();
                testsupport::pressKey(Qt::Key_Backspace);
            } else {
                run += ch;
            }
        }
        flush();
        testsupport::pressKey(Qt::Key_Tab);
    }
    QApplication::processEvents();
    return true;
}

} // namespace linetyping
