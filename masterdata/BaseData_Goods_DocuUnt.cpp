/*
 * Edits one material of the shared material dataset: identity, prices, supplier, units, stock rows
 * and notes. The bound controls work on the dataset's current row, while the choose methods first
 * put it into edit state and then set the fields that belong together. onFormShow fills the boxes
 * and settles whether code and units may change; copyMaterial calls it again for the copy. Saving,
 * deleting and copying go through the materials functions, and the stock rows live on their own
 * page, which asks for the material through material().
 */
#include "masterdata/BaseData_Goods_DocuUnt.h"
#include "masterdata/PriceStockLookups.h"
#include "masterdata/BaseData_GoodsInfo_ListRepUnt.h"
#include "masterdata/BaseData_GoodsStockPage.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_OptionalProviderUnt.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/MasterDataWindows.h"

#include "core/FieldTable.h"
#include "core/FormatSelFrm.h"
#include "core/AppErrorHandler.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The two lists differ in one unit, 卷, which is missing from the purchase units. The sales page
// uses the base list.
const QStringList kBaseUnits = QStringLiteral("m2,kg,吨,只,套,块,张,个,盒,箱,罐,桶,卷,g,m,cm").split(u',');
const QStringList kPurchaseUnits = QStringLiteral("m2,kg,吨,只,套,块,张,个,盒,箱,罐,桶,g,m,cm").split(u',');

// Allows the action when there is no main window to ask. It serves deleting too, in spite of its
// name: onFormShow asks it about Product_DelAct.
bool mayAdd(const QString &action)
{
    return !MainWindow() || MainActionEnabled(action);
}

// The field is named before the dataset is given, so the control knows what to show when the data
// arrives. The two helpers after this keep the same order.
widgets::DbEdit *dbEdit(QWidget *parent, const char *name, const char *field, db::DataSet *ds)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDataField(QLatin1String(field));
    e->setDataSet(ds);
    return e;
}

widgets::DbNumberEdit *numberEdit(QWidget *parent, const char *name, const char *field, db::DataSet *ds)
{
    auto *e = new widgets::DbNumberEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDataField(QLatin1String(field));
    e->setDataSet(ds);
    return e;
}

widgets::DbComboBox *unitBox(QWidget *parent, const char *name, const char *field, db::DataSet *ds,
                             const QStringList &units)
{
    auto *c = new widgets::DbComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setItems(units);
    // With typing off, a unit can only be picked from the list.
    c->setCanInput(false);
    c->setDataField(QLatin1String(field));
    c->setDataSet(ds);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Otherwise Enter in one of the card's edits could press the button.
    b->setAutoDefault(false);
    return b;
}

// A row being inserted already counts as editing and is left alone. A null or closed dataset is
// passed over silently, so callers test for that before they set values.
void ensureEditing(db::DataSet *ds)
{
    if (ds && ds->isActive() && !ds->isEditing())
        ds->edit();
}

// A units page: the unit and its factor, the auxiliary unit and its factor, the tax code's name
// and the tax code list.
struct UnitsNames
{
    // The constructor fills these by position, an object name and then its field, so the order
    // here and in its braces must agree: the purchase page starts with Unit2Cmb and
    // fstrProductUnit2. The tax box at the end has no field, because chooseTax writes what it
    // stands for.
    const char *unit, *unitField, *factor, *factorField, *auxUnit, *auxUnitField, *aux, *auxField, *taxName, *taxNameField,
        *tax;
};
// Only carries the pointers back to the constructor, which copies them into the card's members.
// The widgets themselves belong to page.
struct UnitsPage
{
    QWidget *page;
    widgets::DbComboBox *unit, *auxUnit;
    QLabel *factorLab, *auxLab, *taxLab;
    widgets::DbNumberEdit *factor, *aux;
    widgets::DbEdit *taxName;
    QComboBox *tax;
};

UnitsPage unitsPage(QWidget *parent, db::DataSet *ds, const char *unitCaption, const UnitsNames &n, const QStringList &units)
{
    UnitsPage p;
    p.page = new QWidget(parent);
    auto *g = new QGridLayout(p.page);
    p.unit = unitBox(p.page, n.unit, n.unitField, ds, units);
    p.factor = numberEdit(p.page, n.factor, n.factorField, ds);
    p.auxUnit = unitBox(p.page, n.auxUnit, n.auxUnitField, ds, units);
    p.aux = numberEdit(p.page, n.aux, n.auxField, ds);
    p.taxName = dbEdit(p.page, n.taxName, n.taxNameField, ds);
    // The name is filled by chooseTax together with the tax id and rate, so typing it alone would
    // part it from them.
    p.taxName->setReadOnly(true);
    p.tax = new QComboBox(p.page);
    p.tax->setObjectName(QLatin1String(n.tax));
    // The labels are taken by their place in this table: 1 and 3 are the two factor captions and 4
    // is the tax caption. A row put in between shifts these numbers.
    const QList<QLabel *> labels = docform::PlaceFields(g, {
        // caption       control      row col
        {unitCaption,    p.unit,      0, 0},
        {"换算系数",     p.factor,    0, 1},
        {"辅助单位",     p.auxUnit,   1, 0},
        {"换算系数",     p.aux,       1, 1},
        {"税收代码",     p.taxName,   2, 0},
    });
    p.factorLab = labels[1];
    p.auxLab = labels[3];
    p.taxLab = labels[4];
    // A caption and its control take a grid column each, so the tax box without a caption fills
    // columns 2 and 3 beside the tax name.
    g->addWidget(p.tax, 2, 2, 1, 2);
    g->setRowStretch(3, 1);
    return p;
}

// "换算系数(a/b)" when both units are filled and differ.
QString factorCaption(const QString &a, const QString &b)
{
    // An empty unit, or the same unit twice, needs no ratio and gives the plain caption. So kg
    // with kg gives 换算系数, while kg with 吨 gives 换算系数(kg/吨).
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty() || a.trimmed() == b.trimmed())
        return QStringLiteral("换算系数");
    return QStringLiteral("换算系数(%1/%2)").arg(a.trimmed(), b.trimmed());
}

} // namespace

TBaseData_Goods_DocuFrm::TBaseData_Goods_DocuFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("TBaseData_Goods_DocuFrm"));
    setWindowTitle(QStringLiteral("物料"));
    db::Query *ds = materials::MaterialDataSet();
    const bool simple = IsSimpleEdition();

    // ---- identity ----
    auto *head = new QGridLayout;
    SortCmb = new QComboBox(this);
    SortCmb->setObjectName(QStringLiteral("SortCmb"));
    ProductIDEdt = dbEdit(this, "ProductIDEdt", "fstrProductID", ds);
    ProductNameEdt = dbEdit(this, "ProductNameEdt", "fstrProductName", ds);
    ProductName2Edt = dbEdit(this, "ProductName2Edt", "fstrProductName2", ds);
    RemarkEdt = dbEdit(this, "RemarkEdt", "fstrWarehouseName", ds);
    UnitCmb = unitBox(this, "UnitCmb", "fstrProductUnit", ds, kBaseUnits);
    XsEdt = numberEdit(this, "XsEdt", "fdblXs", ds);
    CgChk = new widgets::DbCheckBox(QStringLiteral("采购物料"), this);
    ScChk = new widgets::DbCheckBox(QStringLiteral("仓库物料"), this);
    XsChk = new widgets::DbCheckBox(QStringLiteral("销售物料"), this);
    // A ticked box is stored as -1 in the simple edition and as 1 in the other. Code that reads
    // these flags has to test for not zero, as updateFactorCaptions does, and not for 1.
    const QVariant on = simple ? QVariant(-1) : QVariant(1);
    for (auto [box, name, field] : {std::tuple{CgChk, "CgChk", "fbitCg"}, std::tuple{ScChk, "ScChk", "fbitSc"},
                                    std::tuple{XsChk, "XsChk", "fbitXs"}}) {
        box->setObjectName(QLatin1String(name));
        box->setDataField(QLatin1String(field));
        box->setValues(on, 0);
        box->setDataSet(ds);
    }
    ScChk->setVisible(!simple);
    docform::PlaceFields(head, {
        // caption     control          row col span
        {"物料组",     SortCmb,         0, 0},
        {"物料代码",   ProductIDEdt,    0, 1},
        {"物料名称",   ProductNameEdt,  1, 0},
        {"物料简称",   ProductName2Edt, 1, 1},
        {"基本单位",   UnitCmb,         2, 0},
        {"克重",       XsEdt,           2, 1},
        {"备注",       RemarkEdt,       3, 0, 2},
    });
    auto *checks = new QHBoxLayout;
    checks->addWidget(CgChk);
    checks->addWidget(ScChk);
    checks->addWidget(XsChk);
    checks->addStretch(1);
    head->addLayout(checks, 4, 0, 1, 4);

    // ---- price and supplier ----
    PriceListCmb = new QComboBox(this);
    PriceListCmb->setObjectName(QStringLiteral("PriceListCmb"));
    // Five price controls share one place, and choosePriceList brings one to the front. The
    // quotation and cost prices are plain read-only edits without a field, because
    // fillComputedPrices works them out and nothing is stored from them.
    PriceStack = new QStackedWidget(this);
    PriceStack->setObjectName(QStringLiteral("PriceStack"));
    InPriceEdt = numberEdit(PriceStack, "InPriceEdt", "fstrProductInPrice", ds);
    QuotePriceEdt = new QLineEdit(PriceStack);
    QuotePriceEdt->setObjectName(QStringLiteral("QuotePriceEdt"));
    QuotePriceEdt->setReadOnly(true);
    ZjcgjgEdt = numberEdit(PriceStack, "ZjcgjgEdt", "fdblzjcgjg", ds);
    BatchOutPriceEdt = numberEdit(PriceStack, "BatchOutPriceEdt", "fstrProductBatchOutPrice", ds);
    CostPriceEdt = new QLineEdit(PriceStack);
    CostPriceEdt->setObjectName(QStringLiteral("CostPriceEdt"));
    CostPriceEdt->setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{InPriceEdt, QuotePriceEdt, ZjcgjgEdt, BatchOutPriceEdt, CostPriceEdt})
        PriceStack->addWidget(w);
    SupplyNameEdt = dbEdit(this, "SupplyNameEdt", "FstrCgSupplyName", ds);
    // Name and id of the supplier must change together, so the name is closed to typing and both
    // come from chooseSupplier.
    SupplyNameEdt->setReadOnly(true);
    SupplyBtn = button(this, "SupplyBtn", QStringLiteral("..."));
    SupplyBtn->setFixedWidth(28);
    SupplyCardBtn = button(this, "SupplyCardBtn", QStringLiteral("→"));
    SupplyCardBtn->setFixedWidth(28);
    OptionalSupplyBtn = button(this, "OptionalSupplyBtn", QStringLiteral("可选供应商"));
    head->addWidget(PriceListCmb, 5, 0);
    head->addWidget(PriceStack, 5, 1);
    head->addWidget(new QLabel(QStringLiteral("主要供应商"), this), 5, 2);
    auto *supplyRow = new QHBoxLayout;
    supplyRow->addWidget(SupplyNameEdt, 1);
    supplyRow->addWidget(SupplyBtn);
    supplyRow->addWidget(SupplyCardBtn);
    supplyRow->addWidget(OptionalSupplyBtn);
    head->addLayout(supplyRow, 5, 3);

    // ---- pages ----
    PageCtl = new QTabWidget(this);
    PageCtl->setObjectName(QStringLiteral("PageCtl"));
    // The purchase and sales pages: a unit with its factor, an auxiliary unit with its factor and
    // the tax code, each field by its name.
    const UnitsPage purchase = unitsPage(PageCtl, ds, "采购单位",
                                         {"Unit2Cmb", "fstrProductUnit2", "McgslEdt", "fdblmcgsl", "CgBzUnitCmb", "fstrCgBzUnit",
                                          "CgBzEdt", "fdblCgBz", "CgShmcEdt", "fstrCgShmc", "CgTaxCmb"},
                                         kPurchaseUnits);
    Unit2Cmb = purchase.unit;
    McgslLab = purchase.factorLab;
    McgslEdt = purchase.factor;
    CgBzUnitCmb = purchase.auxUnit;
    CgBzLab = purchase.auxLab;
    CgBzEdt = purchase.aux;
    CgShmcEdt = purchase.taxName;
    CgTaxCmb = purchase.tax;
    const UnitsPage sales = unitsPage(PageCtl, ds, "销售单位",
                                      {"XsUnitCmb", "fstr8", "Fdbl7Edt", "fdbl7", "XsBzUnitCmb", "fstrXsBzUnit", "XsBzEdt",
                                       "fdblXsBz", "XsShmcEdt", "fstrXSShmc", "XsTaxCmb"},
                                      kBaseUnits);
    XsUnitCmb = sales.unit;
    Fdbl7Lab = sales.factorLab;
    Fdbl7Edt = sales.factor;
    XsBzUnitCmb = sales.auxUnit;
    XsBzLab = sales.auxLab;
    XsBzEdt = sales.aux;
    XsShmcEdt = sales.taxName;
    XsTaxCmb = sales.tax;
    CgShmcEdt->setVisible(!simple);
    CgTaxCmb->setVisible(!simple);
    XsShmcEdt->setVisible(!simple);
    XsTaxCmb->setVisible(!simple);
    // The simple edition keeps no tax codes: their captions go with the boxes.
    purchase.taxLab->setVisible(!simple);
    sales.taxLab->setVisible(!simple);

    // The page calls this lambda whenever it needs the material, so it follows the card from row
    // to row without being told.
    auto *stockPage = new TBaseData_GoodsStockPage([this] { return material(); }, PageCtl);
    m_stock = stockPage;
    // These members only point to the page's own objects, which the page creates; the card neither
    // makes nor deletes them separately.
    StockGrd = stockPage->StockGrd;
    StockQry = stockPage->StockQry;
    StockPop = stockPage->StockPop;
    StockAddAct = stockPage->StockAddAct;
    StockDelAct = stockPage->StockDelAct;

    auto *details = new QWidget(PageCtl);
    auto *dl = new QGridLayout(details);
    BzqtsEdt = numberEdit(details, "BzqtsEdt", "fdblbzqts", ds);
    MemoEdt = new widgets::DbMemo(details);
    MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
    MemoEdt->setDataField(QStringLiteral("fstryxqmemo"));
    MemoEdt->setDataSet(ds);
    docform::PlaceFields(dl, {{"保质期(天)", BzqtsEdt, 0, 0}});
    dl->addWidget(MemoEdt, 1, 0, 1, 3);

    // The order of the tabs fixes their indexes, 0 for purchase to 3 for details. PurchasePage and
    // WarehousePage are compared with these, so a tab that is moved or put in between must be
    // matched there.
    PageCtl->addTab(purchase.page, QStringLiteral("采购"));
    PageCtl->addTab(sales.page, QStringLiteral("销售"));
    PageCtl->addTab(stockPage, QStringLiteral("仓库"));
    PageCtl->addTab(details, QStringLiteral("明细"));

    auto *body = new QVBoxLayout;
    body->addLayout(head);
    body->addWidget(PageCtl, 1);
    // When the base already has a vertical layout, the body goes in at its top and takes the
    // stretch; otherwise it becomes the layout itself.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertLayout(0, body, 1);
    else
        setLayout(body);

    // ---- bottom buttons ----
    CopyBtn = button(bottomPnl, "CopyBtn", QStringLiteral("复制"));
    AnalysisBtn = button(bottomPnl, "AnalysisBtn", QStringLiteral("采购分析"));
    if (auto *bl = qobject_cast<QBoxLayout *>(bottomPnl->layout())) {
        bl->insertWidget(0, CopyBtn);
        bl->insertWidget(1, AnalysisBtn);
    }
    AnalysisBtn->setVisible(!simple);
    Checkbtn->setVisible(false);

    EdtDbs->setDataSet(ds);
    KeyEdit = ProductIDEdt;
    resize(720, 560);
    FormCreate();

    // Cuts this form's existing handlers off the three actions, so that saving, deleting and
    // inserting run only the versions below. The cuts must come before the connects, since they
    // would drop those as well.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(DataSetDelete1, &QAction::triggered, this, nullptr);
    disconnect(DataSetInsert1, &QAction::triggered, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { save(); });
    connect(DataSetDelete1, &QAction::triggered, this, [this] { remove(); });
    connect(DataSetInsert1, &QAction::triggered, this, [this] {
        db::DataSet *d = dataSet();
        // A row still being edited has to be posted or cancelled first; until then inserting does
        // nothing.
        if (!d || !d->isActive() || d->isEditing())
            return;
        try {
            d->append();
        } catch (...) {
            ReportApplicationException(std::current_exception());
            return;
        }
        // A new material starts on price list 01 with code and units open, since nothing can use
        // it yet. This also undoes the lock that a used material shown before may have left. If 01
        // is missing, findData gives -1 and the max picks the first entry.
        choosePriceList(QStringLiteral("01"));
        PriceListCmb->setCurrentIndex(std::max(0, PriceListCmb->findData(QStringLiteral("01"))));
        m_unitsChangeable = true;
        for (QWidget *w : std::initializer_list<QWidget *>{UnitCmb, XsUnitCmb, SortCmb, ProductIDEdt, Unit2Cmb})
            w->setEnabled(true);
        SortCmb->setCurrentIndex(-1);
    });
    // activated fires only for a choice made by the user, so the places that set the box from code
    // do not write a category into the row.
    connect(SortCmb, &QComboBox::activated, this, [this](int i) {
        const QString id = SortCmb->itemData(i).toString();
        // An empty id in the simple edition is the extra row that reloadCategories adds at the
        // end. It opens the category table and refills the box, and the material itself is not
        // touched.
        if (id.isEmpty() && IsSimpleEdition()) {
            ShowInfoSetForm(QStringLiteral("ProductSort"), QStringLiteral("物料分类"), QStringLiteral("名称"),
                            QStringLiteral("ProductSortName"), QString(), QString(), QStringLiteral("Productsortid"), 0);
            reloadCategories();
            return;
        }
        chooseCategory(id);
    });
    connect(UnitCmb, &QComboBox::activated, this, [this](int i) { chooseBaseUnit(UnitCmb->itemText(i)); });
    connect(PriceListCmb, &QComboBox::activated, this,
            [this](int i) { choosePriceList(PriceListCmb->itemData(i).toString()); });
    connect(CgTaxCmb, &QComboBox::activated, this, [this](int i) { chooseTax(true, i); });
    connect(XsTaxCmb, &QComboBox::activated, this, [this](int i) { chooseTax(false, i); });
    connect(SupplyBtn, &QPushButton::clicked, this, [this] { pickSupplier(); });
    // The main supplier comes from the picker: F2 opens it, a character typed says so.
    widgets::openWithKeys(SupplyNameEdt, SupplyBtn);
    connect(SupplyCardBtn, &QPushButton::clicked, this, [this] { openSupplierCard(); });
    connect(OptionalSupplyBtn, &QPushButton::clicked, this, [this] { openOptionalSuppliers(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { copyMaterial(); });
    connect(AnalysisBtn, &QPushButton::clicked, this, [this] { openPurchaseAnalysis(); });
    connect(PageCtl, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
    // Both signals are needed: one covers a changed field, also when it is set from code, and the
    // other a move to another material.
    connect(ds, &db::DataSet::fieldChanged, this, [this] { updateFactorCaptions(); });
    connect(ds, &db::DataSet::currentChanged, this, [this] { updateFactorCaptions(); });
}

// An empty dataset still has a material while its first row is being entered, hence the test for
// editing. In other cases the id stays empty, which callers take as no material. Id and unit are
// trimmed so that padding blanks do not spoil comparisons.
materials::MaterialOfRows TBaseData_Goods_DocuFrm::material() const
{
    materials::MaterialOfRows m;
    if (db::DataSet *ds = dataSet(); ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing())) {
        m.id = ds->value(QStringLiteral("fstrProductID")).toString().trimmed();
        m.baseUnit = ds->value(QStringLiteral("fstrProductUnit")).toString().trimmed();
        m.name = ds->value(QStringLiteral("fstrProductName")).toString();
        m.grammage = ds->value(QStringLiteral("fdblXs")).toDouble();
    }
    return m;
}

void TBaseData_Goods_DocuFrm::reloadCategories()
{
    SortCmb->clear();
    if (!CommonConnection())
        return;
    // The text depends on the edition, but the item's data is the category id in both, and that is
    // how findData finds it. A default text AB with the name Paper reads AB|Paper in the full
    // edition and Paper in the simple one.
    for (const materials::MaterialCategory &c : materials::MaterialCategories(CON()))
        SortCmb->addItem(IsSimpleEdition() ? c.name : c.defaultText + u'|' + c.name, c.id);
    if (IsSimpleEdition())
        SortCmb->addItem(NewRowMarker, QString());
}

// Sets the card up for the material in front. The order counts: the lists are filled before
// anything is selected in them, and the dataset is opened before its category and id are read.
void TBaseData_Goods_DocuFrm::onFormShow()
{
    reloadCategories();
    PriceListCmb->clear();
    CgTaxCmb->clear();
    XsTaxCmb->clear();
    db::DataSet *ds = dataSet();
    if (CommonConnection()) {
        try {
            for (const auto &[name, number] : materials::PriceLists(CON()))
                PriceListCmb->addItem(name, number);
            // Each item carries code, rate and id in that order; chooseTax reads them back by
            // position, so the two must change together.
            for (auto [box, kind] : {std::pair{CgTaxCmb, "进项税"}, std::pair{XsTaxCmb, "销项税"}})
                for (const materials::TaxCodeRow &t : materials::TaxCodes(CON(), QString::fromUtf8(kind)))
                    box->addItem(t.code.toString() + QStringLiteral("  ") + QString::number(t.rate.toDouble()),
                                 QVariantList{t.code, t.rate, t.id});
            if (ds && !ds->isActive())
                ds->open();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    }
    // Price list 01 is selected here and for a new material, so it is put in when the table lacks
    // it or could not be read.
    if (PriceListCmb->findData(QStringLiteral("01")) < 0)
        PriceListCmb->insertItem(0, QStringLiteral("采购价格"), QStringLiteral("01"));
    PriceListCmb->setCurrentIndex(PriceListCmb->findData(QStringLiteral("01")));
    choosePriceList(QStringLiteral("01"));
    // No entry is selected, because the stored tax code is shown by the read-only name beside the
    // box; the box only serves to choose another.
    CgTaxCmb->setCurrentIndex(-1);
    XsTaxCmb->setCurrentIndex(-1);
    // Setting the tab from code fires currentChanged as well, so when the card was left on another
    // page, pageChanged runs here and posts a pending stock row.
    PageCtl->setCurrentIndex(PurchasePage);
    if (ds && ds->isActive())
        SortCmb->setCurrentIndex(SortCmb->findData(ds->value(QStringLiteral("fstrParentProduct")).toString().trimmed()));
    // A material that is used keeps its code and units.
    const QString id = material().id;
    m_unitsChangeable = true;
    // A row being inserted is not looked up: its code is not stored yet, so nothing can refer to
    // it.
    if (!id.isEmpty() && ds && ds->state() != db::DataSet::State::Insert && CommonConnection()) {
        try {
            m_unitsChangeable = !materials::MaterialInUse(id);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ProductIDEdt, UnitCmb, XsUnitCmb, Unit2Cmb})
        w->setEnabled(m_unitsChangeable);
    const bool adding = mayAdd(QStringLiteral("Product_AddAct"));
    AddBtn->setEnabled(adding);
    CopyBtn->setEnabled(adding);
    DelBtn->setEnabled(mayAdd(QStringLiteral("Product_DelAct")));
    AnalysisBtn->setEnabled(IsWindowRegistered(QStringLiteral("TMarket_PurchaseAnalysis_ListDetailFrm")));
    // These rows may belong to the material shown before. They are read again when the warehouse
    // page is opened.
    if (StockQry->isActive())
        StockQry->close();
    updateFactorCaptions();
}

// Stores the category's id and name and then proposes a material code made from the category's
// prefix. The category is set first and stays, even when no code can be proposed.
void TBaseData_Goods_DocuFrm::chooseCategory(const QString &categoryId)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || categoryId.isEmpty())
        return;
    try {
        ensureEditing(ds);
        ds->setValue(QStringLiteral("fstrParentProduct"), categoryId);
        ds->setValue(QStringLiteral("fstrparentproductname"), materials::CategoryName(CON(), categoryId));
        const QString current = ds->value(QStringLiteral("fstrProductID")).toString().trimmed();
        // Only an empty code, or the card's own proposal in a row not yet saved, may be replaced.
        // If a first category proposed A001, choosing another replaces it; if the user typed X9,
        // or the material is already stored, the code stays.
        if (!current.isEmpty() && (current != m_proposedCode || ds->state() != db::DataSet::State::Insert))
            return;
        const QString prefix = IsSimpleEdition() ? QStringLiteral("PR") : materials::CategoryPrefix(CON(), categoryId);
        // A category without a prefix gives no proposal, and the code is left to the user.
        if (prefix.isEmpty())
            return;
        m_proposedCode = materials::NextMaterialCode(CON(), prefix);
        ds->setValue(QStringLiteral("fstrProductID"), m_proposedCode);
    } catch (const partners::CodeRangeFull &full) {
        // No free code is left under the prefix. The user is told why, and the code field keeps
        // what it had.
        ShowMsg(full.message);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Sets the purchase and sales units to the base unit as well, so the three start out equal and
// need no factor between them. A different purchase or sales unit has to be chosen after the base
// unit, since a new choice here overwrites it.
void TBaseData_Goods_DocuFrm::chooseBaseUnit(const QString &unit)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    ensureEditing(ds);
    ds->setValue(QStringLiteral("fstrProductUnit"), unit);
    ds->setValue(QStringLiteral("fstrProductUnit2"), unit);
    ds->setValue(QStringLiteral("fstr8"), unit);
    updateFactorCaptions();
}

void TBaseData_Goods_DocuFrm::choosePriceList(const QString &number)
{
    m_priceList = number.trimmed();
    // The cost price is what remains: any number other than 01, 02, 03 and 05 shows it, an empty
    // one included.
    QWidget *front = CostPriceEdt;
    if (m_priceList == QLatin1String("01"))
        front = InPriceEdt;
    else if (m_priceList == QLatin1String("02"))
        front = QuotePriceEdt;
    else if (m_priceList == QLatin1String("03"))
        front = ZjcgjgEdt;
    else if (m_priceList == QLatin1String("05"))
        front = BatchOutPriceEdt;
    PriceStack->setCurrentWidget(front);
    // Comes after the switch because it looks at the control in front to decide what to compute.
    fillComputedPrices();
}

void TBaseData_Goods_DocuFrm::fillComputedPrices()
{
    // Cleared before the tests, so a figure of the last material does not stay when there is no
    // material, no connection or a failed lookup.
    QuotePriceEdt->clear();
    CostPriceEdt->clear();
    const QString id = material().id;
    if (id.isEmpty() || !CommonConnection())
        return;
    try {
        if (PriceStack->currentWidget() == QuotePriceEdt) {
            // The option is a percentage on top of the quotation price: a price of 20 with a
            // markup of 15 gives 20 * 1.15 = 23. An empty option converts to 0 and leaves the
            // price as it is.
            const double markup = OptionList.value(QStringLiteral("YbszCbm5")).toDouble();
            QuotePriceEdt->setText(
                FormatRounded(materials::QuotationPriceOf(id) * (1 + markup / 100), FormatDecimals(PriceFormat)));
        } else if (PriceStack->currentWidget() == CostPriceEdt) {
            CostPriceEdt->setText(FormatRounded(materials::CostPriceOf(id), FormatDecimals(PriceFormat)));
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_Goods_DocuFrm::chooseSupplier(const QString &id, const QString &name)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    ensureEditing(ds);
    ds->setValue(QStringLiteral("FstrCgSupplyName"), name);
    ds->setValue(QStringLiteral("FstrCgSupplyId"), id);
}

// Copies a chosen tax code into the purchase or the sales fields of the material. An index outside
// the box, or an item without the three parts that onFormShow stores, changes nothing.
void TBaseData_Goods_DocuFrm::chooseTax(bool purchase, int index)
{
    db::DataSet *ds = dataSet();
    QComboBox *box = purchase ? CgTaxCmb : XsTaxCmb;
    if (!ds || !ds->isActive() || index < 0 || index >= box->count())
        return;
    const QVariantList row = box->itemData(index).toList();
    if (row.size() < 3)
        return;
    ensureEditing(ds);
    // Part 0 is the code and goes into the field shown by the name edit, part 2 is the id, and
    // part 1 is the rate, which is rounded before it is stored.
    ds->setValue(purchase ? QStringLiteral("fstrCgShmc") : QStringLiteral("fstrXSShmc"), row[0]);
    ds->setValue(purchase ? QStringLiteral("fstrCgShDm") : QStringLiteral("fstrXSShDm"), row[2]);
    ds->setValue(purchase ? QStringLiteral("fdblCgShl") : QStringLiteral("fdblXsShl"), RoundPrice(row[1].toDouble()));
}

// Brings captions and factor edits in line with the current units. It runs on each field change
// and row move, so it only reads the dataset and never writes to it, which would call it again.
void TBaseData_Goods_DocuFrm::updateFactorCaptions()
{
    db::DataSet *ds = dataSet();
    const bool active = ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing());
    // Without a current material these give empty units and flags that are off, so the factor
    // edits below are switched off.
    auto v = [&](const char *f) { return active ? ds->value(QLatin1String(f)).toString().trimmed() : QString(); };
    auto flagOn = [&](const char *f) { return active && ds->value(QLatin1String(f)).toDouble() != 0; };
    const QString base = v("fstrProductUnit"), unit2 = v("fstrProductUnit2"), cgBz = v("fstrCgBzUnit");
    const QString sales = v("fstr8"), xsBz = v("fstrXsBzUnit");
    // The auxiliary units are measured differently: for purchase against the purchase unit, for
    // sales against the base unit. With base kg, purchase unit 吨 and auxiliary 箱 the second
    // caption reads 换算系数(吨/箱); on the sales page the same 箱 gives 换算系数(kg/箱).
    if (flagOn("fbitCg")) {
        McgslLab->setText(factorCaption(base, unit2));
        CgBzLab->setText(factorCaption(unit2, cgBz));
    }
    if (flagOn("fbitXs")) {
        Fdbl7Lab->setText(factorCaption(base, sales));
        XsBzLab->setText(factorCaption(base, xsBz));
    }
    // A factor without its unit has no meaning, so it can be entered only once the unit is filled.
    // This does not depend on the purchase and sales flags.
    McgslEdt->setEnabled(!unit2.isEmpty());
    CgBzEdt->setEnabled(!cgBz.isEmpty());
    Fdbl7Edt->setEnabled(!sales.isEmpty());
    XsBzEdt->setEnabled(!xsBz.isEmpty());
}

// ---- stock rows ----

void TBaseData_Goods_DocuFrm::locateMaterial(const QString &id)
{
    db::Query *ds = materials::MaterialDataSet();
    // A list may have left a filter on the shared dataset that hides the wanted material.
    ds->setFiltered(false);
    if (!ds->isActive())
        ds->open();
    // The rows in memory are tried first. A material stored since they were read is missing there,
    // so they are read again and searched once more; a second miss passes without a message.
    if (!ds->locate(QStringLiteral("fstrProductID"), id)) {
        Reopen(*ds);
        ds->locate(QStringLiteral("fstrProductID"), id);
    }
}

void TBaseData_Goods_DocuFrm::appendMaterial()
{
    db::Query *ds = materials::MaterialDataSet();
    ds->setFiltered(false);
    if (!ds->isActive())
        ds->open();
    // Goes through the action and not straight to append, so the new row gets the settings of the
    // insert handler, and a disabled action is respected.
    if (DataSetInsert1->isEnabled())
        DataSetInsert1->trigger();
}

void TBaseData_Goods_DocuFrm::openStockRows()
{
    m_stock->openStockRows();
}

void TBaseData_Goods_DocuFrm::addStockRow()
{
    m_stock->addStockRow();
}

void TBaseData_Goods_DocuFrm::deleteStockRow()
{
    m_stock->deleteStockRow();
}

void TBaseData_Goods_DocuFrm::typeSize(const QString &text)
{
    m_stock->typeSize(text);
}

void TBaseData_Goods_DocuFrm::chooseWarehouse(const QString &id, const QString &name)
{
    m_stock->chooseWarehouse(id, name);
}

// Coming to the warehouse page reads the rows of the current material, so they are not fetched
// before they are wanted. Any other page posts a pending stock row. The tab has already changed by
// then, so a refused row does not hold the user on the page.
void TBaseData_Goods_DocuFrm::pageChanged(int index)
{
    if (index == WarehousePage)
        openStockRows();
    else
        m_stock->postPendingStockRow();
}

// ---- suppliers ----

void TBaseData_Goods_DocuFrm::pickSupplier()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    // The material goes into edit state before the picker opens and stays there when nothing is
    // picked; only the supplier fields are then left as they were.
    ensureEditing(ds);
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SupplyFrm")))
        chooseSupplier(row->value(QStringLiteral("fstrSupplyID")).toString(),
                       row->value(QStringLiteral("fstrSupplyName")).toString());
}

void TBaseData_Goods_DocuFrm::openSupplierCard()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !CommonConnection())
        return;
    // The card is found by the stored id and not by the name on screen, so without an id there is
    // nothing to open.
    const QString id = ds->value(QStringLiteral("FstrCgSupplyId")).toString().trimmed();
    if (id.isEmpty())
        return;
    // As from a document: the card holds the right to see the suppliers.
    try {
        OpenPartnerCard(QStringLiteral("TBaseData_SupplierCard_DocuFrm"), QStringLiteral("fstrSupplyID"), id);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_Goods_DocuFrm::openOptionalSuppliers()
{
    const materials::MaterialOfRows m = material();
    db::DataSet *ds = dataSet();
    if (m.id.isEmpty() || !ds)
        return;
    auto *dlg = qobject_cast<TBaseData_OptionalProviderFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TBaseData_OptionalProviderFrm")));
    // Null when the window is not available or is of another class; the button then does nothing.
    if (!dlg)
        return;
    // The price is quoted per purchase unit, so that unit makes the label: kg gives 元/kg. The
    // material's purchase price goes along with it.
    dlg->setMaterial(m.id, QStringLiteral("元/") + ds->value(QStringLiteral("fstrProductUnit2")).toString().trimmed(),
                     ds->value(QStringLiteral("fstrProductInPrice")));
    DialogService::current().execModal(dlg);
}

void TBaseData_Goods_DocuFrm::openPurchaseAnalysis()
{
    const QString id = material().id;
    QWidget *w = EnsureRegisteredWindow(QStringLiteral("TMarket_PurchaseAnalysis_ListDetailFrm"));
    if (!w)
        return;
    // The material is passed as a dynamic property, so the card needs to know nothing of the
    // window's class. It has to be set before the window is run.
    w->setProperty("CondItemId", id);
    DialogService::current().execModal(w);
}

// ---- save, delete, copy, close ----

void TBaseData_Goods_DocuFrm::save()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    try {
        // Puts the row into edit state even when nothing was changed, so PostMaterial meets an
        // open row in each case.
        ensureEditing(ds);
        // Only after a successful post is the box set from the stored category; a category that is
        // not in the list gives -1 and an empty box.
        if (materials::PostMaterial(*ds))
            SortCmb->setCurrentIndex(SortCmb->findData(ds->value(QStringLiteral("fstrParentProduct")).toString().trimmed()));
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_Goods_DocuFrm::remove()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    // The material card stays open after a delete, on the next material.
    try {
        // A row being inserted is not in the database yet, so cancelling it is the whole deletion.
        if (ds->state() == db::DataSet::State::Insert) {
            ds->cancel();
            return;
        }
        // Unsaved changes to a stored material are dropped first, so the delete starts from a row
        // that is not being edited.
        if (ds->isEditing())
            ds->cancel();
        // The stock rows on screen belong to the material about to go, so they are closed before
        // it is deleted.
        if (StockQry->isActive())
            StockQry->close();
        materials::DeleteMaterial(*ds);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // The dataset now stands on another material. With the warehouse page in front no tab change
    // will come to read its rows, so they are read here.
    if (PageCtl->currentIndex() == WarehousePage)
        openStockRows();
}

void TBaseData_Goods_DocuFrm::copyMaterial()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    try {
        // The copy is made from the material's code and not from the controls, so pending changes
        // have to be stored first to be part of it. A refused post ends the copy.
        if (ds->isEditing() && !materials::PostMaterial(*ds))
            return;
        const QString newId = materials::CopyMaterial(ds->value(QStringLiteral("fstrProductID")).toString(),
                                                      ds->value(QStringLiteral("fstrParentProduct")).toString());
        // An empty code is how CopyMaterial says that it made nothing.
        if (newId.isEmpty()) {
            ShowMsg(materials::CopyFailedMessage());
            return;
        }
        // The new material was written past this dataset, which therefore has to be opened again
        // before the copy can be found in it. The copy is then put into edit state for the user to
        // go on with.
        ds->close();
        ds->open();
        if (ds->locate(QStringLiteral("fstrProductID"), newId))
            ds->edit();
        // The card is already on screen, so no showing will run this; it is called by hand to
        // refresh the boxes and to check afresh whether code and units may change.
        onFormShow();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_Goods_DocuFrm::done(int result)
{
    TVazozodarir_BaseDataEdtFrm::done(result);
    // The base may keep the card open, and then the stock row must stay as it is; it is dealt with
    // only once the card has really gone.
    if (isVisible())
        return;
    // Closing keeps a stock row whose size was typed and drops one without a size.
    if (StockQry->isActive() && StockQry->isEditing()) {
        // A row the rules refuse (no warehouse) is dropped after its message: the card is gone.
        if (StockQry->value(QStringLiteral("fstrproductstyle")).toString().trimmed().isEmpty() || !m_stock->postPendingStockRow())
            StockQry->cancel();
    }
}
