#pragma once
// Statements of the process panels built from the process table (gxb): the group is :g, a field's
// process id :id and its place and size are parameters.
#include <QString>

namespace processpanel {

// The choices of group :g's fields: the rows under a four-character field id, by id.
QString FieldChoicesSql();
// Group :g's fields with their place, size, caption and name, ordered by id, or by their stored
// position then id when byPosition.
QString FieldsSql(bool byPosition);
// Stores a field's place and size (:l, :t, :w, :h, label :ll and :lw) for process :id.
QString SaveFieldLayoutSql();

} // namespace processpanel
