/*
 * Holds the steps that sales document windows share: drop-down lists, the customer's receivables,
 * payment terms and currency, typed figures, line totals, the check of a stored bill during a
 * save, and the push into a receipt. The functions keep no state between calls and work on the
 * widgets, data sets and connection passed in. Other windows are reached by their registered class
 * name, and several functions quietly do nothing when that window is not registered. Header values
 * are set without posting, so the save stays with the calling window.
 */
#include "sales/SalesDocumentPicks.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "core/PopupHelpers.h"
#include "core/TextUtils.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/ColumnMap.h"
#include "masterdata/PriceStockLookups.h"
#include "masterdata/BaseData_Partners.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_Rules.h"
#include <QAbstractButton>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace sales {

// "010-1" and "139" give "010-1/139"; if one is blank the other comes back alone, without the
// slash, and two blanks give an empty string.
QString JoinPhoneNumbers(const QString &office, const QString &mobile)
{
    const QString o = office.trimmed(), m = mobile.trimmed();
    if (!o.isEmpty() && !m.isEmpty())
        return o + u'/' + m;
    return o.isEmpty() ? m : o;
}

// Shows a list chosen by number under the anchor. The number is also stored as listNo, so a
// handler shared by several lists can tell which one is open. An anchor that is not a line edit
// passes an empty current text.
void ShowSalesList(int no, widgets::DataGrid *grid, QWidget *anchor, QWidget *window)
{
    const QPoint at = anchor->mapTo(window, QPoint(0, 0));
    const auto *edit = qobject_cast<const QLineEdit *>(anchor);
    const QString current = edit ? edit->text() : QString();
    grid->setProperty("listNo", no);
    // The grid is reused between lists, so the former data set and columns go first; otherwise the
    // columns of the previous list would remain.
    grid->setDataSet(nullptr);
    grid->clearColumns();
    const SalesListStatement s = NumberedListStatement(no);
    ShowDropDownGrid(no, grid, s.sql, current, at, anchor->width(), no != 2, s.params);
}

// The variant for lists named by the enum: tag is only the number stored on the grid and passed
// on, while list and customerId decide the statement. The caller supplies the current text, and a
// width of 0 or less means the anchor's own width.
void ShowSalesList(int tag, SalesList list, widgets::DataGrid *grid, QWidget *anchor, QWidget *window,
                   const QString &customerId, const QString &current, int width)
{
    const QPoint at = anchor->mapTo(window, QPoint(0, 0));
    grid->setProperty("listNo", tag);
    grid->setDataSet(nullptr);
    grid->clearColumns();
    const SalesListStatement s = ListStatement(list, customerId);
    ShowDropDownGrid(tag, grid, s.sql, current, at, width > 0 ? width : anchor->width(), false, s.params);
}

void OpenDueReceivables(const QString &customerId)
{
    const QString cls = QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm");
    if (!IsWindowRegistered(cls))
        return;
    QWidget *w = EnsureRegisteredWindow(cls);
    if (!w)
        return;
    // Both properties are set before the window runs modally, so they are in place when it is
    // shown. The day is passed as text in year-month-day form.
    w->setProperty("CustomerId", customerId.trimmed());
    w->setProperty("JzDate", LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    DialogService::current().execModal(w);
}

// Deletes the button and returns null if the receivables window is not registered, so the caller
// must go on with the returned pointer and drop its own. customerOf is called at each click, not
// now, and therefore sees the customer of that moment; whatever it captures has to live as long as
// the button.
QToolButton *DueReceivablesButton(QToolButton *button, const std::function<QString()> &customerOf)
{
    if (!IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"))) {
        delete button;
        return nullptr;
    }
    button->setText(QStringLiteral("未清"));
    QObject::connect(button, &QToolButton::clicked, button, [customerOf] { OpenDueReceivables(customerOf()); });
    return button;
}

// Copies a picked payment-terms row into the header. The row whose first field is NewRowMarker is
// no real choice: it opens the window for making terms, and false tells the caller that the header
// was not changed.
bool ApplyPaymentTermsRow(db::DataSet &m, const db::DataSet &row)
{
    if (row.field(0)->asString() == NewRowMarker) {
        // The payment-condition window, titled for the payment conditions it makes.
        OpenRegisteredWindowAs(QStringLiteral("TBaseData_PayConditionFrm"), QStringLiteral("付款"));
        return false;
    }
    // Only a browsing header needs switching to edit; one already being inserted or edited stays
    // in that state. The values are left unposted.
    if (m.state() == db::DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstrFkModeid"), row.value(QStringLiteral("PCName")));
    m.setValue(QStringLiteral("fdblFkTs"), row.value(QStringLiteral("PCDate")));
    m.setValue(QStringLiteral("fstrFkMode"), row.value(QStringLiteral("Pcfashion")));
    m.setValue(QStringLiteral("fdblFkMonth"), row.value(QStringLiteral("fdbl1")));
    return true;
}

// A blank customer leaves both boxes as they are, including figures shown for an earlier customer.
void FillReceivableBoxes(db::Connection &con, const QString &customerId, QLineEdit *ysk, QLineEdit *dqys)
{
    if (customerId.trimmed().isEmpty())
        return;
    const Receivables r = CustomerReceivables(con, customerId.trimmed(), LoginDate);
    // Fifteen significant digits hide binary rounding noise: a sum of 0.1 and 0.2 shows as 0.3,
    // and 1200 shows without decimals.
    ysk->setText(QString::number(r.closing, 'g', 15));
    dqys->setText(QString::number(r.due, 'g', 15));
}

// Sorts the text in a cell editor into three outcomes: still being typed (the result as
// constructed), a number, or refused. A refusal shows a message and puts the kept value back into
// the editor. A full-width stop counts as a decimal point, so "12。5" is rewritten in the editor
// and parsed as 12.5.
TypedFigure ReadTypedFigure(widgets::DataGrid *grid, const QString &typed, const QVariant &kept)
{
    TypedFigure out;
    QString t = typed;
    if (t.contains(QStringLiteral("。"))) {
        t.replace(QStringLiteral("。"), QStringLiteral("."));
        grid->setEditorText(t);
    }
    // "12.", "+" and "-" may be the start of a number, so they return without a message; refusing
    // them would make it impossible to type 12.5 or -3 one key at a time.
    const QString bare = t.trimmed();
    if (bare.endsWith(u'.') || bare == QLatin1String("+") || bare == QLatin1String("-"))
        return out;
    bool ok = false;
    out.value = ParseTypedNumber(bare, &ok);
    if (ok) {
        out.kind = TypedFigure::Kind::Number;
        return out;
    }
    out.kind = TypedFigure::Kind::Refused;
    out.value = 0;
    {
        const widgets::GridColumn *c = grid->column(grid->currentColumn());
        ShowMsg(c ? QStringLiteral("“%1”只能输入数字").arg(c->lowerTitle().trimmed()) : QStringLiteral("请输入数字"));
    }
    const bool keptEmpty = !kept.isValid() || kept.isNull() || kept.toString().trimmed().isEmpty();
    grid->setEditorText(keptEmpty ? QString() : QString::number(kept.toDouble(), 'g', 15));
    return out;
}

namespace {
// Watches a button and its menu, and disables the button whenever it is enabled while available()
// says there is nothing to offer. The button owns the guard, so both go together. The menu pointer
// is only compared after the constructor, never dereferenced.
class EmptyMenuGuard : public QObject
{
public:
    EmptyMenuGuard(QAbstractButton *button, std::function<bool()> available, QObject *menu)
        : QObject(button), m_button(button), m_menu(menu), m_available(std::move(available))
    {
        button->installEventFilter(this);
        if (menu)
            menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Disabling the button from here sends a further EnabledChange to this filter; the
        // isEnabled test is false by then, which ends the recursion.
        const QEvent::Type t = event->type();
        const bool check = (watched == m_button && t == QEvent::EnabledChange)
                           || (watched == m_menu && (t == QEvent::ActionChanged || t == QEvent::ActionAdded
                                                     || t == QEvent::ActionRemoved));
        // The base turns the button on again by the bill's state; an item added later leaves it
        // to the base's next update.
        if (check && m_button->isEnabled() && !m_available())
            m_button->setEnabled(false);
        // The event is only observed; returning true would keep it from the button or the menu.
        return false;
    }

private:
    QAbstractButton *m_button;
    QObject *m_menu;
    std::function<bool()> m_available;
};
} // namespace

void KeepOffWhileEmpty(QAbstractButton *button, std::function<bool()> available, QObject *menu)
{
    // Evaluated first, because the next line moves available away and leaves nothing to call here.
    // The change events cover only later changes, so the present state has to be tested once by
    // hand.
    const bool offNow = button->isEnabled() && !available();
    new EmptyMenuGuard(button, std::move(available), menu);
    if (offNow)
        button->setEnabled(false);
}

// Compares the stored bill with what the window loaded and stops the save if it has been deleted,
// is no longer "未定", has a non-zero second column, or carries another version. If version 7 was
// loaded and 8 is stored, someone saved in between. Each db::abort must leave the function, since
// the lines after it rely on a row having been read.
void CheckStoredBillInSave(db::Connection &con, const QString &table, const QString &keyField, const QString &stateField, const QString &billNo,
                           int loadedVersion)
{
    // Table and column names cannot be bound as parameters, so only letters, digits and
    // underscores are let through, with no digit first. A name qualified with a dot throws. The
    // bill number is bound.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &name : {table, keyField, stateField})
        if (!plain.match(name).hasMatch())
            throw std::invalid_argument("CheckStoredBillInSave: not a plain name");
    auto r = con.exec(StoredBillForSaveSql(table, keyField, stateField), {{QStringLiteral("no"), billNo}});
    if (!r.next()) {
        ShowMsg(QStringLiteral("此单据已删除，请刷新列表!"));
        db::abort();
    }
    if (r.value(0).toString().trimmed() != QStringLiteral("未定") || r.value(1).toInt() != 0) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        db::abort();
    }
    if (r.value(2).toInt() != loadedVersion) {
        ShowMsg(QStringLiteral("单据已被其他用户修改，请重新打开后再保存"));
        db::abort();
    }
}

void OpenCustomerCard(const QString &customerId, int page)
{
    OpenPartnerCard(QStringLiteral("TBaseData_CustomerCard_DocuFrm"), QStringLiteral("fstrCustomerID"), customerId.trimmed(), page);
}

LineSums SumLinesWithCurrent(const db::DataSet &d, const QString &moneyField, const QString &taxField)
{
    LineSums sums;
    // An empty data set uses -1, which also switches off the addition after the loop.
    const int current = d.isEmpty() ? -1 : d.value(QStringLiteral("fintOrder")).toInt();
    const int iOrder = d.fieldIndex(QStringLiteral("fintOrder"));
    const int iMoney = d.fieldIndex(moneyField);
    const int iTax = d.fieldIndex(taxField);
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.valueAt(r, iOrder).toInt() == current)
            continue;
        sums.money += d.valueAt(r, iMoney).toDouble();
        sums.tax += d.valueAt(r, iTax).toDouble();
    }
    if (current >= 0) {
        sums.money += d.value(moneyField).toDouble();
        sums.tax += d.value(taxField).toDouble();
    }
    return sums;
}

} // namespace sales

// ---------------------------------------------------------------- push into the receipt

namespace sales {

// Fills a new receipt from a sales bill and shows it modally. False means nothing was shown: the
// window is missing, the user declined the follow-up warning, or the bill yielded no customer.
// True says only that the receipt was run, not that it was saved.
bool PushToReceipt(QWidget *source, db::Connection &con, const QString &sourceType, const QString &billNo)
{
    const QString receiptClass = QStringLiteral("TFinan_Gathering_DocuFrm");
    if (!IsWindowRegistered(receiptClass))
        return false;
    // The warning about an existing follow-up is asked for only where this view exists in the
    // database; without it the push goes on unasked.
    if (RelationExists(con, QStringLiteral("CWGL_SKD_VIEW"))) {
        const QString warning = GetFollowUpWarning(sourceType, billNo, QStringLiteral("SKD"));
        if (!warning.isEmpty() && !AskYesNo(warning))
            return false;
    }
    auto *w = RegisteredDocumentWindow(receiptClass);
    if (!w)
        return false;
    // Built before the receipt is touched, so a bill without a customer leaves the receipt
    // window's data as it was.
    const ReceiptPush p = BuildReceiptPush(con, sourceType, billNo, LoginDate);
    if (p.customerId.isEmpty())
        return false;
    db::DataSet &rm = *w->master();
    db::DataSet &rl = *w->detail();
    if (!rm.isActive())
        rm.open();
    // An edit still open in the receipt window is discarded here, so that append starts from a
    // settled header.
    if (rm.isEditing())
        rm.cancel();
    rm.append();
    rm.setValue(QStringLiteral("fstrBillType"), QStringLiteral("客户"));
    rm.setValue(QStringLiteral("fstrCustomerId"), p.customerId);
    rm.setValue(QStringLiteral("fstrCustomername"), p.customerName);
    rm.setValue(QStringLiteral("fstrLinkTel"), p.phone);
    rm.setValue(QStringLiteral("fstrLinkMan"), p.contact);
    rm.setValue(QStringLiteral("fstrRMBType"), p.currency);
    rm.setValue(QStringLiteral("fdblRMBHL"), p.rate);
    rm.setValue(QStringLiteral("fdblBaseRMBHL"), p.baseRate);
    rm.setValue(QStringLiteral("fstrBaseRMBType"), p.baseCurrency);
    rm.setValue(QStringLiteral("fdbl1"), p.amount);
    // The advance goes into a control found by its object name, as text with two decimals: 1234.5
    // becomes "1234.50". Without that control the value is left out.
    if (QObject *adv = w->findChild<QObject *>(QStringLiteral("DBNumberEditEh2")))
        adv->setProperty("text", QString::number(p.advance, 'f', 2));
    // The new receipt's own empty lines give way to the pushed ones.
    while (!rl.isEmpty()) {
        rl.last();
        rl.deleteRecord();
    }
    for (const ReceiptLine &l : p.lines) {
        rl.append();
        rl.setValue(QStringLiteral("fstr4"), l.kind);
        rl.setValue(QStringLiteral("fstrSrcid"), l.sourceNo);
        // The order number is written only if there is one and the receipt's detail has such a
        // field.
        if (!l.orderNo.isEmpty() && rl.findField(QStringLiteral("fstrDdId")))
            rl.setValue(QStringLiteral("fstrDdId"), l.orderNo);
        rl.setValue(QStringLiteral("fdatBillDate"), l.billDate);
        rl.setValue(QStringLiteral("fdblBillMoney"), l.billMoney);
        rl.setValue(QStringLiteral("fdblBalanceMoney"), l.balance);
        if (l.received != 0)
            rl.setValue(QStringLiteral("fdblSkMoney"), l.received);
        rl.setValue(QStringLiteral("fDatGathering"), l.gatheringDate);
        // Each line is posted before the next append, so only one line is being inserted at a
        // time.
        rl.post();
    }
    rl.first();
    if (source)
        w->move(source->pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
    return true;
}

// ---------------------------------------------------------------- the customer

void TakeCustomerCurrency(db::DataSet &header, const QString &currencyName)
{
    // The name is first turned into a code, and the rate is looked up by that code. The same pair
    // fills the document currency and the base currency, so both start out equal.
    const QString currency = GetCurrencyCode(currencyName);
    const double rate = GetExchangeRate(currency);
    header.setValue(QStringLiteral("fstrRMBType"), currency);
    header.setValue(QStringLiteral("fdblRMBHL"), rate);
    header.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    header.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
}

// F3 in the price column opens the price history for the current customer and item. The lambda
// copies the field names because it outlives this call, and w as context ends the connection with
// the window. The customer and item are read at the key press, so they follow the current line;
// other keys or columns, or an empty header or detail, are left to the grid.
void OfferPriceHistory(TVazozodarir_OperationDocuFrm *w, const QString &priceField, const QString &itemField,
                       const QString &nameField, TMarket_CustomerPrice_ListRepFrm::Source source)
{
    QObject::connect(w->DBGridEh1, &widgets::DataGrid::keyPressed, w, [=](QKeyEvent *e) {
        widgets::GridColumn *c = w->DBGridEh1->column(w->DBGridEh1->currentColumn());
        db::DataSet *m = w->master();
        db::DataSet *d = w->detail();
        if (e->key() != Qt::Key_F3 || !c || c->fieldName().compare(priceField, Qt::CaseInsensitive) != 0 || !m->isActive()
            || m->isEmpty() || d->isEmpty())
            return;
        e->accept();
        ShowCustomerPriceHistory(w, m->value(QStringLiteral("fstrCustomerID")).toString().trimmed(),
                                 d->value(itemField).toString().trimmed(),
                                 source,
                                 d->value(nameField).toString().trimmed());
    });
}

// Having no receipt and having no receipt window end in the same message, since both leave w null;
// the window is looked up only when a receipt number was found.
void OpenReceiptOf(db::Connection &con, const QString &billNo)
{
    const QString receipt = ReceiptOfBill(con, billNo);
    TVazozodarir_OperationDocuFrm *w = receipt.isEmpty() ? nullptr : RegisteredDocumentWindow(QStringLiteral("TFinan_Gathering_DocuFrm"));
    if (!w) {
        ShowMsg(QStringLiteral("没有相对应的收款单"));
        return;
    }
    ShowVisibleBill(w, receipt);
}

} // namespace sales
