/*
 * Drives a document's line grid with clicks and keys, and answers the item picker that such input
 * can bring up. The picker's answer is registered ahead of the input that opens it, since it runs
 * from inside that modal call.
 */
#include "tests/sales/LineTyping.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/DataSet.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include <QApplication>

namespace linetyping {

bool typeSteps(widgets::DataGrid *grid, int row, const QStringList &steps)
{
    // An unpaired last entry is ignored: five strings give two steps.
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
        // Plain characters gather in run and are sent before each Backspace, keeping the order:
        // "12\b3" types 12, Backspace, 3.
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

void pickItemWhenAsked(ScriptedDialogService &dlg, const QString &code, bool &picked)
{
    // code is copied because the handler runs after this function has returned.
    dlg.onModal([code, &picked](QWidget *window) {
        auto *p = qobject_cast<TChoice_Product1Frm *>(window);
        if (!p)
            return 0;
        p->show();
        if (!testsupport::activate(p))
            return 0;
        db::DataSet *items = p->dataSet();
        // Without a matching row picked keeps its earlier value, and BtnOk is clicked all the
        // same.
        for (int r = 0; items && r < items->recordCount(); ++r)
            if (items->valueAt(r, items->fieldIndex(QStringLiteral("fstrCpid"))).toString().trimmed() == code)
                picked = testsupport::clickCell(p->ItemGrd, r, QStringLiteral("fstrCpname"));
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        p->hide();
        return p->result();
    });
}

} // namespace linetyping
