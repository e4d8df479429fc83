#include "production/Manu_OutProcess_DocuUnt.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Technics.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace outprocess;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kPickUpModes = QStringLiteral("自提,加工商送货");
const QString kOpenState = QStringLiteral("未定");
constexpr int kPickUpTag = 1;
constexpr int kPayTermsTag = 2;

QString str(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}
double num(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}

Line readLine(const db::DataSet &d)
{
    Line l;
    l.price = num(d, "fdblProductPrice");
    l.quantity = num(d, "fdblProductQuantity");
    l.amount = num(d, "fdblProductMoney");
    l.sheets = num(d, "fdblFaliaoQuantity");
    l.delivery = num(d, "fdblJiaoHuoQuantity");
    l.baseMoney = num(d, "Fdbl1");
    l.style = d.value(QStringLiteral("fstrProductStyle")).toString();
    l.unit = d.value(QStringLiteral("fstrProductUnit")).toString();
    return l;
}

// Writes the line as the rules left it, the typed column included: the grid cannot store a
// text such as "12。5" itself and keeps the last number it could read.
void writeLine(db::DataSet &d, const Line &l)
{
    d.setValue(QStringLiteral("fdblProductPrice"), l.price);
    d.setValue(QStringLiteral("fdblProductQuantity"), l.quantity);
    d.setValue(QStringLiteral("fdblProductMoney"), l.amount);
    d.setValue(QStringLiteral("fdblFaliaoQuantity"), l.sheets);
    d.setValue(QStringLiteral("fstrProductStyle"), l.style);
    d.setValue(QStringLiteral("fstrProductUnit"), l.unit);
    d.setValue(QStringLiteral("Fdbl1"), l.baseMoney);
}

QVariantMap rowOf(const db::DataSet &ds, int row)
{
    QVariantMap out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        out.insert(ds.field(i)->name().toLower(), ds.valueAt(row, i));
    return out;
}
} // namespace

// ---------------------------------------------------------------- window

TManu_OutProcess_DocuFrm::TManu_OutProcess_DocuFrm(QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent), m_simple(IsSimpleEdition())
{
    setObjectName(QStringLiteral("Manu_OutProcess_DocuFrm"));
    setWindowTitle(QStringLiteral("发外加工"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("WXD");
    md->MasterTableName = QStringLiteral("Scgl_WaixieMaster");
    if (m_simple)
        md->DTTableName = QStringLiteral("Scgl_WaixieDetail");
    else
        md->TableStructor = {QStringLiteral("CREATE TABLE #Scgl_WaixieDetail (WXD char(15), fintOrder int)")};
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrSupplyName");
    LinesCaption = m_simple ? QStringLiteral("工序名称") : QStringLiteral("印件名称");

    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
        c->setTag(tag);
        c->setReadOnly(tag == 2 || tag == 3);
        c->setVisible(tag == 1 || tag == 2);
        return c;
    };
    widgets::EditButton ellipsis;
    ellipsis.style = widgets::EditButtonStyle::Ellipsis;
    ellipsis.shortcut = QKeySequence(Qt::Key_F2);
    if (!m_simple) {
        add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
        add(QStringLiteral("fstr2"), QStringLiteral("工序名称"), 80, 2);
        add(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 1);
        add(QStringLiteral("fstr1"), QStringLiteral("部件"), 70, 0);
        add(QStringLiteral("fstrSrcId"), QStringLiteral("工单号"), 100, 0);
        add(QStringLiteral("fstr5"), QStringLiteral("手工单号"), 80, 0);
        add(QStringLiteral("fstrSrcType"), QStringLiteral("客户名称"), 120, 0);
        add(QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("交货日期"), 80, 0);
        add(QStringLiteral("fstr3"), QStringLiteral("参考数据"), 80, 2);
        add(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 70, 1);
        add(QStringLiteral("fdblFaliaoQuantity"), QStringLiteral("张数"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 1);
        add(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
        widgets::GridColumn *money = add(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, 1);
        money->setFormatMarker(widgets::FormatMarker::Money);
        money->setFooterKind(widgets::FooterKind::Sum);
        add(QStringLiteral("fstrmemo"), QStringLiteral("具体要求"), 140, 1)->addEditButton(ellipsis);
        add(QStringLiteral("fstr4"), QStringLiteral("自带物料清单"), 140, 1);
        add(QStringLiteral("fdbl3"), QStringLiteral("入库数"), 60, 3)->setFormatMarker(widgets::FormatMarker::Quantity);
    } else {
        // The process name is the third column, so a line keeps its place by its process (a
        // process row without requirements would otherwise be dropped as an empty line); the
        // hidden ticket number stands before it.
        add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
        add(QStringLiteral("fstrSrcId"), QStringLiteral("工单号"), 100, 0);
        add(QStringLiteral("fstr2"), QStringLiteral("工序名称"), 90, 1)->addEditButton(ellipsis);
        add(QStringLiteral("fstrmemo"), QStringLiteral("具体要求"), 120, 1);
        widgets::EditButton item = ellipsis;
        item.shortcut = QKeySequence(Qt::Key_F1);
        add(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 1)->addEditButton(item);
        add(QStringLiteral("fstr5"), QStringLiteral("手工单号"), 80, 1);
        add(QStringLiteral("fstrSrcType"), QStringLiteral("客户名称"), 120, 1);
        add(QStringLiteral("fstrWaixieType"), QStringLiteral("联系人"), 70, 1);
        add(QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("交货日期"), 80, 1);
        add(QStringLiteral("fstrProductStyle"), QStringLiteral("加工规格"), 70, 1);
        add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 1);
        add(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
        widgets::GridColumn *money = add(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, 1);
        money->setFormatMarker(widgets::FormatMarker::Money);
        money->setFooterKind(widgets::FooterKind::Sum);
        add(QStringLiteral("fstr4"), QStringLiteral("自带物料清单"), 140, 1);
    }
    FormCreate();

    // A new line starts with "." as its process (full edition).
    auto baseAfterInsert = md->DetailAfterInsert;
    md->DetailAfterInsert = [this, baseAfterInsert](db::DataSet &ds) {
        if (baseAfterInsert)
            baseAfterInsert(ds);
        if (!m_simple)
            ds.setValue(QStringLiteral("fstr2"), QStringLiteral("."));
    };

    // Header.
    HeaderPnl = new QFrame(this);
    HeaderPnl->setObjectName(QStringLiteral("HeaderPnl"));
    auto *g = new QGridLayout(HeaderPnl);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);
    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QToolButton(HeaderPnl);
        b->setObjectName(name);
        b->setText(text);
        return b;
    };
    SupplyIdEdt = addEdit(g, 0, 0, QStringLiteral("加工单位"), QStringLiteral("fstrSupplyID"), 0);
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("..."));
    g->addWidget(SpeedButton4, 0, 2);
    addEdit(g, 0, 1, QStringLiteral("名称"), QStringLiteral("fstrSupplyName"), 0);
    addEdit(g, 0, 2, QStringLiteral("编号"), QStringLiteral("WXD"), 1);
    addEdit(g, 1, 0, QStringLiteral("联系人"), QStringLiteral("fstrSupplyContactName"), 0);
    TelEdt = addEdit(g, 1, 1, QStringLiteral("电话"), QStringLiteral("fstrOfficePhotoNo"), 0);
    addEdit(g, 1, 2, QStringLiteral("制单日期"), QStringLiteral("fdatMakeDate"), 1);
    addEdit(g, 2, 0, QStringLiteral("采购人员"), QStringLiteral("fstr1"), 0);
    addEdit(g, 2, 1, QStringLiteral("供应商参考编号"), QStringLiteral("fstr3"), 0);
    addEdit(g, 2, 2, QStringLiteral("制单人"), QStringLiteral("fstrMakePerson"), 1);
    widgets::DbEdit *follow = addEdit(g, 3, 0, QStringLiteral("跟单人员"), QStringLiteral("fstr7"), 0);
    follow->setCanInput(false);
    FollowBtn = button(QStringLiteral("FollowBtn"), m_simple ? QStringLiteral("+") : QStringLiteral("..."));
    g->addWidget(FollowBtn, 3, 2);
    PickUpEdt = addEdit(g, 3, 1, QStringLiteral("提货方式"), QStringLiteral("fstr10"), 0);
    PickUpEdt->setCanInput(false);
    PickUpBtn = button(QStringLiteral("PickUpBtn"), QStringLiteral("..."));
    g->addWidget(PickUpBtn, 3, 5);
    PayTermsEdt = addEdit(g, 3, 2, QStringLiteral("付款条款"), QStringLiteral("fstrFkModeid"), 1);
    if (m_simple) {
        PayTermsBtn = button(QStringLiteral("PayTermsBtn"), QStringLiteral("..."));
        g->addWidget(PayTermsBtn, 3, 8);
        connect(PayTermsBtn, &QToolButton::clicked, this, [this] { PayTermsBtnClick(); });
    }
    addEdit(g, 4, 0, QStringLiteral("送货到"), QStringLiteral("fstrCustomerAddressName"), 0);
    addEdit(g, 4, 1, QStringLiteral("币别"), QStringLiteral("fstrRMBType"), 1)->setEnabled(false);
    MemoEdt = addEdit(g, 4, 2, QStringLiteral("备注"), QStringLiteral("fstrMemo"), 0);
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    connect(FollowBtn, &QToolButton::clicked, this, [this] { FollowBtnClick(); });
    connect(PickUpBtn, &QToolButton::clicked, this, [this] { PickUpBtnClick(); });

    // Footer: the total; the before-discount, other charges, discount and tax boxes are hidden.
    FooterPnl = new QFrame(TabSheet1);
    FooterPnl->setObjectName(QStringLiteral("FooterPnl"));
    auto *f = new QGridLayout(FooterPnl);
    f->setContentsMargins(4, 2, 4, 2);
    if (auto *sheet = qobject_cast<QVBoxLayout *>(TabSheet1->layout()))
        sheet->addWidget(FooterPnl);
    const char *hidden[] = {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"};
    for (int i = 0; i < 5; ++i) {
        widgets::DbEdit *e = addEdit(f, 0, i, QString(), QLatin1String(hidden[i]), 1);
        e->setVisible(false);
    }
    f->setColumnStretch(10, 1);
    ZjeEdt = addEdit(f, 0, 6, QStringLiteral("总计"), QStringLiteral("fdblWbMoney"), 1);
    ZjeEdt->setObjectName(QStringLiteral("ZjeEdt"));
    ZjeEdt->setReadOnly(true);
    ZjeEdt->installEventFilter(this);

    // Drop-down list (full) and grid (simple).
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->hide();
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { ApplyListItem(item->text()); });
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { ApplyGridRow(); });

    // Copy-from.
    N1 = CopyFrmPop->addAction(m_simple ? QStringLiteral("工艺单") : QStringLiteral("未发外列表"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { m_simple ? PullTicketProcesses() : PullPendingProcesses(); });
    if (m_simple) {
        CopyToBtn->hide();
        CopyToBtn->setEnabled(false);
    }

    // Grid: the typed-cell rules, the column-leave totals, the edit buttons and the supplier check.
    // The line rules follow the cell's text as it changes; the line is remembered before each key
    // so that a rule sees the value the key changed.
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        if (!isOpenBill()) {
            ShowMsg(kClosedMsg);
            return;
        }
        LineTyped(column, text);
    });
    DBGridEh1->setKeyFilter([this](int, QKeyEvent *e) { return firstKeyOpensBill(e); });
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        takeSnapshot();
        // A closed order's grid takes no typing at all; a figure typed into it is refused in words.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && DBGridEh1->isReadOnly() && master()->isActive() && !master()->isEmpty()
            && master()->state() != db::DataSet::State::Insert && !isOpenBill())
            ShowMsg(kClosedMsg);
    });
    connect(DBGridEh1, &widgets::DataGrid::currentColumnChanged, this, [this](int) {
        columnLeft();
        takeSnapshot();
    });
    connect(detail(), &db::DataSet::currentChanged, this, [this] { takeSnapshot(); });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        const QString field = c->fieldName().toLower();
        if (field == QLatin1String("fstrmemo") || (m_simple && field == QLatin1String("fstr2")))
            RequirementBtnClick();
        else if (m_simple && field == QLatin1String("fstrproductname"))
            PrintedItemBtnClick();
    });
    DBGridEh1->installEventFilter(this);
    if (DBGridEh1->view())
        DBGridEh1->view()->installEventFilter(this);
    applyStrictColumns();
}

widgets::DbEdit *TManu_OutProcess_DocuFrm::addEdit(QGridLayout *grid, int row, int column, const QString &caption,
                                                   const QString &field, int tag)
{
    auto *e = new widgets::DbEdit(grid->parentWidget());
    e->setObjectName(field + QStringLiteral("Edt"));
    e->setTag(tag);
    e->setDataSet(master());
    e->setDataField(field);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, grid->parentWidget());
        label->setBuddy(e);
        grid->addWidget(label, row, column * 3);
    }
    grid->addWidget(e, row, column * 3 + 1);
    return e;
}

void TManu_OutProcess_DocuFrm::applyStrictColumns()
{
    if (m_simple)
        return;
    // Strictly by job ticket: the six ticket columns can only be filled by the copy-from.
    const bool strict = OptionOn(QStringLiteral("YbszCbm32"));
    for (int i = 1; i <= 6 && i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        c->setReadOnly(strict);
        c->setTag(strict ? 2 : 0);
    }
}

QString TManu_OutProcess_DocuFrm::masterText(const QString &field) const
{
    return master()->isActive() && !master()->isEmpty() ? master()->value(field).toString().trimmed() : QString();
}

bool TManu_OutProcess_DocuFrm::openForChange()
{
    if (master()->state() != db::DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (!master()->isEditing())
        master()->edit();
    return true;
}

void TManu_OutProcess_DocuFrm::onFormShow()
{
    ListBox->hide();
    ListGrd->hide();
}

void TManu_OutProcess_DocuFrm::onNewBill(db::DataSet &ds)
{
    if (!m_simple) {
        const QTime now = QTime::currentTime();
        const QDateTime made(LoginDate, QTime(now.hour(), now.minute()));
        ds.setValue(QStringLiteral("fdatMakeDate"), made);
        ds.setValue(QStringLiteral("fdatCheckDate"), made);
    }
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fdblWbMoney"), 0.0);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstrCustomerAddressName"), CompanyAddress);
    if (m_simple) {
        for (int i = 0; i < 6; ++i) {
            detail()->append();
            detail()->post();
        }
        detail()->moveTo(0);
    }
}

void TManu_OutProcess_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    if (str(ds, "fstrSupplyID").isEmpty() || str(ds, "fstrSupplyName").isEmpty()) {
        ShowMsg(QStringLiteral("供应商不能为空"));
        SupplyIdEdt->setFocus();
        db::abort();
    }
    Totals t;
    t.other = num(ds, "fdbl2");
    t.discount = num(ds, "fdbl4");
    QList<double> amounts;
    const db::DataSet *d = detail();
    const int idx = d->fieldIndex(QStringLiteral("fdblProductMoney"));
    for (int r = 0; r < d->recordCount(); ++r)
        amounts << d->valueAt(r, idx).toDouble();
    SaveTotals(t, amounts);
    ds.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    ds.setValue(QStringLiteral("fdblWbMoney"), t.total);
    ds.setValue(QStringLiteral("fdblBillMoney"), num(ds, "fdblRMBHL") * t.total);
}

bool TManu_OutProcess_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == DBGridEh1 || (DBGridEh1 && watched == static_cast<QObject *>(DBGridEh1->view())))
        && master() && master()->isEditing()
        && (masterText(QStringLiteral("fstrSupplyID")).isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(QStringLiteral("供应商不为空"));
        TelEdt->setFocus();
        return true;
    }
    if (watched == ZjeEdt && event->type() == QEvent::KeyRelease)
        TotalKeyUp();
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- header commands

void TManu_OutProcess_DocuFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SupplyFrm"));
    if (!picked)
        return;
    const QVariantMap s = rowOf(*picked, picked->currentRow());
    if (OptionOn(QStringLiteral("YbszCbm25")) && HasOverdueOutsourcing()) {
        ShowMsg(QStringLiteral("存在超期未到货的发外加工单,\r请在未清任务\"未到货发外加工单\"中,及时开发外入库单"));
        return;
    }
    db::DataSet &m = *master();
    auto v = [&s](const char *k) { return s.value(QString::fromLatin1(k).toLower()); };
    m.setValue(QStringLiteral("fstrSupplyID"), v("fstrSupplyID"));
    m.setValue(QStringLiteral("fstrSupplyName"), v("fstrSupplyName"));
    m.setValue(QStringLiteral("fstrSupplyAddressName"), v("fstrSupplyAddressName"));
    m.setValue(QStringLiteral("fstrOfficePhotoNo"), v("fstrLxrTel1"));
    m.setValue(QStringLiteral("fstrSupplyContactName"), v("fstrSupplyContactName"));
    m.setValue(QStringLiteral("fstr5"), v("fstrCgid"));
    m.setValue(QStringLiteral("fstr1"), v("fstrCgName"));
    m.setValue(QStringLiteral("fstrFkMode"), v("fstrPayDate"));
    m.setValue(QStringLiteral("fstrFkModeid"), v("fstrPaymentCondition"));
    m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(v("fdbl5").toDouble()));
    m.setValue(QStringLiteral("fdblFkTs"), RoundQty(v("fdbl4").toDouble()));
    m.setValue(QStringLiteral("fstr2"), v("fstrFaxNumber"));
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), GetExchangeRate(currency));
}

void TManu_OutProcess_DocuFrm::FollowBtnClick()
{
    if (!openForChange())
        return;
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_StaffFrm"));
    if (picked)
        master()->setValue(QStringLiteral("fstr7"), picked->value(QStringLiteral("fstrClerkName")));
}

void TManu_OutProcess_DocuFrm::PickUpBtnClick()
{
    const QPoint at = PickUpEdt->mapTo(this, QPoint(0, 0));
    if (!m_simple) {
        ShowDropDownList(kPickUpTag, ListBox, kPickUpModes, PickUpEdt->text(), at, PickUpEdt->width());
        return;
    }
    ListGrd->setProperty("listNo", kPickUpTag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kPickUpTag, ListGrd, QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverName"),
                     PickUpEdt->text(), at, PickUpEdt->width() + PickUpBtn->width(), true);
}

void TManu_OutProcess_DocuFrm::PayTermsBtnClick()
{
    const QPoint at = PayTermsEdt->mapTo(this, QPoint(0, 0));
    ListGrd->setProperty("listNo", kPayTermsTag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kPayTermsTag, ListGrd,
                     QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                                    "order by PCDate"),
                     PayTermsEdt->text(), at, PayTermsEdt->width() + (PayTermsBtn ? PayTermsBtn->width() : 0), true,
                     {{QStringLiteral("kind"), QStringLiteral("付款")}});
    if (ListGrd->columnCount() > 1) {
        const int w = ListGrd->width();
        ListGrd->column(0)->setWidth(w * 7 / 10);
        ListGrd->column(1)->setVisible(true);
        ListGrd->column(1)->setWidth(w * 3 / 10);
    }
}

void TManu_OutProcess_DocuFrm::ApplyListItem(const QString &text)
{
    ListBox->hide();
    if (!openForChange())
        return;
    master()->setValue(QStringLiteral("fstr10"), text);
    if (text == QStringLiteral("自提"))
        master()->setValue(QStringLiteral("fstrCustomerAddressName"), QString());
}

void TManu_OutProcess_DocuFrm::ApplyGridRow()
{
    db::DataSet *rows = ListGrd->dataSet();
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    const int no = ListGrd->property("listNo").toInt();
    const bool newEntry = rows->field(0)->asString() == NewRowMarker;
    if (newEntry) {
        if (no == kPickUpTag)
            ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                            QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
        else
            OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        return;
    }
    if (!openForChange())
        return;
    db::DataSet &m = *master();
    if (no == kPickUpTag) {
        m.setValue(QStringLiteral("fstr10"), rows->value(QStringLiteral("fstrDeliverName")));
    } else {
        m.setValue(QStringLiteral("fstrFkModeID"), rows->value(QStringLiteral("PCName")));
        m.setValue(QStringLiteral("fdblFkTs"), rows->value(QStringLiteral("PCDate")));
        m.setValue(QStringLiteral("fstrFkMode"), rows->value(QStringLiteral("Pcfashion")));
        m.setValue(QStringLiteral("fdblFkMonth"), rows->value(QStringLiteral("fdbl1")));
    }
}

// ---------------------------------------------------------------- lines from job tickets

void TManu_OutProcess_DocuFrm::PullPendingProcesses()
{
    if (!openForChange())
        return;
    TChoice_OutProcessPendingFrm picker(this);
    picker.setProcessName(MemoEdt->text());
    if (DialogService::current().execModal(&picker) != QDialog::Accepted)
        return;
    AppendProcessLines(picker.tickedRows());
}

void TManu_OutProcess_DocuFrm::AppendProcessLines(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty())
        return;
    if (master()->state() == db::DataSet::State::Browse && !openForChange())
        return;
    db::DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    for (const QVariantMap &row : rows) {
        const QVariantMap line = LineFromProcessRow(row);
        d.append();
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            d.setValue(it.key(), it.value());
        d.post();
    }
}

void TManu_OutProcess_DocuFrm::PullTicketProcesses()
{
    if (!openForChange())
        return;
    auto *picker = qobject_cast<TChoice_Printing1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Printing1Frm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<QVariantMap> rows = picker->tickedRows();
    if (rows.isEmpty())
        return;
    db::DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    // Lines without a process make room for the ticked rows.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        d.moveTo(r);
        if (str(d, "fstr2").isEmpty())
            d.deleteRecord();
    }
    for (const QVariantMap &row : rows) {
        const QVariantMap line = LineFromTicketProcessRow(row);
        d.append();
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            d.setValue(it.key(), it.value());
        d.post();
    }
}

void TManu_OutProcess_DocuFrm::RequirementBtnClick()
{
    if (!openForChange())
        return;
    db::DataSet &d = *detail();
    if (d.isEmpty())
        return;
    const int line = d.value(QStringLiteral("fintOrder")).toInt();
    auto *picker = qobject_cast<TChoice_TechnicsFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_TechnicsFrm")));
    if (!picker)
        return;
    picker->ProcessName = str(d, "fstr2");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *item = picker->dataSet();
    if (!item || !item->isActive() || item->isEmpty())
        return;
    if (d.value(QStringLiteral("fintOrder")).toInt() != line)
        d.locate(QStringLiteral("fintOrder"), line);
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrmemo"), item->value(QStringLiteral("fstrGxName2")));
    if (m_simple) {
        d.setValue(QStringLiteral("fstr2"), item->value(QStringLiteral("fstrGxName")));
        return;
    }
    const double price = item->value(QStringLiteral("fdbl3")).toDouble();
    d.setValue(QStringLiteral("fstrProductUnit"), item->value(QStringLiteral("fstrUnit")));
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    d.setValue(QStringLiteral("fdblProductMoney"), price * num(d, "fdblProductQuantity"));
}

void TManu_OutProcess_DocuFrm::PrintedItemBtnClick()
{
    if (!openForChange())
        return;
    const db::DataSet *picked = nullptr;
    std::unique_ptr<TVazozodarir_FormatSelFrm> own;
    if (IsWindowRegistered(QStringLiteral("TChoice_DocuOfManuFrm"))) {
        picked = PickRegistered(QStringLiteral("TChoice_DocuOfManuFrm"));
    } else {
        // Until the printed-item picker of job tickets is part of the build: one pick of an audited
        // production ticket line.
        own = std::make_unique<TVazozodarir_FormatSelFrm>(this);
        own->setWindowTitle(QStringLiteral("选择工单"));
        auto *q = new db::Query(own.get());
        own->SelSrc->setDataSet(q);
        own->SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
        own->SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 110);
        own->NewBtn->setVisible(false);
        own->SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 150);
        own->SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
        own->SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 80);
        own->SelGrd->addColumn(QStringLiteral("fdatJhdate"), QStringLiteral("交货日期"), 80);
        own->PickerSQL = QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and "
                                        "fstrBilltype = :kind order by GZD desc");
        own->PickerParams = {{QStringLiteral("kind"), QStringLiteral("工单")}};
        own->FindField = QStringLiteral("fstrProductName");
        own->FormCreate();
        if (DialogService::current().execModal(own.get()) == QDialog::Accepted && own->dataSet()->isActive()
            && !own->dataSet()->isEmpty())
            picked = own->dataSet();
    }
    if (!picked)
        return;
    db::DataSet &d = *detail();
    if (d.isEmpty())
        d.append();
    else if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrProductName"), picked->value(QStringLiteral("fstrProductName")));
    d.setValue(QStringLiteral("fstrSrcId"), picked->value(QStringLiteral("GZD")));
    d.setValue(QStringLiteral("fstr5"), picked->value(QStringLiteral("fstrManualID")));
    d.setValue(QStringLiteral("fstrSrcType"), picked->value(QStringLiteral("fstrCustomerName")));
    d.setValue(QStringLiteral("fstrWaixieType"), picked->value(QStringLiteral("fstrCustomerName")));
    d.setValue(QStringLiteral("fdblJiaoHuoTime"), picked->value(QStringLiteral("fdatJhdate")));
}

// ---------------------------------------------------------------- line rules

void TManu_OutProcess_DocuFrm::LineTyped(int gridColumn, const QString &typed)
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || !d->isEditing() || !isOpenBill())
        return;
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c)
        return;
    const Column column = ColumnOfField(c->fieldName());
    if (column == Column::Other)
        return;
    // An emptied number cell holds no value any more: its line is worked out with 0, so the
    // amount never keeps a figure of a price or quantity that is gone.
    QString text = typed;
    if (text.trimmed().isEmpty()) {
        if (column == Column::Style)
            return;
        text = QStringLiteral("0");
    }
    // The bill goes into edit state first (that posts the line the grid began to edit), then
    // the line.
    if (!master()->isEditing())
        master()->edit();
    if (!d->isEditing())
        d->edit();
    // The line as the rules last left it, with the typed column's previous value: the grid has
    // already written this keystroke into the record.
    Line line = readLine(*d);
    if (m_snapRow == d->currentRow() && m_snapColumn == gridColumn) {
        switch (column) {
        case Column::Price: line.price = m_snap.price; break;
        case Column::Sheets: line.sheets = m_snap.sheets; break;
        case Column::Quantity: line.quantity = m_snap.quantity; break;
        case Column::Money: line.amount = m_snap.amount; break;
        case Column::Style: line.style = m_snap.style; break;
        case Column::Other: break;
        }
    }
    const KeyOutcome o = KeyUp(line, column, text, {m_simple, AdhesiveMaterialUnit});
    if (!typed.trimmed().isEmpty() && o.editorText != typed)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    if (o.recalculate)
        recalcCurrentLine(line);
    writeLine(*d, line);
    m_snap = line;
    m_snapRow = d->currentRow();
    m_snapColumn = gridColumn;
}

void TManu_OutProcess_DocuFrm::takeSnapshot()
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty()) {
        m_snapRow = m_snapColumn = -1;
        return;
    }
    m_snap = readLine(*d);
    m_snapRow = d->currentRow();
    m_snapColumn = DBGridEh1->currentColumn();
}

void TManu_OutProcess_DocuFrm::recalcCurrentLine(Line &line)
{
    RecalcLine(line, num(*master(), "fdblRMBHL"));
    // The other lines that name a job ticket, told apart by their line number.
    const db::DataSet &d = *detail();
    const int me = d.value(QStringLiteral("fintOrder")).toInt();
    const int orderIdx = d.fieldIndex(QStringLiteral("fintOrder"));
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductId"));
    const int moneyIdx = d.fieldIndex(QStringLiteral("fdblProductMoney"));
    double others = 0;
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.valueAt(r, orderIdx).toInt() != me && !d.valueAt(r, idIdx).toString().trimmed().isEmpty())
            others += d.valueAt(r, moneyIdx).toDouble();
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    Totals t;
    t.other = num(m, "fdbl2");
    t.discountRate = num(m, "fdbl3");
    RecalcTotals(t, others, line.amount);
    m.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    m.setValue(QStringLiteral("fdbl4"), t.discount);
    m.setValue(QStringLiteral("fdblWbMoney"), t.total);
}

void TManu_OutProcess_DocuFrm::columnLeft()
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || !d->isEditing() || num(*d, "fdblProductQuantity") == 0 || stateText() != kOpenState)
        return;
    d->post();
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    const double before = RoundToDecimals(DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), 2);
    m.setValue(QStringLiteral("fdbl1"), before);
    m.setValue(QStringLiteral("fdblWbMoney"), RoundToDecimals(before, 2) + RoundToDecimals(num(m, "fdbl2"), 2)
                                                  - RoundToDecimals(num(m, "fdbl4"), 2));
}

void TManu_OutProcess_DocuFrm::TotalKeyUp()
{
    if (!isOpenBill() || ZjeEdt->text().trimmed().isEmpty())
        return;
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    const double before = RoundToDecimals(DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), 2);
    const double total = RoundToDecimals(num(m, "fdblWbMoney"), 2);
    const double discount = before + RoundToDecimals(num(m, "fdbl2"), 2) - total;
    m.setValue(QStringLiteral("fdbl1"), before);
    m.setValue(QStringLiteral("fdbl4"), discount);
    if (total != 0)
        m.setValue(QStringLiteral("fdbl3"), discount / total * 100);
}

// ---------------------------------------------------------------- pickers

TChoice_OutProcessPendingFrm::TChoice_OutProcessPendingFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_OutProcessPendingFrm"));
    setWindowTitle(QStringLiteral("未发外列表"));
    resize(900, 520);
    PgdQry = new db::Query(this);
    PgdQry->setObjectName(QStringLiteral("PgdQry"));
    SelSrc->setDataSet(PgdQry);
    SelGrd->setMultiSelect(true);
    const QList<QPair<const char *, const char *>> columns{
        {"ROWNO", "#"}, {"GZD", "工单"},          {"fstr3", "手工单号"},       {"fdatFinishDate", "交货时间"},
        {"fstrCustomerName", "客户"}, {"fstrProductNames", "印件信息"}, {"fstrBjName", "部件"},
        {"fstrGxName", "工序"},       {"fdblQty", "数量"},             {"fstrUnit", "单位"},
        {"Fstr1", "工单参考数据"},   {"Fstr2", "工序参考数据"},       {"fdatMakeDate", "下单日期"},
        {"fstrMakePerson", "下单人"}};
    for (const auto &c : columns)
        SelGrd->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    PickerSQL = PendingProcessSql();
    setProcessName(QString());
    NewBtn->setVisible(false);
    FindField = QStringLiteral("fstrGxName");
    CheckBox1 = new QCheckBox(QStringLiteral("全选"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertWidget(0, CheckBox1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { on ? SelGrd->tickAll() : SelGrd->clearTicks(); });
    FormCreate();
}

void TChoice_OutProcessPendingFrm::setProcessName(const QString &name)
{
    PickerParams = {{QStringLiteral("gxname"), name.trimmed()}, {QStringLiteral("isfw"), QStringLiteral("1")}};
}

QList<QVariantMap> TChoice_OutProcessPendingFrm::tickedRows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < PgdQry->recordCount(); ++r)
        if (SelGrd->isTicked(r))
            out << rowOf(*PgdQry, r);
    return out;
}

TChoice_Printing1Frm::TChoice_Printing1Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_Printing1Frm"));
    setWindowTitle(QStringLiteral("工单发外"));
    resize(760, 480);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("fstr1"), QStringLiteral("工单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("印件名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstr9"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fstr5"), QStringLiteral("数量"), 60);
    SelGrd->addColumn(QStringLiteral("fstrBjName"), QStringLiteral("部件"), 80);
    SelGrd->addColumn(QStringLiteral("fstrgxname"), QStringLiteral("工序"), 80);
    SelGrd->addColumn(QStringLiteral("fstrgxmemo"), QStringLiteral("具体要求"), 120);
    PickerSQL = TicketProcessSql();
    FindField = QStringLiteral("fstrgxname");
    NewBtn->setVisible(false);
    FormCreate();
}

QList<QVariantMap> TChoice_Printing1Frm::tickedRows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < SelQry->recordCount(); ++r)
        if (SelGrd->isTicked(r))
            out << rowOf(*SelQry, r);
    return out;
}
