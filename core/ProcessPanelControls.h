#pragma once
// The run-time controls of a process panel: every process group of the catalogue gxb carries its
// own field items (caption, position, size, free input or drop-down with fixed choices), and a
// panel is built from them when the group is opened. The user may move and resize the built
// controls with the mouse ("调整位置") and store the layout for everybody ("保存格式").
// Used by the job ticket's process panels and the simple edition's process requirements.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QMouseEvent;
namespace db {
class Connection;
}

// A caption beside a run-time input: flat, the window colour, centred text.
class TYbLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TYbLabel(QWidget *parent = nullptr);
};

// The zone of a control under the mouse while its layout is adjusted, as an edge code: 1 left,
// 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right, 9 move,
// 0 nothing. (x, y) is the position within the control, (w, h) its size.
int AdjustZone(int x, int y, int w, int h);
// The cursor shape shown over a zone.
Qt::CursorShape AdjustZoneCursor(int zone);
// The bounds a drag in that zone gives, the mouse having moved by (dx, dy) since the press.
QRect AdjustedBounds(const QRect &start, int zone, int dx, int dy);

// What the two run-time control kinds share: their caption label, the pending move/size command
// of the last mouse move, the adjust mode and whether the item's text shows its caption.
class TYbRunTimeControl
{
public:
    virtual ~TYbRunTimeControl();
    QPointer<TYbLabel> CaptionLabel;
    quint16 PendingCommand = 0;
    bool AdjustMode = false;
    QString CaptionIsShow;
    QString ItemId; // the catalogue id of the field item

    virtual QWidget *widget() = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString rightCaption() const { return {}; }
    virtual bool isDropDown() const = 0;

    // Hit test of a mouse move over the control or one of its labels (target).
    void ControlMouseMove(QWidget *target, QMouseEvent *event);
    // Start of a move or resize: only with the left button and no modifier key.
    void ControlMouseDown(QWidget *target, QMouseEvent *event);

protected:
    // Mouse events of the control and its labels while adjusting; true when consumed.
    bool adjustEvent(QObject *watched, QEvent *event);
    void watch(QWidget *w);

private:
    QPointer<QWidget> m_dragTarget;
    QRect m_dragStart;
    QPoint m_pressGlobal;
    int m_dragZone = 0;
};

// A free input. The right caption, when the item has one, stands 2 pixels right of the input.
class TYbEdit : public QLineEdit, public TYbRunTimeControl
{
    Q_OBJECT
public:
    TYbEdit(QWidget *ownerPanel, const QString &name, const QString &caption, const QString &rightCaption,
            const QString &captionIsShow, int width, int height, int top, int left, int labelWidth, int labelLeft);
    ~TYbEdit() override;
    QPointer<TYbLabel> RightLabel;

    QWidget *widget() override { return this; }
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString &t) override { QLineEdit::setText(t); }
    QString rightCaption() const override;
    bool isDropDown() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A drop-down with the item's fixed choices; its text may also be typed.
class TYbComboxEdit : public QComboBox, public TYbRunTimeControl
{
    Q_OBJECT
public:
    TYbComboxEdit(QWidget *ownerPanel, const QString &name, const QString &caption, const QString &captionIsShow,
                  int width, int height, int top, int left, int labelWidth, int labelLeft);
    ~TYbComboxEdit() override;

    QWidget *widget() override { return this; }
    QString text() const override { return currentText(); }
    void setText(const QString &t) override;
    bool isDropDown() const override { return true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace processpanel {

// Where the controls' names come from: "S" + the item id (a click on the tree) or the item's
// EdtName (a stored row reopened).
enum class NameSource { ItemId, EdtName };
// The order of the items: the printing panel by id, the other panels by fintPos.
enum class ItemOrder { ByPos, ById };

// Frees the panel's run-time controls and builds the group's field items (two queries whatever
// the number of items; choices in id order). Returns the number of controls built.
int BuildProcessPanel(QWidget *panel, db::Connection &con, const QString &groupId, ItemOrder order, NameSource names);
// The run-time controls of the panel in build order.
QVector<TYbRunTimeControl *> RunTimeControls(QWidget *panel);

// The row text of the panel's items; each control is emptied after it is read. A value goes with
// its caption and ":" when the item's caption-is-show text is "0"; an input's right caption
// follows its value; every value ends with a blank.
QString TakeItemText(QWidget *panel);
// The (item id, value) pairs of the non-empty controls, one "id=value" line each.
QString ItemPairs(QWidget *panel);
// Puts stored pairs back into the controls of the same item ids; returns how many were set.
int RestoreItemPairs(QWidget *panel, const QString &pairs);

// "调整位置": every control shows its caption and can be moved and resized.
void BeginAdjust(QWidget *panel);
// "保存格式": ends adjusting, empties the controls and stores each control's bounds and its
// caption's width and left into the catalogue, in one transaction.
void SaveLayout(QWidget *panel, db::Connection &con);
// Stores one control's layout: the item id is the name without its first character.
void SaveFieldLayout(db::Connection &con, const QString &controlName, int left, int top, int width, int height,
                     int labelWidth, int labelLeft);

} // namespace processpanel
