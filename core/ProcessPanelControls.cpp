/*
 * Builds a panel's inputs from catalogue rows, reads and restores their values, and lets the mouse
 * move and resize them while the layout is adjusted. BuildProcessPanel creates the controls; the
 * functions that later work on the whole panel find them again through RunTimeControls, so the
 * panel's child list is the only record of them. Each control filters the events of itself and its
 * labels, and its AdjustMode, set by BeginAdjust and cleared by SaveLayout, decides whether mouse
 * events edit text or drag. Values still needed must be taken before BeginAdjust, which overwrites
 * them.
 */
#include "core/ProcessPanelControls.h"
#include "core/ProcessPanel_Rules.h"
#include "platform/data/Connection.h"
#include <QApplication>
#include <algorithm>
#include <QHash>
#include <QMouseEvent>

namespace {
constexpr int Border = 8; // the grab border of the edges and corners
constexpr int Margin = 5; // the move zone keeps this far from the edges
// Inputs and labels are all built this high; the height passed to the constructors is not applied.
constexpr int ControlHeight = 16;
constexpr int EditButtonWidth = 12;

void placeLabel(TYbLabel *l, QWidget *panel, const QString &name, const QString &text, int width, int top, int left)
{
    l->setParent(panel);
    l->setObjectName(name);
    l->setText(text);
    // The stored width was set for another font: a caption never shows cut, it takes the width
    // its text needs where the stored one is narrower.
    const int needed = l->fontMetrics().horizontalAdvance(text) + 2 * l->margin() + 2;
    // With a stored width of 40, no margin and a text 50 pixels wide, needed is 52 and wins. The
    // show() after it is required because setParent hides a widget.
    l->setGeometry(left, top, std::max(width, needed), ControlHeight);
    l->show();
}
} // namespace

TYbLabel::TYbLabel(QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

// The first matching test wins. In a control 100 wide and 40 high, (4, 20) gives 1, (96, 20) gives
// 2, (50, 3) gives 3, (4, 4) gives 4 and (50, 20) gives 9.
int AdjustZone(int x, int y, int w, int h)
{
    const int B = Border, M = Margin;
    if (x <= B && B < y && y < h - B)
        return 1;
    if (x >= w - B && B < y && y < h - B)
        return 2;
    if (B < x && x < w - B && y <= B)
        return 3;
    if (x <= B && y <= B)
        return 4;
    if (x >= w - B && y <= B)
        return 5;
    if (B < x && x < w - B && y >= h - B)
        return 6;
    if (x <= B && y >= h - B)
        return 7;
    if (x >= w - B && y >= h - B)
        return 8;
    if (M < x && x < w - M && M < y && y < h - M)
        return 9;
    return 0;
}

Qt::CursorShape AdjustZoneCursor(int zone)
{
    switch (zone) {
    case 1:
    case 2:
        return Qt::SizeHorCursor;
    case 3:
    case 6:
        return Qt::SizeVerCursor;
    case 4:
    case 8:
        return Qt::SizeFDiagCursor;
    case 5:
    case 7:
        return Qt::SizeBDiagCursor;
    case 9:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect AdjustedBounds(const QRect &start, int zone, int dx, int dy)
{
    // Here r and b lie one past the last pixel, unlike QRect::right() and bottom(), so r - l is
    // the width. A dragged edge stops one pixel short of the opposite edge, which stays put: left
    // 10, width 50 and dx 70 in zone 1 give l = min(80, 59) = 59 and a width of 1.
    int l = start.left(), t = start.top(), r = start.left() + start.width(), b = start.top() + start.height();
    const bool left = zone == 1 || zone == 4 || zone == 7;
    const bool right = zone == 2 || zone == 5 || zone == 8;
    const bool top = zone == 3 || zone == 4 || zone == 5;
    const bool bottom = zone == 6 || zone == 7 || zone == 8;
    if (zone == 9)
        return start.translated(dx, dy);
    if (left)
        l = std::min(l + dx, r - 1);
    if (right)
        r = std::max(r + dx, l + 1);
    if (top)
        t = std::min(t + dy, b - 1);
    if (bottom)
        b = std::max(b + dy, t + 1);
    return QRect(l, t, r - l, b - t);
}

TYbRunTimeControl::~TYbRunTimeControl() = default;

// Mouse tracking delivers moves with no button down, which the cursor change needs. widget() is
// pure virtual in the base, so this may be called from the derived constructors but not from the
// base one.
void TYbRunTimeControl::watch(QWidget *w)
{
    w->setMouseTracking(true);
    w->installEventFilter(widget());
}

void TYbRunTimeControl::ControlMouseMove(QWidget *target, QMouseEvent *event)
{
    if (!AdjustMode || !target)
        return;
    if (m_dragTarget) {
        // The distance is taken in global coordinates because the target moves under the mouse,
        // which would shift local ones. Each move starts again from the bounds at the press, so
        // stopping at the minimum size adds up no error.
        const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
        m_dragTarget->setGeometry(AdjustedBounds(m_dragStart, m_dragZone, d.x(), d.y()));
        return;
    }
    // The event may come from the inner edit of a drop-down, so its position is worked out afresh
    // within target.
    const QPoint p = target->mapFromGlobal(event->globalPosition().toPoint());
    PendingCommand = quint16(AdjustZone(p.x(), p.y(), target->width(), target->height()));
    target->setCursor(AdjustZoneCursor(PendingCommand));
}

void TYbRunTimeControl::ControlMouseDown(QWidget *target, QMouseEvent *event)
{
    if (!AdjustMode || !target)
        return;
    // buttons() is compared as well, so a left press while another button is held starts nothing.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier)
        return;
    const QPoint p = target->mapFromGlobal(event->globalPosition().toPoint());
    PendingCommand = quint16(AdjustZone(p.x(), p.y(), target->width(), target->height()));
    if (PendingCommand == 0)
        return;
    // These four values describe one press and belong together: a set m_dragTarget is what makes
    // ControlMouseMove drag instead of only testing the zone, until the release clears it.
    m_dragTarget = target;
    m_dragStart = target->geometry();
    m_pressGlobal = event->globalPosition().toPoint();
    m_dragZone = PendingCommand;
}

bool TYbRunTimeControl::adjustEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only these four types pass, and all of them are QMouseEvents, which the static_cast below
    // relies on.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (!AdjustMode)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // The inner edit of a drop-down counts as the drop-down itself.
    if (w && w != widget() && w->parentWidget() == widget())
        w = widget();
    auto *me = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseMove)
        ControlMouseMove(w, me);
    else if (type == QEvent::MouseButtonPress)
        ControlMouseDown(w, me);
    else if (type == QEvent::MouseButtonRelease)
        m_dragTarget = nullptr;
    // Consumed even when nothing is dragged, so a click while adjusting neither places the text
    // cursor nor opens the list. A label is its own target, so it moves apart from its input.
    return true;
}

TYbEdit::TYbEdit(QWidget *ownerPanel, const QString &name, const QString &caption, const QString &rightCaption,
                 const QString &captionIsShow, int width, int /*height*/, int top, int left, int labelWidth,
                 int labelLeft)
    : QLineEdit(ownerPanel)
{
    setObjectName(name);
    setFrame(false);
    setGeometry(left, top, width, ControlHeight);
    CaptionIsShow = captionIsShow;
    CaptionLabel = new TYbLabel;
    placeLabel(CaptionLabel, ownerPanel, name + QStringLiteral("Lbl"), caption, labelWidth, top, labelLeft);
    watch(CaptionLabel);
    // The right caption has no stored place: with left 100 and width 60 it starts at 162. It
    // shares the width stored for the main caption.
    if (!rightCaption.isEmpty()) {
        RightLabel = new TYbLabel;
        placeLabel(RightLabel, ownerPanel, name + QStringLiteral("LRbl"), rightCaption, labelWidth, top,
                   left + width + 2);
        watch(RightLabel);
    }
    watch(this);
    show();
}

// The labels are children of the panel, not of the input, so Qt would not free them with it. A
// label that went first leaves a null QPointer, and deleting null does nothing.
TYbEdit::~TYbEdit()
{
    // The labels belong to the input: they go when it goes.
    delete CaptionLabel.data();
    delete RightLabel.data();
}

QString TYbEdit::rightCaption() const
{
    return RightLabel ? RightLabel->text() : QString();
}

bool TYbEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (adjustEvent(watched, event))
        return true;
    return QLineEdit::eventFilter(watched, event);
}

TYbComboxEdit::TYbComboxEdit(QWidget *ownerPanel, const QString &name, const QString &caption,
                             const QString &captionIsShow, int width, int /*height*/, int top, int left,
                             int labelWidth, int labelLeft)
    : QComboBox(ownerPanel)
{
    setObjectName(name);
    setEditable(true);
    // Typed text that is not among the choices stays in the edit and is not added to the list on
    // Enter.
    setInsertPolicy(QComboBox::NoInsert);
    setFrame(false);
    setGeometry(left, top, width, ControlHeight);
    setStyleSheet(QStringLiteral("QComboBox::drop-down { width: %1px; border: none; }").arg(EditButtonWidth));
    CaptionIsShow = captionIsShow;
    CaptionLabel = new TYbLabel;
    placeLabel(CaptionLabel, ownerPanel, name + QStringLiteral("Lbl"), caption, labelWidth, top, labelLeft);
    watch(CaptionLabel);
    watch(this);
    // The inner edit covers most of the box and gets the mouse events there, so it needs the
    // filter too; adjustEvent maps it back to the box.
    if (lineEdit())
        watch(lineEdit());
    setCurrentIndex(-1);
    show();
}

TYbComboxEdit::~TYbComboxEdit()
{
    delete CaptionLabel.data();
}

// The index is dropped first, so no earlier choice stays current behind the new text. Text equal
// to a choice is shown but does not select it.
void TYbComboxEdit::setText(const QString &t)
{
    setCurrentIndex(-1);
    setEditText(t);
}

bool TYbComboxEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (adjustEvent(watched, event))
        return true;
    return QComboBox::eventFilter(watched, event);
}

namespace processpanel {

// Looks at direct children only and casts each to both kinds, since TYbRunTimeControl is no
// QObject. The order is that of the child list: raise() or lower() on a control would change it,
// and with it the order of the text TakeItemText gives.
QVector<TYbRunTimeControl *> RunTimeControls(QWidget *panel)
{
    QVector<TYbRunTimeControl *> out;
    if (!panel)
        return out;
    for (QObject *o : panel->children()) {
        if (auto *e = qobject_cast<TYbEdit *>(o))
            out.append(e);
        else if (auto *c = qobject_cast<TYbComboxEdit *>(o))
            out.append(c);
    }
    return out;
}

int BuildProcessPanel(QWidget *panel, db::Connection &con, const QString &groupId, ItemOrder order, NameSource names)
{
    // RunTimeControls returns a list of its own, so deleting controls does not disturb this loop.
    // Each destructor takes the control's labels along.
    for (TYbRunTimeControl *c : RunTimeControls(panel))
        delete c->widget();
    // Anything else left on the panel from an earlier build goes too.
    for (QObject *o : panel->children())
        if (qobject_cast<TYbLabel *>(o))
            delete o;
    const QVariantMap g{{QStringLiteral("g"), groupId}};
    // Choices are gathered under the first four characters of their id: in group "01", the rows
    // "010301" and "010302" both go under field "0103".
    QHash<QString, QStringList> choices;
    {
        auto r = con.exec(processpanel::FieldChoicesSql(), g);
        while (r.next())
            choices[r.value(0).toString().left(4)].append(r.value(1).toString());
    }
    auto r = con.exec(processpanel::FieldsSql(order != ItemOrder::ById), g);
    int built = 0;
    while (r.next()) {
        const QString id = r.value(0).toString();
        const QString caption = r.value(1).toString();
        const int left = r.value(2).toInt(), top = r.value(3).toInt(), width = r.value(4).toInt(),
                  height = r.value(5).toInt(), lw = r.value(6).toInt(), ll = r.value(7).toInt();
        const QString right = r.value(8).toString();
        // A null column gives an empty text, which is not "0", so TakeItemText then leaves the
        // caption out.
        const QString show = r.isNull(9) ? QString() : QString::number(r.value(9).toInt());
        // A blank EdtName falls back to "S" and the id, so a control always has a name.
        const QString name = names == NameSource::EdtName && !r.value(10).toString().trimmed().isEmpty()
                                 ? r.value(10).toString().trimmed()
                                 : QStringLiteral("S") + id;
        TYbRunTimeControl *c = nullptr;
        const auto it = choices.constFind(id);
        // A field with at least one choice becomes a drop-down, which takes no right caption; any
        // other becomes a free input.
        if (it != choices.constEnd() && !it->isEmpty()) {
            auto *cb = new TYbComboxEdit(panel, name, caption, show, width, height, top, left, lw, ll);
            cb->addItems(*it);
            // Filling an empty combo box selects its first item, so the index is reset to let the
            // control start blank.
            cb->setCurrentIndex(-1);
            c = cb;
        } else {
            c = new TYbEdit(panel, name, caption, right, show, width, height, top, left, lw, ll);
        }
        c->ItemId = id;
        ++built;
    }
    return built;
}

QString TakeItemText(QWidget *panel)
{
    QString text;
    for (TYbRunTimeControl *c : RunTimeControls(panel)) {
        const QString value = c->text();
        if (!value.isEmpty()) {
            // Caption "Size", value "20" and right caption "cm" give "Size:20cm " when the flag is
            // "0", otherwise "20cm ".
            if (c->CaptionIsShow == QStringLiteral("0") && c->CaptionLabel)
                text += c->CaptionLabel->text() + QStringLiteral(":") + value;
            else
                text += value;
            text += c->isDropDown() ? QStringLiteral(" ") : c->rightCaption() + QStringLiteral(" ");
        }
        c->setText(QString());
    }
    return text;
}

QString ItemPairs(QWidget *panel)
{
    QStringList lines;
    for (TYbRunTimeControl *c : RunTimeControls(panel)) {
        QString v = c->text();
        // A line break separates the pairs, so one inside a value would cut it in two when read
        // back.
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!v.isEmpty())
            lines.append(c->ItemId + QStringLiteral("=") + v);
    }
    return lines.join(QLatin1Char('\n'));
}

int RestoreItemPairs(QWidget *panel, const QString &pairs)
{
    QHash<QString, QString> values;
    for (const QString &line : pairs.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first "=" splits, so "0103=a=b" gives the value "a=b". Lines without an id or
        // without "=" are dropped, and of two lines with the same id the later counts. Controls
        // whose id is not listed keep their text.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    int set = 0;
    for (TYbRunTimeControl *c : RunTimeControls(panel)) {
        const auto it = values.constFind(c->ItemId);
        if (it != values.constEnd()) {
            c->setText(*it);
            ++set;
        }
    }
    return set;
}

void BeginAdjust(QWidget *panel)
{
    // The caption replaces whatever was typed. A caller that wants the values back takes ItemPairs
    // first and calls RestoreItemPairs after SaveLayout, which empties the controls.
    for (TYbRunTimeControl *c : RunTimeControls(panel)) {
        c->AdjustMode = true;
        c->setText(c->CaptionLabel ? c->CaptionLabel->text() : QString());
    }
}

void SaveFieldLayout(db::Connection &con, const QString &controlName, int left, int top, int width, int height,
                     int labelWidth, int labelLeft)
{
    // mid(1) turns "S0103" into the id "0103"; the letter itself is not checked.
    con.execute(processpanel::SaveFieldLayoutSql(),
                {{QStringLiteral("l"), left},
                 {QStringLiteral("t"), top},
                 {QStringLiteral("w"), width},
                 {QStringLiteral("ll"), labelLeft},
                 {QStringLiteral("lw"), labelWidth},
                 {QStringLiteral("h"), height},
                 {QStringLiteral("id"), controlName.mid(1)}});
}

void SaveLayout(QWidget *panel, db::Connection &con)
{
    db::Transaction tx(con);
    for (TYbRunTimeControl *c : RunTimeControls(panel)) {
        c->AdjustMode = false;
        c->setText(QString());
        QWidget *w = c->widget();
        // geometry() is relative to the panel, as are the coordinates the constructors set, so
        // stored values can be used again unchanged.
        const QRect g = w->geometry();
        // If the label is gone, the empty QRect stores 0 for its width and left.
        const QRect lg = c->CaptionLabel ? c->CaptionLabel->geometry() : QRect();
        // The item id, not the control's name: a reopened panel names its controls after EdtName.
        SaveFieldLayout(con, QStringLiteral("S") + c->ItemId, g.left(), g.top(), g.width(), g.height(), lg.width(),
                        lg.left());
    }
    tx.commit();
}

} // namespace processpanel
