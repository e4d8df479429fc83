#include "sales/Market_OrderContent_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/LoginContext.h"
#include "core/PartWords.h"
#include "core/Syst_SelCusUnt.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/costing/CostingNumbers.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_Technics.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QString rowText(const DataSet &d, const char *field)
{
    return d.value(QLatin1String(field)).toString().trimmed();
}

// A stored figure as its box shows it: empty for none.
QString figureText(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : costing::NumText(v.toDouble());
}

const QString kStrictFlowText = QStringLiteral("已经启用严格销售流程,不能中途修改单据");
} // namespace

TMarket_OrderContent_DocuFrm::TMarket_OrderContent_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_OrderContent_DocuFrm"));
    setWindowTitle(QStringLiteral("具体内容"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    ComboBox18 = named(new QComboBox(this), "ComboBox18");
    ComboBox18->setEditable(true);
    ComboBox18->setInsertPolicy(QComboBox::NoInsert);
    ComboBox18->setMinimumWidth(140);
    ComboBox18->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    SpeedButton3 = named(new QToolButton(this), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("+"));
    SpeedButton3->setToolTip(QStringLiteral("增加部件"));
    nameRow->addWidget(ComboBox18, 1);
    nameRow->addWidget(SpeedButton3);
    left->addLayout(nameRow);
    left->addWidget(new QLabel(QStringLiteral("部件列表"), this));
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox1->setMaximumWidth(200);
    left->addWidget(CheckListBox1, 1);
    body->addLayout(left);
    PartPnl = named(new QGroupBox(this), "PartPnl");
    buildPartPanel();
    body->addWidget(PartPnl, 1);
    root->addLayout(body, 2);
    auto *grid = new QWidget(this);
    buildProcessGrid(grid);
    root->addWidget(grid, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QdBtn = named(new QPushButton(QStringLiteral("确定"), this), "QdBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    for (QPushButton *b : {QdBtn, CancelBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    PartPop = new QMenu(this);
    RenameItm = named(PartPop->addAction(QStringLiteral("修改部件")), "RenameItm");
    DeleteItm = named(PartPop->addAction(QStringLiteral("删除部件")), "DeleteItm");
    NamePop = new QMenu(this);
    ForgetItm = named(NamePop->addAction(QStringLiteral("删除")), "ForgetItm");
    resize(900, 560);
    FormCreate();
}

void TMarket_OrderContent_DocuFrm::buildPartPanel()
{
    QWidget *host = PartPnl;
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(6, 4, 6, 4);
    auto row = [v] {
        auto *h = new QHBoxLayout;
        v->addLayout(h);
        return h;
    };
    auto label = [host](const QString &t) { return new QLabel(t, host); };
    auto edit = [host](QLineEdit *&box, const char *name, int width) {
        box = named(new QLineEdit(host), name);
        box->setFixedWidth(width);
        return box;
    };
    QHBoxLayout *r = row();
    BmEdt = named(new QComboBox(host), "BmEdt");
    BmEdt->addItems({QString(), QStringLiteral("正面"), QStringLiteral("反面"), QStringLiteral("双面")});
    r->addWidget(label(QStringLiteral("单双面")));
    r->addWidget(BmEdt);
    r->addWidget(label(QStringLiteral("部件数量")));
    r->addWidget(edit(ProductEdt, "ProductEdt", 80));
    r->addStretch(1);
    r = row();
    RadioButton4 = named(new QRadioButton(QStringLiteral("胶印"), host), "RadioButton4");
    RadioButton5 = named(new QRadioButton(QStringLiteral("轮转"), host), "RadioButton5");
    CheckBox1 = named(new QCheckBox(QStringLiteral("样本"), host), "CheckBox1");
    PsCaptionLbl = named(label(QStringLiteral("P数")), "PsCaptionLbl");
    r->addWidget(RadioButton4);
    r->addWidget(RadioButton5);
    r->addWidget(CheckBox1);
    r->addWidget(PsCaptionLbl);
    r->addWidget(edit(PsEdt, "PsEdt", 50));
    r->addStretch(1);
    r = row();
    PaperCaptionLbl = named(label(QStringLiteral("纸张名称")), "PaperCaptionLbl");
    r->addWidget(PaperCaptionLbl);
    r->addWidget(edit(DBEditEh3, "DBEditEh3", 220));
    DBEditEh3->setReadOnly(true);
    PaperBtn = named(new QToolButton(host), "PaperBtn");
    PaperBtn->setText(QStringLiteral("..."));
    r->addWidget(PaperBtn);
    QtyUnitLbl = named(label(QStringLiteral("张")), "QtyUnitLbl");
    r->addWidget(QtyUnitLbl);
    CheckBox2 = named(new QCheckBox(QStringLiteral("来料"), host), "CheckBox2");
    r->addWidget(CheckBox2);
    r->addStretch(1);
    r = row();
    r->addWidget(label(QStringLiteral("材料规格")));
    r->addWidget(label(QStringLiteral("宽幅")));
    r->addWidget(edit(KlLenEdt, "KlLenEdt", 60));
    KlWidUnitLbl = named(label(QStringLiteral("mm")), "KlWidUnitLbl");
    r->addWidget(KlWidUnitLbl);
    r->addWidget(label(QStringLiteral("长")));
    r->addWidget(edit(KlWidEdt, "KlWidEdt", 60));
    KlLenUnitLbl = named(label(QStringLiteral("mm")), "KlLenUnitLbl");
    r->addWidget(KlLenUnitLbl);
    r->addStretch(1);
    WlRow = named(new QWidget(host), "WlRow");
    auto *wl = new QHBoxLayout(WlRow);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(label(QStringLiteral("瓦楞纸")));
    wl->addWidget(edit(WlNameEdt, "WlNameEdt", 140));
    WlNameEdt->setReadOnly(true);
    WlIdLbl = named(label(QString()), "WlIdLbl");
    WlIdLbl->hide();
    wl->addWidget(WlIdLbl);
    wl->addStretch(1);
    v->addWidget(WlRow);
    r = row();
    Button5 = named(new QPushButton(QStringLiteral("保存部件"), host), "Button5");
    Button5->setAutoDefault(false);
    r->addWidget(Button5);
    r->addStretch(1);
    v->addStretch(1);
}

void TMarket_OrderContent_DocuFrm::buildProcessGrid(QWidget *host)
{
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    PQry = new db::Query(this);
    PQry->setSql(sales::OrderContentRowsSql());
    PQry->setCachedUpdates(true);
    PGrdEh = named(new widgets::DataGrid(host), "PGrdEh");
    PGrdEh->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(PGrdEh);
    auto add = [this](const char *field, const char *title, int width, bool readOnly) {
        widgets::GridColumn *c = PGrdEh->addColumn(QLatin1String(field), QString::fromUtf8(title), width);
        c->setReadOnly(readOnly);
        return c;
    };
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    widgets::EditButton list;
    list.shortcut = QKeySequence(Qt::Key_F2);
    add("fstrBj", "部件", 90, true);
    add("fstrGx", "工序名称", 100, true)->addEditButton(plus);
    add("fstrStyle", "规格", 110, true)->addEditButton(list);
    add("FstrMemo", "内容", 160, false);
    add("fbitLl", "来料", 40, false)->setCheckBoxes(true);
    add("fstrProductName", "材料名称", 130, true)->addEditButton(plus);
    add("fstrProductStyle", "材料规格", 90, true);
    PGrdEh->setDataSet(PQry);
    GridPop = new QMenu(this);
    AddRowItm = named(GridPop->addAction(QStringLiteral("增加")), "AddRowItm");
    DelRowItm = named(GridPop->addAction(QStringLiteral("删除")), "DelRowItm");
    ItemLst = named(new QListWidget(this), "ItemLst");
    ItemLst->setWindowFlags(Qt::ToolTip);
    ItemLst->hide();
}

void TMarket_OrderContent_DocuFrm::onFormCreate()
{
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { AddPart(); });
    // A click on a name ticks it alone; a click on the tick box sets or clears that tick.
    connect(CheckListBox1, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) { m_pressedState = item->checkState(); });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->checkState() == m_pressedState)
            tickOnly(item);
        SelectPart();
    });
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (OrderOpen)
            PartPop->popup(CheckListBox1->viewport()->mapToGlobal(at));
    });
    connect(ComboBox18->lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { NamePop->popup(ComboBox18->lineEdit()->mapToGlobal(at)); });
    connect(RenameItm, &QAction::triggered, this, [this] { RenamePart(); });
    connect(DeleteItm, &QAction::triggered, this, [this] { DeletePart(); });
    connect(ForgetItm, &QAction::triggered, this, [this] { ForgetName(); });
    connect(Button5, &QPushButton::clicked, this, [this] { SavePart(); });
    connect(PaperBtn, &QToolButton::clicked, this, [this] { PickPaper(); });
    connect(QdBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{RadioButton4, RadioButton5, CheckBox1})
        connect(b, &QAbstractButton::toggled, this, [this] { updateModeDisplay(); });
    wireProcessGrid();
}

void TMarket_OrderContent_DocuFrm::onFormShow()
{
    ComboBox18->clear();
    ComboBox18->addItems(partwords::Words());
    ComboBox18->setEditText(QString());
    m_filling = true;
    CheckListBox1->clear();
    for (const QString &name : sales::OrderPartNames(CON(), key())) {
        auto *item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    ItemLst->hide();
    // The editable parts of a closed order are off.
    SpeedButton3->setEnabled(OrderOpen);
    PGrdEh->setEnabled(OrderOpen);
    for (QAction *a : {RenameItm, DeleteItm})
        a->setEnabled(OrderOpen);
    PQry->close();
    PQry->setConnection(&CON());
    PQry->setParam(QStringLiteral("ywd"), OrderBillNo);
    PQry->setParam(QStringLiteral("xh"), OrderLineNo);
    PQry->open();
    m_maxOrder = sales::MaxOrderRowOrder(CON(), key());
    m_catalogue = sales::LoadProcessCatalogue(CON());
    showRowsOfPart();
    updateModeDisplay();
}

QString TMarket_OrderContent_DocuFrm::businessType() const
{
    return Option(QStringLiteral("YbszCbm17")).trimmed();
}

bool TMarket_OrderContent_DocuFrm::write(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const sales::ContentRefused &e) {
        ShowMsg(e.message());
    } catch (const NumberTextError &e) {
        ShowMsg(e.message());
    } catch (const db::DbError &e) {
        ShowErrorBox(e.message());
    }
    return false;
}

bool TMarket_OrderContent_DocuFrm::strictFlowRefused()
{
    if (!OptionOn(QStringLiteral("YbszCbm8")))
        return false;
    ShowMsg(kStrictFlowText);
    return true;
}

// ---------------------------------------------------------------- the part list

QString TMarket_OrderContent_DocuFrm::SelectedPart() const
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            return CheckListBox1->item(i)->text().trimmed();
    return {};
}

QStringList TMarket_OrderContent_DocuFrm::ListedParts() const
{
    QStringList names;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        names << CheckListBox1->item(i)->text().trimmed();
    return names;
}

void TMarket_OrderContent_DocuFrm::tickOnly(QListWidgetItem *item)
{
    m_filling = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(CheckListBox1->item(i) == item ? Qt::Checked : Qt::Unchecked);
    if (item)
        CheckListBox1->setCurrentItem(item);
    m_filling = false;
}

void TMarket_OrderContent_DocuFrm::clearPanel()
{
    for (QLineEdit *e : {PsEdt, KlLenEdt, KlWidEdt, DBEditEh3, WlNameEdt})
        e->clear();
    WlIdLbl->clear();
    PaperId.clear();
    BmEdt->setCurrentIndex(0);
    ProductEdt->setText(costing::NumText(LineQuantity));
    (businessType() == QStringLiteral("轮转印刷") ? RadioButton5 : RadioButton4)->setChecked(true);
    setPaperUnit(QString());
}

void TMarket_OrderContent_DocuFrm::AddPart()
{
    CheckBox1->setChecked(false);
    const QString name = ComboBox18->currentText().trimmed();
    if (name.isEmpty())
        return;
    if (name.contains(QLatin1Char('-'))) {
        ShowMsg(QStringLiteral("不能输入\"-\""));
        return;
    }
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < CheckListBox1->count() && !item; ++i)
        if (CheckListBox1->item(i)->text().trimmed() == name)
            item = CheckListBox1->item(i);
    if (!item) {
        m_filling = true;
        item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        m_filling = false;
    }
    partwords::Remember(name);
    if (ComboBox18->findText(name) < 0)
        ComboBox18->addItem(name);
    tickOnly(item);
    clearPanel();
    showRowsOfPart();
}

void TMarket_OrderContent_DocuFrm::SelectPart()
{
    int ticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked += CheckListBox1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (ticked > 1)
        tickOnly(CheckListBox1->currentItem());
    const QString part = SelectedPart();
    const QVariantMap record = part.isEmpty() ? QVariantMap() : sales::OrderPartRecord(CON(), key(), part);
    if (record.isEmpty())
        clearPanel();
    else
        loadPart(record);
    showRowsOfPart();
}

void TMarket_OrderContent_DocuFrm::loadPart(const QVariantMap &r)
{
    auto col = [&r](const char *c) { return r.value(QString::fromLatin1(c).toLower()); };
    const int sides = BmEdt->findText(col("fstr5").toString().trimmed());
    BmEdt->setCurrentIndex(sides < 0 ? 0 : sides);
    KlLenEdt->setText(figureText(col("fdblMatQty3")));
    KlWidEdt->setText(figureText(col("fdblMatQty4")));
    PsEdt->setText(figureText(col("fdblYsQty4")));
    ProductEdt->setText(figureText(col("fdbl3")));
    PaperId = col("fstrMatId").toString().trimmed();
    DBEditEh3->setText(col("fstrMatNAME").toString().trimmed());
    WlNameEdt->setText(col("fstr7").toString().trimmed());
    WlIdLbl->setText(col("fstr6").toString().trimmed());
    (col("Fbit1").toInt() == 0 ? RadioButton5 : RadioButton4)->setChecked(true);
    CheckBox2->setChecked(col("fbit4").toInt() != 0);
    CheckBox1->setChecked(col("fbitYb").toInt() != 0);
    setPaperUnit(PaperId.isEmpty() ? QString() : sales::ContentMaterialData(CON(), PaperId).unit);
}

void TMarket_OrderContent_DocuFrm::setPaperUnit(const QString &unit)
{
    // Adhesive material in m2: its width in the adhesive unit, its length in metres.
    const bool m2 = unit.trimmed() == QStringLiteral("m2");
    KlWidUnitLbl->setText(m2 ? AdhesiveMaterialUnit.trimmed() : QStringLiteral("mm"));
    KlLenUnitLbl->setText(m2 ? QStringLiteral("m") : QStringLiteral("mm"));
}

void TMarket_OrderContent_DocuFrm::updateModeDisplay()
{
    const bool web = RadioButton5->isChecked();
    PaperCaptionLbl->setText(web ? QStringLiteral("材料名称") : QStringLiteral("纸张名称"));
    QtyUnitLbl->setText(web ? QStringLiteral("卷") : QStringLiteral("张"));
    CheckBox1->setVisible(!web);
    if (web && PsEdt->text() != QStringLiteral("0"))
        PsEdt->setText(QStringLiteral("0"));
    const bool pCount = !web && CheckBox1->isChecked();
    PsCaptionLbl->setVisible(pCount);
    PsEdt->setVisible(pCount);
    WlRow->setVisible(businessType() == QStringLiteral("包装印刷"));
}

void TMarket_OrderContent_DocuFrm::SavePart()
{
    if (strictFlowRefused())
        return;
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return;
    }
    if (DBEditEh3->text().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("纸张名称")));
        return;
    }
    if (IsZeroOrEmpty(ProductEdt->text())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("部件数量")));
        ProductEdt->setFocus();
        return;
    }
    if (RadioButton4->isChecked() && CheckBox1->isChecked() && IsZeroOrEmpty(PsEdt->text())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("P数")));
        PsEdt->setFocus();
        return;
    }
    // A failed save is shown and stops; the record stays as it was.
    write([&] {
        QVariantMap v;
        v.insert(QStringLiteral("fstr5"), BmEdt->currentText().trimmed());
        v.insert(QStringLiteral("fdbl3"), TextToFloat(ProductEdt->text()));
        const std::pair<QLineEdit *, const char *> sized[] = {{PsEdt, "fdblYsQty4"}, {KlLenEdt, "fdblMatQty3"}, {KlWidEdt, "fdblMatQty4"}};
        for (const auto &[box, column] : sized)
            if (!box->text().trimmed().isEmpty())
                v.insert(QLatin1String(column), TextToFloat(box->text()));
        v.insert(QStringLiteral("fstrMatId"), PaperId);
        v.insert(QStringLiteral("fstrMatNAME"), DBEditEh3->text().trimmed());
        v.insert(QStringLiteral("fstr6"), WlIdLbl->text().trimmed());
        v.insert(QStringLiteral("fstr7"), WlNameEdt->text().trimmed());
        v.insert(QStringLiteral("fbitYb"), CheckBox1->isChecked() ? 1 : 0);
        v.insert(QStringLiteral("fbit4"), CheckBox2->isChecked() ? 1 : 0);
        v.insert(QStringLiteral("Fbit1"), RadioButton5->isChecked() ? 0 : 1);
        sales::SaveOrderPart(CON(), key(), part, v);
    });
}

void TMarket_OrderContent_DocuFrm::RenamePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要修改的部件"));
        return;
    }
    QString name = part;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("修改部件"), name) || name.trimmed() == part)
        return;
    QStringList others = ListedParts();
    others.removeAll(part);
    if (const QString why = partwords::NameRefusal(name, others); !why.isEmpty()) {
        ShowMsg(why);
        return;
    }
    if (!write([&] { sales::RenameOrderPart(CON(), key(), part, name); }))
        return;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text().trimmed() == part)
            CheckListBox1->item(i)->setText(name.trimmed());
    reloadRows();
}

void TMarket_OrderContent_DocuFrm::DeletePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要删除的部件"));
        return;
    }
    if (!write([&] { sales::DeleteOrderPart(CON(), key(), part); }))
        return;
    for (int i = CheckListBox1->count() - 1; i >= 0; --i)
        if (CheckListBox1->item(i)->text().trimmed() == part)
            delete CheckListBox1->takeItem(i);
    clearPanel();
    reloadRows();
}

void TMarket_OrderContent_DocuFrm::ForgetName()
{
    write([this] { partwords::Forget(ComboBox18->currentText()); });
    const int at = ComboBox18->findText(ComboBox18->currentText().trimmed());
    if (at >= 0)
        ComboBox18->removeItem(at);
    ComboBox18->setEditText(QString());
}

void TMarket_OrderContent_DocuFrm::PickPaper()
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    PaperId = q->value(QStringLiteral("fstrProductID")).toString().trimmed();
    DBEditEh3->setText(q->value(QStringLiteral("fstrProductName")).toString().trimmed());
    setPaperUnit(q->value(QStringLiteral("fstrproductunit")).toString());
    // The stock size chosen in the picker fills an empty material size ("width*length").
    if (picker->OkTag == 10 && picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty()
        && IsZeroOrEmpty(KlLenEdt->text())) {
        const QStringList size = picker->GgQry->value(QStringLiteral("fstrproductstyle")).toString().split(u'*');
        if (size.size() >= 2) {
            KlLenEdt->setText(size.at(0).trimmed());
            KlWidEdt->setText(size.at(1).trimmed());
        }
    }
}

void TMarket_OrderContent_DocuFrm::Confirm()
{
    PQry->checkBrowseMode();
    if (PQry->updatesPending())
        storeRows();
    done(Accepted);
}

// ---------------------------------------------------------------- process rows

void TMarket_OrderContent_DocuFrm::wireProcessGrid()
{
    PQry->on(DataSet::Event::NewRecord, [this](DataSet &d) {
        d.setValue(QStringLiteral("YWD"), OrderBillNo);
        d.setValue(QStringLiteral("fstrYWDXh"), OrderLineNo);
        d.setValue(QStringLiteral("fintOrder"), ++m_maxOrder);
        d.setValue(QStringLiteral("fstrBj"), processPartKey());
        d.setValue(QStringLiteral("fbitLl"), 0);
    });
    PQry->on(DataSet::Event::AfterPost, [this](DataSet &) {
        if (!m_batch)
            storeRows();
    });
    PQry->on(DataSet::Event::AfterDelete, [this](DataSet &) {
        if (!m_batch)
            storeRows();
    });
    connect(PGrdEh, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (OrderOpen)
            GridPop->popup(PGrdEh->mapToGlobal(at));
    });
    connect(AddRowItm, &QAction::triggered, this, [this] {
        if (!strictFlowRefused() && rowCommandAllowed()) {
            PQry->append();
            PGrdEh->setFocus();
        }
    });
    connect(DelRowItm, &QAction::triggered, this, [this] {
        if (!strictFlowRefused() && rowCommandAllowed(false) && !PQry->isEmpty())
            PQry->deleteRecord();
    });
    connect(PGrdEh, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        const QString field = PGrdEh->column(column)->fieldName();
        if (field == QLatin1String("fstrGx"))
            PickProcesses();
        else if (field == QLatin1String("fstrStyle"))
            ShowItemList();
        else if (field == QLatin1String("fstrProductName"))
            PickRowMaterial();
    });
    connect(PGrdEh, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { ItemLst->hide(); });
    connect(ItemLst, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { TakeItem(item->text()); });
}

QString TMarket_OrderContent_DocuFrm::processPartKey() const
{
    const QString part = SelectedPart();
    const QString sides = BmEdt->currentText().trimmed();
    return sides.isEmpty() ? part : part + QLatin1Char('-') + sides;
}

void TMarket_OrderContent_DocuFrm::showRowsOfPart()
{
    if (!PQry->isActive())
        return;
    PQry->checkBrowseMode();
    const QString part = SelectedPart();
    // The rows of the ticked part; every row of the line while none is ticked.
    PQry->setFilterFunction([part](const DataSet &d) {
        return part.isEmpty() || partwords::PartOfKey(d.value(QStringLiteral("fstrBj")).toString()) == part;
    });
    PQry->setFiltered(true);
    PQry->first();
    ItemLst->hide();
}

bool TMarket_OrderContent_DocuFrm::rowCommandAllowed(bool needsRecord)
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return false;
    }
    if (needsRecord && sales::OrderPartRecord(CON(), key(), part).isEmpty()) {
        ShowMsg(QStringLiteral("请保存部件信息"));
        return false;
    }
    return true;
}

void TMarket_OrderContent_DocuFrm::storeRows()
{
    try {
        db::Transaction tx(CON());
        sales::RequireOpenOrder(CON(), OrderBillNo);
        PQry->applyUpdates();
        tx.commit();
    } catch (const sales::ContentRefused &e) {
        reloadRows();
        ShowMsg(e.message());
    } catch (const db::DbError &e) {
        reloadRows();
        ShowErrorBox(e.message());
    }
}

void TMarket_OrderContent_DocuFrm::reloadRows()
{
    PQry->cancelUpdates();
    PQry->refresh();
    m_maxOrder = sales::MaxOrderRowOrder(CON(), key());
    showRowsOfPart();
}

void TMarket_OrderContent_DocuFrm::PickProcesses()
{
    if (!rowCommandAllowed())
        return;
    auto *picker = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
    if (!picker)
        return;
    picker->setWindowTitle(QStringLiteral("工序"));
    picker->SampleBook = CheckBox1->isChecked();
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<QVariantMap> picks = picker->tickedRows();
    if (picks.isEmpty())
        return;
    // The picks replace the row the button was pressed on: they are appended, then that row goes.
    PQry->checkBrowseMode();
    const bool hadRows = !PQry->isEmpty();
    const int current = PQry->recNo();
    m_batch = true;
    auto batchEnds = qScopeGuard([this] { m_batch = false; });
    for (const QVariantMap &pick : picks) {
        PQry->append();
        PQry->setValue(QStringLiteral("fstrGx"), pick.value(QStringLiteral("fstrGxName")).toString().trimmed());
        PQry->setValue(QStringLiteral("fstr4"), pick.value(QStringLiteral("Fstrtype")).toString().trimmed());
        PQry->setValue(QStringLiteral("fstrStyle"), pick.value(QStringLiteral("Fstr1")).toString().trimmed());
        PQry->post();
    }
    if (hadRows) {
        PQry->setRecNo(current);
        PQry->deleteRecord();
    }
    batchEnds.dismiss();
    m_batch = false;
    storeRows();
}

void TMarket_OrderContent_DocuFrm::ShowItemList()
{
    if (!rowCommandAllowed() || PQry->isEmpty())
        return;
    ItemLst->clear();
    for (const sales::CatalogueItem *i : m_catalogue.offered(rowText(*PQry, "fstrGx"), CheckBox1->isChecked()))
        new QListWidgetItem(i->item, ItemLst);
    ItemLst->setFixedWidth(std::max(PGrdEh->column(PGrdEh->currentColumn())->width(), 120));
    ItemLst->setFixedHeight(std::min(ItemLst->count(), 8) * 18 + 4);
    ItemLst->move(QCursor::pos() + QPoint(0, 12));
    ItemLst->show();
}

void TMarket_OrderContent_DocuFrm::TakeItem(const QString &item)
{
    ItemLst->hide();
    if (PQry->isEmpty())
        return;
    if (!PQry->isEditing())
        PQry->edit();
    PQry->setValue(QStringLiteral("fstrStyle"), item);
    PQry->post();
}

void TMarket_OrderContent_DocuFrm::PickRowMaterial()
{
    if (!rowCommandAllowed(false) || PQry->isEmpty())
        return;
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    if (!PQry->isEditing())
        PQry->edit();
    PQry->setValue(QStringLiteral("fstrProductId"), q->value(QStringLiteral("fstrProductID")).toString().trimmed());
    PQry->setValue(QStringLiteral("fstrProductName"), q->value(QStringLiteral("fstrProductName")).toString().trimmed());
    if (picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty())
        PQry->setValue(QStringLiteral("fstrProductStyle"), picker->GgQry->value(QStringLiteral("fstrproductstyle")).toString().trimmed());
}
