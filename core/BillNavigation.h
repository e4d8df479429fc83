#pragma once
// The drill-up and drill-down commands of the document windows: a related bill opened in its own
// window, modally.
#include <QString>

// Opens the bill in the registered document window of that class and shows it modally. Without a
// bill number, or when no such window is registered, `missing` is shown instead; false then.
bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing);
