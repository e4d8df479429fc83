// Every push, copy-to and copy-from of every document window, on the demo company of each
// edition: the bill it fills shows a header that is its lines' sum before anything is saved (an
// invoice pushed from a delivery note once showed the note's totals without the customer's
// opening line it had added). The commands are the ones each registered document window puts in
// its copy-to and copy-from menus, each clicked in its menu opened by its button; pickers are
// answered as a person answers them (the first row clicked, ticked where the picker ticks, OK). A
// command that gives no total to compare is left only with its reason listed below.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>

using road::DemoProgram;

namespace {

// The header figures that differ from the lines' sums (shared with the other road tests).
QStringList disagreements(TVazozodarir_OperationDocuFrm *doc, bool simple, int *checked)
{
    return road::HeaderTotalsDisagreements(doc, simple, checked);
}

// Answers as a person in front of the program: every question yes, every message read, every
// window shown modally handed to `modal`.
class SweepDialogs : public DialogService
{
public:
    SweepDialogs() : m_previous(DialogService::install(this)) {}
    ~SweepDialogs() override { DialogService::install(m_previous); }
    std::function<int(QWidget *)> modal;
    QStringList messages;

    void showMessage(const QString &text) override { messages << text; }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return AnswerYes; }
    void showError(const QString &text, const QString & = {}) override { messages << text; }
    void showInformation(const QString &text, const QString & = {}) override { messages << text; }
    void showPlainMessage(const QString &text, const QString & = {}) override { messages << text; }
    int execModal(QWidget *window) override { return modal ? modal(window) : 0; }

private:
    DialogService *m_previous = nullptr;
};

// A picker answered as a person answers it: in each of its grids holding rows the first row
// clicked (and ticked, where the grid ticks rows), then OK.
int acceptFirstRows(QWidget *w)
{
    w->show();
    testsupport::activate(w);
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (!g->isVisible() || !g->dataSet() || !g->dataSet()->isActive() || g->dataSet()->isEmpty())
            continue;
        for (int c = 0; c < g->columnCount(); ++c) {
            widgets::GridColumn *col = g->column(c);
            if (col && col->isVisible() && testsupport::clickCell(g, 0, col->fieldName()))
                break;
        }
        if (g->multiSelect() && !g->isTicked(0))
            testsupport::pressKey(Qt::Key_Space);
    }
    QPushButton *ok = w->findChild<QPushButton *>(QStringLiteral("BtnOk"));
    if (!ok)
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && QString(b->text()).remove(u' ').remove(u'&') == QStringLiteral("确定"))
                ok = b;
    if (ok && ok->isEnabled())
        QTest::mouseClick(ok, Qt::LeftButton);
    int result = w->property("modalResult").toInt();
    if (auto *d = qobject_cast<QDialog *>(w))
        result = d->result();
    w->hide();
    return result;
}

// The demo's newest audited (or open) bills of the document, at most four.
QStringList demoBills(db::Connection &con, TVazozodarir_OperationDocuFrm *doc, bool audited)
{
    const QString table = doc->MasterDetailDataSet1->MasterTableName;
    const QString key = doc->MasterDetailDataSet1->KeyField;
    QStringList out;
    if (table.isEmpty() || key.isEmpty())
        return out;
    for (auto r = con.exec(QStringLiteral("select %1 from %2 where coalesce(fbitIsCheck, 0) %3 0 order by %1 desc limit 4")
                               .arg(key, table, audited ? QStringLiteral("<>") : QStringLiteral("=")));
         r.next();)
        out << r.value(0).toString().trimmed();
    return out;
}

void dropEdits(TVazozodarir_OperationDocuFrm *doc)
{
    for (db::DataSet *ds : {doc->detail(), doc->master()})
        if (ds && ds->isActive() && ds->isEditing())
            ds->cancel();
}

// Opens the menu of the button as a person does, a click on the button, and clicks the item in
// it; empty when clicked, else what stood in the way.
QString clickMenuItem(QToolButton *button, QMenu *menu, QAction *item)
{
    if (!button || !button->isVisible())
        return QStringLiteral("button hidden");
    if (!button->isEnabled())
        return QStringLiteral("button off");
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return QStringLiteral("no menu");
    if (!item->isVisible() || !item->isEnabled() || menu->actionGeometry(item).isEmpty()) {
        menu->hide();
        return item->isVisible() ? QStringLiteral("item off") : QStringLiteral("item hidden");
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    menu->hide();
    QApplication::processEvents();
    return {};
}

// The number of the new bill a copy to the same kind stored, as the copy says it.
const QRegularExpression kNewNumber(QStringLiteral("新单号为\\[([^\\]]+)\\]"));

// Puts the open bill shown into edit as a person does: a key pressed and released in its lines
// (the arrow to the next cell changes nothing of the bill).
void startEditing(TVazozodarir_OperationDocuFrm *doc)
{
    widgets::DataGrid *g = doc->DBGridEh1;
    if (doc->master()->isEditing() || !g || !g->dataSet() || g->dataSet()->isEmpty())
        return;
    // A cell that takes typing: a click on one that only shows leaves the focus outside the grid.
    for (int c = 0; c < g->columnCount(); ++c)
        if (widgets::GridColumn *col = g->column(c); col && col->isVisible() && g->model()->isCellEditable(c)
                                                     && testsupport::clickCell(g, 0, col->fieldName()))
            break;
    testsupport::pressKey(Qt::Key_Right);
    QApplication::processEvents();
}

// A copy or push command no demo bill gives a total to compare for, with the reason. The test
// checks the list is exact: each command here is one not reached, and each one not reached is here.
struct Unreached
{
    const char *edition; // "full", "simple", or "" for both
    const char *window;
    const char *command;
    const char *reason;
};
const char kNoDeliveryFromTicket[] = "the demo's options make deliveries from orders: the ticket offers no delivery";
const char kNotComparedHere[] = "the bill it fills keeps no header total among those compared here";
const char kSettles[] = "a settlement: its lines settle bills, no header total among those compared here";
const char kNoDeliverySource[] = "the simple edition copies a delivery from no order or receipt, and the demo's options "
                                 "from no ticket: its copy-from button stays off";
const char kNoFollowUpInSimple[] = "the simple edition keeps no invoice, return or receipt window: the note's copy-to button "
                                   "is hidden";
const Unreached kUnreached[] = {
    {"", "TManu_Printing_DocuFrm", "→送货单", kNoDeliveryFromTicket},
    {"", "TManu_Printing_DocuFrm", "→领料单", kNotComparedHere},
    {"full", "TManu_Printing_DocuFrm", "→成品入库单", kNotComparedHere},
    {"simple", "TManu_Printing_DocuFrm", "→成品入库", kNotComparedHere},
    {"", "TStora_ProductInStorage_DocuFrm", "←工艺单", kNotComparedHere},
    {"full", "TLogistics_DispatchCarDocuFrm", "←送货单", kNotComparedHere},
    {"full", "TManu_Dispatching_DocuFrm", "←未派工列表", kNotComparedHere},
    {"full", "TMarket_Quotation_DocuFrm", "→新报价单", kNotComparedHere},
    {"full", "TMarket_Invoice_DocuFrm", "→收款单", kSettles},
    {"full", "TPurc_Invoice_EdtFrm", "→付款单", kSettles},
    {"full", "TMarket_DeliverGoods_DocuFrm", "→收款单", "the demo's receipts are made from invoices: the note offers no receipt"},
    {"full", "TPurc_InStorage_DocuFrm", "→付款单", "the demo's payments are made from invoices: the stock-in offers no payment"},
    {"full", "TMarket_DeliverGoods_DocuFrm", "←工艺单", "the demo's options offer no job ticket as a delivery's source"},
    {"full", "TManu_OutProcess_DocuFrm", "←未发外列表", "the demo's tickets leave no process to send out: the list picks nothing"},
    {"full", "TPurc_Invoice_EdtFrm", "←采购入库", "the demo's open purchase invoice takes no typing; a new one asks for its supplier first"},
    {"full", "TPurc_Invoice_EdtFrm", "←发外入库", "the demo's open purchase invoice takes no typing; a new one asks for its supplier first"},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→退货单", kNoFollowUpInSimple},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→收款单", kNoFollowUpInSimple},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→销售发票", kNoFollowUpInSimple},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "←销售订单", kNoDeliverySource},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "←工艺单", kNoDeliverySource},
};

const char *reasonOf(const QString &edition, const QString &window, const QString &command)
{
    for (const Unreached &u : kUnreached)
        if (window == QLatin1String(u.window) && command == QString::fromUtf8(u.command)
            && (!*u.edition || edition == QLatin1String(u.edition)))
            return u.reason;
    return nullptr;
}

} // namespace

class PushTotalsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPushShowsItsLinesSum_data() { testsupport::addEngineRows(); }
    void everyPushShowsItsLinesSum()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram p{db::Dialect(dialect), true};
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        db::Connection &con = CON();
        SweepDialogs dlg;
        const QString edition = simple ? QStringLiteral("simple") : QStringLiteral("full");
        QStringList wrong, reached, unreasoned, stale;
        QMap<QString, QStringList> left; // reason -> commands
        int commands = 0, checked = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            QVERIFY2(doc, qPrintable(name + QStringLiteral(": registered as a document, made none")));
            testsupport::activate(doc);
            for (bool to : {true, false}) {
                QMenu *menu = to ? doc->CopyToPop : doc->CopyFrmPop;
                for (QAction *a : menu->actions()) {
                    if (a->isSeparator() || a->text().isEmpty())
                        continue;
                    ++commands;
                    const QString command = (to ? QStringLiteral("→") : QStringLiteral("←")) + a->text();
                    const QString what = name + QLatin1Char(' ') + command;
                    // A copy-to works on an audited bill, a copy-from fills an open one (a new one
                    // when the demo has none open): the demo's newest ones in turn, until one
                    // gives a bill to compare.
                    const int before = checked;
                    QStringList bills = demoBills(con, doc, to);
                    if (!to)
                        bills << QString();
                    QStringList tried; // what each bill tried came to
                    for (const QString &bill : std::as_const(bills)) {
                        const qsizetype said = dlg.messages.size();
                        QStringList shown;
                        if (!bill.isEmpty())
                            doc->OpenBill(bill);
                        else if (doc->addBtn->isVisible() && doc->addBtn->isEnabled())
                            QTest::mouseClick(doc->addBtn, Qt::LeftButton);
                        QApplication::processEvents();
                        if (!to && !bill.isEmpty())
                            startEditing(doc);
                        dlg.modal = [&](QWidget *w) {
                            shown << QString::fromLatin1(w->metaObject()->className());
                            if (auto *target = qobject_cast<TVazozodarir_OperationDocuFrm *>(w); target && target != doc) {
                                for (const QString &d : disagreements(target, simple, &checked))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                                dropEdits(target);
                                return int(QDialog::Rejected);
                            }
                            return acceptFirstRows(w);
                        };
                        const QString stood = clickMenuItem(to ? doc->CopyToBtn : doc->CopyFromBtn, menu, a);
                        // A copy to a new bill of the same kind stores it and says its number, or
                        // shows it in the window: the copy is read there.
                        if (stood.isEmpty() && to && shown.isEmpty()) {
                            const QRegularExpressionMatch copied = kNewNumber.match(dlg.messages.mid(said).join(u' '));
                            if (copied.hasMatch())
                                doc->OpenBill(copied.captured(1));
                            if (copied.hasMatch() || doc->master()->value(doc->KeyField()).toString().trimmed() != bill)
                                for (const QString &d : disagreements(doc, simple, &checked))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                        }
                        if (stood.isEmpty() && !to)
                            for (const QString &d : disagreements(doc, simple, &checked))
                                wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                        tried << QStringLiteral("%1: %2%3%4")
                                     .arg(bill.isEmpty() ? QStringLiteral("new bill") : bill,
                                          stood.isEmpty() ? QStringLiteral("clicked") : stood,
                                          shown.isEmpty() ? QString() : QStringLiteral(", showed ") + shown.join(u'/'),
                                          dlg.messages.size() > said ? QStringLiteral(", said ") + dlg.messages.mid(said).join(u'/') : QString());
                        dlg.modal = nullptr;
                        dropEdits(doc);
                        if (checked > before)
                            break;
                    }
                    const char *reason = reasonOf(edition, name, command);
                    if (checked > before) {
                        reached << what;
                        if (reason)
                            stale << what;
                    } else if (reason) {
                        left[QString::fromUtf8(reason)] << what;
                    } else {
                        unreasoned << what + QStringLiteral(" [") + tried.join(QStringLiteral("; ")) + QStringLiteral("]");
                    }
                }
            }
            doc->hide();
        }
        // Each listed command of the edition is one the menus hold.
        for (const Unreached &u : kUnreached) {
            const QString listed = QLatin1String(u.window) + QLatin1Char(' ') + QString::fromUtf8(u.command);
            if ((!*u.edition || edition == QLatin1String(u.edition)) && !reached.contains(listed)
                && !left.value(QString::fromUtf8(u.reason)).contains(listed))
                stale << listed + QStringLiteral(" (no such command)");
        }
        int leftCount = 0;
        QStringList why;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            leftCount += int(it.value().size());
            why << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
        }
        qInfo("PushTotalsTest %s: %lld of %d copy and push commands reached, %d figures compared; %d left with a listed reason (%s); "
              "%lld left without one: %s",
              qPrintable(edition), qlonglong(reached.size()), commands, checked, leftCount, qPrintable(why.join(QStringLiteral("; "))),
              qlonglong(unreasoned.size()), qPrintable(unreasoned.join(QStringLiteral(", "))));
        qInfo("reached: %s", qPrintable(reached.join(QStringLiteral(", "))));
        QVERIFY(commands > 10);
        QCOMPARE(int(reached.size()) + leftCount + int(unreasoned.size()), commands);
        QVERIFY2(unreasoned.isEmpty(), qPrintable(QStringLiteral("no total reached, no reason listed: ") + unreasoned.join(QStringLiteral(", "))));
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed as not reached, reached: ") + stale.join(QStringLiteral(", "))));
        wrong.removeDuplicates();
        for (const QString &w : std::as_const(wrong))
            qInfo("%s", qPrintable(w));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

TAVREL_TEST(PushTotalsTest);
#include "PushTotalsTest.moc"
