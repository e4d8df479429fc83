/*
 * Edits one priced item of a process together with its graded price steps, on a card whose fields
 * depend on the edition. The caller sets ProcessId, ProcessName, ProcessStage and ItemName, then
 * calls OpenItem, which loads the item into ItemQry and its steps into PriceQry. Controls write to
 * ItemQry, whose signals refresh the captions and swap the save and close buttons. Step changes
 * are held in PriceQry until Save writes them with the item in one transaction. Steps belong to an
 * item by its name, so m_loadedName keeps the name as read, for renames and deletes.
 */
#include "masterdata/BaseData_TechnicsManage.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Becomes null by itself when the card is destroyed, so instance() does not return a dangling
// pointer.
QPointer<TBaseData_TechnicsManage_DocuFrm> g_card;

// The kinds addField can build. ListTyped accepts text outside its list, ListFixed does not.
enum FieldKind { TextEdit, NumberEdit, ListTyped, ListFixed, Check };

// Both texts are compared with the stored fstr1 character for character in refreshCaptions, so a
// changed spelling or bracket here would stop the captions and fields from following the method.
const QString StartPriceMethod = QStringLiteral("按起印价+千印*(色数+专色*2)");
const QString PlateSetMethod = QStringLiteral("按色数*付数");

// Counts null, blank and zero alike as not filled in. "0.0000" converts to 0 and text that is no
// number does too, so both are treated as missing.
bool isZeroOrEmpty(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0;
}
} // namespace

// Builds the datasets and their handlers first, because the controls bind to ItemQry as they are
// created. In the simple edition PageControl1, PGrdEh and the caption labels stay null and several
// fields have no control, so code shared by both editions has to test the edition or the pointer
// before using them.
TBaseData_TechnicsManage_DocuFrm::TBaseData_TechnicsManage_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_TechnicsManage_DocuFrm"));
    setWindowTitle(QStringLiteral("工序管理"));
    g_card = this;
    const bool simple = IsSimpleEdition();

    ItemQry = new db::Query(this);
    ItemQry->setObjectName(QStringLiteral("ItemQry"));
    ItemQry->setUpdateTable(QStringLiteral("gxprice"));
    ItemQry->setKeyFields({QStringLiteral("fintorder")});
    PriceQry = new db::Query(this);
    PriceQry->setObjectName(QStringLiteral("PriceQry"));
    PriceQry->setUpdateTable(QStringLiteral("gxprice1"));
    PriceQry->setKeyFields({QStringLiteral("fintID")});
    // Step edits stay in memory until applyUpdates, which lets Save write them in the same
    // transaction as the item and lets openSteps throw them away.
    PriceQry->setCachedUpdates(true);

    // Starting values of a new item. The simple card has no check boxes for fbitSc and fbitBj, so
    // both start set there; in the other edition they start cleared and the user ticks them. The
    // edition flag is captured by value because the handler runs long after the constructor has
    // returned.
    ItemQry->on(db::DataSet::Event::NewRecord, [simple](db::DataSet &d) {
        for (const char *f : {"fbitYb", "fbitNYb"})
            d.setValue(QLatin1String(f), true);
        for (const char *f : {"fbit1", "fbit2", "fbit3", "fbit4"})
            d.setValue(QLatin1String(f), false);
        d.setValue(QStringLiteral("fbitSc"), simple);
        d.setValue(QStringLiteral("fbitBj"), simple);
        if (simple)
            for (const char *f : {"fbit5", "fbit6"})
                d.setValue(QLatin1String(f), false);
    });
    // The process columns are filled from the card's own members at each post, so ProcessId and
    // ProcessName must still be those of the open item. The simple card has no field for fstrGxId2
    // and stores the name there as well.
    ItemQry->on(db::DataSet::Event::BeforePost, [this, simple](db::DataSet &d) {
        d.setValue(QStringLiteral("fstrGxId"), ProcessId);
        d.setValue(QStringLiteral("fstrGxName"), ProcessName);
        d.setValue(QStringLiteral("fstrGxName2"), d.value(QStringLiteral("fstrGxName2")).toString().trimmed());
        if (simple)
            d.setValue(QStringLiteral("fstrGxId2"), d.value(QStringLiteral("fstrGxName2")));
    });

    auto *outer = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    outer->addLayout(head);
    if (simple) {
        addField(this, head, 0, 0, QStringLiteral("工序名称"), QStringLiteral("fstrGxName2"), TextEdit);
        addField(this, head, 1, 0, QStringLiteral("生产派工方式"), QStringLiteral("fstr4"), ListTyped);
        addField(this, head, 2, 0, QStringLiteral("产量上报方式"), QStringLiteral("fstr3"), ListTyped);
        // The simple card's two lists are text options that still take typing.
        auto textOption = [](const QStringList &lines) {
            widgets::WexSelectOption o;
            o.wexType = widgets::WexType::ytText;
            o.sqlytText = lines;
            return o;
        };
        combo(QStringLiteral("fstr4"))->setSelectOption(textOption(technics::DispatchModes()));
        combo(QStringLiteral("fstr3"))->setSelectOption(textOption(technics::SimpleReportingModes()));
        addField(this, head, 3, 0, QStringLiteral("画册类工序"), QStringLiteral("fbitYb"), Check);
        addField(this, head, 3, 2, QStringLiteral("非画册类工序"), QStringLiteral("fbitNYb"), Check);
        auto *memo = new widgets::DbMemo(this);
        memo->setObjectName(QStringLiteral("fstrmemoMemo"));
        memo->setDataSet(ItemQry);
        memo->setDataField(QStringLiteral("fstrmemo"));
        head->addWidget(new QLabel(QStringLiteral("详细要求(以分号隔开)"), this), 4, 0);
        head->addWidget(memo, 4, 1, 1, 3);
    } else {
        addField(this, head, 0, 0, QStringLiteral("名称"), QStringLiteral("fstrGxName2"), TextEdit);
        addField(this, head, 0, 2, QStringLiteral("简称"), QStringLiteral("fstrGxId2"), TextEdit);
        addField(this, head, 1, 0, QStringLiteral("计价单位"), QStringLiteral("fstrUnit"), ListTyped);
        combo(QStringLiteral("fstrUnit"))->setItems(technics::PricingUnits());
        addField(this, head, 1, 2, QStringLiteral("生产工艺"), QStringLiteral("fbitSc"), Check);
        addField(this, head, 1, 3, QStringLiteral("报价工艺"), QStringLiteral("fbitBj"), Check);

        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        auto *production = new QWidget(PageControl1);
        production->setObjectName(QStringLiteral("TabSheet1"));
        auto *pg = new QGridLayout(production);
        addField(production, pg, 0, 0, QStringLiteral("生产派工方式"), QStringLiteral("fstr4"), ListFixed);
        combo(QStringLiteral("fstr4"))->setItems(technics::DispatchModes());
        addField(production, pg, 1, 0, QStringLiteral("产量上报方式"), QStringLiteral("fstr3"), ListFixed);
        combo(QStringLiteral("fstr3"))->setItems(technics::ReportingModes());
        addField(production, pg, 2, 0, QStringLiteral("产量上报单位"), QStringLiteral("fstr5"), ListTyped);
        combo(QStringLiteral("fstr5"))->setItems(technics::ReportingUnits());
        // For a number field addField returns the caption label, which refreshCaptions later
        // rewrites with the reporting unit.
        WageLbl = qobject_cast<QLabel *>(addField(production, pg, 3, 0, QStringLiteral("工价(元/张)"), QStringLiteral("fdblWage"), NumberEdit));
        CostLbl = qobject_cast<QLabel *>(addField(production, pg, 4, 0, QStringLiteral("成本核算价格"), QStringLiteral("fdbl3"), NumberEdit));
        addField(production, pg, 5, 0, QStringLiteral("成本核算时总价小于，则按"), QStringLiteral("fbit5"), Check);
        addField(production, pg, 5, 2, QString(), QStringLiteral("fdbl2"), NumberEdit);
        pg->setRowStretch(6, 1);
        PageControl1->addTab(production, QStringLiteral("生产参数"));

        auto *quotation = new QWidget(PageControl1);
        quotation->setObjectName(QStringLiteral("TabSheet2"));
        auto *qg = new QGridLayout(quotation);
        addField(quotation, qg, 0, 0, QStringLiteral("计价方式"), QStringLiteral("fstr1"), ListTyped);
        addField(quotation, qg, 0, 2, QStringLiteral("样本类型"), QStringLiteral("fbitYb"), Check);
        addField(quotation, qg, 0, 3, QStringLiteral("非样本类型"), QStringLiteral("fbitNYb"), Check);
        addField(quotation, qg, 1, 0, QStringLiteral("普通间接客户"), QStringLiteral("fdblPrice"), NumberEdit);
        addField(quotation, qg, 1, 2, QStringLiteral("普通直接客户"), QStringLiteral("fdblPrice1"), NumberEdit);
        addField(quotation, qg, 2, 0, QStringLiteral("VIP间接客户"), QStringLiteral("fdblPrice2"), NumberEdit);
        addField(quotation, qg, 2, 2, QStringLiteral("隶属于"), QStringLiteral("fstr2"), ListTyped);
        addField(quotation, qg, 3, 0, QStringLiteral("自动增加到报价"), QStringLiteral("fbit4"), Check);
        // Label and edit are both kept because they are hidden and shown together; hiding the edit
        // alone would leave its caption standing.
        m_fdbl1Lbl = addField(quotation, qg, 3, 2, QStringLiteral("开数"), QStringLiteral("fdbl1"), NumberEdit);
        m_fdbl1Edt = edit(QStringLiteral("fdbl1"));
        addField(quotation, qg, 4, 0, QStringLiteral("1.单价小于，则按"), QStringLiteral("fbit2"), Check);
        addField(quotation, qg, 4, 2, QString(), QStringLiteral("fdblDjx"), NumberEdit);
        addField(quotation, qg, 5, 0, QStringLiteral("2.单价大于，则按"), QStringLiteral("fbit3"), Check);
        addField(quotation, qg, 5, 2, QString(), QStringLiteral("fdblDjd"), NumberEdit);
        MinTotalLbl = qobject_cast<QLabel *>(addField(quotation, qg, 6, 0, QStringLiteral("3.总价小于，则按"), QStringLiteral("fbit1"), Check));
        addField(quotation, qg, 6, 2, QString(), QStringLiteral("fdblGzjg"), NumberEdit);
        m_freeRow = addField(quotation, qg, 7, 0, QStringLiteral("印张大于            免费"), QStringLiteral("fbit6"), Check);
        addField(quotation, qg, 7, 2, QString(), QStringLiteral("fdbl4"), NumberEdit);
        m_plateRow = addField(quotation, qg, 8, 0, QStringLiteral("每         印次换一付版"), QStringLiteral("fdbl5"), NumberEdit);

        PGrdEh = new widgets::DataGrid(quotation);
        PGrdEh->setObjectName(QStringLiteral("PGrdEh"));
        PGrdEh->setDataSet(PriceQry);
        PGrdEh->addColumn(QStringLiteral("fdbl3"), QStringLiteral("序号"), 40)->setReadOnly(true);
        PGrdEh->addColumn(QStringLiteral("fdblstart"), QStringLiteral("起始数"), 70);
        PGrdEh->addColumn(QStringLiteral("fdblend"), QStringLiteral("终止数"), 70);
        PGrdEh->addColumn(QStringLiteral("fstr1"), QStringLiteral("计价方式"), 90)->setPickList(technics::StepMethods());
        PGrdEh->addColumn(QStringLiteral("fdbl1"), QStringLiteral("递增值"), 70);
        PGrdEh->addColumn(QStringLiteral("fdbl2"), QStringLiteral("费用(元)"), 70);
        PGrdEh->addColumn(QStringLiteral("fstr2"), QStringLiteral("备注"), 120);
        PGrdEh->setContextMenuPolicy(Qt::CustomContextMenu);
        qg->addWidget(PGrdEh, 9, 0, 1, 4);
        qg->setRowStretch(9, 1);
        stepPop = new QMenu(this);
        stepPop->setObjectName(QStringLiteral("stepPop"));
        QAction *n1 = stepPop->addAction(QStringLiteral("增加"));
        n1->setObjectName(QStringLiteral("N1"));
        QAction *n2 = stepPop->addAction(QStringLiteral("删除"));
        n2->setObjectName(QStringLiteral("N2"));
        connect(n1, &QAction::triggered, this, [this] { AddStep(); });
        connect(n2, &QAction::triggered, this, [this] { DeleteStep(); });
        connect(PGrdEh, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { stepPop->popup(PGrdEh->mapToGlobal(pos)); });
        PageControl1->addTab(quotation, QStringLiteral("报价参数"));
        outer->addWidget(PageControl1, 1);
        // Reloading goes through openSteps, which discards held changes. Without the test for
        // pending updates, steps typed earlier would vanish when the user looked at the first page
        // and came back.
        connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
            if (index != 1)
                return;
            // The steps are re-read for the item unless changes to them wait for the save.
            if (!PriceQry->isActive() || !PriceQry->updatesPending())
                openSteps(m_loadedName);
            setGradedFromMethod();
        });
        // QComboBox::activated is sent for a choice by the user and not when code sets the index,
        // so loading a record does not put the item into edit mode.
        connect(combo(QStringLiteral("fstr1")), &QComboBox::activated, this,
                [this](int i) { chooseMethod(combo(QStringLiteral("fstr1"))->itemText(i)); });
        connect(combo(QStringLiteral("fstr3")), &QComboBox::activated, this,
                [this](int i) { chooseReportingMode(combo(QStringLiteral("fstr3"))->itemText(i)); });
        // A typed class price is offered to the other two classes when the typing ends (copying
        // while typing would redraw the edit under the cursor); both may be changed after.
        auto *price = edit(QStringLiteral("fdblPrice"));
        // textEdited reports typing but not text set by the program, while editingFinished also
        // comes when the focus merely leaves. The flag tells the two apart: typing 0.5 sets all
        // three prices to 0.5, and if the VIP price is then changed to 0.4, tabbing through the
        // first edit again leaves that 0.4 alone.
        connect(price, &QLineEdit::textEdited, this, [this] { m_priceTyped = true; });
        connect(price, &QLineEdit::editingFinished, this, [this, price] {
            if (!m_priceTyped || !ItemQry->isActive())
                return;
            m_priceTyped = false;
            bool ok = false;
            const double v = price->text().trimmed().toDouble(&ok);
            // A cleared price or one that is no number is not copied, so the other two classes
            // keep what they have.
            if (price->text().trimmed().isEmpty() || !ok)
                return;
            enterEdit();
            ItemQry->setValue(QStringLiteral("fdblPrice"), v);
            ItemQry->setValue(QStringLiteral("fdblPrice1"), v);
            ItemQry->setValue(QStringLiteral("fdblPrice2"), v);
        });
    }

    auto *bottom = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("保存"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    sb2Btn = new QPushButton(QStringLiteral("关闭"), this);
    sb2Btn->setObjectName(QStringLiteral("sb2Btn"));
    SpeedButton7 = new QPushButton(QStringLiteral("退出"), this);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    DelBtn = new QPushButton(QStringLiteral("删除"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    for (QPushButton *b : {SpeedButton1, sb2Btn, SpeedButton7, DelBtn}) {
        // In a dialog an auto-default button is pressed by Enter, so Enter in an edit could
        // otherwise save, close or delete.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    bottom->addStretch();
    outer->addLayout(bottom);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Save(); });
    connect(sb2Btn, &QPushButton::clicked, this, [this] { CloseCard(); });
    connect(SpeedButton7, &QPushButton::clicked, this, [this] { CloseCard(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteItem(); });
    // Save and close share their place: save while the item is being edited.
    connect(ItemQry, &db::DataSet::stateChanged, this, [this] {
        SpeedButton1->setVisible(ItemQry->isEditing());
        sb2Btn->setVisible(!ItemQry->isEditing());
        refreshCaptions();
    });
    connect(ItemQry, &db::DataSet::fieldChanged, this, [this] { refreshCaptions(); });
    connect(ItemQry, &db::DataSet::rowsReset, this, [this] { refreshCaptions(); });
    resize(simple ? 460 : 620, simple ? 320 : 600);
    FormCreate();
}

TBaseData_TechnicsManage_DocuFrm::~TBaseData_TechnicsManage_DocuFrm() = default;

TBaseData_TechnicsManage_DocuFrm *TBaseData_TechnicsManage_DocuFrm::instance()
{
    return g_card.data();
}

// Creates one control bound to ItemQry, puts it in the grid and records it in the list that
// edit(), combo() or check() searches. The return value depends on the kind: a check box returns
// itself, since it carries its own caption, and the others return their separate label. Callers
// that want the control of such a field look it up by field name.
QWidget *TBaseData_TechnicsManage_DocuFrm::addField(QWidget *page, QGridLayout *grid, int row, int col, const QString &caption,
                                                    const QString &field, int kind)
{
    QWidget *w = nullptr;
    QLabel *label = nullptr;
    if (kind == Check) {
        auto *c = new widgets::DbCheckBox(caption, page);
        c->setDataSet(ItemQry);
        c->setDataField(field);
        m_checks << c;
        w = c;
    } else if (kind == ListTyped || kind == ListFixed) {
        auto *c = new widgets::DbComboBox(page);
        c->setDataSet(ItemQry);
        c->setDataField(field);
        c->setEditable(kind == ListTyped);
        c->setCanInput(kind == ListTyped);
        m_combos << c;
        w = c;
    } else {
        widgets::DbEditBase *e = nullptr;
        if (kind == NumberEdit) {
            auto *n = new widgets::DbNumberEdit(page);
            n->setDisplayFormat(QStringLiteral("0.0000"));
            e = n;
        } else {
            e = new widgets::DbEdit(page);
        }
        e->setDataSet(ItemQry);
        e->setDataField(field);
        m_edits << e;
        w = e;
    }
    // The name joins the field and a suffix for the kind, such as fstrGxName2Edt, fbitYbCbx or
    // fstr4Cbo.
    w->setObjectName(field + (kind == Check ? QStringLiteral("Cbx") : kind == NumberEdit || kind == TextEdit ? QStringLiteral("Edt") : QStringLiteral("Cbo")));
    if (kind != Check) {
        label = new QLabel(caption, page);
        grid->addWidget(label, row, col);
        grid->addWidget(w, row, col + 1);
    } else {
        // A check box has no label cell, so a caption of more than six characters gets two
        // columns. 自动增加到报价 has seven and spans two; 生产工艺 has four and leaves the next column free
        // for its neighbour.
        grid->addWidget(w, row, col, 1, caption.size() > 6 ? 2 : 1);
    }
    if (label)
        label->setObjectName(field + QStringLiteral("Lbl"));
    return kind == Check ? w : static_cast<QWidget *>(label);
}

// Returns null for a field that has no edit in the running edition. refreshCaptions uses the
// result unchecked, which holds because it leaves early in the simple edition.
widgets::DbEditBase *TBaseData_TechnicsManage_DocuFrm::edit(const QString &field) const
{
    for (auto *e : m_edits)
        if (e->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// The simple card has combos for fstr4 and fstr3 alone, so OpenItem tests the result before it
// fills fstr1 and fstr2.
widgets::DbComboBox *TBaseData_TechnicsManage_DocuFrm::combo(const QString &field) const
{
    for (auto *c : m_combos)
        if (c->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

widgets::DbCheckBox *TBaseData_TechnicsManage_DocuFrm::check(const QString &field) const
{
    for (auto *c : m_checks)
        if (c->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Loads the steps stored under an item name into PriceQry. ItemQry must already be open on the
// right row, since its state decides whether an empty set is opened instead. The simple edition
// shows no steps and leaves PriceQry closed.
void TBaseData_TechnicsManage_DocuFrm::openSteps(const QString &name)
{
    if (!CommonConnection() || IsSimpleEdition())
        return;
    PriceQry->setConnection(CommonConnection());
    // Drops what is still held from the item shown before, so it cannot be written along with the
    // next one.
    PriceQry->cancelUpdates();
    // A new item starts without steps, whatever rows carry its name.
    if (name.trimmed().isEmpty() || ItemQry->state() == db::DataSet::State::Insert)
        OpenSQL(*PriceQry, technics::NoStepsSql());
    else
        OpenSQL(*PriceQry, technics::ItemStepsSql(), {{QStringLiteral("n"), name}});
}

// Can be called again on a card already in use: an unfinished edit is cancelled before the new row
// is read. The order matters, because the append for a new item sets the state that both
// m_loadedName and openSteps look at. An exception is reported here and does not reach the caller.
void TBaseData_TechnicsManage_DocuFrm::OpenItem()
{
    if (!CommonConnection())
        return;
    ItemQry->setConnection(CommonConnection());
    try {
        if (ItemQry->isEditing())
            ItemQry->cancel();
        OpenSQL(*ItemQry, technics::ProcessItemSql(), {{QStringLiteral("id"), ProcessId}, {QStringLiteral("name"), ItemName}});
        if (ItemName.isEmpty())
            ItemQry->append();
        // Taken from the row itself and left empty for a new item. Save compares the typed name
        // with it to recognise a rename.
        m_loadedName = ItemQry->state() == db::DataSet::State::Insert ? QString()
                                                                      : ItemQry->value(QStringLiteral("fstrGxName2")).toString();
        // The stage decides the methods offered; another stage offers none (a typed one is kept).
        if (auto *method = combo(QStringLiteral("fstr1")))
            method->setItems(technics::PricingMethods(ProcessStage));
        // The blank first entry lets the user take the item out from under a parent again, which
        // also hides the free-sheet fields in refreshCaptions.
        if (auto *parent = combo(QStringLiteral("fstr2"))) {
            parent->setItems(QStringList{QString()} + technics::ParentItemNames(CON(), ProcessId, m_loadedName));
        }
        openSteps(m_loadedName);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    if (PageControl1)
        PageControl1->setCurrentIndex(0);
    refreshCaptions();
}

// The right is read at each show, so a reused card follows a change of user. Save and DeleteItem
// test it again themselves, as they are public and can be called without the buttons.
void TBaseData_TechnicsManage_DocuFrm::onFormShow()
{
    const bool may = MayMaintainTechnics();
    SpeedButton1->setEnabled(may);
    DelBtn->setEnabled(may);
    SpeedButton1->setVisible(ItemQry->isEditing());
    sb2Btn->setVisible(!ItemQry->isEditing());
    refreshCaptions();
}

// Steps live in another dataset, so AddStep and DeleteStep call this as well: it is the item's
// edit state that makes the save button visible. An item already being edited is left as it is.
void TBaseData_TechnicsManage_DocuFrm::enterEdit()
{
    if (ItemQry->isActive() && !ItemQry->isEditing())
        ItemQry->edit();
}

// Besides enabling the grid, m_graded tells Save whether to write the steps. With a method that is
// not graded, the held step changes are not applied.
void TBaseData_TechnicsManage_DocuFrm::setGradedFromMethod()
{
    if (!ItemQry->isActive())
        return;
    m_graded = technics::IsGradedMethod(ItemQry->value(QStringLiteral("fstr1")).toString());
    if (PGrdEh)
        PGrdEh->setEnabled(m_graded);
}

// Puts the item into edit mode before setting the value, then recomputes what hangs on the method:
// whether the step grid is usable, and which captions and plate fields are shown.
void TBaseData_TechnicsManage_DocuFrm::chooseMethod(const QString &method)
{
    if (!ItemQry->isActive())
        return;
    enterEdit();
    if (ItemQry->value(QStringLiteral("fstr1")).toString() != method)
        ItemQry->setValue(QStringLiteral("fstr1"), method);
    setGradedFromMethod();
    refreshCaptions();
}

void TBaseData_TechnicsManage_DocuFrm::chooseReportingMode(const QString &mode)
{
    if (!ItemQry->isActive())
        return;
    enterEdit();
    if (ItemQry->value(QStringLiteral("fstr3")).toString() != mode)
        ItemQry->setValue(QStringLiteral("fstr3"), mode);
    // A mode with a unit of its own overwrites fstr5, even one the user typed; a mode without one
    // keeps the present unit. The new unit then shows in the captions, so 张 gives 工价(元/张).
    const QString unit = technics::ReportingUnitForMode(mode);
    if (!unit.isEmpty())
        ItemQry->setValue(QStringLiteral("fstr5"), unit);
    refreshCaptions();
}

// Brings captions and visibility in line with the current row. It runs on state, field and row
// changes of ItemQry, so it must not set field values itself or it would call itself again. The
// simple edition leaves at once because the labels used below do not exist there.
void TBaseData_TechnicsManage_DocuFrm::refreshCaptions()
{
    if (IsSimpleEdition() || !ItemQry->isActive() || ItemQry->isEmpty())
        return;
    auto text = [this](const char *f) { return ItemQry->value(QLatin1String(f)).toString().trimmed(); };
    auto flag = [this](const char *f) { return ItemQry->value(QLatin1String(f)).toInt() != 0; };
    const QString unit = text("fstr5");
    if (!unit.isEmpty()) {
        CostLbl->setText(QStringLiteral("成本核算(元/") + unit + u')');
        WageLbl->setText(QStringLiteral("工价(元/") + unit + u')');
    }
    const bool autoAdd = flag("fbit4");
    m_fdbl1Lbl->setVisible(autoAdd);
    m_fdbl1Edt->setVisible(autoAdd);
    // The free-sheet check box and its number apply to an item under a parent, so both are hidden
    // while fstr2 is blank.
    const bool hasParent = !text("fstr2").isEmpty();
    m_freeRow->setVisible(hasParent);
    edit(QStringLiteral("fdbl4"))->setVisible(hasParent);
    // The method is compared untrimmed with the two constants. With the start-price method, the
    // limit behind fbit1 is shown as a start price instead of a minimum total; the edit and the
    // field stay the same.
    const QString method = ItemQry->value(QStringLiteral("fstr1")).toString();
    check(QStringLiteral("fbit1"))->setText(method == StartPriceMethod ? QStringLiteral("3.起印价(3000起)：")
                                                                       : QStringLiteral("3.总价小于，则按"));
    const bool plates = method == PlateSetMethod;
    m_plateRow->setVisible(plates);
    edit(QStringLiteral("fdbl5"))->setVisible(plates);
}

// The new row gets no name or number here; Save fills in both when it walks the steps.
void TBaseData_TechnicsManage_DocuFrm::AddStep()
{
    if (!PriceQry->isActive())
        return;
    enterEdit();
    PriceQry->append();
}

// A step that was just appended and not yet posted is simply cancelled. Any other is deleted in
// the held changes and disappears from the table when Save applies them.
void TBaseData_TechnicsManage_DocuFrm::DeleteStep()
{
    if (!PriceQry->isActive() || PriceQry->isEmpty())
        return;
    enterEdit();
    if (PriceQry->state() == db::DataSet::State::Insert)
        PriceQry->cancel();
    else
        PriceQry->deleteRecord();
}

// The page is switched before the focus is set, because a control on a hidden tab page cannot show
// the focus. A null focus widget is allowed.
void TBaseData_TechnicsManage_DocuFrm::refuse(const QString &text, QWidget *focus, bool quotationPage)
{
    if (quotationPage && PageControl1)
        PageControl1->setCurrentIndex(1);
    ShowMsg(text);
    if (focus)
        focus->setFocus();
}

// Runs the checks first, then writes in a fixed order inside one transaction: old or renamed
// steps, the numbered steps, the item row, the commit. Each failed check shows its message, moves
// to the field concerned and returns false with nothing written. Checks on quotation data open the
// quotation page.
bool TBaseData_TechnicsManage_DocuFrm::Save()
{
    if (!ItemQry->isActive() || !CommonConnection() || !MayMaintainTechnics())
        return false;
    db::Connection &con = CON();
    db::DataSet &d = *ItemQry;
    const bool inserting = d.state() == db::DataSet::State::Insert;
    const QString name = d.value(QStringLiteral("fstrGxName2")).toString().trimmed();
    QWidget *nameEdt = edit(QStringLiteral("fstrGxName2"));
    if (name.isEmpty()) {
        refuse(GetRequiredMsg(IsSimpleEdition() ? QStringLiteral("工序名称") : QStringLiteral("名称")), nameEdt, false);
        return false;
    }
    // A new row has no key yet, so the name check gets 0 for it; an existing row passes its own
    // key.
    const qint64 order = inserting ? 0 : d.value(QStringLiteral("fintorder")).toLongLong();
    // Names key the steps and the costing's look-up: no two items share one, also not by a rename.
    if ((inserting || name != m_loadedName) && technics::ItemNameTaken(con, name, order)) {
        refuse(GetDuplicateMsg(QStringLiteral("名称")), nameEdt, false);
        return false;
    }
    // The simple card has no price fields, yet its new items start with fbitBj set. Without the
    // edition test a new item could not be saved there.
    if (!IsSimpleEdition() && d.value(QStringLiteral("fbitBj")).toInt() != 0) {
        // Blank is refused but 0 is accepted, so a class price of 0 is allowed. The limits below
        // use isZeroOrEmpty instead: a ticked limit of 0 is refused, and an unticked one is not
        // looked at.
        auto empty = [&d](const char *f) { return d.value(QLatin1String(f)).toString().trimmed().isEmpty(); };
        if (empty("fdblPrice") || empty("fdblPrice1") || empty("fdblPrice2")) {
            refuse(GetRequiredMsg(QStringLiteral("报价参数")), edit(QStringLiteral("fdblPrice")), true);
            return false;
        }
        if (empty("fstr1")) {
            refuse(GetRequiredMsg(QStringLiteral("计价方式")), combo(QStringLiteral("fstr1")), true);
            return false;
        }
        if (d.value(QStringLiteral("fbit1")).toInt() != 0 && isZeroOrEmpty(d.value(QStringLiteral("fdblGzjg")))) {
            refuse(GetRequiredMsg(QStringLiteral("总价")), edit(QStringLiteral("fdblGzjg")), true);
            return false;
        }
        if (d.value(QStringLiteral("fbit3")).toInt() != 0 && isZeroOrEmpty(d.value(QStringLiteral("fdblDjd")))) {
            refuse(GetRequiredMsg(QStringLiteral("单价")), edit(QStringLiteral("fdblDjd")), true);
            return false;
        }
        if (d.value(QStringLiteral("fbit2")).toInt() != 0 && isZeroOrEmpty(d.value(QStringLiteral("fdblDjx")))) {
            refuse(GetRequiredMsg(QStringLiteral("单价")), edit(QStringLiteral("fdblDjx")), true);
            return false;
        }
    }
    try {
        // commit() is the last step, so an exception or a refused post leaves this block before
        // anything is committed.
        db::Transaction tx(con);
        if (inserting) {
            // Steps left under this name by an item deleted long ago are not the new item's.
            technics::NewItemSteps(con, name);
        } else if (name != m_loadedName && !m_loadedName.isEmpty()) {
            // Needed apart from the loop below, which does not run in the simple edition or for a
            // method that is not graded; the steps would otherwise stay behind under the old name.
            technics::RenameItemSteps(con, m_loadedName, name);
        }
        if (!IsSimpleEdition() && m_graded && PriceQry->isActive()) {
            // Called before the walk so that the loop does not start with a step row still half
            // edited in the grid.
            PriceQry->checkBrowseMode();
            int position = 0;
            // Steps are numbered 1, 2, 3 ... in the order shown; steps already right stay untouched.
            for (PriceQry->first(); !PriceQry->eof(); PriceQry->next()) {
                // Counted before the test, so steps that are skipped take up a number too. If step
                // 2 of three was deleted, the rest carry 1 and 3: the first matches position 1 and
                // is skipped, the second becomes 2. After a rename the names differ, so the steps
                // are rewritten even where the numbers fit.
                ++position;
                if (PriceQry->value(QStringLiteral("fstrGxName2")).toString() == name
                    && PriceQry->value(QStringLiteral("fdbl3")).toDouble() == position)
                    continue;
                PriceQry->edit();
                PriceQry->setValue(QStringLiteral("fstrGxName2"), name);
                PriceQry->setValue(QStringLiteral("fdbl3"), position);
                PriceQry->post();
            }
            // Sends the held inserts, edits and deletions to the table while the transaction is
            // open.
            PriceQry->applyUpdates();
        }
        // Posting runs the BeforePost handler, which fills in the process columns and trims the
        // name.
        if (d.isEditing() && !d.post())
            return false;
        tx.commit();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // Moved on after the commit alone. After a failed save the old name stays, so the next try
    // still recognises the rename; after a good one the steps are looked up under the new name.
    m_loadedName = name;
    ItemName = name;
    return true;
}

// Unsaved changes to the item are dropped without a question. Held step changes stay in PriceQry
// until the next openSteps discards them.
void TBaseData_TechnicsManage_DocuFrm::CloseCard()
{
    if (ItemQry->isEditing())
        ItemQry->cancel();
    reject();
}

// Returns true when a stored item was deleted. For a new item that was never saved it cancels the
// row and closes the card, but returns false, as nothing was removed from the table.
bool TBaseData_TechnicsManage_DocuFrm::DeleteItem()
{
    if (!MayMaintainTechnics() || !ItemQry->isActive() || ItemQry->isEmpty())
        return false;
    if (ItemQry->state() == db::DataSet::State::Insert) {
        ItemQry->cancel();
        reject();
        return false;
    }
    // An item a quotation, order or ticket names stays: their rows would name a process that
    // is gone.
    try {
        // Asks with the name as read, not the one now in the edit: a name typed but not saved is
        // unknown to the documents that refer to the item.
        const QString refusal = technics::ItemDeleteRefusal(CON(), m_loadedName);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    if (!AskYesNo(QStringLiteral("确定删除吗？")))
        return false;
    try {
        // Cancelling first restores the stored row, so the key read next is not taken from a
        // half-finished edit.
        if (ItemQry->isEditing())
            ItemQry->cancel();
        technics::DeleteItem(CON(), ItemQry->value(QStringLiteral("fintorder")).toLongLong(), m_loadedName);
        WriteOperationLog(QStringLiteral("删除工序：") + m_loadedName.trimmed());
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // Both datasets are closed before reject(), so done() finds no edit to cancel and no held step
    // change of the deleted item remains.
    ItemQry->close();
    PriceQry->cancelUpdates();
    PriceQry->close();
    m_loadedName.clear();
    reject();
    return true;
}

// QDialog passes reject() through here, so this one place covers the buttons, Escape and the
// window's close box. The edit is cancelled before the catalogue re-reads its items, and the
// catalogue may be gone by then, hence the null test.
void TBaseData_TechnicsManage_DocuFrm::done(int result)
{
    if (ItemQry->isEditing())
        ItemQry->cancel();
    TVazozodarir_FormatAllBillEdtFrm::done(result);
    if (auto *catalogue = TBaseData_TechnicsManage_ListRepFrm::instance())
        catalogue->ReopenItems();
}
