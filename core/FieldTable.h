#pragma once
// Label and control pairs laid out from a table, for cards whose controls the header builder
// does not make (combo boxes, number boxes, a stack of price boxes): each row names a caption,
// the control already made, and its place in the same field columns as the header builder uses
// (the label at 2*column, the control at 2*column+1).
#include <QList>

class QGridLayout;
class QLabel;
class QLayout;
class QWidget;

namespace docform {

struct PlacedField
{
    const char *caption; // "" for none
    QWidget *control;
    int row;
    int column;
    int span = 1; // field columns the control spans (its label's cell counts in)
};

// Places each pair into grid; the labels made, in the table's order (nullptr for no caption).
QList<QLabel *> PlaceFields(QGridLayout *grid, const QList<PlacedField> &fields);

} // namespace docform
