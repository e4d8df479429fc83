/*
 * Edits the parts of an order line: a panel holds the selected part's sides, quantity, paper and
 * size, and the base class's grid holds the process rows. orderTables hands the base the order's
 * statement, column names and record functions. Selecting a part brings its stored record into the
 * panel through loadPart, and SavePart writes the panel back under the same column names, so the
 * two must be changed together. The process rows live in PQry and are stored apart from the part,
 * by Confirm when changes are pending.
 */
#include "sales/Market_OrderContent_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/costing/CostingNumbers.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
// A stored figure as its box shows it: empty for none.
QString figureText(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : costing::NumText(v.toDouble());
}

const QString kStrictFlowText = QStringLiteral("已经启用严格销售流程,不能中途修改单据");

// A free function because its result is passed to the base constructor, which runs before this
// class's own members exist. The names and function pointers are what ties the shared editor to
// order data.
sales::ContentEditorTables orderTables()
{
    sales::ContentEditorTables t;
    t.rowsSql = sales::OrderContentRowsSql();
    t.billParam = QStringLiteral("ywd");
    t.lineParam = QStringLiteral("xh");
    t.billColumn = QStringLiteral("YWD");
    t.lineColumn = QStringLiteral("fstrYWDXh");
    t.orderColumn = QStringLiteral("fintOrder");
    t.itemColumn = QStringLiteral("fstrStyle");
    t.groupColumn = QStringLiteral("fstr4");
    t.picksReplaceRow = true;
    t.partNames = &sales::OrderPartNames;
    t.partRecord = &sales::OrderPartRecord;
    t.renamePart = &sales::RenameOrderPart;
    t.deletePart = &sales::DeleteOrderPart;
    t.requireOpen = &sales::RequireOpenOrder;
    t.maxRowOrder = &sales::MaxOrderRowOrder;
    return t;
}
} // namespace

TMarket_OrderContent_DocuFrm::TMarket_OrderContent_DocuFrm(QWidget *parent)
    : TMarket_ContentEditor_BaseFrm(orderTables(), parent)
{
    setObjectName(QStringLiteral("Market_OrderContent_DocuFrm"));
    // Called in this constructor's body, where virtual calls already reach this class's overrides;
    // during the base constructor they would not.
    buildEditor(2);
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
    // The box is taken by reference, so the call both fills the member pointer and returns the
    // widget for the layout.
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
    // The two radio buttons share one parent, which makes Qt keep just one of them checked;
    // CheckBox1 beside them is independent.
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
    // Read-only so that the name cannot be typed apart from PaperId; PickPaper sets the two
    // together.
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
    // Despite the names, KlLenEdt is the width box ("宽幅") and KlWidEdt the length box ("长"). The
    // unit labels are named the other way round: KlWidUnitLbl belongs to the width and
    // KlLenUnitLbl to the length.
    r->addWidget(edit(KlLenEdt, "KlLenEdt", 60));
    KlWidUnitLbl = named(label(QStringLiteral("mm")), "KlWidUnitLbl");
    r->addWidget(KlWidUnitLbl);
    r->addWidget(label(QStringLiteral("长")));
    r->addWidget(edit(KlWidEdt, "KlWidEdt", 60));
    KlLenUnitLbl = named(label(QStringLiteral("mm")), "KlLenUnitLbl");
    r->addWidget(KlLenUnitLbl);
    r->addStretch(1);
    // A widget of its own and not just a layout, so that updateModeDisplay can hide the whole row
    // at once.
    WlRow = named(new QWidget(host), "WlRow");
    auto *wl = new QHBoxLayout(WlRow);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(label(QStringLiteral("瓦楞纸")));
    wl->addWidget(edit(WlNameEdt, "WlNameEdt", 140));
    WlNameEdt->setReadOnly(true);
    WlIdLbl = named(label(QString()), "WlIdLbl");
    // Never shown: the label only carries fstr6 from loadPart to SavePart.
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

void TMarket_OrderContent_DocuFrm::addRowColumns()
{
    addRowColumn("fstrBj", "部件", 90, true);
    addPickerButton(addRowColumn("fstrGx", "工序名称", 100, true));
    addListButton(addRowColumn("fstrStyle", "规格", 110, true));
    addRowColumn("FstrMemo", "内容", 160, false);
    addRowColumn("fbitLl", "来料", 40, false)->setCheckBoxes(true);
    // The button in this column is answered by otherEditButton, which opens the material picker
    // for the row.
    addPickerButton(addRowColumn("fstrProductName", "材料名称", 130, true));
    addRowColumn("fstrProductStyle", "材料规格", 90, true);
}

void TMarket_OrderContent_DocuFrm::wireEditor()
{
    connect(Button5, &QPushButton::clicked, this, [this] { SavePart(); });
    connect(PaperBtn, &QToolButton::clicked, this, [this] { PickPaper(); });
    connect(QdBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    // Switching between the two radio buttons toggles both and so runs the update twice; it works
    // from the current state alone, so the second run changes nothing more.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{RadioButton4, RadioButton5, CheckBox1})
        connect(b, &QAbstractButton::toggled, this, [this] { updateModeDisplay(); });
}

void TMarket_OrderContent_DocuFrm::onFormShow()
{
    fillNamesAndParts(QString());
    ItemLst->hide();
    // The editable parts of a closed order are off.
    SpeedButton3->setEnabled(OrderOpen);
    PGrdEh->setEnabled(OrderOpen);
    for (QAction *a : {RenameItm, DeleteItm})
        a->setEnabled(OrderOpen);
    // The rows are opened before processRowsChanged looks at them.
    openRows();
    processRowsChanged();
    // Needed here because the toggled signals come only when a button changes, and the corrugated
    // row depends on an option that sends no signal.
    updateModeDisplay();
}

QString TMarket_OrderContent_DocuFrm::businessType() const
{
    // Trimmed because the result is compared with whole texts: "轮转印刷" in clearPanel and "包装印刷" in
    // updateModeDisplay.
    return Option(QStringLiteral("YbszCbm17")).trimmed();
}

bool TMarket_OrderContent_DocuFrm::rowEditRefused()
{
    // With this option on, the user sees the strict-flow message and the caller has to stop; true
    // means refused.
    if (!OptionOn(QStringLiteral("YbszCbm8")))
        return false;
    ShowMsg(kStrictFlowText);
    return true;
}

// ---------------------------------------------------------------- the part list

void TMarket_OrderContent_DocuFrm::partRenamed()
{
    // The panel is left alone, since a new name changes none of its fields; partDeleted has to
    // clear it as well.
    reloadRows();
}

void TMarket_OrderContent_DocuFrm::partDeleted()
{
    clearPanel();
    reloadRows();
}

bool TMarket_OrderContent_DocuFrm::bookletPart() const
{
    return CheckBox1->isChecked();
}

// Sets the panel up for a part without a stored record. The quantity starts at LineQuantity, as
// SavePart refuses an empty or zero one, and the printing mode follows the business type.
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
    // When the typed name is not taken into the list, the panel keeps the fields it shows.
    if (!listTypedName())
        return;
    clearPanel();
    processRowsChanged();
}

void TMarket_OrderContent_DocuFrm::SelectPart()
{
    // Has to run before SelectedPart, so that the part read is the one left ticked.
    keepOneTicked();
    const QString part = SelectedPart();
    // No part ticked and a part without a record both end in an empty map, and so in a cleared
    // panel.
    const QVariantMap record = part.isEmpty() ? QVariantMap() : sales::OrderPartRecord(CON(), key(), part);
    if (record.isEmpty())
        clearPanel();
    else
        loadPart(record);
    processRowsChanged();
}

void TMarket_OrderContent_DocuFrm::loadPart(const QVariantMap &r)
{
    // The record is looked up with lower-case keys, so column names can be written here in their
    // usual spelling.
    auto col = [&r](const char *c) { return r.value(QString::fromLatin1(c).toLower()); };
    // A stored text that is not in the list gives -1, which is turned into the empty first entry.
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
    // The unit is not taken from the part's record but looked up by the material's id; without an
    // id there is nothing to look up and the labels show mm.
    setPaperUnit(PaperId.isEmpty() ? QString() : sales::ContentMaterialData(CON(), PaperId).unit);
}

// Changes the unit labels only: the figures in the boxes are not converted. An empty unit, as
// clearPanel passes, gives mm for both.
void TMarket_OrderContent_DocuFrm::setPaperUnit(const QString &unit)
{
    // Adhesive material in m2: its width in the adhesive unit, its length in metres.
    const bool m2 = unit.trimmed() == QStringLiteral("m2");
    KlWidUnitLbl->setText(m2 ? AdhesiveMaterialUnit.trimmed() : QStringLiteral("mm"));
    KlLenUnitLbl->setText(m2 ? QStringLiteral("m") : QStringLiteral("mm"));
}

// Derives captions and visibility from the buttons' current state, so it can be called at any time
// and repeated.
void TMarket_OrderContent_DocuFrm::updateModeDisplay()
{
    const bool web = RadioButton5->isChecked();
    PaperCaptionLbl->setText(web ? QStringLiteral("材料名称") : QStringLiteral("纸张名称"));
    QtyUnitLbl->setText(web ? QStringLiteral("卷") : QStringLiteral("张"));
    CheckBox1->setVisible(!web);
    // The text "0" differs from an empty box for SavePart: it puts 0 into fdblYsQty4, where an
    // empty box would leave the column out.
    if (web && PsEdt->text() != QStringLiteral("0"))
        PsEdt->setText(QStringLiteral("0"));
    // The web mode is tested as well because CheckBox1 keeps its tick while it is hidden.
    const bool pCount = !web && CheckBox1->isChecked();
    PsCaptionLbl->setVisible(pCount);
    PsEdt->setVisible(pCount);
    WlRow->setVisible(businessType() == QStringLiteral("包装印刷"));
}

void TMarket_OrderContent_DocuFrm::SavePart()
{
    // The strict-flow refusal comes ahead of the field checks, so nobody is asked to fill in
    // fields that could not be saved anyway.
    if (rowEditRefused())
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
    // The P count is required only while its box is visible, that is in sheet mode with "样本"
    // ticked; the condition matches pCount in updateModeDisplay.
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
        // An empty box adds no entry for its column instead of a 0. The width box goes to
        // fdblMatQty3 and the length box to fdblMatQty4, as loadPart reads them.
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
        // 0 stands for web and 1 for sheet printing, the coding that loadPart reads back.
        v.insert(QStringLiteral("Fbit1"), RadioButton5->isChecked() ? 0 : 1);
        sales::SaveOrderPart(CON(), key(), part, v);
    });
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
        // "787*1092" puts 787 into the width box and 1092 into the length box. A text without the
        // star splits into one piece and leaves both boxes as they are.
        const QStringList size = picker->GgQry->value(QStringLiteral("fstrproductstyle")).toString().split(u'*');
        if (size.size() >= 2) {
            KlLenEdt->setText(size.at(0).trimmed());
            KlWidEdt->setText(size.at(1).trimmed());
        }
    }
}

void TMarket_OrderContent_DocuFrm::Confirm()
{
    // Ends the editing of the current row first, so that a change just typed is counted by
    // updatesPending. Panel fields are not stored here; that is the work of SavePart.
    PQry->checkBrowseMode();
    if (PQry->updatesPending())
        storeRows();
    done(Accepted);
}

// ---------------------------------------------------------------- process rows

void TMarket_OrderContent_DocuFrm::newRowDefaults(DataSet &d)
{
    // An explicit 0 gives the check-box column a definite unticked value from the start.
    d.setValue(QStringLiteral("fbitLl"), 0);
}

void TMarket_OrderContent_DocuFrm::otherEditButton(const QString &field)
{
    if (field == QLatin1String("fstrProductName"))
        PickRowMaterial();
}

QString TMarket_OrderContent_DocuFrm::processPartKey() const
{
    // The sides come from the box and not from the stored record, so a choice not yet saved
    // already counts in the key.
    return partKeyWithSides(BmEdt->currentText());
}

void TMarket_OrderContent_DocuFrm::PickRowMaterial()
{
    // Checked before the picker opens, as the picked material needs a current row to go into.
    if (!rowCommandAllowed(false) || PQry->isEmpty())
        return;
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    // setValue needs the row in edit state; a row already being edited is left in it, so its other
    // typed values stay. Nothing is posted here.
    if (!PQry->isEditing())
        PQry->edit();
    PQry->setValue(QStringLiteral("fstrProductId"), q->value(QStringLiteral("fstrProductID")).toString().trimmed());
    PQry->setValue(QStringLiteral("fstrProductName"), q->value(QStringLiteral("fstrProductName")).toString().trimmed());
    // The size goes into the row as one text, not split at the star as in PickPaper. When the
    // picker has no size row, the row's own size stays.
    if (picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty())
        PQry->setValue(QStringLiteral("fstrProductStyle"), picker->GgQry->value(QStringLiteral("fstrproductstyle")).toString().trimmed());
}
