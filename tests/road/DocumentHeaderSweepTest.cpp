// Over every document window each program registers, on the demo company in both editions, as a
// clerk uses the header and the audit command: a customer's or supplier's code typed into the
// party box and left with Tab is looked up as the picker's choice would be (an unknown code is
// said and the box keeps the party, the focus back in it); un-auditing a bill asks first. Each
// sweep says how many registered windows it reached and why it left the others.
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DbEdit.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace road;

namespace {

const QString kUnauditQuestion = QStringLiteral("确定 消审单据 操作吗?");

// The party a box names: its code field, the name field beside it and the master table.
struct Party
{
    const char *codeField;
    const char *nameField;
    const char *table;
};
const Party kParties[] = {{"fstrCustomerID", "fstrCustomerName", "Customer"}, {"fstrSupplyID", "fstrSupplyName", "Supply"}};

const Party *partyOf(const widgets::DbEdit *box)
{
    for (const Party &p : kParties)
        if (box->dataField().compare(QLatin1String(p.codeField), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// The party boxes a clerk fills on a new bill: shown, enabled and not designed read-only.
QList<widgets::DbEdit *> partyBoxes(QWidget *w)
{
    QList<widgets::DbEdit *> boxes;
    for (widgets::DbEdit *e : w->findChildren<widgets::DbEdit *>())
        if (partyOf(e) && e->isVisibleTo(w) && e->isEnabled() && e->tag() != 1)
            boxes << e;
    return boxes;
}

QString text(const db::DataSet &ds, const char *field)
{
    const int at = ds.fieldIndex(QLatin1String(field));
    return at < 0 ? QString() : ds.value(QLatin1String(field)).toString().trimmed();
}

// Clicks into the box and types the code over what it shows, then Tab.
void typeCode(widgets::DbEdit *box, const QString &code)
{
    QTest::mouseClick(box, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(code);
    testsupport::pressKey(Qt::Key_Tab);
    QApplication::processEvents();
}

const QString kNoDocument = QStringLiteral("not a document window (no bill header)");

// Every registered document window; fn tells whether it reached the window (else it leaves it
// with its reason).
void forEachDocument(Reach &reach, const std::function<void(const QString &, TVazozodarir_OperationDocuFrm *)> &fn)
{
    for (const QString &name : RegisteredWindows()) {
        if (RegisteredWindowKind(name) != WindowKind::Document) {
            reach.left(name, kNoDocument);
            continue;
        }
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
        if (!doc) {
            reach.left(name, QStringLiteral("is not made"));
            continue;
        }
        fn(name, doc);
        if (doc->master()->isEditing())
            doc->master()->cancel();
        doc->close();
        QApplication::processEvents();
    }
}

} // namespace

class DocumentHeaderSweepTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }

    static void addEditions() { AddEditionRows(); }

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void typedPartyCodeIsLookedUp_data() { addEditions(); }
    void typedPartyCodeIsLookedUp()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults, typedIn;
        int taken = 0;
        Reach reach;
        static const QString kNoParty = QStringLiteral("names no customer or supplier in a box");
        // A bill made only from another document's push (the dispatch of a delivery): no 新增.
        static const QString kNoNewBill = QStringLiteral("offers no new bill of its own");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            if (!testsupport::activate(doc) || !newBill(*doc)) {
                reach.left(name, kNoNewBill);
                return;
            }
            if (partyBoxes(doc).isEmpty())
                reach.left(name, kNoParty);
            else
                reach.reached(name);
            for (widgets::DbEdit *box : partyBoxes(doc)) {
                if (!box->isVisible() || !box->isEnabled())
                    continue;
                const Party &party = *partyOf(box);
                db::DataSet &m = *box->dataSet();
                const QString where = QStringLiteral("%1 %2").arg(name, box->objectName());
                typedIn << where;
                // A code of the demo's other than the one the new bill names already.
                const QString before = text(m, party.codeField);
                QString code, partyName;
                auto q = DM->CON.exec(QStringLiteral("select %1, %2 from %3 order by %1")
                                          .arg(QLatin1String(party.codeField), QLatin1String(party.nameField), QLatin1String(party.table)));
                while (code.isEmpty() && q.next())
                    if (q.value(0).toString().trimmed() != before) {
                        code = q.value(0).toString().trimmed();
                        partyName = q.value(1).toString().trimmed();
                    }
                if (code.isEmpty()) {
                    faults << where + QStringLiteral(": the demo has no second party");
                    continue;
                }
                qsizetype said = dialogs.shown.size();
                typeCode(box, code);
                const QString now = text(m, party.codeField);
                if (now == code) {
                    ++taken;
                    if (m.fieldIndex(QLatin1String(party.nameField)) >= 0 && text(m, party.nameField) != partyName)
                        faults << QStringLiteral("%1: %2 typed and Tab names \"%3\", not \"%4\"")
                                      .arg(where, code, text(m, party.nameField), partyName);
                } else if (dialogs.shown.size() == said) {
                    // A refusal of the party (credit, lines already taken) is said in words.
                    faults << QStringLiteral("%1: %2 typed and Tab leaves \"%3\" without a word").arg(where, code, now);
                    continue;
                } else if (now != before) {
                    faults << QStringLiteral("%1: %2 refused leaves \"%3\"").arg(where, code, now);
                }
                // An unknown code: said, the party kept, the clerk back in the box.
                const QString held = text(m, party.codeField);
                said = dialogs.shown.size();
                typeCode(box, QStringLiteral("ZZ9不存在"));
                if (dialogs.shown.size() == said || !dialogs.shown.last().contains(QStringLiteral("不存在")))
                    faults << QStringLiteral("%1: an unknown code is not said").arg(where);
                if (text(m, party.codeField) != held || box->text().trimmed() != held)
                    faults << QStringLiteral("%1: an unknown code leaves \"%2\" in place of \"%3\"")
                                  .arg(where, text(m, party.codeField), held);
                if (QApplication::focusWidget() != box)
                    faults << QStringLiteral("%1: after an unknown code the focus is in %2").arg(where, testsupport::focusName());
            }
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("party boxes"), {kNoDocument, kNoParty, kNoNewBill}, faults)));
        qInfo("%lld party boxes typed into: %s", qlonglong(typedIn.size()), qPrintable(typedIn.join(QStringLiteral(", "))));
        QVERIFY(taken > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void unauditAsksFirst_data() { addEditions(); }
    void unauditAsksFirst()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults, asked;
        Reach reach;
        static const QString kNoBills = QStringLiteral("keeps no bills of its own");
        static const QString kNoAudit = QStringLiteral("keeps no audit flag");
        static const QString kNoAudited = QStringLiteral("the demo holds no audited bill of it");
        static const QString kNoUnaudit = QStringLiteral("offers no un-audit (a command of its own)");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
            if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty()) {
                reach.left(name, kNoBills);
                return;
            }
            const QString audited = QStringLiteral("select max(%1) from %2 where coalesce(fbitIsCheck, 0) <> 0")
                                        .arg(md.KeyField, md.MasterTableName);
            QString bill;
            try {
                bill = scalar(DM->CON, audited).toString().trimmed();
            } catch (...) {
                reach.left(name, kNoAudit); // a bill kind without an audit flag
                return;
            }
            if (bill.isEmpty()) {
                reach.left(name, kNoAudited);
                return;
            }
            doc->OpenBill(bill);
            if (billNo(*doc) != bill || !testsupport::activate(doc)) {
                reach.left(name, QStringLiteral("does not open its bill ") + bill);
                return;
            }
            // The clerk's un-audit: the function menu's item (the simple edition: its button).
            const qsizetype said = dialogs.shown.size();
            bool given = false;
            if (doc->CheckBtn && doc->CheckBtn->isVisible()) {
                given = doc->CheckBtn->isEnabled();
                if (given)
                    QTest::mouseClick(doc->CheckBtn, Qt::LeftButton);
            } else {
                given = clickMenuItem(doc->FunBtn, doc->CheckItm);
            }
            QApplication::processEvents();
            if (!given) {
                reach.left(name, kNoUnaudit);
                return;
            }
            reach.reached(name);
            asked << name;
            if (!dialogs.shown.mid(said).contains(kUnauditQuestion))
                faults << QStringLiteral("%1: un-audits %2 without \"%3\" (said: %4)")
                              .arg(name, bill, kUnauditQuestion, dialogs.shown.mid(said).join(QStringLiteral(" | ")));
            const QVariant flag = scalar(DM->CON, QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :n")
                                                      .arg(md.MasterTableName, md.KeyField),
                                         {{QStringLiteral("n"), bill}});
            if (flag.toInt() == 0)
                faults << QStringLiteral("%1: answered no, %2 is un-audited all the same").arg(name, bill);
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("un-audit"), {kNoDocument, kNoBills, kNoAudit, kNoAudited, kNoUnaudit}, faults)));
        qInfo("%lld documents un-audited: %s", qlonglong(asked.size()), qPrintable(asked.join(QStringLiteral(", "))));
        QVERIFY(!asked.isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(DocumentHeaderSweepTest);
#include "DocumentHeaderSweepTest.moc"
