#pragma once
// A document window's header as a table: each row names a caption, the control (by the name tests
// and rights reach it by), the field it shows, where it sits and what kind of control it is. The
// document base builds the labels, controls, tab order and layout from the table, so a window
// keeps only what is particular to it.
#include <QHash>
#include <QList>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;
namespace widgets {
class DbEdit;
class DbEditBase;
class DbDateEdit;
class DbCheckBox;
class DbNumberEdit;
} // namespace widgets

namespace docform {

enum class Kind {
    Text,     // typed text
    Number,   // a typed figure
    Money,    // a figure shown with two decimals ("0.00"); typed as a number
    Date,     // a date with its calendar
    Picker,   // chosen with the "…" button inside the edit, never typed
    DropDown, // typed, or chosen from the list button inside the edit
    List,     // chosen from the list button only
    ReadOnly, // shown, never typed: figures the bill computes, the customer's details
    Check,    // a tick box; the caption is its text
    Button,   // a tool button sharing the cell of the control before it ("分摊", a view):
              // `button` is its text, `buttonTip` its tooltip
    Display,  // a figure read for the user (a balance, the receivables): a plain read-only
              // line edit, bound to no field and left alone by the bill's state
};

// Where a control may be edited (the designs' Tag).
enum Tag { WhileOpen = 0, Never = 1, Always = 3 };

struct Field
{
    const char *caption;          // the label left of the control; "" for none
    const char *name;             // the control's object name
    const char *field;            // the master field it shows; "" for an unbound control
    int row;
    int column;                   // field column: the label at 2*column, the control at 2*column+1
    int span = 1;                 // field columns the control spans (its label's cell counts in)
    Kind kind = Kind::Text;
    int tag = WhileOpen;
    const char *button = nullptr; // a tool button of this name beside the control ("…", a picker)
    const char *buttonTip = nullptr;
};

// What was built: the panel and its controls by name.
class Header
{
public:
    QWidget *panel = nullptr;
    QGridLayout *grid = nullptr;

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The control of that name as T; nullptr when it is missing or of another kind.
    template<class T>
    T *get(const char *name) const
    {
        return qobject_cast<T *>(control(QLatin1String(name)));
    }
    widgets::DbEdit *edit(const char *name) const;
    widgets::DbDateEdit *date(const char *name) const;
    widgets::DbNumberEdit *number(const char *name) const;
    widgets::DbCheckBox *check(const char *name) const;
    QToolButton *button(const char *name) const;
    QLabel *label(const char *controlName) const { return m_labels.value(QLatin1String(controlName)); }
    // The box of the cell the control sits in (with its side button and the controls that share
    // the cell): a window adds what the table cannot say, a second button or a stretch.
    QHBoxLayout *cell(const char *controlName) const { return m_cells.value(QLatin1String(controlName)); }
    // Controls in tab order.
    const QList<QWidget *> &tabOrder() const { return m_order; }

private:
    friend Header BuildHeader(QWidget *, const QList<Field> &, const char *);
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QHBoxLayout *> m_cells;
    QList<QWidget *> m_order;
};

// Builds the header panel (named panelName) inside parent from the table. A row at the same row
// and column as the row before shares that cell (a currency and its rate side by side); its
// caption, when it has one, stands between the two. Tab order runs row by row, left to right.
Header BuildHeader(QWidget *parent, const QList<Field> &fields, const char *panelName = "HeaderPnl");

} // namespace docform
