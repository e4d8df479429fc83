/*
 * Builds skinned title bars for windows and carries out what their buttons do. Both public
 * builders end in buildParts, which fills the empty slots of a CaptionBarParts and has makeButton
 * set up and wire the three buttons. A base window brings its own parts and SavedBounds, and
 * MaximizeToggle switches its geometry by hand. The main window by default uses the real maximised
 * window state instead, so MaxPictureFollower watches that state to choose the button picture. The
 * shared skin pictures must be loaded before a bar is built.
 */
#include "core/CaptionBarSkin.h"
#include "core/LoginContext.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/CaptionBar.h"
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

using widgets::CaptionBar;
using widgets::CaptionButton;
using widgets::CaptionGlyph;
using widgets::CaptionPart;

CaptionBarParts MainCaptionBarParts;
std::function<QRect()> MaximizedFormArea;

namespace {

constexpr int BarHeight = 29;
constexpr int ButtonSize = 25;
constexpr int CaptionHeight = 20;

// Keeps the main window's maximise button picture in step with the window's state.
class MaxPictureFollower : public QObject
{
public:
    // The button is the parent, so the follower is deleted with it and m_button stays valid for as
    // long as events can arrive here.
    MaxPictureFollower(QWidget *window, CaptionButton *button)
        : QObject(button), m_window(window), m_button(button)
    {
        window->installEventFilter(this);
        update();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Reacting to the state change rather than to the button's click also covers changes made
        // by the system or by other code. Minimising arrives here too, so update() asks the window
        // for its state afresh.
        if (watched == m_window && event->type() == QEvent::WindowStateChange)
            update();
        // False lets the event travel on; the follower just listens.
        return false;
    }

private:
    void update()
    {
        const auto &skin = sys::SkinImages::shared();
        m_button->setPicture(m_window->isMaximized() ? skin.SkinRestoreBitmap : skin.SkinMaxBitmap);
    }
    QWidget *m_window;
    CaptionButton *m_button;
};

CaptionButton *makeButton(CaptionBar *bar, CaptionButton::Role role, const QImage &picture, int gap,
                          const CaptionCallback &callback, QWidget *window)
{
    auto *b = new CaptionButton(bar, role);
    b->setPicture(picture);
    b->setSide(CaptionPart::Side::Right);
    b->setMargin(0);
    b->setHorizontalGap(gap);
    // A button paints its whole square itself; the bar never shows through its picture.
    b->setTransparent(false);
    b->setButtonSize(ButtonSize, ButtonSize);
    // An empty callback leaves the button unconnected. The window is the connection's context, so
    // the callback can no longer run once the window is destroyed.
    if (callback)
        QObject::connect(b, &CaptionButton::clicked, window, callback);
    return b;
}

// The parts in their fixed order; existing ones are left as they are.
void buildParts(QWidget *window, const CaptionCallback &maximize, const CaptionCallback &minimize,
                const CaptionCallback &close, CaptionBarParts &parts, int closeGap, const QColor *captionColor)
{
    const auto &skin = sys::SkinImages::shared();
    // The slots are QPointers, which turn null when their widget is deleted. Each test therefore
    // means "not built or already gone", and a later call replaces just the missing parts.
    if (!parts.bar) {
        parts.bar = new CaptionBar(window);
        parts.bar->setObjectName(QStringLiteral("CaptionBar"));
        parts.bar->setPicture(skin.SkinTopBitmap);
        parts.bar->setBarHeight(BarHeight);
    }
    CaptionBar *bar = parts.bar;
    if (!parts.leftGlyph) {
        parts.leftGlyph = new CaptionGlyph(bar);
        parts.leftGlyph->setPicture(skin.SkinLeftBitmap);
        parts.leftGlyph->setSide(CaptionPart::Side::Left);
        parts.leftGlyph->setMargin(0);
    }
    if (!parts.captionGlyph) {
        parts.captionGlyph = new CaptionGlyph(bar);
        parts.captionGlyph->setObjectName(QStringLiteral("CaptionGlyph"));
        parts.captionGlyph->setSide(CaptionPart::Side::Left);
        parts.captionGlyph->setGlyphHeight(CaptionHeight);
        parts.captionGlyph->setFollowWindowTitle(true);
        if (captionColor)
            parts.captionGlyph->setFontColor(*captionColor);
    }
    if (!parts.rightGlyph) {
        parts.rightGlyph = new CaptionGlyph(bar);
        parts.rightGlyph->setPicture(skin.SkinRightBitmap);
        parts.rightGlyph->setSide(CaptionPart::Side::Right);
        parts.rightGlyph->setMargin(0);
        parts.rightGlyph->setHorizontalGap(0);
        parts.rightGlyph->setSpacing(0);
    }
    if (!parts.closeButton) {
        parts.closeButton = makeButton(bar, CaptionButton::Role::Close, skin.SkinCloseBitmap, closeGap, close, window);
        parts.closeButton->setObjectName(QStringLiteral("CloseBtn"));
        parts.closeButton->setToolTip(QStringLiteral("关闭"));
    }
    if (!parts.maxButton) {
        parts.maxButton = makeButton(bar, CaptionButton::Role::Maximize, skin.SkinMaxBitmap, 4, maximize, window);
        parts.maxButton->setObjectName(QStringLiteral("MaxBtn"));
        parts.maxButton->setToolTip(QStringLiteral("最大化"));
    }
    if (!parts.minButton) {
        parts.minButton = makeButton(bar, CaptionButton::Role::Minimize, skin.SkinMinBitmap, 4, minimize, window);
        parts.minButton->setObjectName(QStringLiteral("MinBtn"));
        parts.minButton->setToolTip(QStringLiteral("最小化"));
    }
}

QRect formArea(QWidget *window)
{
    if (MaximizedFormArea)
        return MaximizedFormArea();
    // A window without a screen still gets a usable rectangle, because callers set the result as
    // geometry without checking it.
    QScreen *screen = window->screen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void BuildFormCaptionBar(QWidget *window, const CaptionCallback &maximize, const CaptionCallback &minimize,
                         const CaptionCallback &close, CaptionBarParts &parts)
{
    const QColor captionColor = ColorFromBgr(0xCEDFDE);
    buildParts(window, maximize, minimize, close, parts, 0, &captionColor);
}

void BuildFormCaptionBar(QWidget *window, CaptionBarParts &parts, SavedBounds &saved)
{
    // The maximise callback holds references to saved and parts, not copies, so that each click
    // sees the state the previous one left. Moving or destroying either while the button exists
    // would leave the callback with a dead reference.
    BuildFormCaptionBar(
        window, [window, &saved, &parts] { MaximizeToggle(window, saved, parts); },
        [window] { CaptionMinimize(window); }, [window] { CaptionClose(window); }, parts);
}

void BuildMainCaptionBar(QWidget *mainWindow, const CaptionCallback &maximize, const CaptionCallback &minimize,
                         const CaptionCallback &close)
{
    // This has to be read before buildParts, which creates the button. Read afterwards it would be
    // true on the first call as well, and no follower would be installed; with no test, each
    // repeated call would add another one.
    const bool hadMax = MainCaptionBarParts.maxButton;
    buildParts(mainWindow,
               maximize ? maximize
                        : CaptionCallback([mainWindow] {
                              mainWindow->isMaximized() ? mainWindow->showNormal() : mainWindow->showMaximized();
                          }),
               minimize ? minimize : CaptionCallback([mainWindow] { mainWindow->showMinimized(); }),
               close ? close : CaptionCallback([] { QCoreApplication::quit(); }), MainCaptionBarParts, 4, nullptr);
    if (!hadMax)
        new MaxPictureFollower(mainWindow, MainCaptionBarParts.maxButton);
}

void MaximizeToggle(QWidget *window, SavedBounds &saved, CaptionBarParts &parts, MaximizeMode mode)
{
    const auto &skin = sys::SkinImages::shared();
    // saved.maximized decides the direction, not the window's own state, which stays normal
    // throughout. With bounds 200,150 800x600 and an area of 0,100 1920x900, Full sets 0,100
    // 1920x900, WidthOnly sets 0,150 1920x600, and the next call returns to 200,150 800x600 in
    // either mode.
    if (!saved.maximized) {
        const QRect g = window->geometry();
        saved.height = g.height();
        saved.width = g.width();
        saved.top = g.top();
        saved.left = g.left();
        saved.maximized = true;
        const QRect area = formArea(window);
        if (mode == MaximizeMode::Full)
            window->setGeometry(area);
        else
            window->setGeometry(area.left(), g.top(), area.width(), g.height());
        if (parts.maxButton)
            parts.maxButton->setPicture(skin.SkinRestoreBitmap);
    } else {
        // The mode plays no part on the way back: all four bounds were stored, so all four are
        // restored.
        window->setGeometry(saved.left, saved.top, saved.width, saved.height);
        saved.maximized = false;
        saved.left = 0;
        if (parts.maxButton)
            parts.maxButton->setPicture(skin.SkinMaxBitmap);
    }
}

void CaptionMinimize(QWidget *window)
{
    // Only the active flag is removed and the minimised flag added; the other state bits stay, so
    // a maximised window is still marked maximised when it comes back.
    window->setWindowState((window->windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

void CaptionClose(QWidget *window)
{
    // Going through close() delivers a close event, so the window can still refuse.
    window->close();
}
