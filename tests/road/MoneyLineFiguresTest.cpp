// The lines of the bills that move money, at their edges: every document window of each edition
// whose line grid shows a money figure is in the money lines' table, with every money column a
// clerk types; a line of a demo bill typed to 0 and to -1 where its money is set (the money, or
// its quantity or price where the money is worked out) is refused at the save, naming the line and
// with the cursor on its money, where the table takes it as a fault, and not refused for its money
// where the table keeps it. The audit of every bill of the table judges its stored lines by the same
// rule on both engines (a line written past the window), naming the bill and the line in the
// window's words, and the server's table is the window's, row for row.
#include "core/BillAudit.h"
#include "core/MasterDetailDataSet.h"
#include "core/MoneyLineRules.h"
#include "core/OperationDocuFrm.h"
#include "core/SimpleAudit.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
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


// The header of every audited bill's line table ("lines HEADER.KEY LINE.COLUMN"), by the line
// table's name in lower case: the shipped registry of the bills' lines.
QHash<QString, QString> lineHeaders()
{
    QHash<QString, QString> out;
    QFile f(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("database/tables/bill_lines.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList w = line.simplified().split(u' ');
        if (w.size() >= 3 && w[0] == QLatin1String("lines"))
            out.insert(w[2].section(u'.', 0, 0).toLower(), w[1].section(u'.', 0, 0));
    }
    return out;
}

// The audit as the program asks for it (the edition's own: the server's function, or the simple
// edition's), in a savepoint; a raised refusal the program does not take is its text.
BillAuditResult auditBill(const QString &code, const QString &no, const QDate &day, const QString &flag)
{
    BillAuditRequest req;
    req.billType = code;
    req.billNo = no;
    req.flag = flag;
    req.periodId = day.toString(QStringLiteral("yyyyMM"));
    req.checkPerson = QStringLiteral("Admin");
    req.checkDate = day;
    if (const simpleaudit::BillType *t = simpleaudit::FindBillType(code)) {
        req.masterTable = QLatin1String(t->masterTable);
        req.stateField = QLatin1String(t->stateField);
    }
    try {
        return RunBillAudit(req);
    } catch (const db::DbError &e) {
        return {-1, QStringLiteral("(raised) ") + e.message()};
    }
}

QVariant scalarOf(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// An open copy of bill no (its header and its lines, as another program writes them) under number
// copy: the header's audit left unset, each line as it stands; a line table's own row id is drawn
// anew. Written on the audit road, as a header's audit fields are written nowhere else.
void copyBill(db::Connection &con, const QList<testsupport::SchemaColumn> &columns, const QString &master, const QString &detail,
              const QString &code, const QString &no, const QString &copy)
{
    for (const QString &table : {master, detail}) {
        QStringList names, values;
        for (const testsupport::SchemaColumn &c : columns) {
            if (c.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            const QString n = c.name.toLower();
            if (table == detail && c.key && n != code.toLower() && n != QLatin1String("fintorder"))
                continue; // a row id
            names << c.name;
            values << (n == code.toLower()                                                   ? QStringLiteral(":copy")
                       : table == master && n == QLatin1String("fbitischeck")                ? QStringLiteral("0")
                       : table == master && (n == QLatin1String("fstrcheckperson") || n == QLatin1String("fdatcheckdate")) ? QStringLiteral("null")
                                                                                             : c.name);
        }
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = :no")
                                                 .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), code),
                                        {{QStringLiteral("no"), no}, {QStringLiteral("copy"), copy}});
    }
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
                // In the table's words, the sign column by its caption.
                const QString says = planted == 0.0 ? QStringLiteral("金额不能为0")
                                     : rule->below == moneylines::Below::AgainstSign
                                         ? QStringLiteral("金额与%1方向相反").arg(QString::fromUtf8(rule->signCaption))
                                         : QStringLiteral("金额不能小于0");
                if (refuse && named && !last.endsWith(says))
                    failures << what + QStringLiteral(": refused as \"%1\", not in the table's words (…%2)").arg(last, says);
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
    void aLineAtFaultIsRefusedAtAudit_data() { AddEditionRows(); }
    // Every bill of the money lines' table that the edition keeps: a demo bill that audits as it
    // stands, its first line's money written past the window (SQL) at each value the table takes as
    // a fault, is refused by the edition's audit naming the bill's kind and number and the line's
    // number and name in the window's words, and stays open; at each value the table keeps, the
    // audit does not refuse the line's money. All is taken back afterwards.
    void aLineAtFaultIsRefusedAtAudit()
    {
        QFETCH(int, dialect);
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        const bool simple = db::Dialect(dialect) != db::Dialect::PostgreSQL;
        db::Connection &con = DM->CON;
        const QHash<QString, QString> headers = lineHeaders();
        QVERIFY2(!headers.isEmpty(), "the bills' lines registry is not read");
        const QDate day = QDate::currentDate();
        QStringList failures, absent;
        int reached = 0, refusals = 0, kept = 0, copies = 0;
        const QList<testsupport::SchemaColumn> columns = testsupport::schemaColumns(con);
        db::Transaction all(con); // rolled back: the demo stays as it was for the other tests
        schema::ensureAccountPeriods(con, day);
        // The demo's approval models would hand some bills to approval: this is about the audit.
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        for (const moneylines::MoneyLine &l : moneylines::Registry()) {
            const QString code = QLatin1String(l.billType), detail = QLatin1String(l.detail);
            const char *moneyColumn = simple ? l.simpleMoney : l.money;
            if (!moneyColumn) {
                absent << code; // the edition keeps no such bill (the table says so)
                continue;
            }
            if (simple && !simpleaudit::FindBillType(code)) {
                failures << code + QStringLiteral(": the simple edition keeps its lines but does not audit it");
                continue;
            }
            const QString master = headers.value(detail.toLower()), money = QLatin1String(moneyColumn);
            if (master.isEmpty()) {
                failures << code + QStringLiteral(": no header registered for ") + detail;
                continue;
            }
            // Open bills first; an audited one is un-audited by its own audit first.
            QStringList bills;
            auto r = con.exec(QStringLiteral("select m.%1 from %2 m where exists (select 1 from %3 d where d.%1 = m.%1) "
                                             "order by coalesce(m.fbitIsCheck, 0), m.%1")
                                  .arg(code, master, detail));
            while (r.next())
                bills << r.value(0).toString().trimmed();
            r.finish();
            QStringList why;
            bool done = false;
            for (int i = 0; i < 2 * bills.size() && !done && why.size() < 12; ++i) {
                db::Transaction bill(con);
                // The demo's bills, then open copies of them where none audits as it stands (an
                // audited bill its follow-ups keep audited).
                QString no = bills.at(i % bills.size());
                if (i >= bills.size()) {
                    const QString copy = QStringLiteral("MLT%1%2").arg(code).arg(i);
                    copyBill(con, columns, master, detail, code, no, copy);
                    no = copy;
                }
                const QVariantMap key{{QStringLiteral("no"), no}};
                if (scalarOf(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :no").arg(master, code), key).toInt()
                    != 0) {
                    const BillAuditResult undo = auditBill(code, no, day, QStringLiteral("0"));
                    if (undo.returnValue != 0 || !undo.answer.isEmpty()) {
                        why << no + QStringLiteral(" stays audited: ") + undo.answer;
                        continue;
                    }
                }
                auto first = con.exec(QStringLiteral("select fintOrder, %1 from %2 where %3 = :no order by fintOrder").arg(QLatin1String(l.name), detail, code),
                                      key);
                if (!first.next()) {
                    why << no + QStringLiteral(": no line");
                    continue;
                }
                const int line = first.value(0).toInt();
                const QString name = first.value(1).toString().trimmed();
                first.finish();
                {
                    db::Transaction sound(con); // the bill as it stands audits
                    const BillAuditResult res = auditBill(code, no, day, QStringLiteral("1"));
                    if (res.returnValue != 0 || !res.answer.isEmpty()) {
                        why << no + QStringLiteral(" does not audit as it stands: ") + res.answer;
                        continue;
                    }
                }
                done = true;
                ++reached;
                copies += i >= bills.size() ? 1 : 0;
                // Each value planted with its sign column (where the bill has one), and the refusal
                // the window gives it, or none where the table keeps it.
                struct Plant
                {
                    double money, sign;
                    QString refusal;
                };
                QList<Plant> plants;
                const QString signCaption = QString::fromUtf8(l.signCaption ? l.signCaption : "");
                plants << Plant{0.0, 1.0, l.nothingRefused ? moneylines::NothingMessage(line, name) : QString()};
                plants << Plant{-1.0, 1.0,
                                l.below == moneylines::Below::Refused       ? moneylines::BelowMessage(line, name)
                                : l.below == moneylines::Below::AgainstSign ? moneylines::AgainstSignMessage(line, name, signCaption)
                                                                            : QString()};
                if (l.below == moneylines::Below::AgainstSign) {
                    plants << Plant{1.0, -1.0, moneylines::AgainstSignMessage(line, name, signCaption)};
                    plants << Plant{-1.0, -1.0, QString()};
                }
                for (const Plant &p : std::as_const(plants)) {
                    db::Transaction planted(con);
                    const QString what = QStringLiteral("%1 %2 line %3 at %4 (sign %5)").arg(code, no).arg(line).arg(p.money).arg(p.sign);
                    QVariantMap v = key;
                    v.insert(QStringLiteral("o"), line);
                    v.insert(QStringLiteral("m"), p.money);
                    v.insert(QStringLiteral("s"), p.sign);
                    con.execute(QStringLiteral("update %1 set %2 = :m%3 where %4 = :no and fintOrder = :o")
                                    .arg(detail, money, l.sign ? QStringLiteral(", %1 = :s").arg(QLatin1String(l.sign)) : QString(), code),
                                v);
                    const BillAuditResult res = auditBill(code, no, day, QStringLiteral("1"));
                    const QString expected = QStringLiteral("%1:%2 ").arg(QString::fromUtf8(l.kind), no) + p.refusal;
                    if (!p.refusal.isEmpty()) {
                        ++refusals;
                        if (res.returnValue == 0 || res.answer != expected)
                            failures << what + QStringLiteral(": not refused as \"%1\" (%2: %3)").arg(expected).arg(res.returnValue).arg(res.answer);
                        if (scalarOf(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :no").arg(master, code), key).toInt() != 0)
                            failures << what + QStringLiteral(": the refused bill stands audited");
                    } else {
                        ++kept;
                        if (res.answer.contains(QStringLiteral("第%1行(").arg(line)) && res.answer.contains(QStringLiteral("金额")))
                            failures << what + QStringLiteral(": kept by the table, refused at audit: ") + res.answer;
                    }
                }
            }
            if (!done)
                failures << code + QStringLiteral(": no demo bill of %1 bills audits as it stands (%2)").arg(bills.size()).arg(why.join(QStringLiteral("; ")));
        }
        qInfo("%s: %d of the table's %lld bills reached at audit (%d on an open copy of a demo bill; %d not kept by the edition: %s), "
              "%d refusals and %d kept values tried",
              simple ? "simple" : "full", reached, qlonglong(moneylines::Registry().size()), copies, int(absent.size()),
              qPrintable(absent.join(u',')), refusals, kept);
        for (const QString &f : std::as_const(failures))
            qWarning("%s", qPrintable(f));
        QVERIFY(failures.isEmpty());
        QCOMPARE(reached + int(absent.size()), int(moneylines::Registry().size()));
        if (!simple)
            QCOMPARE(reached, int(moneylines::Registry().size()));
    }

    // The server's audits judge by the window's table: money_line_rules() holds its rows, column for
    // column, and names each bill as the table does.
    void theServerJudgesByTheWindowsTable()
    {
        DemoProgram *program = m_programs.get(db::Dialect::PostgreSQL);
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        db::Connection &con = DM->CON;
        QHash<QString, QStringList> server;
        auto r = con.exec(QStringLiteral("select bill_type, detail, money, coalesce(sign_column, ''), coalesce(sign_caption, ''), name_column, "
                                         "case when nothing_refused then 'true' else 'false' end, below, bill_kind_name(bill_type) "
                                         "from money_line_rules()"));
        while (r.next()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << r.value(i).toString();
            server.insert(row.constFirst(), row);
        }
        r.finish();
        QStringList failures;
        for (const moneylines::MoneyLine &l : moneylines::Registry()) {
            const QString below = l.below == moneylines::Below::Refused ? QStringLiteral("refused")
                                  : l.below == moneylines::Below::Kept  ? QStringLiteral("kept")
                                                                        : QStringLiteral("against_sign");
            const QStringList window{QLatin1String(l.billType),
                                     QLatin1String(l.detail),
                                     QLatin1String(l.money),
                                     QLatin1String(l.sign ? l.sign : ""),
                                     QString::fromUtf8(l.signCaption ? l.signCaption : ""),
                                     QLatin1String(l.name),
                                     l.nothingRefused ? QStringLiteral("true") : QStringLiteral("false"),
                                     below,
                                     QString::fromUtf8(l.kind)};
            const QStringList got = server.take(window.constFirst());
            if (got != window)
                failures << QStringLiteral("window %1 | server %2").arg(window.join(u','), got.join(u','));
        }
        for (const QStringList &extra : std::as_const(server))
            failures << QStringLiteral("the server's table holds %1, the window's does not").arg(extra.join(u','));
        qInfo("%lld rules compared", qlonglong(moneylines::Registry().size()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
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
