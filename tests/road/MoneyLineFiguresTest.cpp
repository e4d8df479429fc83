// The lines of the bills that move money, at their edges: every document window of each edition
// whose line grid shows a money figure is in the money lines' table, with every money column a
// clerk types; a line of a demo bill typed to 0 and to -1 where its money is set (the money, or
// its quantity or price where the money is worked out) is refused at the save, naming the line and
// with the cursor on its money, where the table takes it as a fault, and not refused for its money
// where the table keeps it.
#include "core/MasterDetailDataSet.h"
#include "core/MoneyLineRules.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QSet>
#include <QTest>

using namespace road;

namespace {

// A column showing money: marked as money, or named for it.
bool isMoneyColumn(const widgets::GridColumn &c)
{
    const QString f = c.fieldName().toLower();
    return c.formatMarker() == widgets::FormatMarker::Money || c.formatMarker() == widgets::FormatMarker::MoneyWithCurrency
           || f.contains(QLatin1String("money")) || f.contains(QLatin1String("monney"));
}

int columnOf(widgets::DataGrid *g, const QString &field)
{
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->column(c)->isVisible() && g->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

class MoneyLineFiguresTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void aLineOfNoMoneyIsJudgedAtSave_data() { AddEditionRows(); }
    void aLineOfNoMoneyIsJudgedAtSave()
    {
        QFETCH(int, dialect);
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        const bool simple = db::Dialect(dialect) != db::Dialect::PostgreSQL;
        QStringList failures, reasons;
        QSet<QString> reachedTypes;
        int documents = 0, withMoney = 0, reached = 0, cases = 0, refusedAtTyping = 0, keptSaved = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            ++documents;
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc) {
                failures << name + QStringLiteral(": registered as a document, made none");
                continue;
            }
            const QString code = doc->MasterDetailDataSet1->KeyField.trimmed().toUpper();
            widgets::DataGrid *g = doc->DBGridEh1;
            db::DataSet &d = *doc->detail();
            QStringList shown, typable;
            for (int c = 0; c < g->columnCount(); ++c) {
                widgets::GridColumn *col = g->column(c);
                const int f = d.fieldIndex(col->fieldName());
                if (!col->isVisible() || f < 0 || !d.field(f)->isNumeric() || !isMoneyColumn(*col))
                    continue;
                shown << col->fieldName();
                if (!col->isReadOnly())
                    typable << col->fieldName();
            }
            if (shown.isEmpty())
                continue; // its lines carry no money
            ++withMoney;
            const moneylines::MoneyLine *rule = moneylines::Find(code);
            if (!rule) {
                failures << QStringLiteral("%1 (%2): its lines show money (%3), the money lines' table does not list it")
                                .arg(name, code, shown.join(u','));
                continue;
            }
            const QString money = QLatin1String(simple && rule->simpleMoney ? rule->simpleMoney : rule->money);
            const QString typed = QLatin1String(rule->typed).compare(QLatin1String(rule->money), Qt::CaseInsensitive) == 0
                                      ? money
                                      : QLatin1String(rule->typed);
            for (const QString &c : std::as_const(typable))
                if (c.compare(money, Qt::CaseInsensitive) != 0 && !rule->others.contains(c, Qt::CaseInsensitive))
                    failures << QStringLiteral("%1 (%2): money column %3 takes typing, the table does not say what it moves").arg(name, code, c);
            if (columnOf(g, typed) < 0) {
                failures << QStringLiteral("%1 (%2): the table's typed column %3 is not shown").arg(name, code, typed);
                continue;
            }
            doc->show();
            if (!testsupport::activate(doc) || !openDemoBillWithLines(*doc)) {
                failures << QStringLiteral("%1 (%2): no demo bill with a line to type into").arg(name, code);
                continue;
            }
            const QString no = billNo(*doc);
            ++reached;
            reachedTypes.insert(code);
            for (const double planted : {0.0, -1.0}) {
                ++cases;
                QString what = QStringLiteral("%1 line 1 %2 at %3").arg(name, typed).arg(planted);
                ScriptedDialogService dlg;
                // Each value on a bill with lines (a write-off of nothing saved drops its line).
                if (!openDemoBillWithLines(*doc, no) || !testsupport::activate(doc) || d.recordCount() == 0) {
                    failures << what + QStringLiteral(": the bill does not show its lines");
                    continue;
                }
                what = billNo(*doc) + u' ' + what;
                const int signColumn = rule->sign ? d.fieldIndex(QLatin1String(rule->sign)) : -1;
                const double sign = signColumn >= 0 ? d.valueAt(0, signColumn).toDouble() : 0.0;
                if (!typeCell(g, 0, typed, QString::number(planted))) {
                    failures << what + QStringLiteral(": the cell takes no typing");
                    continue;
                }
                const double now = d.valueAt(0, d.fieldIndex(money)).toDouble();
                if (planted < 0 && now >= 0) {
                    // The grid or the window refused the sign as it was typed: no money below nothing.
                    ++refusedAtTyping;
                    if (rule->below == moneylines::Below::Kept)
                        failures << what + QStringLiteral(": a credit cannot be typed (the line holds %1)").arg(now);
                    if (doc->master()->isEditing())
                        doc->master()->cancel();
                    continue;
                }
                const bool refuse = planted == 0.0 ? rule->nothingRefused
                                                   : rule->below == moneylines::Below::Refused
                                                         || (rule->below == moneylines::Below::AgainstSign && sign > 0);
                // A window asking whether to save a line without money is answered yes, as the clerk
                // who typed it means to.
                dlg.answerYesNo(true);
                dlg.answerYesNo(true);
                const bool saved = saveBill(*doc, dlg);
                const QStringList texts = dlg.texts(ScriptedDialogService::Kind::Message);
                const QString last = texts.isEmpty() ? QString() : texts.constLast();
                const bool named = last.startsWith(QStringLiteral("第1行(")) && last.contains(QStringLiteral(")金额"));
                const bool asEmpty = planted == 0.0 && last.contains(QStringLiteral("不能为空"));
                if (refuse && (saved || !(named || asEmpty)))
                    failures << what + QStringLiteral(": not refused by its line (%1)").arg(texts.join(u'|'));
                if (refuse && !saved && named && g->currentColumn() != columnOf(g, money))
                    failures << what + QStringLiteral(": the cursor is not on the line's money");
                // Kept by the table: the money does not stop the save (another rule of the bill may,
                // a write-off total or a bill closed for change: not the line's money).
                if (!refuse && named)
                    failures << what + QStringLiteral(": kept by the table, but refused (%1)").arg(texts.join(u'|'));
                keptSaved += !refuse && saved ? 1 : 0;
                if (doc->master()->isEditing())
                    doc->master()->cancel();
            }
            doc->close();
        }
        // The table's bills this edition has no window for.
        int absent = 0;
        for (const moneylines::MoneyLine &l : moneylines::Registry())
            if (!reachedTypes.contains(QLatin1String(l.billType))) {
                ++absent;
                reasons << QLatin1String(l.billType);
            }
        qInfo("%s: %d of %d document windows show money on their lines, %d reached (%d bill types of the table's %lld; not in this "
              "edition or not shown: %s); %d cases typed, %d refused as typed, %d kept and saved",
              simple ? "simple" : "full", withMoney, documents, reached, int(reachedTypes.size()), qlonglong(moneylines::Registry().size()),
              qPrintable(reasons.join(u',')), cases, refusedAtTyping, keptSaved);
        for (const QString &f : std::as_const(failures))
            qWarning("%s", qPrintable(f));
        QVERIFY(failures.isEmpty());
        QCOMPARE(reached, withMoney);
        if (!simple)
            QCOMPARE(int(reachedTypes.size()), int(moneylines::Registry().size()));
    }

    // A cost a clerk types on a line (a ticket's 菲林(元), 纸张(元)...) is never below nothing:
    // -1 typed into every line column that shows a cost, of every document window, is refused at
    // the save by its line, its column named and the cursor on it. A column showing a cost that
    // the cost table does not list fails.
    void aCostBelowNothingIsRefusedAtSave_data() { AddEditionRows(); }
    void aCostBelowNothingIsRefusedAtSave()
    {
        QFETCH(int, dialect);
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        const bool simple = db::Dialect(dialect) != db::Dialect::PostgreSQL;
        QStringList failures;
        int documents = 0, withCosts = 0, typed = 0, refusedAtTyping = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            ++documents;
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc)
                continue;
            const QString code = doc->MasterDetailDataSet1->KeyField.trimmed().toUpper();
            widgets::DataGrid *g = doc->DBGridEh1;
            db::DataSet &d = *doc->detail();
            QList<const moneylines::CostColumn *> costs;
            for (int c = 0; c < g->columnCount(); ++c) {
                widgets::GridColumn *col = g->column(c);
                const int f = d.fieldIndex(col->fieldName());
                const QString title = col->lowerTitle();
                if (!col->isVisible() || col->isReadOnly() || f < 0 || !d.field(f)->isNumeric()
                    || !(title.contains(QStringLiteral("(元)")) || title.contains(QStringLiteral("成本"))))
                    continue;
                const moneylines::CostColumn *listed = nullptr;
                for (const moneylines::CostColumn &k : moneylines::Costs())
                    if (code == QLatin1String(k.billType) && col->fieldName().compare(QLatin1String(k.field), Qt::CaseInsensitive) == 0)
                        listed = &k;
                if (!listed)
                    failures << QStringLiteral("%1 (%2): cost column %3 (%4) takes typing, the cost table does not list it")
                                    .arg(name, code, col->fieldName(), title);
                else
                    costs << listed;
            }
            if (costs.isEmpty())
                continue;
            ++withCosts;
            doc->show();
            if (!testsupport::activate(doc) || !openDemoBillWithLines(*doc)) {
                failures << QStringLiteral("%1 (%2): no demo bill with a line to type into").arg(name, code);
                continue;
            }
            const QString no = billNo(*doc);
            for (const moneylines::CostColumn *k : std::as_const(costs)) {
                const QString what = QStringLiteral("%1 %2 line 1 %3 at -1").arg(name, no, QString::fromUtf8(k->caption));
                ScriptedDialogService dlg;
                if (!openDemoBillWithLines(*doc, no) || !testsupport::activate(doc) || d.recordCount() == 0) {
                    failures << what + QStringLiteral(": the bill does not show its lines");
                    continue;
                }
                if (!typeCell(g, 0, QLatin1String(k->field), QStringLiteral("-1"))) {
                    failures << what + QStringLiteral(": the cell takes no typing");
                    continue;
                }
                ++typed;
                // The line typed into (the first key into a stored bill reloads its lines, where the
                // clicked line may stand elsewhere).
                const double now = d.value(QLatin1String(k->field)).toDouble();
                if (now >= 0) {
                    // Refused as it was typed: the figure below nothing never reached the line.
                    ++refusedAtTyping;
                    qInfo("%s: holds %g after -1 and Tab (%s)", qPrintable(what), now,
                          qPrintable(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
                }
                dlg.answerYesNo(true);
                dlg.answerYesNo(true);
                const bool saved = saveBill(*doc, dlg);
                const QStringList texts = dlg.texts(ScriptedDialogService::Kind::Message);
                const QString last = texts.isEmpty() ? QString() : texts.constLast();
                if (now < 0 && (saved || !last.startsWith(QStringLiteral("第")) || !last.contains(QString::fromUtf8(k->caption) + QStringLiteral("不能小于0"))))
                    failures << what + QStringLiteral(": not refused naming its line and column (saved %1: %2)").arg(saved).arg(texts.join(u'|'));
                else if (now < 0 && g->currentColumn() != columnOf(g, QLatin1String(k->field)))
                    failures << what + QStringLiteral(": the cursor is not on the cost");
                if (doc->master()->isEditing())
                    doc->master()->cancel();
            }
            doc->close();
        }
        int listed = 0;
        for (const moneylines::CostColumn &k : moneylines::Costs())
            listed += k.billType ? 1 : 0;
        qInfo("%s: %d of %d document windows show typed costs on their lines, %d cost cells typed below nothing, %d of them "
              "refused as typed (the cost table lists %d)",
              simple ? "simple" : "full", withCosts, documents, typed, refusedAtTyping, listed);
        for (const QString &f : std::as_const(failures))
            qWarning("%s", qPrintable(f));
        QVERIFY(failures.isEmpty());
        // The simple ticket shows every cost the table lists.
        if (simple)
            QCOMPARE(typed, listed);
    }
};

TAVREL_TEST(MoneyLineFiguresTest);
#include "MoneyLineFiguresTest.moc"
