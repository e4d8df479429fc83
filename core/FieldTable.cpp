/*
 * Lays out captioned controls in a grid from a table, making a buddy label for each caption that
 * is not empty.
 */
#include "core/FieldTable.h"
#include <QGridLayout>
#include <QLabel>

namespace docform {

QList<QLabel *> PlaceFields(QGridLayout *grid, const QList<PlacedField> &fields)
{
    QList<QLabel *> labels;
    QWidget *parent = grid->parentWidget();
    for (const PlacedField &f : fields) {
        QLabel *l = nullptr;
        if (*f.caption) {
            l = new QLabel(QString::fromUtf8(f.caption), parent);
            l->setBuddy(f.control);
            grid->addWidget(l, f.row, 2 * f.column);
        }
        labels.append(l);
        // A span of 2 covers four cells less the label's: 3.
        grid->addWidget(f.control, f.row, 2 * f.column + 1, 1, 2 * f.span - 1);
    }
    return labels;
}

} // namespace docform
