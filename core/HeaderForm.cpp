/*
 * Turns a list of field descriptions into the header panel of a document window. BuildHeader makes
 * one control per field through makeControl, puts it with its label on a grid, and records
 * controls, labels and layout boxes under the control's object name. The typed lookups then fetch
 * a control by that name and the widget type expected. Tab order follows the position on the grid,
 * not the order of the list.
 */
#include "core/HeaderForm.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace docform {

widgets::DbEdit *Header::edit(const char *name) const
{
    return get<widgets::DbEdit>(name);
}

widgets::DbDateEdit *Header::date(const char *name) const
{
    return get<widgets::DbDateEdit>(name);
}

widgets::DbNumberEdit *Header::number(const char *name) const
{
    return get<widgets::DbNumberEdit>(name);
}

widgets::DbCheckBox *Header::check(const char *name) const
{
    return get<widgets::DbCheckBox>(name);
}

// Reaches both kinds of button: a Button field under its name, and the side button of another
// field under that field's button text.
QToolButton *Header::button(const char *name) const
{
    return get<QToolButton>(name);
}

namespace {

// Button and Display return early without a data field or tag. The edit kinds share the binding
// below, and the switch then adds what sets each kind apart.
QWidget *makeControl(QWidget *parent, const Field &f)
{
    const QString field = QString::fromUtf8(f.field ? f.field : "");
    if (f.kind == Kind::Button) {
        auto *b = new QToolButton(parent);
        b->setText(QString::fromUtf8(f.button ? f.button : ""));
        if (f.buttonTip)
            b->setToolTip(QString::fromUtf8(f.buttonTip));
        return b;
    }
    if (f.kind == Kind::Display) {
        auto *e = new QLineEdit(parent);
        e->setReadOnly(true);
        return e;
    }
    if (f.kind == Kind::Check) {
        auto *c = new widgets::DbCheckBox(parent);
        c->setText(QString::fromUtf8(f.caption));
        c->setDataField(field);
        c->setTag(f.tag);
        return c;
    }
    widgets::DbEditBase *e = nullptr;
    if (f.kind == Kind::Date) {
        e = new widgets::DbDateEdit(parent);
    } else if (f.kind == Kind::Money) {
        auto *n = new widgets::DbNumberEdit(parent);
        n->setDisplayFormat(QStringLiteral("0.00"));
        e = n;
    } else {
        e = new widgets::DbEdit(parent);
    }
    e->setDataField(field);
    e->setTag(f.tag);
    switch (f.kind) {
    case Kind::Picker: {
        e->setCanInput(false);
        // With a side button named in the field, BuildHeader places that one beside the edit, so
        // the edit gets no ellipsis of its own.
        if (!f.button) {
            widgets::EditButton b;
            b.style = widgets::EditButtonStyle::Ellipsis;
            e->addEditButton(b);
        }
        break;
    }
    case Kind::DropDown:
        e->addEditButton(widgets::EditButton{});
        break;
    case Kind::List:
        e->setCanInput(false);
        e->addEditButton(widgets::EditButton{});
        break;
    case Kind::ReadOnly:
        e->setCanInput(false);
        break;
    default:
        break;
    }
    return e;
}

} // namespace

// The panel belongs to parent and every control to the panel; the returned Header holds plain
// pointers to them. Each caption must be a non-null string, empty for no label, because its first
// character is read.
Header BuildHeader(QWidget *parent, const QList<Field> &fields, const char *panelName)
{
    Header h;
    h.panel = new QWidget(parent);
    h.panel->setObjectName(QLatin1String(panelName));
    h.grid = new QGridLayout(h.panel);
    h.grid->setContentsMargins(4, 4, 4, 4);
    h.grid->setHorizontalSpacing(6);
    h.grid->setVerticalSpacing(3);

    struct Placed
    {
        int row, column;
        QWidget *w;
    };
    QList<Placed> placed;
    QHBoxLayout *shared = nullptr;
    const Field *prev = nullptr;
    for (const Field &f : fields) {
        QWidget *w = makeControl(h.panel, f);
        w->setObjectName(QLatin1String(f.name));
        // Side buttons go into the same map, so their names must differ from the names of the
        // fields.
        h.m_controls.insert(w->objectName(), w);
        QToolButton *side = nullptr;
        if (f.button && f.kind != Kind::Button) {
            side = new QToolButton(h.panel);
            side->setObjectName(QLatin1String(f.button));
            side->setText(QStringLiteral("…"));
            if (f.buttonTip)
                side->setToolTip(QString::fromUtf8(f.buttonTip));
            h.m_controls.insert(side->objectName(), side);
            widgets::openWithKeys(w, side);
        }
        // Only the field just before is compared, so fields sharing a cell must follow each other
        // in the list.
        const bool joins = prev && prev->row == f.row && prev->column == f.column;
        placed.append({f.row, f.column, w});
        if (joins && shared) {
            // The cell's label column belongs to its first field, so a joined field's label goes
            // into the box, before its control.
            if (*f.caption && f.kind != Kind::Check) {
                auto *l = new QLabel(QString::fromUtf8(f.caption), h.panel);
                l->setBuddy(w);
                h.m_labels.insert(w->objectName(), l);
                shared->addWidget(l);
            }
            // Joined controls are recorded with the same box, so a change to it affects all its
            // neighbours too.
            h.m_cells.insert(w->objectName(), shared);
            shared->addWidget(w);
            if (side)
                shared->addWidget(side);
            prev = &f;
            continue;
        }
        const bool labelled = f.kind != Kind::Check && *f.caption;
        if (labelled) {
            auto *l = new QLabel(QString::fromUtf8(f.caption), h.panel);
            l->setBuddy(w);
            h.m_labels.insert(w->objectName(), l);
            h.grid->addWidget(l, f.row, 2 * f.column);
        }
        // Each field column takes two grid columns, label then control. Column 1 with span 2 has
        // its label in 2 and its control from 3 across 3 columns, to 5, covering the label and
        // control places of column 2. A joined field's span is not used.
        const int col = 2 * f.column + 1;
        const int span = 2 * f.span - 1;
        // A control that may be joined (or has a side button) sits in a box of its own.
        shared = new QHBoxLayout;
        shared->setSpacing(side ? 0 : 2);
        shared->addWidget(w);
        if (side)
            shared->addWidget(side);
        h.grid->addLayout(shared, f.row, col, 1, span);
        h.m_cells.insert(w->objectName(), shared);
        prev = &f;
    }
    // Stable, so controls joined in one cell keep their list order, which is also their order from
    // left to right.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Placed &p : placed)
        h.m_order.append(p.w);
    // Chains neighbours pairwise; starting at 1 leaves an empty or single-field header alone. Side
    // buttons are not part of the chain.
    for (int i = 1; i < h.m_order.size(); ++i)
        QWidget::setTabOrder(h.m_order[i - 1], h.m_order[i]);
    return h;
}

} // namespace docform
