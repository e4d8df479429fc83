#include "stores/Choice_StockQueryFrm.h"
#include "stores/Choice_StockQuery_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StockQuery_Rules.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = named(new QDateEdit(parent), name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}

QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A typed material code shows its name beside it once the edit is left.
void showMaterialName(QLineEdit *code, QLabel *name)
{
    QObject::connect(code, &QLineEdit::editingFinished, name,
                     [code, name] { name->setText(stockquery::MaterialName(code->text())); });
}

// The combo's items from sql (name, code): the empty item first, the code as item data.
void fillCombo(QComboBox *box, const QString &sql)
{
    box->clear();
    box->addItem(QString(), QString());
    db::Result r = CON().exec(sql);
    while (r.next())
        box->addItem(r.value(0).toString().trimmed(), r.value(1).toString().trimmed());
}

QString comboCode(const QComboBox *box)
{
    return box->currentData().toString();
}

// Shows a query window modally once the dialog has gone.
template<class W>
W *queryWindow(const char *className)
{
    return qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(className)));
}

const QString SortSql = stockquerypick::GroupsSql();
const QString WarehouseSql = stockquerypick::WarehousesSql();
} // namespace

// ---- finished-goods stock ----

TChoice_ProductStorageFrm::TChoice_ProductStorageFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_ProductStorageFrm"));
    setWindowTitle(QStringLiteral("成品库存查询"));
    CustomerIdEdt = named(new QLineEdit(this), "CustomerIdEdt");
    ProductIdEdt = named(new QLineEdit(this), "ProductIdEdt");
    CustomerNameLbl = named(new QLabel(this), "CustomerNameLbl");
    ProductNameLbl = named(new QLabel(this), "ProductNameLbl");
    CustomerBtn = named(new QToolButton(this), "CustomerBtn");
    CustomerBtn->setText(QStringLiteral("…"));
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("客户编号"), this), 0, 0);
    lay->addWidget(CustomerIdEdt, 0, 1);
    lay->addWidget(CustomerBtn, 0, 2);
    lay->addWidget(CustomerNameLbl, 0, 3);
    // The simple edition asks for the item by its name.
    lay->addWidget(new QLabel(IsSimpleEdition() ? QStringLiteral("印件名称") : QStringLiteral("印件编号"), this), 1, 0);
    lay->addWidget(ProductIdEdt, 1, 1, 1, 2);
    lay->addWidget(ProductNameLbl, 1, 3);
    lay->addLayout(buttonRow(BtnOk, CancelBtn), 2, 0, 1, 4);
    connect(CustomerBtn, &QToolButton::clicked, this, [this] {
        if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"))) {
            CustomerIdEdt->setText(row->value(QStringLiteral("fstrcustomerID")).toString().trimmed());
            CustomerNameLbl->setText(row->value(QStringLiteral("fstrcustomerName")).toString().trimmed());
        }
    });
    connect(CustomerIdEdt, &QLineEdit::editingFinished, this,
            [this] { CustomerNameLbl->setText(stockquery::CustomerName(CustomerIdEdt->text())); });
    if (!IsSimpleEdition())
        connect(ProductIdEdt, &QLineEdit::editingFinished, this,
                [this] { ProductNameLbl->setText(stockquery::ItemName(ProductIdEdt->text())); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

void TChoice_ProductStorageFrm::onFormShow()
{
    for (QLineEdit *e : {CustomerIdEdt, ProductIdEdt})
        e->clear();
    CustomerNameLbl->clear();
    ProductNameLbl->clear();
    CustomerIdEdt->setFocus();
}

void TChoice_ProductStorageFrm::OkClick()
{
    auto *w = queryWindow<TStora_ProductStorage_ListRepFrm>("TStora_ProductStorage_ListRepFrm");
    done(Accepted);
    if (!w)
        return;
    w->ConditionCustomerId = CustomerIdEdt->text().trimmed();
    (IsSimpleEdition() ? w->ConditionProductName : w->ConditionProductId) = ProductIdEdt->text().trimmed();
    DialogService::current().execModal(w);
}

// ---- material stock ----

TChoice_MaterialStorageFrm::TChoice_MaterialStorageFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_MaterialStorageFrm"));
    setWindowTitle(QStringLiteral("材料库存查询"));
    MaterialIdEdt = named(new QLineEdit(this), "MaterialIdEdt");
    MaterialNameLbl = named(new QLabel(this), "MaterialNameLbl");
    SortCbx = named(new QComboBox(this), "SortCbx");
    WarehouseCbx = named(new QComboBox(this), "WarehouseCbx");
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("物料编号"), this), 0, 0);
    lay->addWidget(MaterialIdEdt, 0, 1);
    lay->addWidget(MaterialNameLbl, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("物料分类"), this), 1, 0);
    lay->addWidget(SortCbx, 1, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("仓库"), this), 2, 0);
    lay->addWidget(WarehouseCbx, 2, 1, 1, 2);
    lay->addLayout(buttonRow(BtnOk, CancelBtn), 3, 0, 1, 3);
    showMaterialName(MaterialIdEdt, MaterialNameLbl);
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

void TChoice_MaterialStorageFrm::onFormShow()
{
    MaterialIdEdt->clear();
    MaterialNameLbl->clear();
    fillCombo(SortCbx, SortSql);
    fillCombo(WarehouseCbx, WarehouseSql);
    MaterialIdEdt->setFocus();
}

void TChoice_MaterialStorageFrm::OkClick()
{
    auto *w = queryWindow<TStora_MaterialStorage_ListRepFrm>("TStora_MaterialStorage_ListRepFrm");
    done(Accepted);
    if (!w)
        return;
    w->ConditionMaterialId = MaterialIdEdt->text().trimmed();
    w->ConditionSortId = comboCode(SortCbx);
    w->ConditionWarehouseId = comboCode(WarehouseCbx);
    w->ConditionWarehouseName = WarehouseCbx->currentText().trimmed();
    DialogService::current().execModal(w);
}

// ---- movement journal ----

TChoice_InOutStorageFrm::TChoice_InOutStorageFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_InOutStorageFrm"));
    setWindowTitle(QStringLiteral("出入库流水帐(选择)"));
    MaterialIdEdt = named(new QLineEdit(this), "MaterialIdEdt");
    MaterialNameLbl = named(new QLabel(this), "MaterialNameLbl");
    StyleEdt = named(new QLineEdit(this), "StyleEdt");
    DefineEdt = named(new QLineEdit(this), "DefineEdt");
    WarehouseCbx = named(new QComboBox(this), "WarehouseCbx");
    startDtp = dateEdit(this, "startDtp");
    endDtp = dateEdit(this, "endDtp");
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("物料编号"), this), 0, 0);
    lay->addWidget(MaterialIdEdt, 0, 1);
    lay->addWidget(MaterialNameLbl, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("规格"), this), 1, 0);
    lay->addWidget(StyleEdt, 1, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("自定义项"), this), 2, 0);
    lay->addWidget(DefineEdt, 2, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("仓库"), this), 3, 0);
    lay->addWidget(WarehouseCbx, 3, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("日期从"), this), 4, 0);
    lay->addWidget(startDtp, 4, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 5, 0);
    lay->addWidget(endDtp, 5, 1);
    lay->addLayout(buttonRow(BtnOk, CancelBtn), 6, 0, 1, 3);
    showMaterialName(MaterialIdEdt, MaterialNameLbl);
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

void TChoice_InOutStorageFrm::onFormShow()
{
    for (QLineEdit *e : {MaterialIdEdt, StyleEdt, DefineEdt})
        e->clear();
    MaterialNameLbl->clear();
    fillCombo(WarehouseCbx, WarehouseSql);
    startDtp->setDate(LastMonthStartDate);
    endDtp->setDate(PeriodEndDate);
    MaterialIdEdt->setFocus();
}

void TChoice_InOutStorageFrm::OkClick()
{
    const QString material = MaterialIdEdt->text().trimmed();
    if (material.isEmpty()) {
        ShowMsg(QStringLiteral("物料不为空"));
        return;
    }
    if (comboCode(WarehouseCbx).isEmpty()) {
        ShowMsg(QStringLiteral("仓库不为空"));
        return;
    }
    auto *w = queryWindow<TStora_InOutStorage_ListRepFrm>("TStora_InOutStorage_ListRepFrm");
    done(Accepted);
    if (!w)
        return;
    const QString name = stockquery::MaterialName(material);
    const stockquery::StockRow row{material, StyleEdt->text().trimmed(), DefineEdt->text().trimmed(), comboCode(WarehouseCbx)};
    w->Load(stockquery::Journal(row, startDtp->date(), endDtp->date()),
            stockquery::JournalHeading(startDtp->date(), endDtp->date(), name, row.style, row.define,
                                       WarehouseCbx->currentText().trimmed(), QStringLiteral("出入流水帐")));
    DialogService::current().execModal(w);
}

// ---- in/out/balance ----

TChoice_InOutSaveStorageFrm::TChoice_InOutSaveStorageFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_InOutSaveStorageFrm"));
    setWindowTitle(QStringLiteral("进销存报表(选择)"));
    MaterialIdEdt = named(new QLineEdit(this), "MaterialIdEdt");
    MaterialNameLbl = named(new QLabel(this), "MaterialNameLbl");
    SortCbx = named(new QComboBox(this), "SortCbx");
    startDtp = dateEdit(this, "startDtp");
    endDtp = dateEdit(this, "endDtp");
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("物料编号"), this), 0, 0);
    lay->addWidget(MaterialIdEdt, 0, 1);
    lay->addWidget(MaterialNameLbl, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("物料分类"), this), 1, 0);
    lay->addWidget(SortCbx, 1, 1, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("日期从"), this), 2, 0);
    lay->addWidget(startDtp, 2, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 3, 0);
    lay->addWidget(endDtp, 3, 1);
    lay->addLayout(buttonRow(BtnOk, CancelBtn), 4, 0, 1, 3);
    showMaterialName(MaterialIdEdt, MaterialNameLbl);
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

void TChoice_InOutSaveStorageFrm::onFormShow()
{
    MaterialIdEdt->clear();
    MaterialNameLbl->clear();
    fillCombo(SortCbx, SortSql);
    const QDate today = QDate::currentDate();
    startDtp->setDate(QDate(today.year(), today.month(), 1));
    endDtp->setDate(PeriodEndDate);
    MaterialIdEdt->setFocus();
}

void TChoice_InOutSaveStorageFrm::OkClick()
{
    auto *w = queryWindow<TStora_InOutSaveStorage_ListRepFrm>("TStora_InOutSaveStorage_ListRepFrm");
    done(Accepted);
    if (!w)
        return;
    w->ConditionMaterialId = MaterialIdEdt->text().trimmed();
    w->ConditionSortId = comboCode(SortCbx);
    w->ConditionStartDate = dateText(startDtp->date());
    w->ConditionEndDate = dateText(endDtp->date());
    DialogService::current().execModal(w);
}
