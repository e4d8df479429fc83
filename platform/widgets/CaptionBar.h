#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace widgets {

class CaptionBar;

// One part of a caption bar: a glyph or a button placed against the bar's left or right end.
// Parts of one side are placed in the order they were created, from that end inwards; each is
// centred vertically. margin + horizontalGap is the room between a part and its neighbour
// towards the end (or the end itself).
class CaptionPart : public QWidget
{
    Q_OBJECT
public:
    enum class Side { Left, Right };

    explicit CaptionPart(CaptionBar *bar);
    CaptionBar *bar() const;

    Side side() const { return m_side; }
    void setSide(Side side);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    int horizontalGap() const { return m_gap; }
    void setHorizontalGap(int gap);
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    void setVisible(bool visible) override;

protected:
    void relayout();

    QImage m_picture;

private:
    Side m_side = Side::Left;
    int m_margin = 0;
    int m_gap = 0;
};

// A picture and/or a caption text. A glyph lets mouse presses through to the bar, so the bar
// can be dragged by it. With followWindowTitle the caption is the window's title, kept current.
class CaptionGlyph : public CaptionPart
{
    Q_OBJECT
public:
    explicit CaptionGlyph(CaptionBar *bar);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool followsWindowTitle() const { return m_follow; }
    void setFollowWindowTitle(bool follow);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    // Room between the picture and the caption.
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    // Fixed height of the part; 0 follows the picture or the text.
    void setGlyphHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    bool m_follow = false;
    QColor m_fontColor{Qt::white};
    int m_spacing = 0;
    int m_height = 0;
};

// A button drawn from its picture, lighter under the mouse and darker while pressed; clicked()
// on release over it. Its role lets the bar find the maximise button for a double-click.
class CaptionButton : public CaptionPart
{
    Q_OBJECT
public:
    enum class Role { Other, Close, Maximize, Minimize };

    CaptionButton(CaptionBar *bar, Role role = Role::Other);
    Role role() const { return m_role; }

    // A transparent button shows the bar's background where its picture is transparent; an
    // opaque one fills its square first.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    void setButtonSize(int width, int height);
    bool isDown() const { return m_down; }

    QSize sizeHint() const override { return m_size; }

public slots:
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Role m_role;
    bool m_transparent = true;
    bool m_hover = false;
    bool m_down = false;
    QSize m_size{25, 25};
};

// A skinned title bar for a frameless window: it lies along the top edge of its window (which it
// makes frameless), reserves its height as the window's top contents margin so the window's
// layout starts below it, draws its picture stretched over its width, and moves the window when
// dragged. A double-click clicks the visible maximise button. The parts are its children.
class CaptionBar : public QWidget
{
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *window);
    ~CaptionBar() override;

    QWidget *targetWindow() const { return m_window; }
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    int barHeight() const { return m_height; }
    void setBarHeight(int height);
    // A frameless top-level window gets a one-pixel border in this colour, drawn over its edges;
    // an invalid colour draws none.
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color);

    // Places the parts again; the parts call it when they change.
    void layoutParts();

    QSize sizeHint() const override;

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void dock();
    void updateTitles();
    void keepOnTop();

    QWidget *m_window;
    QWidget *m_frame = nullptr; // the border, a child of the window above its other children
    QColor m_frameColor{0x29, 0x50, 0x78};
    bool m_raisePending = false;
    QImage m_picture;
    int m_height = 29;
    int m_reservedTop = 0;
    bool m_dragging = false;
    QPoint m_dragOffset; // press position relative to the window's top-left
};

} // namespace widgets
