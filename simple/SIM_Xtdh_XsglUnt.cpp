/*
 * Builds a navigation page from static tables and turns clicks on it into actions of the main
 * window. A control's object name is the key that ties everything together: the step table, the
 * arrow list, the action table and the page's pointer members all refer to controls by it. The
 * constructor creates a fixed-size panel, places picture buttons and links on it, connects their
 * clicks and finally binds them to their actions. The panel paints bands, headings and arrows
 * behind those children, finding the arrow ends by name at paint time. Show and resize events keep
 * the panel centred and the surrounding MDI window maximised.
 */
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "simple/SimArtwork.h"
#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

using simart::Glyph;
using simart::LinkLabel;
using simart::PictureButton;

namespace {

// The grid constants are shared by the panel's painting and the constructor's placement, so bands,
// arrows and buttons stay aligned when one of them changes.
constexpr int Gutter = 84;
constexpr int CellW = 150;
constexpr int CellH = 128;
constexpr int TitleH = 58;
constexpr int Columns = 5;
constexpr int Rows = 3;
constexpr int LinksH = 74;
// 84 + 5 * 150 + 16 makes the panel 850 pixels wide.
constexpr int PanelW = Gutter + Columns * CellW + 16;
// 58 + 3 * 128 + 18 + 74 makes the panel 534 pixels high.
constexpr int PanelH = TitleH + Rows * CellH + 18 + LinksH;

const QColor SalesColour(0x2f, 0x7b, 0xd0);
const QColor MakeColour(0xe0, 0x7a, 0x1f);
const QColor BuyColour(0x2e, 0x9b, 0x63);
const QColor StockColour(0x1f, 0x9a, 0xa6);

struct Step
{
    // Becomes the button's object name and must match the spelling in Arrows, actionTable() and
    // the constructor's memberNames. A name missing from one of them raises no error: the arrow is
    // not drawn, the action name is empty or the member stays null.
    const char *name;
    const char *caption;
    Glyph glyph;
    // Zero-based grid cell, row 0 to 2 and column 0 to 4. A cell beyond that would lie outside the
    // fixed-size panel.
    int row, column;
};

// The work flow: sales along the top, production in the middle, purchasing and stock below.
const Step Steps[] = {
    {"Image3", "客户管理", Glyph::Customer, 0, 0},
    {"Image1", "工艺单", Glyph::Ticket, 0, 1},
    {"Image24", "送货计划", Glyph::Plan, 0, 2},
    {"Image9", "送货单", Glyph::Truck, 0, 3},
    {"Image11", "送货单明细", Glyph::List, 0, 4},
    {"Image7", "生产领料", Glyph::Issue, 1, 1},
    {"Image5", "发外加工", Glyph::Outsource, 1, 2},
    {"Image10", "成品入库", Glyph::ProductIn, 1, 3},
    {"Image12", "成品库存", Glyph::Stock, 1, 4},
    {"Image8", "采购订单", Glyph::Order, 2, 0},
    {"Image6", "采购入库", Glyph::ReceiveGoods, 2, 1},
    {"Image20", "材料库存", Glyph::Stock, 2, 2},
    {"Image21", "仓库发料", Glyph::Issue, 2, 3},
};

// Arrows of the flow, from one step to the next.
const std::pair<const char *, const char *> Arrows[] = {
    {"Image3", "Image1"},  {"Image1", "Image24"}, {"Image24", "Image9"}, {"Image9", "Image11"},
    {"Image1", "Image7"},  {"Image7", "Image5"},  {"Image5", "Image10"}, {"Image10", "Image12"},
    {"Image10", "Image9"}, {"Image8", "Image6"},  {"Image6", "Image20"}, {"Image20", "Image21"},
    {"Image6", "Image7"},
};

struct Link
{
    // Object name of the link and its key in actionTable(). The order of Links also decides which
    // LabelN member receives the link.
    const char *name;
    const char *caption;
};
const Link Links[] = {{"Label1", "常用规格"}, {"Label2", "基础设置"}, {"Label3", "工序管理"}, {"Label4", "刀模管理"},
                      {"Label5", "供应商管理"}, {"Label6", "物料管理"}, {"Label7", "员工管理"}, {"Label8", "放张设置"}};

const QHash<QString, QString> &actionTable()
{
    // Built once, on the first call, and shared by later lookups.
    static const QHash<QString, QString> t{
        {QStringLiteral("Image1"), QStringLiteral("Scgl_Reg_PrintPressAct")},
        {QStringLiteral("Image3"), QStringLiteral("Base_KhAct")},
        {QStringLiteral("Image5"), QStringLiteral("Scgl_Reg_WaixieAct")},
        {QStringLiteral("Image6"), QStringLiteral("Cggl_Reg_RkAct")},
        {QStringLiteral("Image7"), QStringLiteral("Kcgl_Reg_DrawMatAct")},
        {QStringLiteral("Image8"), QStringLiteral("Cggl_Reg_StockOrderAct")},
        {QStringLiteral("Image9"), QStringLiteral("Sale_Reg_SaleOwAct")},
        {QStringLiteral("Image10"), QStringLiteral("Kcgl_Reg_ProductIWAct")},
        {QStringLiteral("Image11"), QStringLiteral("Sale_Rpt_ShMxAct")},
        {QStringLiteral("Image12"), QStringLiteral("Kcgl_Rpt_CpKcListAct")},
        {QStringLiteral("Image20"), QStringLiteral("Kcgl_Rpt_KcListAct")},
        {QStringLiteral("Image21"), QStringLiteral("Kcgl_Reg_DrawMat1Act")},
        {QStringLiteral("Image24"), QStringLiteral("Scgl_Rpt_WshGzdAct")},
        {QStringLiteral("Label1"), QStringLiteral("Base_StyleAct")},
        {QStringLiteral("Label2"), QStringLiteral("Base_AllBaseSetAct")},
        {QStringLiteral("Label3"), QStringLiteral("Base_GxAct")},
        {QStringLiteral("Label4"), QStringLiteral("Scgl_Reg_DmAct")},
        {QStringLiteral("Label5"), QStringLiteral("Base_GysAct")},
        {QStringLiteral("Label6"), QStringLiteral("Base_GoodsAct")},
        {QStringLiteral("Label7"), QStringLiteral("Base_clerkAct")},
        {QStringLiteral("Label8"), QStringLiteral("Base_FzSetAct")},
    };
    return t;
}

QColor rowColour(int row, Glyph g)
{
    // The stock glyph overrides the row, so Image12 in the production row and Image20 in the
    // purchasing row share one colour.
    if (g == Glyph::Stock)
        return StockColour;
    return row == 0 ? SalesColour : row == 1 ? MakeColour : BuyColour;
}

// The panel that holds the pictures: draws the row bands, the title and the flow's arrows.
class FlowPanel : public QWidget
{
public:
    explicit FlowPanel(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SetPosPnl"));
        // The children sit at absolute positions computed from the same constants, so the panel
        // must not be stretched by its parent.
        setFixedSize(PanelW, PanelH);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0xc9, 0xd6, 0xe6));
        p.setBrush(QColor(0xf7, 0xfa, 0xfd));
        // The half-pixel inset puts the one-pixel outline on pixel centres, inside the widget's
        // edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

        QFont title = font();
        title.setPixelSize(20);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(0x1d, 0x3f, 0x6e));
        p.drawText(QRect(20, 0, width() - 40, TitleH), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("业务流程"));

        const char *rowNames[] = {"销售", "生产", "采购仓库"};
        const QColor rowColours[] = {SalesColour, MakeColour, BuyColour};
        QFont band = font();
        band.setPixelSize(14);
        band.setBold(true);
        p.setFont(band);
        for (int r = 0; r < Rows; ++r) {
            // The band leaves 8 pixels free above and below within its row. For r = 1 it starts at
            // 58 + 128 + 8 = 194 and is 112 high.
            const QRectF bandRect(12, TitleH + r * CellH + 8, Gutter - 24, CellH - 16);
            QColor fill = rowColours[r];
            fill.setAlpha(34);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(bandRect, 8, 8);
            p.setPen(rowColours[r].darker(120));
            QString text;
            // A line break after each character stacks the caption vertically in the narrow band.
            for (const QChar c : QString::fromUtf8(rowNames[r]))
                text += c + QLatin1Char('\n');
            // The last line break must go, or the empty line after it would push the centred text
            // upwards.
            text.chop(1);
            p.drawText(bandRect, Qt::AlignCenter, text);
        }

        p.setPen(QPen(QColor(0x8a, 0xa2, 0xc0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Child widgets paint after their parent, so an arrow that touches a button runs beneath
        // it. Pairs with an end that is not found are skipped.
        for (const auto &[fromName, toName] : Arrows) {
            auto *from = findChild<QWidget *>(QString::fromLatin1(fromName));
            auto *to = findChild<QWidget *>(QString::fromLatin1(toName));
            if (from && to)
                drawArrow(p, from, to);
        }

        const int linksTop = TitleH + Rows * CellH + 8;
        p.setPen(QColor(0xc9, 0xd6, 0xe6));
        p.drawLine(20, linksTop, width() - 20, linksTop);
        p.setFont(band);
        p.setPen(QColor(0x1d, 0x3f, 0x6e));
        p.drawText(QRect(20, linksTop + 8, 100, LinksH - 16), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("基础资料"));
    }

private:
    // The picture part of a button (its tile without the caption).
    static QRectF pictureRect(QWidget *w)
    {
        // The cast is unchecked: names used in Arrows must belong to PictureButton objects, not to
        // links.
        auto *b = static_cast<PictureButton *>(w);
        const QSize s = b->picture().size();
        // Whatever height the picture does not use counts as caption room. A 96-pixel button with
        // a 60-pixel picture leaves 36, which puts the centre (96 - 36) / 2 + 2 = 32 pixels below
        // the button's top.
        const int captionHeight = b->height() - s.height();
        QRectF r(QPointF(0, 0), QSizeF(s));
        r.moveCenter(QPointF(b->x() + b->width() / 2.0, b->y() + (b->height() - captionHeight) / 2.0 + 2));
        return r;
    }

    static void drawArrow(QPainter &p, QWidget *fromButton, QWidget *toButton)
    {
        const QRectF a = pictureRect(fromButton);
        const QRectF b = pictureRect(toButton);
        QPointF from, to;
        const double gap = 8;
        // The centres are floating-point values, so rows are compared with a tolerance of one
        // pixel instead of for equality.
        if (std::abs(a.center().y() - b.center().y()) < 1) { // same row
            const bool right = b.center().x() > a.center().x();
            from = QPointF(right ? a.right() + gap : a.left() - gap, a.center().y());
            to = QPointF(right ? b.left() - gap : b.right() + gap, b.center().y());
        } else { // same column: from below one caption to above the other picture, or back up
            const bool down = b.center().y() > a.center().y();
            // Captions hang below the pictures, so the lower side of a step is measured from the
            // whole button and the upper side from the picture. Image10 to Image9 runs upwards: it
            // leaves above the picture of Image10 and ends under the caption of Image9.
            from = QPointF(a.center().x(), down ? fromButton->geometry().bottom() + 2 : a.top() - gap);
            to = QPointF(b.center().x(), down ? b.top() - gap : toButton->geometry().bottom() + 4);
        }
        p.drawLine(from, to);
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        // Guards the division below; a line this short gets no head.
        if (len < 1)
            return;
        const QPointF u = d / len;
        // n is perpendicular to the line's direction u. The head is a triangle with its tip at the
        // end point, 9 pixels long and 10 wide at its base.
        const QPointF n(-u.y(), u.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - u * 9 + n * 5);
        head.lineTo(to - u * 9 - n * 5);
        head.closeSubpath();
        // Keeps the solid brush from leaking into what is painted afterwards.
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(head);
        p.restore();
    }
};

} // namespace

QString TSIM_Xtdh_XsglFrm::actionOf(const QString &controlName)
{
    // A name not in the table yields an empty string.
    return actionTable().value(controlName);
}

TSIM_Xtdh_XsglFrm::TSIM_Xtdh_XsglFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SIM_Xtdh_XsglFrm"));
    setWindowTitle(QStringLiteral("简洁版"));
    setWindowFlag(Qt::FramelessWindowHint);
    // Closing forgets the page; the next opening makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // A child widget does not fill its own background by default, so the white palette needs this
    // flag to show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Plain widgets take no keyboard focus by default; without it the page itself would not get F1
    // and F4.
    setFocusPolicy(Qt::StrongFocus);

    SetPosPnl = new FlowPanel(this);
    // Runs parallel to memberNames: the entry at an index there must name the member at the same
    // index here.
    PictureButton **members[] = {&Image1, &Image3, &Image5, &Image6, &Image7, &Image8, &Image9,
                                 &Image10, &Image11, &Image12, &Image20, &Image21, &Image24};
    const char *memberNames[] = {"Image1", "Image3", "Image5", "Image6", "Image7", "Image8", "Image9",
                                 "Image10", "Image11", "Image12", "Image20", "Image21", "Image24"};
    for (const Step &s : Steps) {
        auto *b = new PictureButton(QString::fromLatin1(s.name), SetPosPnl);
        b->setPicture(simart::tile(s.glyph, rowColour(s.row, s.glyph), 60));
        b->setCaption(QString::fromUtf8(s.caption));
        b->setFixedSize(112, 96);
        // Centres the 112 by 96 button in its cell with margins of 19 and 16. Image1 in row 0,
        // column 1 lands at x = 84 + 150 + 19 = 253 and y = 58 + 16 = 74.
        b->move(Gutter + s.column * CellW + (CellW - 112) / 2, TitleH + s.row * CellH + (CellH - 96) / 2);
        for (int i = 0; i < int(std::size(memberNames)); ++i)
            if (qstrcmp(memberNames[i], s.name) == 0)
                *members[i] = b;
    }
    // Must keep the order and the count of Links, since the loop below uses one index for both.
    LinkLabel **links[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    const int linksTop = TitleH + Rows * CellH + 8;
    // Starts right of the heading that the panel paints from x = 20 with a width of 100.
    int x = 120;
    for (int i = 0; i < 8; ++i) {
        auto *l = new LinkLabel(QString::fromLatin1(Links[i].name), QString::fromUtf8(Links[i].caption), SetPosPnl);
        QFont f = l->font();
        f.setPixelSize(14);
        l->setFont(f);
        // Must come after the font change and before the width is read, because the next link's
        // position depends on it.
        l->adjustSize();
        l->move(x, linksTop + (LinksH - l->height()) / 2);
        x += l->width() + 28;
        *links[i] = l;
    }

    // The two requisition entries share one window; the main window's Tag tells it which use
    // it serves (0 production requisition, 1 warehouse issue).
    auto execute = [](const QString &control) {
        // The property is written on both entries, so a 1 left behind by Image21 does not carry
        // over to Image7. It has to be set before the action runs.
        if (control == QLatin1String("Image7") || control == QLatin1String("Image21")) {
            if (QWidget *main = MainWindow())
                main->setProperty("Tag", control == QLatin1String("Image21") ? 1 : 0);
        }
        ExecuteMainAction(actionOf(control));
    };
    // The lambda holds its own copy of execute, so it outlives the constructor. Using the page as
    // context ends the connection with the page.
    for (PictureButton *b : SetPosPnl->findChildren<PictureButton *>())
        connect(b, &PictureButton::clicked, this, [execute, b] { execute(b->objectName()); });
    for (LinkLabel *l : SetPosPnl->findChildren<LinkLabel *>())
        connect(l, &LinkLabel::clicked, this, [execute, l] { execute(l->objectName()); });
    bindActions();
}

void TSIM_Xtdh_XsglFrm::bindActions()
{
    // Calling this again is fine, because follow() drops the connection to the previous action
    // before taking the new one.
    for (PictureButton *b : SetPosPnl->findChildren<PictureButton *>())
        b->follow(MainAction(actionOf(b->objectName())));
    for (LinkLabel *l : SetPosPnl->findChildren<LinkLabel *>())
        l->follow(MainAction(actionOf(l->objectName())));
}

// When the page is narrower than the panel the left edge stays at 0, so the right side is cut off
// and the flow's start stays visible.
void TSIM_Xtdh_XsglFrm::placeSetPosPnl()
{
    // Centred across the page, at the top.
    SetPosPnl->move(qMax(0, (width() - SetPosPnl->width()) / 2), 24);
}

void TSIM_Xtdh_XsglFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeSetPosPnl();
}

void TSIM_Xtdh_XsglFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSetPosPnl();
    // The page always fills the main window's client area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (!sub->isMaximized()) {
            QPointer<QMdiSubWindow> guard(sub);
            // The zero timer lets the current resize finish before the window is maximised, which
            // itself resizes the page. Several calls may be queued by then and the window may be
            // gone, hence the guard and the second state check.
            QTimer::singleShot(0, sub, [guard] {
                if (guard && !guard->isMaximized())
                    guard->showMaximized();
            });
        }
    }
}

void TSIM_Xtdh_XsglFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // Returning without the base class keeps the key accepted here. Other keys go to QWidget,
        // which ignores them so that the parent can handle them.
        ShowWindowHelp(*this);
        return;
    }
    if (event->key() == Qt::Key_F4) {
        ExecuteMainAction(QStringLiteral("Base_CalculatorAct"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegisterSimNavigationWindows()
{
    // Makes repeated calls harmless: the window is registered just once, and its factory creates
    // the page without a parent.
    if (!IsWindowRegistered(TSIM_Xtdh_XsglFrm::className()))
        RegisterWindow(TSIM_Xtdh_XsglFrm::className(), WindowKind::Panel, [] { return new TSIM_Xtdh_XsglFrm(); });
}
