// The keys and the focus after the steps a clerk takes in a document window already open, over
// every document window each program registers, on the demo company in both editions:
// - 新增 pressed on a stored bill puts the focus where a new bill opened from a register puts it;
// - every party box (the customer's or supplier's code) takes a click and typing on a bill open
//   for change;
// - a character typed into the empty lines of a stored open bill starts a line (or is answered);
// - after a save the bill's rules refused, closing the window asks, and a save asked for there
//   that is refused again keeps the window and the bill.
// Each sweep says how many registered windows it reached and why it left the others.
#include "core/MasterDetailDataSet.h"
#include "core/MoneyLineRules.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace road;

namespace {

const QString kNoDocument = QStringLiteral("not a document window (no bill header)");
const QString kTyped = QStringLiteral("12");

QString widgetName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    const QString cls = QLatin1String(w->metaObject()->className());
    const QWidget *named = w;
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return named && named != w ? cls + QStringLiteral(" in ") + named->objectName() : cls + u' ' + w->objectName();
}

// What a widget shows of what was typed into it, or nothing for one that takes no typing.
std::optional<QString> typedText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable())
        return c->currentText();
    if (auto *b = qobject_cast<QAbstractSpinBox *>(w); b && !b->isReadOnly())
        return b->text();
    return std::nullopt;
}

// The demo's latest stored bill, open (`open`) or any; empty when there is none.
QString latestBill(const TVazozodarir_OperationDocuFrm &doc, bool open)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty() || (open && doc.StateField.isEmpty()))
        return {};
    const QString where = open ? QStringLiteral(" where %1 = '未定'").arg(doc.StateField) : QString();
    return scalar(DM->CON, QStringLiteral("select max(%1) from %2%3").arg(md.KeyField, md.MasterTableName, where)).toString().trimmed();
}

void closeDocument(TVazozodarir_OperationDocuFrm &doc)
{
    QApplication::processEvents();
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (doc.master()->isEditing())
        doc.master()->cancel();
    doc.close();
    QApplication::processEvents();
}

// The party boxes of the bill's header on the page shown: a customer's or supplier's code.
QList<widgets::DbEdit *> partyBoxes(TVazozodarir_OperationDocuFrm &doc)
{
    QList<widgets::DbEdit *> boxes;
    for (widgets::DbEdit *e : doc.findChildren<widgets::DbEdit *>()) {
        const QString f = e->dataField();
        if ((f.compare(QLatin1String("fstrCustomerID"), Qt::CaseInsensitive) == 0
             || f.compare(QLatin1String("fstrSupplyID"), Qt::CaseInsensitive) == 0)
            && e->dataSet() == doc.master() && e->isVisible())
            boxes << e;
    }
    return boxes;
}

// Every registered document window: fn reaches it (or leaves it with its reason); the window is
// closed afterwards, its bill being written cancelled.
void forEachDocument(Reach &reach, const std::function<void(const QString &, TVazozodarir_OperationDocuFrm &)> &fn)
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
        closeDocument(*doc);
        fn(name, *doc);
        closeDocument(*doc);
    }
}

// A new bill as a register's 新增 opens it, shown and active.
bool openNewBill(TVazozodarir_OperationDocuFrm &doc)
{
    if (!doc.master()->isActive())
        doc.OpenBill(QString());
    if (!doc.master()->isActive() || !doc.master()->append())
        return false;
    return testsupport::activate(&doc);
}

// The grid column a clerk types a line's first figure into: the current one when it takes
// typing, else the first shown one that does.
int typedColumn(widgets::DataGrid *g)
{
    auto takes = [g](int c) {
        const widgets::GridColumn *col = g->column(c);
        return col && col->isVisible() && col->kind() == widgets::ColumnKind::Data && !col->checkBoxes() && col->canInput();
    };
    if (g->currentColumn() >= 0 && takes(g->currentColumn()))
        return g->currentColumn();
    for (int c = 0; c < g->columnCount(); ++c)
        if (takes(c))
            return c;
    return -1;
}

// What the clerk is asked and told; yes to the save's question and to the close's (save it).
class SaveDialogs : public SweepDialogs
{
public:
    bool askYesNo(const QString &text) override
    {
        SweepDialogs::askYesNo(text);
        return text == QStringLiteral("确定保存单据吗？");
    }
    int askYesNoCancel(const QString &text) override
    {
        shown << text;
        ++closeAsked;
        return AnswerYes;
    }
    int closeAsked = 0;
};

} // namespace

class DocumentLaterStepsKeysTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

    DemoProgram *program()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            return nullptr;
        return m_programs.get(db::Dialect(dialect));
    }

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    // 新增 on a stored bill whose lines hold the focus: the focus goes where it goes on a new
    // bill opened from a register.
    void newBillTakesOpeningFocus_data() { AddEditionRows(); }
    void newBillTakesOpeningFocus()
    {
        DemoProgram *p = program();
        if (!p)
            QSKIP("no PostgreSQL server in this run");
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Reach reach;
        QStringList faults;
        static const QString kNoNew = QStringLiteral("opens on no new bill");
        static const QString kNoStored = QStringLiteral("the demo holds no bill of it");
        static const QString kNoAdd = QStringLiteral("offers no 新增 on a stored bill");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm &doc) {
            if (!openNewBill(doc)) {
                reach.left(name, kNoNew);
                return;
            }
            QWidget *opening = QApplication::focusWidget();
            closeDocument(doc);
            const QString bill = latestBill(doc, false);
            if (bill.isEmpty() || !doc.OpenBill(bill) || doc.master()->isEmpty() || !testsupport::activate(&doc)) {
                reach.left(name, kNoStored);
                return;
            }
            // The clerk has looked at the lines: the focus is in them.
            widgets::DataGrid *g = doc.DBGridEh1;
            if (g->model()->rowCount() > 0 && typedColumn(g) >= 0)
                clickGridColumn(g, 0, typedColumn(g));
            if (!g->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != g)
                g->setFocus(Qt::MouseFocusReason);
            if (!doc.addBtn->isVisible() || !doc.addBtn->isEnabled()) {
                reach.left(name, kNoAdd);
                return;
            }
            reach.reached(name);
            QTest::mouseClick(doc.addBtn, Qt::LeftButton);
            QApplication::processEvents();
            if (doc.master()->state() != db::DataSet::State::Insert) {
                faults << QStringLiteral("%1: 新增 on stored bill %2 made no new bill").arg(name, bill);
                return;
            }
            QWidget *now = QApplication::focusWidget();
            if (now != opening)
                faults << QStringLiteral("%1: 新增 on stored bill %2 leaves the focus in %3; a new bill opens with it in %4")
                              .arg(name, bill, widgetName(now), widgetName(opening));
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("新增 in an open window"), {kNoDocument, kNoNew, kNoStored, kNoAdd}, faults)));
        QVERIFY(reach.reachedCount() > 0);
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
    }

    // Every party box of a bill open for change takes a click and what is typed into it.
    void partyBoxesTakeTyping_data() { AddEditionRows(); }
    void partyBoxesTakeTyping()
    {
        DemoProgram *p = program();
        if (!p)
            QSKIP("no PostgreSQL server in this run");
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Reach reach;
        QStringList faults, typedIn;
        static const QString kNoParty = QStringLiteral("names no customer or supplier in a box");
        static const QString kNoBill = QStringLiteral("opens on no bill open for change");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm &doc) {
            const std::pair<QString, std::function<bool()>> openings[] = {
                {QStringLiteral("new bill"), [&doc] { return openNewBill(doc); }},
                {QStringLiteral("stored open bill"), [&doc] {
                     const QString bill = latestBill(doc, true);
                     return !bill.isEmpty() && doc.OpenBill(bill) && !doc.master()->isEmpty() && testsupport::activate(&doc);
                 }},
            };
            bool opened = false, party = false;
            for (const auto &[kind, open] : openings) {
                closeDocument(doc);
                if (!open())
                    continue;
                // A bill locked whole (a printed delivery where the option locks it) is not open
                // for change.
                if (!doc.DBGridEh1->isEnabled() || doc.DBGridEh1->isReadOnly())
                    continue;
                opened = true;
                for (widgets::DbEdit *box : partyBoxes(doc)) {
                    party = true;
                    const QString where = QStringLiteral("%1 %2 on a %3").arg(name, box->objectName(), kind);
                    typedIn << where;
                    if (!box->isEnabled() || box->isReadOnly()) {
                        faults << where + QStringLiteral(": the party box is not enabled");
                        continue;
                    }
                    QTest::mouseClick(box, Qt::LeftButton);
                    QApplication::processEvents();
                    if (QApplication::focusWidget() != box) {
                        faults << where + QStringLiteral(": a click leaves the focus in ") + widgetName(QApplication::focusWidget());
                        continue;
                    }
                    const QString before = box->text();
                    testsupport::pressKey(Qt::Key_End);
                    testsupport::typeKeys(QStringLiteral("K"));
                    if (QApplication::focusWidget() != box || box->text() != before + u'K')
                        faults << where + QStringLiteral(": K typed shows \"%1\", the focus in %2")
                                              .arg(box->text(), widgetName(QApplication::focusWidget()));
                    // Taken back before it is left, so no look-up follows.
                    box->setText(before);
                }
            }
            if (!opened)
                reach.left(name, kNoBill);
            else if (!party)
                reach.left(name, kNoParty);
            else
                reach.reached(name);
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("party boxes"), {kNoDocument, kNoParty, kNoBill}, faults)));
        qInfo("%lld party boxes clicked and typed into: %s", qlonglong(typedIn.size()), qPrintable(typedIn.join(QStringLiteral(", "))));
        QVERIFY(reach.reachedCount() > 0);
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
    }

    // After a save the bill's rules refused (a line's money the bill takes as a fault, a figure the
    // line requires left at nothing), closing the window asks whether to save; 是 meets the same
    // refusal and the window stays: the change typed is never lost.
    void refusedSaveAsksAtClose_data() { AddEditionRows(); }
    void refusedSaveAsksAtClose()
    {
        DemoProgram *p = program();
        if (!p)
            QSKIP("no PostgreSQL server in this run");
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        QFETCH(int, dialect);
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        SaveDialogs dialogs;
        Reach reach;
        QStringList faults;
        static const QString kNoRefusal = QStringLiteral("refuses no figure typed into its lines at the save");
        QStringList taken; // figures a save took (the bill's rules let them be)
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm &doc) {
            widgets::DataGrid *g = doc.DBGridEh1;
            auto shownColumn = [g](const QString &field) {
                for (int c = 0; c < g->columnCount(); ++c)
                    if (g->column(c)->isVisible() && g->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
                        return true;
                return false;
            };
            // The figure the bill refuses at its save: a line's money below nothing (or of
            // nothing) where its rule refuses it, else nothing in a figure the line requires.
            QString field, figure;
            if (const moneylines::MoneyLine *l = moneylines::Find(doc.KeyField())) {
                const char *money = simple ? l->simpleMoney : l->money;
                if (money) {
                    field = l->below == moneylines::Below::Refused || l->nothingRefused ? QLatin1String(l->typed) : QLatin1String(money);
                    if (!shownColumn(field))
                        field = QLatin1String(money);
                    figure = l->nothingRefused ? QStringLiteral("0") : QStringLiteral("-1");
                }
            }
            for (int c = 0; c < g->columnCount() && field.isEmpty(); ++c) {
                const widgets::GridColumn *col = g->column(c);
                const db::Field *f = doc.detail()->findField(col->fieldName());
                if (col->isVisible() && col->isRequired() && col->canInput() && !col->isReadOnly() && f && f->type() == QMetaType::Double) {
                    field = col->fieldName();
                    figure = QStringLiteral("0");
                }
            }
            if (field.isEmpty()) {
                reach.left(name, kNoRefusal);
                return;
            }
            const std::pair<QString, std::function<bool()>> roads[] = {
                {QStringLiteral("stored bill"), [&doc] { return openStoredBill(doc) && testsupport::activate(&doc); }},
                {QStringLiteral("new bill"), [&doc] {
                     if (!doc.master()->isActive())
                         doc.OpenBill(QString());
                     return testsupport::activate(&doc) && newBill(doc) && doc.detail()->recordCount() > 0;
                 }},
            };
            bool refused = false;
            for (const auto &[road, open] : roads) {
                closeDocument(doc);
                if (!open())
                    continue;
                const QString where = QStringLiteral("%1 on a %2: %3 typed into %4").arg(name, road, figure, field);
                if (!testsupport::typeIntoCell(g, 0, field, figure)) {
                    // A new bill's blank line takes its figures once its item is chosen.
                    if (road != QStringLiteral("new bill"))
                        faults << where + QStringLiteral(" is not taken by the cell");
                    continue;
                }
                if (!doc.SpeedButton3->isVisible() || !doc.SpeedButton3->isEnabled()) {
                    faults << where + QStringLiteral(", and no 保存 is offered");
                    continue;
                }
                const qsizetype said = dialogs.shown.size();
                QTest::mouseClick(doc.SpeedButton3, Qt::LeftButton);
                QApplication::processEvents();
                if (!doc.master()->isEditing()) {
                    taken << where;
                    continue;
                }
                refused = true;
                // 关闭 asks whether to save; 是 meets the same refusal, and the window stays with
                // the bill as typed for the correction.
                const int asked = dialogs.closeAsked;
                const qsizetype atClose = dialogs.shown.size();
                QTest::mouseClick(doc.sbtn_close, Qt::LeftButton);
                QApplication::processEvents();
                if (dialogs.closeAsked == asked)
                    faults << QStringLiteral("%1, the save refused (\"%2\"), then 关闭 %3")
                                  .arg(where, dialogs.shown.mid(said, atClose - said).join(u'|'),
                                       doc.isVisible() ? QStringLiteral("asked nothing") : QStringLiteral("closed the window without asking"));
                else if (!doc.isVisible() || !doc.master()->isEditing())
                    faults << QStringLiteral("%1, the save refused, then 关闭 answered 是 (\"%2\"): the window %3, the bill lost")
                                  .arg(where, dialogs.shown.mid(atClose).join(u'|'),
                                       doc.isVisible() ? QStringLiteral("stays") : QStringLiteral("closed"));
            }
            if (refused)
                reach.reached(name);
            else
                reach.left(name, kNoRefusal);
        });
        qInfo("saves that took the figure: %s", qPrintable(taken.join(QStringLiteral("; "))));
        QStringList left;
        for (const QString &w : reach.leftWithReasons())
            if (!w.endsWith(kNoDocument))
                left << w;
        qInfo("left: %s", qPrintable(left.join(QStringLiteral("; "))));
        qInfo("%s", qPrintable(reach.report(QStringLiteral("refused save, then 关闭"), {kNoDocument, kNoRefusal}, faults)));
        QVERIFY(reach.reachedCount() > 0);
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
    }

    // A character typed into the empty lines of a stored bill still open starts a line, as it
    // does on a new bill (or is answered in words where the cell takes no typing).
    void keyIntoEmptyLinesStartsLine_data() { AddEditionRows(); }
    void keyIntoEmptyLinesStartsLine()
    {
        DemoProgram *p = program();
        if (!p)
            QSKIP("no PostgreSQL server in this run");
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Reach reach;
        QStringList faults;
        static const QString kNoOpen = QStringLiteral("the demo holds no open bill of it");
        static const QString kNoTyping = QStringLiteral("its lines take no typing");
        forEachDocument(reach, [&](const QString &name, TVazozodarir_OperationDocuFrm &doc) {
            const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
            const QString bill = latestBill(doc, true);
            if (bill.isEmpty() || md.DTTableName.isEmpty()) {
                reach.left(name, kNoOpen);
                return;
            }
            // The bill's lines gone, as a clerk leaves a bill whose lines he took out.
            testsupport::executeOnAuditRoad(DM->CON, QStringLiteral("delete from %1 where %2 = :n").arg(md.DTTableName, md.KeyField),
                                            {{QStringLiteral("n"), bill}});
            if (!doc.OpenBill(bill) || doc.master()->isEmpty() || !testsupport::activate(&doc)) {
                reach.left(name, kNoOpen);
                return;
            }
            widgets::DataGrid *g = doc.DBGridEh1;
            if (!doc.detail()->isEmpty()) {
                faults << QStringLiteral("%1: bill %2 shows lines after they were taken out").arg(name, bill);
                return;
            }
            if (!g->isVisible() || !g->isEnabled() || g->isReadOnly() || typedColumn(g) < 0) {
                reach.left(name, kNoTyping);
                return;
            }
            reach.reached(name);
            // A click into the empty lines.
            QWidget *area = g->view()->viewport();
            QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() / 2, area->height() / 2));
            QApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            if (!focus || (focus != g && !g->isAncestorOf(focus))) {
                faults << QStringLiteral("%1: a click into the empty lines of %2 leaves the focus in %3").arg(name, bill, widgetName(focus));
                return;
            }
            const qsizetype saidBefore = dialogs.shown.size();
            const int modals = dialogs.modals;
            testsupport::typeKeys(kTyped);
            QWidget *now = QApplication::focusWidget();
            const std::optional<QString> shows = now ? typedText(now) : std::nullopt;
            const QString said = dialogs.shown.mid(saidBefore).join(u'|');
            const bool listed = dialogs.modals > modals || QApplication::activePopupWidget();
            // Where the line's first cell takes only a pick, the cell says so (a list or picker
            // may open on the key); the line is started all the same, and the row marker is never
            // the cell named.
            const bool answered = (!said.isEmpty() && !said.contains(QStringLiteral("“*”"))) || listed;
            const bool landed = shows && shows->contains(kTyped) && g->isAncestorOf(now);
            if (doc.detail()->isEmpty() || !(landed || answered))
                faults << QStringLiteral("%1: \"%2\" typed into the empty lines of %3 %4 (the focus in %5 showing \"%6\"; said \"%7\")")
                              .arg(name, kTyped, bill,
                                   doc.detail()->isEmpty() ? QStringLiteral("starts no line") : QStringLiteral("shows nowhere"),
                                   widgetName(now), shows.value_or(QString()), said);
        });
        qInfo("%s", qPrintable(reach.report(QStringLiteral("keys into empty lines"), {kNoDocument, kNoOpen, kNoTyping}, faults)));
        QVERIFY(reach.reachedCount() > 0);
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
    }
};

TAVREL_TEST(DocumentLaterStepsKeysTest);
#include "DocumentLaterStepsKeysTest.moc"
