/*
 * Runs a family of payables and stock reports from one table: the shared window class builds its
 * grid, filter row and drill-down from the entry of its kind, and derived classes add their own
 * statement, labels and actions. Statements come from apreport as text with parameters and pass
 * through load into the list query behind the grid. From there the current row decides what a
 * drill opens, mostly as a modal window. Date and mode widgets exist only where the entry asks for
 * them, so code shared between kinds has to check the kind before using them.
 */
#include "finance/Finan_AP_Lists.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/SettlementDates.h"
#include "core/Syst_SelCusUnt.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AP_Rules.h"
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/DateBox.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using apreport::Kind;
using widgets::FooterKind;
using widgets::FormatMarker;

namespace {

// One column of a report: its field, title, width; hidden at first; footer sum; format.
struct Col
{
    // Field names are read as Latin-1 and titles as UTF-8, so Chinese text may stand in a title
    // but not in a field name.
    const char *field, *title;
    int width;
    bool hidden = false;
    // The entries are filled by position, so a format can be given only after both flags: "false,
    // true, Money" is a column visible from the start, summed in the footer and shown as money.
    bool sum = false;
    FormatMarker format = FormatMarker::None;
};

// The table of differences: what each window shows and what a click on which column opens.
struct Spec
{
    Kind kind;
    const char *objectName, *caption;
    // The list refers to its columns without owning them. They live as long as the static table
    // below, so a Spec built from temporaries must not be kept.
    std::initializer_list<Col> columns;
    const char *billColumn; // the bill number the drill opens; empty: none
    const char *typeColumn; // the bill type that chooses the window
    const char *clickColumn; // the column whose click (or arrow) drills
    bool modes;             // "统计方式" and the supplier filter panel
    bool dates;             // the date range of the summary
};

constexpr FormatMarker Money = FormatMarker::Money;
constexpr FormatMarker Qty = FormatMarker::Quantity;
constexpr FormatMarker Price = FormatMarker::Price;

// Entries are found by kind, so their order matters only for the first, which is the fallback of
// specOf. An empty billColumn makes OpenRowBill return at once, and an empty clickColumn leaves
// out both the arrow and the press handler; the ageing and the summary have neither.
const Spec kSpecs[] = {
    {Kind::Statement, "Finan_SupplierContact_ListRepFrm", "供应商往来",
     {{"ROWNO", "*", 30}, {"tallyDATE", "日期", 80}, {"BILLNO", "单据号", 100}, {"billtype", "业务类型", 70},
      {"PSTYLE", "规格", 160}, {"PQUANTITY", "数量", 70, false, false, Qty}, {"PUNIT", "单位", 40},
      {"Pprice", "价格", 70, false, false, Price}, {"PMONEY", "物料金额", 80, false, false, Money},
      {"PJNO", "票据号码", 80}, {"KPMONEY", "开票金额", 80, false, true, Money}, {"YSMONEY", "应付金额", 80, false, true, Money},
      {"SKMONEY", "付款金额", 80, false, true, Money}, {"QMMONEY", "余额", 90, false, false, Money}},
     "BILLNO", "billtype", "BILLNO", false, false},
    {Kind::Uncleared, "Finan_NotPaymentDocu_ListRepFrm", "未清到期应付",
     {{"ROWNO", "#", 30}, {"PicArr", "", 20}, {"DJH", "单据号", 90}, {"fstrsType", "单据类型", 70},
      {"fdatMakeDate", "制单日期", 80}, {"fstrSupplyID", "供应商代码", 80}, {"fstrSupplyName", "供应商名称", 150},
      {"fdblBillMoney", "金额", 90, false, true, Money}, {"fdblwq", "未清金额", 90, false, true, Money},
      {"fstrSalePerson", "销售人员", 60}, {"fstrFkModeID", "付款方式", 80}, {"fdatjsDate", "结算日期", 80},
      {"fstrMakePerson", "制单人员", 60}, {"fstrCheckPerson", "审核人员", 60}, {"fdatCheckDate", "审核日期", 80}},
     "DJH", "fstrsType", "PicArr", false, false},
    {Kind::Ageing, "Finan_AP_Analysis_ListRepFrm", "应付款帐龄分析",
     {{"ROWNO", "#", 30}, {"FSTRYWY", "采购人员", 70}, {"fstrcid", "供应商代码", 80}, {"fstrcname", "供应商名称", 150},
      {"fdblqp", "欠票总计", 80, false, true, Money}, {"FDBLQMYS", "应收总计", 80, false, true, Money},
      {"FDBLCur", "本月应收", 80, false, true, Money}, {"FDBLCur30", "未来应收", 80, false, true, Money},
      {"FDBL0_30", "超期0-30", 80, false, true, Money}, {"FDBL30_60", "31-60", 80, false, true, Money},
      {"FDBL60_90", "61-90", 80, false, true, Money}, {"FDBL90_120", "90-120", 80, false, true, Money},
      {"fdbl120", "120以上", 80, false, false, Money}},
     "", "", "", true, false},
    {Kind::Summary, "Finan_APStatistics_ListRepFrm", "应付款汇总表",
     {{"ROWNO", "#", 30}, {"FSTRCGNAME", "采购人员", 70}, {"FSTRCID", "供应商代码", 80}, {"FSTRCNAME", "供应商名称", 150},
      {"FDBLSQCYF", "期初应付", 80, false, true, Money}, {"FDBLSQCYKP", "期初欠票", 80, false, true, Money},
      {"FDBLSBQRK", "采购入库", 80, false, true, Money}, {"FDBLSBQTH", "采购退货", 80, false, true, Money},
      {"FDBLSBQKP", "开票", 80, false, true, Money}, {"FDBLSBQFK", "付款", 80, false, true, Money},
      {"FDBLSBQTK", "退款", 80, false, true, Money}, {"FDBLSBQTZ", "调整", 80, false, true, Money},
      {"FDBLSBQFPTZ", "发票调整", 80, false, false, Money}, {"FDBLSQMYF", "应付款", 90, false, true, Money},
      {"FDBLSQMWKP", "期末欠票", 80, false, true, Money}},
     "", "", "", true, true},
    {Kind::NotInvoiced, "Finan_NotInvoiced_ListRepFrm", "未开票入库单",
     {{"ROWNO", "#", 30}, {"PicArr", "", 20}, {"RKD", "单号", 90}, {"FstrStockDepartName", "采购人员", 60, true},
      {"fstrMakePerson", "制单人员", 60, true}, {"fdatMakeDate", "制单日期", 80}, {"fstrSupplyID", "供应商代码", 80, true},
      {"fstrSupplyName", "供应商名称", 150}, {"fstrProductID", "物料代码", 80, true}, {"fstrProductName", "物料名称", 150},
      {"fstrProductStyle", "规格", 80}, {"fddbl5", "辅助数量", 70, false, false, Qty},
      {"fdblProductQuantity", "数量", 70, false, false, Qty}, {"fstrProductUnit", "单位", 40},
      {"fdblWkpQuantity", "已开票|辅助数量", 70, false, false, Qty}, {"fdblKpQuantity", "已开票|数量", 70, false, false, Qty},
      {"fdblxs1", "已退货|辅助数量", 70, false, false, Qty}, {"fdblxs2", "已退货|数量", 70, false, false, Qty},
      {"fdblProductPrice", "价格", 70, false, false, Price}, {"fdblProductMoney", "金额", 90, false, true, Qty},
      {"fdatJsdate", "结算日期", 80}},
     "RKD", "", "PicArr", false, false},
    {Kind::Valuation, "Finan_CheckValueOfGoods_ListRepFrm", "存货核算",
     {{"ROWNO", "#", 30}, {"fstrproductid", "物料编号", 100}, {"fstrproductname", "物料名称", 150},
      {"fstrproductstyle", "规格", 80}, {"fstrDefine", "自定义项", 80}, {"qmjs", "辅助数量", 70, false, false, Qty},
      {"fstrUnit", "辅助单位", 50}, {"qmsl", "数量", 70, false, false, Qty}, {"fstrProductUnit", "单位", 40},
      {"fdblprice", "价格", 70, false, false, Price}, {"qmje", "金额", 90, false, true, Money},
      {"fstrOhName", "仓库名称", 90}},
     "fstrproductid", "", "fstrproductid", false, false},
};

// Returns a reference into the static table, valid for the whole run. A kind without an entry gets
// the supplier statement's layout instead of an error, so a new Kind needs its own entry.
const Spec &specOf(Kind k)
{
    for (const Spec &s : kSpecs)
        if (s.kind == k)
            return s;
    return kSpecs[0];
}

// Gives the trimmed text of a field in the query's current row. No query, a closed or empty one
// and an unknown field all give an empty string, so callers need to test only for that before they
// act.
QString current(const db::DataSet *ds, const char *field)
{
    const QString f = QLatin1String(field);
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->fieldIndex(f) < 0)
        return {};
    return ds->value(f).toString().trimmed();
}

// Puts a new row above whatever the panel already holds. The cast also gives null when the panel
// has no layout yet, and then the row becomes its layout. The panel should have a box layout or
// none, since a widget keeps the layout it was first given.
QHBoxLayout *topRow(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->insertLayout(0, row);
    else
        panel->setLayout(row);
    return row;
}

bool isBillNumberColumn(const QString &field)
{
    static const QStringList numbers{QStringLiteral("BILLNO"), QStringLiteral("DJH"), QStringLiteral("RKD")};
    return numbers.contains(field, Qt::CaseInsensitive);
}

} // namespace

// Turns the entry of the kind into columns, widgets and connections. It opens no data: the
// statement is set later, by a derived constructor or by the choice of a mode.
TFinan_APReport_ListRepFrm::TFinan_APReport_ListRepFrm(Kind kind, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_kind(kind)
{
    const Spec &spec = specOf(kind);
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(QString::fromUtf8(spec.caption));
    DBGridEh1->setReadOnly(true);
    for (const Col &c : spec.columns) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(!c.hidden);
        if (c.format != FormatMarker::None)
            col->setFormatMarker(c.format);
        if (c.sum)
            col->setFooterKind(FooterKind::Sum);
        // Only the text on show is shortened. The drill reads the number from the query, so
        // OpenRowBill still gets it in full.
        if (isBillNumberColumn(col->fieldName()))
            col->setTextHook([](int, const QVariant &v) { return finance::ShortBillNumber(v.toString()); });
    }
    DBGridEh1->setFooterVisible(true);
    // Has to be set in this constructor, because derived constructors put the closing day into
    // their labels and statements as soon as it returns.
    ClosingDate = ReportClosingDay(LoginDate, ReconcileDay);

    QHBoxLayout *row = topRow(Panel2);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    if (spec.dates) {
        StartDtp = new widgets::DateBox(PeriodStartDate, Panel2);
        StartDtp->setObjectName(QStringLiteral("StartDtp"));
        EndDtp = new widgets::DateBox(PeriodEndDate, Panel2);
        EndDtp->setObjectName(QStringLiteral("EndDtp"));
        for (QDateEdit *e : {StartDtp, EndDtp}) {
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
        }
        row->addWidget(new QLabel(QStringLiteral("日期从"), Panel2));
        row->addWidget(StartDtp);
        row->addWidget(new QLabel(QStringLiteral("到"), Panel2));
        row->addWidget(EndDtp);
    }
    if (spec.modes) {
        row->addWidget(new QLabel(QStringLiteral("统计方式"), Panel2));
        ModeEdt = new QLineEdit(Panel2);
        ModeEdt->setObjectName(QStringLiteral("ModeEdt"));
        // The mode cannot be typed, only picked from the list, so the text is one of the two
        // grouping names or empty while none is chosen.
        ModeEdt->setReadOnly(true);
        ModeEdt->setFixedWidth(90);
        row->addWidget(ModeEdt);
        ModeBtn = new QToolButton(Panel2);
        ModeBtn->setObjectName(QStringLiteral("ModeBtn"));
        ModeBtn->setText(QStringLiteral("..."));
        row->addWidget(ModeBtn);
        widgets::openWithKeys(ModeEdt, ModeBtn);
        SupplierPnl = new QFrame(Panel2);
        SupplierPnl->setObjectName(QStringLiteral("SupplierPnl"));
        auto *sup = new QHBoxLayout(SupplierPnl);
        sup->setContentsMargins(0, 0, 0, 0);
        sup->addWidget(new QLabel(QStringLiteral("供应商"), SupplierPnl));
        SupplierEdt = new QLineEdit(SupplierPnl);
        SupplierEdt->setObjectName(QStringLiteral("SupplierEdt"));
        sup->addWidget(SupplierEdt);
        // Hidden until ModeChosen is given the grouping by supplier; the name filter has no use in
        // the other grouping.
        SupplierPnl->hide();
        row->addWidget(SupplierPnl);
        // A child of the window and not of Panel2: a child is clipped to its parent, so inside the
        // panel the list could not drop down over the grid.
        sListBox = new QListWidget(this);
        sListBox->setObjectName(QStringLiteral("sListBox"));
        sListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sListBox->hide();
        connect(ModeBtn, &QToolButton::clicked, this, [this] { showModes(); });
        connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            sListBox->hide();
            ModeEdt->setText(item->text());
            ModeChosen(item->text());
        });
        // Typing narrows the rows already loaded, without a new query. The summary also passes
        // this text on when its statement is next built.
        connect(SupplierEdt, &QLineEdit::textChanged, this, [this](const QString &t) { nameFilter(t); });
    }
    row->addStretch();

    const QString clickField = QLatin1String(spec.clickColumn);
    if (!clickField.isEmpty()) {
        // The drill column shows the arrow picture at its left; a press on it opens the row.
        if (widgets::GridColumn *c = DBGridEh1->columnByField(clickField); c && clickField != QLatin1String("PicArr"))
            c->setTextIndent(widgets::RowArrowRoom());
        // The hook and the press handler below run long after the constructor has returned, so
        // both hold their own copy of the field name.
        DBGridEh1->setCellDrawHook([this, clickField](widgets::DataGrid::CellPaint &cell) {
            // The statement draws the returns in red.
            if (m_kind == Kind::Statement) {
                // The type is read at the row being painted. The helper current() would give the
                // type of the query's current row for every line and colour them all alike.
                const db::Query *q = listQuery();
                const int fi = q ? q->fieldIndex(QStringLiteral("billtype")) : -1;
                const QString type = fi < 0 ? QString() : q->valueAt(cell.row, fi).toString().trimmed();
                if (type == QStringLiteral("退货单") || type == QStringLiteral("采购退货"))
                    cell.foreground = Qt::red;
            }
            const bool arrowCell = cell.gridColumn && cell.gridColumn->fieldName() == clickField;
            const bool picOnly = clickField == QLatin1String("PicArr");
            // A drill cell without text gets no arrow, as there is no bill to open. The PicArr
            // column is there only for the picture, so it gets the arrow whatever its text.
            if (!arrowCell || (!picOnly && cell.text.isEmpty())) {
                cell.drawDefault();
                return;
            }
            // The cell is drawn first, because its background would otherwise cover the arrow.
            cell.drawDefault();
            const QImage img = widgets::RowArrowImage();
            // Centres the picture in the row's height: for a row from 0 to 19 center().y() is 9,
            // so a picture 12 high starts at 3 and ends at 14.
            cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
        });
        connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this, clickField](int, int column, const QPoint &pos) {
            const widgets::GridColumn *c = DBGridEh1->column(column);
            if (!c || c->fieldName() != clickField)
                return;
            // In the valuation only a press on the arrow part of the material number opens the
            // card; in the other reports a press anywhere in the drill column will do.
            if (m_kind == Kind::Valuation && !IsXInColumnButton(*DBGridEh1, column, pos.x()))
                return;
            // The pressed row's number is not passed on: OpenRowBill works on the query's current
            // row and relies on the press having moved it there.
            OpenRowBill();
        });
    }
}

// A name filter left on from an earlier showing would hide rows in this one, so each showing
// starts with it off.
void TFinan_APReport_ListRepFrm::onFormShow()
{
    if (db::Query *q = listQuery())
        q->setFiltered(false);
}

// Replaces the rows of the list. The old filter goes off first, so that it does not narrow the new
// result. A failure is reported here and not passed on, so a caller that goes on afterwards must
// allow for a closed query, as nameFilter does.
void TFinan_APReport_ListRepFrm::load(const QString &sql, const QVariantMap &params)
{
    db::Query *q = listQuery();
    if (!q)
        return;
    try {
        q->setFiltered(false);
        OpenSQL(*q, sql, params);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// The position is worked out in the window's coordinates because the list is the window's child.
// The two names are joined by a comma, so neither may contain one.
void TFinan_APReport_ListRepFrm::showModes()
{
    const QPoint at = ModeEdt->mapTo(this, QPoint(0, 0));
    ShowDropDownList(1, sListBox, apreport::BySupplier() + u',' + apreport::ByBuyer(), ModeEdt->text(), at,
                     ModeEdt->width() + ModeBtn->width());
    // The list overlaps the panel and the grid, its siblings in the window, and would be hidden
    // behind them if it were not raised.
    sListBox->raise();
    sListBox->setFocus();
}

// Applies a grouping: shows or hides the supplier columns, builds the statement for the mode and
// loads it. Any text other than the supplier grouping, even an empty one, hides the supplier code,
// name and filter.
void TFinan_APReport_ListRepFrm::ModeChosen(const QString &mode)
{
    const bool bySupplier = mode == apreport::BySupplier();
    // The two reports spell these fields differently, and the names here have to match those in
    // the table above.
    const char *idField = m_kind == Kind::Ageing ? "fstrcid" : "FSTRCID";
    const char *nameField = m_kind == Kind::Ageing ? "fstrcname" : "FSTRCNAME";
    for (const char *f : {idField, nameField})
        if (widgets::GridColumn *c = DBGridEh1->columnByField(QLatin1String(f)))
            c->setVisible(bySupplier);
    SupplierPnl->setVisible(bySupplier);
    apreport::Statement s;
    // The ageing has no date boxes, so it must take this branch; the other one reads StartDtp and
    // EndDtp without a test.
    if (m_kind == Kind::Ageing)
        s = apreport::PayablesAgeing(ClosingDate, PaymentSourceType, mode);
    else
        s = apreport::PayablesSummary(StartDtp->date(), EndDtp->date(), ClosingDate, SupplierEdt->text(),
                                      PaymentSourceType, mode);
    // Text and parameters belong together and are replaced as a pair, so that the stored statement
    // is the one that filled the grid.
    ListSQL = s.sql;
    ListParams = s.params;
    load(s.sql, s.params);
    // load has just switched the filter off, so a supplier name still standing in the field has to
    // be applied to the new rows again.
    if (!SupplierEdt->text().isEmpty() && bySupplier)
        nameFilter(SupplierEdt->text());
}

// Keeps the loaded rows whose supplier name contains the text, in either case: "ab" keeps "Lab".
// An empty text shows all rows again, and nothing happens while no list is open.
void TFinan_APReport_ListRepFrm::nameFilter(const QString &text)
{
    db::Query *q = listQuery();
    if (!q || !q->isActive())
        return;
    if (text.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    const QString field = m_kind == Kind::Ageing ? QStringLiteral("fstrcname") : QStringLiteral("FSTRCNAME");
    // The filter runs after this method has returned, so the field and the text are captured by
    // value. A row without the field is left out.
    q->setFilterFunction([field, text](const db::DataSet &r) {
        const db::Field *f = r.findField(field);
        return f && f->asString().contains(text, Qt::CaseInsensitive);
    });
    q->setFiltered(true);
}

// A press that reaches the window itself closes an open mode list. Reports without modes have no
// list, hence the test.
void TFinan_APReport_ListRepFrm::mousePressEvent(QMouseEvent *event)
{
    if (sListBox)
        sListBox->hide();
    TVazozodarir_OperationRptListFrm::mousePressEvent(event);
}

// Opens what stands behind the current row: the material card, an adjustment card or the document
// window of the bill's type. Answers true only when a window was opened; an empty number, an
// unknown type or a missing window gives false without a message.
bool TFinan_APReport_ListRepFrm::OpenRowBill()
{
    const Spec &spec = specOf(m_kind);
    db::Query *q = listQuery();
    const QString bill = current(q, spec.billColumn);
    if (bill.isEmpty())
        return false;
    if (m_kind == Kind::Valuation) {
        const QString card = QStringLiteral("TBaseData_Goods_DocuFrm");
        if (!IsWindowRegistered(card))
            return false;
        // The slot is called by name and its result ignored, so locateMaterial has to be a slot or
        // invokable. If the call fails, the card still opens, but not at this material.
        if (QWidget *w = EnsureRegisteredWindow(card))
            QMetaObject::invokeMethod(w, "locateMaterial", Q_ARG(QString, bill));
        OpenRegisteredWindow(card);
        return true;
    }
    // The report of uninvoiced receipts names no type column in its entry, so its rows are all
    // opened as purchase receipts.
    const QString type = m_kind == Kind::NotInvoiced ? QStringLiteral("采购入库") : current(q, spec.typeColumn);
    const apreport::BillTarget target = apreport::TargetOf(type);
    if (target.window.isEmpty())
        return false;
    if (target.adjustment) {
        // Unlike the other targets, this card is made anew for each drill and deletes itself on
        // closing. The dialog flag makes it a window of its own, although it has a parent.
        auto *card = new TFinan_AdjustReceivableAndDue_DocuFrm(this);
        card->setWindowFlags(Qt::Dialog);
        card->setAttribute(Qt::WA_DeleteOnClose);
        // The query belongs to the card, so both go together, on closing as well as on the failure
        // below.
        auto *ds = new db::Query(card);
        finance::InstallAdjustmentRules(*ds);
        try {
            const apreport::Statement st = apreport::AdjustmentBill(bill);
            OpenSQL(*ds, st.sql, st.params);
        } catch (...) {
            // A card that was never shown is never closed either, so the delete on closing would
            // not come and it is deleted by hand.
            ReportApplicationException(std::current_exception());
            delete card;
            return false;
        }
        card->setAdjustmentDataSet(ds);
        // Once this returns the card may already be gone, so it must not be touched afterwards.
        DialogService::current().execModal(card);
        return true;
    }
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(target.window);
    if (!doc)
        return false;
    // The bill is opened before the window is shown, so a bill that cannot be opened never brings
    // up a window. The document window comes from the registry and is not deleted here.
    if (!doc->OpenBill(bill))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

// ---- uncleared due payables ----

TFinan_NotPaymentDocu_ListRepFrm::TFinan_NotPaymentDocu_ListRepFrm(QWidget *parent)
    : TFinan_APReport_ListRepFrm(Kind::Uncleared, parent)
{
    // An empty supplier code asks for all suppliers. This statement stays in ListSQL for as long
    // as the window lives.
    const apreport::Statement s = apreport::UnclearedPayables(QString(), PaymentSourceType, ClosingDate);
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;
    Label1->setText(ReportSupplierName + QStringLiteral(" 结帐日期为 ") + ClosingDate.toString(QStringLiteral("yyyy-MM-dd")));
    // "筛选" narrows to one supplier; refresh returns to all of them.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    // The inherited handler is disconnected first; otherwise one click would run both searches.
    // Cancelling the dialog leaves the rows and the label as they are.
    connect(actSearch, &QAction::triggered, this, [this] {
        TSyst_ConditionFiltrate7Frm::Values v;
        if (!TSyst_ConditionFiltrate7Frm::Ask(v))
            return;
        ReportSupplierId = v.supplierId;
        ReportSupplierName = v.supplierName;
        Label1->setText(ReportSupplierName + QStringLiteral(" 结帐日期为 ") + ClosingDate.toString(QStringLiteral("yyyy-MM-dd")));
        const apreport::Statement one = apreport::UnclearedPayables(ReportSupplierId, PaymentSourceType, ClosingDate);
        // Only load gets the narrowed statement. Storing it in ListSQL as well would tie a refresh
        // to this one supplier.
        load(one.sql, one.params);
    });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("调整"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The right is asked each time the menu opens, and AdjustItem asks it again before it
        // acts.
        N1->setVisible(MainActionEnabled(QStringLiteral("WqyfAct")));
        PopupMenu1->popup(DBGridEh1->mapToGlobal(p));
    });
    connect(N1, &QAction::triggered, this, [this] { AdjustItem(); });
    FormCreate();
}

// Hands the current row to the adjustment window as dynamic properties, since that window is known
// here only as a QWidget. They are all set before it is shown. Answers false when the item's type
// cannot be adjusted, the right is missing or there is no such window.
bool TFinan_NotPaymentDocu_ListRepFrm::AdjustItem()
{
    db::Query *q = listQuery();
    const QString type = current(q, "fstrsType");
    // Only the items the open-item adjustment knows: the opening payable, receipts and invoices.
    static const QStringList items{QStringLiteral("期初应付"), QStringLiteral("采购入库"), QStringLiteral("发外入库"),
                                   QStringLiteral("采购发票")};
    if (!items.contains(type) || !MainActionEnabled(QStringLiteral("WqyfAct")))
        return false;
    QWidget *w = EnsureRegisteredWindow(QStringLiteral("TFinan_NotPayement_DocuListRepFrm"));
    if (!w)
        return false;
    w->setProperty("AdjustSourceType", type);
    w->setProperty("AdjustBillNo", current(q, "DJH"));
    w->setProperty("AdjustPartyId", current(q, "fstrSupplyID"));
    // This is the amount still open, not the bill's full amount in fdblBillMoney.
    w->setProperty("AdjustAmount", current(q, "fdblwq"));
    // The first ten characters keep the date and drop the time: "2026-11-15T00:00:00" becomes
    // "2026-11-15". An empty date stays empty.
    w->setProperty("AdjustDate", current(q, "fdatjsDate").left(10));
    DialogService::current().execModal(w);
    return true;
}

// ---- ageing ----

TFinan_AP_Analysis_ListRepFrm::TFinan_AP_Analysis_ListRepFrm(QWidget *parent) : TFinan_APReport_ListRepFrm(Kind::Ageing, parent)
{
    // No statement is set here, because the ageing depends on the grouping: its rows come once a
    // mode has been picked.
    Label1->setText(QStringLiteral("结帐日期为 ") + ClosingDate.toString(QStringLiteral("yyyy-MM-dd")));
    FormCreate();
}

// ---- summary ----

TFinan_APStatistics_ListRepFrm::TFinan_APStatistics_ListRepFrm(QWidget *parent)
    : TFinan_APReport_ListRepFrm(Kind::Summary, parent)
{
    // A changed date asks for the mode again; refresh runs the mode as it reads (maybe none).
    for (QDateEdit *e : {StartDtp, EndDtp})
        connect(e, &QDateEdit::dateChanged, this, [this] { ModeEdt->clear(); });
    // Removes the refresh handler connected so far, which would otherwise run beside the one
    // below.
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        // The statement is built anew at each refresh from the dates, supplier text and mode now
        // in the fields, so a changed date range takes effect here.
        const apreport::Statement s = apreport::PayablesSummary(StartDtp->date(), EndDtp->date(), ClosingDate,
                                                                SupplierEdt->text(), PaymentSourceType, ModeEdt->text());
        ListSQL = s.sql;
        ListParams = s.params;
        load(s.sql, s.params);
    });
    // The entry has no drill column, so a double click on any cell leads to the supplier's
    // statement.
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { OpenStatement(); });
    FormCreate();
}

// Picks a grouping only when none is set. A window shown again with its mode still standing keeps
// its rows, while one whose mode was cleared by a changed date goes back to the supplier grouping.
void TFinan_APStatistics_ListRepFrm::onFormShow()
{
    // The base goes first: it switches the filter off, and ModeChosen may switch it on again for a
    // name left in the supplier field.
    TFinan_APReport_ListRepFrm::onFormShow();
    // The summary is read by a grouping: it opens on the first one instead of an empty list.
    if (ModeEdt->text().trimmed().isEmpty()) {
        ModeEdt->setText(apreport::BySupplier());
        ModeChosen(ModeEdt->text());
    }
}

// Carries the current row's supplier and the summary's date range over to the statement window, so
// both cover the same days. A row without a supplier code opens nothing.
void TFinan_APStatistics_ListRepFrm::OpenStatement()
{
    const QString id = current(listQuery(), "FSTRCID");
    if (id.isEmpty())
        return;
    auto *w = qobject_cast<TFinan_SupplierContact_ListRepFrm *>(EnsureRegisteredWindow(QLatin1String(SupplierStatementClass)));
    if (!w)
        return;
    // The supplier, the dates and both labels are all set before the window is shown, as execModal
    // returns only after it has been closed.
    w->ReportSupplierId = id;
    w->ReportSupplierName = current(listQuery(), "FSTRCNAME");
    w->ReportStartDate = StartDtp->date().toString(QStringLiteral("yyyy-MM-dd"));
    w->ReportEndDate = EndDtp->date().toString(QStringLiteral("yyyy-MM-dd"));
    w->Label1->setText(QStringLiteral("日期从 ") + w->ReportStartDate + QStringLiteral(" 到 ") + w->ReportEndDate);
    w->Label2->setText(QStringLiteral("供应商名称：") + w->ReportSupplierName);
    DialogService::current().execModal(w);
}

// ---- inventory valuation ----

TFinan_CheckValueOfGoods_ListRepFrm::TFinan_CheckValueOfGoods_ListRepFrm(QWidget *parent)
    : TFinan_APReport_ListRepFrm(Kind::Valuation, parent)
{
    // The statement is built once, for the login date. The search below works on the rows it
    // loaded and runs no query of its own.
    const apreport::Statement s = apreport::InventoryValuation(LoginDate);
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;
    // "筛选" asks for a name and keeps the materials whose name contains it.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] {
        db::Query *q = listQuery();
        QString name;
        // Cancelling keeps the filter as it was, whereas confirming an empty name takes it off and
        // shows all materials again.
        if (!q || !TSyst_SelCusFrm::Ask(QStringLiteral("请输入名称"), name))
            return;
        if (name.isEmpty()) {
            q->setFiltered(false);
            return;
        }
        q->setFilterFunction([name](const db::DataSet &r) {
            const db::Field *f = r.findField(QStringLiteral("fstrProductName"));
            return f && f->asString().contains(name, Qt::CaseInsensitive);
        });
        q->setFiltered(true);
    });
    FormCreate();
}

// Hands the registry a factory for each report under its class name. The supplier statement is
// registered by the same constant that OpenStatement looks it up with, so the two cannot drift
// apart; the other names are plain text and must match what callers ask for.
void RegisterPayablesReports()
{
    RegisterWindow(QLatin1String(SupplierStatementClass), WindowKind::List, [] { return new TFinan_SupplierContact_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_NotPaymentDocu_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_NotPaymentDocu_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_AP_Analysis_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_AP_Analysis_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_APStatistics_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_APStatistics_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_NotInvoiced_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_NotInvoiced_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_CheckValueOfGoods_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_CheckValueOfGoods_ListRepFrm; });
}
