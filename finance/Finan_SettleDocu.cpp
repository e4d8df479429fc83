#include "finance/Finan_SettleDocu.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "masterdata/PriceStockLookups.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DbEdit.h"
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <cmath>

using db::DataSet;
using docfields::named;
using docfields::num;
using docfields::str;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
} // namespace

TFinan_SettleDocuFrm::TFinan_SettleDocuFrm(const SettleSide &side, QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent), m_side(side)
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

void TFinan_SettleDocuFrm::showMatchList(widgets::DataGrid *grid, const QString &sql, const QVariantMap &params, const QPoint &at,
                                         int width)
{
    constexpr int kMatchList = 2;
    grid->setProperty("listNo", kMatchList);
    grid->setDataSet(nullptr);
    grid->clearColumns();
    ShowDropDownGrid(kMatchList, grid, sql, detail()->value(m_side.columns.matched).toString().trimmed(), at, width, false, params);
    if (grid->columnCount() >= 2) {
        grid->column(0)->setWidth(95);
        grid->column(1)->setVisible(true);
        grid->column(1)->setWidth(40);
    }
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

void TFinan_SettleDocuFrm::appendLine(const QString &kind, const QString &src, const QVariant &date, double amount,
                                      double balance, const QVariant &due, const QString &orderNo)
{
    DataSet &d = *detail();
    d.append();
    d.setValue(QStringLiteral("fstr4"), kind);
    d.setValue(QStringLiteral("fstrSrcId"), src);
    d.setValue(QStringLiteral("fdatBillDate"), date);
    d.setValue(QStringLiteral("fdblBillMoney"), amount);
    d.setValue(QStringLiteral("fdblBalanceMoney"), balance);
    d.setValue(QStringLiteral("fDatGathering"), due);
    if (!orderNo.isEmpty())
        d.setValue(QStringLiteral("fstrDdId"), orderNo);
    d.post();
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
    return takePartyRow(QStringLiteral("select fstrCustomerID, fstrCustomerName, fstOfficePhotoNumber, fstrCustomerContactName, "
                                       "fstrBbtype from Customer where fstrCustomerID = :id"),
                        customerId);
}

bool TFinan_SettleDocuFrm::takeSupplierRow(const QString &supplierId)
{
    return takePartyRow(QStringLiteral("select fstrSupplyID, fstrSupplyName, fstrOfficePhotoNumber, fstrSupplyContactName, fstrHb "
                                       "from Supply where fstrSupplyID = :id"),
                        supplierId);
}

bool TFinan_SettleDocuFrm::takePartyRow(const QString &sql, const QString &id)
{
    auto c = MasterDetailDataSet1->Connection->exec(sql, {{QStringLiteral("id"), id}});
    if (!c.next())
        return false;
    DataSet &m = *master();
    m.setValue(m_side.payerIdField, c.value(0).toString().trimmed());
    m.setValue(m_side.payerNameField, c.value(1).toString().trimmed());
    m.setValue(QStringLiteral("fstrLinkTel"), c.value(2).toString().trimmed());
    m.setValue(QStringLiteral("fstrLinkMan"), c.value(3).toString().trimmed());
    const QString currency = GetCurrencyCode(c.value(4).toString().trimmed());
    setCurrency(currency, GetExchangeRate(currency));
    return true;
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
        closeAdvance(src);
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

void TFinan_SettleDocuFrm::closeAdvance(const QString &advanceNo)
{
    // The figure before and after goes to the open-item adjustment log with the change, in one
    // transaction.
    db::Connection &con = *MasterDetailDataSet1->Connection;
    db::Transaction tx(con);
    const QVariantMap no{{QStringLiteral("no"), advanceNo}};
    auto r = con.exec(QStringLiteral("select fdbl4 from ") + m_side.masterTable + QStringLiteral(" where ") + m_side.keyField
                          + QStringLiteral(" = :no for update"),
                      no);
    const double before = r.next() ? r.value(0).toDouble() : 0.0;
    con.execute(QStringLiteral("update ") + m_side.masterTable + QStringLiteral(" set fdbl4 = 0 where ") + m_side.keyField
                    + QStringLiteral(" = :no"),
                no);
    con.execute(QStringLiteral("insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, "
                               "fdatMakeDate, fstrUser, fdatLogged) values (:side, :k, :p, :no, :old, 0, :d, :u, :t)"),
                {{QStringLiteral("side"), m_side.ledgerSide},
                 {QStringLiteral("k"), m_side.advanceKind},
                 {QStringLiteral("p"), payerId()},
                 {QStringLiteral("no"), advanceNo},
                 {QStringLiteral("old"), before},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                 {QStringLiteral("u"), LoginUserName},
                 {QStringLiteral("t"), QDateTime::currentDateTime()}});
    tx.commit();
}

// ---------------------------------------------------------------- money lines

void TFinan_SettleDocuFrm::moveMoneyLines(const QString &provisionalNo, const QString &finalNo)
{
    if (provisionalNo.isEmpty() || provisionalNo == finalNo)
        return;
    MasterDetailDataSet1->Connection->execute(
        QStringLiteral("update WasteBook set BillNo = :new where BillNo = :old and fstrMakePerson = :u"),
        {{QStringLiteral("new"), finalNo}, {QStringLiteral("old"), provisionalNo}, {QStringLiteral("u"), LoginUserName}});
}

void TFinan_SettleDocuFrm::deleteMoneyLinesWithBill()
{
    MasterDetailDataSet1->setInDeleteHook([this](const QString &no) {
        MasterDetailDataSet1->Connection->execute(QStringLiteral("delete from WasteBook where BillNo = :no"),
                                                  {{QStringLiteral("no"), no}});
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
    w->OpenBill(src);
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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == DBGridEh1 || DBGridEh1->isAncestorOf(w)); };
        if (inGrid(now) && !inGrid(old) && hasBill() && master()->isEditing()
            && (payerId().isEmpty() || master()->value(m_side.payerNameField).toString().trimmed().isEmpty()))
            ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
    });
    DBGridEh1->setKeyFilter([this](int, QKeyEvent *e) { return firstKeyOpensBill(e); });
    // A closed bill's grid takes no typing at all; a figure typed into it is refused in words.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && hasBill() && DBGridEh1->isReadOnly())
            closedForChange();
    });
}

QGridLayout *TFinan_SettleDocuFrm::newHeader(QWidget *&header)
{
    header = named(new QWidget(TabSheet1), "HeaderPnl");
    auto *g = new QGridLayout(header);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    return g;
}

QToolButton *TFinan_SettleDocuFrm::toolButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

QHBoxLayout *TFinan_SettleDocuFrm::box(std::initializer_list<QWidget *> widgets)
{
    auto *b = new QHBoxLayout;
    b->setSpacing(1);
    for (QWidget *w : widgets)
        b->addWidget(w);
    return b;
}

TFinan_SettleDocuFrm::AdvancePanel TFinan_SettleDocuFrm::buildAdvancePanel(QWidget *parent, const char *amountName,
                                                                          const char *balanceName, const char *viewName,
                                                                          const QString &viewText, const QString &viewTip,
                                                                          const QString &label, const QString &balanceLabel)
{
    AdvancePanel a;
    a.panel = named(new QWidget(parent), "AdvancePnl");
    auto *row = new QHBoxLayout(a.panel);
    row->setContentsMargins(0, 0, 0, 0);
    a.amount = docfields::fieldEdit(a.panel, amountName, "fdbl3", 0);
    a.balance = named(new QLineEdit(a.panel), balanceName);
    a.balance->setReadOnly(true);
    a.view = toolButton(a.panel, viewName, viewText, viewTip);
    row->addWidget(named(new QLabel(label, a.panel), "AdvanceLab"));
    row->addWidget(a.amount);
    row->addWidget(new QLabel(balanceLabel, a.panel));
    row->addWidget(a.balance);
    row->addWidget(a.view);
    return a;
}
