#include "core/LineColumns.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtons.h"

namespace docform {

void AddLineColumns(widgets::DataGrid *grid, const QList<LineColumn> &columns, const char *firstFooter)
{
    bool first = true;
    for (const LineColumn &c : columns) {
        widgets::GridColumn *col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setTag(c.tag);
        col->setReadOnly(c.readOnly);
        if (c.format != widgets::FormatMarker::None)
            col->setFormatMarker(c.format);
        if (c.sum)
            col->setFooterKind(widgets::FooterKind::Sum);
        if (c.button != Button::None) {
            widgets::EditButton b;
            b.visible = c.button == Button::List;
            if (c.key)
                b.shortcut = QKeySequence(c.key);
            col->addEditButton(b);
        }
        if (first && firstFooter) {
            col->setFooterText(QString::fromUtf8(firstFooter));
            col->setFooterKind(widgets::FooterKind::Text);
        }
        first = false;
    }
}

} // namespace docform
