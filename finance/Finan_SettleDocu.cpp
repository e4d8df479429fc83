#include "finance/Finan_SettleDocu.h"
#include "finance/Finan_Gathering_Rules.h"
#include "finance/Finan_Payment_Rules.h"
#include "core/AuditAfterSave.h"
#include "core/DocumentWiring.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/PriceStockLookups.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

using db::DataSet;
using docfields::named;
using docfields::num;
using docfields::str;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
} // namespace

SettleSide TFinan_SettleDocuFrm::SideOf(settle::Ledger ledger)
{
    const bool receipt = ledger == settle::Ledger::Receivable;
    const auto pick = [receipt](const char *receiptText, const char *paymentText) {
        return QString::fromUtf8(receipt ? receiptText : paymentText);
    };
    SettleSide s;
    s.ledger = ledger;
    s.keyField = pick("SKD", "FKD");
    s.masterTable = pick("SaleSettleMaster", "StockSettleMaster");
    s.detailStructure = receipt ? settle::ReceiptLinesTable() : settle::PaymentLinesTable();
    s.stateField = pick("fstr1", "fstrManualID");
    s.payerIdField = pick("fstrCustomerID", "fstrSupplyID");
    s.payerNameField = pick("fstrCustomerName", "fstrSupplyName");
    s.columns.writeOff = pick("fdblSkMoney", "fdblFKMoney");
    s.columns.matched = pick("fstrMemo", "fstr1");
    s.isAdvance = receipt ? settle::IsReceiptAdvanceKind : settle::IsPaymentAdvanceKind;
    s.advanceKind = settle::AdvanceKind(ledger);
    s.customerMap = receipt ? &settle::kCustomerToReceipt : &settle::kCustomerToPayment;
    s.supplierMap = receipt ? &settle::kSupplierToReceipt : &settle::kSupplierToPayment;
    s.staffMap = receipt ? &settle::kStaffToReceipt : &settle::kStaffToPayment;
    s.adjustQuestion = pick("你确定调整未清应收吗?", "你确定调整未清应付吗?");
    s.adjustClass = pick("TFinan_NotSettleReceivable_DocuFrm", "TFinan_NotPayement_DocuListRepFrm");
    s.adjustMissingMsg = pick("未清应收调整尚未提供", "未清应付调整尚未提供");
    s.settleClass = pick("TFinan_Qathering_DocuFrm", "TFinan_Payment2_DocuFrm");
    s.settleMissingMsg = pick("收款结算尚未提供", "付款方式窗口尚未提供");
    s.auditBySettlementMsg = pick("收款单由“收款”审核：请点“收款”录入收款方式，合计达到单据金额时即审核",
                                  "有金额的付款单由“付款”审核：请点“付款”录入付款方式，合计达到单据金额时即审核");
    s.settleRight = pick("Finan_Gathering_DocuFrm_SkAct", "Finan_Payment_DocuFrm_FkAct");
    s.moneyIn = receipt;
    // The payment says nothing when its money lines' view is missing.
    s.moneyLinesMissingMsg = pick("收款明细尚未提供", "");
    s.advancesClass = pick("TFinan_AheadGathering_ListRepFrm", "TFinan_AdvanceDetail_ListRepFrm");
    s.advancesMissingMsg = pick("预收款明细尚未提供", "");
    // The purchase invoice opens once its window is part of the program.
    s.sourceWindows = receipt ? QMap<QString, QString>{{QStringLiteral("CKD"), QStringLiteral("TMarket_DeliverGoods_DocuFrm")},
                                                       {QStringLiteral("SSD"), QStringLiteral("TMarket_Invoice_DocuFrm")}}
                              : QMap<QString, QString>{{QStringLiteral("RKD"), QStringLiteral("TPurc_InStorage_DocuFrm")},
                                                       {QStringLiteral("CFD"), QStringLiteral("TPurc_Invoice_EdtFrm")}};
    return s;
}

TFinan_SettleDocuFrm::TFinan_SettleDocuFrm(settle::Ledger ledger, QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent), m_side(SideOf(ledger))
{
    resize(842, 546);
    auto *md = MasterDetailDataSet1;
    md->KeyField = m_side.keyField;
    md->MasterTableName = m_side.masterTable;
    md->TableStructor = {m_side.detailStructure};
    StateField = m_side.stateField;
    NameField = m_side.payerNameField;
    // A supplier's or staff member's bill may have no lines, nor has a pure advance: the
    // window's own save checks decide.
    LinesRequired = false;
    // Money lines are recorded under the number a new bill shows before it is saved, so the
    // number is drawn at once and the first save keeps it (drawing again would skip one).
    KeepInsertNumber = true;
}

bool TFinan_SettleDocuFrm::rightHeld(const QString &action)
{
    return !MainAction(action) || MainActionEnabled(action);
}

bool TFinan_SettleDocuFrm::hasBill() const
{
    return master() && master()->isActive() && !master()->isEmpty();
}

bool TFinan_SettleDocuFrm::closedForChange()
{
    if (master()->state() == DataSet::State::Insert || isOpenBill())
        return false;
    ShowMsg(kClosedMsg);
    return true;
}

bool TFinan_SettleDocuFrm::requireOpen()
{
    if (!hasBill() || closedForChange())
        return false;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

bool TFinan_SettleDocuFrm::beginLineTyping()
{
    if (!hasBill() || detail()->isEmpty() || !requireOpen())
        return false;
    if (!detail()->isEditing())
        detail()->edit();
    return true;
}

void TFinan_SettleDocuFrm::showMatchList(widgets::DataGrid *grid, const QString &sql, const QVariantMap &params)
{
    constexpr int kMatchList = 2;
    constexpr int kListWidth = 135;
    widgets::GridColumn *matched = DBGridEh1->columnByField(m_side.columns.matched);
    if (!matched)
        return;
    // Under the cell of the line it matches (a drop-down goes one list line, 16 pixels, below
    // the point it is given).
    constexpr int kListLine = 16;
    widgets::GridView *view = DBGridEh1->view();
    const QRect cell = view->visualRect(DBGridEh1->model()->index(detail()->currentRow(), DBGridEh1->columnIndex(matched)));
    const QPoint at = view->viewport()->mapTo(this, QPoint(cell.left(), cell.bottom() + 1 - kListLine));
    grid->setProperty("listNo", kMatchList);
    grid->setDataSet(nullptr);
    grid->clearColumns();
    ShowDropDownGrid(kMatchList, grid, sql, detail()->value(m_side.columns.matched).toString().trimmed(), at,
                     kListWidth, false, params);
    if (grid->columnCount() < 2)
        return;
    grid->column(0)->setWidth(95);
    grid->column(1)->setVisible(true);
    grid->column(1)->setWidth(40);
    // The clerk picks the bill by its number and amount: both show whole, whatever the font.
    grid->fitColumnsToContent();
    int width = 2 * grid->view()->frameWidth() + 2;
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i)->isVisible())
            width += grid->column(i)->width();
    if (grid->view()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += grid->view()->verticalScrollBar()->sizeHint().width();
    QRect r = grid->geometry();
    r.setWidth(std::max(width, kListWidth));
    // Kept inside the window, its right edge drawn in when the cell lies near the window's edge.
    if (r.right() >= this->width())
        r.moveLeft(std::max(0, this->width() - r.width()));
    grid->setGeometry(r);
}

QString TFinan_SettleDocuFrm::payerId() const
{
    return hasBill() ? master()->value(m_side.payerIdField).toString().trimmed() : QString();
}

QVariant TFinan_SettleDocuFrm::lineValue(int row, const QString &field) const
{
    const DataSet &d = *detail();
    if (row == d.currentRow())
        return d.value(field);
    return d.valueAt(row, d.fieldIndex(field));
}

QList<settle::SettleLine> TFinan_SettleDocuFrm::lines()
{
    return settle::ReadLines(*detail(), m_side.columns);
}

QList<settle::SettleLine> TFinan_SettleDocuFrm::linesAsTyped()
{
    DataSet &d = *detail();
    QList<settle::SettleLine> lines = settle::ReadLines(d, m_side.columns);
    if (d.isEditing() && d.currentRow() >= 0 && d.currentRow() < lines.size()) {
        settle::SettleLine &l = lines[d.currentRow()];
        l.kind = str(d, "fstr4");
        l.balance = num(d, "fdblBalanceMoney");
        l.writeOff = d.value(m_side.columns.writeOff).toDouble();
        l.matched = d.value(m_side.columns.matched).toString().trimmed();
    }
    return lines;
}

void TFinan_SettleDocuFrm::roundWriteOffWhenPosted()
{
    auto earlier = MasterDetailDataSet1->DetailBeforePost;
    const QString column = m_side.columns.writeOff;
    MasterDetailDataSet1->DetailBeforePost = [earlier, column](DataSet &d) {
        if (earlier)
            earlier(d);
        const QVariant v = d.value(column);
        if (!v.isNull())
            d.setValue(column, RoundMoney(v.toDouble()));
    };
}

bool TFinan_SettleDocuFrm::isAdvanceLine(int row) const
{
    return row >= 0 && row < detail()->recordCount() && m_side.isAdvance(lineValue(row, QStringLiteral("fstr4")).toString().trimmed());
}

void TFinan_SettleDocuFrm::showMatchButtonOnAdvanceLines()
{
    widgets::GridColumn *c = DBGridEh1->columnByField(m_side.columns.matched);
    if (!c)
        return;
    const bool advance = isAdvanceLine(detail()->currentRow());
    QList<widgets::EditButton> buttons = c->editButtons();
    if (!buttons.isEmpty() && buttons[0].visible != advance) {
        buttons[0].visible = advance;
        c->setEditButtons(buttons);
        // The cell's editor opens as the grid reaches the line, before the line is current here:
        // one open in the column is opened again with the line's button.
        const int column = DBGridEh1->columnIndex(c);
        QMetaObject::invokeMethod(this, [this, column] {
            if (DBGridEh1->isEditorOpen() && DBGridEh1->currentColumn() == column) {
                DBGridEh1->closeEditor();
                DBGridEh1->openEditor();
            }
        }, Qt::QueuedConnection);
    }
}

bool TFinan_SettleDocuFrm::payerFixedByLines()
{
    for (int r = 0; r < detail()->recordCount(); ++r) {
        if (!lineValue(r, QStringLiteral("fstrSrcId")).toString().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("已经输入凭证,不能更换") + str(*master(), "fstrBillType"));
            return true;
        }
    }
    return false;
}

void TFinan_SettleDocuFrm::appendItems(const QList<settle::OpenItem> &items)
{
    DataSet &d = *detail();
    for (const settle::OpenItem &i : items) {
        d.append();
        d.setValue(QStringLiteral("fstr4"), i.kind);
        d.setValue(QStringLiteral("fstrSrcId"), i.source);
        d.setValue(QStringLiteral("fdatBillDate"), i.date);
        d.setValue(QStringLiteral("fdblBillMoney"), i.amount);
        d.setValue(QStringLiteral("fdblBalanceMoney"), i.balance);
        d.setValue(QStringLiteral("fDatGathering"), i.due);
        if (!i.orderNo.isEmpty())
            d.setValue(QStringLiteral("fstrDdId"), i.orderNo);
        d.post();
    }
    d.first();
}

void TFinan_SettleDocuFrm::clearLines(bool quiet)
{
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    if (quiet)
        d.disableControls();
    while (!d.isEmpty()) {
        d.last();
        d.deleteRecord();
    }
    DetailRowsDeleted = true;
}

void TFinan_SettleDocuFrm::renumberLines()
{
    DataSet &d = *detail();
    const int idx = d.fieldIndex(QStringLiteral("fintOrder"));
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.valueAt(r, idx).toInt() == r + 1)
            continue;
        d.moveTo(r);
        d.edit();
        d.setValue(QStringLiteral("fintOrder"), r + 1);
        d.post();
    }
}

bool TFinan_SettleDocuFrm::takeCustomerRow(const QString &customerId)
{
    return takePartyRow(settle::ReadCustomer(*MasterDetailDataSet1->Connection, customerId), m_side.customerMap, "fstrBbtype");
}

bool TFinan_SettleDocuFrm::takeSupplierRow(const QString &supplierId)
{
    return takePartyRow(settle::ReadSupplier(*MasterDetailDataSet1->Connection, supplierId), m_side.supplierMap, "fstrHb");
}

bool TFinan_SettleDocuFrm::takeStaffRow(const QString &clerkId)
{
    return takePartyRow(settle::ReadStaff(*MasterDetailDataSet1->Connection, clerkId), m_side.staffMap, nullptr);
}

bool TFinan_SettleDocuFrm::takePartyRow(const std::optional<QVariantMap> &row, const docform::ColumnMap *map,
                                        const char *currencyColumn)
{
    if (!row || !map)
        return false;
    docform::ApplyColumnMap(*map, *row, *master());
    if (!currencyColumn) {
        setCurrency(DefaultCurrencyCode, 1.0);
        return true;
    }
    const QString currency = GetCurrencyCode(row->value(QLatin1String(currencyColumn)).toString());
    setCurrency(currency, GetExchangeRate(currency));
    return true;
}

QString TFinan_SettleDocuFrm::pickPartyCode(const QString &kind)
{
    const bool customer = kind == QStringLiteral("客户");
    const bool staff = kind == QStringLiteral("员工");
    const DataSet *row = PickRegistered(customer ? QStringLiteral("TChoice_CustomerFrm")
                                        : staff  ? QStringLiteral("TChoice_StaffFrm")
                                                 : QStringLiteral("TChoice_SupplyFrm"));
    if (!row)
        return QString();
    return row->value(customer ? QStringLiteral("fstrCustomerID") : staff ? QStringLiteral("fstrClerkID") : QStringLiteral("fstrSupplyID"))
        .toString()
        .trimmed();
}

void TFinan_SettleDocuFrm::takeTypedPayerCode(widgets::DbEdit *box, std::function<bool(const QString &)> take)
{
    // The payer's kind is the bill's: a customer, a supplier or a member of staff.
    auto kind = [this] {
        const QString k = str(*master(), "fstrBillType");
        return k.isEmpty() ? QStringLiteral("供应商") : k;
    };
    auto known = [this, kind](const QString &code) {
        db::Connection &con = *MasterDetailDataSet1->Connection;
        const QString k = kind();
        return k == QStringLiteral("客户")   ? settle::ReadCustomer(con, code).has_value()
               : k == QStringLiteral("员工") ? settle::ReadStaff(con, code).has_value()
                                              : settle::ReadSupplier(con, code).has_value();
    };
    docform::TakeTypedCode(box, {kind, known, std::move(take), QString()});
}

void TFinan_SettleDocuFrm::openPartyCard(const QString &cls, const QString &keyField, const QString &code)
{
    if (code.isEmpty() || !IsWindowRegistered(cls))
        return;
    if (qobject_cast<TPartnerCardFrm *>(EnsureRegisteredWindow(cls))) {
        OpenPartnerCard(cls, keyField, code);
        return;
    }
    QWidget *w = EnsureRegisteredWindow(cls);
    w->setProperty("ClerkId", code); // the staff card finds its row itself
    DialogService::current().execModal(w);
}

QVariant TFinan_SettleDocuFrm::advanceBalance(bool auditedOnly)
{
    return settle::AdvanceBalance(*MasterDetailDataSet1->Connection, m_side.ledger, payerId(), auditedOnly);
}

void TFinan_SettleDocuFrm::setCurrency(const QString &currency, double rate)
{
    DataSet &m = *master();
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
}

// ---------------------------------------------------------------- write-offs

void TFinan_SettleDocuFrm::CopyBalance()
{
    if (!hasBill() || detail()->isEmpty())
        return;
    if (!requireOpen())
        return;
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(m_side.columns.writeOff, RoundMoney(num(d, "fdblBalanceMoney")));
    recomputeFromLines();
}

void TFinan_SettleDocuFrm::allocateOver(double amount)
{
    DataSet &m = *master();
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    const settle::Allocation a = settle::Allocate(lines(), amount, m_side.isAdvance);
    settle::WriteWriteOffs(d, m_side.columns, a.writeOffs);
    if (a.advance) {
        m.setValue(QStringLiteral("fbitFk"), 1);
        m.setValue(QStringLiteral("fdbl3"), RoundMoney(a.remaining));
        m.setValue(QStringLiteral("fdbl4"), RoundMoney(a.remaining));
    }
    d.first();
}

settle::SaveInput TFinan_SettleDocuFrm::saveInput(DataSet &ds)
{
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    settle::SaveInput in;
    in.payerId = ds.value(m_side.payerIdField).toString().trimmed();
    in.payerName = ds.value(m_side.payerNameField).toString().trimmed();
    in.payerKind = str(ds, "fstrBillType");
    in.advanceTicked = ds.fieldByName(QStringLiteral("fbitFk"))->asBoolean();
    in.advance = num(ds, "fdbl3");
    in.amount = num(ds, "fdbl1");
    in.rate = num(ds, "fdblRMBHL");
    in.lines = lines();
    return in;
}

// ---------------------------------------------------------------- adjustment

void TFinan_SettleDocuFrm::AdjustLine()
{
    if (!hasBill() || detail()->isEmpty())
        return;
    DataSet &d = *detail();
    const QString sourceKind = str(d, "fstr4");
    if (sourceKind.isEmpty())
        return;
    if (!AskYesNo(m_side.adjustQuestion))
        return;
    const QString src = str(d, "fstrSrcId");
    if (sourceKind == m_side.advanceKind) {
        // An unused advance is closed at once: its remainder goes to 0 and the line leaves the
        // bill, which must be open to lose the line.
        if (!requireOpen())
            return;
        settle::CloseAdvance(*MasterDetailDataSet1->Connection, m_side.ledger,
                             {payerId(), src, QDateTime(LoginDate, QTime(0, 0)), LoginUserName});
        d.deleteRecord();
        DetailRowsDeleted = true;
        advanceClosed(src);
        return;
    }
    if (!IsWindowRegistered(m_side.adjustClass)) {
        ShowMsg(m_side.adjustMissingMsg);
        return;
    }
    QWidget *w = EnsureRegisteredWindow(m_side.adjustClass);
    w->setProperty("AdjustSourceType", sourceKind);
    w->setProperty("AdjustBillNo", src);
    w->setProperty("AdjustPartyId", payerId());
    w->setProperty("AdjustAmount", QString::number(num(d, "fdblBalanceMoney"), 'f', 2));
    const QDate due = d.value(QStringLiteral("fDatGathering")).toDate();
    w->setProperty("AdjustDate", due.isValid() ? due.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    DialogService::current().execModal(w);
    if (w->property("Adjusted").toBool())
        reloadAfterAdjust();
}

// ---------------------------------------------------------------- money lines

void TFinan_SettleDocuFrm::moveMoneyLines(const QString &provisionalNo, const QString &finalNo)
{
    settle::MoveMoneyLines(*MasterDetailDataSet1->Connection, provisionalNo, finalNo, LoginUserId, LoginUserName);
}

void TFinan_SettleDocuFrm::deleteMoneyLinesWithBill()
{
    MasterDetailDataSet1->setInDeleteHook([this](const QString &no) {
        settle::DeleteMoneyLines(*MasterDetailDataSet1->Connection, no);
    });
}

bool TFinan_SettleDocuFrm::settleAllowed() const
{
    return rightHeld(m_side.settleRight);
}

QString TFinan_SettleDocuFrm::openSettlement()
{
    if (!hasBill() || master()->isEditing() || master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return QString();
    if (!IsWindowRegistered(m_side.settleClass)) {
        ShowMsg(m_side.settleMissingMsg);
        return QString();
    }
    const DataSet &m = *master();
    const QString no = m.value(m_side.keyField).toString().trimmed();
    QWidget *w = EnsureRegisteredWindow(m_side.settleClass);
    w->setProperty("CurrencyCaption", str(m, "fstrRMBType"));
    w->setProperty("SettleBillNo", no);
    w->setProperty("PayerCaption", m.value(m_side.payerNameField).toString().trimmed());
    w->setProperty("SettleMaker", str(m, "fstrMakePerson"));
    w->setProperty("SettleBillMoney", std::round(num(m, "fdblBillMoney") * 10000) / 10000);
    DialogService::current().execModal(w);
    return no;
}

void TFinan_SettleDocuFrm::refuseAuditOutsideSettlement()
{
    // A save only tries the audit in passing: it leaves the bill open without a word; the
    // clerk's own audit command is told where the bill is audited.
    if (!AuditFollowsSave())
        ShowMsg(m_side.auditBySettlementMsg);
    db::abort();
}

void TFinan_SettleDocuFrm::OpenMoneyLines()
{
    const QString cls = QStringLiteral("TFinan_PaymentMode_ListDetailFrm");
    if (!hasBill())
        return;
    if (!IsWindowRegistered(cls)) {
        if (!m_side.moneyLinesMissingMsg.isEmpty())
            ShowMsg(m_side.moneyLinesMissingMsg);
        return;
    }
    QWidget *w = EnsureRegisteredWindow(cls);
    w->setProperty("ViewBillNo", master()->value(m_side.keyField).toString().trimmed());
    w->setProperty("ViewBillMoney", num(*master(), "fdblBillMoney"));
    w->setProperty("ShowInMoney", m_side.moneyIn);
    DialogService::current().execModal(w);
}

void TFinan_SettleDocuFrm::OpenAdvances()
{
    if (!hasBill())
        return;
    if (!IsWindowRegistered(m_side.advancesClass)) {
        if (!m_side.advancesMissingMsg.isEmpty())
            ShowMsg(m_side.advancesMissingMsg);
        return;
    }
    QWidget *w = EnsureRegisteredWindow(m_side.advancesClass);
    w->setProperty("PartyId", payerId());
    DialogService::current().execModal(w);
}

void TFinan_SettleDocuFrm::openSourceBill()
{
    if (!hasBill() || detail()->isEmpty())
        return;
    const QString src = str(*detail(), "fstrSrcId");
    QString cls;
    for (auto it = m_side.sourceWindows.cbegin(); it != m_side.sourceWindows.cend() && cls.isEmpty(); ++it)
        if (src.startsWith(it.key(), Qt::CaseInsensitive))
            cls = it.value();
    if (cls.isEmpty() || !IsWindowRegistered(cls))
        return;
    auto *w = RegisteredDocumentWindow(cls);
    if (!w)
        return;
    if (!w->OpenBill(src))
        return;
    DialogService::current().execModal(w);
}

// ---------------------------------------------------------------- lines grid and header

bool TFinan_SettleDocuFrm::setMatchedDocument(const QString &document)
{
    if (!isAdvanceLine(detail()->currentRow()) || !requireOpen())
        return false;
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(m_side.columns.matched, document);
    return true;
}

void TFinan_SettleDocuFrm::wireLineGrid(std::function<void()> showMatch, std::function<void()> pressed)
{
    // A line with a source bill shows the row arrow at the left of its number: a press there (or
    // anywhere in the column) opens that bill.
    DBGridEh1->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        if (!cell.gridColumn || cell.gridColumn->fieldName() != QLatin1String("fstrSrcId") || cell.text.trimmed().isEmpty()) {
            cell.drawDefault();
            return;
        }
        const QRect full = cell.rect;
        cell.painter->fillRect(full, cell.background);
        cell.rect = full.adjusted(17, 0, 0, 0);
        cell.drawDefault();
        cell.rect = full;
        cell.painter->drawImage(QPoint(full.left() + 1, full.top() + (full.height() - 12) / 2), widgets::RowArrowImage());
    });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this, showMatch](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == m_side.columns.matched)
            showMatch();
    });
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this, pressed](int, int column, const QPoint &) {
        pressed();
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("fstrSrcId"))
            openSourceBill();
    });
    // The matched column's button follows the line the clerk stands on and its kind, on a new
    // bill as on a saved one.
    connect(detail(), &DataSet::currentChanged, this, [this] { showMatchButtonOnAdvanceLines(); });
    connect(detail(), &DataSet::rowsReset, this, [this] { showMatchButtonOnAdvanceLines(); });
    connect(detail(), &DataSet::fieldChanged, this, [this](db::Field *f) {
        if (f && f->name().compare(QLatin1String("fstr4"), Qt::CaseInsensitive) == 0)
            showMatchButtonOnAdvanceLines();
    });
    docform::OnFocusEntering(DBGridEh1, this, [this] {
        if (!hasBill() || !master()->isEditing()
            || (!payerId().isEmpty() && !master()->value(m_side.payerNameField).toString().trimmed().isEmpty()))
            return;
        ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
        // The clerk goes to the payer's code: left in the lines, the focus coming back from the
        // message would enter them again and bring the message back without end.
        for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
            if (e->isVisible() && e->dataField().compare(m_side.payerIdField, Qt::CaseInsensitive) == 0) {
                e->setFocus(Qt::OtherFocusReason);
                break;
            }
    });
    // A closed bill's grid refuses a typed figure in words: the document base says it.
}

TFinan_SettleDocuFrm::AdvancePanel TFinan_SettleDocuFrm::buildAdvancePanel(QWidget *parent, const char *amountName,
                                                                          const char *balanceName, const char *viewName,
                                                                          const char *viewText, const char *viewTip,
                                                                          const char *label, const char *balanceLabel)
{
    using docform::Kind;
    const docform::Header h = docform::BuildHeader(parent, {
        // caption     control       field    row col span kind          tag
        {label,        amountName,   "fdbl3",   0, 0, 1, Kind::Number},
        {balanceLabel, balanceName,  "",        0, 1, 1, Kind::Display},
        {"",           viewName,     "",        0, 1, 1, Kind::Button,   docform::WhileOpen, viewText, viewTip},
    }, "AdvancePnl");
    h.grid->setContentsMargins(0, 0, 0, 0);
    if (QLabel *l = h.label(amountName))
        l->setObjectName(QStringLiteral("AdvanceLab"));
    AdvancePanel a;
    a.panel = h.panel;
    a.amount = h.edit(amountName);
    a.balance = h.get<QLineEdit>(balanceName);
    a.view = h.button(viewName);
    return a;
}

void TFinan_SettleDocuFrm::buildLineColumns(const QList<LineColumn> &columns)
{
    for (const LineColumn &l : columns) {
        widgets::GridColumn *c = docfields::lineColumn(DBGridEh1, l.field, l.title, l.width, l.tag, l.readOnly);
        if (l.money)
            c->setFormatMarker(widgets::FormatMarker::Money);
        if (l.sum)
            c->setFooterKind(widgets::FooterKind::Sum);
        // Source and due dates are days: a source bill made at a time of day shows its day only.
        if (QLatin1String(l.field).startsWith(QLatin1String("fdat"), Qt::CaseInsensitive))
            c->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        if (QLatin1String(l.field) == m_side.columns.matched)
            c->addEditButton(widgets::EditButton{});
    }
    if (widgets::GridColumn *first = DBGridEh1->column(0)) {
        first->setFooterText(QStringLiteral("合计"));
        first->setFooterKind(widgets::FooterKind::Text);
    }
}

void TFinan_SettleDocuFrm::addLineActions(const char *adjustText, QAction *copyBefore, QAction *adjustBefore, QAction *&copyBalance,
                                          QAction *&adjust)
{
    // The lines come from the payer's open items: no empty line is added by hand, and nothing is
    // copied into or out of the bill.
    AddItm->setVisible(false);
    CopyToBtn->hide();
    CopyFromBtn->hide();
    copyBalance = named(new QAction(QStringLiteral("复制余额"), this), "CopyBalanceItm");
    adjust = named(new QAction(QString::fromUtf8(adjustText), this), "AdjustItm");
    PopupMenu1->insertAction(copyBefore, copyBalance);
    if (adjustBefore)
        PopupMenu1->insertAction(adjustBefore, adjust);
    else
        PopupMenu1->addAction(adjust);
    connect(copyBalance, &QAction::triggered, this, [this] { CopyBalance(); });
    connect(adjust, &QAction::triggered, this, [this] { AdjustLine(); });
}

widgets::DataGrid *TFinan_SettleDocuFrm::newDropDownGrid()
{
    auto *g = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(g);
    g->hide();
    return g;
}

void TFinan_SettleDocuFrm::bindHeader(QWidget *check)
{
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    if (auto *c = qobject_cast<widgets::DbCheckBox *>(check))
        c->setDataSet(master());
}
