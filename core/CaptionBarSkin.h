#pragma once
// The skinned title bars of the base windows and of the main window, built from the skin
// pictures that the start-up loads (sys::SkinImages::shared()). The windows become frameless;
// the bar moves them, and its three buttons call the window's callbacks.
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;
namespace widgets {
class CaptionBar;
class CaptionGlyph;
class CaptionButton;
} // namespace widgets

// The seven parts of one caption bar, in the order they are built.
struct CaptionBarParts
{
    QPointer<widgets::CaptionBar> bar;
    QPointer<widgets::CaptionGlyph> leftGlyph;
    QPointer<widgets::CaptionGlyph> captionGlyph;
    QPointer<widgets::CaptionGlyph> rightGlyph;
    QPointer<widgets::CaptionButton> closeButton;
    QPointer<widgets::CaptionButton> maxButton;
    QPointer<widgets::CaptionButton> minButton;
};

// What a base window remembers while it fills the work area, to return to it.
struct SavedBounds
{
    int height = 0, width = 0, top = 0, left = 0;
    bool maximized = false;
};

using CaptionCallback = std::function<void()>;

// Creates the parts of a base window's bar that do not exist yet (a second call creates
// nothing) and wires the buttons to the callbacks. The caption shows the window's title and
// follows it; its font colour is $CEDFDE.
void BuildFormCaptionBar(QWidget *window, const CaptionCallback &maximize, const CaptionCallback &minimize,
                         const CaptionCallback &close, CaptionBarParts &parts);
// The same with the standard callbacks below; parts and saved live as long as the window.
void BuildFormCaptionBar(QWidget *window, CaptionBarParts &parts, SavedBounds &saved);

// The main window's bar, kept in MainCaptionBarParts. Empty callbacks get the main window's
// usual behaviour: maximise toggles maximised and normal, minimise minimises, close quits.
// The maximise button shows the restore picture while the window is maximised.
void BuildMainCaptionBar(QWidget *mainWindow, const CaptionCallback &maximize, const CaptionCallback &minimize,
                         const CaptionCallback &close);
extern CaptionBarParts MainCaptionBarParts;

// The area a base window fills when maximised, in screen coordinates: the main window below its
// top panel. The main window sets it; without one, the available area of the window's screen.
extern std::function<QRect()> MaximizedFormArea;

enum class MaximizeMode {
    Full,     // fill the area
    WidthOnly // only left edge and width (the filter dialog); top and height stay
};

// The base windows' three callbacks. MaximizeToggle fills the area and shows the restore
// picture, or returns to the remembered bounds and shows the maximise picture.
void MaximizeToggle(QWidget *window, SavedBounds &saved, CaptionBarParts &parts,
                    MaximizeMode mode = MaximizeMode::Full);
void CaptionMinimize(QWidget *window);
void CaptionClose(QWidget *window);
