/*
 * Shows the bands of a template's first page as a scene of movable boxes beside a property panel,
 * and edits the designer's own copy of the template. That copy, m_templ, is the truth: an edit
 * changes it first, and rebuildScene then throws the scene away and draws it anew. Mouse work runs
 * the other way, from an item through itemGeometryChanged into the copy, without a rebuild. The
 * pair m_sel, band index and object index, ties the scene, the panel and the copy together and
 * outlives each rebuild. While m_loading is set, signals raised by filling the scene or the panel
 * are ignored, so a refresh is never taken for an edit.
 */
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
// The template keeps millimetres and the scene pixels, so sizes are multiplied by K on the way in
// and divided by K on the way back: 10 mm is about 37.8 pixels.
constexpr double K = 96 / 25.4; // scene pixels per mm
constexpr double BandGap = 18;  // room for the band's caption above it
constexpr double Grip = 6;      // the resize corner, pixels

// Indexed by the numeric value of BandType, so the captions must follow the order of that enum and
// there must be one for each value below Count_.
const char *const BandCaptions[] = {"报表标题", "页眉", "主项头", "主项数据", "明细头", "明细数据",
                                    "明细子项数据", "明细脚", "主项脚", "报表合计", "页脚"};
} // namespace

// Starts at the object's size in scene pixels and steps down one pixel at a time until the widest
// line fits the cell's width. Only the width steers the loop; the height plays no part.
QFont DesignCellFont(const ReportObject &o, const QString &shown, const QSizeF &cellPx)
{
    QFont f(o.fontFamily);
    f.setBold(o.bold);
    // Points to pixels by way of millimetres: 10 pt gives 10 / 72 * 25.4 * K = 13.3, cut to 13.
    // The lower bound of 1 is there because setPixelSize needs a size above zero.
    int px = std::max(1, int(o.fontSize / 72.0 * 25.4 * K));
    // A field expression is usually longer than the value it prints: the cell shows it on one
    // line in a smaller type rather than cut at the cell's edge (below the smallest readable
    // type it wraps).
    const int smallest = std::min(px, 6);
    // Each line is measured by itself, as the longest one decides and not the length of the whole
    // text.
    const QStringList lines = shown.split(u'\n');
    for (;; --px) {
        f.setPixelSize(px);
        const QFontMetrics m(f);
        int widest = 0;
        for (const QString &l : lines)
            widest = std::max(widest, m.horizontalAdvance(l));
        // The floor is tested first, so the loop ends even for a text that fits at no size. An
        // object of 4 pt starts at 5 pixels, which is then its own floor, and leaves after one
        // pass.
        if (px <= smallest || widest <= cellPx.width())
            break;
    }
    return f;
}

// One template object on the scene, a child of its band's rectangle, so its position is relative
// to the band. It reports moves, resizes and selection to the designer and never touches the
// template itself.
class DesignObjectItem : public QGraphicsRectItem
{
public:
    DesignObjectItem(TReportDesignerFrm *owner, int band, int index, const ReportObject &o, QGraphicsItem *parent)
        : QGraphicsRectItem(0, 0, o.rect.width() * K, o.rect.height() * K, parent), owner(owner), band(band), index(index),
          obj(o)
    {
        // The position is set before the flags: until ItemSendsGeometryChanges is on, Qt does not
        // pass position changes to itemChange, so placing the item neither clamps nor reports it.
        setPos(o.rect.x() * K, o.rect.y() * K);
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setPen(QPen(QColor(120, 120, 200), 0, Qt::DashLine));
        // The whole text or expression, however small the cell.
        if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
            setToolTip(o.text);
        else if (o.type == ObjectType::Picture)
            setToolTip(o.pictureFile.isEmpty() ? o.name : o.pictureFile);
    }

    TReportDesignerFrm *owner;
    // Indices into the first page's bands and that band's objects. They hold only until objects
    // are added or removed, which is why such changes are followed by a rebuild that replaces the
    // items.
    int band, index;
    // A copy to paint from. After a resize or move itemGeometryChanged refreshes its rectangle;
    // other edits reach it through a new item.
    ReportObject obj;
    bool resizing = false;

protected:
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = rect();
        p->setPen(isSelected() ? QPen(Qt::red, 0) : pen());
        p->drawRect(r);
        p->setPen(Qt::black);
        switch (obj.type) {
        case ObjectType::Text:
        case ObjectType::Barcode: {
            const QString t = obj.type == ObjectType::Barcode ? QStringLiteral("||| ") + obj.text : obj.text;
            // Two pixels are kept free at either side, and the font is fitted to this narrower
            // box, the same one the text is drawn in.
            const QRectF inner = r.adjusted(2, 0, -2, 0);
            p->setFont(DesignCellFont(obj, t, inner.size()));
            p->drawText(inner, int(obj.align) | Qt::TextWrapAnywhere, t);
            break;
        }
        case ObjectType::Line:
            // A line has no direction of its own: the longer side of its box decides. 40 x 0.5 mm
            // is drawn as a horizontal line along the top edge, 0.5 x 40 mm as a vertical one
            // along the left edge.
            if (r.width() >= r.height())
                p->drawLine(r.topLeft(), r.topRight());
            else
                p->drawLine(r.topLeft(), r.bottomLeft());
            break;
        case ObjectType::Rect:
            p->drawRect(r);
            break;
        case ObjectType::Picture:
            if (!obj.picture.isNull())
                p->drawImage(r, obj.picture);
            else
                p->drawText(r, Qt::AlignCenter, obj.name.isEmpty() ? QStringLiteral("图片") : obj.name);
            break;
        }
        // The handle is painted only on a selected item, matching mousePressEvent, which starts a
        // resize only there.
        if (isSelected())
            p->fillRect(QRectF(r.right() - Grip, r.bottom() - Grip, Grip, Grip), Qt::red);
    }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // Sent before the move happens, and the value returned is the position Qt uses. In a band
        // 700 pixels wide a box of 100 can go no further right than x = 600.
        if (change == ItemPositionChange && parentItem()) {
            // Objects stay inside their band.
            const QRectF b = static_cast<QGraphicsRectItem *>(parentItem())->rect();
            QPointF p = value.toPointF();
            // For a box larger than its band the inner max keeps the upper limit at 0, so it stays
            // at the band's left or top edge. Without it std::clamp would get a limit below its
            // lower one, which is undefined.
            p.setX(std::clamp(p.x(), 0.0, std::max(0.0, b.width() - rect().width())));
            p.setY(std::clamp(p.y(), 0.0, std::max(0.0, b.height() - rect().height())));
            return p;
        }
        if (change == ItemPositionHasChanged)
            owner->itemGeometryChanged(this);
        // Only becoming selected is reported. Losing the selection on the scene leaves m_sel
        // alone, so the panel goes on showing the last object.
        if (change == ItemSelectedHasChanged && value.toBool())
            owner->itemSelected(this);
        return QGraphicsRectItem::itemChange(change, value);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        const QRectF r = rect();
        // The item must already be selected: the first click on a corner selects, the next one
        // resizes. The base class is not called for a resize, as it would start its own drag and
        // move the box.
        resizing = isSelected() && e->pos().x() > r.right() - Grip && e->pos().y() > r.bottom() - Grip;
        if (!resizing)
            QGraphicsRectItem::mousePressEvent(e);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (!resizing)
            return QGraphicsRectItem::mouseMoveEvent(e);
        prepareGeometryChange();
        // The top-left corner stays put and the bottom-right follows the mouse, with at least 2
        // pixels, about 0.5 mm, left in each direction so that the box cannot vanish or turn over.
        setRect(0, 0, std::max(2.0, e->pos().x()), std::max(2.0, e->pos().y()));
        // Changing the rectangle does not raise a position change, so the resize has to be
        // reported by hand.
        owner->itemGeometryChanged(this);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        resizing = false;
        QGraphicsRectItem::mouseReleaseEvent(e);
    }
};

TReportDesignerFrm::TReportDesignerFrm(const ReportTemplate &t, QWidget *parent) : QDialog(parent), m_templ(t)
{
    setObjectName(QStringLiteral("TReportDesignerFrm"));
    setWindowTitle(QStringLiteral("报表设计"));
    // The other methods take pages.first() without a test and rely on a page being there.
    if (m_templ.pages.isEmpty())
        m_templ.pages.append(ReportPage());
    // The widgets and the scene must exist before rebuildScene, which draws into m_scene and then
    // fills the property panel.
    build();
    rebuildScene();
    resize(1100, 720);
}

TReportDesignerFrm::~TReportDesignerFrm() = default;

void TReportDesignerFrm::build()
{
    auto *tools = new QHBoxLayout;
    // Makes a button, wires it and appends it to the tool row, so the order of the calls is the
    // order on screen. It captures locals by reference and may only be used inside build.
    auto tool = [&](const char *name, const QString &text, auto slot) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    BandCmb = new QComboBox(this);
    BandCmb->setObjectName(QStringLiteral("BandCmb"));
    for (int i = 0; i < int(BandType::Count_); ++i)
        BandCmb->addItem(QString::fromUtf8(BandCaptions[i]), i);
    // Index and enum value agree because the loop above adds the types in numeric order.
    BandCmb->setCurrentIndex(int(BandType::MasterData));
    tools->addWidget(BandCmb);
    // Reads the combo at the moment of the click. The slots capture it by value, since this local
    // is gone once build returns.
    auto band = [this] { return BandType(BandCmb->currentData().toInt()); };
    AddBandBtn = tool("AddBandBtn", QStringLiteral("加入栏"), [this, band] {
        ensureBand(band());
        rebuildScene();
    });
    AddTextBtn = tool("AddTextBtn", QStringLiteral("文字"), [this, band] { addObject(ObjectType::Text, band()); });
    AddLineBtn = tool("AddLineBtn", QStringLiteral("线"), [this, band] { addObject(ObjectType::Line, band()); });
    AddRectBtn = tool("AddRectBtn", QStringLiteral("框"), [this, band] { addObject(ObjectType::Rect, band()); });
    AddPictureBtn = tool("AddPictureBtn", QStringLiteral("图片"), [this, band] { addObject(ObjectType::Picture, band()); });
    AddBarcodeBtn = tool("AddBarcodeBtn", QStringLiteral("条码"), [this, band] { addObject(ObjectType::Barcode, band()); });
    DeleteBtn = tool("DeleteBtn", QStringLiteral("删除"), [this] { deleteSelected(); });
    PreviewBtn = tool("PreviewBtn", QStringLiteral("预览"), [this] { preview(); });
    SaveBtn = tool("SaveBtn", QStringLiteral("保存"), [this] { save(); });
    CloseBtn = tool("CloseBtn", QStringLiteral("关闭"), [this] { close(); });
    tools->addStretch();
    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName(QStringLiteral("StatusLbl"));
    tools->addWidget(StatusLbl);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("DesignView"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *props = new QFormLayout;
    NameEdt = new QLineEdit(this);
    NameEdt->setObjectName(QStringLiteral("NameEdt"));
    TextEdt = new QPlainTextEdit(this);
    TextEdt->setObjectName(QStringLiteral("TextEdt"));
    // A layout's text breaks its lines with Enter; a tab in it prints as nothing a reader sees,
    // so Tab moves on to the next property as it does in every other box.
    TextEdt->setTabChangesFocus(true);
    TextEdt->setToolTip(QStringLiteral("文字中的 [数据集.字段]、[变量]、[Sum(数据集.字段)]、[Capital(金额)]（金额大写）、[Page]、[Pages] 打印时取值；数字格式 [字段:#,0.00]、[字段:0.##]"));
    TextEdt->setMaximumHeight(90);
    // Millimetres with one decimal, never negative. The box rounds what it is given: a drag to 10
    // pixels is 2.646 mm and shows as 2.6.
    auto spin = [this](const char *name, double max) {
        auto *s = new QDoubleSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    XSpin = spin("XSpin", 1000);
    YSpin = spin("YSpin", 1000);
    WSpin = spin("WSpin", 1000);
    HSpin = spin("HSpin", 1000);
    BandHeightSpin = spin("BandHeightSpin", 1000);
    FontCmb = new QFontComboBox(this);
    FontCmb->setObjectName(QStringLiteral("FontCmb"));
    SizeSpin = new QDoubleSpinBox(this);
    SizeSpin->setObjectName(QStringLiteral("SizeSpin"));
    SizeSpin->setRange(4, 96);
    SizeSpin->setDecimals(1);
    BoldChk = new QCheckBox(QStringLiteral("粗体"), this);
    BoldChk->setObjectName(QStringLiteral("BoldChk"));
    FrameChk = new QCheckBox(QStringLiteral("边框"), this);
    FrameChk->setObjectName(QStringLiteral("FrameChk"));
    AlignCmb = new QComboBox(this);
    AlignCmb->setObjectName(QStringLiteral("AlignCmb"));
    AlignCmb->addItem(QStringLiteral("左"), int(Qt::AlignLeft | Qt::AlignVCenter));
    AlignCmb->addItem(QStringLiteral("中"), int(Qt::AlignHCenter | Qt::AlignVCenter));
    AlignCmb->addItem(QStringLiteral("右"), int(Qt::AlignRight | Qt::AlignVCenter));
    FieldCmb = new QComboBox(this);
    FieldCmb->setObjectName(QStringLiteral("FieldCmb"));
    FieldCmb->setToolTip(QStringLiteral("插入数据字段"));
    // The activated signal comes from the user's choice only, so refilling the list or going back
    // to entry 0 inserts nothing. Entry 0 is the prompt, not a field.
    connect(FieldCmb, &QComboBox::activated, this, [this](int i) {
        if (i <= 0 || !selected())
            return;
        // Goes in at the caret, "Detail.fdblMoney" as "[Detail.fdblMoney]". The editor's
        // textChanged then carries it to the object through applyProperties.
        TextEdt->insertPlainText(QLatin1Char('[') + FieldCmb->itemText(i) + QLatin1Char(']'));
        FieldCmb->setCurrentIndex(0);
    });
    setFieldList({});
    props->addRow(QStringLiteral("名称"), NameEdt);
    props->addRow(QStringLiteral("内容"), TextEdt);
    props->addRow(QStringLiteral("字段"), FieldCmb);
    props->addRow(QStringLiteral("左"), XSpin);
    props->addRow(QStringLiteral("上"), YSpin);
    props->addRow(QStringLiteral("宽"), WSpin);
    props->addRow(QStringLiteral("高"), HSpin);
    props->addRow(QStringLiteral("字体"), FontCmb);
    props->addRow(QStringLiteral("字号"), SizeSpin);
    props->addRow(QStringLiteral("对齐"), AlignCmb);
    props->addRow(BoldChk, FrameChk);
    props->addRow(QStringLiteral("栏高"), BandHeightSpin);

    // One handler serves all the editors, as it reads the whole panel each time. Except for
    // textEdited, these signals also fire when code sets a value, which is what the m_loading test
    // in applyProperties is for.
    auto apply = [this] { applyProperties(); };
    connect(NameEdt, &QLineEdit::textEdited, this, apply);
    connect(TextEdt, &QPlainTextEdit::textChanged, this, apply);
    for (QDoubleSpinBox *s : {XSpin, YSpin, WSpin, HSpin, SizeSpin, BandHeightSpin})
        connect(s, &QDoubleSpinBox::valueChanged, this, apply);
    connect(FontCmb, &QFontComboBox::currentFontChanged, this, apply);
    connect(AlignCmb, &QComboBox::currentIndexChanged, this, apply);
    connect(BoldChk, &QCheckBox::toggled, this, apply);
    connect(FrameChk, &QCheckBox::toggled, this, apply);

    auto *side = new QWidget(this);
    side->setLayout(props);
    side->setFixedWidth(280);
    auto *body = new QHBoxLayout;
    body->addWidget(m_view, 1);
    body->addWidget(side);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(tools);
    lay->addLayout(body, 1);
}

// Draws the scene from m_templ and selects the item m_sel points at. It destroys the existing
// items, so it must not be called from within an item's own event or change handler.
void TReportDesignerFrm::rebuildScene(bool refreshProperties)
{
    // Selecting an item below calls itemSelected, which has to stay quiet until the scene is
    // complete.
    m_loading = true;
    m_scene->clear();
    const ReportPage &page = m_templ.pages.first();
    // The width between the margins: a page of 210 mm with 10 mm at each side gives 190 mm, about
    // 718 pixels.
    const double width = (page.sizeMm().width() - page.margins.left() - page.margins.right()) * K;
    double y = 0;
    // Bands in print order.
    for (int t = 0; t < int(BandType::Count_); ++t)
        for (int bi = 0; bi < page.bands.size(); ++bi) {
            const Band &b = page.bands.at(bi);
            // Bands are stored in the order they were added. One pass per type sorts them for
            // display only, so bi remains the true index in page.bands that the items and m_sel
            // use.
            if (int(b.type) != t)
                continue;
            auto *cap = m_scene->addSimpleText(QString::fromUtf8(BandCaptions[t])
                                               + (b.dataset.isEmpty() ? QString() : QStringLiteral("：") + b.dataset));
            cap->setPos(0, y);
            y += BandGap;
            auto *rect = m_scene->addRect(0, 0, width, b.height * K, QPen(Qt::gray), QBrush(QColor(250, 250, 245)));
            rect->setPos(0, y);
            rect->setData(0, bi);
            for (int oi = 0; oi < b.objects.size(); ++oi) {
                // The band's rectangle is the parent and owns the item; clearing the scene deletes
                // both.
                auto *item = new DesignObjectItem(this, bi, oi, b.objects.at(oi), rect);
                if (m_sel == qMakePair(bi, oi))
                    item->setSelected(true);
            }
            // A band of 10 mm takes 18 pixels for the caption, 37.8 for itself and 6 of space, so
            // the next caption starts 61.8 pixels lower.
            y += b.height * K + 6;
        }
    m_scene->setSceneRect(0, 0, width + 20, y + 20);
    m_loading = false;
    if (refreshProperties)
        showProperties();
}

// Replaces the whole list. The prompt has to stay first, because the insert handler ignores entry
// 0, and four names that belong to no dataset follow the given fields.
void TReportDesignerFrm::setFieldList(const QStringList &fields)
{
    FieldCmb->clear();
    FieldCmb->addItem(QStringLiteral("（插入字段）"));
    FieldCmb->addItems(fields);
    for (const char *v : {"Page", "Pages", "Line", "Date"})
        FieldCmb->addItem(QString::fromLatin1(v));
}

// Returns the first band of the type, or appends one 10 mm high. Only the data and header types
// named below get a dataset here. The scene is not redrawn; that is left to the caller.
int TReportDesignerFrm::ensureBand(BandType t)
{
    ReportPage &page = m_templ.pages.first();
    for (int i = 0; i < page.bands.size(); ++i)
        if (page.bands.at(i).type == t)
            return i;
    Band b;
    b.type = t;
    b.height = 10;
    if (t == BandType::MasterData || t == BandType::MasterHeader)
        b.dataset = QStringLiteral("Master");
    else if (t == BandType::DetailData) {
        b.dataset = QStringLiteral("Detail");
    }
    page.bands.append(b);
    markModified();
    return int(page.bands.size() - 1);
}

bool TReportDesignerFrm::addObject(ObjectType type, BandType bandType)
{
    const int bi = ensureBand(bandType);
    // Taken after ensureBand, because appending a band may move the vector's storage and leave an
    // earlier reference dangling.
    Band &b = m_templ.pages.first().bands[bi];
    ReportObject o;
    o.type = type;
    // In millimetres: a line is 40 x 0.5, the others 30 wide and 6 high, or as high as the band
    // when that is less, so in a band of 4 mm the box is 30 x 4.
    o.rect = QRectF(0, 0, type == ObjectType::Line ? 40 : 30, type == ObjectType::Line ? 0.5 : std::min(6.0, b.height));
    if (type == ObjectType::Text)
        o.text = QStringLiteral("文字");
    if (type == ObjectType::Barcode)
        o.text = QStringLiteral("123456");
    b.objects.append(o);
    // Set before the rebuild, which then selects the new item and loads it into the panel.
    m_sel = {bi, int(b.objects.size() - 1)};
    markModified();
    rebuildScene();
    return true;
}

bool TReportDesignerFrm::selectObject(int band, int index)
{
    const ReportPage &page = m_templ.pages.first();
    // A pair out of range changes nothing, so the earlier selection stays.
    if (band < 0 || band >= page.bands.size() || index < 0 || index >= page.bands.at(band).objects.size())
        return false;
    m_sel = {band, index};
    rebuildScene();
    return true;
}

// Returns a pointer into m_templ, or null when nothing is selected or the pair no longer fits the
// template. Use it at once: adding or removing bands or objects can invalidate it.
ReportObject *TReportDesignerFrm::selected()
{
    if (m_sel.first < 0)
        return nullptr;
    ReportPage &page = m_templ.pages.first();
    if (m_sel.first >= page.bands.size() || m_sel.second >= page.bands.at(m_sel.first).objects.size())
        return nullptr;
    return &page.bands[m_sel.first].objects[m_sel.second];
}

void TReportDesignerFrm::deleteSelected()
{
    if (!selected())
        return;
    m_templ.pages.first().bands[m_sel.first].objects.removeAt(m_sel.second);
    // The objects behind the removed one move down by one, so the old index would now name its
    // neighbour: after removing 1 of 0, 1, 2 the former 2 is 1.
    m_sel = {-1, -1};
    markModified();
    rebuildScene();
}

// Millimetres from the band's top-left corner; a negative coordinate becomes 0.
void TReportDesignerFrm::moveSelected(double x, double y)
{
    if (ReportObject *o = selected()) {
        o->rect.moveTo(std::max(0.0, x), std::max(0.0, y));
        markModified();
        rebuildScene();
    }
}

void TReportDesignerFrm::resizeSelected(double w, double h)
{
    if (ReportObject *o = selected()) {
        // Half a millimetre is the least in either direction, which is also the height a new line
        // starts with.
        o->rect.setSize(QSizeF(std::max(0.5, w), std::max(0.5, h)));
        markModified();
        rebuildScene();
    }
}

// Runs at each step of a drag, called by the item itself. It therefore updates the template and
// the panel but does not rebuild the scene, which would delete the item in the middle of its own
// event.
void TReportDesignerFrm::itemGeometryChanged(DesignObjectItem *item)
{
    if (m_loading)
        return;
    ReportPage &page = m_templ.pages.first();
    ReportObject &o = page.bands[item->band].objects[item->index];
    // Back from pixels to millimetres. The position is the item's place in its band, and the size
    // comes from its local rectangle, whose origin stays at 0, 0.
    o.rect = QRectF(item->pos().x() / K, item->pos().y() / K, item->rect().width() / K, item->rect().height() / K);
    item->obj.rect = o.rect;
    m_sel = {item->band, item->index};
    markModified();
    showProperties();
}

void TReportDesignerFrm::itemSelected(DesignObjectItem *item)
{
    if (m_loading)
        return;
    m_sel = {item->band, item->index};
    showProperties();
}

// Fills the panel from the selected object. Without one the editors are disabled and keep their
// last values; the band's height is among them, so it is reached through an object in that band.
void TReportDesignerFrm::showProperties()
{
    // The former value is put back at the end instead of false, so a call made during another load
    // does not end that load early.
    const bool was = m_loading;
    m_loading = true;
    const ReportObject *o = selected();
    for (QWidget *w : std::initializer_list<QWidget *>{NameEdt, TextEdt, FieldCmb, XSpin, YSpin, WSpin, HSpin, FontCmb, SizeSpin,
                                                       AlignCmb, BoldChk, FrameChk, BandHeightSpin, DeleteBtn})
        w->setEnabled(o != nullptr);
    if (o) {
        // Setting a text moves the caret, so an editor that already holds the right one is left
        // alone.
        if (NameEdt->text() != o->name)
            NameEdt->setText(o->name);
        const QString text = o->type == ObjectType::Picture ? o->pictureFile : o->text;
        if (TextEdt->toPlainText() != text)
            TextEdt->setPlainText(text);
        XSpin->setValue(o->rect.x());
        YSpin->setValue(o->rect.y());
        WSpin->setValue(o->rect.width());
        HSpin->setValue(o->rect.height());
        FontCmb->setCurrentFont(QFont(o->fontFamily));
        // A family this machine lacks shows as another; it is kept unless the user picks one.
        FontCmb->setProperty("shownFamily", FontCmb->currentFont().family());
        SizeSpin->setValue(o->fontSize);
        // An alignment that is none of the three choices is not found (-1) and shows as the first
        // entry, left.
        AlignCmb->setCurrentIndex(std::max(0, AlignCmb->findData(int(o->align))));
        BoldChk->setChecked(o->bold);
        FrameChk->setChecked(o->frame);
        BandHeightSpin->setValue(m_templ.pages.first().bands.at(m_sel.first).height);
    }
    m_loading = was;
}

// Copies the whole panel into the selected object, whichever editor raised the signal. It does
// nothing while the panel is being filled, when the editors hold a mix of the old object's values
// and the new one's.
void TReportDesignerFrm::applyProperties()
{
    ReportObject *o = selected();
    if (m_loading || !o)
        return;
    o->name = NameEdt->text().trimmed();
    if (o->type == ObjectType::Picture)
        o->pictureFile = TextEdt->toPlainText().trimmed();
    else
        o->text = TextEdt->toPlainText();
    o->rect = QRectF(XSpin->value(), YSpin->value(), WSpin->value(), HSpin->value());
    if (FontCmb->currentFont().family() != FontCmb->property("shownFamily").toString())
        o->fontFamily = FontCmb->currentFont().family();
    o->fontSize = SizeSpin->value();
    o->align = Qt::Alignment(AlignCmb->currentData().toInt());
    o->bold = BoldChk->isChecked();
    o->frame = FrameChk->isChecked();
    // Belongs to the band and not the object, so it changes the height for all objects in it.
    m_templ.pages.first().bands[m_sel.first].height = BandHeightSpin->value();
    markModified();
    // Redraw outside the edit signal, so the focused editor is not destroyed under itself. The
    // editors are the source of the change: writing them back would put the caret of the text
    // being typed back to its start (the next key would land in front of the last one).
    QMetaObject::invokeMethod(this, [this] { rebuildScene(false); }, Qt::QueuedConnection);
}

void TReportDesignerFrm::preview()
{
    // The template as it stands now, over the data of the report it was opened from (its
    // datasets, variables and functions), else over no data at all.
    Report blank;
    // The pointer turns null when the report is destroyed, and the preview then falls back to the
    // blank one.
    Report *r = m_previewReport ? m_previewReport.data() : &blank;
    // A copy, since setTemplate replaces the report's own template, which its owner still needs
    // after the preview.
    const ReportTemplate kept = r->templ();
    r->setTemplate(m_templ);
    {
        // The inner block ends the dialog's life before the old template is put back, so the
        // preview never sees the report change beneath it. exec returns only when the preview is
        // closed.
        TReportPreviewFrm p(r, this);
        p.setObjectName(QStringLiteral("DesignPreview"));
        // Printing stays with the bill's own preview (it marks the bill printed).
        p.setAllowPrint(false);
        p.setAllowDesign(false);
        p.exec();
    }
    r->setTemplate(kept);
}

// To be called after any change to m_templ, so that isModified() is right and the "saved" message
// does not stand beside unsaved work.
void TReportDesignerFrm::markModified()
{
    m_modified = true;
    // A change after the save is not saved yet.
    StatusLbl->clear();
}

// A save handler takes precedence over the file name; with neither, the save fails with a message
// of its own. A failure leaves both flags as they were, so the changes still count as unsaved.
bool TReportDesignerFrm::save()
{
    QString err;
    bool ok = false;
    if (m_save)
        ok = m_save(m_templ, &err);
    else if (!m_fileName.isEmpty())
        ok = m_templ.save(m_fileName, &err);
    else
        err = QStringLiteral("没有保存位置");
    if (!ok) {
        const QString text = QStringLiteral("报表保存失败：%1").arg(err);
        if (m_error)
            m_error(text);
        else
            QMessageBox::warning(this, windowTitle(), text);
        return false;
    }
    m_modified = false;
    // Stays true from the first successful save on, whereas m_modified turns true again at the
    // next edit. After a save and one more change both are true.
    m_saved = true;
    // The save is quiet otherwise: the designer sees on screen that the layout was written.
    StatusLbl->setText(QStringLiteral("保存成功"));
    return true;
}

void TReportDesignerFrm::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
}

} // namespace rpt
