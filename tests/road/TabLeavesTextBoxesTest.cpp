// Tab in a box of several lines moves on to the next field, as it does everywhere else in a
// window: a tab character in a memo, a message or a layout's text is nothing a clerk means to
// type and nothing a print shows. Checked by typing Tab into every editable text box of every
// window each program registers, and into the layout designer's 内容.
#include "core/WindowRegistry.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportTemplate.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

using namespace road;

namespace {

// What a Tab typed at the end of the box leaves in it: empty when it moved on.
// A box the window keeps disabled until the bill is edited takes no keys yet: its setting is read.
template <typename Box>
QString tabTyped(Box *box)
{
    if (!box->isEnabled())
        return box->tabChangesFocus() ? QString() : QStringLiteral("Tab would type a tab character once the box is enabled");
    box->setPlainText(QStringLiteral("甲"));
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Tab);
    return box->toPlainText().contains(u'\t') ? QStringLiteral("a tab character typed") : QString();
}

} // namespace

class TabLeavesTextBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void tabMovesOn_data() { testsupport::addEngineRows(); }
    void tabMovesOn()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram program{db::Dialect(dialect)};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        SweepDialogs dialogs;
        const QStringList names = RegisteredWindows();
        int windows = 0, panels = 0, boxes = 0, readOnly = 0;
        QStringList faults;
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                ++panels; // a navigation panel shows links, no text box
                continue;
            }
            QWidget *w = EnsureRegisteredWindow(name);
            QVERIFY2(w, qPrintable(name + QStringLiteral(" was not made")));
            ++windows;
            for (QPlainTextEdit *box : w->findChildren<QPlainTextEdit *>()) {
                if (box->isReadOnly()) {
                    ++readOnly;
                    continue;
                }
                ++boxes;
                if (const QString f = tabTyped(box); !f.isEmpty())
                    faults << QStringLiteral("%1/%2: %3").arg(name, box->objectName(), f);
            }
            for (QTextEdit *box : w->findChildren<QTextEdit *>()) {
                if (box->isReadOnly()) {
                    ++readOnly;
                    continue;
                }
                ++boxes;
                if (const QString f = tabTyped(box); !f.isEmpty())
                    faults << QStringLiteral("%1/%2: %3").arg(name, box->objectName(), f);
            }
        }
        // The layout designer, reached from 报表设计 and from every print's design button.
        rpt::TReportDesignerFrm designer{rpt::ReportTemplate::blank(QStringLiteral("Page1"))};
        designer.addObject(rpt::ObjectType::Text, rpt::BandType::ReportSummary);
        ++boxes;
        QVERIFY(designer.TextEdt->isEnabled() && !designer.TextEdt->isReadOnly());
        if (const QString f = tabTyped(designer.TextEdt); !f.isEmpty())
            faults << QStringLiteral("报表设计/内容: ") + f;

        qInfo("TabLeavesTextBoxesTest: %d of %d registered windows reached (%d skipped: navigation panel); %d editable text "
              "boxes typed into (%d read-only left: no typing there), the layout designer's 内容 among them",
              windows, int(names.size()), panels, boxes, readOnly);
        QCOMPARE(windows + panels, int(names.size()));
        QVERIFY(boxes > 1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(TabLeavesTextBoxesTest);
#include "TabLeavesTextBoxesTest.moc"
