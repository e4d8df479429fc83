#pragma once
// The common ground of the navigation panels: a white page that fills the main window's client
// area and shows one module as a flow chart of labelled pictures joined by arrows, with a block
// of text links below it. Every entry runs one main-window action and follows that action's
// enabled state, so the panels show the user's rights without knowing them.
#include <QAbstractButton>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QAction;
class QPainter;

// The picture drawn on a flow entry (and the tint it gets).
enum class NavGlyph {
    Quote,        // price sheet
    Order,        // sheet with ticks
    Invoice,      // receipt with a torn edge
    Ticket,       // job ticket: sheet with a gear
    Plan,         // sheet with bars
    Count,        // clipboard
    Delivery,     // truck
    Analysis,     // bar chart
    Profit,       // rising line
    Forecast,     // chart with a dashed forecast
    Return,       // box with a turning arrow
    Schedule,     // calendar
    Cart,         // shopping cart
    Output,       // factory
    OutsourceOut, // box with an arrow leaving it
    OutsourceIn,  // box with an arrow entering it
    Accident,     // warning triangle
    Warehouse,    // store house
    ProductIn,    // box with a falling arrow
    Scrap,        // bin
    CashIn,       // coin with an arrow in
    CashOut,      // coin with an arrow out
    Receivable,   // ledger with a plus
    Payable,      // ledger with a minus
    Transfer,     // two opposite arrows
    Adjust,       // sliders
    PriceTag,     // tag
    Dashboard,    // gauge
    Fee,          // stack of coins
    Clock,        // ageing
    Customer,     // person
    Supplier,     // building
    Material,     // cube
    Settings,     // gear
    Staff,        // two persons
    Die,          // cutting die (scissors)
    Size,         // ruler
    Process,      // linked steps
    Calculator,   // cost accounting
    Control,      // target
    Report        // the small sheet beside a text link
};

// One clickable entry of a panel: a flow picture, a text link or a banner label. Its object
// name is the component name, its text the caption. A click executes the main-window action it
// is bound to; the entry is enabled exactly when that action exists and is enabled, so a
// missing right or a window that is not there yet shows as a disabled entry that takes no click.
// An entry bound to no action stays disabled.
class TXtdh_NavEntry : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString actionName READ actionName CONSTANT)

public:
    enum class Kind { Picture, Link, Tab };

    TXtdh_NavEntry(Kind kind, const QString &name, const QString &caption, const QString &actionName,
                   NavGlyph glyph, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString actionName() const { return m_actionName; }
    NavGlyph glyph() const { return m_glyph; }

    // Looks the action up again in the current main window and follows its enabled state from
    // now on (its changed() signal).
    void bindAction();

    QSize sizeHint() const override;

    static constexpr int PictureWidth = 100;
    static constexpr int PictureHeight = 86;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void followAction();
    void paintPicture(QPainter &p);
    void paintLink(QPainter &p);
    void paintTab(QPainter &p);

    Kind m_kind;
    QString m_actionName;
    NavGlyph m_glyph;
    QPointer<QAction> m_action;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
};

// Draws glyph into box; a disabled glyph is drawn in greys.
void PaintNavGlyph(QPainter &p, NavGlyph glyph, const QRectF &box, bool enabled);

// The base of the eight navigation panels. The content is laid out in design coordinates on a
// canvas of CanvasWidth × CanvasHeight that stays centred in the panel, whatever its size.
// F1 opens the help page named after the panel's component name, F4 runs the calculator action.
// Closing a panel frees it, so the next opening makes it anew. Inside a multi-document area the
// panel keeps its sub-window maximised and without frame.
class TXtdh_PanelBase : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CanvasWidth = 760;
    static constexpr int CanvasHeight = 480;

    QList<TXtdh_NavEntry *> entries() const;
    TXtdh_NavEntry *entry(const QString &name) const;
    // The component name followed by ".htm".
    QString helpTopic() const;
    // Re-reads every entry's action (done whenever the panel is shown).
    void refreshEntries();

protected:
    enum class Keys { HelpAndCalculator, None };
    enum ArrowHead { NoHead = 0, HeadAtEnd = 1, HeadAtStart = 2, BothHeads = 3 };
    struct LinkSpec
    {
        const char *name;
        QString caption;
        const char *action; // empty: no action, the link stays disabled
    };

    // name: the component name (object name), caption: the window title.
    TXtdh_PanelBase(const QString &name, const QString &caption, Keys keys = Keys::HelpAndCalculator);

    TXtdh_NavEntry *addPicture(const char *name, const QString &caption, NavGlyph glyph, QPoint topLeft,
                               const char *action);
    TXtdh_NavEntry *addLink(const char *name, const QString &caption, QPoint topLeft, const char *action);
    TXtdh_NavEntry *addTab(const char *name, const QString &caption, const QRect &rect, const char *action);
    // The links block below the flow: a light band with the links in rows of four, in order.
    void addLinkBlock(const QList<LinkSpec> &links);

    // Decorations: they take no clicks.
    void addFlowBand(const QRect &rect);       // light background of the flow chart
    void addBanner(const QRect &rect);         // dark banner behind a row of tabs
    void addGroupFrame(const QRect &rect);     // dashed frame around entries that stand apart
    void addRing(const QRectF &rect, qreal radius); // ring (rounded rectangle or ellipse) behind a group
    void addArrow(const QList<QPointF> &path, int heads = HeadAtEnd);
    // A straight arrow between two entries, from border to border along the line of their centres.
    void join(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads = HeadAtEnd);
    // Right-middle of from to left-middle of to (same row), or bottom to top (same column).
    void joinRight(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads = HeadAtEnd);
    void joinDown(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads = HeadAtEnd);

    static QPointF leftMid(const TXtdh_NavEntry *e);
    static QPointF rightMid(const TXtdh_NavEntry *e);
    static QPointF topMid(const TXtdh_NavEntry *e);
    static QPointF bottomMid(const TXtdh_NavEntry *e);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Canvas;
    void placeCanvas();
    void attachToContainer();
    void keepMaximised();

    Keys m_keys;
    Canvas *m_canvas;
    QPointer<QWidget> m_container;
    bool m_maximisePending = false;
};
