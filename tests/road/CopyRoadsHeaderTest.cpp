// Every copy-from and push of every document window carries the header the two bills share: a
// header box of the bill it fills shows what the box of the same caption shows on the bill it
// comes from (customer or supplier, contact, phone, payment terms, salesman...), on the demo
// company of each edition. The roads are the commands each registered document window puts in its
// copy-to and copy-from menus, each clicked in its menu opened by its button; pickers are answered
// as a person answers them (the first row clicked, ticked where the picker ticks, OK), and the bill
// picked is opened in its own window to be read. A box is read by its caption and its field's
// value; figures and days (the lines' sums, the bill's own dates) and the bill's own texts (its
// number, maker, checker, remark) are no shared header. A road that gives no bill to compare is
// left only with its reason listed below.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PickOnlyBox.h"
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
#include <functional>

using road::DemoProgram;

namespace {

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


// The bill's own texts, no header two bills share.
const QStringList kOwnCaptions{QStringLiteral("编号"), QStringLiteral("单号"), QStringLiteral("制单人"), QStringLiteral("审核人"),
                               QStringLiteral("备注"), QStringLiteral("状态")};

bool insideGrid(const QWidget *e)
{
    for (const QWidget *p = e->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const widgets::DataGrid *>(p))
            return true;
    return false;
}

// A caption a window gives a box of another meaning than the same caption elsewhere.
struct OwnMeaning
{
    const char *window;
    const char *caption;
    const char *reason;
};
const OwnMeaning kOwnMeanings[] = {
    {"TStora_ProductInStorage_DocuFrm", "名称", "the name of the staff member who hands the goods in, not a party's"},
};

bool ownMeaning(const QString &window, const QString &caption)
{
    for (const OwnMeaning &m : kOwnMeanings)
        if (window == QLatin1String(m.window) && caption == QString::fromUtf8(m.caption))
            return true;
    return false;
}

// The header texts of the document's bill by the captions of their boxes (figures and days left
// out: the lines' sums and the bill's own dates; the bill's number and own texts too).
QMap<QString, QString> headerTexts(TVazozodarir_OperationDocuFrm *doc)
{
    QMap<QString, QString> out;
    const QString window = QString::fromLatin1(doc->metaObject()->className());
    for (widgets::DbEditBase *e : doc->findChildren<widgets::DbEditBase *>()) {
        const db::Field *f = e->field();
        if (!f || f->dataSet() != doc->master() || f->isNumeric() || f->isDate() || insideGrid(e) || e->isHidden()
            || f->name().compare(doc->KeyField(), Qt::CaseInsensitive) == 0)
            continue;
        const QString caption = widgets::boxCaption(e);
        if (caption.isEmpty() || kOwnCaptions.contains(caption) || out.contains(caption) || ownMeaning(window, caption))
            continue;
        out.insert(caption, f->value().toString().trimmed());
    }
    return out;
}

// What the bill filled held before the copy and lost to a blank of the bill it comes from: a copy
// carries values, not gaps.
QStringList clearedFaults(const QMap<QString, QString> &before, const QMap<QString, QString> &source,
                          const QMap<QString, QString> &target, int *compared)
{
    QStringList out;
    for (auto i = before.cbegin(); i != before.cend(); ++i) {
        if (i.value().isEmpty() || !source.contains(i.key()) || !source.value(i.key()).isEmpty() || !target.contains(i.key()))
            continue;
        ++*compared;
        if (target.value(i.key()) != i.value())
            out << QStringLiteral("%1 \"%2\" cleared to \"%3\" by the blank it has there").arg(i.key(), i.value(), target.value(i.key()));
    }
    return out;
}

// What the bill filled lacks of the header of the bill it comes from.
QStringList headerFaults(const QMap<QString, QString> &source, const QMap<QString, QString> &target, int *compared)
{
    QStringList out;
    for (auto i = source.cbegin(); i != source.cend(); ++i) {
        if (i.value().isEmpty() || !target.contains(i.key()))
            continue;
        ++*compared;
        if (target.value(i.key()) != i.value())
            out << QStringLiteral("%1 \"%2\" shows \"%3\"").arg(i.key(), i.value(), target.value(i.key()));
    }
    return out;
}

// The rows a picker's grids stand on, by field name in lower case.
QList<QVariantMap> firstRows(QWidget *w)
{
    QList<QVariantMap> out;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        const db::DataSet *ds = g->dataSet();
        if (!ds || !ds->isActive() || ds->isEmpty())
            continue;
        QVariantMap row;
        const int r = 0; // the row the picker was answered with
        for (int f = 0; f < ds->fieldCount(); ++f)
            row.insert(ds->field(f)->name().toLower(), ds->valueAt(r, f));
        out << row;
    }
    return out;
}

// The document window and bill a picked row names: the registered document whose bill number
// field the row holds, with that bill stored; the one whose caption is the command's first.
std::pair<TVazozodarir_OperationDocuFrm *, QString> pickedBill(db::Connection &con, const QList<QVariantMap> &rows, const QString &command)
{
    std::pair<TVazozodarir_OperationDocuFrm *, QString> found{nullptr, {}};
    for (const QString &name : RegisteredWindows()) {
        if (RegisteredWindowKind(name) != WindowKind::Document)
            continue;
        auto *d = RegisteredDocumentWindow(name);
        if (!d)
            continue;
        const QString key = d->KeyField().toLower();
        const QString table = d->MasterDetailDataSet1->MasterTableName;
        for (const QVariantMap &row : rows) {
            const QString no = row.value(key).toString().trimmed();
            if (key.isEmpty() || table.isEmpty() || no.isEmpty())
                continue;
            if (con.exec(QStringLiteral("select 1 from %1 where %2 = :n").arg(table, d->KeyField()), {{QStringLiteral("n"), no}}).next()
                && (!found.first || d->windowTitle().contains(command)))
                found = {d, no};
        }
    }
    return found;
}

// A road no demo bill gives a header to compare for, with the reason. The test checks the list is
// exact: each road here is one not reached, and each one not reached is here.
struct Unreached
{
    const char *edition; // "full", "simple", or "" for both
    const char *window;
    const char *command;
    const char *reason;
};
const char kNotOffered[] = "not offered on the demo's bills (its item or button hidden or off there)";
const char kNothingShared[] = "the bill filled shares no header caption holding a value with the bill it comes from";
const char kPartyFirst[] = "the demo has no open bill to fill, and a new one asks for its party first";
const char kNoBillPicked[] = "the picker offers lines of no bill its window could open (materials or work of tickets)";
const Unreached kUnreached[] = {
    {"", "TManu_Printing_DocuFrm", "→送货单", kNotOffered},
    {"", "TManu_Printing_DocuFrm", "→领料单", kNothingShared},
    {"full", "TManu_Printing_DocuFrm", "→成品入库单", kNothingShared},
    {"simple", "TManu_Printing_DocuFrm", "→成品入库", kNothingShared},
    {"full", "TManu_Printing_DocuFrm", "←销售订单", kNothingShared},
    {"", "TStora_ProductInStorage_DocuFrm", "→送货单", kNothingShared},
    {"", "TStora_ProductInStorage_DocuFrm", "←工艺单", kNothingShared},
    {"", "TPurc_Order_DocuFrm", "←工艺单", kNoBillPicked},
    {"full", "TManu_Dispatching_DocuFrm", "←未派工列表", kNothingShared},
    {"full", "TManu_OutProcess_DocuFrm", "←未发外列表", kNothingShared},
    {"simple", "TManu_OutProcess_DocuFrm", "←工艺单", kNoBillPicked},
    {"full", "TMarket_Order_DocuFrm", "→印刷工艺单(全部)", kNothingShared},
    {"full", "TMarket_Order_DocuFrm", "→印刷工艺单(单个)", kNothingShared},
    {"full", "TMarket_Order_DocuFrm", "←报价单", kPartyFirst},
    {"full", "TPurc_Invoice_EdtFrm", "←采购入库", kPartyFirst},
    {"full", "TPurc_Invoice_EdtFrm", "←发外入库", kPartyFirst},
    {"full", "TMarket_DeliverGoods_DocuFrm", "→收款单", kNotOffered},
    {"full", "TPurc_InStorage_DocuFrm", "→付款单", kNotOffered},
    {"", "TMarket_DeliverGoods_DocuFrm", "←工艺单", kNotOffered},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→退货单", kNotOffered},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→收款单", kNotOffered},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "→销售发票", kNotOffered},
    {"simple", "TMarket_DeliverGoods_DocuFrm", "←销售订单", kNotOffered},
};

const char *reasonOf(const QString &edition, const QString &window, const QString &command)
{
    for (const Unreached &u : kUnreached)
        if (*u.window && window == QLatin1String(u.window) && command == QString::fromUtf8(u.command)
            && (!*u.edition || edition == QLatin1String(u.edition)))
            return u.reason;
    return nullptr;
}

} // namespace

class CopyRoadsHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCopyCarriesTheSharedHeader_data() { testsupport::addEngineRows(); }
    void everyCopyCarriesTheSharedHeader()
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
        int commands = 0, compared = 0;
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
                    // gives a header to compare.
                    const int before = compared;
                    QStringList bills = demoBills(con, doc, to);
                    if (!to)
                        bills << QString();
                    QStringList tried;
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
                        const QMap<QString, QString> source = to ? headerTexts(doc) : QMap<QString, QString>();
                        const QMap<QString, QString> held = to ? QMap<QString, QString>() : headerTexts(doc);
                        QList<QVariantMap> picked;
                        dlg.modal = [&](QWidget *w) {
                            shown << QString::fromLatin1(w->metaObject()->className());
                            if (auto *target = qobject_cast<TVazozodarir_OperationDocuFrm *>(w); target && target != doc) {
                                for (const QString &d : headerFaults(source, headerTexts(target), &compared))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                                dropEdits(target);
                                return int(QDialog::Rejected);
                            }
                            const int result = acceptFirstRows(w);
                            picked = firstRows(w);
                            return result;
                        };
                        const QString stood = clickMenuItem(to ? doc->CopyToBtn : doc->CopyFromBtn, menu, a);
                        dlg.modal = nullptr;
                        // A copy to a new bill of the same kind stores it and says its number, or
                        // shows it in the window: the copy is read there.
                        if (stood.isEmpty() && to && shown.isEmpty()) {
                            const QRegularExpressionMatch copied = kNewNumber.match(dlg.messages.mid(said).join(u' '));
                            if (copied.hasMatch())
                                doc->OpenBill(copied.captured(1));
                            if (copied.hasMatch() || doc->master()->value(doc->KeyField()).toString().trimmed() != bill)
                                for (const QString &d : headerFaults(source, headerTexts(doc), &compared))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                        }
                        QString fromBill;
                        if (stood.isEmpty() && !to && !picked.isEmpty()) {
                            // The bill filled is read, then the bill picked in its own window.
                            const QMap<QString, QString> target = headerTexts(doc);
                            dropEdits(doc);
                            const auto [sourceDoc, sourceBill] = pickedBill(con, picked, a->text());
                            if (sourceDoc && sourceDoc->OpenBill(sourceBill)) {
                                fromBill = sourceBill;
                                const QMap<QString, QString> from = headerTexts(sourceDoc);
                                for (const QString &d : headerFaults(from, target, &compared) + clearedFaults(held, from, target, &compared))
                                    wrong << what + QStringLiteral(" (from ") + sourceBill + QStringLiteral("): ") + d;
                                if (sourceDoc != doc)
                                    sourceDoc->hide();
                            }
                        }
                        tried << QStringLiteral("%1: %2%3%4%5")
                                     .arg(bill.isEmpty() ? QStringLiteral("new bill") : bill,
                                          stood.isEmpty() ? QStringLiteral("clicked") : stood,
                                          shown.isEmpty() ? QString() : QStringLiteral(", showed ") + shown.join(u'/'),
                                          fromBill.isEmpty() ? QString() : QStringLiteral(", from ") + fromBill,
                                          dlg.messages.size() > said ? QStringLiteral(", said ") + dlg.messages.mid(said).join(u'/') : QString());
                        dropEdits(doc);
                        if (compared > before)
                            break;
                    }
                    const char *reason = reasonOf(edition, name, command);
                    if (compared > before) {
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
        for (const Unreached &u : kUnreached) {
            if (!*u.window)
                continue;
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
        qInfo("CopyRoadsHeaderTest %s: %lld of %d copy and push roads reached, %d header texts compared; %d left with a listed "
              "reason (%s); %lld left without one: %s",
              qPrintable(edition), qlonglong(reached.size()), commands, compared, leftCount, qPrintable(why.join(QStringLiteral("; "))),
              qlonglong(unreasoned.size()), qPrintable(unreasoned.join(QStringLiteral(", "))));
        qInfo("reached: %s", qPrintable(reached.join(QStringLiteral(", "))));
        wrong.removeDuplicates();
        for (const QString &w : std::as_const(wrong))
            qInfo("%s", qPrintable(w));
        QVERIFY(commands > 10);
        QCOMPARE(int(reached.size()) + leftCount + int(unreasoned.size()), commands);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY2(unreasoned.isEmpty(), qPrintable(QStringLiteral("no header reached, no reason listed: ") + unreasoned.join(QStringLiteral(", "))));
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed as not reached, reached: ") + stale.join(QStringLiteral(", "))));
    }
};

TAVREL_TEST(CopyRoadsHeaderTest);
#include "CopyRoadsHeaderTest.moc"
