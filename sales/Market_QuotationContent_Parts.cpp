// The part panel of the quotation content editor: its boxes, their copies to and from the part
// record and the costing panel, the mode display, the key-ups and clicks that recompute the
// figures, and the checks of a part save.
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include "core/costing/PriceListLoader.h"
#include "sales/Market_Quotation_Rules.h"
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/DataSet.h"

using Frm = TMarket_QuotationContent_DocuFrm;
using costing::PartPanel;

namespace {
// A box of the panel: its control, the costing panel's text and the record's column.
struct BoxField
{
    // Pointers to members, so the one static table serves whichever form and panel they are
    // applied to, as in this->*f.box and p.*f.text. A new box needs a row here to be copied,
    // stored and watched for keys.
    QLineEdit *Frm::*box;
    QString PartPanel::*text;
    // Spelled with mixed case, as in "Fstr1" beside "fstr7". Reading lowers the name first, while
    // saving uses it as written, so the spelling matters to code that compares it, such as the
    // four-decimal test in recordFromBoxes.
    const char *column;
    // True stores the text through numberValue as a number or null; false stores the trimmed text.
    bool number;
};

const QVector<BoxField> &boxFields()
{
    // KlLenEdt carries the material width and KlWidEdt the material length, the reverse of what
    // the control names suggest. Go by the PartPanel member in the second column when adding code
    // that touches either box.
    static const QVector<BoxField> fields{
        {&Frm::StyleEdt, &PartPanel::sizeText, "Fstr1", false},
        {&Frm::GgNameEdt, &PartPanel::sizeName, "Fstr2", false},
        {&Frm::DBEditEh3, &PartPanel::paperName, "fstrMatNAME", false},
        {&Frm::ProductEdt, &PartPanel::quantity, "fdbl3", true},
        {&Frm::DBNumberEditEh5, &PartPanel::pagesPerCopy, "fdbl9", true},
        {&Frm::PwidEdt, &PartPanel::pressWidth, "fdblMatQty2", true},
        {&Frm::PlenEdt, &PartPanel::pressLength, "fdblMatQty1", true},
        {&Frm::PqtyEdt, &PartPanel::pressSheets, "fdblYsQty3", true},
        {&Frm::Pedt, &PartPanel::ups, "fdblMatQty7", true},
        {&Frm::KlLenEdt, &PartPanel::materialWidth, "fdblMatQty3", true},
        {&Frm::KlWidEdt, &PartPanel::materialLength, "fdblMatQty4", true},
        {&Frm::KlQtyEdt, &PartPanel::materialSheets, "fdblMatQty5", true},
        {&Frm::KsEdt, &PartPanel::cuts, "fdblMatQty6", true},
        {&Frm::WlNameEdt, &PartPanel::corrugatedName, "fstr7", false},
        {&Frm::WlWidthEdt, &PartPanel::corrugatedWidth, "fdbl17", true},
        {&Frm::WlLenEdt, &PartPanel::corrugatedLength, "fdbl18", true},
        {&Frm::WlQtyEdt, &PartPanel::corrugatedSheets, "fdblMatQty8", true},
        {&Frm::YsColorEdt, &PartPanel::colours, "fdblYsQty1", true},
        {&Frm::YsZsEdt, &PartPanel::spotColours, "fdblYsQty2", true},
        {&Frm::DBNumberEditEh1, &PartPanel::materialCost, "fdbl5", true},
        {&Frm::FzEdt, &PartPanel::spoilage, "Fdbl2", true},
        {&Frm::DBNumberEditEh4, &PartPanel::processingCost, "fdbl8", true},
        {&Frm::PpwidEdt, &PartPanel::webWidth, "fdbl10", true},
        {&Frm::Ppwid1Edt, &PartPanel::webAcross, "fdbl11", true},
        {&Frm::PplenEdt, &PartPanel::webFeed, "fdbl12", true},
        {&Frm::Pplen1Edt, &PartPanel::webAlong, "fdbl13", true},
        {&Frm::PsEdt, &PartPanel::pCount, "fdblYsQty4", true},
    };
    return fields;
}

// The hidden labels: product area, plate sets, sheetwise and work-and-turn sets, plate note.
struct LabelField
{
    // Labels serve as storage here: the costing results the user does not type live in their text
    // between a computation and the save, and panelFromBoxes reads them back like boxes.
    QLabel *Frm::*label;
    QString PartPanel::*text;
    const char *column;
    bool number;
};

const QVector<LabelField> &labelFields()
{
    // WlIdLbl keeps the id of the chosen board, whose name stands in WlNameEdt; PickMaterial sets
    // the two together.
    static const QVector<LabelField> fields{
        {&Frm::PMjLbl, &PartPanel::productArea, "fdbl4", true},
        {&Frm::PsLbl, &PartPanel::plateSets, "Fdbl1", true},
        {&Frm::Zf1Lbl, &PartPanel::sheetwise, "fdbl6", true},
        {&Frm::Zf2Lbl, &PartPanel::workAndTurnSets, "fdbl7", true},
        {&Frm::MemoLbl, &PartPanel::note, "fstrMemo", false},
        {&Frm::WlIdLbl, &PartPanel::corrugatedId, "fstr6", false},
    };
    return fields;
}

QString storedText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return costing::NumText(v.toDouble());
}

// A box text as the record keeps it: empty is null, anything else must read as a number.
QVariant numberValue(const QString &text, int decimals = -1)
{
    // Null rather than 0 keeps "not entered" apart from an entered zero, and storedText turns that
    // null back into an empty box.
    if (text.trimmed().isEmpty())
        return QVariant();
    const double v = TextToFloat(text);
    // A negative decimals value means no rounding.
    return decimals < 0 ? v : RoundToDecimals(v, decimals);
}

// Key-ups of the costing library's panel rules, by box.
const QHash<QString, costing::PanelKey> &panelKeys()
{
    using K = costing::PanelKey;
    // Keyed by object name, so the names given in buildPartBoxes must match these strings exactly;
    // a mismatch would silently stop the recomputation for that box. No box stands in both this
    // table and figureKeys.
    static const QHash<QString, K> keys{
        {QStringLiteral("KsEdt"), K::Cuts},           {QStringLiteral("PsEdt"), K::PCount},
        {QStringLiteral("Pedt"), K::Ups},             {QStringLiteral("KlQtyEdt"), K::MaterialSheets},
        {QStringLiteral("WlQtyEdt"), K::CorrugatedSheets}, {QStringLiteral("KlWidEdt"), K::MaterialLength},
        {QStringLiteral("KlLenEdt"), K::MaterialWidth}, {QStringLiteral("WlWidthEdt"), K::CorrugatedWidth},
        {QStringLiteral("WlLenEdt"), K::CorrugatedLength}, {QStringLiteral("FzEdt"), K::Spoilage},
    };
    return keys;
}

// Boxes whose key-ups go through runFigureTrigger, the same path the booklet and work-and-turn
// ticks and the layout result use. The four web size boxes share two triggers: the width has its
// own, the other three use WebSizes.
const QHash<QString, costing::FigureTrigger> &figureKeys()
{
    using T = costing::FigureTrigger;
    static const QHash<QString, T> keys{
        {QStringLiteral("ProductEdt"), T::Quantity},   {QStringLiteral("DBNumberEditEh5"), T::PagesPerCopy},
        {QStringLiteral("PqtyEdt"), T::PressSheets},   {QStringLiteral("PpwidEdt"), T::WebWidth},
        {QStringLiteral("PplenEdt"), T::WebSizes},     {QStringLiteral("Ppwid1Edt"), T::WebSizes},
        {QStringLiteral("Pplen1Edt"), T::WebSizes},    {QStringLiteral("PwidEdt"), T::PressWidth},
        {QStringLiteral("PlenEdt"), T::PressLength},
    };
    return keys;
}
} // namespace

// Creates the controls row by row and then wires them. Layouts reparent what is added to them, so
// controls created on host end up as children of SheetRows, LzPnl, MaterialCountRow or WlRow and
// are shown or hidden with that container.
void Frm::buildPartBoxes(QWidget *host)
{
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    // Takes the member pointer by reference: the call both fills the form's member and returns the
    // box for addWidget.
    auto edit = [host](QLineEdit *&box, const char *name, int width = 60) {
        box = named(new QLineEdit(host), name);
        box->setFixedWidth(width);
        return box;
    };
    auto label = [host](const QString &t) { return new QLabel(t, host); };
    // Each call appends a fresh line to the panel, so the order of the row() and addWidget calls
    // is the order on screen.
    auto row = [v] {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        v->addLayout(h);
        return h;
    };
    // 1: sides, quantity, pages per copy
    QHBoxLayout *r = row();
    BmEdt = named(new QComboBox(host), "BmEdt");
    // The order matters: boxesFromPanel falls back to index 2, "双面", when a stored value is not
    // found in the list.
    BmEdt->addItems({QStringLiteral("正面"), QStringLiteral("反面"), QStringLiteral("双面")});
    r->addWidget(label(QStringLiteral("单双面")));
    r->addWidget(BmEdt);
    r->addWidget(label(QStringLiteral("部件数量")));
    r->addWidget(edit(ProductEdt, "ProductEdt", 80));
    PagesBeforeLbl = named(label(QStringLiteral("本*")), "PagesBeforeLbl");
    r->addWidget(PagesBeforeLbl);
    r->addWidget(edit(DBNumberEditEh5, "DBNumberEditEh5", 40));
    PagesAfterLbl = named(label(QStringLiteral("页/本")), "PagesAfterLbl");
    r->addWidget(PagesAfterLbl);
    r->addStretch(1);
    // 2: offset or web, booklet, P count, work-and-turn, plate note
    r = row();
    RadioButton4 = named(new QRadioButton(QStringLiteral("胶印"), host), "RadioButton4");
    RadioButton5 = named(new QRadioButton(QStringLiteral("轮转"), host), "RadioButton5");
    CheckBox1 = named(new QCheckBox(QStringLiteral("样本"), host), "CheckBox1");
    CheckBox3 = named(new QCheckBox(QStringLiteral("自翻"), host), "CheckBox3");
    PsCaptionLbl = named(label(QStringLiteral("P数")), "PsCaptionLbl");
    MemoLbl = named(label(QString()), "MemoLbl");
    r->addWidget(RadioButton4);
    r->addWidget(RadioButton5);
    r->addWidget(CheckBox1);
    r->addWidget(PsCaptionLbl);
    r->addWidget(edit(PsEdt, "PsEdt", 50));
    r->addWidget(CheckBox3);
    r->addWidget(MemoLbl, 1);
    // 3: paper, customer material
    r = row();
    PaperCaptionLbl = named(label(QStringLiteral("纸张名称")), "PaperCaptionLbl");
    r->addWidget(PaperCaptionLbl);
    r->addWidget(edit(DBEditEh3, "DBEditEh3", 220));
    PaperBtn = named(new QToolButton(host), "PaperBtn");
    PaperBtn->setText(QStringLiteral("..."));
    r->addWidget(PaperBtn);
    Image1 = named(label(QStringLiteral("卡")), "Image1");
    r->addWidget(Image1);
    CheckBox5 = named(new QCheckBox(QStringLiteral("客户来料"), host), "CheckBox5");
    r->addWidget(CheckBox5);
    r->addStretch(1);
    // 4 and 5: press sheet and material, or the web sizes
    SheetRows = named(new QWidget(host), "SheetRows");
    // One row, each caption beside its box and the sizes' button beside the width, the rest of
    // the row left free (a grid spread the boxes over the panel's width).
    auto *g = new QHBoxLayout(SheetRows);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    g->addWidget(label(QStringLiteral("上机尺寸")));
    g->addWidget(named(label(QStringLiteral("宽")), "PwidCaptionLbl"));
    auto *pwid = new QWidget(SheetRows);
    auto *pw = new QHBoxLayout(pwid);
    pw->setContentsMargins(0, 0, 0, 0);
    pw->setSpacing(0);
    pw->addWidget(edit(PwidEdt, "PwidEdt"));
    PwidBtn = named(new QToolButton(host), "PwidBtn");
    PwidBtn->setText(QStringLiteral("..."));
    pw->addWidget(PwidBtn);
    g->addWidget(pwid);
    // The press sheet is measured in the press-size unit, which its labels name.
    PwidUnitLbl = named(label(QStringLiteral("cm")), "PwidUnitLbl");
    g->addWidget(PwidUnitLbl);
    g->addWidget(named(label(QStringLiteral("长")), "PlenCaptionLbl"));
    g->addWidget(edit(PlenEdt, "PlenEdt"));
    PlenUnitLbl = named(label(QStringLiteral("cm")), "PlenUnitLbl");
    g->addWidget(PlenUnitLbl);
    g->addWidget(edit(PqtyEdt, "PqtyEdt", 70));
    g->addWidget(label(QStringLiteral("张")));
    UpsCaptionLbl = named(label(QStringLiteral("排版数")), "UpsCaptionLbl");
    g->addWidget(UpsCaptionLbl);
    g->addWidget(edit(Pedt, "Pedt", 50));
    g->addStretch(1);
    v->addWidget(SheetRows);
    LzPnl = named(new QWidget(host), "LzPnl");
    auto *lz = new QHBoxLayout(LzPnl);
    lz->setContentsMargins(0, 0, 0, 0);
    lz->addWidget(label(QStringLiteral("门幅(尺寸*联数)")));
    lz->addWidget(edit(PpwidEdt, "PpwidEdt"));
    lz->addWidget(label(QStringLiteral("*")));
    lz->addWidget(edit(Ppwid1Edt, "Ppwid1Edt", 40));
    lz->addWidget(label(QStringLiteral("走纸(尺寸*联数)")));
    lz->addWidget(edit(PplenEdt, "PplenEdt"));
    lz->addWidget(label(QStringLiteral("*")));
    lz->addWidget(edit(Pplen1Edt, "Pplen1Edt", 40));
    lz->addStretch(1);
    v->addWidget(LzPnl);
    r = row();
    r->addWidget(label(QStringLiteral("材料规格")));
    r->addWidget(label(QStringLiteral("宽幅")));
    r->addWidget(edit(KlLenEdt, "KlLenEdt"));
    KlBtn = named(new QToolButton(host), "KlBtn");
    KlBtn->setText(QStringLiteral("..."));
    r->addWidget(KlBtn);
    // Stands beside KlLenEdt, the width box, and so names the width's unit; KlLenUnitLbl below
    // stands beside KlWidEdt and names the length's. For a web part the two differ, cm and m.
    KlWidUnitLbl = named(label(QStringLiteral("mm")), "KlWidUnitLbl");
    r->addWidget(KlWidUnitLbl);
    r->addWidget(label(QStringLiteral("长")));
    r->addWidget(edit(KlWidEdt, "KlWidEdt"));
    KlLenUnitLbl = named(label(QStringLiteral("mm")), "KlLenUnitLbl");
    r->addWidget(KlLenUnitLbl);
    // Kept apart from SheetRows because it shares its line with the material width and length,
    // which stay visible for web printing while the sheet count and cuts are hidden.
    MaterialCountRow = named(new QWidget(host), "MaterialCountRow");
    auto *mc = new QHBoxLayout(MaterialCountRow);
    mc->setContentsMargins(0, 0, 0, 0);
    mc->addWidget(edit(KlQtyEdt, "KlQtyEdt", 70));
    KlQtyUnitLbl = named(label(QStringLiteral("张")), "KlQtyUnitLbl");
    mc->addWidget(KlQtyUnitLbl);
    mc->addWidget(label(QStringLiteral("开料K数")));
    mc->addWidget(edit(KsEdt, "KsEdt", 50));
    r->addWidget(MaterialCountRow);
    r->addStretch(1);
    // 6: corrugated board
    WlRow = named(new QWidget(host), "WlRow");
    auto *wl = new QHBoxLayout(WlRow);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(label(QStringLiteral("瓦楞纸")));
    wl->addWidget(edit(WlNameEdt, "WlNameEdt", 140));
    WlBtn = named(new QToolButton(host), "WlBtn");
    WlBtn->setText(QStringLiteral("..."));
    wl->addWidget(WlBtn);
    Image2 = named(label(QStringLiteral("卡")), "Image2");
    wl->addWidget(Image2);
    WlIdLbl = named(label(QString()), "WlIdLbl");
    // Not added to a layout: it only holds the board's id for the save.
    WlIdLbl->hide();
    wl->addWidget(label(QStringLiteral("门幅")));
    wl->addWidget(edit(WlWidthEdt, "WlWidthEdt"));
    wl->addWidget(label(QStringLiteral("长")));
    wl->addWidget(edit(WlLenEdt, "WlLenEdt"));
    wl->addWidget(edit(WlQtyEdt, "WlQtyEdt", 70));
    wl->addWidget(label(QStringLiteral("张")));
    wl->addStretch(1);
    v->addWidget(WlRow);
    // 7: colours and material cost
    r = row();
    r->addWidget(label(QStringLiteral("普通颜色")));
    r->addWidget(edit(YsColorEdt, "YsColorEdt", 40));
    r->addWidget(label(QStringLiteral("专色")));
    r->addWidget(edit(YsZsEdt, "YsZsEdt", 40));
    r->addWidget(label(QStringLiteral("材料费用")));
    r->addWidget(edit(DBNumberEditEh1, "DBNumberEditEh1", 90));
    // Computed by the costing code from material, size and sheets, so typing is blocked;
    // recordFromBoxes would overwrite a typed figure anyway.
    DBNumberEditEh1->setReadOnly(true);
    r->addStretch(1);
    // 8: spoilage, outsourcing
    r = row();
    r->addWidget(label(QStringLiteral("放张")));
    r->addWidget(edit(FzEdt, "FzEdt"));
    FzUnitLbl = named(label(QStringLiteral("张")), "FzUnitLbl");
    r->addWidget(FzUnitLbl);
    CheckBox4 = named(new QCheckBox(QStringLiteral("发外加工"), host), "CheckBox4");
    r->addWidget(CheckBox4);
    CostCaptionLbl = named(label(QStringLiteral("加工费用")), "CostCaptionLbl");
    r->addWidget(CostCaptionLbl);
    r->addWidget(edit(DBNumberEditEh4, "DBNumberEditEh4", 80));
    r->addStretch(1);
    // 9: save
    r = row();
    Button5 = named(new QPushButton(QStringLiteral("保存部件"), host), "Button5");
    // In a dialog an auto-default button can be pressed by Enter from another box; switching this
    // off keeps Enter in a figure box from saving the part.
    Button5->setAutoDefault(false);
    r->addWidget(Button5);
    buildLayoutRow(host, r);
    r->addStretch(1);
    // Hidden holders the save stores.
    edit(StyleEdt, "StyleEdt")->hide();
    // These two are listed in boxFields, so they must exist before wirePartPanel runs although the
    // user does not see them.
    edit(GgNameEdt, "GgNameEdt")->hide();
    // std::ref is needed because a braced list copies its elements; with plain pointers the new
    // labels would be assigned to copies and the form's members would stay null.
    for (QLabel *&l : {std::ref(PMjLbl), std::ref(PsLbl), std::ref(Zf1Lbl), std::ref(Zf2Lbl)}) {
        l = label(QString());
        l->hide();
    }
    PMjLbl->setObjectName(QStringLiteral("PMjLbl"));
    PsLbl->setObjectName(QStringLiteral("PsLbl"));
    Zf1Lbl->setObjectName(QStringLiteral("Zf1Lbl"));
    Zf2Lbl->setObjectName(QStringLiteral("Zf2Lbl"));
    v->addStretch(1);
    // Must come after the last box is created: it dereferences every entry of boxFields to install
    // the event filter.
    wirePartPanel();
    wireCardsAndSizes();
}

// Connects user actions to the costing rules and state changes to the display. Signals raised only
// by the user start a computation, so boxesFromPanel can set the controls without starting another
// one.
void Frm::wirePartPanel()
{
    for (const BoxField &f : boxFields())
        (this->*f.box)->installEventFilter(this);
    // The sides are chosen from the list, never typed.
    BmEdt->setEditable(false);
    // activated comes from a choice by the user and not from setCurrentIndex, so refilling the
    // panel does not apply the sides rule again.
    connect(BmEdt, &QComboBox::activated, this, [this](int) {
        PartPanel p = panelFromBoxes();
        costing::ApplySidesChoice(p, BmEdt->currentText());
        boxesFromPanel(p);
    });
    // clicked rather than toggled: setChecked in boxesFromPanel does not emit clicked, which keeps
    // a recomputation from triggering itself.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { runFigureTrigger(costing::FigureTrigger::BookletClicked); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { runFigureTrigger(costing::FigureTrigger::WorkAndTurnClicked); });
    connect(PaperBtn, &QToolButton::clicked, this, [this] { PickMaterial(false); });
    connect(WlBtn, &QToolButton::clicked, this, [this] { PickMaterial(true); });
    // toggled is right here because the display must follow changes made by the program as well.
    // CheckBox3 is absent, since nothing in updateModeDisplay depends on it.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{RadioButton4, RadioButton5, CheckBox1, CheckBox4})
        connect(b, &QAbstractButton::toggled, this, [this] { updateModeDisplay(); });
}

// Read from the options on each call. "包装印刷" is the one value tested in this code; it shows the
// corrugated board row and is passed on to the costing rules.
QString Frm::businessType() const
{
    return Option(QStringLiteral("YbszCbm17")).trimmed();
}

// Bundles what the material cost depends on outside the panel: the markup, whether the adhesive
// unit is mm, and a way to look a material up by id.
costing::MaterialCostContext Frm::materialContext() const
{
    costing::MaterialCostContext c;
    c.markupPercent = Option(QStringLiteral("YbszCbm5"));
    c.adhesiveMm = AdhesiveMaterialUnit.trimmed() == QStringLiteral("mm");
    // Captures nothing and asks for the connection when called, so the context can be copied or
    // kept without holding on to this form.
    c.lookup = [](const QString &id) { return sales::ContentMaterialData(CON(), id); };
    return c;
}

// Snapshot of the controls on which the costing rules then work. Texts are taken as typed,
// untrimmed and unchecked. "客户来料" (CheckBox5) is not part of PartPanel, so code that needs it
// handles it separately.
PartPanel Frm::panelFromBoxes() const
{
    PartPanel p;
    for (const BoxField &f : boxFields())
        p.*f.text = (this->*f.box)->text();
    for (const LabelField &f : labelFields())
        p.*f.text = (this->*f.label)->text();
    // partTicked and corrugatedShown describe the surroundings rather than figures of the part;
    // boxesFromPanel does not write them back.
    p.partTicked = !SelectedPart().isEmpty();
    p.booklet = CheckBox1->isChecked();
    p.workAndTurn = CheckBox3->isChecked();
    p.outsourced = CheckBox4->isChecked();
    p.web = RadioButton5->isChecked();
    p.sides = BmEdt->currentText();
    p.paperId = PaperId;
    p.corrugatedShown = businessType() == QStringLiteral("包装印刷");
    return p;
}

// Counterpart of panelFromBoxes. The usual cycle is: take a snapshot, let a costing rule change
// it, write it back here. A rule that refuses is handled by not calling this, which leaves the
// boxes as the user had them.
void Frm::boxesFromPanel(const PartPanel &p)
{
    // The comparison matters while typing: setText moves the caret to the end and drops the
    // selection even when the text is the same, so an unconditional write after each key-up would
    // disturb editing in the middle of a figure.
    for (const BoxField &f : boxFields())
        if ((this->*f.box)->text() != p.*f.text)
            (this->*f.box)->setText(p.*f.text);
    for (const LabelField &f : labelFields())
        (this->*f.label)->setText(p.*f.text);
    CheckBox1->setChecked(p.booklet);
    CheckBox3->setChecked(p.workAndTurn);
    CheckBox4->setChecked(p.outsourced);
    (p.web ? RadioButton5 : RadioButton4)->setChecked(true);
    // An empty side counts as "双面", and so does a text the list does not contain.
    const int side = BmEdt->findText(p.sides.trimmed().isEmpty() ? QStringLiteral("双面") : p.sides.trimmed());
    BmEdt->setCurrentIndex(side < 0 ? 2 : side);
    // Set before updateModeDisplay, which chooses the material size units by whether a paper is
    // set.
    PaperId = p.paperId;
    // The toggled handlers above may have run with the old PaperId, or not at all if no tick
    // changed, so the display is brought in line once more at the end.
    updateModeDisplay();
}

// Loads a stored part into the panel. A column missing from the record gives an invalid value,
// which reads as an empty text or as 0 for a flag.
void Frm::boxesFromRecord(const QVariantMap &record)
{
    // The record's keys are expected in lower case, hence the conversion of the table's mixed
    // spelling.
    auto col = [&record](const char *c) { return record.value(QString::fromLatin1(c).toLower()); };
    PartPanel p;
    for (const BoxField &f : boxFields())
        p.*f.text = storedText(col(f.column));
    for (const LabelField &f : labelFields())
        p.*f.text = storedText(col(f.column));
    p.paperId = storedText(col("fstrMatId"));
    // Inverted flag: 1 is offset and 0 is web, so a null or missing column shows as web.
    // recordFromBoxes writes it the same way round.
    p.web = col("Fbit1").toInt() == 0;
    p.booklet = col("fbitYb").toInt() != 0;
    p.workAndTurn = col("fbit2").toInt() != 0;
    p.outsourced = col("fbit3").toInt() != 0;
    p.sides = storedText(col("fstr5"));
    boxesFromPanel(p);
    // Must precede rememberFilled, or the loaded tick would later pass for one the user had set.
    CheckBox5->setChecked(col("fbit4").toInt() != 0);
    rememberFilled();
}

void Frm::rememberFilled()
{
    // Read back from the boxes instead of copying the panel just written, because
    // updateModeDisplay may have set pages per copy to "1" on the way. The baseline has to equal
    // what the boxes really hold, or that change would look typed.
    m_filled = panelFromBoxes();
    m_filledCustomer = CheckBox5->isChecked();
}

// Carries over what differs from the baseline m_filled. With a baseline spoilage of "100", a typed
// "150" replaces the default in p, while an unchanged "100" leaves the default alone. A box the
// user emptied also differs, so its default is cleared. The test compares texts, so "100.0" counts
// as changed.
void Frm::keepTypedFigures(PartPanel &p, const PartPanel &typed) const
{
    for (const BoxField &f : boxFields())
        if (typed.*f.text != m_filled.*f.text)
            p.*f.text = typed.*f.text;
    // The labels are compared too, so figures computed from the typed ones travel with them.
    for (const LabelField &f : labelFields())
        if (typed.*f.text != m_filled.*f.text)
            p.*f.text = typed.*f.text;
    if (typed.paperId != m_filled.paperId)
        p.paperId = typed.paperId;
    if (typed.sides != m_filled.sides)
        p.sides = typed.sides;
    // The flags are compared one by one like the texts; a tick set and then removed again equals
    // the baseline and gives way to the default.
    for (bool PartPanel::*flag : {&PartPanel::booklet, &PartPanel::workAndTurn, &PartPanel::outsourced, &PartPanel::web})
        if (typed.*flag != m_filled.*flag)
            p.*flag = typed.*flag;
}

// Order matters: defaults are applied first, typed figures are laid over them while m_filled is
// still the old baseline, and rememberFilled then makes the result the new baseline.
void Frm::newPartDefaults(const PartPanel *typed, bool typedCustomer)
{
    // A new part starts without customer material; the tick is set again further down if the user
    // had changed it since the last fill.
    CheckBox5->setChecked(false);
    PartPanel p = panelFromBoxes();
    const costing::NewPartLine line{LineProductStyle, LineStyleName, costing::NumText(LineQuantity)};
    write([&] {
        costing::ApplyNewPartDefaults(p, line, sales::ContentSizeTemplate(CON(), LineStyleName), businessType(),
                                      sales::QuoteCostingOptions().pressSizeUnit, m_spoilage, materialContext());
    });
    // Figures typed before the part was named belong to it: they stay over the defaults.
    if (typed) {
        keepTypedFigures(p, *typed);
        // Only a difference from the baseline counts as the user's choice, as for the figures.
        if (typedCustomer != m_filledCustomer)
            CheckBox5->setChecked(typedCustomer);
    }
    boxesFromPanel(p);
    // From here on the kept figures belong to the baseline: a later comparison sees as typed just
    // what changes after this point.
    rememberFilled();
}

// Brings the derived figures up to date, shows them in the panel and returns the values to store.
// It changes the boxes as well as reading them, so the user sees the same figures that go into the
// record.
QVariantMap Frm::recordFromBoxes()
{
    PartPanel p = panelFromBoxes();
    // The material cost, unless the customer brings the paper.
    if (CheckBox5->isChecked())
        p.materialCost = QStringLiteral("0");
    else
        costing::CalcMaterialCost(p, materialContext());
    // Needs a size with exactly one '*', such as "210*285". With none, with two or more, or when
    // no area results, the previous area is kept.
    if (p.sizeText.count(u'*') == 1)
        if (const auto area = costing::ProductArea(p.sizeText, sales::QuoteCostingOptions().pressSizeUnit))
            p.productArea = costing::NumText(*area);
    // A part has at least one plate set: empty or "0" becomes "1".
    if (p.plateSets.trimmed().isEmpty() || p.plateSets.trimmed() == QStringLiteral("0"))
        p.plateSets = QStringLiteral("1");
    // Printing one side takes a single plate set whatever was computed before, so this overrides
    // the figure; a computed "2" becomes "1" for "正面" or "反面".
    const bool oneSide = p.sides == QStringLiteral("正面") || p.sides == QStringLiteral("反面");
    if (oneSide)
        p.plateSets = QStringLiteral("1");
    boxesFromPanel(p);

    // Keys keep the table's spelling, and QVariantMap is case-sensitive, so this map cannot be
    // handed to boxesFromRecord as it is: "Fstr1" would not be found under "fstr1".
    QVariantMap v;
    // This loop also puts the PsEdt text under fdblYsQty4. The insert after the label loop
    // replaces it, since the map holds one value per key, so that insert has to stay behind the
    // loop. Without a booklet it stores 1 for one side and 2 for both.
    for (const BoxField &f : boxFields()) {
        const QString c = QString::fromLatin1(f.column);
        const QString t = p.*f.text;
        // Spoilage and processing cost are kept to four decimals, for example 12.34567 as 12.3457;
        // other numbers are stored unrounded. The comparison is case-sensitive and relies on the
        // spelling in boxFields.
        const bool fourDecimals = c == QStringLiteral("Fdbl2") || c == QStringLiteral("fdbl8");
        v.insert(c, f.number ? numberValue(t, fourDecimals ? 4 : -1) : QVariant(t.trimmed()));
    }
    for (const LabelField &f : labelFields()) {
        const QString t = p.*f.text;
        v.insert(QString::fromLatin1(f.column), f.number ? numberValue(t) : QVariant(t.trimmed()));
    }
    // The P count: the typed pages of a booklet, else the sides printed.
    v.insert(QStringLiteral("fdblYsQty4"), p.booklet ? numberValue(p.pCount) : QVariant(oneSide ? 1.0 : 2.0));
    v.insert(QStringLiteral("fstrMatId"), p.paperId.trimmed());
    v.insert(QStringLiteral("Fbit1"), p.web ? 0 : 1);
    v.insert(QStringLiteral("fbitYb"), p.booklet ? 1 : 0);
    v.insert(QStringLiteral("fbit2"), p.workAndTurn ? 1 : 0);
    v.insert(QStringLiteral("fbit3"), p.outsourced ? 1 : 0);
    v.insert(QStringLiteral("fbit4"), CheckBox5->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("fstr5"), p.sides);
    return v;
}

// Zero counts as missing, so this suits figures that have to be above nothing, such as sizes,
// sheets and ups. Callers stop at the first false, so one message is shown at a time.
bool Frm::requireBox(QLineEdit *box, const QString &name)
{
    if (!IsZeroOrEmpty(box->text()))
        return true;
    ShowMsg(GetRequiredMsg(name));
    // The box may be hidden by the current mode, and focus on a hidden control would not show the
    // user where to type.
    if (box->isVisible())
        box->setFocus();
    return false;
}

// Checks the part and completes it: required figures are refused when missing, optional ones are
// filled in. The filling happens in the boxes as the checks proceed, so what was filled before a
// refusal stays there.
bool Frm::inHouseChecks()
{
    auto zeroIfEmpty = [](QLineEdit *e, const char *value = "0") {
        if (e->text().trimmed().isEmpty())
            e->setText(QLatin1String(value));
    };
    // A text that does not read as a number raises NumberTextError from deep inside a check; the
    // handler at the end turns it into a message and a refused save.
    try {
        if (CheckBox1->isChecked()) {
            if (PsEdt->text().trimmed().isEmpty()) {
                ShowMsg(GetRequiredMsg(QStringLiteral("P数")));
                return false;
            }
            if (StyleEdt->text().trimmed().isEmpty()) {
                ShowMsg(GetRequiredMsg(QStringLiteral("部件规格")));
                return false;
            }
            // A P count that is not a multiple of 4 cannot be bound, but the user may confirm and
            // go on. 16 leaves remainder 0 and passes; 18 leaves 2 and asks.
            const double pages = TextToFloat(PsEdt->text());
            if (std::fmod(pages, 4.0) != 0.0 && !AskYesNo(QStringLiteral("不能装订,确定继续吗?")))
                return false;
        }
        // Asked for offset and web alike, ahead of the figures that belong to one mode.
        if (!requireBox(KlWidEdt, QStringLiteral("开料尺寸宽")) || !requireBox(KlLenEdt, QStringLiteral("开料尺寸长")))
            return false;
        // An empty colour box means no such colours and is stored as 0 instead of being refused.
        zeroIfEmpty(YsColorEdt);
        zeroIfEmpty(YsZsEdt);
        if (RadioButton4->isChecked()) {
            // For offset the sheet figures must already be there; unlike the web branch, nothing
            // is derived here.
            const std::pair<QLineEdit *, const char *> required[] = {
                {KlQtyEdt, "开料数"}, {PwidEdt, "上机尺寸宽"}, {PlenEdt, "上机尺寸长"}, {PqtyEdt, "印张数"}, {Pedt, "拼版数"}};
            for (const auto &[box, name] : required)
                if (!requireBox(box, QString::fromUtf8(name)))
                    return false;
        } else {
            if (!requireBox(PpwidEdt, QStringLiteral("门幅(尺寸*联数)")) || !requireBox(Ppwid1Edt, QStringLiteral("门幅(尺寸*联数)"))
                || !requireBox(PplenEdt, QStringLiteral("走纸(尺寸*联数)")) || !requireBox(Pplen1Edt, QStringLiteral("走纸(尺寸*联数)")))
                return false;
            // The press size boxes are hidden for web printing, so they take the size of one unit
            // across the web and one along the feed, without the repeat counts.
            PwidEdt->setText(PpwidEdt->text());
            PlenEdt->setText(PplenEdt->text());
            // requireBox has refused zero and empty for both counts, which keeps the division
            // below from dividing by zero. Example: 2 across times 3 along gives 6 ups, and a
            // quantity of 1000 gives 1000 / 6 = 166.67, stored as 167 press sheets.
            const double ups = TextToFloat(Pplen1Edt->text()) * TextToFloat(Ppwid1Edt->text());
            Pedt->setText(costing::NumText(ups));
            PqtyEdt->setText(costing::NumText(costing::RoundWhole(TextToFloat(ProductEdt->text()) / ups)));
        }
        // Left empty, these would be stored as null by numberValue; here they become 0. This has
        // to follow the required checks, and for web the derivation above, which sets Pedt.
        for (QLineEdit *e : {PpwidEdt, Ppwid1Edt, PplenEdt, Pplen1Edt, WlLenEdt, WlWidthEdt, WlQtyEdt, PsEdt, FzEdt, Pedt,
                             DBNumberEditEh4, DBNumberEditEh1})
            zeroIfEmpty(e);
        // Pages per copy falls back to 1 rather than 0, and an entered 0 is replaced as well.
        if (IsZeroOrEmpty(DBNumberEditEh5->text()))
            DBNumberEditEh5->setText(QStringLiteral("1"));
    } catch (const NumberTextError &e) {
        ShowMsg(e.message());
        return false;
    }
    return true;
}

// Derives the display from the current state of the controls, so it can be called at any time and
// repeatedly with the same outcome. Hiding a box does not clear it, and recordFromBoxes stores
// hidden figures too; pages per copy is the exception handled below.
void Frm::updateModeDisplay()
{
    const bool web = RadioButton5->isChecked();
    const bool booklet = CheckBox1->isChecked();
    PaperCaptionLbl->setText(web ? QStringLiteral("材料名称") : QStringLiteral("纸张名称"));
    KlQtyUnitLbl->setText(web ? QStringLiteral("卷") : QStringLiteral("张"));
    // Exactly one of the two size rows is visible at a time.
    LzPnl->setVisible(web);
    SheetRows->setVisible(!web);
    MaterialCountRow->setVisible(!web);
    MaterialCountRow->setEnabled(!web);
    FzUnitLbl->setText(web ? QStringLiteral("m") : QStringLiteral("张"));
    CheckBox1->setVisible(!web);
    // Units of the material size: cm by m for web; for offset with a chosen paper sold by "m2" the
    // adhesive material unit, or mm when that is blank; otherwise mm for both.
    QString widthUnit = QStringLiteral("mm"), lengthUnit = QStringLiteral("mm");
    if (web) {
        widthUnit = QStringLiteral("cm");
        lengthUnit = QStringLiteral("m");
    } else if (!PaperId.isEmpty() && m_paperUnit == QStringLiteral("m2")) {
        widthUnit = lengthUnit = AdhesiveMaterialUnit.trimmed().isEmpty() ? QStringLiteral("mm") : AdhesiveMaterialUnit.trimmed();
    }
    KlWidUnitLbl->setText(widthUnit);
    KlLenUnitLbl->setText(lengthUnit);
    const QString pressUnit = sales::QuoteCostingOptions().pressSizeUnit;
    PwidUnitLbl->setText(pressUnit);
    PlenUnitLbl->setText(pressUnit);
    // Pages per copy: not for a booklet; otherwise only for a line counted in "本".
    const bool pagesShown = !web && !booklet && PagesBeforeLbl->text().trimmed() == QStringLiteral("本*");
    // The caption's text decides as well: unless it reads "本*" the three controls are hidden for
    // offset. Web printing shows them regardless.
    for (QWidget *w : {static_cast<QWidget *>(PagesBeforeLbl), static_cast<QWidget *>(DBNumberEditEh5),
                       static_cast<QWidget *>(PagesAfterLbl)})
        w->setVisible(pagesShown || web);
    // Reset when hidden, so an earlier figure cannot remain in the panel and be stored unseen. For
    // web the controls are visible and the figure is left alone.
    if (!web && !pagesShown && DBNumberEditEh5->text() != QStringLiteral("1"))
        DBNumberEditEh5->setText(QStringLiteral("1"));
    // The same box Pedt means ups for a single sheet and P per side for a booklet; its caption is
    // the only sign of the change.
    UpsCaptionLbl->setText(booklet ? QStringLiteral("单面P数") : QStringLiteral("排版数"));
    PsCaptionLbl->setVisible(booklet);
    PsEdt->setVisible(booklet);
    CostCaptionLbl->setVisible(CheckBox4->isChecked());
    DBNumberEditEh4->setVisible(CheckBox4->isChecked());
    WlRow->setVisible(businessType() == QStringLiteral("包装印刷"));
}

// Applies one costing rule to a copy of the panel. The boxes are written only if the rule went
// through without a message; otherwise they keep what the user entered, including a tick just
// clicked.
void Frm::runFigureTrigger(costing::FigureTrigger trigger)
{
    PartPanel p = panelFromBoxes();
    QString message;
    if (!write([&] {
            message = costing::ApplyFigureTrigger(p, trigger, SelectedPart(), businessType() == QStringLiteral("包装印刷"),
                                                  m_spoilage, materialContext());
        }))
        return;
    if (!message.isEmpty()) {
        ShowMsg(message);
        return;
    }
    boxesFromPanel(p);
}

// Lets the user pick the paper or the board and takes over id, name and, if chosen, the stock
// size. Cancelling, or a picker without a current row, leaves the panel untouched.
void Frm::PickMaterial(bool corrugated)
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    PartPanel p = panelFromBoxes();
    const QString id = q->value(QStringLiteral("fstrProductID")).toString().trimmed();
    const QString name = q->value(QStringLiteral("fstrProductName")).toString().trimmed();
    // The stock size chosen in the picker ("width*length") is the material size: the person chose
    // that size row, so it also replaces the size the part's defaults proposed.
    QStringList size;
    if (picker->OkTag == 10 && picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty())
        size = picker->GgQry->value(QStringLiteral("fstrproductstyle")).toString().split(u'*');
    // "787*1092" gives width 787 and length 1092; a size without '*' gives one piece and the size
    // in the boxes stays. Pieces after the second are ignored.
    const bool sized = size.size() >= 2;
    if (corrugated) {
        p.corrugatedId = id;
        p.corrugatedName = name;
        if (sized) {
            p.corrugatedWidth = size.at(0).trimmed();
            p.corrugatedLength = size.at(1).trimmed();
        }
    } else {
        p.paperId = id;
        p.paperName = name;
        // Remembered before boxesFromPanel, because updateModeDisplay labels the size units by it.
        // The board has no such effect, so its branch leaves the unit alone.
        m_paperUnit = q->value(QStringLiteral("fstrproductunit")).toString().trimmed();
        if (sized) {
            p.materialWidth = size.at(0).trimmed();
            p.materialLength = size.at(1).trimmed();
        }
    }
    // The outcome of write is not consulted: the picked material goes into the boxes whether or
    // not its cost could be worked out.
    write([&] { costing::CalcMaterialCost(p, materialContext()); });
    boxesFromPanel(p);
}

// Every path returns false, so the box itself still receives the event; this code acts beside the
// normal editing and does not replace it.
bool Frm::partPanelEvent(QObject *watched, QEvent *event)
{
    // A box entered with the mouse holds its whole text selected once the button is released, as
    // one entered with Tab: the figure typed next replaces the default it held (the spoilage's
    // "100") instead of being written after it. A further click places the caret.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        // Selecting at once would be undone, since the mouse press that brought the focus then
        // places the caret; the box is only noted here.
        m_selectOnRelease = qobject_cast<QLineEdit *>(watched);
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == m_selectOnRelease) {
        auto *box = m_selectOnRelease.data();
        m_selectOnRelease = nullptr;
        // Text the user marked by dragging during the same press stays as marked.
        if (box && !box->hasSelectedText())
            box->selectAll();
        return false;
    }
    // The busy flag drops key releases that arrive while an earlier one is still being worked on,
    // for instance while its message is open.
    if (event->type() != QEvent::KeyRelease || m_keyBusy)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The release of Tab reaches the box just entered, where nothing has been typed yet;
    // recomputing there could change figures without any input.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;
    const QString name = watched->objectName();
    m_keyBusy = true;
    // figureKeys is tried first, then panelKeys. A box in neither, such as the colours or the
    // names, computes nothing on a key-up.
    if (const auto it = figureKeys().constFind(name); it != figureKeys().constEnd()) {
        runFigureTrigger(*it);
    } else if (const auto pk = panelKeys().constFind(name); pk != panelKeys().constEnd()) {
        PartPanel p = panelFromBoxes();
        QString message;
        auto *typedBox = qobject_cast<QLineEdit *>(watched);
        // Has to be read before boxesFromPanel, which may put a figure into the empty box. It is
        // also false when the control is not a line edit, which guards the use of typedBox below.
        const bool wasEmpty = typedBox && typedBox->text().trimmed().isEmpty();
        if (write([&] { message = costing::ApplyPanelKey(p, *pk, m_spoilage, materialContext()); })) {
            if (message.isEmpty()) {
                boxesFromPanel(p);
                // An emptied box the rule fills with 0 keeps it selected, so the figure the clerk
                // types next replaces it rather than following it ("0100").
                if (wasEmpty && typedBox->hasFocus() && !typedBox->text().isEmpty())
                    typedBox->selectAll();
            } else {
                // The rule refused: the boxes keep the typed text so that the user can correct it.
                ShowMsg(message);
            }
        }
    }
    m_keyBusy = false;
    return false;
}
