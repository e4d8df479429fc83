/*
 * Builds the program's message, question and loading windows, with every picture painted in code.
 * SystDialog is the base of the message and question windows: it grows with its text, lines up the
 * buttons at the right and keeps the answer as a tag, to be read once the modal show is over.
 * Those windows are shared instances, so a question clears its tag each time it is shown.
 * TSyst_BoxFrm does its layout once, in its constructor, and has a single button.
 * TSyst_FlashEdtFrm is no dialog: it shows without taking the focus and remembers which window was
 * active before it.
 */
#include "core/Dialogs.h"
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

const QColor MessageFontColor(0x47, 0x47, 0x49); // $494747
constexpr int ButtonWidth = 72;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 8;
constexpr int Margin = 12;
// Height of a box whose text fits BaseLabelHeight: the label runs from 13 to 53, the buttons from
// 60 to 84, and 8 stay free below.
constexpr int BaseHeight = 92;
constexpr int BaseLabelHeight = 40;

// Uses the window's present size, so it must run after the size is set. Without any screen the
// window stays where it is.
void centreOnScreen(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and docks, so the box is centred in the part that
    // can be seen.
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

void fillBackground(QWidget *w, const QColor &colour)
{
    // palette() is changed as a copy; the colour reaches the widget only through setPalette.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Without a frame the window needs an edge of its own against windows of the same colour.
void drawEdge(QWidget *w)
{
    QPainter p(w);
    p.setPen(QColor(0x8A, 0x9A, 0xAA));
    // A one-pixel outline reaches one pixel past the rectangle it is given, so without the -1 the
    // right and bottom edges would fall outside the widget.
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

// A white dot above a rounded bar forms the "i" on a blue disc.
QPixmap infoPicture()
{
    QPixmap pm(32, 32);
    // A new pixmap holds undefined pixels, so it is cleared before anything is painted around the
    // disc.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 1));
    p.setBrush(QColor(0x2F, 0x7F, 0xD0));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 7.5, 4, 4));
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
    return pm;
}

// The same disc as infoPicture in red, with two crossing white strokes; the round caps soften
// their ends.
QPixmap errorPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9E, 0x1E, 0x1E), 1));
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
    return pm;
}

// A yellow triangle with a dark bar and dot as the exclamation mark; the round joins keep its
// corners from running to sharp points.
QPixmap warningPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x80, 0x00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF5, 0xC2, 0x1B));
    p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(29.5, 28), QPointF(2.5, 28)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(14.5, 10.5, 3, 10), 1, 1);
    p.drawEllipse(QRectF(14.5, 22.5, 3, 3));
    return pm;
}

// Three dots in a row, the first one stronger: the still picture of a busy indicator.
QPixmap loadingPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor dots[] = {QColor(0x29, 0x50, 0x78), QColor(0x6F, 0x8F, 0xB0), QColor(0xA8, 0xBC, 0xD0)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        // The dots start at 2, 12 and 22 and are 8 wide, so the last ends at 30 and both sides
        // keep a margin of 2.
        p.drawEllipse(QRectF(2 + i * 10, 12, 8, 8));
    }
    return pm;
}

} // namespace

// One settings object for the program, made on first use and handed out by reference. The shared
// windows read their colour on each show, so a change reaches them the next time they come up.
DialogSettings &DialogSettings::shared()
{
    static DialogSettings settings;
    return settings;
}

// ---- PictureButton ----

PictureButton::PictureButton(Glyph glyph, const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setText(caption);
    setToolTip(caption);
    setAccessibleName(caption);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the mouse enters or leaves; paintEvent depends on it for
    // the underMouse() look.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing doesn't
    // smear it over two rows.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    // Keyboard focus looks the same as hovering, which shows the user the button that Return will
    // press.
    const bool hot = underMouse() || hasFocus();
    // At rest the face runs from light to darker; pressed, it runs from dark to light and so looks
    // sunk in.
    g.setColorAt(0, isDown() ? QColor(0xD8, 0xE2, 0xEC) : QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, isDown() ? QColor(0xF4, 0xF7, 0xFA) : (hot ? QColor(0xDC, 0xE8, 0xF4) : QColor(0xE6, 0xEA, 0xEE)));
    p.setPen(QPen(hot ? QColor(0x4A, 0x7B, 0xAD) : QColor(0x9A, 0xA5, 0xB1), 1));
    p.setBrush(g);
    p.drawRoundedRect(face, 3, 3);

    // Glyph in a 12 × 12 box at the left, caption centred in the rest.
    const QRectF box(8, (height() - 12) / 2.0, 12, 12);
    // Each mark is drawn as offsets from the box's corners. On a button 24 high the box spans 8 to
    // 20 across and 6 to 18 down.
    switch (m_glyph) {
    case Glyph::Confirm:
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(1, 6.5), box.topLeft() + QPointF(4.5, 10),
                                  box.topLeft() + QPointF(11, 2)}));
        break;
    case Glyph::Refuse:
        p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(2, 2));
        p.drawLine(box.topRight() + QPointF(-2, 2), box.bottomLeft() + QPointF(2, -2));
        break;
    case Glyph::Cancel:
        p.setPen(QPen(QColor(0x70, 0x78, 0x80), 1.8, Qt::SolidLine, Qt::RoundCap));
        // The face's gradient is still the current brush here and would fill the circle.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        p.drawLine(box.topLeft() + QPointF(3, 3), box.bottomRight() - QPointF(3, 3));
        break;
    }
    p.setPen(QColor(0x22, 0x22, 0x22));
    // The caption's area starts 2 past the glyph and ends 4 before the right edge: 22 to 68 on a
    // button 72 wide.
    p.drawText(QRectF(22, 0, width() - 26, height()), Qt::AlignCenter, text());
}

namespace {
// A message's line breaks as it shows them: a carriage return, alone or before a line feed,
// breaks the line as a line feed does (the label would run it into one line).
QString shownLines(QString text)
{
    // The pair must go first: replacing single carriage returns before it would turn one "\r\n"
    // into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

// ---- SystDialog ----

SystDialog::SystDialog(int width, int labelWidth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    MsgLbl = new QLabel(this);
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setWordWrap(true);
    MsgLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Message text may hold characters such as "<"; as plain text they are shown and not taken for
    // markup.
    MsgLbl->setTextFormat(Qt::PlainText);
    QPalette pal = MsgLbl->palette();
    pal.setColor(QPalette::WindowText, MessageFontColor);
    MsgLbl->setPalette(pal);
    MsgLbl->setGeometry(Margin, 13, labelWidth, BaseLabelHeight);
    setFixedSize(width, BaseHeight);
}

// Fits the window to the text. Heights are counted from the base values and not from the present
// size, so a shared window shrinks again after a long message.
void SystDialog::setMessage(const QString &text)
{
    MsgLbl->setText(shownLines(text));
    // The wrapped height depends on the text, so it is measured after setText and at the label's
    // fixed width.
    const int needed = MsgLbl->heightForWidth(MsgLbl->width());
    const int labelHeight = std::max(BaseLabelHeight, needed);
    MsgLbl->resize(MsgLbl->width(), labelHeight);
    // A text that needs 72 gives 92 + 72 - 40 = 124; a short one keeps the window at 92.
    setFixedSize(width(), BaseHeight + labelHeight - BaseLabelHeight);
    // The buttons hang from the bottom edge, so they are placed again once the new height stands.
    placeButtons(m_buttons);
}

// Remembers the row and lays it out from left to right, ending at the right margin. The order
// matters: the first button takes the focus and is the fallback for Return.
void SystDialog::placeButtons(const QList<QWidget *> &buttons)
{
    m_buttons = buttons;
    // For two buttons in a width of 412: 412 - 12 - 144 - 8 = 248, so the second starts at 328 and
    // ends at 400, the margin's edge.
    int x = width() - Margin - int(buttons.size()) * ButtonWidth - (int(buttons.size()) - 1) * ButtonGap;
    const int y = height() - ButtonHeight - 8;
    for (QWidget *b : buttons) {
        b->setGeometry(x, y, ButtonWidth, ButtonHeight);
        x += ButtonWidth + ButtonGap;
    }
}

void SystDialog::closeWithTag(int tag)
{
    // The tag is the answer: accept() is called for a refusal too, so the result of exec() can't
    // tell the buttons apart. It is set first, before the modal show ends.
    m_tag = tag;
    accept();
}

void SystDialog::showEvent(QShowEvent *event)
{
    // Colour and position are renewed on every show, since a shared window outlives changes of the
    // settings and moves between screens.
    fillBackground(this, DialogSettings::shared().bottomPanelColor);
    centreOnScreen(this);
    // The box belongs to the window the user works in: a window manager gives the focus to a
    // box of the focused window, where it would hold back a box of no window (the first one
    // after the login took no Return until clicked).
    if (QWindow *box = windowHandle()) {
        // The focused window is preferred; when there is none, or it is the box itself, the active
        // widget window is taken.
        QWindow *owner = QGuiApplication::focusWindow();
        if (!owner || owner == box)
            owner = QApplication::activeWindow() && QApplication::activeWindow() != this ? QApplication::activeWindow()->windowHandle()
                                                                                           : nullptr;
        // A window must not own itself. A null owner is passed on as well and clears the one left
        // from an earlier show.
        if (owner != box)
            box->setTransientParent(owner);
    }
    QDialog::showEvent(event);
    // The first button is the default answer and holds the focus.
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
    // And it asks for the focus itself once it is on the screen, so Return and Escape answer it
    // without a click first.
    QTimer::singleShot(0, this, [this] {
        // The call runs on a later turn of the event loop, when the box may have been answered
        // already; raising it is pointless then. With this as context it is dropped if the box is
        // destroyed.
        if (!isVisible())
            return;
        raise();
        activateWindow();
    });
}

void SystDialog::paintEvent(QPaintEvent *)
{
    drawEdge(this);
}

void SystDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The buttons are QAbstractButtons and not QPushButtons, so QDialog's own default-button
    // handling would not press them on Return.
    if (enter && !m_buttons.isEmpty()) {
        // The button with the focus answers; Tab moves it between the buttons.
        auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
        // Focus on anything outside the row counts as the first button.
        auto *answer = focused && m_buttons.contains(focused) ? focused : qobject_cast<QAbstractButton *>(m_buttons.first());
        if (answer)
            answer->click();
        return;
    }
    // Other keys keep QDialog's handling: Escape rejects the dialog and leaves the tag as it
    // stood.
    QDialog::keyPressEvent(event);
}

// ---- TSyst_MsgFrm ----

TSyst_MsgFrm::TSyst_MsgFrm(QWidget *parent)
    : SystDialog(380, 318, parent)
{
    setObjectName(QStringLiteral("Syst_MsgFrm"));
    InfoImg = new QLabel(this);
    InfoImg->setObjectName(QStringLiteral("InfoImg"));
    InfoImg->setPixmap(infoPicture());
    // The picture starts at 380 - 12 - 32 = 336, clear of the label, which ends at 12 + 318 = 330.
    InfoImg->setGeometry(width() - Margin - 32, 8, 32, 32);
    ConfirmBtn = new PictureButton(PictureButton::Glyph::Confirm, QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    connect(ConfirmBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(1); });
    placeButtons({ConfirmBtn});
}

// The QPointer turns null when the window is destroyed, so the next call makes a new one and never
// returns a dangling pointer.
TSyst_MsgFrm *TSyst_MsgFrm::instance()
{
    static QPointer<TSyst_MsgFrm> form;
    if (!form)
        form = new TSyst_MsgFrm;
    return form;
}

// ---- TSyst_YesOrNoFrm ----

TSyst_YesOrNoFrm::TSyst_YesOrNoFrm(QWidget *parent)
    : SystDialog(412, 412 - 2 * Margin, parent)
{
    setObjectName(QStringLiteral("Syst_YesOrNoFrm"));
    ConfirmBtn = new PictureButton(PictureButton::Glyph::Confirm, QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    RefuseBtn = new PictureButton(PictureButton::Glyph::Refuse, QStringLiteral("取消"), this);
    RefuseBtn->setObjectName(QStringLiteral("RefuseBtn"));
    connect(ConfirmBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(1); });
    // Refusing gives the same tag as closing the window without a button.
    connect(RefuseBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(0); });
    placeButtons({ConfirmBtn, RefuseBtn});
}

TSyst_YesOrNoFrm *TSyst_YesOrNoFrm::instance()
{
    static QPointer<TSyst_YesOrNoFrm> form;
    if (!form)
        form = new TSyst_YesOrNoFrm;
    return form;
}

// The shared window still holds the last answer. Without the reset, a question closed with Escape
// after an earlier confirmation would read as confirmed.
void TSyst_YesOrNoFrm::showEvent(QShowEvent *event)
{
    setTag(0);
    SystDialog::showEvent(event);
}

// ---- TSyst_YesOrNoCancel1Frm ----

TSyst_YesOrNoCancel1Frm::TSyst_YesOrNoCancel1Frm(QWidget *parent)
    : SystDialog(380, 380 - 2 * Margin, parent)
{
    setObjectName(QStringLiteral("Syst_YesOrNoCancel1Frm"));
    YesBtn = new PictureButton(PictureButton::Glyph::Confirm, QStringLiteral("是"), this);
    YesBtn->setObjectName(QStringLiteral("YesBtn"));
    NoBtn = new PictureButton(PictureButton::Glyph::Refuse, QStringLiteral("否"), this);
    NoBtn->setObjectName(QStringLiteral("NoBtn"));
    CancelBtn = new PictureButton(PictureButton::Glyph::Cancel, QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(YesBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(1); });
    // No needs a tag of its own, because 0 already stands for cancelling and for closing without a
    // button.
    connect(NoBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(2); });
    connect(CancelBtn, &QAbstractButton::clicked, this, [this] { closeWithTag(0); });
    // Three buttons in a width of 380 start at 380 - 12 - 216 - 16 = 136.
    placeButtons({YesBtn, NoBtn, CancelBtn});
}

TSyst_YesOrNoCancel1Frm *TSyst_YesOrNoCancel1Frm::instance()
{
    static QPointer<TSyst_YesOrNoCancel1Frm> form;
    if (!form)
        form = new TSyst_YesOrNoCancel1Frm;
    return form;
}

// Clears the previous answer before the window appears, so Escape counts as cancel whatever was
// chosen last time.
void TSyst_YesOrNoCancel1Frm::showEvent(QShowEvent *event)
{
    setTag(0);
    SystDialog::showEvent(event);
}

// ---- TSyst_BoxFrm ----

TSyst_BoxFrm::TSyst_BoxFrm(Icon icon, const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("Syst_BoxFrm"));
    setWindowTitle(caption);
    fillBackground(this, DialogSettings::shared().bottomPanelColor);
    // With a picture the text begins 44 further right and is 312 wide; without one it uses the
    // full 356.
    const int iconSpace = icon == Icon::None ? 0 : 32 + Margin;
    const int width = 380;
    IconImg = new QLabel(this);
    IconImg->setObjectName(QStringLiteral("IconImg"));
    IconImg->setGeometry(Margin, 13, 32, 32);
    if (icon == Icon::None)
        IconImg->hide();
    else
        IconImg->setPixmap(icon == Icon::Error ? errorPicture() : icon == Icon::Warning ? warningPicture() : infoPicture());
    MsgLbl = new QLabel(shownLines(text), this);
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setWordWrap(true);
    MsgLbl->setTextFormat(Qt::PlainText);
    MsgLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = MsgLbl->palette();
    pal.setColor(QPalette::WindowText, MessageFontColor);
    MsgLbl->setPalette(pal);
    const int labelWidth = width - 2 * Margin - iconSpace;
    // The minimum of 40 also leaves room for the picture, which is 32 high.
    const int labelHeight = std::max(BaseLabelHeight, MsgLbl->heightForWidth(labelWidth));
    MsgLbl->setGeometry(Margin + iconSpace, 13, labelWidth, labelHeight);
    ConfirmBtn = new PictureButton(PictureButton::Glyph::Confirm, QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    // There is just one answer, so no tag is kept.
    connect(ConfirmBtn, &QAbstractButton::clicked, this, &QDialog::accept);
    const int height = BaseHeight + labelHeight - BaseLabelHeight;
    setFixedSize(width, height);
    // Placed by hand, since this box doesn't derive from SystDialog, but with the same margins as
    // placeButtons.
    ConfirmBtn->setGeometry(width - Margin - ButtonWidth, height - ButtonHeight - 8, ButtonWidth, ButtonHeight);
    ConfirmBtn->setFocus();
}

void TSyst_BoxFrm::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter press the only button wherever the focus is; Escape still
    // closes the box through QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ConfirmBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TSyst_FlashEdtFrm ----

TSyst_FlashEdtFrm::TSyst_FlashEdtFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Syst_FlashEdtFrm"));
    setWindowTitle(QStringLiteral("加载数据"));
    // Together with WindowDoesNotAcceptFocus this keeps the user's window active while the loading
    // window is up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(344, 71);
    AnimateImg = new QLabel(this);
    AnimateImg->setObjectName(QStringLiteral("AnimateImg"));
    AnimateImg->setPixmap(loadingPicture());
    AnimateImg->setGeometry(24, 19, 32, 32);
    MsgLbl = new QLabel(QStringLiteral("正在加载数据,请稍候..."), this);
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setGeometry(68, 19, 260, 32);
}

TSyst_FlashEdtFrm *TSyst_FlashEdtFrm::instance()
{
    static QPointer<TSyst_FlashEdtFrm> form;
    if (!form)
        form = new TSyst_FlashEdtFrm;
    return form;
}

// Shows the window and lets it paint at once, so it can be seen even if the caller then keeps the
// thread busy.
void TSyst_FlashEdtFrm::showLoading()
{
    // Only the change from hidden to shown notes the window before; a repeated call while loading
    // keeps the first one.
    if (!isVisible())
        m_before = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    show();
    // User input is held back, not lost: clicks and keys stay queued, so they can't start another
    // action in the middle of loading.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Takes the form colour, where the message boxes take the bottom panel's, again on each show.
void TSyst_FlashEdtFrm::showEvent(QShowEvent *event)
{
    fillBackground(this, DialogSettings::shared().formColor);
    centreOnScreen(this);
    QWidget::showEvent(event);
}

void TSyst_FlashEdtFrm::paintEvent(QPaintEvent *)
{
    drawEdge(this);
}
