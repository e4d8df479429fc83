/*
 * Lets the user pick a material and, in the full edition, one of its stock sizes, or add a size
 * that has no row yet. A press on a material moves SelProductQry, whose current record then drives
 * GgQry through MaterialClick and reopenSizes. GgBtn hands the same record to the size panel,
 * which stores a row and signals back so that the sizes are loaded again. The simple edition hides
 * the size part and can combine category and name in one filter. PurchaseSupplierId has to be set
 * before the window is shown, and closing the window clears it.
 */
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_SelProduct_Rules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/MaterialDataSet.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Registry keys of the windows opened from here; they are looked up as text, so they must match
// the registered names.
const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");
const QString WarehousePicker = QStringLiteral("TChoice_SelWarehousFrm");

// Gives a widget its object name and hands back the same pointer with its own type, so that
// creating, naming and assigning fit in one expression.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
} // namespace

// Decides whether a new size is stored as roll (卷), as sheet (张) or with the unit itself. The
// cases are tried in order: a size with "*" in unit M2 goes by its length, then a positive factor
// goes by the form of the text, and what is left returns the unit. A size in M2 without "*" falls
// through to the last two. The drop pointer may be null; its target becomes true only when the
// length cannot be read.
QString NewSizeBatch(const QString &size, const QString &unit, double factor, const QString &adhesiveUnit, bool *drop)
{
    if (drop)
        *drop = false;
    const int star = int(size.indexOf(u'*'));
    if (star >= 0 && unit.compare(QStringLiteral("M2"), Qt::CaseInsensitive) == 0) {
        // Everything after the first "*" is taken as the length: "1200*500" gives 500. Both
        // "1200*" and "1200*500*3" leave no readable number and are dropped.
        const QString lengthText = size.mid(star + 1).trimmed();
        bool ok = false;
        const double length = lengthText.toDouble(&ok);
        if (lengthText.isEmpty() || !ok) {
            // No length to decide by: nothing may be stored.
            if (drop)
                *drop = true;
            return QString();
        }
        // For a unit other than mm the limit is a tenth of the threshold, which is the same length
        // counted in cm. A length equal to the limit is a roll in both branches.
        if (adhesiveUnit == QLatin1String("mm"))
            return length >= RollLengthThreshold ? QStringLiteral("卷") : QStringLiteral("张");
        return length < RollLengthThreshold / 10 ? QStringLiteral("张") : QStringLiteral("卷");
    }
    // The factor only switches this rule on, its amount does not matter; IsNumberText alone then
    // chooses between sheet and roll.
    if (factor > 0)
        return IsNumberText(size, false) ? QStringLiteral("张") : QStringLiteral("卷");
    return unit;
}

// ---------------------------------------------------------------------------------------------

TStockSizePanel::TStockSizePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CountPnl"));
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    StyleEdt = named(new QLineEdit(this), "StyleEdt");
    StyleEdt->setAttribute(Qt::WA_InputMethodEnabled, true);
    CkEdt = named(new QLineEdit(this), "CkEdt");
    CkEdt->setReadOnly(true); // the warehouse is picked, never typed
    CkBtn = named(new QToolButton(this), "CkBtn");
    CkBtn->setText(QStringLiteral("+"));
    CkBtn->setToolTip(QStringLiteral("F2"));
    ckIdLbl = named(new QLabel(this), "ckIdLbl");
    StyleNamelbl = named(new QLabel(this), "StyleNamelbl");
    SpeedButton5 = named(new QPushButton(QStringLiteral("确定"), this), "SpeedButton5");
    CountCancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CountCancelBtn");
    // In a dialog, Enter in a line edit presses an auto-default button; with this off, Enter while
    // typing a size triggers neither of the two.
    for (QPushButton *b : {SpeedButton5, CountCancelBtn})
        b->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("规格"), this), 0, 0);
    grid->addWidget(StyleEdt, 0, 1);
    grid->addWidget(StyleNamelbl, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("仓库"), this), 1, 0);
    auto *ck = new QHBoxLayout;
    ck->addWidget(CkEdt, 1);
    ck->addWidget(CkBtn);
    ck->addWidget(ckIdLbl);
    grid->addLayout(ck, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(CountCancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(CkBtn, &QToolButton::clicked, this, [this] { pickWarehouse(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { confirm(); });
    // Cancel only hides the panel: nothing is stored and no signal goes out, so the size list
    // stays as it is.
    connect(CountCancelBtn, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

// F2 arrives here even while a size is being typed, because a line edit leaves that key unhandled
// and Qt passes it on to the parent.
void TStockSizePanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        pickWarehouse();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Keeps code and name as a pair, since confirm() reads both back from these widgets. An empty code
// in ckIdLbl means that no warehouse has been chosen.
void TStockSizePanel::setWarehouse(const QString &code, const QString &name)
{
    ckIdLbl->setText(code);
    CkEdt->setText(name);
}

// Prepares the panel for one material. Id, unit and factor are kept for confirm(), so the panel
// has to be hidden or opened again when the current material changes.
void TStockSizePanel::openFor(const QString &materialId, const QString &unit, double factor)
{
    m_material = materialId;
    m_unit = unit;
    m_factor = factor;
    StyleEdt->clear();
    setWarehouse({}, {});
    // The first warehouse returned for the material is proposed; without a row both fields stay
    // empty and confirm() asks for one.
    auto r = CON().exec(selproduct::WarehousesOfMaterialSql(),
                        {{QStringLiteral("pid"), materialId}});
    if (r.next())
        setWarehouse(r.value(0).toString(), r.value(1).toString());
    // The hint takes the cases in the same order as NewSizeBatch, M2 first and then a positive
    // factor.
    if (unit.compare(QStringLiteral("M2"), Qt::CaseInsensitive) == 0)
        StyleNamelbl->setText(QStringLiteral("宽幅") + AdhesiveMaterialUnit + QStringLiteral(" * 长度") + AdhesiveMaterialUnit);
    else if (factor > 0)
        StyleNamelbl->setText(QStringLiteral("平张:宽幅mm * 长度mm\n卷筒:克重g*宽幅cm"));
    else
        StyleNamelbl->clear();
    show();
    StyleEdt->setFocus();
}

// Runs the registered picker and then reads the chosen row from the picker's own data set, so that
// instance must still exist after it has closed. A cancelled picker, one of another type, or a
// closed or empty data set leaves the warehouse as it was.
void TStockSizePanel::pickWarehouse()
{
    if (OpenRegisteredWindow(WarehousePicker) != QDialog::Accepted)
        return;
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(RegisteredWindowInstance(WarehousePicker));
    db::DataSet *ds = picker ? picker->dataSet() : nullptr;
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    setWarehouse(ds->value(QStringLiteral("WhCode")).toString(), ds->value(QStringLiteral("WhName")).toString());
}

// Returns true once the size has a row, whether it was there before or has just been inserted;
// both ways hide the panel and emit stored(). Returns false, with the panel still open, when size
// or warehouse is missing or the length cannot be read.
bool TStockSizePanel::confirm()
{
    const QString size = StyleEdt->text().trimmed();
    if (size.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("规格")));
        return false;
    }
    if (ckIdLbl->text().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("仓库")));
        return false;
    }
    if (!SQLHasRows(selproduct::SizeRowSql(),
                    {{QStringLiteral("pid"), m_material}, {QStringLiteral("size"), size}})) {
        bool drop = false;
        const QString batch = NewSizeBatch(size, m_unit, m_factor, AdhesiveMaterialUnit, &drop);
        if (drop)
            return false; // stays open for a size with its length
        // The row is dated midnight of the day before the login date: a login on the 15th stores
        // the 14th at 00:00. The unit is cut to ten characters, while the batch keeps what
        // NewSizeBatch returned.
        CON().execute(selproduct::InsertSizeRowSql(),
                      {{QStringLiteral("size"), size},
                       {QStringLiteral("ckname"), CkEdt->text()},
                       {QStringLiteral("ckid"), ckIdLbl->text()},
                       {QStringLiteral("pid"), m_material},
                       {QStringLiteral("unit"), m_unit.left(10)},
                       {QStringLiteral("day"), QDateTime(LoginDate.addDays(-1), QTime(0, 0))},
                       {QStringLiteral("batch"), batch}});
    }
    hide();
    emit stored();
    return true;
}

// ---------------------------------------------------------------------------------------------

TChoice_SelProductFrm::TChoice_SelProductFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    // SelGrd, SelSrc, Edit1, the two panels and their buttons come from the base class, which has
    // built them by now.
    setObjectName(QStringLiteral("Choice_SelProductFrm"));
    setWindowTitle(QStringLiteral("选择物料"));
    resize(780, 580);
    SelProductQry = named(new db::Query(this), "SelProductQry");
    SelSrc->setDataSet(SelProductQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 36);
    // PICARR must keep index 1, because the press handler below recognises the arrow column by
    // that number.
    SelGrd->addColumn(QStringLiteral("PICARR"), QStringLiteral(" "), 20);
    SelGrd->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 90);
    SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 220);
    SelGrd->addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 50);
    SelGrd->addColumn(QStringLiteral("fstrparentproductname"), QStringLiteral("物料组"), 90);
    SelGrd->addColumn(QStringLiteral("fstrProductInPrice"), QStringLiteral("采购价格"), 80);
    SelGrd->addColumn(QStringLiteral("FstrCgSupplyName"), QStringLiteral("主要供应商"), 120);
    FindField = QStringLiteral("fstrProductName");
    CodeField = QStringLiteral("fstrProductID");
    Label1->setText(QStringLiteral("物料名称"));

    CheckBox1 = named(new QCheckBox(QStringLiteral("显示全部物料"), Panel1), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QStringLiteral("颜色区别库存数"), Panel1), "CheckBox2");
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        row->addWidget(CheckBox1);
        row->addWidget(CheckBox2);
    }

    // The middle: category tree | materials over the stock of the current material by size.
    SortPnl = named(new QFrame(this), "SortPnl");
    auto *sortBox = new QVBoxLayout(SortPnl);
    sortBox->setContentsMargins(0, 0, 0, 0);
    ZolmDBTree1 = named(new QTreeWidget(SortPnl), "ZolmDBTree1");
    ZolmDBTree1->setHeaderHidden(true);
    sortBox->addWidget(ZolmDBTree1);
    SortPnl->setFixedWidth(170);
    SortPnl->setVisible(false);

    auto *sizeBar = new QHBoxLayout;
    sizeBar->setContentsMargins(8, 2, 8, 2);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setAttribute(Qt::WA_InputMethodEnabled, true);
    GgBtn = named(new QPushButton(QStringLiteral("新规格"), this), "GgBtn");
    GgBtn->setAutoDefault(false);
    sizeBar->addWidget(new QLabel(QStringLiteral("规格"), this));
    sizeBar->addWidget(Edit2, 1);
    sizeBar->addWidget(GgBtn);

    DBGridEh4 = named(new widgets::DataGrid(this), "DBGridEh4");
    DBGridEh4->setReadOnly(true);
    DBGridEh4->setRowSelect(true);
    DBGridEh4->setAllowAppend(false);
    DBGridEh4->setAllowInsert(false);
    DBGridEh4->setAllowDelete(false);
    DBGridEh4->addColumn(QStringLiteral("fstrproductstyle"), QStringLiteral("规格"), 140);
    DBGridEh4->addColumn(QStringLiteral("fstrohname"), QStringLiteral("仓库"), 110);
    widgets::GridColumn *qty = DBGridEh4->addColumn(QStringLiteral("Fdbljs"), QStringLiteral("数量"), 90);
    qty->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh4->addColumn(QStringLiteral("fstrShowUnit"), QStringLiteral("单位"), 50);
    DBGridEh4->addColumn(QStringLiteral("fstrdefine"), QStringLiteral("自定义项"), 120);
    DBGridEh4->setFooterVisible(true);
    DBGridEh4->setMinimumHeight(140);
    GgQry = named(new db::Query(this), "GgQry");
    DBGridEh4->setDataSet(GgQry);

    CountPnl = new TStockSizePanel(this);

    if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
        // The index is read before the grid is removed, since afterwards the layout no longer
        // knows it. The new middle part goes in at the same place, so what the base class put
        // above and below keeps its position.
        const int at = outer->indexOf(SelGrd);
        outer->removeWidget(SelGrd);
        auto *middle = new QHBoxLayout;
        middle->setContentsMargins(0, 0, 0, 0);
        middle->setSpacing(0);
        auto *right = new QVBoxLayout;
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(0);
        right->addWidget(SelGrd, 3);
        right->addLayout(sizeBar);
        right->addWidget(DBGridEh4, 2);
        right->addWidget(CountPnl);
        middle->addWidget(SortPnl);
        middle->addLayout(right, 1);
        outer->insertLayout(at, middle, 1);
    }

    // The data set moves to the pressed row first, because ArrowClick and MaterialClick read the
    // current record. The arrow takes the first pixels of column 1: if that column starts at x =
    // 36, a press at 53 (53 - 36 = 17) opens the card and one at 54 selects the material.
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        if (row < 0)
            return;
        SelProductQry->moveTo(row);
        if (column == 1 && pos.x() - SelGrd->columnLeft(column) <= 17)
            ArrowClick();
        else
            MaterialClick();
    });
    // The id is read by row number, as the row being painted need not be the current record. A
    // missing field gives a negative index and the row keeps its normal colour.
    SelGrd->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        if (CheckBox2->isChecked() && cell.row >= 0) {
            const int idx = SelProductQry->fieldIndex(QStringLiteral("fstrProductID"));
            if (idx >= 0 && markedWithoutStock(SelProductQry->valueAt(cell.row, idx).toString()))
                cell.foreground = Qt::red;
        }
        cell.drawDefault();
    });
    connect(DBGridEh4, &widgets::DataGrid::cellPressed, this, [this](int row, int, const QPoint &) {
        if (row >= 0)
            GgQry->moveTo(row);
        SizeRowClick();
    });
    connect(DBGridEh4, &widgets::DataGrid::cellDoubleClicked, this, [this] { SizeRowDoubleClick(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { SizeFilterChange(); });
    connect(ZolmDBTree1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeClick(item); });
    // The clicked signal, unlike toggled, is not sent by setChecked, so showEvent can set
    // CheckBox1 without reopening the list through this connection.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { ShowAllChange(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { StockColourChange(); });
    connect(GgBtn, &QPushButton::clicked, this, [this] { GgBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(CountPnl, &TStockSizePanel::stored, this, [this] { reopenSizes(); });

    // CheckBox3, FilterLbl and SortBtn are created in this edition alone, so code that both
    // editions run has to test them first, as onFormShow does with FilterLbl.
    if (IsSimpleEdition()) {
        CheckBox3 = named(new QCheckBox(QStringLiteral("多选"), Panel1), "CheckBox3");
        FilterLbl = named(new QLabel(Panel1), "FilterLbl");
        if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
            row->addWidget(CheckBox3);
            row->addWidget(FilterLbl);
        }
        SortBtn = named(new QPushButton(QStringLiteral("设置分类信息"), Panel2), "SortBtn");
        SortBtn->setAutoDefault(false);
        if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout()))
            row->insertWidget(1, SortBtn);
        connect(SortBtn, &QPushButton::clicked, this, [this] { SortBtnClick(); });
        // The new command on the grid's popup too.
        auto *add = new QAction(QStringLiteral("增加物料"), SelGrd);
        add->setObjectName(QStringLiteral("AddMaterialItm"));
        connect(add, &QAction::triggered, this, [this] { NewBtnClick(); });
        SelGrd->setContextMenuPolicy(Qt::ActionsContextMenu);
        SelGrd->addAction(add);
        ZolmDBTree1->setContextMenuPolicy(Qt::ActionsContextMenu);
        ZolmDBTree1->addAction(add);
        // The name filter here matches the start of the name and may combine with the category.
        disconnect(Edit1, &QLineEdit::textChanged, nullptr, nullptr);
        // The disconnect takes off every receiver of this signal, so the new connection has to
        // come after it; made earlier, it would be lost as well.
        connect(Edit1, &QLineEdit::textChanged, this, [this] { NameFilterChange(); });
    }

    // These calls stay at the end: applyListSql reads CheckBox1, and onFormCreate shows or hides
    // widgets made above.
    applyListSql();
    FormCreate();
}

// Typing a name drops the chosen category unless 多选 is ticked; with the tick, rows must meet both
// conditions. TreeClick does the reverse for a click on a category.
void TChoice_SelProductFrm::NameFilterChange()
{
    m_nameText = Edit1->text().trimmed();
    if (!CheckBox3 || !CheckBox3->isChecked())
        m_categoryCode.clear();
    applySimpleFilter();
}

// Puts the category and name conditions on the loaded rows and shows them in FilterLbl, so it may
// run only where that label exists. On a closed list just the label changes; with both conditions
// empty the filter is switched off.
void TChoice_SelProductFrm::applySimpleFilter()
{
    QStringList shown;
    if (!m_categoryCode.isEmpty())
        shown << QStringLiteral("物料组: ") + m_categoryCode;
    if (!m_nameText.isEmpty())
        shown << QStringLiteral("物料名称: ") + m_nameText;
    FilterLbl->setText(shown.join(QStringLiteral(" , ")));
    if (!SelProductQry->isActive())
        return;
    if (m_categoryCode.isEmpty() && m_nameText.isEmpty()) {
        SelProductQry->setFiltered(false);
        return;
    }
    // The texts are captured by value because the filter can be called after this method has
    // returned. The category matches by the start of its code, so "22" also finds "2201"; the name
    // matches by its start, ignoring case.
    SelProductQry->setFilterFunction([code = m_categoryCode, name = m_nameText](const db::DataSet &row) {
        return (code.isEmpty() || row.fieldByName(QStringLiteral("fstrParentProduct"))->asString().startsWith(code))
            && (name.isEmpty()
                || row.fieldByName(QStringLiteral("fstrProductName"))->asString().startsWith(name, Qt::CaseInsensitive));
    });
    SelProductQry->setFiltered(true);
}

void TChoice_SelProductFrm::SortBtnClick()
{
    ShowInfoSetForm(QStringLiteral("ProductSort"), QStringLiteral("物料分类"), QStringLiteral("名称"),
                    QStringLiteral("ProductSortName"), {}, {}, QStringLiteral("Productsortid"), 6);
    // loadTree leaves a filled tree alone, so the tree must be emptied first for changed
    // categories to appear.
    ZolmDBTree1->clear();
    loadTree();
}

void TChoice_SelProductFrm::onFormCreate()
{
    // The simple edition keeps no stock by size: no size grid, panel or stock colours.
    const bool simple = IsSimpleEdition();
    for (QWidget *w : std::initializer_list<QWidget *>{Edit2, GgBtn, DBGridEh4, CheckBox2})
        w->setVisible(!simple);
    // The label of the size bar has no member and is found by its text among the window's direct
    // children. The label with the same text in the size panel is a child of that panel, so this
    // loop does not reach it.
    for (QObject *o : children())
        if (auto *l = qobject_cast<QLabel *>(o); l && l->text() == QStringLiteral("规格"))
            l->setVisible(!simple);
}

// Chooses the statement for the next opening but does not open the list. Only with a supplier set
// and CheckBox1 off is the list limited; sid is bound in just that case, as the parameters are
// cleared first.
void TChoice_SelProductFrm::applyListSql()
{
    PickerParams.clear();
    if (!PurchaseSupplierId.isEmpty() && !CheckBox1->isChecked()) {
        PickerSQL = selproduct::PickerListSql(true);
        PickerParams.insert(QStringLiteral("sid"), PurchaseSupplierId);
    } else {
        PickerSQL = selproduct::PickerListSql(false);
    }
}

void TChoice_SelProductFrm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; skipping them keeps the user's tick. Otherwise applyListSql has to follow
    // setChecked, which sends no click, and precede the base class's handling of the event.
    if (!event->spontaneous()) {
        const bool supplier = !PurchaseSupplierId.isEmpty();
        // The simple edition always offers it and starts with all materials when a supplier is set.
        CheckBox1->setVisible(supplier || IsSimpleEdition());
        CheckBox1->setChecked(supplier && IsSimpleEdition());
        applyListSql();
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

// Starts each showing with no size chosen. OkTag and the button's Tag property are kept equal: 0
// here, 10 after a press on a size row.
void TChoice_SelProductFrm::onFormShow()
{
    loadTree();
    if (FilterLbl) {
        m_categoryCode.clear();
        m_nameText.clear();
        FilterLbl->clear();
    }
    GgQry->close();
    GgBtn->setEnabled(false);
    CountPnl->hide();
    OkTag = 0;
    BtnOk->setProperty("Tag", 0);
    // Without a main window there is no action to ask about, so the button is shown; it still
    // stays disabled while the card window is not registered.
    NewBtn->setVisible(MainActionEnabled(QStringLiteral("Base_GoodsAct")) || !MainWindow());
    NewBtn->setEnabled(IsWindowRegistered(CardClass) && (!MainWindow() || MainActionEnabled(QStringLiteral("Product_AddAct"))));
    // With the colours on, the stocked materials are read again, so the marks follow stock that
    // changed since the last showing.
    if (CheckBox2->isChecked())
        StockColourChange();
}

void TChoice_SelProductFrm::loadTree()
{
    SortPnl->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    // isVisibleTo gives the panel's own setting even before the window is on screen, when
    // isVisible would still be false. A tree with nodes is kept, so categories are read again only
    // after it has been cleared.
    if (!SortPnl->isVisibleTo(this) || ZolmDBTree1->topLevelItemCount() > 0)
        return;
    // Codes grow by two characters a level ("2222"): a node's parent is the code without its
    // last two.
    QHash<QString, QTreeWidgetItem *> byCode;
    auto r = CON().exec(selproduct::CategoriesSql());
    while (r.next()) {
        const QString code = r.value(0).toString().trimmed();
        // A parent must come before its children in the result: "2201" looks for "22" in byCode
        // and goes to the top level when it is not found there. Codes of one or two characters are
        // top-level nodes.
        QTreeWidgetItem *parent = code.size() > 2 ? byCode.value(code.left(code.size() - 2)) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ZolmDBTree1);
        item->setText(0, r.value(1).toString());
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    QPalette p = ZolmDBTree1->palette();
    p.setColor(QPalette::Base, FormColor);
    ZolmDBTree1->setPalette(p);
}

// Loads the sizes of the current material and then applies the text in Edit2 again, so a size
// filter survives the reload after a new size is stored. Without a current material the list is
// closed.
void TChoice_SelProductFrm::reopenSizes()
{
    const QString id = SelProductQry->isActive() && !SelProductQry->isEmpty()
        ? SelProductQry->value(QStringLiteral("fstrProductID")).toString()
        : QString();
    if (id.isEmpty()) {
        GgQry->close();
        return;
    }
    QVariantMap params;
    const QString sql = StockBySizeSql(params, id, LoginDate);
    OpenSQL(*GgQry, sql, params);
    SizeFilterChange();
}

void TChoice_SelProductFrm::MaterialClick()
{
    if (IsSimpleEdition())
        return;
    {
        // Without the blocker, clearing the field would run SizeFilterChange on the sizes of the
        // previous material.
        const QSignalBlocker block(Edit2);
        Edit2->clear();
    }
    GgQry->setFiltered(false);
    reopenSizes();
    GgBtn->setEnabled(GgQry->isActive());
    // The panel still holds the id of the material it was opened for, so it must not stay open
    // when another is pressed.
    CountPnl->hide();
}

// Finds the text anywhere in the size, ignoring case: "50" keeps both "500*700" and "1250*900".
// Blank text switches the filter off.
void TChoice_SelProductFrm::SizeFilterChange()
{
    if (!GgQry->isActive())
        return;
    const QString text = Edit2->text().trimmed();
    if (text.isEmpty()) {
        GgQry->setFiltered(false);
        return;
    }
    GgQry->setFilterFunction([text](const db::DataSet &row) {
        return row.fieldByName(QStringLiteral("fstrproductstyle"))->asString().contains(text, Qt::CaseInsensitive);
    });
    GgQry->setFiltered(true);
}

// Marks that a size has been chosen, which SizeRowDoubleClick checks before it presses OK. A
// closed or empty list leaves the mark unchanged.
void TChoice_SelProductFrm::SizeRowClick()
{
    if (GgQry->isActive() && !GgQry->isEmpty()) {
        OkTag = 10;
        BtnOk->setProperty("Tag", 10);
    }
}

void TChoice_SelProductFrm::SizeRowDoubleClick()
{
    SizeRowClick();
    if (OkTag == 10)
        BtnOk->click();
}

// Tells the card which material to show before the card is opened. The call goes by name, so this
// code needs no card type, but locateMaterial must stay invokable with one QString.
void TChoice_SelProductFrm::ArrowClick()
{
    if (!IsWindowRegistered(CardClass) || !SelProductQry->isActive() || SelProductQry->isEmpty())
        return;
    const QString id = SelProductQry->value(QStringLiteral("fstrProductID")).toString();
    // The card shows the material it is told to locate.
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
}

// A category takes in its subcategories, because codes are compared by their start. The full
// edition empties the name field and filters by category alone; the simple edition goes through
// applySimpleFilter, which can combine both.
void TChoice_SelProductFrm::TreeClick(QTreeWidgetItem *item)
{
    if (!item || !SelProductQry->isActive())
        return;
    if (!IsSimpleEdition()) {
        // Blocked so that emptying the name field does not trigger its own change handling just
        // before the category filter is set.
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    const QString code = item->data(0, Qt::UserRole).toString();
    if (IsSimpleEdition() && CheckBox3) {
        m_categoryCode = code;
        if (!CheckBox3->isChecked()) {
            // Without "多选" the category replaces the name filter.
            m_nameText.clear();
            const QSignalBlocker block(Edit1);
            Edit1->clear();
        }
        applySimpleFilter();
        return;
    }
    SelProductQry->setFilterFunction([code](const db::DataSet &row) {
        return row.fieldByName(QStringLiteral("fstrParentProduct"))->asString().startsWith(code);
    });
    SelProductQry->setFiltered(true);
    // The filter can change which material is current without a press on it, so a new size needs a
    // fresh press on a material.
    GgBtn->setEnabled(false);
}

void TChoice_SelProductFrm::ShowAllChange()
{
    applyListSql();
    OpenSQL(*SelProductQry, PickerSQL, PickerParams);
}

bool TChoice_SelProductFrm::markedWithoutStock(const QString &materialId) const
{
    return CheckBox2->isChecked() && !m_inStock.contains(materialId);
}

// Collects the ids of stocked materials in one query, so that painting a row needs only a lookup
// in m_inStock. Unticking the box leaves the set empty, and the repaint then removes the red.
void TChoice_SelProductFrm::StockColourChange()
{
    m_inStock.clear();
    if (CheckBox2->isChecked()) {
        QVariantMap params;
        const QString sql = StockListSql(params, LoginDate);
        // A material is in stock where one of its rows holds more than nothing.
        auto r = CON().exec(selproduct::MaterialsInStockSql(sql), params);
        while (r.next())
            m_inStock.insert(r.value(0).toString());
    }
    SelGrd->update();
}

void TChoice_SelProductFrm::NewBtnClick()
{
    // The popup action also ends here and is not disabled together with the button, so the enabled
    // state is tested again.
    if (!NewBtn->isEnabled() || !IsWindowRegistered(CardClass))
        return;
    const QString current = SelProductQry->isActive() && !SelProductQry->isEmpty()
        ? SelProductQry->value(QStringLiteral("fstrProductID")).toString()
        : QString();
    // The card opens on a new material; in the simple edition it belongs to the category
    // selected in the tree.
    if (QWidget *card = EnsureRegisteredWindow(CardClass)) {
        QMetaObject::invokeMethod(card, "appendMaterial");
        const QTreeWidgetItem *node = ZolmDBTree1->currentItem();
        db::Query *ds = materials::MaterialDataSet();
        // The category is written only while the data set is inserting; in another state the
        // values would go to a material that already exists.
        if (IsSimpleEdition() && node && SortPnl->isVisible() && ds->state() == db::DataSet::State::Insert) {
            ds->setValue(QStringLiteral("fstrParentProduct"), node->data(0, Qt::UserRole));
            ds->setValue(QStringLiteral("fstrparentproductname"), node->text(0));
        }
    }
    OpenRegisteredWindow(CardClass);
    // The id was taken before the card opened, because reopening does not keep the current record;
    // locate uses it to return to the same material.
    Reopen(*SelProductQry);
    if (!current.isEmpty())
        SelProductQry->locate(QStringLiteral("fstrProductID"), current);
}

void TChoice_SelProductFrm::GgBtnClick()
{
    // Esc gets here through click(), which Qt also carries out on a hidden button, so visibility
    // is tested as well; in the simple edition the key therefore does nothing.
    if (!GgBtn->isEnabled() || !GgBtn->isVisible() || !SelProductQry->isActive() || SelProductQry->isEmpty())
        return;
    // An empty fdblXs converts to 0, which leaves the factor rule of NewSizeBatch switched off.
    CountPnl->openFor(SelProductQry->value(QStringLiteral("fstrProductID")).toString(),
                      SelProductQry->value(QStringLiteral("fstrProductUnit")).toString(),
                      SelProductQry->value(QStringLiteral("fdblXs")).toDouble());
}

void TChoice_SelProductFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is the new-size key; the window never closes on it.
        GgBtn->click();
        return;
    }
    TVazozodarir_FormatSelFrm::keyPressEvent(event);
}

// Runs for accept and reject alike, so a supplier set for one use does not limit the list at the
// next.
void TChoice_SelProductFrm::done(int result)
{
    PurchaseSupplierId.clear();
    TVazozodarir_FormatSelFrm::done(result);
}

// The edition is asked once, while registering, so it must be known before this runs.
void RegisterMaterialPickers()
{
    RegisterWindow(QStringLiteral("TChoice_SelProductFrm"), WindowKind::Picker, [] { return new TChoice_SelProductFrm; });
    // The requisition picker belongs to the full edition only.
    if (!IsSimpleEdition())
        RegisterWindow(QStringLiteral("TChoice_MaterialsFrm"), WindowKind::Picker, [] { return new TChoice_MaterialsFrm; });
}
