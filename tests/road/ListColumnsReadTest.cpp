// Every document list the programs register, opened on the demo company in each edition as the
// menu opens it, holds the columns its grid defines (shown or hidden, so one shown later has its
// values), the bill number and currency its rows name, the fields its drills and its filter tree
// read, and no more of its statement's columns than that where the statement gives more: a
// register of millions of bills holds a few cells a bill, not the whole bill. A bill opened by a
// double click on the first row is that row's bill, and a filter run from the menu reads the same
// columns again.
#include "core/BaseDataListFrm.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/OperationDocuListFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/ListStatement.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

using namespace road;

namespace {

bool holds(const QStringList &names, const QString &name)
{
    return names.contains(name.trimmed(), Qt::CaseInsensitive);
}

// The fields the list's definitions say its rows must hold: its grid's columns, shown or not, the
// fields they name, the bill number, the currency, its drills' fields and its tree's columns.
QStringList definedFields(const TVazozodarir_OperationDocuListFrm &list)
{
    QStringList out{list.DocKeyField, list.CurrencyField};
    for (int i = 0; i < list.DBGridEh4->columnCount(); ++i) {
        const widgets::GridColumn *c = list.DBGridEh4->column(i);
        out << c->fieldName() << c->currencyField() << c->unitField() << c->footerUnitField();
    }
    out << list.RowFields;
    for (const production::ProduceFilterTree *tree : list.findChildren<production::ProduceFilterTree *>()) {
        for (const production::FilterRoot &root : tree->roots())
            out << root.column << root.sortColumn;
    }
    out.removeAll(QString());
    return out;
}

QStringList dataFields(const db::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.field(i)->kind() == db::Field::Kind::Data)
            out << ds.field(i)->name();
    return out;
}

// What is wrong with the columns the list's rows hold, after `when` (empty: nothing).
QString columnFaults(const TVazozodarir_OperationDocuListFrm &list, const QString &when)
{
    const db::Query *q = list.AllDbs;
    if (!q->isActive())
        return QStringLiteral("%1: the list is not open").arg(when);
    // The columns the statement the rows were read by gives, read whole.
    QStringList full;
    try {
        full = DM->CON.exec(db::liststatement::columnsProbe(q->sql()), q->params()).fieldNames();
    } catch (const std::exception &e) {
        return QStringLiteral("%1: its statement cannot be read: %2").arg(when, QString::fromUtf8(e.what()));
    }
    const QStringList held = dataFields(*q);
    qInfo().noquote() << "READS" << when << held.size() << "of" << full.size();
    QStringList faults;
    QStringList wanted;
    for (const QString &f : definedFields(list)) {
        if (!holds(full, f) || holds(wanted, f))
            continue;
        wanted << f;
        if (!holds(held, f))
            faults << QStringLiteral("%1 not read").arg(f);
    }
    // Where the statement gives more columns than the list needs, it reads fewer than all.
    if (full.size() > wanted.size() && held.size() >= full.size())
        faults << QStringLiteral("reads all %1 columns for the %2 it needs").arg(full.size()).arg(wanted.size());
    return faults.isEmpty() ? QString() : when + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
}

// The data fields a dataset's rows hold as read (a narrowed read's left-out columns not counted).
QStringList readFields(const db::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.field(i)->kind() == db::Field::Kind::Data && !ds.field(i)->isUnread())
            out << ds.field(i)->name();
    return out;
}

// What is wrong with the columns a master-data list's rows hold (empty: nothing).
QString masterColumnFaults(const TVazozodarir_BaseDataListFrm &list, const QString &name)
{
    const auto *q = qobject_cast<const db::Query *>(list.dataSet());
    if (!q || !q->isActive())
        return {};
    QStringList full;
    try {
        full = DM->CON.exec(db::liststatement::columnsProbe(q->sql()), q->params()).fieldNames();
    } catch (const std::exception &e) {
        return QStringLiteral("%1: its statement cannot be read: %2").arg(name, QString::fromUtf8(e.what()));
    }
    const QStringList held = readFields(*q);
    qInfo().noquote() << "READS" << name << held.size() << "of" << full.size();
    QStringList faults, wanted;
    QStringList defined = list.RowFields;
    for (int i = 0; i < list.DBGridEh1->columnCount(); ++i)
        defined << list.DBGridEh1->column(i)->fieldName();
    for (const QString &f : defined) {
        if (f.isEmpty() || !holds(full, f) || holds(wanted, f))
            continue;
        wanted << f;
        if (!holds(held, f))
            faults << QStringLiteral("%1 not read").arg(f);
    }
    // Every column still has its field, for the card.
    for (const QString &f : full)
        if (!q->findField(f))
            faults << QStringLiteral("%1 has no field").arg(f);
    if (full.size() > wanted.size() + q->keyFields().size() && held.size() >= full.size())
        faults << QStringLiteral("reads all %1 columns for the %2 it needs").arg(full.size()).arg(wanted.size());
    return faults.isEmpty() ? QString() : name + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
}

// What differs between the current row as the card sees it and the record as its list's statement
// gives it whole (empty: nothing).
QString cardRowFaults(const db::Query &q, const QString &name)
{
    const QStringList keys = q.keyFields();
    if (keys.isEmpty() || q.isEmpty())
        return {};
    QStringList where;
    QVariantMap params = q.params();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        where << QStringLiteral("r.%1 = :tk%2").arg(keys[i]).arg(i);
        params.insert(QStringLiteral("tk%1").arg(i), q.value(keys[i]));
    }
    db::Result r = DM->CON.exec(QStringLiteral("select * from (%1) r where %2")
                                    .arg(db::liststatement::withoutClosingOrder(q.sql().trimmed()), where.join(QStringLiteral(" and "))),
                                params);
    if (!r.next())
        return name + QStringLiteral(": the card's record is not found");
    QStringList faults;
    for (int c = 0; c < r.columnCount(); ++c) {
        const db::Field *f = q.findField(r.fieldName(c));
        const QVariant want = r.value(c);
        if (!f) {
            faults << r.fieldName(c) + QStringLiteral(" missing");
            continue;
        }
        const QVariant got = f->value();
        if (got.isNull() != want.isNull() || (!want.isNull() && got.toString() != want.toString()))
            faults << QStringLiteral("%1 shows '%2', not '%3'").arg(f->name(), got.toString(), want.toString());
    }
    return faults.isEmpty() ? QString() : name + QStringLiteral(" card: ") + faults.join(QStringLiteral(", "));
}

// What a registered list window showed as: a document list or a master-data list (each has its
// own check here), else its class: a report, statistic or tool window, which no check here reads.
QString listKind(QWidget *w)
{
    if (qobject_cast<TVazozodarir_OperationDocuListFrm *>(w))
        return QStringLiteral("document list");
    if (qobject_cast<TVazozodarir_BaseDataListFrm *>(w))
        return QStringLiteral("master-data list");
    return QString::fromLatin1(w->metaObject()->className());
}

// The registered list windows one check reaches, and those it leaves with the reason: the lists
// of the other kind, which the other check reads. A window that showed as something else, or
// showed nothing, has no reason and is named.
struct ListTally
{
    int total = 0, reached = 0;
    QMap<QString, int> skipped;
    QStringList unreasoned;
    void note(const QString &name, const QString &shownAs, const QString &checkedKind)
    {
        ++total;
        if (shownAs == checkedKind)
            ++reached;
        else if (shownAs == QLatin1String("document list") || shownAs == QLatin1String("master-data list"))
            ++skipped[shownAs + QStringLiteral(" (read by its own check)")];
        else if (!shownAs.isEmpty())
            ++skipped[QStringLiteral("a report, statistic or tool window, no list of bills or records")];
        else
            unreasoned << name + QStringLiteral(" (showed nothing)");
    }
    int skippedCount() const
    {
        int n = 0;
        for (const int k : skipped)
            n += k;
        return n;
    }
    void report(const char *what) const
    {
        QStringList why;
        for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
            why << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        qInfo("ListColumnsReadTest: %d of %d registered lists reached as %s (%d skipped: %s)", reached, total, what, skippedCount(),
              qPrintable(why.join(QStringLiteral(", "))));
    }
};

} // namespace

class ListColumnsReadTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoProgram> m_program;

private slots:
    void cleanupTestCase() { m_program.reset(); }

    void everyDocumentListReadsWhatItShows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("full") << int(db::Dialect::PostgreSQL);
        QTest::newRow("simple") << int(db::Dialect::SQLite);
    }
    void everyDocumentListReadsWhatItShows()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        m_program.reset();
        m_program = std::make_unique<DemoProgram>(db::Dialect(dialect));
        QVERIFY2(m_program->error.isEmpty(), qPrintable(m_program->error));

        ScriptedDialogService dlg;
        QStringList faults;
        QStringList checked;
        int drilled = 0;
        int filtered = 0;
        QString name;     // the registered list being opened
        QString shownAs;  // what it showed as
        QString opened;   // the bill the last document window shown held
        // Every window shown modally comes here, a handler always waiting for the next one: a list
        // is checked, a document notes its bill, the filter's dialog is accepted as it stands.
        std::function<int(QWidget *)> route = [&](QWidget *w) {
            dlg.onModal(route);
            if (auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(w)) {
                opened = d->master()->isActive() && !d->master()->isEmpty()
                             ? d->master()->value(d->KeyField()).toString().trimmed() : QStringLiteral("(empty)");
                return 0;
            }
            if (w && w->inherits("TSyst_Filter_ListRepFrm")) {
                if (shownAs.isEmpty())
                    shownAs = listKind(w);
                ++filtered;
                return int(QDialog::Accepted);
            }
            auto *list = qobject_cast<TVazozodarir_OperationDocuListFrm *>(w);
            if (!list) {
                if (shownAs.isEmpty() && w)
                    shownAs = listKind(w);
                return 0;
            }
            shownAs = QStringLiteral("document list");
            checked << name;
            QPointer<QWidget> guard = w;
            list->show();
            if (!QTest::qWaitForWindowExposed(list)) {
                faults << name + QStringLiteral(": not shown");
                return 0;
            }
            QApplication::processEvents();
            if (const QString f = columnFaults(*list, name + QStringLiteral(" opened")); !f.isEmpty())
                faults << f;

            // The first row's bill, opened by a double click or (where a double click is another
            // command's) a click in the arrow column: the bill opened is the row's.
            if (list->AllDbs->isActive() && !list->AllDbs->isEmpty() && !list->DocumentFormClass.isEmpty()) {
                list->AllDbs->first();
                const QString bill = list->AllDbs->value(list->DocKeyField).toString().trimmed();
                opened.clear();
                testsupport::doubleClickCell(list->DBGridEh4, 0, list->DocKeyField);
                QApplication::processEvents();
                if (opened.isEmpty() && guard && list->DBGridEh4->columnCount() > 1) {
                    testsupport::clickCell(list->DBGridEh4, 0, list->DBGridEh4->column(1)->fieldName());
                    QApplication::processEvents();
                }
                if (!opened.isEmpty()) {
                    ++drilled;
                    if (opened != bill)
                        faults << QStringLiteral("%1: the first row's bill %2 opened %3").arg(name, bill, opened);
                }
            }

            // A filter run from the menu's key, its criteria as the dialog offers them.
            if (guard && list->actSearch->isEnabled()) {
                const int before = filtered;
                QTest::keyClick(list, Qt::Key_S, Qt::AltModifier);
                QApplication::processEvents();
                if (filtered == before)
                    faults << name + QStringLiteral(": Alt+S showed no filter");
                else if (const QString f = columnFaults(*list, name + QStringLiteral(" filtered")); !f.isEmpty())
                    faults << f;
            }
            if (guard)
                list->close();
            return 0;
        };
        dlg.onModal(route);
        ListTally lists;
        for (const QString &registered : RegisteredWindows()) {
            if (RegisteredWindowKind(registered) != WindowKind::List)
                continue;
            name = registered;
            shownAs.clear();
            OpenRegisteredWindow(name);
            QApplication::processEvents();
            lists.note(name, shownAs, QStringLiteral("document list"));
        }
        lists.report("document lists");
        QVERIFY2(lists.unreasoned.isEmpty(), qPrintable(QStringLiteral("skipped without a reason: ") + lists.unreasoned.join(u' ')));
        QCOMPARE(lists.reached + lists.skippedCount(), lists.total);
        QCOMPARE(lists.reached, int(checked.size()));
        const QStringList errors = dlg.texts(ScriptedDialogService::Kind::Error) + dlg.texts(ScriptedDialogService::Kind::Message);
        qInfo().noquote() << "LISTS" << checked.size() << "drilled" << drilled << "filtered" << filtered
                          << checked.join(QLatin1Char(' '));
        // Every edition registers its registers of sales, purchasing, stores and production.
        QVERIFY2(checked.size() >= 5, qPrintable(checked.join(QLatin1Char(' '))));
        QVERIFY2(drilled >= 5, qPrintable(QString::number(drilled)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        m_program.reset();
    }

    // Every master-data list the programs register reads its grid's fields and what its filters
    // look at, not every column, keeps a field for each column, and its card, opened by a double
    // click on the first row, sees that row's whole record.
    void everyMasterDataListReadsWhatItShows_data() { everyDocumentListReadsWhatItShows_data(); }
    void everyMasterDataListReadsWhatItShows()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        m_program.reset();
        m_program = std::make_unique<DemoProgram>(db::Dialect(dialect));
        QVERIFY2(m_program->error.isEmpty(), qPrintable(m_program->error));

        ScriptedDialogService dlg;
        QStringList faults, checked, carded;
        QString name, shownAs;
        QPointer<TVazozodarir_BaseDataListFrm> current;
        std::function<int(QWidget *)> route = [&](QWidget *w) {
            dlg.onModal(route);
            if (current && w == current->EditForm) {
                if (const auto *q = qobject_cast<const db::Query *>(current->dataSet())) {
                    carded << name;
                    if (const QString f = cardRowFaults(*q, name); !f.isEmpty())
                        faults << f;
                }
                return 0;
            }
            auto *list = qobject_cast<TVazozodarir_BaseDataListFrm *>(w);
            if (!list) {
                if (shownAs.isEmpty() && w)
                    shownAs = listKind(w);
                return 0;
            }
            shownAs = QStringLiteral("master-data list");
            checked << name;
            current = list;
            list->show();
            if (!QTest::qWaitForWindowExposed(list)) {
                faults << name + QStringLiteral(": not shown");
                return 0;
            }
            QApplication::processEvents();
            if (const QString f = masterColumnFaults(*list, name); !f.isEmpty())
                faults << f;
            db::DataSet *ds = list->dataSet();
            if (ds && ds->isActive() && !ds->isEmpty() && list->EditForm && list->DBGridEh1->columnCount() > 1) {
                ds->first();
                testsupport::doubleClickCell(list->DBGridEh1, 0, list->DBGridEh1->column(1)->fieldName());
                QApplication::processEvents();
            }
            if (current)
                current->close();
            return 0;
        };
        dlg.onModal(route);
        ListTally lists;
        for (const QString &registered : RegisteredWindows()) {
            if (RegisteredWindowKind(registered) != WindowKind::List)
                continue;
            name = registered;
            shownAs.clear();
            OpenRegisteredWindow(name);
            QApplication::processEvents();
            lists.note(name, shownAs, QStringLiteral("master-data list"));
        }
        lists.report("master-data lists");
        QVERIFY2(lists.unreasoned.isEmpty(), qPrintable(QStringLiteral("skipped without a reason: ") + lists.unreasoned.join(u' ')));
        QCOMPARE(lists.reached + lists.skippedCount(), lists.total);
        QCOMPARE(lists.reached, int(checked.size()));
        const QStringList errors = dlg.texts(ScriptedDialogService::Kind::Error) + dlg.texts(ScriptedDialogService::Kind::Message);
        qInfo().noquote() << "MASTER LISTS" << checked.size() << checked.join(QLatin1Char(' ')) << "cards" << carded.join(QLatin1Char(' '));
        // Customers, suppliers, materials and staff at least, each with a card on a sample row.
        QVERIFY2(checked.size() >= 4, qPrintable(checked.join(QLatin1Char(' '))));
        QVERIFY2(carded.size() >= 4, qPrintable(carded.join(QLatin1Char(' '))));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        m_program.reset();
    }
};

TAVREL_TEST(ListColumnsReadTest);
#include "ListColumnsReadTest.moc"
