/*
 * Builds the panel on which one part of a job ticket is edited and moves its contents between the
 * widgets and two plain structs. PartBoxes carries the part with its paper, sizes, colours and
 * ticks; TicketPanel carries the smaller set of figures that costing works on and hands back. The
 * paper's id, unit, price and factor have no widget and live in members beside the edits.
 * UpdateDisplay derives visibility, captions and some forced values from the current ticks and
 * texts. No other method here calls it, so it has to be run after the contents change.
 */
#include "jobticket/Manu_TicketPartPanel.h"
#include "jobticket/Manu_TicketPartPanel_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/EditButtonKeys.h"
#include <QMouseEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using jobticket::PartBoxes;

namespace {
// Returns the pointer it was given with its concrete type kept, so a widget can be created, named
// and stored in one expression.
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The parent passed in owns the edit. The width is fixed, so a row keeps its proportions when the
// panel is resized and the trailing stretch takes up the rest.
QLineEdit *box(QWidget *parent, const char *name, int width = 56)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setFixedWidth(width);
    return e;
}

// Runs an action on a left mouse press on the watched widget.
class PressAction : public QObject
{
public:
    // The watched widget is also the parent, so the filter lives exactly as long as the widget it
    // listens to and needs no separate delete.
    PressAction(QWidget *watched, std::function<void()> action) : QObject(watched), m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The second press of a double click arrives as a different event type, so a double click
        // runs the action once.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // Exceptions must not travel through Qt's event dispatch, so they are caught here and
            // reported instead.
            try {
                m_action();
            } catch (...) {
                ReportApplicationException(std::current_exception());
            }
            // Returning true consumes the press: the watched widget does not get it. This holds
            // after a failed action too.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_action;
};

// The list or picker button beside `edit`: Alt+Down and F2 in the edit press it.
QToolButton *dots(QWidget *parent, const char *name, QLineEdit *edit)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("…"));
    // Without focus of its own, the button leaves the cursor in the edit when it is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    widgets::openWithKeys(edit, b);
    return b;
}

// The name is given for labels that a member keeps, so that their text or visibility can change
// later; the unnamed ones are plain fixed captions.
QLabel *caption(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

// Lays out five independent rows, one above the other. Each is its own horizontal layout in column
// 0 of the grid, so widths in one row do not align with those in another, and a hidden widget lets
// its neighbours close up. Widgets get their starting texts and ticks here, but the visibility
// rules are left to UpdateDisplay.
TManu_TicketPartPanel::TManu_TicketPartPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    auto row = [grid](int r) {
        auto *l = new QHBoxLayout;
        l->setSpacing(4);
        grid->addLayout(l, r, 0);
        return l;
    };

    QHBoxLayout *r0 = row(0);
    r0->addWidget(caption(this, QStringLiteral("部件名称")));
    // Despite its name this is a line edit with a button beside it. boxes() and ticketPanel() do
    // not read it: the caller passes the part name to both.
    ComboBox18 = box(this, "ComboBox18", 110);
    WordBtn = dots(this, "WordBtn", ComboBox18);
    SpeedButton7 = named(new QToolButton(this), "SpeedButton7");
    SpeedButton7->setText(QStringLiteral("增加部件"));
    r0->addWidget(ComboBox18);
    r0->addWidget(WordBtn);
    r0->addWidget(SpeedButton7);
    r0->addSpacing(12);
    r0->addWidget(caption(this, QStringLiteral("单双面")));
    BmEdt = box(this, "BmEdt", 50);
    // Read-only because UpdateDisplay compares this text with fixed words to tell a one-sided
    // part; free typing could miss them.
    BmEdt->setReadOnly(true);
    BmBtn = dots(this, "BmBtn", BmEdt);
    r0->addWidget(BmEdt);
    r0->addWidget(BmBtn);
    r0->addWidget(caption(this, QStringLiteral(" 部件数量")));
    ProductEdt = box(this, "ProductEdt", 70);
    r0->addWidget(ProductEdt);
    // The three page widgets sit in one container, so a single show or hide switches them
    // together.
    PagesGrp = named(new QWidget(this), "PagesGrp");
    auto *pg = new QHBoxLayout(PagesGrp);
    pg->setContentsMargins(0, 0, 0, 0);
    PagesLbl1 = caption(PagesGrp, QStringLiteral("本*"), "PagesLbl1");
    DBNumberEditEh5 = box(PagesGrp, "DBNumberEditEh5", 40);
    // One page per copy is the neutral value; UpdateDisplay puts it back whenever the group is
    // hidden for a sheet-fed part.
    DBNumberEditEh5->setText(QStringLiteral("1"));
    PagesLbl2 = caption(PagesGrp, QStringLiteral("页/本"), "PagesLbl2");
    pg->addWidget(PagesLbl1);
    pg->addWidget(DBNumberEditEh5);
    pg->addWidget(PagesLbl2);
    r0->addWidget(PagesGrp);
    CheckBox2 = named(new QCheckBox(QStringLiteral("样本"), this), "CheckBox2");
    PsCapLbl = caption(this, QStringLiteral("P数"), "PsCapLbl");
    PsEdt = box(this, "PsEdt", 40);
    MemoLbl = caption(this, QStringLiteral("备注"), "MemoLbl");
    RadioButton4 = named(new QRadioButton(QStringLiteral("胶 印"), this), "RadioButton4");
    RadioButton5 = named(new QRadioButton(QStringLiteral("轮 转"), this), "RadioButton5");
    // Radio buttons with the same parent exclude each other, so ticking one clears the other.
    // RadioButton4 is read as offset and RadioButton5 as web, and exactly one of them is on from
    // here onwards.
    RadioButton4->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox2, PsCapLbl, PsEdt, MemoLbl, RadioButton4, RadioButton5})
        r0->addWidget(w);
    r0->addStretch(1);

    QHBoxLayout *r1 = row(1);
    PaperLbl = caption(this, QStringLiteral("纸张名称"), "PaperLbl");
    DBEditEh3 = box(this, "DBEditEh3", 160);
    PaperBtn = dots(this, "PaperBtn", DBEditEh3);
    // A button shortcut has window scope in Qt, so F2 can reach the paper picker even when the
    // focus is outside DBEditEh3.
    PaperBtn->setShortcut(QKeySequence(Qt::Key_F2));
    Image2 = caption(this, QStringLiteral("卡"), "Image2");
    Image2->setCursor(Qt::PointingHandCursor);
    // Needs no variable, since Image2 owns the object. Capturing this is sound because Image2 is a
    // child of the panel and cannot outlive it.
    new PressAction(Image2, [this] { OpenPaperCard(); });
    CheckBox5 = named(new QCheckBox(QStringLiteral("客户来料"), this), "CheckBox5");
    CheckBox6 = named(new QCheckBox(QStringLiteral("部件整体发外"), this), "CheckBox6");
    for (QWidget *w : std::initializer_list<QWidget *>{PaperLbl, DBEditEh3, PaperBtn, Image2, CheckBox5, CheckBox6})
        r1->addWidget(w);
    // Everything about the corrugated sheet hangs under this container, including its unnamed
    // captions, so UpdateDisplay can hide the lot for parts that are not packaging.
    WlGrp = named(new QWidget(this), "WlGrp");
    auto *wl = new QHBoxLayout(WlGrp);
    wl->setContentsMargins(0, 0, 0, 0);
    WlNameEdt = box(WlGrp, "WlNameEdt", 100);
    WlBtn = dots(WlGrp, "WlBtn", WlNameEdt);
    WlIdLbl = caption(WlGrp, QString(), "WlIdLbl");
    WlWidthEdt = box(WlGrp, "WlWidthEdt");
    WlLenEdt = box(WlGrp, "WlLenEdt");
    WlQtyEdt = box(WlGrp, "WlQtyEdt");
    for (QWidget *w : std::initializer_list<QWidget *>{caption(WlGrp, QStringLiteral("瓦楞纸")), WlNameEdt, WlBtn, WlIdLbl,
                                                       caption(WlGrp, QStringLiteral("门幅")), WlWidthEdt,
                                                       caption(WlGrp, QStringLiteral("长")), WlLenEdt,
                                                       caption(WlGrp, QStringLiteral("数量")), WlQtyEdt})
        wl->addWidget(w);
    r1->addWidget(WlGrp);
    r1->addStretch(1);

    QHBoxLayout *r2 = row(2);
    PsizeLbl = caption(this, QStringLiteral("上机尺寸"), "PsizeLbl");
    PwidLbl = caption(this, QStringLiteral("宽"), "PwidLbl");
    PwidEdt = box(this, "PwidEdt");
    PwidBtn = dots(this, "PwidBtn", PwidEdt);
    PwidUnitLbl = caption(this, PressSizeUnit, "PwidUnitLbl");
    PlenLbl = caption(this, QStringLiteral("长"), "PlenLbl");
    PlenEdt = box(this, "PlenEdt");
    PlenUnitLbl = caption(this, PressSizeUnit, "PlenUnitLbl");
    PqtyEdt = box(this, "PqtyEdt", 64);
    SjUnitLbl = caption(this, QStringLiteral("张"), "SjUnitLbl");
    PedtLbl = caption(this, QStringLiteral("拼版数"), "PedtLbl");
    Pedt = box(this, "Pedt", 40);
    zhenfanCmb = named(new QCheckBox(QStringLiteral("正反版"), this), "zhenfanCmb");
    Zhengfan1Edt = box(this, "Zhengfan1Edt", 30);
    Zhengfan2Edt = box(this, "Zhengfan2Edt", 30);
    ZsCmb = named(new QCheckBox(QStringLiteral("专色"), this), "ZsCmb");
    ZsLbl = caption(this, QStringLiteral("数/名"), "ZsLbl");
    Zs1Edt = box(this, "Zs1Edt", 30);
    Zs2Edt = box(this, "Zs2Edt", 50);
    Zs2Edt->setText(QStringLiteral("专银"));
    for (QWidget *w : std::initializer_list<QWidget *>{PsizeLbl, PwidLbl, PwidEdt, PwidBtn, PwidUnitLbl, PlenLbl, PlenEdt,
                                                       PlenUnitLbl, PqtyEdt, SjUnitLbl, PedtLbl, Pedt, zhenfanCmb,
                                                       caption(this, QStringLiteral("色数*付数")), Zhengfan1Edt,
                                                       Zhengfan2Edt, ZsCmb, ZsLbl, Zs1Edt, Zs2Edt})
        r2->addWidget(w);
    r2->addStretch(1);

    QHBoxLayout *r3 = row(3);
    // The names are crossed: KlLenEdt stands after the caption "宽" and holds the cut width, while
    // KlWidEdt stands after "长" and holds the cut length. boxes() and setBoxes() follow the
    // captions, so any new use must do the same. Only the unit labels are named by what they stand
    // beside: KlWUnitLbl follows the width.
    KlLenEdt = box(this, "KlLenEdt");
    KlBtn = dots(this, "KlBtn", KlLenEdt);
    KlWUnitLbl = caption(this, QStringLiteral("mm"), "KlWUnitLbl");
    KlWidEdt = box(this, "KlWidEdt");
    KlLUnitLbl = caption(this, QStringLiteral("mm"), "KlLUnitLbl");
    KlQtyEdt = box(this, "KlQtyEdt", 64);
    KlUnitLbl = caption(this, QStringLiteral("张"), "KlUnitLbl");
    KsLbl = caption(this, QStringLiteral("开料K数"), "KsLbl");
    KsEdt = box(this, "KsEdt", 40);
    ZifanCmb = named(new QCheckBox(QStringLiteral("自翻版"), this), "ZifanCmb");
    Zifan1Lbl = caption(this, QStringLiteral("翻版方式"), "Zifan1Lbl");
    Zifan1Edt = box(this, "Zifan1Edt", 56);
    // Filled through its button or by setBoxes, not by typing.
    Zifan1Edt->setReadOnly(true);
    Zifan1Btn = dots(this, "Zifan1Btn", Zifan1Edt);
    Zifan2Lbl = caption(this, QStringLiteral("色数*付数"), "Zifan2Lbl");
    Zifan2Edt = box(this, "Zifan2Edt", 30);
    Zifan3Edt = box(this, "Zifan3Edt", 30);
    for (QWidget *w : std::initializer_list<QWidget *>{caption(this, QStringLiteral("开料规格")), caption(this, QStringLiteral("宽")),
                                                       KlLenEdt, KlBtn, KlWUnitLbl, caption(this, QStringLiteral("长")),
                                                       KlWidEdt, KlLUnitLbl, KlQtyEdt, KlUnitLbl, KsLbl, KsEdt, ZifanCmb,
                                                       Zifan1Lbl, Zifan1Edt, Zifan1Btn, Zifan2Lbl, Zifan2Edt, Zifan3Edt})
        r3->addWidget(w);
    r3->addStretch(1);

    QHBoxLayout *r4 = row(4);
    FzEdt = box(this, "FzEdt");
    FzUnitLbl = caption(this, QStringLiteral("张"), "FzUnitLbl");
    Button5 = named(new QPushButton(QStringLiteral("保存部件"), this), "Button5");
    CheckBox1 = named(new QCheckBox(QStringLiteral("自动排版"), this), "CheckBox1");
    MachineLbl = caption(this, QStringLiteral("机台"), "MachineLbl");
    DBEditEh7 = box(this, "DBEditEh7", 110);
    // The machine and the layout type below are display-only here and belong to neither struct, so
    // reading or filling the panel leaves them alone.
    DBEditEh7->setReadOnly(true);
    MachineBtn = dots(this, "MachineBtn", DBEditEh7);
    LayoutLbl = caption(this, QStringLiteral("排版类型"), "LayoutLbl");
    LayoutEdt = box(this, "LayoutEdt", 90);
    LayoutEdt->setReadOnly(true);
    LayoutBtn = dots(this, "LayoutBtn", LayoutEdt);
    LayoutResultBtn = named(new QPushButton(QStringLiteral("排版结果"), this), "LayoutResultBtn");
    for (QWidget *w : std::initializer_list<QWidget *>{caption(this, QStringLiteral("伸放")), FzEdt, FzUnitLbl, Button5,
                                                       CheckBox1, MachineLbl, DBEditEh7, MachineBtn, LayoutLbl, LayoutEdt,
                                                       LayoutBtn, LayoutResultBtn})
        r4->addWidget(w);
    // These three are never shown by this code. StyleEdt and PMjLbl carry the size text and the
    // area of the part between setBoxes and boxes, so they must exist even though nobody sees
    // them.
    StyleEdt = box(this, "StyleEdt");
    GgNameEdt = box(this, "GgNameEdt");
    PMjLbl = caption(this, QString(), "PMjLbl");
    for (QWidget *w : std::initializer_list<QWidget *>{StyleEdt, GgNameEdt, PMjLbl}) {
        r4->addWidget(w);
        // An explicit hide is needed: child widgets otherwise appear together with the panel.
        w->hide();
    }
    r4->addStretch(1);
}

// Takes a snapshot of the panel as raw text, with no trimming or number check, so empty and
// malformed entries reach the caller unchanged. Hidden boxes are read like visible ones;
// UpdateDisplay is what empties or resets those that no longer apply.
PartBoxes TManu_TicketPartPanel::boxes(const QString &partName) const
{
    PartBoxes b;
    b.name = partName;
    b.sides = BmEdt->text();
    b.quantity = ProductEdt->text();
    b.pagesPerCopy = DBNumberEditEh5->text();
    b.pCount = PsEdt->text();
    // The label doubles as storage for the note and shows "备注" while there is none. That caption
    // is turned back into an empty note here, so a note consisting of just this word also reads as
    // empty.
    b.note = MemoLbl->text() == QStringLiteral("备注") ? QString() : MemoLbl->text();
    b.area = PMjLbl->text();
    b.sizeText = StyleEdt->text();
    b.booklet = CheckBox2->isChecked();
    b.offset = RadioButton4->isChecked();
    // The id, and below it the unit, price and factor, come from members because only the paper's
    // name is on screen.
    b.paperId = paperId;
    b.paperName = DBEditEh3->text();
    b.paperUnit = paperUnit;
    b.paperPrice = paperPrice;
    b.paperFactor = paperFactor;
    b.customerSupplied = CheckBox5->isChecked();
    b.outsourced = CheckBox6->isChecked();
    b.corrId = WlIdLbl->text();
    b.corrName = WlNameEdt->text();
    b.corrWidth = WlWidthEdt->text();
    b.corrLength = WlLenEdt->text();
    b.corrQty = WlQtyEdt->text();
    b.pressWidth = PwidEdt->text();
    b.pressLength = PlenEdt->text();
    b.pressSheets = PqtyEdt->text();
    b.ups = Pedt->text();
    b.sheetwise = zhenfanCmb->isChecked();
    b.sheetwiseColours = Zhengfan1Edt->text();
    b.sheetwiseSets = Zhengfan2Edt->text();
    b.spot = ZsCmb->isChecked();
    b.spotColours = Zs1Edt->text();
    b.spotName = Zs2Edt->text();
    b.cutWidth = KlLenEdt->text();
    b.cutLength = KlWidEdt->text();
    b.cutSheets = KlQtyEdt->text();
    b.cuts = KsEdt->text();
    b.cutSheetUnit = KlUnitLbl->text();
    b.workAndTurn = ZifanCmb->isChecked();
    b.turnMethod = Zifan1Edt->text();
    b.wtColours = Zifan2Edt->text();
    b.wtSets = Zifan3Edt->text();
    b.spoilage = FzEdt->text();
    return b;
}

// Not a full mirror of boxes(): the part name, the pages per copy and the paper's unit, price and
// factor are not written and keep their present values. Texts are set without comparing first, and
// derived visibility is not refreshed.
void TManu_TicketPartPanel::setBoxes(const PartBoxes &b)
{
    PqtyEdt->setText(b.pressSheets);
    PlenEdt->setText(b.pressLength);
    PwidEdt->setText(b.pressWidth);
    KlLenEdt->setText(b.cutWidth);
    KlWidEdt->setText(b.cutLength);
    KlQtyEdt->setText(b.cutSheets);
    KsEdt->setText(b.cuts);
    Pedt->setText(b.ups);
    // Set ahead of the name, so whatever reacts to the text change of DBEditEh3 already finds the
    // matching id.
    paperId = b.paperId;
    DBEditEh3->setText(b.paperName);
    WlIdLbl->setText(b.corrId);
    WlNameEdt->setText(b.corrName);
    WlLenEdt->setText(b.corrLength);
    WlWidthEdt->setText(b.corrWidth);
    WlQtyEdt->setText(b.corrQty);
    ProductEdt->setText(b.quantity);
    FzEdt->setText(b.spoilage);
    // Counterpart of the test in boxes(): an empty note is shown as the caption, so it survives a
    // round trip as empty.
    MemoLbl->setText(b.note.isEmpty() ? QStringLiteral("备注") : b.note);
    PMjLbl->setText(b.area);
    PsEdt->setText(b.pCount);
    (b.offset ? RadioButton4 : RadioButton5)->setChecked(true);
    CheckBox2->setChecked(b.booklet);
    ZifanCmb->setChecked(b.workAndTurn);
    CheckBox6->setChecked(b.outsourced);
    CheckBox5->setChecked(b.customerSupplied);
    StyleEdt->setText(b.sizeText);
    zhenfanCmb->setChecked(b.sheetwise);
    ZsCmb->setChecked(b.spot);
    Zhengfan1Edt->setText(b.sheetwiseColours);
    Zhengfan2Edt->setText(b.sheetwiseSets);
    Zifan2Edt->setText(b.wtColours);
    Zifan3Edt->setText(b.wtSets);
    Zs1Edt->setText(b.spotColours);
    Zifan1Edt->setText(b.turnMethod);
    Zs2Edt->setText(b.spotName);
    BmEdt->setText(b.sides);
    // PartBoxes has no field for this edit, so it is emptied to keep the previous part's text from
    // staying behind.
    GgNameEdt->clear();
}

// Empties the part's name, sizes, quantities and paper. Ticks, sides, pages per copy, colours and
// sets, spot colour, turn method and the hidden size text stay as they are, as do the paper's
// unit, price and factor.
void TManu_TicketPartPanel::clearFigures()
{
    for (QLineEdit *e : {ComboBox18, PwidEdt, PlenEdt, PqtyEdt, KlLenEdt, KlWidEdt, KlQtyEdt, KsEdt, Pedt, FzEdt, PsEdt,
                         DBEditEh3, ProductEdt, WlNameEdt, WlWidthEdt, WlLenEdt, WlQtyEdt})
        e->clear();
    WlIdLbl->clear();
    MemoLbl->setText(QStringLiteral("备注"));
    PMjLbl->clear();
    // Goes together with the paper name. A leftover id would win over a newly typed name in
    // OpenPaperCard and make UpdateDisplay apply the old paper's unit.
    paperId.clear();
}

// Collects the figures for costing, again as raw text. The caller supplies the name and whether a
// part is selected, since the panel itself does not know the selection.
costing::TicketPanel TManu_TicketPartPanel::ticketPanel(const QString &partName, bool partSelected) const
{
    costing::TicketPanel p;
    p.partName = partName;
    p.partSelected = partSelected;
    p.quantity = ProductEdt->text();
    p.pagesPerCopy = DBNumberEditEh5->text();
    p.pCount = PsEdt->text();
    p.ups = Pedt->text();
    p.pressSheets = PqtyEdt->text();
    p.spoilage = FzEdt->text();
    p.cuts = KsEdt->text();
    // The paper sheets are the cut sheets of row four, not the press sheets in PqtyEdt.
    p.paperSheets = KlQtyEdt->text();
    p.booklet = CheckBox2->isChecked();
    // The opposite sense of PartBoxes::offset, which reads the other radio button.
    p.web = RadioButton5->isChecked();
    p.sheetwiseTicked = zhenfanCmb->isChecked();
    p.workAndTurnTicked = ZifanCmb->isChecked();
    p.sheetwiseSets = Zhengfan2Edt->text();
    p.workAndTurnSets = Zifan3Edt->text();
    p.sheetwiseColours = Zhengfan1Edt->text();
    p.workAndTurnColours = Zifan2Edt->text();
    p.note = MemoLbl->text() == QStringLiteral("备注") ? QString() : MemoLbl->text();
    return p;
}

// Writes back the figures and the two form ticks. The booklet and web choices, the part name and
// the selection are input only and are not touched.
void TManu_TicketPartPanel::setTicketPanel(const costing::TicketPanel &p)
{
    // setText moves the cursor to the end and announces a change, so equal texts are skipped. If
    // the user has typed 500 into ProductEdt and "500" comes back, the box is left alone and
    // typing can go on.
    auto put = [](QLineEdit *e, const QString &t) {
        if (e->text() != t)
            e->setText(t);
    };
    put(ProductEdt, p.quantity);
    put(DBNumberEditEh5, p.pagesPerCopy);
    put(PsEdt, p.pCount);
    put(Pedt, p.ups);
    put(PqtyEdt, p.pressSheets);
    put(FzEdt, p.spoilage);
    put(KsEdt, p.cuts);
    put(KlQtyEdt, p.paperSheets);
    put(Zhengfan2Edt, p.sheetwiseSets);
    put(Zifan3Edt, p.workAndTurnSets);
    put(Zhengfan1Edt, p.sheetwiseColours);
    put(Zifan2Edt, p.workAndTurnColours);
    // No comparison needed: setChecked signals toggled only when the state really changes.
    zhenfanCmb->setChecked(p.sheetwiseTicked);
    ZifanCmb->setChecked(p.workAndTurnTicked);
    MemoLbl->setText(p.note.isEmpty() ? QStringLiteral("备注") : p.note);
}

// Both cut dimensions share one unit. Only a paper unit of exactly "m2", after trimming, selects
// the adhesive unit; an empty or different one gives mm.
void TManu_TicketPartPanel::setCutUnit(const QString &paperUnitText)
{
    const QString unit = paperUnitText.trimmed() == QLatin1String("m2") ? AdhesiveMaterialUnit : QStringLiteral("mm");
    KlWUnitLbl->setText(unit);
    KlLUnitLbl->setText(unit);
}

// Brings the widgets in line with the current ticks and texts. The order of the blocks matters:
// the web branch may untick CheckBox1 before the layout block reads it, and the sides block may
// untick ZifanCmb before the turn block reads it. Swapping them would leave widgets showing for a
// tick that has just been removed.
void TManu_TicketPartPanel::UpdateDisplay(const QString &productUnit, bool packaging)
{
    Image2->setVisible(!DBEditEh3->text().isEmpty());
    WlGrp->setVisible(packaging);
    const bool web = RadioButton5->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{PsizeLbl, PwidLbl, PlenLbl, PwidUnitLbl, PlenUnitLbl, PedtLbl, KsLbl,
                                                       PwidEdt, PwidBtn, PlenEdt, PqtyEdt, Pedt, KsEdt})
        w->setVisible(!web);
    if (web) {
        PaperLbl->setText(QStringLiteral("带料名称"));
        FzUnitLbl->setText(productUnit);
        SjUnitLbl->setText(QStringLiteral("卷"));
        KlUnitLbl->setText(QStringLiteral("卷"));
        KlLUnitLbl->setText(AdhesiveMaterialUnit);
        // Three of these boxes are hidden for web work but are still read by boxes() and
        // ticketPanel(), so an old figure would be passed on. FzEdt remains visible and is set to
        // 0 too, on every run. The comparison avoids needless change signals.
        for (QLineEdit *e : {PlenEdt, Pedt, KsEdt, FzEdt})
            if (e->text() != QLatin1String("0"))
                e->setText(QStringLiteral("0"));
        for (QWidget *w : std::initializer_list<QWidget *>{CheckBox2, PsCapLbl, PsEdt, MemoLbl, PagesGrp, CheckBox1})
            w->hide();
        // Hiding the tick box does not clear it; unticked, it makes the layout block further down
        // hide the machine and layout widgets as well.
        CheckBox1->setChecked(false);
    } else {
        PaperLbl->setText(QStringLiteral("纸张名称"));
        for (QLabel *l : {FzUnitLbl, SjUnitLbl, KlUnitLbl})
            l->setText(QStringLiteral("张"));
        // Shown again explicitly, as a switch from web back to sheet-fed work finds it hidden.
        CheckBox2->show();
        // paperUnit belongs to a chosen paper, so without an id the unit labels keep what they
        // show.
        if (!paperId.isEmpty())
            setCutUnit(paperUnit);
        CheckBox1->show();
        if (CheckBox2->isChecked()) {
            PsCapLbl->show();
            PsEdt->show();
            MemoLbl->show();
            PagesGrp->hide();
            // A booklet is counted by its P number, so the hidden pages-per-copy box must not keep
            // another factor that would still be read.
            DBNumberEditEh5->setText(QStringLiteral("1"));
            PedtLbl->setText(QStringLiteral("单面P数"));
        } else {
            PedtLbl->setText(QStringLiteral("排版数"));
            PsCapLbl->hide();
            PsEdt->hide();
            MemoLbl->hide();
            // Pages per copy can be entered only when the product is counted in "本". For example,
            // a unit of "个" hides the group and sets the figure to 1.
            if (productUnit.trimmed() == QStringLiteral("本")) {
                PagesGrp->show();
                PagesLbl1->setText(productUnit.trimmed() + QStringLiteral("* "));
                PagesLbl2->setText(QStringLiteral("页/") + productUnit.trimmed());
            } else {
                PagesGrp->hide();
                if (DBNumberEditEh5->text() != QLatin1String("1"))
                    DBNumberEditEh5->setText(QStringLiteral("1"));
            }
        }
    }
    // Read after the web branch, which may have cleared it.
    const bool layout = CheckBox1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{MachineLbl, DBEditEh7, MachineBtn, LayoutLbl, LayoutEdt, LayoutBtn,
                                                       LayoutResultBtn})
        w->setVisible(layout);
    const QString sides = BmEdt->text();
    const bool oneSided = sides == QStringLiteral("正面") || sides.trimmed() == QStringLiteral("反面");
    // One tick box serves both cases: zhenfanCmb is relabelled "单面" for a one-sided part and keeps
    // its tick. Work-and-turn is unticked before it is hidden, so its detail boxes are emptied
    // below.
    if (oneSided) {
        zhenfanCmb->setText(QStringLiteral("单面"));
        ZifanCmb->setChecked(false);
    } else {
        zhenfanCmb->setText(QStringLiteral("正反版"));
    }
    ZifanCmb->setVisible(!oneSided);
    // The colours and sets of a sheetwise (or one-sided) form are stored only while it is
    // ticked: unticked, its boxes take no typing and hold nothing the save would drop.
    const bool sheetwise = zhenfanCmb->isChecked();
    // These boxes stay visible but disabled, unlike the turn and spot boxes, which disappear.
    for (QLineEdit *e : {Zhengfan1Edt, Zhengfan2Edt}) {
        e->setEnabled(sheetwise);
        if (!sheetwise && !e->text().isEmpty())
            e->clear();
    }
    // Read only now, because a one-sided part has just lost this tick.
    const bool turn = ZifanCmb->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Zifan1Lbl, Zifan1Edt, Zifan1Btn, Zifan2Lbl, Zifan2Edt, Zifan3Edt})
        w->setVisible(turn);
    // boxes() copies these texts whatever the tick says. With "4" in Zifan2Edt, unticking ZifanCmb
    // leaves wtColours empty instead of 4, and ticking it again does not bring the 4 back.
    if (!turn)
        for (QLineEdit *e : {Zifan1Edt, Zifan2Edt, Zifan3Edt})
            if (!e->text().isEmpty())
                e->clear();
    const bool spot = ZsCmb->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ZsLbl, Zs1Edt, Zs2Edt})
        w->setVisible(spot);
    // The same rule for the spot colour: count and name are dropped with the tick.
    if (!spot)
        for (QLineEdit *e : {Zs1Edt, Zs2Edt})
            if (!e->text().isEmpty())
                e->clear();
}

// Opens the material card at the paper shown in the panel. The stored id is preferred; only when
// it is empty is the material looked up by name. With no name, no registered card window or no id
// found, nothing opens.
void TManu_TicketPartPanel::OpenPaperCard()
{
    static const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");
    const QString name = DBEditEh3->text().trimmed();
    if (name.isEmpty() || !IsWindowRegistered(CardClass))
        return;
    QString id = paperId.trimmed();
    // Happens when a name was typed without picking a paper. The id found is used for this call
    // only and is not stored in paperId.
    if (id.isEmpty())
        id = QueryString(ticketpartpanel::MaterialOfNameSql(),
                         QStringLiteral("fstrProductID"), {{QStringLiteral("n"), name}});
    if (id.isEmpty())
        return;
    // The card is prepared before it is opened, so it comes up at the right material.
    // locateMaterial is found by name at run time and must be invokable with one QString; renaming
    // it in the card class would still compile here.
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
}
