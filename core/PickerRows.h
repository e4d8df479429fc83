#pragma once
// What a caller takes from a ticking picker it reaches by class name: the ticked rows, in the
// order the list shows them, each as a map of the named fields under lower-case names.
#include <QList>
#include <QStringList>
#include <QVariantMap>

class TVazozodarir_FormatSelFrm;

QList<QVariantMap> TickedPickerRows(const TVazozodarir_FormatSelFrm &picker, const QStringList &fields);
