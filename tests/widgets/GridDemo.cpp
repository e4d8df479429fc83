/*
 * Builds a form in which an item grid and a row of single-field controls work on the same
 * in-memory item dataset, with a second dataset supplying currencies to both. The constructor does
 * nearly all the work: it fills the datasets, sets up the columns, binds the controls and connects
 * the signals. Typing a quantity or price in the grid writes a new amount to the items dataset,
 * and a label repeats the grid's amount footer and tick count. Column settings go through the
 * grid, while record values go through the dataset. Layout saving and restoring rely on the object
 * names given during construction.
 */
#include "tests/widgets/GridDemo.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridLayoutStore.h"
#include "tests/widgets/GridFixtures.h"
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

using namespace widgets;

GridDemo::GridDemo(int rows, QWidget *parent)
    : QWidget(parent), m_items(std::make_unique<db::DataSet>()), m_currencies(std::make_unique<db::DataSet>())
{
    setObjectName(QStringLiteral("GridDemoFrm"));
    setWindowTitle(QStringLiteral("物料清单"));
    m_items->setObjectName(QStringLiteral("ItemQry"));
    gridtest::fillItems(*m_items, rows);
    gridtest::fillCurrencies(*m_currencies);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setDataSet(m_items.get());
    m_grid->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序号"), 46)->setReadOnly(true);
    m_grid->addColumn(QStringLiteral("PICARR"), QString(), 16);
    GridColumn *code = m_grid->addColumn(QStringLiteral("code"), QStringLiteral("编号"), 72);
    code->setReadOnly(true);
    code->setColor(m_grid->gridStyle().readOnlyColumnColor);
    code->setFooterText(QStringLiteral("合计"));
    GridColumn *name = m_grid->addColumn(QStringLiteral("name"), QStringLiteral("名称"), 110);
    EditButton pick;
    pick.style = EditButtonStyle::Ellipsis;
    pick.shortcut = QKeySequence(Qt::Key_F2);
    name->addEditButton(pick);
    name->setFooterKind(FooterKind::Count);
    m_grid->addColumn(QStringLiteral("qty"), QStringLiteral("数量与金额|数量"), 62)->setMaxWidth(1002);
    m_grid->addColumn(QStringLiteral("price"), QStringLiteral("数量与金额|单价"), 62)->setMaxWidth(1001);
    GridColumn *amount = m_grid->addColumn(QStringLiteral("amount"), QStringLiteral("数量与金额|金额"), 86);
    amount->setMaxWidth(1000);
    amount->setFooterKind(FooterKind::Sum);
    // Read-only applies to input in the grid column; the amount is still written through the
    // dataset by the editTextChanged handler below.
    amount->setReadOnly(true);
    amount->setColor(m_grid->gridStyle().readOnlyColumnColor);
    m_grid->addColumn(QStringLiteral("flag"), QStringLiteral("审核"), 40)->setCheckBoxes(true);
    GridColumn *unit = m_grid->addColumn(QStringLiteral("unit"), QStringLiteral("单位"), 48);
    // The order of this list is data, because the column stores the index and not the text. The
    // unit combo box below binds the same field with keys "0", "1" and "2", so 卷 is 1 in both
    // places. Reordering or inserting an entry means changing both lists together.
    unit->setPickList({QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("个")});
    unit->setPickListStoresIndex(true);
    unit->setCanInput(false);
    m_grid->addColumn(QStringLiteral("cur"), QStringLiteral("币别"), 56)
        ->setDropDownDataSet(m_currencies.get(), {QStringLiteral("cur")});
    m_grid->addColumn(QStringLiteral("made"), QStringLiteral("日期"), 86)->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    m_grid->addColumn(QStringLiteral("memo"), QStringLiteral("备注"), 120);
    // These constants are used as column positions, so they have to agree with the order of the
    // addColumn calls above. The same holds for Qty and Price in the handler and Amount in the
    // total label.
    for (int c : {Name, Qty, Price, Flag, Unit, Cur, Made, Memo})
        m_grid->column(c)->setColor(m_grid->gridStyle().editableColumnColor);
    m_grid->setFrozenColumns(3);
    m_grid->setMultiSelect(true);
    m_grid->setTitleSort(true);
    m_grid->setFooterVisible(true);
    m_grid->horizontalScrollBar()->setObjectName(QStringLiteral("ScrollBar1"));
    // Recomputes the amount while the user is still typing. The edited factor comes from the
    // signal's text, so the result does not depend on the dataset already holding it; the other
    // factor is read from the dataset. With quantity 3 and a typed price of 2.333, the product
    // 6.999 becomes 699.9, rounds to 700 and is stored as 7.
    connect(m_grid, &DataGrid::editTextChanged, this, [this](int col, const QString &text) {
        if (col != Qty && col != Price)
            return;
        bool ok = false;
        const double v = text.toDouble(&ok);
        // Empty or half-typed text such as "-" does not parse, and the previous amount then stays
        // as it was.
        if (!ok)
            return;
        const double qty = col == Qty ? v : m_items->value(QStringLiteral("qty")).toDouble();
        const double price = col == Price ? v : m_items->value(QStringLiteral("price")).toDouble();
        m_items->setValue(QStringLiteral("amount"), std::round(qty * price * 100.0) / 100.0);
    });

    auto *form = new QGridLayout;
    // The captions are UTF-8 bytes in narrow literals, so they need fromUtf8; the Latin-1
    // conversion used for field names below would garble them.
    auto label = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    auto *nameEdt = new DbEdit(this);
    nameEdt->setObjectName(QStringLiteral("NameEdt"));
    nameEdt->addEditButton(EditButton{});
    auto *priceEdt = new DbNumberEdit(this);
    priceEdt->setObjectName(QStringLiteral("PriceEdt"));
    priceEdt->setDisplayFormat(QStringLiteral("0.000"));
    auto *madeEdt = new DbDateEdit(this);
    madeEdt->setObjectName(QStringLiteral("MadeEdt"));
    auto *flagChk = new DbCheckBox(QStringLiteral("已审核"), this);
    flagChk->setObjectName(QStringLiteral("FlagChk"));
    auto *unitCbx = new DbComboBox(this);
    unitCbx->setObjectName(QStringLiteral("UnitCbx"));
    unitCbx->setItems({QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("个")});
    unitCbx->setKeyItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    auto *curCbx = new DbLookupCombo(this);
    curCbx->setObjectName(QStringLiteral("CurCbx"));
    curCbx->setListSource(m_currencies.get());
    curCbx->setKeyField(QStringLiteral("code"));
    curCbx->setListField(QStringLiteral("name"));
    auto *memoMem = new DbMemo(this);
    memoMem->setObjectName(QStringLiteral("MemoMem"));
    memoMem->setMaximumHeight(48);
    const std::pair<QWidget *, const char *> bound[] = {{nameEdt, "name"}, {priceEdt, "price"}, {madeEdt, "made"},
                                                        {flagChk, "flag"}, {unitCbx, "unit"},   {curCbx, "cur"},
                                                        {memoMem, "memo"}};
    // The setters are called through each control's own class, so the loop finds the type by
    // trying casts, which give null on a mismatch. A control of a type with no branch here would
    // stay unbound without any message.
    for (auto [w, f] : bound) {
        const QString field = QLatin1String(f);
        if (auto *e = qobject_cast<DbEditBase *>(w)) {
            e->setDataSet(m_items.get());
            e->setDataField(field);
        } else if (auto *c = qobject_cast<DbCheckBox *>(w)) {
            c->setDataSet(m_items.get());
            c->setDataField(field);
        } else if (auto *cb = qobject_cast<DbComboBox *>(w)) {
            cb->setDataSet(m_items.get());
            cb->setDataField(field);
        } else if (auto *l = qobject_cast<DbLookupCombo *>(w)) {
            l->setDataSet(m_items.get());
            l->setDataField(field);
        } else if (auto *m = qobject_cast<DbMemo *>(w)) {
            m->setDataSet(m_items.get());
            m->setDataField(field);
        }
    }
    form->addWidget(label("名称"), 0, 0);
    form->addWidget(nameEdt, 0, 1);
    form->addWidget(label("单价"), 0, 2);
    form->addWidget(priceEdt, 0, 3);
    form->addWidget(label("日期"), 0, 4);
    form->addWidget(madeEdt, 0, 5);
    form->addWidget(label("单位"), 1, 0);
    form->addWidget(unitCbx, 1, 1);
    form->addWidget(label("币别"), 1, 2);
    form->addWidget(curCbx, 1, 3);
    form->addWidget(flagChk, 1, 5);
    form->addWidget(label("备注"), 2, 0);
    form->addWidget(memoMem, 2, 1, 1, 5);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("TotalLab"));
    // Reads both figures afresh from the grid, so one handler serves both signals. The sum is the
    // footer's own text, which depends on the Sum footer set on the amount column.
    auto showTotal = [this] {
        m_total->setText(QStringLiteral("合计金额：") + m_grid->footerDisplayText(Amount)
                         + QStringLiteral("    勾选：%1 行").arg(m_grid->tickedCount()));
    };
    connect(m_grid, &DataGrid::ticksChanged, this, showTotal);
    connect(m_items.get(), &db::DataSet::stateChanged, this, showTotal);
    // The first text has to be set by hand, since the connections only react to later signals.
    showTotal();

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(form);
    lay->addWidget(m_total);
    resize(900, 600);
}

GridDemo::~GridDemo()
{
    // The grid is a child widget, which the QWidget base destructor would delete only after this
    // class's members, the datasets included, are gone. Deleting it here also removes it from the
    // parent's child list, so it is not deleted twice.
    delete m_grid; // before the datasets it shows
}

void GridDemo::saveLayout(const QString &iniPath) const
{
    GridLayoutStore store(iniPath, objectName());
    store.saveGrid(m_grid);
    store.saveBounds(this);
    // The names must match the object names set in the constructor; a name that finds no widget is
    // skipped silently.
    for (const char *name : {"UnitCbx", "MemoMem"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            store.saveControl(w);
    store.save();
}

bool GridDemo::restoreLayout(const QString &iniPath)
{
    GridLayoutStore store(iniPath, objectName());
    // Both results are taken before they are combined, so a failed grid restore does not
    // short-circuit the bounds restore. The return value is true only when both succeed.
    const bool grid = store.restoreGrid(m_grid);
    const bool bounds = store.restoreBounds(this);
    return grid && bounds;
}
