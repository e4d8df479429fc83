// Over every document window each program registers, on the demo company in both editions, as a
// clerk uses the header and the audit command. The party boxes are found from the windows
// themselves: every box of a new bill's header that opens one of the program's configured partner
// and resource pickers (the customer, supplier, staff, ... picker) on F2, or by the picker button
// beside it where F2 opens the box's own list or the box takes no keys. A code typed into such a
// box and left with Tab fills the bill as the picker's choice of that code does, field for field,
// and an unknown code is said, the box keeping the party and the focus; a box that takes no typing
// leaves the bill as it was, and its button's pick fills it. Un-auditing a bill asks first. Each sweep says how many registered
// windows and boxes it reached and why it left the others.
#include "core/FormatSelFrm.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "masterdata/MasterDataPickers_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace road;

namespace {

const QString kUnauditQuestion = QStringLiteral("确定 消审单据 操作吗?");

// The pickers a header box may open on F2, answered as the clerk answers them: the row `chooseRow`
// of the list clicked and OK pressed; without a row to choose (finding the picker only), closed.
class PickerDialogs : public SweepDialogs
{
public:
    int execModal(QWidget *window) override
    {
        opened << QString::fromLatin1(window->metaObject()->className());
        auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window);
        const int row = std::exchange(chooseRow, -1);
        if (!picker || row < 0) {
            window->close();
            return QDialog::Rejected;
        }
        picker->show();
        QApplication::processEvents();
        const db::DataSet *rows = picker->dataSet();
        QString field;
        for (int c = 0; c < picker->SelGrd->columnCount() && field.isEmpty(); ++c)
            if (picker->SelGrd->column(c)->isVisible())
                field = picker->SelGrd->column(c)->fieldName();
        if (!rows || row >= rows->recordCount() || !testsupport::clickCell(picker->SelGrd, row, field)) {
            picker->close();
            return QDialog::Rejected;
        }
        QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
        const int result = picker->result();
        picker->close();
        return result;
    }
    int chooseRow = -1;
    QStringList opened;
};

// Shows the tab page that holds the box, as the clerk clicks its tab.
void showPageOf(QWidget *box)
{
    for (QWidget *w = box; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(w)).center());
    }
}

// The header boxes of the window's bill: bound to its master.
QList<widgets::DbEdit *> headerBoxes(TVazozodarir_OperationDocuFrm *doc)
{
    QList<widgets::DbEdit *> boxes;
    for (widgets::DbEdit *e : doc->findChildren<widgets::DbEdit *>())
        if (e->dataSet() == doc->master() && !e->dataField().isEmpty())
            boxes << e;
    return boxes;
}

// The bill's header values by field.
QMap<QString, QString> snapshot(const db::DataSet &m)
{
    QMap<QString, QString> out;
    for (const QString &f : m.fieldNames())
        out.insert(f, m.value(f).toString().trimmed());
    return out;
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
        PickerDialogs dialogs;
        QStringList faults, found;
        QMap<QString, int> byPicker, otherPickers;
        int typedIn = 0, pickOnly = 0, marked = 0;
        Reach reach;
        static const QString kNoParty = QStringLiteral("opens no partner or resource picker from a header box");
        // A bill made only from another document's push (the dispatch of a delivery): no 新增.
        static const QString kNoNewBill = QStringLiteral("offers no new bill of its own");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            // A new bill as the clerk starts one again: the one being written given up, the
            // window on no bill, 新增.
            const auto fresh = [doc] {
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                doc->OpenBill(QString());
                testsupport::activate(doc);
                return newBill(*doc);
            };
            if (!testsupport::activate(doc) || !newBill(*doc)) {
                reach.left(name, kNoNewBill);
                return;
            }
            // The members: each header box, F2 pressed in it as the clerk opens its picker.
            struct Member
            {
                widgets::DbEdit *box;
                QString picker;
                QAbstractButton *button; // the road when F2 opens the box's own list instead
            };
            QList<Member> boxes;
            // A box's picker road: a button inside it or a picker button beside it.
            for (widgets::DbEdit *box : headerBoxes(doc)) {
                auto *side = qobject_cast<QAbstractButton *>(box->property("sidePicker").value<QObject *>());
                if (box->editButtons().isEmpty() && !side)
                    continue;
                showPageOf(box);
                if (!box->isVisible())
                    continue; // a box the bill does not show (another edition's, a hidden option)
                qsizetype opened = dialogs.opened.size();
                if (box->isEnabled()) {
                    QTest::mouseClick(box, Qt::LeftButton);
                    testsupport::pressKey(Qt::Key_F2);
                    QApplication::processEvents();
                }
                if (dialogs.opened.size() > opened) {
                    const QString picker = dialogs.opened.last();
                    if (FindPickerConfig(picker))
                        boxes.append({box, picker, nullptr});
                    else
                        ++otherPickers[picker];
                    continue;
                }
                // F2 opens the box's own list (a salesman's drop-down): the picker beside it is
                // reached with the mouse, and F2 in a box with no list of its own must press it.
                if (!side || !side->isVisible() || !side->isEnabled())
                    continue;
                opened = dialogs.opened.size();
                QTest::mouseClick(side, Qt::LeftButton);
                QApplication::processEvents();
                if (dialogs.opened.size() == opened || !FindPickerConfig(dialogs.opened.last()))
                    continue;
                if (box->editButtons().isEmpty() && box->isEnabled())
                    faults << QStringLiteral("%1 %2: its button opens %3, F2 in it does not").arg(name, box->objectName(), dialogs.opened.last());
                else
                    boxes.append({box, dialogs.opened.last(), side});
            }
            // A box that takes typed codes as a pick is a member: it opens its picker from the keys.
            for (widgets::DbEdit *box : doc->findChildren<widgets::DbEdit *>())
                if (box->property("typedCodeRoad").toBool()) {
                    ++marked;
                    if (std::none_of(boxes.cbegin(), boxes.cend(), [box](const Member &b) { return b.box == box; }))
                        faults << QStringLiteral("%1 %2: takes typed codes, but F2 in it opens no partner picker").arg(name, box->objectName());
                }
            if (boxes.isEmpty()) {
                reach.left(name, kNoParty);
                return;
            }
            reach.reached(name);
            for (const auto &[box, picker, button] : boxes) {
                const QString where = QStringLiteral("%1 %2 (%3)").arg(name, box->objectName(), picker);
                found << where;
                ++byPicker[picker];
                db::DataSet &m = *doc->master();
                const QString field = box->dataField();
                // Fields that differ between two new bills untouched (the number drawn) are not compared.
                if (!fresh()) {
                    faults << where + QStringLiteral(": no new bill the second time");
                    continue;
                }
                const QMap<QString, QString> first = snapshot(m);
                fresh();
                const QMap<QString, QString> blank = snapshot(m);
                QSet<QString> varying{doc->MasterDetailDataSet1->KeyField.toLower()};
                for (auto it = first.cbegin(); it != first.cend(); ++it)
                    if (blank.value(it.key()) != it.value())
                        varying << it.key().toLower();
                // The picker's choice: a row that changes the box.
                QString code;
                QMap<QString, QString> picked;
                for (const int row : {1, 0, 2}) {
                    fresh();
                    showPageOf(box);
                    if (box->isEnabled())
                        QTest::mouseClick(box, Qt::LeftButton);
                    dialogs.chooseRow = row;
                    if (button)
                        QTest::mouseClick(button, Qt::LeftButton);
                    else
                        testsupport::pressKey(Qt::Key_F2);
                    QApplication::processEvents();
                    const QString now = m.value(field).toString().trimmed();
                    if (!now.isEmpty() && now != blank.value(m.fieldByName(field)->name())) {
                        code = now;
                        picked = snapshot(m);
                        break;
                    }
                }
                if (code.isEmpty()) {
                    faults << where + QStringLiteral(": no row of the picker changes the box (said: %1)").arg(dialogs.shown.join(u'|'));
                    continue;
                }
                // A box the clerk cannot reach with the keys (shown, filled by its button only).
                if (!box->isEnabled()) {
                    ++pickOnly;
                    continue;
                }
                // The same code typed, and Tab.
                fresh();
                showPageOf(box);
                const bool typed = box->canInput() && !box->isReadOnly();
                typeCode(box, code);
                const QMap<QString, QString> typedOut = snapshot(m);
                const QMap<QString, QString> &expected = typed ? picked : blank;
                QStringList differ;
                for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                    if (!varying.contains(it.key().toLower()) && typedOut.value(it.key()) != it.value())
                        differ << QStringLiteral("%1 \"%2\" (%3 \"%4\")")
                                      .arg(it.key(), typedOut.value(it.key()), typed ? QStringLiteral("picked") : QStringLiteral("was"),
                                           it.value());
                if (!differ.isEmpty()) {
                    faults << QStringLiteral("%1: %2 typed and Tab gives %3").arg(where, code, differ.join(QStringLiteral(", ")));
                    continue;
                }
                if (!typed) {
                    ++pickOnly;
                    continue;
                }
                ++typedIn;
                // An unknown code: said, the party kept, the clerk back in the box.
                const QString held = m.value(field).toString().trimmed();
                const qsizetype said = dialogs.shown.size();
                typeCode(box, QStringLiteral("ZZ9不存在"));
                if (dialogs.shown.size() == said || !dialogs.shown.last().contains(QStringLiteral("不存在")))
                    faults << QStringLiteral("%1: an unknown code is not said").arg(where);
                if (m.value(field).toString().trimmed() != held || box->text().trimmed() != held)
                    faults << QStringLiteral("%1: an unknown code leaves \"%2\" in place of \"%3\"")
                                  .arg(where, m.value(field).toString().trimmed(), held);
                if (QApplication::focusWidget() != box)
                    faults << QStringLiteral("%1: after an unknown code the focus is in %2").arg(where, testsupport::focusName());
            }
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("party boxes"), {kNoDocument, kNoParty, kNoNewBill}, faults)));
        QStringList pickers;
        for (auto it = byPicker.cbegin(); it != byPicker.cend(); ++it)
            pickers << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        QStringList others;
        for (auto it = otherPickers.cbegin(); it != otherPickers.cend(); ++it)
            others << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo("%lld party boxes found by F2 or their picker button (%s); %d take a typed code as the pick, %d take only a pick; %d boxes marked as "
              "typed-code roads; other pickers from header boxes: %s",
              qlonglong(found.size()), qPrintable(pickers.join(QStringLiteral(", "))), typedIn, pickOnly, marked,
              qPrintable(others.isEmpty() ? QStringLiteral("none") : others.join(QStringLiteral(", "))));
        qInfo("%s", qPrintable(found.join(QStringLiteral("; "))));
        // Every box found is checked whole: taken as typed, taken only as picked, or a fault.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(typedIn + pickOnly, int(found.size()));
        QVERIFY(typedIn > 0);
        QVERIFY(marked > 0);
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
