/*
 * Runs the receipt of outside processing work: its header, lines, tax, discount and totals. The
 * constructor sets the tables and the grid and chains its posting rules onto the base's, then
 * builds header and commands. Typing in the grid goes through LineTyped, typing in a discount box
 * through discountTyped; both read the records into Line and Totals values, let the outrec rules
 * change these and write them back. An order is taken over by fillHeader and then
 * appendOrderLines, in that order, because the lines are worked out with the supplier and the rate
 * the header has just received.
 */
#include "production/Manu_OutProcessInStorage_DocuUnt.h"
#include "core/BillNavigation.h"
#include "core/DocumentWiring.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/PopupHelpers.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/widgets/FigureBox.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/Choice_OutProcessFrm.h"
#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

using namespace outrec;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
// The first entry must read exactly like kSupplierDelivers, because the header compares the chosen
// text with it to hide the pick-up fields.
const QString kDeliveryModes = QStringLiteral("供应商送货,自提");
const QString kSupplierDelivers = QStringLiteral("供应商送货");
constexpr int kDeliveryTag = 1;

// A null value gives 0, so callers need no null test of their own, but they cannot tell a null
// from a real zero.
double num(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}
} // namespace

// ---------------------------------------------------------------- window

TManu_OutProcessInStorage_DocuFrm::TManu_OutProcessInStorage_DocuFrm(QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutProcessInStorage_DocuFrm"));
    setWindowTitle(QStringLiteral("发外入库"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("RKD");
    md->MasterTableName = QStringLiteral("IWarehouseMaster");
    md->DTTableName = QStringLiteral("IWarehouseDetail");
    md->TableStructor = ReceiptLineTable();
    StateField = QStringLiteral("fstrFk");
    NameField = QStringLiteral("fstrSupplyName");
    LinesCaption = QStringLiteral("手工单号");

    // tag 1 editable, 2 read-only, 0 hidden (as the per-user column settings read them)
    auto add = [this](const char *field, const char *title, int width, int tag) {
        // The column is handed back so that a call can go on to set its format marker or footer.
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title), width);
        c->setTag(tag);
        c->setReadOnly(tag == 2);
        c->setVisible(tag != 0);
        return c;
    };
    add("fintOrder", "#", 30, 2);
    add("fstrProductID", "工单号", 100, 2);
    add("fstrProductBatch", "手工单号", 80, 2);
    add("fstrWarehouseName", "客户名称", 120, 2);
    add("fstrProductName", "印件名称", 140, 2);
    add("fstrProductStyle", "规格", 70, 1);
    add("fdbl5", "张数", 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fdblProductQuantity", "数量", 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrProductUnit", "单位", 40, 1);
    add("fdblbhsPrice", "不含税价", 60, 0)->setFormatMarker(widgets::FormatMarker::Price);
    add("fdblProductPrice", "单价", 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    widgets::GridColumn *amount = add("fdblWBMoney", "含税总计", 80, 1);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    // The code is picked from the list behind the button or F2 instead of being typed, because the
    // picked row also brings the figure that ApplyTaxCode needs.
    widgets::GridColumn *taxCode = add("fstrgrrz", "税收代码", 60, 1);
    taxCode->setCanInput(false);
    widgets::EditButton list;
    list.style = widgets::EditButtonStyle::Ellipsis;
    list.shortcut = QKeySequence(Qt::Key_F2);
    taxCode->addEditButton(list);
    widgets::GridColumn *tax = add("fdblslMoney", "税收金额", 70, 0);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    add("fstrMemo", "备注", 100, 0);
    FormCreate();
    KeepDesignedReadOnly(*DBGridEh1);

    // A line post keeps the line discount and the base money.
    auto basePost = md->DetailBeforePost;
    // The base's handler is kept by value and runs first, so replacing it loses none of its rules
    // and the figures below start from what it left in the row.
    md->DetailBeforePost = [this, basePost](db::DataSet &ds) {
        if (basePost)
            basePost(ds);
        const double listed = num(ds, "fdblhsPrice");
        // The discount in percent off the listed price: 50 listed and 45 charged give (50 - 45) *
        // 100 / 50 = 10. A listed price of 0 is passed over, as it would be the divisor.
        if (listed != 0)
            ds.setValue(QStringLiteral("fdblZkl"), RoundQty((listed - num(ds, "fdblProductPrice")) * 100 / listed));
        // The amount with tax turned into base money: 200 at an effective rate of 7 is stored as
        // 1400. The rate belongs to the bill, so it is read from the master and not from the line.
        ds.setValue(QStringLiteral("fdblProductMoney"),
                    RoundMoney(num(ds, "fdblWBMoney") * EffectiveRate(num(*master(), "fdblRMBHL"))));
    };

    // The supplier comes first; a line without a hand-written number gets "." there, so the
    // base's line rules keep it. Then the base's save rules.
    auto baseBeforePost = md->MasterBeforePost;
    md->MasterBeforePost = [this, baseBeforePost](db::DataSet &ds) {
        // Code and name must both be there; a name typed without a code is refused too.
        if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
            || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
            SupplyNameEdt->setFocus();
            db::abort();
        }
        db::DataSet &d = *detail();
        // A line still being edited is posted before the loop, which reads stored values and moves
        // the current row.
        if (d.isEditing())
            d.post();
        const int batch = d.fieldIndex(QStringLiteral("fstrProductBatch"));
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, batch).toString().trimmed().isEmpty()) {
                // Rows are read by index but written through the current record, so the move has
                // to come first. The post sends the line through the detail's posting rules again.
                d.moveTo(r);
                d.edit();
                d.setValue(QStringLiteral("fstrProductBatch"), QStringLiteral("."));
                d.post();
            }
        if (baseBeforePost)
            baseBeforePost(ds);
    };

    buildHeader();
    buildCommands();
    // Has to follow buildCommands(), which creates the two popups passed here.
    HideDropDownsOnClickElsewhere(this, {ListBox, ListGrd});
}

void TManu_OutProcessInStorage_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // Each entry makes one control bound to its field, and the control's name is the key by which
    // the code below finds it again. The currency and its rate share row 4, column 1.
    // Tag::WhileOpen, Tag::Always and Tag::Never sort the boxes by when they may be changed.
    const docform::Header h = docform::BuildHeader(this, {
        // caption             control               field                 row col span kind          tag
        {"加工单位",           "fstrSupplyIDEdt",    "fstrSupplyID",       0, 0, 1, Kind::Text,     Tag::WhileOpen, "SpeedButton4"},
        {"名称",               "fstrSupplyNameEdt",  "fstrSupplyName",     0, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"编号",               "RKDEdt",             "RKD",                0, 2, 1, Kind::ReadOnly, Tag::Never},
        {"联系人",             "fstrManualIDEdt",    "fstrManualID",       1, 0, 1, Kind::Picker,   Tag::WhileOpen, "ContactBtn"},
        {"电话",               "Fstrobligate1Edt",   "Fstrobligate1",      1, 1, 1, Kind::ReadOnly, Tag::Never},
        {"制单日期",           "fdatMakeDateEdt",    "fdatMakeDate",       1, 2, 1, Kind::ReadOnly, Tag::Never},
        {"加工单位参考编号",   "fstr11Edt",          "fstr11",             2, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"付款条款",           "fstrFkModeidEdt",    "fstrFkModeid",       2, 1, 1, Kind::Picker,   Tag::WhileOpen, "PayTermsBtn"},
        {"结算日期",           "fdatJsdateEdt",      "fdatJsdate",         2, 2, 1, Kind::ReadOnly, Tag::Never},
        {"交货方式",           "fstr2Edt",           "fstr2",              3, 0, 1, Kind::Picker,   Tag::WhileOpen, "DeliveryBtn"},
        {"发货人",             "fstr7Edt",           "fstr7",              3, 1, 1, Kind::Picker,   Tag::WhileOpen, "ShipperBtn"},
        {"到期应付",           "fstrdqysEdt",        "fstrdqys",           3, 2, 1, Kind::Display,  Tag::Never},
        {"提货至",             "fstr10Edt",          "fstr10",             4, 0, 1, Kind::Text,     Tag::Always},
        {"币别",               "fstrRMBTypeEdt",     "fstrRMBType",        4, 1, 1, Kind::ReadOnly, Tag::Never},
        {"",                   "fdblRMBHLEdt",       "fdblRMBHL",          4, 1, 1, Kind::ReadOnly, Tag::Never},
        {"备注",               "fstrMemoEdt",        "fstrMemo",           4, 2, 1, Kind::Text,     Tag::Always},
    });
    HeaderPnl = h.panel;
    SupplyIdEdt = h.edit("fstrSupplyIDEdt");
    SupplyNameEdt = h.edit("fstrSupplyNameEdt");
    ContactEdt = h.edit("fstrManualIDEdt");
    ShipperEdt = h.edit("fstr7Edt");
    DeliveryEdt = h.edit("fstr2Edt");
    // The supplier delivering, nobody ships and nothing is fetched: the shipper and the pick-up
    // place leave the header while the delivery mode reads so.
    const QList<QWidget *> pickUp{h.control(QStringLiteral("fstr7Edt")), h.label("fstr7Edt"), h.control(QStringLiteral("ShipperBtn")),
                                  h.control(QStringLiteral("fstr10Edt")), h.label("fstr10Edt")};
    // textChanged also fires when code sets the text, so the fields follow a bill that is loaded
    // as well as a mode picked from the list. An empty mode shows them.
    connect(DeliveryEdt, &QLineEdit::textChanged, this, [pickUp](const QString &mode) {
        for (QWidget *w : pickUp)
            if (w)
                w->setVisible(mode.trimmed() != kSupplierDelivers);
    });
    PayTermsEdt = h.edit("fstrFkModeidEdt");
    SpeedButton4 = h.button("SpeedButton4");
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);

    // The footer is a second table of the same kind, placed on TabSheet1. The rate and the
    // discount amount share one cell, and they are the two boxes here that can be typed in.
    const docform::Header f = docform::BuildHeader(TabSheet1, {
        {"折扣前总计", "fdbl1Edt",       "fdbl1",       0, 0, 1, Kind::ReadOnly, Tag::Never},
        {"折扣",       "fdbl3Edt",       "fdbl3",       0, 1, 1, Kind::Number,   Tag::WhileOpen},
        {"%",          "fdbl4Edt",       "fdbl4",       0, 1, 1, Kind::Number,   Tag::WhileOpen},
        {"税额",       "fdbl5Edt",       "fdbl5",       0, 2, 1, Kind::ReadOnly, Tag::Never},
        {"合计",       "fdblWbMoneyEdt", "fdblWbMoney", 0, 3, 1, Kind::ReadOnly, Tag::Never},
    }, "FooterPnl");
    FooterPnl = f.panel;
    DiscountRateEdt = f.edit("fdbl3Edt");
    DiscountEdt = f.edit("fdbl4Edt");
    // The "%" before the amount belongs to the rate: the amount is named for the clerk.
    DiscountEdt->setAccessibleName(QStringLiteral("折扣额"));
    if (auto *sheet = qobject_cast<QVBoxLayout *>(TabSheet1->layout()))
        sheet->addWidget(FooterPnl);
    // Both panels are bound to the master in one pass once their boxes exist; a widget that is no
    // DbEditBase is passed over.
    for (const docform::Header *part : {&h, &f})
        for (QWidget *w : part->tabOrder())
            if (auto *e = qobject_cast<widgets::DbEditBase *>(w))
                e->setDataSet(master());

    // The pictures open the supplier card on the bill's supplier: its overview, or its contacts
    // beside "联系人". The second one beside "加工单位" shows only once there is a supplier.
    auto picture = [this, &h](const char *cell, const char *name, int page) {
        // The lambda refers to the local h, so it may be called only while this method runs.
        return AddPartnerCardPicture(h.cell(cell), HeaderPnl, name, master(), QStringLiteral("TBaseData_SupplierCard_DocuFrm"),
                                     QStringLiteral("fstrSupplyID"), page);
    };
    SupplierCardImg = picture("fstrSupplyIDEdt", "SupplierCardImg", TPartnerCardFrm::OverviewPage);
    SupplierCardImg2 = picture("fstrSupplyIDEdt", "SupplierCardImg2", TPartnerCardFrm::OverviewPage);
    picture("fstrSupplyNameEdt", "SupplierNameCardImg", TPartnerCardFrm::OverviewPage);
    picture("fstrManualIDEdt", "ContactCardImg", TPartnerCardFrm::ContactsPage);
    // Both signals are needed: currentChanged for a move to another bill, fieldChanged for a
    // supplier chosen on this one. The direct call sets the state at the start.
    auto follow = [this] { SupplierCardImg2->setVisible(!masterText(QStringLiteral("fstrSupplyID")).isEmpty()); };
    connect(master(), &db::DataSet::currentChanged, this, follow);
    connect(master(), &db::DataSet::fieldChanged, this, follow);
    follow();

    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    // A typed code takes the button's path: while m_typedSupplier is set, SupplierBtnClick looks
    // that code up instead of letting the user pick. It is cleared right afterwards so that the
    // next click picks again. The answer is true only if the master now holds the typed code, so a
    // refused change or an unknown code comes back as false.
    docform::TakeTypedCode(SupplyIdEdt, docform::SupplierCode([this](const QString &code) {
        m_typedSupplier = code; // the button's path answered with the typed supplier's row
        SupplierBtnClick();
        m_typedSupplier.clear();
        return master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed() == code;
    }));
    connect(h.button("ContactBtn"), &QToolButton::clicked, this, [this] { showList(ListContact); });
    connect(h.button("ShipperBtn"), &QToolButton::clicked, this, [this] { showList(ListShipper); });
    connect(h.button("PayTermsBtn"), &QToolButton::clicked, this, [this] { showList(ListPayTerms); });
    connect(h.button("DeliveryBtn"), &QToolButton::clicked, this, [this] {
        ShowDropDownList(kDeliveryTag, ListBox, kDeliveryModes, DeliveryEdt->text(), DeliveryEdt->mapTo(this, QPoint(0, 0)),
                         DeliveryEdt->width());
    });
    // The percent takes digits only; both boxes work as they are typed.
    connect(DiscountRateEdt, &QLineEdit::textEdited, this, [this](const QString &t) { discountTyped(false, t); });
    connect(DiscountEdt, &QLineEdit::textEdited, this, [this](const QString &t) { discountTyped(true, t); });
    DiscountRateEdt->installEventFilter(this);
}

void TManu_OutProcessInStorage_DocuFrm::buildCommands()
{
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->hide();
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // ListBox offers nothing but delivery modes, so the text goes straight into fstr2 without
        // asking which list is open.
        const QString text = item->text();
        if (!openForChange())
            return;
        master()->setValue(QStringLiteral("fstr2"), text);
        ListBox->hide();
    });
    // One grid serves four lists: contacts, shippers, payment terms and tax codes. Its property
    // "listNo" records which one is open, and applyListRow reads it to choose the target.
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { applyListRow(); });

    // No push of its own.
    CopyToBtn->hide();
    CopyToBtn->setEnabled(false);
    N13 = CopyFrmPop->addAction(QStringLiteral("发外加工"));
    N13->setObjectName(QStringLiteral("N13"));
    connect(N13, &QAction::triggered, this, [this] { PullFromOrder(); });
    N2 = FunPop->addAction(QStringLiteral("上查"));
    N2->setObjectName(QStringLiteral("N2"));
    WireDrill(N2, FunPop, QStringLiteral("TManu_OutProcess_DocuFrm"), [this] { DrillUpClick(); });
    // Printing also locks the receipt against un-audit.
    disconnect(PrintAct, &QAction::triggered, this, nullptr);
    // The connection to this window is cut above because printBill calls PrintActExecute itself;
    // otherwise one click could run it twice.
    connect(PrintAct, &QAction::triggered, this, [this] { printBill(); });

    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        // LineTyped does not ask whether the bill is open and puts the master into edit by itself,
        // so this test has to stand before it.
        if (!isOpenBill()) {
            ShowMsg(kClosedMsg);
            return;
        }
        LineTyped(column, text);
    });
    // A key press, a change of column and a change of row each renew the snapshot, so LineTyped
    // finds the line as it was before the key. That works because the snapshot is taken before the
    // grid writes the typed text into the record.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *) { takeSnapshot(); });
    connect(DBGridEh1, &widgets::DataGrid::currentColumnChanged, this, [this](int) { takeSnapshot(); });
    connect(detail(), &db::DataSet::currentChanged, this, [this] { takeSnapshot(); });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->fieldName() == QLatin1String("fstrgrrz"))
            TaxCodeBtnClick();
    });
    // The sheets column takes digits, Backspace and one "." only.
    DBGridEh1->setKeyFilter([this](int column, QKeyEvent *e) {
        // Returning true holds the key back. Other columns, keys without printable text and
        // combinations with Ctrl or Alt pass.
        const widgets::GridColumn *c = DBGridEh1->column(column);
        const QString t = e->text();
        if (!c || c->fieldName() != QLatin1String("fdbl5") || t.isEmpty() || !t.at(0).isPrint()
            || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString now = DBGridEh1->isEditorOpen() ? DBGridEh1->editorText() : QString();
        // The full-width stop counts as a stop as well, and a second one of either kind is
        // refused: with "1.5" in the editor another "." is held back, while a further digit
        // passes.
        const bool stop = t == QStringLiteral(".") || t == QStringLiteral("。");
        return !t.at(0).isDigit() && !(stop && !now.contains(u'.') && !now.contains(QChar(0x3002)));
    });
    auto follow = [this] {
        // While the bill is being edited the titles are left alone here; the methods that change
        // the currency call setCurrencyTitles themselves.
        if (master()->state() == db::DataSet::State::Browse)
            setCurrencyTitles();
    };
    connect(master(), &db::DataSet::currentChanged, this, follow);
}

QString TManu_OutProcessInStorage_DocuFrm::masterText(const QString &field) const
{
    // A closed or empty master also gives an empty string, so callers can test the text without
    // looking at the dataset first.
    return master()->isActive() && !master()->isEmpty() ? master()->value(field).toString().trimmed() : QString();
}

bool TManu_OutProcessInStorage_DocuFrm::openForChange()
{
    // The gate for changes to the header. A new bill passes at once, a stored one must still be
    // open. After true the master is in insert or edit state and can be written to straight away;
    // after false the user has already been told.
    if (master()->state() != db::DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (!master()->isEditing())
        master()->edit();
    return true;
}

void TManu_OutProcessInStorage_DocuFrm::setCurrencyTitles()
{
    // The titles are rebuilt from fixed text, so a change of currency replaces the old one instead
    // of adding to it. With "USD" the two columns read "含税总计(USD)" and "税额(USD)".
    const QString currency = masterText(QStringLiteral("fstrRMBType"));
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        if (c->fieldName() == QLatin1String("fdblWBMoney"))
            c->setTitle(QStringLiteral("含税总计(") + currency + u')');
        else if (c->fieldName() == QLatin1String("fdblslMoney"))
            c->setTitle(QStringLiteral("税额(") + currency + u')');
    }
}

void TManu_OutProcessInStorage_DocuFrm::onFormShow()
{
    ListBox->hide();
    ListGrd->hide();
}

void TManu_OutProcessInStorage_DocuFrm::onNewBill(db::DataSet &ds)
{
    // Zero means not printed: onBeforeAudit refuses the un-audit of a bill with another value
    // here.
    ds.setValue(QStringLiteral("fbitRedOrBlue"), 0);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fstr10"), CompanyAddress);
    ds.setValue(QStringLiteral("fstrKpto"), CompanyInfo1);
    ds.setValue(QStringLiteral("fstr4"), ReceiptKind);
}

void TManu_OutProcessInStorage_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    totalsFromLines(ds);
}

void TManu_OutProcessInStorage_DocuFrm::totalsFromLines(db::DataSet &m)
{
    // Starts from the totals on the bill because the discount and the other charges stand there
    // and not in the lines. SaveTotals then works them out anew from the lines. The bill money is
    // set separately, as writeTotals leaves it out. The argument has to be the master, since
    // writeTotals writes to master() whatever is passed.
    Totals t = totals();
    SaveTotals(t, allLines(), num(m, "fdblRMBHL"));
    writeTotals(t);
    m.setValue(QStringLiteral("fdblBillMoney"), t.billMoney);
}

void TManu_OutProcessInStorage_DocuFrm::onBeforeAudit(bool unaudit)
{
    // Stops the un-audit alone; auditing does not look at the print mark.
    if (unaudit && num(*master(), "fbitRedOrBlue") != 0) {
        ShowMsg(QStringLiteral("单据已打印,不好消审只能作废"));
        db::abort();
    }
}

bool TManu_OutProcessInStorage_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Backspace and the arrow keys carry no printable text, so they go on to the base and
        // reach the box.
        const bool printable = !t.isEmpty() && t.at(0).isPrint();
        // Just the rate box is filtered, so a rate can be typed as 15 but not as 1.5.
        if (watched == DiscountRateEdt && printable && !t.at(0).isDigit()) {
            // A letter is told, naming the box; a point or a sign is only not taken.
            widgets::refuseNoFigureKey(DiscountRateEdt, k);
            return true;
        }
    }
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- header commands

void TManu_OutProcessInStorage_DocuFrm::SupplierBtnClick()
{
    // The supplier is fixed once a line has a hand-written number, since appendOrderLines works
    // the lines out with that supplier's tax. A line with the field empty does not count, but
    // after a save it does, because the save fills in ".".
    const db::DataSet &d = *detail();
    const int batch = d.fieldIndex(QStringLiteral("fstrProductBatch"));
    for (int r = 0; r < d.recordCount(); ++r)
        if (!d.valueAt(r, batch).toString().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("已经输入物料,不能更换供应商"));
            return;
        }
    if (!openForChange())
        return;
    const db::DataSet *picked = m_typedSupplier.isEmpty()
                                    ? PickRegistered(QStringLiteral("TChoice_SupplyFrm"))
                                    : PickRegisteredByCode(QStringLiteral("TChoice_SupplyFrm"), QStringLiteral("fstrSupplyID"), m_typedSupplier);
    // Without a picked row the bill's values stay as they were, though the master is already in
    // edit state.
    if (!picked)
        return;
    db::DataSet &m = *master();
    auto p = [picked](const char *f) { return picked->value(QLatin1String(f)); };
    m.setValue(QStringLiteral("fstrSupplyID"), p("fstrSupplyID"));
    m.setValue(QStringLiteral("fstrSupplyName"), p("fstrSupplyName"));
    m.setValue(QStringLiteral("Fstrobligate1"), p("fstrLxrTel1"));
    m.setValue(QStringLiteral("fstrManualID"), p("fstrSupplyContactName"));
    m.setValue(QStringLiteral("fstr7"), p("fstrSupplyContactName"));
    m.setValue(QStringLiteral("FstrStockDepartID"), p("fstrCgid"));
    m.setValue(QStringLiteral("FstrStockDepartName"), p("fstrCgName"));
    const QString mode = p("fstrPayDate").toString();
    // Months stand in the supplier's fdbl5 and days in fdbl4. A payment term in applyListRow has
    // them in fdbl1 and PCDate, so the two places cannot share their field names.
    const double months = RoundQty(p("fdbl5").toDouble()), days = RoundQty(p("fdbl4").toDouble());
    m.setValue(QStringLiteral("fstrFkMode"), mode);
    m.setValue(QStringLiteral("fstrFkModeid"), p("fstrPaymentCondition"));
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), days);
    const QDate due = SettlementDateOf(mode, months, days, LoginDate, true, ReconcileDay);
    // A date that cannot be worked out is stored as null, which also clears one left from the
    // supplier before.
    m.setValue(QStringLiteral("fdatJsdate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    const QString currency = GetCurrencyCode(p("fstrhb").toString());
    const double rate = GetExchangeRate(currency);
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    // Both pairs of currency and rate start out equal, taken from the supplier's currency.
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    // Called directly because the master is in edit or insert state here, and the handler on
    // currentChanged acts in browse state only.
    setCurrencyTitles();
}

void TManu_OutProcessInStorage_DocuFrm::showList(int no)
{
    widgets::DbEdit *anchor = no == ListContact ? ContactEdt : no == ListShipper ? ShipperEdt : PayTermsEdt;
    // Contacts and shippers come from the same statement for the bill's supplier; later the list
    // number alone decides which field receives the pick.
    const Statement s = no == ListPayTerms ? PaymentTerms() : ContactsOf(masterText(QStringLiteral("fstrSupplyID")));
    ListBox->hide();
    ListGrd->setProperty("listNo", no);
    // The grid still holds the rows and columns of the list shown before, so both are dropped
    // before it is filled again.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(no, ListGrd, s.sql, anchor->text(), anchor->mapTo(this, QPoint(0, 0)), anchor->width(), true, s.params);
    if (no == ListPayTerms && ListGrd->columnCount() > 1) {
        const int w = ListGrd->width();
        // The second column of the payment terms is shown too, and the width is shared 7 to 3: a
        // grid of 200 pixels gives 140 and 60.
        ListGrd->column(0)->setWidth(w * 7 / 10);
        ListGrd->column(1)->setVisible(true);
        ListGrd->column(1)->setWidth(w * 3 / 10);
    }
}

void TManu_OutProcessInStorage_DocuFrm::applyListRow()
{
    db::DataSet *rows = ListGrd->dataSet();
    const int no = ListGrd->property("listNo").toInt();
    // Hidden before the checks, so the list is gone whichever branch follows.
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    const bool newEntry = rows->field(0)->asString() == NewRowMarker;
    if (no == ListTaxCode) {
        // m_listLine was noted when the list was opened. The current row may have moved or lines
        // may have gone since, so the index is checked and the row made current again before it is
        // written.
        if (!openForChange() || m_listLine < 0 || m_listLine >= detail()->recordCount())
            return;
        db::DataSet &d = *detail();
        d.moveTo(m_listLine);
        if (!d.isEditing())
            d.edit();
        Line line = ReadReceiptLine(d);
        d.setValue(QStringLiteral("fstrgrrz"), rows->field(0)->asString().trimmed());
        ApplyTaxCode(line, rows->field(2)->asFloat(), num(*master(), "fdblRMBHL"));
        // This works on the Line value and the bill's totals; the record gets the new figures from
        // the write that follows, so that must not be left out.
        recalcCurrentLine(line);
        WriteReceiptLine(d, line);
        return;
    }
    if (newEntry) {
        // New contacts are made on the supplier card; a new payment term in its own window.
        if (no == ListPayTerms)
            OpenRegisteredWindowAs(QStringLiteral("TBaseData_PayConditionFrm"), QStringLiteral("付款"));
        return;
    }
    if (!openForChange())
        return;
    db::DataSet &m = *master();
    if (no == ListContact) {
        m.setValue(QStringLiteral("fstrManualID"), rows->field(0)->asString().trimmed());
    } else if (no == ListShipper) {
        m.setValue(QStringLiteral("fstr7"), rows->field(0)->asString().trimmed());
    } else {
        // Mode, days and months are kept because they serve twice: as stored fields and as input
        // for the settlement date, which counts from the login date.
        const QString mode = rows->value(QStringLiteral("Pcfashion")).toString();
        const double days = rows->value(QStringLiteral("PCDate")).toDouble();
        const double months = rows->value(QStringLiteral("fdbl1")).toDouble();
        m.setValue(QStringLiteral("fstrFkModeid"), rows->value(QStringLiteral("PCName")));
        m.setValue(QStringLiteral("fdblFkTs"), days);
        m.setValue(QStringLiteral("fstrFkMode"), mode);
        m.setValue(QStringLiteral("fdblFkMonth"), months);
        const QDate due = SettlementDateOf(mode, months, days, LoginDate, false, ReconcileDay);
        m.setValue(QStringLiteral("fdatJsdate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    }
}

void TManu_OutProcessInStorage_DocuFrm::TaxCodeBtnClick()
{
    db::DataSet &d = *detail();
    // A line without a product takes no tax code, so the list does not open for it.
    if (d.isEmpty() || d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    // Remembered for applyListRow, which may run after the current row has changed.
    m_listLine = d.currentRow();
    // The list opens at the cell's editor if there is one, otherwise at the grid itself.
    QWidget *anchor = DBGridEh1->isEditorOpen() && DBGridEh1->editor() ? static_cast<QWidget *>(DBGridEh1->editor())
                                                                        : static_cast<QWidget *>(DBGridEh1);
    ListGrd->setProperty("listNo", int(ListTaxCode));
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    const Statement s = TaxCodes();
    ShowDropDownGrid(ListTaxCode, ListGrd, s.sql, d.value(QStringLiteral("fstrgrrz")).toString().trimmed(),
                     anchor->mapTo(this, QPoint(0, 0)), 120, false, s.params);
}

// ---------------------------------------------------------------- transfer from orders

void TManu_OutProcessInStorage_DocuFrm::fillHeader(const QString &wxd)
{
    db::DataSet &m = *master();
    // HeaderFromOrder returns field names with their values, so it decides what is taken over and
    // this loop just writes the map. The master must already be in edit or insert state; both
    // callers see to that.
    const QVariantMap h = HeaderFromOrder(OrderMaster(CON(), wxd), LoginDate, ReconcileDay);
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        m.setValue(it.key(), it.value());
    setCurrencyTitles();
}

void TManu_OutProcessInStorage_DocuFrm::appendOrderLines(const QString &wxd, const QList<int> &lines, bool rounded)
{
    db::DataSet &d = *detail();
    // A line still being edited is posted first, before new ones are appended.
    if (d.isEditing())
        d.post();
    // Supplier and rate are read from the master, so fillHeader has to run before this method.
    const SupplierTax tax = SupplierTaxOf(CON(), masterText(QStringLiteral("fstrSupplyID")));
    const double rate = num(*master(), "fdblRMBHL");
    for (const QVariantMap &orderLine : OrderLines(CON(), wxd, lines)) {
        const QVariantMap values = LineFromOrderLine(orderLine, tax, rate, rounded);
        d.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.setValue(it.key(), it.value());
        // Posting line by line takes each through the posting rules, which add its discount and
        // base money.
        d.post();
    }
    // The header is the lines' sum from the start, not the order's whole until the save.
    totalsFromLines(*master());
}

void TManu_OutProcessInStorage_DocuFrm::FillFromOrder(const QString &wxd)
{
    // Begins a new bill. An edit in progress is cancelled and its unsaved values are lost, so a
    // caller that needs them must save beforehand.
    db::DataSet &m = *master();
    if (m.isEditing())
        m.cancel();
    m.append();
    fillHeader(wxd);
    appendOrderLines(wxd, {}, false);
}

void TManu_OutProcessInStorage_DocuFrm::PullFromOrder()
{
    if (!openForChange())
        return;
    // The supplier must be known first, because the picker is set to it.
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        SupplyNameEdt->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_OutProcessFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_OutProcessFrm")));
    // The cast also gives null when the registered window is of another type; the command then
    // ends without a message.
    if (!picker)
        return;
    picker->setSupplier(supplier);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QString wxd = picker->currentOrder();
    const QList<int> lines = picker->TickedLines();
    // An empty choice ends here and must not reach appendOrderLines, where FillFromOrder passes an
    // empty list to take the order without a selection.
    if (wxd.isEmpty() || lines.isEmpty())
        return;
    detail()->moveTo(0);
    // The header comes first here as well, so the lines are worked out with the rate it brings.
    fillHeader(wxd);
    appendOrderLines(wxd, lines, true);
}

void TManu_OutProcessInStorage_DocuFrm::DrillUpClick()
{
    const db::DataSet &d = *detail();
    // The order number is read from the current line and not from the header, so the line in focus
    // decides which order is opened.
    const QString no = d.isActive() && !d.isEmpty() ? d.value(QStringLiteral("FstrSrcId")).toString().trimmed() : QString();
    if (no.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的采购订单"));
        return;
    }
    auto *order = RegisteredDocumentWindow(QStringLiteral("TManu_OutProcess_DocuFrm"));
    if (!order)
        return;
    if (!order->OpenBill(no))
        return;
    DialogService::current().execModal(order);
}

// ---------------------------------------------------------------- printing

void TManu_OutProcessInStorage_DocuFrm::printBill()
{
    // The number is taken before printing and IsPrinted is asked afterwards, so the receipt is
    // marked only if its printing is confirmed and not merely because the command was started.
    const QString no = masterText(QStringLiteral("RKD"));
    PrintActExecute();
    if (!no.isEmpty() && IsPrinted(CON(), no)) {
        MarkPrinted(CON(), no);
        // The row is read again to show the mark, but not while it is being edited. The actions
        // are then updated to fit the new state.
        if (master()->state() == db::DataSet::State::Browse)
            master()->refresh();
        ActionList1Update();
    }
}

// ---------------------------------------------------------------- line rules and totals

void TManu_OutProcessInStorage_DocuFrm::takeSnapshot()
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty()) {
        // No row and no column has the index -1, so LineTyped finds no match and puts nothing
        // back.
        m_snapRow = m_snapColumn = -1;
        return;
    }
    m_snap = ReadReceiptLine(*d);
    m_snapRow = d->currentRow();
    m_snapColumn = DBGridEh1->currentColumn();
}

void TManu_OutProcessInStorage_DocuFrm::LineTyped(int gridColumn, const QString &typed)
{
    db::DataSet *d = detail();
    // An emptied cell starts no calculation; the other figures wait for the next text.
    if (!d || !d->isActive() || d->isEmpty() || typed.trimmed().isEmpty())
        return;
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c || d->value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    const Column column = ColumnOfField(c->fieldName());
    if (column == Column::Other)
        return;
    if (!master()->isEditing())
        master()->edit();
    if (!d->isEditing())
        d->edit();
    // The grid has already written this keystroke into the record: the rules start from the line
    // as it stood before the key.
    Line line = ReadReceiptLine(*d);
    // The snapshot counts only for the same row and column, and just the typed figure is put back.
    // If a price of 10 is typed over with 12, the record already says 12; line.price returns to 10
    // and KeyUp receives "12" as the typed text, so it has both the old and the new figure.
    if (m_snapRow == d->currentRow() && m_snapColumn == gridColumn) {
        switch (column) {
        case Column::Price: line.price = m_snap.price; break;
        case Column::Amount: line.amount = m_snap.amount; break;
        case Column::Quantity: line.quantity = m_snap.quantity; break;
        case Column::Sheets: line.sheets = m_snap.sheets; break;
        case Column::Style: line.style = m_snap.style; break;
        case Column::NetPrice: line.netPrice = m_snap.netPrice; break;
        case Column::Other: break;
        }
    }
    const KeyOutcome o = KeyUp(line, column, typed);
    // Done before the test for a change, so the editor shows the corrected text even when the line
    // stays as it was.
    if (o.editorText != typed)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    if (o.recalculate) {
        recalcCurrentLine(line);
    } else if (column == Column::Amount) {
        // A typed amount with tax stays as typed, but its tax and the bill's totals follow it:
        // the tax saved with the line is the tax contained in the amount the clerk entered.
        MoneyFromAmount(line, num(*master(), "fdblRMBHL"));
        totalsWithLine(line);
    }
    WriteReceiptLine(*d, line);
    // The line just written is the new starting point, so a further change that arrives without a
    // key press does not begin from old figures.
    m_snap = line;
    m_snapRow = d->currentRow();
    m_snapColumn = gridColumn;
}

void TManu_OutProcessInStorage_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    // The typing works the totals out only on a line with a product; so does the put back line.
    const db::DataSet &d = *detail();
    // A line put back in another grid does not concern the totals. The record is read as it stands
    // now, with the values put back.
    if (&grid == DBGridEh1 && !d.isEmpty() && !d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        totalsWithLine(ReadReceiptLine(d));
}

void TManu_OutProcessInStorage_DocuFrm::recalcCurrentLine(Line &line)
{
    // The order matters: the totals take the line's amount and tax, so these must be worked out
    // first. The line is changed in place and the caller writes it to the record.
    RecalcLine(line, num(*master(), "fdblRMBHL"));
    totalsWithLine(line);
}

void TManu_OutProcessInStorage_DocuFrm::totalsWithLine(const Line &line)
{
    const db::DataSet &d = *detail();
    // The current line is recognised by its number, so the numbers must be unique within the bill;
    // a second line with the same one would also be left out of the sum.
    const int me = d.value(QStringLiteral("fintOrder")).toInt();
    const int orderIdx = d.fieldIndex(QStringLiteral("fintOrder"));
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductID"));
    double amounts = 0, taxes = 0;
    // The other lines are summed from their records, the current one comes from the argument
    // because its record may still hold old figures. With amounts of 100, 200 and 300 and the
    // second typed to 250, the sum here is 400 and the line brings the 250. Lines without a
    // product are left out.
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.valueAt(r, orderIdx).toInt() != me && !d.valueAt(r, idIdx).toString().trimmed().isEmpty()) {
            const Line other = ReadReceiptLine(d, r);
            amounts += other.amount;
            taxes += other.tax;
        }
    Totals t = totals();
    RecalcTotals(t, amounts, taxes, line);
    writeTotals(t);
}

Totals TManu_OutProcessInStorage_DocuFrm::totals() const
{
    const db::DataSet &m = *master();
    // The bill money is not read here; totalsFromLines takes it from SaveTotals and writes it.
    Totals t;
    t.beforeDiscount = num(m, "fdbl1");
    t.other = num(m, "fdbl2");
    t.discountRate = num(m, "fdbl3");
    t.discount = num(m, "fdbl4");
    t.tax = num(m, "fdbl5");
    t.extraTax = num(m, "fdblFyS");
    t.total = num(m, "fdblWbMoney");
    return t;
}

void TManu_OutProcessInStorage_DocuFrm::writeTotals(const Totals &t)
{
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    // fdbl2 and fdblFyS are missing on purpose of the round trip: totals() reads them as input,
    // and they are not written back.
    m.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    m.setValue(QStringLiteral("fdbl3"), t.discountRate);
    m.setValue(QStringLiteral("fdbl4"), t.discount);
    m.setValue(QStringLiteral("fdbl5"), t.tax);
    m.setValue(QStringLiteral("fdblWbMoney"), t.total);
}

QList<Line> TManu_OutProcessInStorage_DocuFrm::allLines() const
{
    QList<Line> lines;
    const db::DataSet &d = *detail();
    // Lines without a product are included, so that the position in the list equals the row;
    // writeLines depends on that.
    for (int r = 0; r < d.recordCount(); ++r)
        lines << ReadReceiptLine(d, r);
    return lines;
}

void TManu_OutProcessInStorage_DocuFrm::writeLines(const QList<Line> &lines)
{
    db::DataSet &d = *detail();
    // Entry r belongs to row r, so no line may be added, deleted or sorted between allLines() and
    // this call. Just the tax and its base money are written back; price, quantity and amount stay
    // as they are.
    for (int r = 0; r < lines.size() && r < d.recordCount(); ++r) {
        d.moveTo(r);
        d.edit();
        d.setValue(QStringLiteral("fdblslMoney"), lines[r].tax);
        d.setValue(QStringLiteral("fdblslRMBMoney"), lines[r].taxBase);
        d.post();
    }
}

void TManu_OutProcessInStorage_DocuFrm::discountTyped(bool amount, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that is no number is dropped before openForChange is asked, so it neither brings up the
    // message nor puts the bill into edit.
    if (!ok || !openForChange())
        return;
    db::DataSet &d = *detail();
    // Posted first so that allLines reads the finished line and writeLines can move through the
    // rows.
    if (d.isEditing())
        d.post();
    QList<Line> lines = allLines();
    Totals t = totals();
    // The typed figure leads and the other is worked out from it. The rules also change the tax in
    // the lines, which is why the list is written back afterwards.
    if (amount)
        ApplyDiscountAmount(t, value, lines, num(*master(), "fdblRMBHL"));
    else
        ApplyDiscountRate(t, value, lines, num(*master(), "fdblRMBHL"));
    writeLines(lines);
    // The box being typed keeps its text; the other figures follow.
    db::DataSet &m = *master();
    // writeTotals would set both fdbl3 and fdbl4 and so write over the box in the middle of
    // typing; the fields are therefore set one by one.
    m.setValue(amount ? QStringLiteral("fdbl3") : QStringLiteral("fdbl4"), amount ? t.discountRate : t.discount);
    m.setValue(QStringLiteral("fdbl5"), t.tax);
    m.setValue(QStringLiteral("fdblWbMoney"), t.total);
}
