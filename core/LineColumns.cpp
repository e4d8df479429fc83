/*
 * Turns a table of column descriptions into grid columns, in table order, and returns them so the
 * window can adjust single ones afterwards.
 */
#include "core/LineColumns.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/GridColumn.h"
#include <QKeySequence>

namespace docform {

QList<widgets::GridColumn *> AddLineColumns(widgets::DataGrid *grid, const QList<LineColumn> &columns, const char *footerText)
{
    QList<widgets::GridColumn *> out;
    for (const LineColumn &l : columns) {
        widgets::GridColumn *c = grid->addColumn(QLatin1String(l.field), QString::fromUtf8(l.title), l.width);
        c->setTag(l.tag);
        c->setReadOnly(l.readOnly);
        switch (l.figure) {
        case Figure::Quantity: c->setFormatMarker(widgets::FormatMarker::Quantity); break;
        case Figure::Price: c->setFormatMarker(widgets::FormatMarker::Price); break;
        case Figure::Money: c->setFormatMarker(widgets::FormatMarker::Money); break;
        case Figure::Text: break;
        }
        // The flags are separate bits, so one column can take several: KeyPick with Sum (17) gets
        // both the key and the footer.
        if (l.flags & PickPlus) {
            widgets::EditButton plus;
            plus.style = widgets::EditButtonStyle::Plus;
            plus.shortcut = QKeySequence(Qt::Key_F2);
            c->addEditButton(plus);
        }
        if (l.flags & PickList)
            c->addEditButton(widgets::EditButton{});
        // The shortcut belongs to a button, so a column that shows none still needs an invisible
        // one to carry its key.
        if (l.flags & KeyPick) {
            widgets::EditButton hidden;
            hidden.visible = false;
            hidden.shortcut = QKeySequence(l.key);
            c->addEditButton(hidden);
        }
        if (l.flags & Sum)
            c->setFooterKind(widgets::FooterKind::Sum);
        if (l.flags & Hidden)
            c->setVisible(false);
        out << c;
    }
    // This runs after the loop, so the text replaces a sum footer the first column may have asked
    // for.
    if (footerText && !out.isEmpty()) {
        out.first()->setFooterText(QString::fromUtf8(footerText));
        out.first()->setFooterKind(widgets::FooterKind::Text);
    }
    return out;
}

} // namespace docform
